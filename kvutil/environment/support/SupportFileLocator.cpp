#include "kvutil/environment/support/SupportFileLocator.h"

#include <memory>

#include "kvutil/environment/support/BaseUtil.h"
#include "kvutil/environment/support/Locator.h"
#include "kvutil/environment/support/Registry.h"
#include "kvutil/environment/support/VersionBlock.h"
#include "kvutil/platform/Assertion.h"

using Vesk::Support::File::CRedirections;

namespace {

std::shared_ptr<CRedirections> g_redirections;

}  // namespace

const CString& CRedirections::Locate(const CString& subfolder) {
    const CString name = CString(subfolder).TrimRight(L"\\/");
    const CString cacheKey = CString(name).MakeLower();
    if (const auto cached = m_cache.find(cacheKey); cached != m_cache.end()) return cached->second;

    CString folder = ReadRedirection(RedirectionKey(), name);
    if (folder.IsEmpty()) {
        if (m_base.IsEmpty()) m_base = GetLocation(LOCATION_DIR_ROOT);
        folder = m_base + subfolder;
    }
    return m_cache[cacheKey] = folder;
}

CString CRedirections::RedirectionKey() const {
    const CString company = CVersionBlock::GetCompanyName();
    const CString product =
        m_identity.isValid() ? m_identity.GetProductName() : CVersionBlock::GetProductName();
    return FormatString(L"Software\\%s\\%s\\Directory Redirections", company, product);
}

CRedirections& GetRedirections() {
    if (g_redirections == nullptr) g_redirections = std::make_shared<CRedirections>();
    return *g_redirections;
}

CString ReadRedirection(const CString& keyPath, const CString& name) {
    KV_ASSERT_AS(name.Find(L'\\') == -1, L"sRedirectionKey.Find(_T('\\\\')) == -1");
    CString folder;
    if (!ReadRegistryValue(HKEY_LOCAL_MACHINE, keyPath, name, folder)) return {};
    return FolderExists(folder) ? WithTrailingBackslash(folder) : CString();
}
