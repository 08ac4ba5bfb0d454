#pragma once

#include <algorithm>
#include <cmath>

/// The stages of the planar mesher. PlanarMesher.cpp runs them in order.
namespace Korva::MeshKit::Planar {

/// A point or a vector of the plane.
struct Vec {
    double x = 0;
    double y = 0;

    friend Vec operator+(Vec a, Vec b) { return {a.x + b.x, a.y + b.y}; }
    friend Vec operator-(Vec a, Vec b) { return {a.x - b.x, a.y - b.y}; }
    friend Vec operator*(double factor, Vec a) { return {factor * a.x, factor * a.y}; }
    Vec& operator+=(Vec other) { return *this = *this + other; }
};

inline double Dot(Vec a, Vec b) {
    return a.x * b.x + a.y * b.y;
}

inline double Cross(Vec a, Vec b) {
    return a.x * b.y - a.y * b.x;
}

inline double SquaredLength(Vec a) {
    return Dot(a, a);
}

inline double Length(Vec a) {
    return std::sqrt(Dot(a, a));
}

/// The x axis for a vector without length.
inline Vec Unit(Vec a) {
    const double length = Length(a);
    return length > 0 ? (1 / length) * a : Vec{1, 0};
}

/// Turned a quarter counter-clockwise.
inline Vec Perpendicular(Vec a) {
    return {-a.y, a.x};
}

/// `a` turned by the angle that the unit vector `turn` makes with the x axis.
inline Vec Rotated(Vec a, Vec turn) {
    return {a.x * turn.x - a.y * turn.y, a.x * turn.y + a.y * turn.x};
}

inline Vec Midpoint(Vec a, Vec b) {
    return 0.5 * (a + b);
}

/// Twice the signed area: positive for a counter-clockwise triangle. Swapping `b` and `c` changes
/// the sign exactly.
inline double TwiceArea(Vec a, Vec b, Vec c) {
    return Cross(b - a, c - a);
}

inline double SquaredDistanceToSegment(Vec point, Vec a, Vec b) {
    const double t = std::clamp(Dot(point - a, b - a) / SquaredLength(b - a), 0.0, 1.0);
    return SquaredLength(point - a - t * (b - a));
}

/// Whether the way from `before` to `after` turns left at `corner`, and would still do so if the
/// points were off by `margin`.
inline bool TurnsLeft(Vec before, Vec corner, Vec after, double margin) {
    const double area = TwiceArea(corner, after, before);
    const double span = std::max({SquaredLength(after - before), SquaredLength(after - corner),
                                  SquaredLength(before - corner)});
    return area > 0 && area * area > margin * margin * span;
}

}  // namespace Korva::MeshKit::Planar
