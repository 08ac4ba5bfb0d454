#pragma once

#include "meshkit/planar/Rosette.h"

namespace Korva::MeshKit::Planar {

/// The choices that one attempt at a mesh makes.
struct Recipe {
    /// The gain in size per unit of distance from a fine edge.
    double growth;
    /// The pattern round fine isolated nodes, which also sets how fast the size grows from them.
    Rosette rosette;
    /// The least distance between nodes as they are placed, in sizes.
    double spacing;
    /// What a triangle among quads costs at first, beyond its shape.
    double trianglePrice;
    /// Faces that cost less are not edited.
    double poorCost;
};

}  // namespace Korva::MeshKit::Planar
