#include "kvutil/environment/RegPaths.h"

#include <cstdint>
#include <optional>
#include <stdexcept>

#include "kvutil/environment/support/Locator.h"
#include "kvutil/environment/support/Maintenance.h"
#include "kvutil/environment/support/Registry.h"
#include "kvutil/environment/support/private/Registry.h"
#include "kvutil/platform/Path.h"
#include "kvutil/text/Paths.h"

namespace Korva {
namespace {

constexpr const wchar_t* kUserLocation = L"User Location";
constexpr const wchar_t* kUseDefaultLocation = L"Use Default Location";
constexpr const wchar_t* kWebDatabaseAddress = L"" KVUTIL_WEB_DATABASE_URL;

CString TemporaryFolder() {
    CString folder = GetLocation(LOCATION_DIR_TEMP);
    if (folder.IsEmpty()) {
        throw std::runtime_error(
            "No writable temporary folder found!\n\nCheck your System Environment Variables.");
    }
    return folder;
}

}  // namespace

const HKEY CRegPaths::m_csKeys[] = {HKEY_CURRENT_USER, HKEY_CURRENT_USER, HKEY_CURRENT_USER,
                                    HKEY_CURRENT_USER, HKEY_CURRENT_USER, HKEY_CURRENT_USER,
                                    HKEY_CURRENT_USER};

const CString CRegPaths::m_csTitles[] = {
    L"Section Database",     L"Mappings Database",    L"unused",      L"Temporary Files",
    L"Section Database DB3", L"Decking Database DB3", L"Selvaron URL"};

const CString CRegPaths::m_csDefaultFileNames[] = {
    L"sectlib.mdb", L"mappings.db3", L"", L"", L"sectlib.db3", L"decking.db3", kWebDatabaseAddress};

CString CRegPaths::m_csUserPaths[kKeyTypes];
CRegPaths::Cached CRegPaths::m_userPathStates[kKeyTypes] = {};
int CRegPaths::m_nUseDefaults[kKeyTypes] = {};
CRegPaths::Cached CRegPaths::m_useDefaultStates[kKeyTypes] = {};

CString CRegPaths::GetPath(EKeyType type) {
    return GetUseDefault(type) ? GetDefaultPath(type) : GetUserPath(type);
}

CString CRegPaths::GetDefaultPath(EKeyType type) {
    const CString& name = m_csDefaultFileNames[Index(type)];
    if (type == TEMPORARY_FILES) return TemporaryFolder();
    if (type == SELVARON_URL) return name;
    return Platform::FromNativePath(::Utils::getLibraryDirectory() / Platform::ToNativePath(name));
}

CString CRegPaths::GetUserPath(EKeyType type) {
    const std::size_t i = Index(type);
    CString& path = m_csUserPaths[i];
    Cached& state = m_userPathStates[i];
    if (state != Cached::Unread) return path;

    CString stored;
    if (ReadRegistryValue(m_csKeys[i], KeyPath(i), kUserLocation, stored)) {
        path = stored;
        // An empty text is read again, as one that is about to be written would be.
        state = stored.IsEmpty() ? Cached::Unread : Cached::Stored;
    } else {
        path = GetDefaultPath(type);
        state = Cached::NotStored;
    }
    return path;
}

bool CRegPaths::GetUseDefault(EKeyType type) {
    const std::size_t i = Index(type);
    int& useDefault = m_nUseDefaults[i];
    Cached& state = m_useDefaultStates[i];
    if (state == Cached::Unread) {
        const std::optional<std::int32_t> stored =
            ReadRegistryNumber(m_csKeys[i], KeyPath(i), kUseDefaultLocation);
        useDefault = stored.value_or(1);
        // A negative number is read again, as the cache once took it for none.
        state = !stored ? Cached::NotStored : *stored < 0 ? Cached::Unread : Cached::Stored;
    }
    return useDefault != 0;
}

bool CRegPaths::SetUserPath(EKeyType type, const CString& path) {
    const std::size_t i = Index(type);
    Cached& state = m_userPathStates[i];
    // Another process may have stored another value since this one was read or stored.
    CString current;
    if (state == Cached::Stored && m_csUserPaths[i] == path &&
        ReadRegistryValue(m_csKeys[i], KeyPath(i), kUserLocation, current) && current == path) {
        return true;
    }
    m_csUserPaths[i] = path;
    const bool stored = WriteRegistryString(Platform::CreateKey(m_csKeys[i], KeyPath(i)).get(),
                                            kUserLocation, path);
    state = stored ? Cached::Stored : Cached::NotStored;
    return stored;
}

bool CRegPaths::SetUseDefault(EKeyType type, bool useDefault) {
    const std::size_t i = Index(type);
    const int flag = useDefault ? 1 : 0;
    Cached& state = m_useDefaultStates[i];
    if (state == Cached::Stored && m_nUseDefaults[i] == flag &&
        ReadRegistryNumber(m_csKeys[i], KeyPath(i), kUseDefaultLocation) == flag) {
        return true;
    }
    m_nUseDefaults[i] = flag;
    const bool stored = WriteRegistryDword(Platform::CreateKey(m_csKeys[i], KeyPath(i)).get(),
                                           kUseDefaultLocation, flag);
    state = stored ? Cached::Stored : Cached::NotStored;
    return stored;
}

std::size_t CRegPaths::Index(EKeyType type) {
    const auto index = static_cast<std::size_t>(type);
    if (index >= kKeyTypes) throw std::out_of_range("CRegPaths: no such key type");
    return index;
}

CString CRegPaths::KeyPath(std::size_t index) {
    return ApplicationKey(GetApplicationName(), L"File Paths\\" + m_csTitles[index]);
}

}  // namespace Korva
