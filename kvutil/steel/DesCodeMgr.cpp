#include "kvutil/steel/DesCodeMgr.h"

#include <algorithm>
#include <iterator>
#include <utility>

#include "kvutil/platform/Wildcard.h"

namespace Korva::Data::Design {
namespace {

constexpr const wchar_t* kPlugInPatterns[] = {L"XOB_DES_*.dll", L"XOB_DES_*.so"};

/// With its final separator; empty when the path has none.
CString FolderOf(const CString& path) {
    return path.Left(std::max(path.ReverseFind(L'/'), path.ReverseFind(L'\\')) + 1);
}

std::vector<CString> FindPlugIns(const CString& folder) {
    std::vector<CString> files;
    for (const wchar_t* pattern : kPlugInPatterns) {
        std::ranges::move(Platform::FindFiles(folder + pattern), std::back_inserter(files));
    }
    std::ranges::sort(files, [](const CString& a, const CString& b) {
        const int order = a.CompareNoCase(b);
        return order != 0 ? order < 0 : a < b;
    });
    return files;
}

}  // namespace

CDesCodeMgr::~CDesCodeMgr() {
    Free();
}

void CDesCodeMgr::Load(const CString& path) {
    m_path = path;
    Load();
}

void CDesCodeMgr::Load() {
    Free();

    // Code is only ever loaded from a folder that the host has named.
    const CString folder = FolderOf(m_path);
    if (folder.IsEmpty()) return;

    for (const CString& file : FindPlugIns(folder)) {
        Platform::SharedLibrary library(file);
        std::vector<DesCodeEntry> entries = ReadEntries(library, file.Mid(folder.GetLength()));
        if (entries.empty()) continue;
        m_libraries.push_back(std::move(library));
        std::ranges::move(entries, std::back_inserter(m_entries));
    }
}

void CDesCodeMgr::Free() {
    // The prototypes go first: their destructors are in the libraries.
    m_entries.clear();
    m_libraries.clear();
}

CDesign::Cat CDesCodeMgr::DesignCat(CString name) const {
    const CDesign* prototype = FindPrototype(name);
    return prototype != nullptr ? prototype->Category() : CDesign::GENERAL;
}

bool CDesCodeMgr::IsAny(CDesign::Cat category) const {
    return std::ranges::any_of(m_entries, [category](const DesCodeEntry& entry) {
        return entry.prototype->Category() == category;
    });
}

CDesign* CDesCodeMgr::NewDesignPtr(CString name) const {
    CDesign* prototype = FindPrototype(name);
    return prototype != nullptr ? prototype->Clone() : nullptr;
}

/// All the options of a plug-in or, if anything goes wrong, none. An exception ends here, while the
/// code that destroys it is still loaded.
std::vector<CDesCodeMgr::DesCodeEntry> CDesCodeMgr::ReadEntries(
    const Platform::SharedLibrary& library, const CString& fileName) {
    auto* newCode = library.Find<decltype(NewCode)>("NewCode");
    if (newCode == nullptr) return {};
    try {
        const std::unique_ptr<CDesign> code(newCode());
        if (code == nullptr) return {};

        std::vector<DesCodeEntry> entries;
        for (int option = 0; option < code->NumDesOpt(); ++option) {
            std::unique_ptr<CDesign> prototype(code->Clone());
            if (prototype == nullptr) return {};
            const CString name = prototype->DesOptName(option);
            const CString country = prototype->DesOptCountry(option);
            prototype->SetDesOpt(option);
            entries.push_back({fileName, name, country, library.Handle(), std::move(prototype)});
        }
        return entries;
    } catch (...) {
        return {};
    }
}

CDesign* CDesCodeMgr::FindPrototype(const CString& name) const {
    const auto entry = std::ranges::find(m_entries, name, &DesCodeEntry::designName);
    return entry != m_entries.end() ? entry->prototype.get() : nullptr;
}

const CDesCodeMgr& DesCodeMgr() {
    // Never destroyed, since a host's statics may hold design objects until the process ends.
    static const CDesCodeMgr* const manager = [] {
        auto loaded = std::make_unique<CDesCodeMgr>();
        loaded->Load(Platform::ModuleFileName(Platform::ExecutableModule()));
        return loaded.release();
    }();
    return *manager;
}

}  // namespace Korva::Data::Design
