#include "kvutil/environment/support/VersionBase.h"

namespace Vesk {

CVersionBase::~CVersionBase() = default;

std::unique_ptr<const CVersionBase::Block> CVersionBase::ReadVersionBuffer(const CString& path) {
    std::optional<Block> block = Block::Read(path);
    return block ? std::make_unique<const Block>(std::move(*block)) : nullptr;
}

const Korva::Platform::FixedFileInfo* CVersionBase::GetFixedFileInfo(const Block* block) {
    return block != nullptr ? &block->Fixed() : nullptr;
}

CString CVersionBase::GetStringValue(const CString& name, const Block* block, StringCache& cache) {
    if (const auto cached = cache.find(name); cached != cache.end()) return cached->second;
    const CString* text = block != nullptr ? block->Find(name) : nullptr;
    return text != nullptr ? cache[name] = *text : CString();
}

CVersionBase::Version CVersionBase::GetFileVersion(const Block* block) {
    return block != nullptr ? block->Fixed().fileVersion : Version();
}

CVersionBase::Version CVersionBase::GetProductVersion(const Block* block) {
    return block != nullptr ? block->Fixed().productVersion : Version();
}

CString CVersionBase::VersionText(const Version& version) {
    if (version.size() != 4) return {};
    return FormatString(L"%d.%d.%d.%d", version[0], version[1], version[2], version[3]);
}

}  // namespace Vesk

void Korva::GetModuleDetails(const std::wstring& path, ModuleVersion& out) {
    const auto block = Vesk::CVersionBase::ReadVersionBuffer(path);
    Vesk::CVersionBase::StringCache cache;
    const auto text = [&](const wchar_t* name) {
        return Vesk::CVersionBase::GetStringValue(name, block.get(), cache).str();
    };
    out = {text(L"ProductName"), text(L"LegalCopyright"), text(L"FileVersion")};
}
