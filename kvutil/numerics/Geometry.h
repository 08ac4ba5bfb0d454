#pragma once

#include <array>

#include "kvutil/Export.h"
#include "kvutil/algebra/Vector.h"

/// Angles and intersections.
namespace Korva {

/// `value` clamped to [lowest, highest]. NaN gives `highest`.
KVUTIL_API double MaxMin(double value, double lowest, double highest);

/// The angle between two vectors, from 0 to π or to 180, however short they are. A zero vector is
/// at right angles to any.
KVUTIL_API double Angle(const Vec3<double>& a, const Vec3<double>& b, bool degrees);

/// The angle θ between two vectors, but π - θ when a × b points away from `normal`. Beware that
/// this is neither -θ nor 2π - θ: from (1, 0, 0) to (1, 1, 0) it is 45° about (0, 0, 1) and 135°
/// about (0, 0, -1). Where such a θ is so small that it rounds to 0, the result is -π.
KVUTIL_API double Angle(const Vec3<double>& a, const Vec3<double>& b, const Vec3<double>& normal,
                        bool degrees);

/// Where two unbounded lines cross: at p0 + t.x·(p1 - p0), which is q1 + t.y·(q0 - q1). Note that
/// t.y runs from q1 to q0. False, with `t` zero, when the lines are parallel: when the sine of the
/// angle between them is below 1e-10 (whatever the unit of length), or either has no length.
KVUTIL_API bool Intersect(const Vec2<double>& p0, const Vec2<double>& p1, const Vec2<double>& q0,
                          const Vec2<double>& q1, Vec2<double>& t);

/// The same for two lines in space, as seen along `normal`, of any length. False when the lines
/// seen so are parallel, or `normal` is zero.
KVUTIL_API bool Intersect(const Vec3<double>& p0, const Vec3<double>& p1, const Vec3<double>& q0,
                          const Vec3<double>& q1, const Vec3<double>& normal, Vec2<double>& t);

/// Whether the half-line from ray[0] through ray[1] meets the triangle, from either side. Edges and
/// corners count, with no tolerance; a ray in the triangle's plane misses. `hit` is written only on
/// a hit.
KVUTIL_API bool intersect3D_RayTriangle(std::array<Vec3<double>, 2> ray,
                                        std::array<Vec3<double>, 3> triangle, Vec3<double>& hit);

}  // namespace Korva
