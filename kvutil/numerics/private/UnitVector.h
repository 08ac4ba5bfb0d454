#pragma once

#include <limits>

#include "kvutil/algebra/Vector.h"

namespace Korva::Numerics {

/// The unit vector along `v`, or the zero vector when `v` is shorter than the double epsilon.
inline Vec3<double> UnitOrZero(const Vec3<double>& v) {
    const double length = Norm(v);
    return length < std::numeric_limits<double>::epsilon() ? Vec3<double>() : v / length;
}

}  // namespace Korva::Numerics
