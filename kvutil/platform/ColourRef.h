#pragma once

#include <cstdint>

/// A colour as 0x00BBGGRR.
using COLORREF = std::uint32_t;

namespace Korva {

/// Stands where no colour has been chosen.
inline constexpr COLORREF kUndefinedColour = 0xF0000000;

}  // namespace Korva
