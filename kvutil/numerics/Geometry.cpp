#include "kvutil/numerics/Geometry.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "kvutil/algebra/DirCos.h"
#include "kvutil/algebra/Scalar.h"
#include "kvutil/numerics/private/UnitVector.h"

namespace Korva {
namespace {

using Numerics::Direction;
using std::numbers::pi;

double CosineBetween(const Vec3<double>& a, const Vec3<double>& b) {
    return Dot(Direction(a), Direction(b));
}

double MaxAbs(const Vec3<double>& v) {
    return std::max({std::abs(v.x), std::abs(v.y), std::abs(v.z)});
}

double InUnit(double radians, bool degrees) {
    return degrees ? radians * 180 / pi : radians;
}

}  // namespace

double MaxMin(double value, double lowest, double highest) {
    const double raised = std::max(value, lowest);
    return raised < highest ? raised : highest;
}

double Angle(const Vec3<double>& a, const Vec3<double>& b, bool degrees) {
    return InUnit(ArcCos(CosineBetween(a, b)), degrees);
}

double Angle(const Vec3<double>& a, const Vec3<double>& b, const Vec3<double>& normal,
             bool degrees) {
    double angle = ArcCos(MaxMin(CosineBetween(a, b), -1, 1));
    // The sense from the directions, whose products cannot vanish in a tiny unit. Vectors in line
    // have none: rounding alone leaves their cross product short of 0, and must not turn the
    // angle of opposite vectors into 0, or that of vectors alike into -pi.
    constexpr double kRounding = 16 * std::numeric_limits<double>::epsilon();
    if (Dot(Cross(Direction(a), Direction(b)), Direction(normal)) < -kRounding) {
        angle = angle > 0 ? pi - angle : -pi;
    }
    return InUnit(angle, degrees);
}

bool Intersect(const Vec2<double>& p0, const Vec2<double>& p1, const Vec2<double>& q0,
               const Vec2<double>& q1, Vec2<double>& t) {
    // The sine of the angle between them, so that the test means the same in any unit.
    constexpr double kParallel = 1e-10;
    // Scaled by a power of two to a size near 1, which changes neither parameter, so that the
    // products neither overflow in a huge unit nor vanish in a tiny one.
    int exponent = 0;
    std::frexp(std::max({std::abs(p1.x - p0.x), std::abs(p1.y - p0.y), std::abs(q1.x - q0.x),
                         std::abs(q1.y - q0.y), std::abs(q1.x - p0.x), std::abs(q1.y - p0.y)}),
               &exponent);
    const auto scaled = [exponent](const Vec2<double>& v) {
        return Vec2<double>{std::ldexp(v.x, -exponent), std::ldexp(v.y, -exponent)};
    };
    const Vec2<double> alongP = scaled(p1 - p0);
    const Vec2<double> alongQ = scaled(q1 - q0);
    const Vec2<double> between = scaled(q1 - p0);
    const double determinant = Cross(alongP, alongQ);
    if (!(std::abs(determinant) >= kParallel * Norm(alongP) * Norm(alongQ)) || determinant == 0) {
        t = {};
        return false;
    }
    t = {Cross(between, alongQ) / determinant, Cross(alongP, between) / determinant};
    return true;
}

bool Intersect(const Vec3<double>& p0, const Vec3<double>& p1, const Vec3<double>& q0,
               const Vec3<double>& q1, const Vec3<double>& normal, Vec2<double>& t) {
    // Directions alone, so that neither the unit of length nor that of the normal matters.
    const Vec3<double> normalDirection = Direction(normal);
    const Vec3<double> across = Direction(Cross(normalDirection, Direction(p1 - p0)));
    const Vec3<double> along = Direction(Cross(across, normalDirection));
    const Util::CDirCos axes(along, across, normalDirection, true);
    const auto inPlane = [&](const Vec3<double>& point) {
        const Vec3<double> local = axes.GtoL(point - p0);
        return Vec2<double>{local.x, local.y};
    };
    return Intersect(Vec2<double>(), inPlane(p1), inPlane(q0), inPlane(q1), t);
}

bool intersect3D_RayTriangle(std::array<Vec3<double>, 2> ray, std::array<Vec3<double>, 3> triangle,
                             Vec3<double>& hit) {
    const Vec3<double> ray0 = ray[1] - ray[0];
    // Scaled by a power of two to a size near 1, which changes none of the ratios, so that the
    // products of three lengths neither overflow in a huge unit nor vanish in a tiny one.
    int exponent = 0;
    std::frexp(std::max({MaxAbs(ray0), MaxAbs(ray[0] - triangle[0]),
                         MaxAbs(triangle[1] - triangle[0]), MaxAbs(triangle[2] - triangle[0])}),
               &exponent);
    const auto scaled = [exponent](const Vec3<double>& v) {
        return Vec3<double>{std::ldexp(v.x, -exponent), std::ldexp(v.y, -exponent),
                            std::ldexp(v.z, -exponent)};
    };
    const Vec3<double> direction = scaled(ray0);
    const Vec3<double> offset = scaled(ray[0] - triangle[0]);
    const Vec3<double> edge1 = scaled(triangle[1] - triangle[0]);
    const Vec3<double> edge2 = scaled(triangle[2] - triangle[0]);
    const Vec3<double> normal = Cross(edge1, edge2);

    const double determinant = Dot(normal, direction);
    const double size = std::abs(determinant);
    if (!(size > 0)) return false;

    // The two barycentric weights and the ray's parameter, each times `size`.
    const double sign = determinant > 0 ? 1 : -1;
    const double u = sign * Dot(Cross(offset, edge2), direction);
    const double v = sign * Dot(Cross(edge1, offset), direction);
    const double t = -sign * Dot(offset, normal);
    if (u < 0 || v < 0 || u + v > size || t < 0) return false;

    hit = ray[0] + t / size * ray0;
    return true;
}

}  // namespace Korva
