#pragma once

#include <vector>

#include "meshkit/planar/EdgeGraph.h"

namespace Korva::MeshKit::Planar {

/// How many squares a region may hold. Without quads, each makes two elements.
constexpr std::size_t MostSquares(bool quads) {
    return quads ? kMaxElements : kMaxElements / 2;
}

/// Finished elements. They number the graph's vertices first, and then `newNodes`.
struct MeshPart {
    std::vector<Vec> newNodes;
    std::vector<Face> elements;

    Vec Position(const EdgeGraph& graph, NodeIndex node) const {
        const std::size_t count = graph.vertices.size();
        return node < count ? graph.vertices[node].position : newNodes[node - count];
    }
};

}  // namespace Korva::MeshKit::Planar
