#pragma once

#include <algorithm>
#include <array>
#include <optional>

#include "kvutil/algebra/Vector.h"

namespace Korva::Util::Mesh {

/// Where the segment from `a` (0) to `b` (1) comes nearest to `p`.
template <class Vector>
double NearestParameter(const Vector& p, const Vector& a, const Vector& b) {
    const Vector along = b - a;
    const double reach = Dot(p - a, along);
    const double lengthSquared = Dot(along, along);
    if (!(reach > 0)) return 0;
    return reach < lengthSquared ? reach / lengthSquared : 1;
}

template <class Vector>
double DistanceToSegment(const Vector& p, const Vector& a, const Vector& b) {
    return Norm(p - a - (b - a) * NearestParameter(p, a, b));
}

/// Where two segments come nearest to each other.
struct Approach {
    std::array<double, 2> parameters;
    std::array<Vec3<double>, 2> points;
    double distance;
};

/// For parallel segments, one of the two points is an end.
inline Approach NearestApproach(const Vec3<double>& a0, const Vec3<double>& a1,
                                const Vec3<double>& b0, const Vec3<double>& b1) {
    constexpr double kParallelSineSquared = 1e-16;

    const Vec3<double> u = a1 - a0;
    const Vec3<double> v = b1 - b0;
    const Vec3<double> normal = Cross(u, v);
    double s = 0;
    if (Dot(normal, normal) > kParallelSineSquared * Dot(u, u) * Dot(v, v)) {
        s = std::clamp(Dot(Cross(b0 - a0, v), normal) / Dot(normal, normal), 0.0, 1.0);
    }
    const double t = NearestParameter(a0 + s * u, b0, b1);
    const Vec3<double> onSecond = b0 + t * v;
    s = NearestParameter(onSecond, a0, a1);
    const Vec3<double> onFirst = a0 + s * u;
    return {{s, t}, {onFirst, onSecond}, Norm(onSecond - onFirst)};
}

/// The one point that a segment has in common with a plane, from its ends' signed distances.
inline std::optional<Vec3<double>> PlaneCrossing(const Vec3<double>& a, double aOffset,
                                                 const Vec3<double>& b, double bOffset) {
    if (!(aOffset * bOffset <= 0) || aOffset == bOffset) return std::nullopt;
    return a + aOffset / (aOffset - bOffset) * (b - a);
}

}  // namespace Korva::Util::Mesh
