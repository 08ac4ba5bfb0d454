#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "kvutil/Export.h"

// The registry: settings as typed values in a tree of keys. Each hive is one JSON file, which
// docs/environment.md describes. The parts of a key's path are separated by '\', and the names of
// keys and values ignore the case of A to Z.
//
// Every read sees the file as it is now. Any number of threads and processes may write at once, and
// a writer that is killed leaves the old file or the new one. A damaged file reads as empty;
// neither it nor a read-only file is ever changed. The user's hive and the folders made for it are
// closed to other users (0600 and 0700 at most); the machine's follow the umask.

namespace Korva::Platform {
struct RegistryKey;
}

/// An open key, or one of the roots below, which are always open.
using HKEY = const Korva::Platform::RegistryKey*;

KVUTIL_API extern const HKEY HKEY_CURRENT_USER;
KVUTIL_API extern const HKEY HKEY_LOCAL_MACHINE;
KVUTIL_API extern const HKEY HKEY_USERS;
KVUTIL_API extern const HKEY HKEY_CURRENT_CONFIG;
KVUTIL_API extern const HKEY HKEY_CLASSES_ROOT;

inline constexpr std::uint32_t REG_SZ = 1;         ///< a text
inline constexpr std::uint32_t REG_EXPAND_SZ = 2;  ///< a text that may name environment variables
inline constexpr std::uint32_t REG_DWORD = 4;      ///< a 32-bit number
inline constexpr std::uint32_t REG_MULTI_SZ = 7;   ///< a list of texts

inline constexpr int ERROR_SUCCESS = 0;

/// Closes a key; closing a root does nothing. Gives `ERROR_SUCCESS`, or `EBADF` for null.
KVUTIL_API int RegCloseKey(HKEY key);

namespace Korva::Platform {

/// A value as it is stored. Numbers and UTF-16 units are little-endian; each text ends with a NUL,
/// and a list with one more.
struct KVUTIL_API RegistryValue {
    static RegistryValue FromNumber(std::uint32_t number, std::uint32_t type = REG_DWORD);
    static RegistryValue FromText(std::wstring_view text, std::uint32_t type = REG_SZ);
    static RegistryValue FromList(const std::vector<std::wstring>& texts);

    // These read the bytes whatever the type says.

    /// None unless there are exactly four bytes.
    std::optional<std::uint32_t> Number() const;
    /// Up to the first NUL or the end.
    std::wstring Text() const;
    /// Up to the empty text that ends the list; a text without its NUL is dropped. Bytes that start
    /// with two NULs give one empty text.
    std::vector<std::wstring> List() const;

    bool operator==(const RegistryValue&) const = default;

    std::uint32_t type = 0;
    std::string bytes;
};

struct RegistryKeyCloser {
    void operator()(HKEY key) const { RegCloseKey(key); }
};
using UniqueKey = std::unique_ptr<const RegistryKey, RegistryKeyCloser>;

/// Opens a key for reading. Null if it does not exist.
KVUTIL_API UniqueKey OpenKey(HKEY parent, std::wstring_view path);

/// Opens or creates a key for writing. Null if its hive cannot be written.
KVUTIL_API UniqueKey CreateKey(HKEY parent, std::wstring_view path);

/// None for a missing value or a null key.
KVUTIL_API std::optional<RegistryValue> QueryValue(HKEY key, std::wstring_view name);

/// True once the value is on disk. False for a null key or one that was opened for reading.
KVUTIL_API bool SetValue(HKEY key, std::wstring_view name, const RegistryValue& value);

}  // namespace Korva::Platform
