#pragma once

#include <vector>

#include "meshkit/planar/SizeField.h"

namespace Korva::MeshKit::Planar {

struct PlacedNode {
    Vec position;
    double size;
};

/// Fills the region with nodes, in rows that advance from the segments. Each node proposes four
/// more, one size away along its cross. A proposal stands if no node is too near.
std::vector<PlacedNode> PlaceNodes(const EdgeGraph& graph, const SizeField& field,
                                   const std::vector<Vec>& crosses, const Recipe& recipe);

/// Inserts the nodes, and appends to `sizes` the size of each new vertex.
void InsertNodes(const std::vector<PlacedNode>& nodes, Triangulation& triangulation,
                 std::vector<double>& sizes);

}  // namespace Korva::MeshKit::Planar
