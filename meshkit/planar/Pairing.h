#pragma once

#include <vector>

#include "meshkit/planar/Triangulation.h"

namespace Korva::MeshKit::Planar {

/// The inside triangles as they are.
std::vector<Face> InsideTriangles(const Triangulation& triangulation);

/// The inside triangles joined into convex quads, the squarest first. Some stay single, but beside
/// a vertex that `passable` marks, such as a corner of a footprint that the rows pass, they are
/// paired too where a few pairs can be joined anew.
std::vector<Face> PairTriangles(const Triangulation& triangulation, double tolerance,
                                const std::vector<bool>& passable);

}  // namespace Korva::MeshKit::Planar
