#pragma once

#include <vector>

#include "meshkit/planar/NodeCloud.h"

namespace Korva::MeshKit::Planar {

/// Fills the region with nodes, in rows that advance from the segments and from rosettes round fine
/// isolated nodes. Each node proposes more, one size away along its cross; those with room stand.
std::vector<Site> PlaceNodes(const EdgeGraph& graph, const SizeField& field,
                             const std::vector<Vec>& crosses, const Recipe& recipe);

}  // namespace Korva::MeshKit::Planar
