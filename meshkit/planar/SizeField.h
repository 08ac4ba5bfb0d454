#pragma once

#include <optional>
#include <vector>

#include "meshkit/planar/Recipe.h"
#include "meshkit/planar/Triangulation.h"

namespace Korva::MeshKit::Planar {

/// The element size wanted throughout the region. It is known at the vertices of a background
/// triangulation, whose triangles are a little larger than the elements will be.
struct SizeField {
    Triangulation background;
    std::vector<double> sizes;
    /// For a vertex near a fine isolated node or a small fine void, the centre of the rings in
    /// which the elements there should lie.
    std::vector<std::optional<Vec>> foci;
    /// For each vertex of the graph, whether it is a corner of a footprint that rows pass.
    std::vector<bool> passable;
};

/// Blends the sizes of the outline across the region, and grades from there to whatever is finer:
/// small sizes at other nodes, and short edges, but for those of footprints that the rows pass, if
/// they are to. Throws `TooManyElements` if more than `mostSquares` squares of those sizes fit.
SizeField BuildSizeField(const EdgeGraph& graph, const Triangulation& triangulation,
                         const Recipe& recipe, std::size_t mostSquares, bool passFootprints);

}  // namespace Korva::MeshKit::Planar
