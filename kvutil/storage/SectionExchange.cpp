// What CSectDB offers other programs: the JSON digest and the Revit names.

#include <algorithm>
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
    return (kind & part) == kind;
}

}  // namespace

Value CSectDB::TypeDigest(const ListedType& type, Allocator& allocator) {
    Value digest(rapidjson::kObjectType);
    digest.AddMember("section_names", Value(rapidjson::kArrayType), allocator);
    digest.AddMember("abbreviation", CStrToRJ(type.abbreviation, allocator), allocator);
    AddSectionNames(type, digest["section_names"], allocator);
    return digest;
}

void CSectDB::AddSectionNames(const ListedType& type, Value& names, Allocator& allocator) {
    const int count = ListSections({type.number}, {}, kCurrentOnly);
    for (int index = 0; index < count; ++index) {
        const int id = SectID(index);
        if (Superseded(id, false)) continue;  // as a type of the same number may be
        names.PushBack(CStrToRJ(SimpleName(id), allocator), allocator);
    }
}

Value CSectDB::CatalogueDigest(const CString& catalogue, Allocator& allocator) {
    m_types.clear();
    auto& catalogues = m_file->catalogues;
    for (const Storage::Rowid row : catalogues.Find(Storage::Equals(L"CAT_NAME", catalogue))) {
        const SectCat* record = catalogues.Load(row);
        if (record != nullptr && record->CAT_NAME == catalogue) {
            ListTypesOf(record->CAT_NUM, kCurrentOnly);
        }
    }

    Value types(rapidjson::kObjectType);
    std::vector<int> listed;
    for (const ListedType& type : std::vector<ListedType>(m_types)) {
        if (std::ranges::find(listed, type.number) != listed.end()) continue;  // in both
        listed.push_back(type.number);
        Value name = CStrToRJ(type.name, allocator);
        const auto same = types.FindMember(name);
        if (same != types.MemberEnd()) {
            AddSectionNames(type, same->value["section_names"], allocator);
        } else {
            types.AddMember(name, TypeDigest(type, allocator), allocator);
        }
    }

    Value digest(rapidjson::kObjectType);
    digest.AddMember("types", types, allocator);
    return digest;
}

Value CSectDB::toJson(Allocator& allocator) {
    const std::shared_ptr<CSectDB> library = GetDatabase();
    library->m_file->Refresh();
    const std::vector<CString> names = library->m_file->catalogueNames;
    Value digest(rapidjson::kObjectType);
    for (std::size_t at = 0; at < names.size(); ++at) {
        if (std::find(names.begin(), names.begin() + static_cast<std::ptrdiff_t>(at), names[at]) !=
            names.begin() + static_cast<std::ptrdiff_t>(at)) {
            continue;  // given with the first of that name
        }
        digest.AddMember(CStrToRJ(names[at], allocator),
                         library->CatalogueDigest(names[at], allocator), allocator);
    }
    return digest;
}

CString CSectDB::RevitSections(CString sectionName, unsigned long kind, int units) const {
    m_file->Refresh();
    auto& revit = m_file->revit;
    const SectRevit* names =
        revit.LoadFirst(revit.Find(Storage::Equals(L"XOB_SECT_NAME", sectionName)));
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
    if (AsksFor(kind, kRevitFraming)) {
        condition = Storage::StartsWithNoCase(
            metric ? L"RVT_METRIC_FRAMING" : L"RVT_IMPERIAL_FRAMING", revitName);
    } else if (AsksFor(kind, kRevitColumns)) {
        condition = Storage::StartsWithNoCase(
            metric ? L"RVT_METRIC_COLUMNS" : L"RVT_IMPERIAL_COLUMNS", revitName);
    }
    const SectRevit* names = m_file->revit.LoadFirst(m_file->revit.Find(condition));
    return names != nullptr ? names->XOB_SECT_NAME : L"N/A";
}

}  // namespace Korva
