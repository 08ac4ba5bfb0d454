#pragma once

#include <array>
#include <optional>
#include <vector>

#include "meshkit/Types.h"

// All of these decide with exact predicates. Of points that coincide, a hull uses the first.
namespace Korva::MeshKit {

/// The corners of the hull, counter-clockwise from the lowest of the leftmost. Points on one line
/// give its two ends. Empty when a coordinate is not finite.
KVMESHKIT_API std::vector<NodeIndex> ConvexHull(const std::vector<Point2>& points);

/// The triangles of the hull, counter-clockwise seen from outside: a closed surface with every
/// point on or behind each triangle. Empty when the points do not span three dimensions or a
/// coordinate is not finite, and when the result fails its own exact check of closure and
/// convexity.
KVMESHKIT_API std::vector<std::array<NodeIndex, 3>> ConvexHull(const std::vector<Point3>& points);

/// Where a segment pierces or touches a triangle, their ends and edges included. Nothing for a
/// segment in the triangle's plane, or when a coordinate is not finite.
KVMESHKIT_API std::optional<Point3> SegmentCrossing(const Point3& from, const Point3& to,
                                                    const std::array<Point3, 3>& triangle);

}  // namespace Korva::MeshKit
