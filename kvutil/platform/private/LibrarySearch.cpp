#include "kvutil/platform/private/LibrarySearch.h"

#include <vector>

#include <dlfcn.h>
#include <link.h>

#include "kvutil/platform/Module.h"
#include "kvutil/platform/Path.h"

namespace fs = std::filesystem;

namespace Korva::Platform {
namespace {

std::vector<fs::path> LoadedLibraries() {
    std::vector<fs::path> files;
    dl_iterate_phdr(
        [](dl_phdr_info* module, std::size_t, void* list) {
            static_cast<std::vector<fs::path>*>(list)->emplace_back(module->dlpi_name);
            return 0;
        },
        &files);
    return files;
}

std::vector<fs::path> SearchFolders() {
    std::vector<fs::path> folders = {ToNativePath(ModuleFileName(nullptr)).parent_path()};
    Dl_serinfo size{};
    if (dlinfo(ExecutableModule(), RTLD_DI_SERINFOSIZE, &size) != 0) return folders;

    // The list and its texts follow the header in one buffer.
    std::vector<Dl_serinfo> buffer(size.dls_size / sizeof size + 1, size);
    if (dlinfo(ExecutableModule(), RTLD_DI_SERINFO, buffer.data()) != 0) return folders;
    const Dl_serpath* entries = buffer.front().dls_serpath;
    for (unsigned i = 0; i < size.dls_cnt; ++i) {
        folders.emplace_back(entries[i].dls_name);
    }
    return folders;
}

}  // namespace

fs::path FindLibraryFile(const fs::path& name) {
    if (name.empty() || name.has_parent_path()) return name;
    for (const fs::path& file : LoadedLibraries()) {
        if (file.filename() == name) return file;
    }
    for (const fs::path& folder : SearchFolders()) {
        std::error_code error;
        if (fs::is_regular_file(folder / name, error)) return folder / name;
    }
    return name;
}

}  // namespace Korva::Platform
