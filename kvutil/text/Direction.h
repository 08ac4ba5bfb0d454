#pragma once

namespace Korva {

/// A translation along an axis, a rotation about one, or a plane.
enum class Direction : int {
    NONE = 0,
    X = 1,
    Y = 2,
    Z = 3,
    XX = 4,
    YY = 5,
    ZZ = 6,
    XY = 7,
    YZ = 8,
    ZX = 9,
};

}  // namespace Korva
