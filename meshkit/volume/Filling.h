#pragma once

#include <vector>

#include "meshkit/volume/Geometry.h"

namespace Korva::MeshKit::Volume {

/// Elements in a body, or in part of it.
struct Filling {
    /// The body's nodes and then the new ones.
    Nodes nodes;
    std::vector<Solid> solids{};
    /// The closed surface, with normals that point inward, round what is still empty.
    Faces gap{};
};

}  // namespace Korva::MeshKit::Volume
