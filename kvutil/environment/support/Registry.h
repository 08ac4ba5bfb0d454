#pragma once

#include <cstdint>
#include <vector>

#include "kvutil/Export.h"
#include "kvutil/platform/CString.h"
#include "kvutil/platform/Registry.h"

// Typed access to the registry. Nothing throws: a missing key, a missing value and a value of
// another type all give false, and leave the out argument as it was.

/// Opens a key for reading or, with `create`, opens or creates it for writing. The caller closes it
/// with `RegCloseKey`. Every key is kept on disk, so a volatile one cannot be created.
KVUTIL_API bool OpenRegistryKey(HKEY root, const CString& subKey, HKEY& key, bool create = false,
                                bool isVolatile = false);

KVUTIL_API bool ReadRegistryDword(HKEY key, const CString& name, std::uint32_t& value);

/// A switch is a `REG_DWORD`, and is on only when it is exactly 1.
KVUTIL_API bool ReadRegistrySwitch(HKEY key, const CString& name, bool& on);

/// Reads a `REG_SZ`, or a `REG_EXPAND_SZ` without expanding it.
KVUTIL_API bool ReadRegistryString(HKEY key, const CString& name, CString& text);

/// Appends the texts of a `REG_MULTI_SZ` to those that `texts` already holds.
KVUTIL_API bool ReadRegistryMultiString(HKEY key, const CString& name, std::vector<CString>& texts);

KVUTIL_API bool WriteRegistryString(HKEY key, const CString& name, const CString& text,
                                    std::uint32_t type = REG_SZ);
KVUTIL_API bool WriteRegistryDword(HKEY key, const CString& name, std::uint32_t value,
                                   std::uint32_t type = REG_DWORD);

/// Opens a key, reads one text and closes the key again.
KVUTIL_API bool ReadRegistryValue(HKEY root, const CString& subKey, const CString& name,
                                  CString& text);

/// The installed product's name, or else the application name given at start-up.
KVUTIL_API CString RemoteConfigurableApplication();

/// The key of an application's remote-configurable settings; by default, of this application's.
KVUTIL_API CString RemoteConfigurableKey(const CString& application = {});

/// Reads the user's copy of a setting that an administrator can hand out. The machine's value
/// replaces the user's once for each new stamp that is stored with it, under the sub-key "Stamps";
/// in between, the user's own changes hold.
KVUTIL_API bool ReadRemoteConfigurable(const CString& name, CString& text,
                                       const CString& application = {});
