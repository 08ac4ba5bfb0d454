#include "kvutil/environment/support/VersionBlock.h"

#include "kvutil/environment/support/Locator.h"
#include "kvutil/platform/Assertion.h"

namespace Vesk {
namespace {

std::unique_ptr<const CVersionBase::Block> g_block;
CVersionBase::StringCache g_strings;
bool g_isPrerelease = true;

}  // namespace

bool CVersionBlock::m_bInitialised = false;

bool CVersionBlock::initialise() {
    KV_ASSERT(!m_bInitialised);
    g_block = ReadVersionBuffer(GetLocation(LOCATION_FILE_MODULE));
    m_bInitialised = g_block != nullptr;
    if (const auto* fixed = GetFixedFileInfo(g_block.get())) {
        g_isPrerelease = (fixed->fileFlags & fixed->fileFlagsMask & VS_FF_PRERELEASE) != 0;
    }
    return m_bInitialised;
}

void CVersionBlock::terminate() {
    KV_ASSERT(m_bInitialised);
    g_block.reset();
    m_bInitialised = false;
}

const bool& CVersionBlock::IsPrerelease() {
    KV_ASSERT(m_bInitialised);
    return g_isPrerelease;
}

CString CVersionBlock::GetStringValue(const CString& name) {
    KV_ASSERT(m_bInitialised);
    return CVersionBase::GetStringValue(name, g_block.get(), g_strings);
}

CString CVersionBlock::GetCompanyName() {
    return GetStringValue(L"CompanyName");
}

CString CVersionBlock::GetProductName() {
    return GetStringValue(L"ProductName");
}

}  // namespace Vesk
