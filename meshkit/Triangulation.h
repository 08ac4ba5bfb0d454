#pragma once

#include <array>
#include <cstddef>
#include <vector>

#include "meshkit/Types.h"

namespace Korva::MeshKit {

/// A constrained Delaunay triangulation of the convex hull of some points.
struct Triangulation {
    /// Counter-clockwise. Of points that coincide, they use the first.
    std::vector<std::array<NodeIndex, 3>> triangles;
    /// For each triangle, the number of outlines round it: the fewest outline edges that a path
    /// from far away must cross to reach it.
    std::vector<std::size_t> depths;
    /// False when an edge was left out, wholly or in part, because it crosses an earlier one.
    bool hasEveryEdge = true;
};

/// Triangulates with exact predicates and without adding points. First `outlineEdges` and then
/// `otherEdges` become triangle edges, split at the points that lie on them. Points that all lie
/// on one line give no triangles.
///
/// Throws `std::invalid_argument` for a coordinate that is not finite, and `std::out_of_range` for
/// an index that names no point.
KVMESHKIT_API Triangulation Triangulate(const std::vector<Point2>& points,
                                        const std::vector<Edge>& outlineEdges,
                                        const std::vector<Edge>& otherEdges);

}  // namespace Korva::MeshKit
