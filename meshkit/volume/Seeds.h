#pragma once

#include "meshkit/volume/Geometry.h"

namespace Korva::MeshKit::Volume {

/// Well-spaced points in the space that closed `faces` look into: an apex over each quad, and
/// further points that grow sparser with the distance from the faces.
Nodes PlaceSeeds(const Nodes& nodes, const Faces& faces, const std::vector<NodeIndex>& innerNodes);

}  // namespace Korva::MeshKit::Volume
