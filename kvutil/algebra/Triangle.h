#pragma once

#include "kvutil/Export.h"
#include "kvutil/algebra/Vector.h"

namespace Korva {

/// The centre of the circle through three points. False, with `centre` as it was, when they are
/// not finite or lie on one line to within rounding.
KVUTIL_API bool CircleCentre(const Vec2<double>& a, const Vec2<double>& b, const Vec2<double>& c,
                             Vec2<double>& centre);

/// Never negative.
KVUTIL_API double TriangleArea(const Vec3<double>& a, const Vec3<double>& b, const Vec3<double>& c);

}  // namespace Korva
