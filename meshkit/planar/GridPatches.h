#pragma once

#include "meshkit/planar/MeshPart.h"
#include "meshkit/planar/Triangulation.h"

namespace Korva::MeshKit::Planar {

/// Grids every patch between segments that is a rectangle, or nearly one, with as many edges on
/// each side as on the side opposite. Those patches are excluded from the triangulation. Throws
/// `TooManyElements` for more than `mostSquares` quads.
MeshPart FillGridPatches(const EdgeGraph& graph, Triangulation& triangulation,
                         std::size_t mostSquares);

}  // namespace Korva::MeshKit::Planar
