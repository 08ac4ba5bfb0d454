#pragma once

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

}  // namespace Korva::Util::Mesh
