#include "kvutil/text/Paths.h"

#include <cerrno>
#include <stdexcept>

#include "kvutil/platform/Module.h"
#include "kvutil/platform/Path.h"

namespace Platform = Korva::Platform;

namespace {

/// Where the file name starts.
std::size_t NameStart(const CString& path) {
    const std::size_t last = path.str().find_last_of(L":\\/");
    return last == std::wstring::npos ? 0 : last + 1;
}

/// Empty, with the reason in `errno`, when the module has no file.
std::filesystem::path FolderOf(HMODULE module) {
    return Platform::ToNativePath(Platform::ModuleFileName(module)).remove_filename();
}

}  // namespace

std::filesystem::path Utils::getLibraryDirectory() {
    std::filesystem::path folder = FolderOf(Platform::LibraryModule());
    if (folder.empty()) {
        const int reason = errno;
        throw std::runtime_error("GetModuleFileName failed, error = " + std::to_string(reason) +
                                 "\n");
    }
    return folder;
}

CString Debugging::Utils::getExecutingPath() {
    return Platform::FromNativePath(FolderOf(Platform::ExecutableModule()));
}

namespace Korva {

std::wstring DataBasePath(const std::wstring& name) {
    const std::filesystem::path path = Utils::getLibraryDirectory() / Platform::ToNativePath(name);
    return Platform::FromNativePath(path).str();
}

CString StripFileExt(const CString& path) {
    const std::size_t last = path.str().find_last_of(L".\\/");
    const bool hasExtension = last != std::wstring::npos && path.str()[last] == L'.';
    return hasExtension ? path.str().substr(0, last) : path.str();
}

CString StripFileName(const CString& path) {
    return path.Left(static_cast<int>(NameStart(path)) - 1);
}

CString StripFilePath(const CString& path) {
    return path.str().substr(NameStart(path));
}

}  // namespace Korva
