#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "kvutil/platform/private/FileAccess.h"

namespace Korva::Platform {

/// One line for each frame of the calling thread, from the caller outwards, such as
/// "0x55d0c8a011f9 host+0x11f8: Solve(int)". The names come from the modules' own symbols.
std::vector<std::string> CurrentStackTrace();

/// The module and function that hold an address of code. Allocates nothing, so a crash handler may
/// use it.
class CodeLocation {
public:
    explicit CodeLocation(const void* address);

    /// The file's name without its folder; empty for an address in no module.
    std::string_view Module() const;
    /// The address in the module's file, as `addr2line` takes it.
    std::uintptr_t Offset() const { return m_place.offset; }
    /// The name as the linker knows it, valid as long as this object; empty if it is not known.
    std::string_view Function() const;

private:
    struct Place {
        const char* name = "";
        const char* file = "";
        std::uintptr_t offset = 0;
    };
    static Place PlaceOf(const void* address);

    Place m_place;
    MappedFile m_image;
};

}  // namespace Korva::Platform
