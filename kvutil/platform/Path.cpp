#include "kvutil/platform/Path.h"

#include <algorithm>
#include <string>

#include "kvutil/platform/Unicode.h"

namespace Korva::Platform {

std::filesystem::path ToNativePath(std::wstring_view path) {
    return ToNativePath(ToUtf8(path));
}

std::filesystem::path ToNativePath(std::string path) {
    std::replace(path.begin(), path.end(), '\\', '/');
    return path;
}

CString FromNativePath(const std::filesystem::path& path) {
    return FromUtf8(path.native());
}

}  // namespace Korva::Platform
