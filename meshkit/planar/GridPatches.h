#pragma once

#include <vector>

#include "meshkit/planar/Triangulation.h"

namespace Korva::MeshKit::Planar {

/// Finished elements. They number the graph's vertices first, and then `newNodes`.
struct MeshPart {
    std::vector<Vec> newNodes;
    std::vector<Face> elements;
};

/// Grids every patch between segments that is a rectangle, or nearly one, with as many edges on
/// each side as on the side opposite. Those patches are excluded from the triangulation.
MeshPart FillGridPatches(const EdgeGraph& graph, Triangulation& triangulation);

}  // namespace Korva::MeshKit::Planar
