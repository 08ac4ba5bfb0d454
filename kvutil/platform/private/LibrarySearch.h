#pragma once

#include <filesystem>

namespace Korva::Platform {

/// For a bare file name: the loaded library of that name, or else the file beside the executable or
/// on the loader's search path. Any other path, and a name that is not found, comes back as it is.
/// Nothing is loaded.
std::filesystem::path FindLibraryFile(const std::filesystem::path& name);

}  // namespace Korva::Platform
