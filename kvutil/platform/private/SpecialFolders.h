#pragma once

#include <filesystem>
#include <vector>

/// The folders of the XDG base directory rules and of the system. They need not exist. Each is read
/// from the environment at every call, and is empty only for a user without a home folder.
namespace Korva::Platform {

std::filesystem::path UserConfigFolder();
std::filesystem::path UserDataFolder();
std::filesystem::path UserDocumentsFolder();

/// The most important first; never none.
std::vector<std::filesystem::path> MachineConfigFolders();
std::filesystem::path MachineConfigFolder();
std::filesystem::path MachineDataFolder();

std::filesystem::path SystemRootFolder();
std::filesystem::path SystemLibraryFolder();
std::filesystem::path ProgramsFolder();

/// The folder that TMPDIR names, else "/tmp".
std::filesystem::path SystemTemporaryFolder();

}  // namespace Korva::Platform
