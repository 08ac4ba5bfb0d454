#pragma once

#include <vector>

#include "kvutil/mesh/MeshRegion.h"
#include "kvutil/mesh/private/Grid.h"

namespace Korva::Util::Mesh {

/// Where a point lies on a segment.
enum class Place { Off, Inside, AtStart, AtEnd };

/// Places `p` on the segment from `a` to `b`, strictly within the tolerance. Unless it is off, `t`
/// receives how far along it lies.
inline Place PointNearSegment(const IntPoint& p, const IntPoint& a, const IntPoint& b,
                              long long toleranceSquared, double* t = nullptr) {
    constexpr double kDetourAllowance = 1.236;  // tolerances, for the way from a to b through p

    const auto limit = static_cast<double>(toleranceSquared);
    const auto found = [t](Place place, double parameter) {
        if (t) *t = parameter;
        return place;
    };
    const Vec2<double> along = ToVec2(b) - ToVec2(a);
    const double cross = Cross(along, ToVec2(p) - ToVec2(a));
    const double lengthSquared = Dot(along, along);
    const bool nearLine = limit * lengthSquared > cross * cross;
    if (!nearLine && lengthSquared > 0) return Place::Off;

    if (DistanceSquared(p, a) < limit) return found(Place::AtStart, 0);
    if (DistanceSquared(p, b) < limit) return found(Place::AtEnd, 1);

    const double length = std::sqrt(lengthSquared);
    const double fromStart = Distance(p, a);
    if (nearLine && std::sqrt(limit) * kDetourAllowance + length > fromStart + Distance(p, b)) {
        return found(Place::Inside, fromStart / length);
    }
    return Place::Off;
}

/// The piece that `p` shares with `e`, a segment on the same line, or with `excluding` the pieces
/// that they do not share. An end of `e` inside `p` takes the size that `p` has there.
std::vector<MeshRegion::Polyline> SplitOverlappingSegments(const std::array<Vertex_2D, 2>& p,
                                                           const std::array<Vertex_2D, 2>& e,
                                                           long long toleranceSquared,
                                                           bool excluding);

}  // namespace Korva::Util::Mesh
