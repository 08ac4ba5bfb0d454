#pragma once

#include <string_view>
#include <vector>

#include "kvutil/Export.h"
#include "kvutil/platform/CString.h"

namespace Korva::Platform {

/// Whether the whole of `name` fits `pattern`, in which '*' stands for any run of characters and
/// '?' for one. The case of A to Z is ignored, and a pattern that ends with ".*", as "*.*" does,
/// also fits a name that has no such ending.
KVUTIL_API bool MatchesWildcard(std::wstring_view name, std::wstring_view pattern);

/// The files and folders that fit the last part of `pattern`, in the system's order, without "."
/// and "..". Each is the folder part of `pattern`, as it was given, followed by the entry's name.
/// A folder that cannot be listed gives none.
KVUTIL_API std::vector<CString> FindFiles(std::wstring_view pattern);

}  // namespace Korva::Platform
