#pragma once

#include <vector>

#include "meshkit/volume/Surface.h"

namespace Korva::MeshKit::Volume {

/// The body's node for each corner of the cap, in one layer of nodes.
using Layer = std::vector<NodeIndex>;

/// An end of the body and the sides that lead away from it.
struct SweepPath {
    std::vector<FaceIndex> capFaces;
    /// The cap's faces and the edges of its rim, as positions in a layer.
    Faces cap;
    std::vector<Edge> rim;
    /// From the cap on. The rim comes first in each, and a layer inside the body holds only that.
    std::vector<Layer> layers;
    /// The quad on each edge of the rim between one layer and the next.
    std::vector<std::vector<FaceIndex>> rings;
    /// Whether the last layer is the far end of the body.
    bool isComplete = false;
    /// About the volume of its hexahedra, with a little for wedges.
    double worth = 0;
};

/// The path from each smooth end that is complete or has at least two rings. Only the connections
/// of the faces are checked, not whether layers would fit between them.
std::vector<SweepPath> FindSweepPaths(const Nodes& nodes, const Faces& faces);

}  // namespace Korva::MeshKit::Volume
