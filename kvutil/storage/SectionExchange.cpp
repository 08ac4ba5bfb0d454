// What CSectDB offers other programs: the JSON digest and the Revit names.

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
    Value names(rapidjson::kArrayType);
    const int count = ListSections({type.number}, {}, kCurrentOnly);
    for (int index = 0; index < count; ++index) {
        const int id = SectID(index);
        if (Superseded(id, false)) continue;  // as a type of the same number may be
        names.PushBack(CStrToRJ(SimpleName(id), allocator), allocator);
    }

    Value digest(rapidjson::kObjectType);
    digest.AddMember("section_names", names, allocator);
    digest.AddMember("abbreviation", CStrToRJ(type.abbreviation, allocator), allocator);
    return digest;
}

Value CSectDB::CatalogueDigest(const CString& catalogue, Allocator& allocator) {
    Value types(rapidjson::kObjectType);
    NumType(catalogue, CatalogueName, kCurrentOnly);
    for (const ListedType& type : m_types) {
        types.AddMember(CStrToRJ(type.name, allocator), TypeDigest(type, allocator), allocator);
    }

    Value digest(rapidjson::kObjectType);
    digest.AddMember("types", types, allocator);
    return digest;
}

Value CSectDB::toJson(Allocator& allocator) {
    const std::shared_ptr<CSectDB> library = GetDatabase();
    Value digest(rapidjson::kObjectType);
    for (const CString& catalogue : library->m_catalogueNames) {
        digest.AddMember(CStrToRJ(catalogue, allocator),
                         library->CatalogueDigest(catalogue, allocator), allocator);
    }
    return digest;
}

CString CSectDB::RevitSections(CString sectionName, unsigned long kind, int units) const {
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
