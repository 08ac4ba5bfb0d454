#pragma once

#include <array>
#include <vector>

#include "meshkit/volume/Geometry.h"

namespace Korva::MeshKit::Volume {

/// The first three corners are counter-clockwise seen from the fourth.
using Tetrahedron = std::array<NodeIndex, 4>;

/// Fills the space that closed `triangles` face with tetrahedra of any shape, which have exactly
/// those triangles for their boundary. They use the `points` that lie in that space, and further
/// nodes, which are appended, where there is no other way.
///
/// Empty when the engine fails. Another `attempt` takes it along another path.
std::vector<Tetrahedron> Tetrahedralize(Nodes& nodes, const Faces& triangles,
                                        const std::vector<NodeIndex>& points, unsigned attempt);

}  // namespace Korva::MeshKit::Volume
