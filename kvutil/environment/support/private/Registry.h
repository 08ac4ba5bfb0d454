#pragma once

#include <cstdint>
#include <optional>

#include "kvutil/platform/CString.h"
#include "kvutil/platform/Registry.h"

/// The key of one group of an application's settings, such as "Preferences".
CString ApplicationKey(const CString& application, const CString& group);

/// Opens a key, reads one `REG_DWORD` as a signed number and closes the key again.
std::optional<std::int32_t> ReadRegistryNumber(HKEY root, const CString& subKey,
                                               const CString& name);
