#include "kvutil/algebra/Triangle.h"

#include <cmath>

namespace Korva {

bool CircleCentre(const Vec2<double>& a, const Vec2<double>& b, const Vec2<double>& c,
                  Vec2<double>& centre) {
    constexpr double kSmallestSine = 1e-12;

    // Working from one corner keeps the digits of points far from the origin.
    const Vec2<double> u = b - a;
    const Vec2<double> v = c - a;
    const double cross = Cross(u, v);
    if (!(std::abs(cross) > kSmallestSine * Norm(u) * Norm(v))) return false;

    const double uu = Dot(u, u);
    const double vv = Dot(v, v);
    centre = a + Vec2<double>{v.y * uu - u.y * vv, u.x * vv - v.x * uu} / (2 * cross);
    return true;
}

double TriangleArea(const Vec3<double>& a, const Vec3<double>& b, const Vec3<double>& c) {
    return Norm(Cross(b - a, c - a)) / 2;
}

}  // namespace Korva
