#include "kvutil/platform/private/SpecialFolders.h"

#include <cstdlib>
#include <sstream>
#include <string>
#include <string_view>

#include "kvutil/platform/private/System.h"

namespace fs = std::filesystem;

namespace Korva::Platform {
namespace {

std::string Variable(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

fs::path UnderHome(const fs::path& folder) {
    const fs::path home = HomeFolder();
    return home.empty() ? home : home / folder;
}

// The XDG rules have a relative path in any of their variables ignored.

fs::path UserFolder(const char* variable, const char* defaultUnderHome) {
    const fs::path folder = Variable(variable);
    return folder.is_absolute() ? folder : UnderHome(defaultUnderHome);
}

std::vector<fs::path> MachineFolders(const char* variable, const char* defaultFolder) {
    std::vector<fs::path> folders;
    std::istringstream list(Variable(variable));
    for (std::string folder; std::getline(list, folder, ':');) {
        if (folder.starts_with('/')) folders.emplace_back(folder);
    }
    if (folders.empty()) folders.emplace_back(defaultFolder);
    return folders;
}

}  // namespace

fs::path UserConfigFolder() {
    return UserFolder("XDG_CONFIG_HOME", ".config");
}

fs::path UserDataFolder() {
    return UserFolder("XDG_DATA_HOME", ".local/share");
}

fs::path UserDocumentsFolder() {
    constexpr std::string_view kHome = "$HOME/";
    const std::string folder =
        ReadSystemField(UserConfigFolder() / "user-dirs.dirs", "XDG_DOCUMENTS_DIR", '=')
            .value_or("");
    if (folder.starts_with('/')) return folder;
    return UnderHome(folder.starts_with(kHome) ? folder.substr(kHome.size()) : "Documents");
}

std::vector<fs::path> MachineConfigFolders() {
    return MachineFolders("XDG_CONFIG_DIRS", "/etc/xdg");
}

fs::path MachineConfigFolder() {
    return MachineConfigFolders().front();
}

fs::path MachineDataFolder() {
    return MachineFolders("XDG_DATA_DIRS", "/usr/local/share").front();
}

fs::path SystemRootFolder() {
    return "/usr";
}

fs::path SystemLibraryFolder() {
    return "/usr/lib";
}

fs::path ProgramsFolder() {
    return "/opt";
}

fs::path SystemTemporaryFolder() {
    const std::string folder = Variable("TMPDIR");
    return folder.empty() ? "/tmp" : folder;
}

}  // namespace Korva::Platform
