#pragma once

#include <algorithm>
#include <cmath>
#include <limits>

#include "kvutil/algebra/Vector.h"

namespace Korva::Numerics {

/// The unit vector along `v`, or the zero vector when `v` is shorter than the double epsilon.
inline Vec3<double> UnitOrZero(const Vec3<double>& v) {
    const double length = Norm(v);
    return length < std::numeric_limits<double>::epsilon() ? Vec3<double>() : v / length;
}

/// `v` scaled to a length near 1, so that its products neither vanish nor overflow. The factor is a
/// power of two, which leaves the direction exactly as it was.
inline Vec3<double> NearUnitLength(const Vec3<double>& v) {
    int exponent = 0;
    std::frexp(std::max({std::abs(v.x), std::abs(v.y), std::abs(v.z)}), &exponent);
    return {std::ldexp(v.x, -exponent), std::ldexp(v.y, -exponent), std::ldexp(v.z, -exponent)};
}

/// The unit vector along `v` in any unit of length, however short or long it is: the zero vector
/// only for the zero vector.
inline Vec3<double> Direction(const Vec3<double>& v) {
    const Vec3<double> scaled = NearUnitLength(v);
    const double length = Norm(scaled);
    return length > 0 ? scaled / length : Vec3<double>();
}

}  // namespace Korva::Numerics
