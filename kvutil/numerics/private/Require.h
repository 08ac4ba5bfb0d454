#pragma once

#include <stdexcept>

namespace Korva::Numerics {

/// Refuses a caller's mistake.
inline void Require(bool condition, const char* message) {
    if (!condition) throw std::invalid_argument(message);
}

}  // namespace Korva::Numerics
