#pragma once

#include <array>
#include <utility>
#include <vector>

#include "meshkit/Types.h"
#include "meshkit/planar/Vec.h"

// All that the planar mesher asks of CGAL.
namespace Korva::MeshKit::Planar {

struct Box {
    Vec low;
    Vec high;
};

/// The pairs of boxes that meet, each with the lower index first, in rising order.
std::vector<std::pair<std::size_t, std::size_t>> MeetingBoxes(const std::vector<Box>& boxes);

/// The counter-clockwise triangles of the constrained Delaunay triangulation of distinct points.
/// None if edges cross or run through a point.
std::vector<std::array<NodeIndex, 3>> ConstrainedDelaunay(const std::vector<Vec>& points,
                                                          const std::vector<Edge>& edges);

}  // namespace Korva::MeshKit::Planar
