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
    /// How many faces at the end of `gap` belong to the elements; the others are the body's own.
    std::size_t frontSize = 0;
};

/// The least `ScaledJacobian` of a hexahedron or wedge that is worth having.
inline constexpr double kLeastPrismJacobian = 0.02;

}  // namespace Korva::MeshKit::Volume
