#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <vector>

#include "kvutil/platform/CString.h"
#include "kvutil/platform/Path.h"
#include "kvutil/storage/Field.h"
#include "kvutil/storage/SectionTables.h"
#include "kvutil/storage/private/LibraryTable.h"

namespace Korva::Storage {

/// An open section library. The file has no indexes and cannot be given any, so the keys between
/// its tables are indexed in memory when it is opened.
struct SectionFile {
    /// Throws `UnreadableLibrary` for a file that cannot be read or holds none of the tables;
    /// the empty path opens nothing.
    explicit SectionFile(const CString& path)
        : SectionFile(path, path.IsEmpty() ? std::vector<CString>() : LibraryTablesOf(path)) {}

    // These follow the keys from a section's id, and give null where the way ends. Each first
    // indexes the file again if another program has changed it, which one look at the file tells,
    // and each record is checked to have the key that was asked for, as the file may change while
    // it is read and a vacuum gives records other rowids.

    const SectName* Section(int id) {
        // A record loaded before may since have changed or gone.
        Refresh();
        return SectionAsIndexed(id);
    }

    const SectType* TypeOf(int id) {
        Refresh();
        return TypeOfSection(SectionAsIndexed(id));
    }

    const SectCat* CatalogueOf(int id) {
        Refresh();
        return CatalogueOfType(TypeOfSection(SectionAsIndexed(id)));
    }

    // These follow the keys as the others do, but trust what was loaded since the file was last
    // looked at: for more of one answer after one of the above, or within `UntilUnchanged`.

    const SectName* SectionAsIndexed(int id) {
        return Keyed([&] { return sections.LoadFirst(sectionsById.Rows(id)); }, &SectName::SECT_ID,
                     id);
    }

    const SectType* TypeOfSection(const SectName* section) {
        if (section == nullptr) return nullptr;
        const int number = section->SECT_TYPE_NUM;
        return Keyed([&] { return types.LoadFirst(typesByNumber.Rows(number)); },
                     &SectType::TYPE_NUM, number);
    }

    const SectCat* CatalogueOfType(const SectType* type) {
        if (type == nullptr) return nullptr;
        const int typeNumber = type->TYPE_NUM;
        const SectCatData* link =
            Keyed([&] { return links.LoadFirst(linksByType.Rows(typeNumber)); },
                  &SectCatData::CATDATA_TYPE_NUM, typeNumber);
        if (link == nullptr) return nullptr;
        const int number = link->CATDATA_CAT_NUM;
        return Keyed([&] { return catalogues.LoadFirst(cataloguesByNumber.Rows(number)); },
                     &SectCat::CAT_NUM, number);
    }

    /// Gives what `once` finds, made again while another program has changed the file as it ran,
    /// which may have moved the records that it read. A few times at most, as the file may change
    /// all the time.
    template <class Once>
    auto UntilUnchanged(const Once& once) {
        constexpr int kAttempts = 5;
        Refresh();
        for (int attempt = 1;; ++attempt) {
            auto found = once();
            if (!Refresh() || attempt == kAttempts) return found;
        }
    }

    /// Indexes the file again if another program has changed it since it was indexed, or opens
    /// the one that another program has put at its path, and gives whether it had.
    bool Refresh() {
        if ((m_replaced || Replaced()) && Reopen()) return true;
        // Most questions come while nobody writes, and the header tells that without a lock,
        // which costs several calls of the system.
        const std::optional<CommitStamp> stamp = Stamp();
        if (stamp && stamp == m_stamp && m_indexed) return false;
        m_stamp = stamp;
        const std::optional<std::int64_t> version = DataVersion();
        if (version == m_dataVersion && m_indexed) return false;
        m_dataVersion = version;
        m_indexed = Index();
        return true;
    }

private:
    SectionFile(const CString& path, const std::vector<CString>& tables)
        : m_path(path),
          catalogues(path, tables),
          links(path, tables),
          types(path, tables),
          sections(path, tables),
          revit(path, tables) {
        if (!path.IsEmpty() && !catalogues.IsPresent() && !links.IsPresent() &&
            !types.IsPresent() && !sections.IsPresent() && !revit.IsPresent()) {
            throw UnreadableLibrary(path, "it holds none of the tables of a section library");
        }
    }

    /// The names of the tables of the file. Throws `UnreadableLibrary` if it cannot be read.
    static std::vector<CString> LibraryTablesOf(const CString& path);

    /// Where the file was opened, at which another may since be.
    CString m_path;

public:
    LibraryTable<SectCat> catalogues;
    LibraryTable<SectCatData> links;
    LibraryTable<SectType> types;
    LibraryTable<SectName> sections;
    LibraryTable<SectRevit> revit;

private:
    /// Before the indexes, so that a change while they are made is noticed.
    std::optional<CommitStamp> m_stamp = Stamp();
    std::optional<std::int64_t> m_dataVersion = DataVersion();
    /// False after indexing failed, so that the next question tries again.
    bool m_indexed = true;
    /// True while none of the tables is open after the file was replaced, so that the next
    /// question tries again.
    bool m_replaced = false;

public:
    RowIndex<int> cataloguesByNumber = catalogues.IndexBy<int>(L"CAT_NUM");
    RowIndex<int> linksByCatalogue = links.IndexBy<int>(L"CATDATA_CAT_NUM");
    RowIndex<int> linksByType = links.IndexBy<int>(L"CATDATA_TYPE_NUM");
    RowIndex<int> typesByNumber = types.IndexBy<int>(L"TYPE_NUM");
    /// Wider than need be, so that the file's own collation can have the last word.
    RowIndex<CString, KvDBGen::CString_iless> typesByName =
        types.IndexBy<CString, KvDBGen::CString_iless>(L"TYPE_NAME");
    RowIndex<int> sectionsById = sections.IndexBy<int>(L"SECT_ID");
    RowIndex<int> sectionsByType = sections.IndexBy<int>(L"SECT_TYPE_NUM");
    /// The names of the catalogues, in the file's order.
    std::vector<CString> catalogueNames = catalogues.Column<CString>(L"CAT_NAME");

private:
    /// What `ask` gives of the first table that the file has, as the tables were opened together;
    /// of the last where the file has none.
    auto OfFirstPresent(const auto& ask) {
        if (sections.IsPresent()) return ask(sections);
        if (types.IsPresent()) return ask(types);
        if (links.IsPresent()) return ask(links);
        if (catalogues.IsPresent()) return ask(catalogues);
        return ask(revit);
    }

    /// The count of changes that the engine gives for the file; none without a table.
    /// One table is asked, since every question costs a read of the file.
    std::optional<std::int64_t> DataVersion() {
        return OfFirstPresent([](auto& table) { return table.DataVersion(); });
    }

    /// Whether another program has put another file at the path, or removed the file, since it
    /// was opened; asked of one table, as they were opened together.
    bool Replaced() {
        return OfFirstPresent([](auto& table) { return table.IsReplaced(); });
    }

    /// Opens and indexes the file now at the path, and gives true. While no file is there, the
    /// library is still the one open, and this gives false. A file that cannot be read, or whose
    /// tables cannot, counts as empty until it can; the next question tries again.
    bool Reopen() {
        std::vector<CString> tables;
        try {
            tables = LibraryTablesOf(m_path);
        } catch (const std::runtime_error&) {
            std::error_code error;
            if (!std::filesystem::exists(Platform::ToNativePath(m_path), error)) return false;
            tables.clear();  // a file that cannot be read holds none
        }
        const auto reopenAll = [&] {
            catalogues.Reopen(tables);
            links.Reopen(tables);
            types.Reopen(tables);
            sections.Reopen(tables);
            revit.Reopen(tables);
        };
        try {
            reopenAll();
        } catch (const std::runtime_error&) {
            tables.clear();  // none, rather than some tables of each file
            reopenAll();
        }
        m_replaced = !catalogues.IsPresent() && !links.IsPresent() && !types.IsPresent() &&
                     !sections.IsPresent() && !revit.IsPresent();
        m_stamp = Stamp();
        m_dataVersion = DataVersion();
        m_indexed = Index();
        return true;
    }

    /// The header's stamp of the commits, read through the same table.
    std::optional<CommitStamp> Stamp() {
        return OfFirstPresent([](auto& table) { return table.Stamp(); });
    }

    /// Makes the indexes again, and forgets the records loaded. What cannot be read counts as
    /// missing, and gives false.
    bool Index() {
        catalogues.Forget();
        links.Forget();
        types.Forget();
        sections.Forget();
        revit.Forget();
        try {
            cataloguesByNumber = catalogues.IndexBy<int>(L"CAT_NUM");
            linksByCatalogue = links.IndexBy<int>(L"CATDATA_CAT_NUM");
            linksByType = links.IndexBy<int>(L"CATDATA_TYPE_NUM");
            typesByNumber = types.IndexBy<int>(L"TYPE_NUM");
            typesByName = types.IndexBy<CString, KvDBGen::CString_iless>(L"TYPE_NAME");
            sectionsById = sections.IndexBy<int>(L"SECT_ID");
            sectionsByType = sections.IndexBy<int>(L"SECT_TYPE_NUM");
            catalogueNames = catalogues.Column<CString>(L"CAT_NAME");
            return true;
        } catch (const std::runtime_error&) {
            cataloguesByNumber = linksByCatalogue = linksByType = typesByNumber = sectionsById =
                sectionsByType = {};
            typesByName = {};
            catalogueNames.clear();
            return false;
        }
    }

    /// The record that `lookup` gives if it has the key, after indexing the file again if need be.
    template <class Record, class Lookup>
    const Record* Keyed(const Lookup& lookup, int Record::*key, int value) {
        const Record* record = lookup();
        if (record != nullptr && record->*key == value) return record;
        if (!Refresh()) return nullptr;
        record = lookup();
        return record != nullptr && record->*key == value ? record : nullptr;
    }
};

/// What follows the day in the dates of the file.
inline constexpr wchar_t kMidnight[] = L"00:00:00.000";

/// A stored date as a section's full name has it: without "-", "00:00:00.000" and the blanks
/// around it, as "YYYYMMDD" for a date of the usual form.
inline CString DateDigits(CString date) {
    date.Remove(L'-');
    date.Replace(kMidnight, L"");
    return date.Trim();
}

/// What stands between the parts of a section's full name.
inline constexpr wchar_t kNameSeparator = L'%';

}  // namespace Korva::Storage
