#pragma once

#include <filesystem>
#include <string>

#include "kvutil/Export.h"
#include "kvutil/platform/CString.h"

namespace Utils {

/// The folder of this library's own file, with a separator at its end. Throws `std::runtime_error`
/// when the system cannot name the file.
KVUTIL_API std::filesystem::path getLibraryDirectory();

}  // namespace Utils

namespace Debugging::Utils {

/// The folder of the host's executable, with a separator at its end.
KVUTIL_API CString getExecutingPath();

}  // namespace Debugging::Utils

namespace Korva {

/// `name` in the library's folder, or `name` itself if it is absolute.
KVUTIL_API std::wstring DataBasePath(const std::wstring& name);

// The next three work on the text alone, in which both '\' and '/' separate.

/// The path without the last '.' of its file name and what follows.
KVUTIL_API CString StripFileExt(const CString& path);

/// What comes before the last separator or ':'; empty when there is none.
KVUTIL_API CString StripFileName(const CString& path);

/// What comes after the last separator or ':'; the whole path when there is none.
KVUTIL_API CString StripFilePath(const CString& path);

}  // namespace Korva
