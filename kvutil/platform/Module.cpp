#include "kvutil/platform/Module.h"

#include <array>
#include <cerrno>
#include <climits>
#include <filesystem>
#include <system_error>

#include <dlfcn.h>
#include <link.h>

#include "kvutil/platform/Path.h"
#include "kvutil/platform/private/LibraryModule.h"

namespace Korva::Platform {
namespace {

constinit HMODULE g_libraryModule = nullptr;

CString NoFile(int reason) {
    errno = reason;
    return {};
}

CString ExecutableFileName() {
    std::error_code error;
    const auto path = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? NoFile(error.value()) : FromNativePath(path);
}

}  // namespace

HMODULE ExecutableModule() {
    static HMODULE executable = dlopen(nullptr, RTLD_LAZY);
    return executable;
}

HMODULE LibraryModule() {
    return g_libraryModule;
}

void SetLibraryModule(HMODULE module) {
    g_libraryModule = module;
}

HMODULE ModuleContaining(const void* address) {
    // A module's link map is its handle, and asking for it this way does not pin the module.
    Dl_info info{};
    void* linkMap = nullptr;
    return dladdr1(address, &info, &linkMap, RTLD_DL_LINKMAP) != 0 ? linkMap : nullptr;
}

CString ModuleFileName(HMODULE module) {
    if (module == nullptr || module == ExecutableModule()) return ExecutableFileName();

    link_map* linkMap = nullptr;
    if (dlinfo(module, RTLD_DI_LINKMAP, &linkMap) != 0) return NoFile(EINVAL);
    std::filesystem::path path = linkMap->l_name;
    if (!path.has_parent_path()) return NoFile(ENOENT);

    if (path.is_relative()) {
        // The working folder may have changed; the loader remembers where the file was.
        std::array<char, PATH_MAX> folder{};
        if (dlinfo(module, RTLD_DI_ORIGIN, folder.data()) != 0) return NoFile(ENOENT);
        path = folder.data() / path.filename();
    }

    // ".." after a link does not lead where it seems to, so the folder is resolved on disk.
    std::error_code error;
    const auto folder = std::filesystem::weakly_canonical(path.parent_path(), error);
    return FromNativePath(error ? path : folder / path.filename());
}

SharedLibrary::SharedLibrary(std::wstring_view path) {
    std::error_code error;
    const auto file = std::filesystem::absolute(ToNativePath(path), error);
    if (!error) m_module.reset(dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL));
}

void SharedLibrary::Unloader::operator()(HMODULE module) const {
    dlclose(module);
}

void* SharedLibrary::FindSymbol(const char* name) const {
    return IsLoaded() ? dlsym(Handle(), name) : nullptr;
}

}  // namespace Korva::Platform
