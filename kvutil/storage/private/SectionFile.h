#pragma once

#include <vector>

#include "kvutil/platform/CString.h"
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

    // These follow the keys from a section's id, and give null where the way ends.

    const SectName* Section(int id) { return sections.LoadFirst(sectionsById.Rows(id)); }

    const SectType* TypeOf(int id) {
        const SectName* section = Section(id);
        return section ? types.LoadFirst(typesByNumber.Rows(section->SECT_TYPE_NUM)) : nullptr;
    }

    const SectCat* CatalogueOf(int id) {
        const SectType* type = TypeOf(id);
        const SectCatData* link =
            type ? links.LoadFirst(linksByType.Rows(type->TYPE_NUM)) : nullptr;
        return link ? catalogues.LoadFirst(cataloguesByNumber.Rows(link->CATDATA_CAT_NUM))
                    : nullptr;
    }

private:
    SectionFile(const CString& path, const std::vector<CString>& tables)
        : catalogues(path, tables),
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

public:
    LibraryTable<SectCat> catalogues;
    LibraryTable<SectCatData> links;
    LibraryTable<SectType> types;
    LibraryTable<SectName> sections;
    LibraryTable<SectRevit> revit;

    const RowIndex<int> cataloguesByNumber = catalogues.IndexBy<int>(L"CAT_NUM");
    const RowIndex<int> linksByCatalogue = links.IndexBy<int>(L"CATDATA_CAT_NUM");
    const RowIndex<int> linksByType = links.IndexBy<int>(L"CATDATA_TYPE_NUM");
    const RowIndex<int> typesByNumber = types.IndexBy<int>(L"TYPE_NUM");
    /// Wider than need be, so that the file's own collation can have the last word.
    const RowIndex<CString, KvDBGen::CString_iless> typesByName =
        types.IndexBy<CString, KvDBGen::CString_iless>(L"TYPE_NAME");
    const RowIndex<int> sectionsById = sections.IndexBy<int>(L"SECT_ID");
    const RowIndex<int> sectionsByType = sections.IndexBy<int>(L"SECT_TYPE_NUM");
};

/// What follows the day in the dates of the file.
inline constexpr wchar_t kMidnight[] = L"00:00:00.000";

/// What stands between the parts of a section's full name.
inline constexpr wchar_t kNameSeparator = L'%';

}  // namespace Korva::Storage
