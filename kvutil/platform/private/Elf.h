#pragma once

#include <cstdint>
#include <string_view>

/// Reads the bytes of a 64-bit executable or shared library, which need not be trustworthy. The
/// results are views into `image`. Nothing is allocated, so a crash handler may call these.
namespace Korva::Platform {

bool IsElf(std::string_view image);

/// The content of the section of that name; empty if there is none.
std::string_view FindElfSection(std::string_view image, std::string_view name);

/// The linker's name for the function that holds `address`, which counts from where the module is
/// loaded; empty if there is none. Hidden functions are found too, unless the module is stripped.
std::string_view FindElfFunction(std::string_view image, std::uint64_t address);

}  // namespace Korva::Platform
