#pragma once

#include <cmath>

#include "kvutil/mesh/private/Grid.h"

namespace Korva::Util::Mesh {

/// The plane of a member or of a volume's face, and the grid in it.
struct Frame {
    template <class Owner>
    static Frame Of(const Owner& owner) {
        return {owner.origin, owner.axis1, owner.axis2, owner.axis3};
    }

    Vec3<double> ToModel(const IntPoint& point) const {
        return origin + FromGrid(point.X) * axis1 + FromGrid(point.Y) * axis2;
    }

    IntPoint ToPlane(const Vec3<double>& point) const {
        return {ToGrid(Dot(point - origin, axis1)), ToGrid(Dot(point - origin, axis2))};
    }

    /// Signed, in model units.
    double Offset(const Vec3<double>& point) const { return Dot(point - origin, axis3); }

    /// Unsigned, in grid units.
    long long GridOffset(const Vec3<double>& point) const {
        return ToGrid(std::abs(Offset(point)));
    }

    Vec3<double> origin;
    Vec3<double> axis1;
    Vec3<double> axis2;
    Vec3<double> axis3;
};

/// `v` scaled to length 1, or zero if it has no direction.
inline Vec3<double> Unit(const Vec3<double>& v) {
    const double length = Norm(v);
    return length >= std::numeric_limits<double>::epsilon() ? v / length : Vec3<double>{};
}

}  // namespace Korva::Util::Mesh
