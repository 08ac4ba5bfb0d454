// The lists and searches of CSectDB.

#include <algorithm>
#include <iterator>
#include <optional>

#include "kvutil/storage/SectionLibrary.h"
#include "kvutil/storage/private/Conditions.h"
#include "kvutil/storage/private/SectionFile.h"
#include "kvutil/storage/private/SqlText.h"
#include "kvutil/text/Splitting.h"

namespace Korva {
namespace {

using Storage::Both;
using Storage::Equals;
using Storage::IsAmong;
using Storage::kNameSeparator;
using Storage::SectionFile;

constexpr int kNoSection = -1;

/// The conditions on the types, and on the sections of those types; and for a full name, the
/// date that the sections must have as `CSectDB::Date` gives it.
struct Search {
    CString types;
    CString sections{};
    std::optional<CString> date{};
};

template <class Value>
Value EntryOr(const std::vector<Value>& list, int index, const Value& fallback) {
    return index >= 0 && index < std::ssize(list) ? list[static_cast<std::size_t>(index)]
                                                  : fallback;
}

/// The column whose flag leaves a record out of a search, if the flags ask for that.
const wchar_t* UnlessSuperseded(const wchar_t* column, unsigned int flags) {
    return flags == CSectDB::kCurrentOnly ? column : nullptr;
}

/// Nothing unless the text is "<type abbreviation>%<name>%<date>". The date is compared with what
/// `CSectDB::Date` makes of the stored one, whatever its form, so that every full name that `Name`
/// gives finds its section, also one without a date.
std::optional<Search> SearchByFullName(const CString& text) {
    const int first = text.Find(kNameSeparator);
    const int second = first >= 0 ? text.Find(kNameSeparator, first + 1) : -1;
    if (second < 0) return std::nullopt;
    return Search{Equals(L"TYPE_ABR", text.Left(first)),
                  Equals(L"SECT_NAME", text.Mid(first + 1, second - first - 1)),
                  text.Mid(second + 1)};
}

std::optional<Search> SearchByFreeText(const CString& text) {
    const int separator = text.Find(kNameSeparator);
    if (separator < 0) return Search{Storage::StartsWith(L"TYPE_ABR", text)};
    if (separator != text.ReverseFind(kNameSeparator)) return SearchByFullName(text);
    return Search{Equals(L"TYPE_ABR", text.Left(separator).MakeUpper()),
                  Storage::StartsWith(L"SECT_NAME", text.Mid(separator + 1))};
}

/// How a section's date meets the date of a full name: exactly, or only in the name's first eight
/// characters, of a longer text that begins with the day.
enum class DateMatch { None, Day, Exact };

/// Within `UntilUnchanged`, which has looked at the file.
DateMatch MatchDate(SectionFile& file, int id, const CString& date) {
    constexpr int kDayLength = 8;
    const SectName* section = file.SectionAsIndexed(id);
    if (section == nullptr) return DateMatch::None;
    const CString digits = Storage::DateDigits(section->SECT_DATE_ADDED);
    if (digits == date) return DateMatch::Exact;
    return date.GetLength() > kDayLength && digits == date.Left(kDayLength) ? DateMatch::Day
                                                                            : DateMatch::None;
}

Search SearchByTypeNames(const SectionFile& file, const std::vector<CString>& names) {
    return {
        Both(IsAmong(file.typesByName.RowsOfAny(names)), Storage::EqualsAny(L"TYPE_NAME", names))};
}

std::vector<int> TypeNumbers(SectionFile& file, const CString& condition) {
    return file.types.Select<int>(L"TYPE_NUM", condition);
}

/// The index gives the rows, and the condition checks their keys: another program may have
/// changed the file since it was indexed.
std::vector<int> SectionIds(SectionFile& file, const std::vector<int>& typeNumbers,
                            const CString& condition, unsigned int flags = CSectDB::kEverything) {
    const CString ofTheTypes = Both(IsAmong(file.sectionsByType.RowsOfAny(typeNumbers)),
                                    Storage::IsAnyOf(L"SECT_TYPE_NUM", typeNumbers));
    return file.sections.Select<int>(L"SECT_ID", Both(ofTheTypes, condition),
                                     UnlessSuperseded(L"SECT_SUPERSEDED", flags));
}

}  // namespace

int CSectDB::NumCatlg() const {
    m_file->Refresh();
    return static_cast<int>(m_file->catalogueNames.size());
}

CString CSectDB::CatlgName(int index) {
    m_file->Refresh();
    return EntryOr(m_file->catalogueNames, index, CString());
}

int CSectDB::NumType(CString text, Filter kind, unsigned int flags) {
    return m_file->UntilUnchanged([&] { return ListTypes(text, kind, flags); });
}

int CSectDB::ListTypes(const CString& text, Filter kind, unsigned int flags) {
    m_types.clear();
    CString condition;
    if (kind == CatalogueAbbreviation) condition = Equals(L"CAT_ABR", text);
    if (kind == CatalogueName) condition = Equals(L"CAT_NAME", text);
    const SectCat* catalogue = m_file->catalogues.LoadFirstWhere(condition);
    if (catalogue == nullptr) return 0;

    ListTypesOf(catalogue->CAT_NUM, flags);
    return static_cast<int>(m_types.size());
}

void CSectDB::ListTypesOf(int catalogueNumber, unsigned int flags) {
    // The keys are checked, as in every search that an index serves.
    const CString links = Both(IsAmong(m_file->linksByCatalogue.Rows(catalogueNumber)),
                               Storage::IsAnyOf(L"CATDATA_CAT_NUM", {catalogueNumber}));
    for (const int number : m_file->links.Select<int>(L"CATDATA_TYPE_NUM", links)) {
        for (const Storage::Rowid row : m_file->typesByNumber.Rows(number)) {
            const SectType* type = m_file->types.Load(row);
            if (type == nullptr || type->TYPE_NUM != number ||
                (flags == kCurrentOnly && type->TYPE_SUPERSEDED != 0)) {
                continue;
            }
            m_types.push_back({type->TYPE_NAME, type->TYPE_ABR, type->TYPE_NUM,
                               static_cast<std::uint32_t>(type->TYPE_SUPERSEDED)});
            break;
        }
    }
}

CString CSectDB::TypeName(int index) {
    return EntryOr(m_types, index, ListedType{}).name;
}

unsigned long CSectDB::TypeFlags(int index) const {
    return EntryOr(m_types, index, ListedType{}).flags;
}

int CSectDB::NumSection(CString text, Filter kind, unsigned int flags) {
    return m_file->UntilUnchanged([&] { return FindSections(text, kind, flags); });
}

int CSectDB::FindSections(const CString& text, Filter kind, unsigned int flags) {
    std::optional<Search> search = Search{};
    switch (kind) {
        case FreeText:
            search = SearchByFreeText(text);
            break;
        case CatalogueAbbreviation:
        case CatalogueName: {
            ListTypes(text, kind, kEverything);
            std::vector<int> numbers;
            for (const ListedType& type : m_types) {
                numbers.push_back(type.number);
            }
            return ListSections(numbers, {}, flags);
        }
        case TypeAbbreviation:
            search = Search{Equals(L"TYPE_ABR", text)};
            break;
        case SectionTypeName:
            search = SearchByTypeNames(*m_file, {text});
            break;
        case SectionAbbreviation:
            search = Search{Storage::EqualsAny(L"TYPE_ABR", TypesFromSectAbr(text))};
            break;
    }
    if (!search) {
        m_sectionIds.clear();
        return 0;
    }
    ListSections(TypeNumbers(*m_file, search->types), search->sections, flags);
    if (search->date) {
        std::erase_if(m_sectionIds, [&](int id) {
            return MatchDate(*m_file, id, *search->date) == DateMatch::None;
        });
    }
    return static_cast<int>(m_sectionIds.size());
}

int CSectDB::ListSections(const std::vector<int>& typeNumbers, const CString& condition,
                          unsigned int flags) {
    m_sectionIds = SectionIds(*m_file, typeNumbers, condition, flags);
    std::ranges::sort(m_sectionIds);
    return static_cast<int>(m_sectionIds.size());
}

int CSectDB::SectID(int index) const {
    return EntryOr(m_sectionIds, index, kNoSection);
}

int CSectDB::SectID(CString fullName) const {
    const std::optional<Search> search = SearchByFullName(fullName);
    if (!search) return kNoSection;
    return m_file->UntilUnchanged([&] {
        // The section of exactly that name comes before one whose day alone is named.
        int byDay = kNoSection;
        for (const int typeNumber : TypeNumbers(*m_file, search->types)) {
            for (const int id : SectionIds(*m_file, {typeNumber}, search->sections)) {
                const DateMatch match = MatchDate(*m_file, id, *search->date);
                if (match == DateMatch::Exact) return id;
                if (match == DateMatch::Day && byDay == kNoSection) byDay = id;
            }
        }
        return byDay;
    });
}

int CSectDB::SectIDFromCIS(CString cisId) const {
    m_file->Refresh();
    return EntryOr(m_file->sections.Select<int>(L"SECT_ID", Equals(L"CIS_ID", cisId)), 0,
                   kNoSection);
}

std::vector<CString> CSectDB::TypesFromSectAbr(CString sectionAbbreviation) const {
    m_file->Refresh();
    auto& types = m_file->types;
    std::vector<CString> found;

    const CString alike = L"[TYPE_SECT_ABR] LIKE " + Storage::Literal(sectionAbbreviation);
    for (const Storage::Rowid row : types.Find(alike)) {
        const SectType* type = types.Load(row);
        if (type != nullptr && type->TYPE_SECT_ABR.Find(L',') < 0 &&
            type->TYPE_SECT_ABR.CompareNoCase(sectionAbbreviation) == 0 &&
            std::ranges::find(found, type->TYPE_ABR) == found.end()) {
            found.push_back(type->TYPE_ABR);
        }
    }
    if (!found.empty()) return found;

    for (const Storage::Rowid row : types.Find({})) {
        const SectType* type = types.Load(row);
        if (type == nullptr) continue;
        for (const CString& token : SplitTokens(type->TYPE_SECT_ABR, L",")) {
            if (token == sectionAbbreviation) found.push_back(type->TYPE_ABR);
        }
    }
    return found;
}

}  // namespace Korva
