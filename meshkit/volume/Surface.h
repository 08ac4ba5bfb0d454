#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <limits>
#include <vector>

#include "meshkit/volume/Geometry.h"

namespace Korva::MeshKit::Volume {

using FaceIndex = std::size_t;
inline constexpr FaceIndex kNoFace = std::numeric_limits<FaceIndex>::max();

/// For each face, the face across the edge from each corner to the next; `kNoFace` unless exactly
/// two meet there.
using Adjacency = std::vector<std::array<FaceIndex, 4>>;

Adjacency FindAdjacency(const Faces& faces);

/// Groups the faces that can be reached from each other across the edges that `joins` accepts. It
/// is asked in the order of a walk: about a face in the group, its side, and one not yet in any.
std::vector<std::vector<FaceIndex>> FindPatches(
    const Adjacency& adjacency,
    const std::function<bool(FaceIndex from, std::size_t side, FaceIndex to)>& joins);

/// Something to fill with elements.
struct Body {
    /// Closed and free of crossings, with normals that point inward. Quads are convex.
    Faces faces;
    /// Nodes inside that must become corners.
    std::vector<NodeIndex> innerNodes;
};

/// Joins coincident nodes, checks and winds the surface, and parts it into bodies that can be
/// filled one by one. None when it is open or crosses itself. The surface must be about 1 across.
std::vector<Body> FindBodies(const Nodes& nodes, Faces given);

}  // namespace Korva::MeshKit::Volume
