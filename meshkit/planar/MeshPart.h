#pragma once

#include <vector>

#include "meshkit/planar/EdgeGraph.h"

namespace Korva::MeshKit::Planar {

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
