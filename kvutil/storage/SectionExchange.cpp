// What CSectDB offers other programs: the JSON digest and the Revit names.

#include <map>
#include <set>
#include <vector>

#include "kvutil/storage/SectionLibrary.h"
#include "kvutil/storage/private/Conditions.h"
#include "kvutil/storage/private/SectionFile.h"
#include "kvutil/text/JsonText.h"

namespace Korva {
namespace {

using Allocator = rapidjson::MemoryPoolAllocator<>;
using rapidjson::Value;

/// Kind 0 asks for every part.
bool AsksFor(unsigned long kind, unsigned long part) {
    // True when `kind` has no bit outside `part`. Kind 1 asks for part 1 only, while kind 3 asks
    // for neither, since 3 & 1 is 1 and not 3.
    return (kind & part) == kind;
}

}  // namespace

Value CSectDB::TypeDigest(const ListedType& type, Allocator& allocator) {
    Value digest(rapidjson::kObjectType);
    digest.AddMember("section_names", Value(rapidjson::kArrayType), allocator);
    digest.AddMember("abbreviation", CStrToRJ(type.abbreviation, allocator), allocator);
    // The array is looked up in the digest and filled in place, after the last member has been
    // added, since adding one may move the others. A type without sections keeps the empty array.
    AddSectionNames(type, digest["section_names"], allocator);
    return digest;
}

void CSectDB::AddSectionNames(const ListedType& type, Value& names, Allocator& allocator) {
    // This replaces the instance's list of section ids, from which `SectID` reads by index below.
    // The flag tests only the section's own mark, so the type's is tested in the loop.
    const int count = ListSections({type.number}, {}, kCurrentOnly);
    for (int index = 0; index < count; ++index) {
        const int id = SectID(index);
        if (Superseded(id, false)) continue;  // as a type of the same number may be
        names.PushBack(CStrToRJ(SimpleName(id), allocator), allocator);
    }
}

Value CSectDB::CatalogueDigest(const std::vector<int>& catalogueNumbers, Allocator& allocator) {
    // `ListTypesOf` appends, so types from an earlier list would otherwise end up in this digest.
    m_types.clear();
    for (const int number : catalogueNumbers) {
        ListTypesOf(number, kCurrentOnly);
    }

    Value types(rapidjson::kObjectType);
    std::set<int> listed;
    // The loop walks a copy, so it does not depend on `m_types` staying unchanged while sections
    // are listed.
    for (const ListedType& type : std::vector<ListedType>(m_types)) {
        // If catalogues 1 and 2 both link type 7, the second 7 is skipped and its sections appear
        // once.
        if (!listed.insert(type.number).second) continue;  // linked from more than one
        Value name = CStrToRJ(type.name, allocator);
        if (types.HasMember(name)) {
            AddSectionNames(type, types[name]["section_names"], allocator);
        } else {
            // `AddMember` moves the name and the digest into `types` and leaves the name null, so
            // it cannot be used after this.
            types.AddMember(name, TypeDigest(type, allocator), allocator);
        }
    }

    Value digest(rapidjson::kObjectType);
    digest.AddMember("types", types, allocator);
    return digest;
}

Value CSectDB::toJson(Allocator& allocator) {
    // Holding the pointer keeps this library alive to the end, even if the process-wide instance
    // is replaced meanwhile.
    const std::shared_ptr<CSectDB> library = GetDatabase();
    library->m_file->Refresh();

    // The catalogues of each name, the names in the order of their first catalogues.
    std::vector<CString> names;
    // The map sorts by name, so `names` keeps the file's order. Rows B (1), A (2), B (3) give the
    // names B, A and the numbers 1, 3 for B.
    std::map<CString, std::vector<int>> numbersByName;
    auto& catalogues = library->m_file->catalogues;
    for (const Storage::Rowid row : catalogues.Find({})) {
        const SectCat* catalogue = catalogues.Load(row);
        if (catalogue == nullptr) continue;
        std::vector<int>& numbers = numbersByName[catalogue->CAT_NAME];
        if (numbers.empty()) names.push_back(catalogue->CAT_NAME);
        numbers.push_back(catalogue->CAT_NUM);
    }

    Value digest(rapidjson::kObjectType);
    for (const CString& name : names) {
        digest.AddMember(CStrToRJ(name, allocator),
                         library->CatalogueDigest(numbersByName[name], allocator), allocator);
    }
    return digest;
}

CString CSectDB::RevitSections(CString sectionName, unsigned long kind, int units) const {
    m_file->Refresh();
    const SectRevit* names =
        m_file->revit.LoadFirstWhere(Storage::Equals(L"XOB_SECT_NAME", sectionName));
    // Both parts are given here whatever `kind` is, and the text starts with one bar, not two.
    if (names == nullptr) return L"|COLUMNS:N/A|FRAMING:N/A";

    const bool metric = units == kRevitMetric;
    CString text = L"|";  // those who read the text expect the doubled bar
    if (AsksFor(kind, kRevitColumns)) {
        text += L"|COLUMNS:" + (metric ? names->RVT_METRIC_COLUMNS : names->RVT_IMPERIAL_COLUMNS);
    }
    if (AsksFor(kind, kRevitFraming)) {
        text += L"|FRAMING:" + (metric ? names->RVT_METRIC_FRAMING : names->RVT_IMPERIAL_FRAMING);
    }
    return text;
}

CString CSectDB::NameFromRevit(CString revitName, unsigned long kind, int units) const {
    m_file->Refresh();
    const bool metric = units == kRevitMetric;
    CString condition;
    // Framing is tested first, which is why kind 0 means framing here. Kind 3 passes neither test
    // and leaves the condition empty, so that the first row is taken.
    if (AsksFor(kind, kRevitFraming)) {
        condition = Storage::StartsWithNoCase(
            metric ? L"RVT_METRIC_FRAMING" : L"RVT_IMPERIAL_FRAMING", revitName);
    } else if (AsksFor(kind, kRevitColumns)) {
        condition = Storage::StartsWithNoCase(
            metric ? L"RVT_METRIC_COLUMNS" : L"RVT_IMPERIAL_COLUMNS", revitName);
    }
    const SectRevit* names = m_file->revit.LoadFirstWhere(condition);
    return names != nullptr ? names->XOB_SECT_NAME : L"N/A";
}

}  // namespace Korva
