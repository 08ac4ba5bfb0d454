#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "kvutil/Export.h"
#include "kvutil/platform/CString.h"

/// Paths as wide text and as the file system knows them. Always convert with these functions:
/// the wide conversions of `std::filesystem::path` know nothing of surrogate pairs.
namespace Korva::Platform {

/// The separator that the library adds to a path.
inline constexpr wchar_t kPathSeparator = L'/';

/// Both '\' and '/' separate the parts of a path that is given to the library.
constexpr bool IsPathSeparator(wchar_t c) {
    return c == L'/' || c == L'\\';
}

/// The path in UTF-8, with every separator as '/'.
KVUTIL_API std::filesystem::path ToNativePath(std::wstring_view path);
KVUTIL_API std::filesystem::path ToNativePath(std::string path);

KVUTIL_API CString FromNativePath(const std::filesystem::path& path);

}  // namespace Korva::Platform
