#pragma once

#include <vector>

#include "meshkit/planar/Triangulation.h"

namespace Korva::MeshKit::Planar {

/// The element size wanted throughout the region. It is known at the vertices of a background
/// triangulation, whose triangles are a little larger than the elements will be.
struct SizeField {
    Triangulation background;
    std::vector<double> sizes;
};

/// Blends the sizes of the outline across the region, and grades from there to whatever is finer:
/// small sizes at other nodes, and short edges. `growth` is the gain in size per unit of distance
/// from a fine edge. Throws `TooManyElements`.
SizeField BuildSizeField(const EdgeGraph& graph, const Triangulation& triangulation, double growth);

}  // namespace Korva::MeshKit::Planar
