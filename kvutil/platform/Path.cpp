#include "kvutil/platform/Path.h"

#include <algorithm>
#include <string>

#include "kvutil/platform/Unicode.h"

namespace Korva::Platform {

std::filesystem::path ToNativePath(std::wstring_view path) {
    std::string native = ToUtf8(path);
    std::replace(native.begin(), native.end(), '\\', '/');
    return native;
}

CString FromNativePath(const std::filesystem::path& path) {
    return FromUtf8(path.native());
}

}  // namespace Korva::Platform
