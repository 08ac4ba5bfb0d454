#pragma once

#include <cmath>
#include <limits>

#include <clipper.hpp>

#include "kvutil/algebra/Vector.h"
#include "kvutil/mesh/Vertex.h"

// Arithmetic on the integer grid. Distances are doubles: their squares would overflow 64-bit
// integers from about 3,000 model units on, and the short ones that meet a tolerance are exact.

namespace Korva::Util::Mesh {

using ClipperLib::IntPoint;

/// Toward zero, except that a value this close to a whole number is that number. A length such as
/// 0.008 is a hair short of 8000 grid units once scaled, and must not lose a whole unit to that.
inline constexpr double kWholeGridUnit = 1e-6;

/// Toward zero. What does not fit, and NaN, lands beyond the range that Clipper accepts and beyond
/// any tolerance.
inline long long Truncate(double value) {
    constexpr long long kLargest = std::numeric_limits<long long>::max();
    constexpr auto kLimit = static_cast<double>(kLargest);
    if (value <= -kLimit) return -kLargest;
    if (!(value < kLimit)) return kLargest;
    const double whole = std::round(value);
    return static_cast<long long>(std::abs(value - whole) <= kWholeGridUnit ? whole : value);
}

inline long long ToGrid(double length) {
    return Truncate(length * kGridScale);
}

inline double FromGrid(long long length) {
    return static_cast<double>(length) / kGridScale;
}

inline long long SaturatedSquare(long long value) {
    long long square = 0;
    return __builtin_mul_overflow(value, value, &square) ? std::numeric_limits<long long>::max()
                                                         : square;
}

inline Vec2<double> ToVec2(const IntPoint& p) {
    return {static_cast<double>(p.X), static_cast<double>(p.Y)};
}

inline double DistanceSquared(const IntPoint& a, const IntPoint& b) {
    const Vec2<double> d = ToVec2(b) - ToVec2(a);
    return Dot(d, d);
}

inline double Distance(const IntPoint& a, const IntPoint& b) {
    return std::sqrt(DistanceSquared(a, b));
}

}  // namespace Korva::Util::Mesh
