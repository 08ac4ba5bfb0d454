#pragma once

#include <numbers>
#include <vector>

#include "meshkit/planar/Vec.h"

namespace Korva::MeshKit::Planar {

/// The pattern of nodes round a fine isolated node, such as a column of a flat slab: a square core,
/// and then rings with equal numbers of quads, which grow outwards without any row having to end.
/// Lengths are in sizes of the isolated node, which lies at the origin.
struct Rosette {
    /// The layers of elements in the core. Each ring has eight times as many elements.
    int coreLayers;

    /// The size of the rings' elements per unit of radius.
    double Growth() const { return 2 * std::numbers::pi / (8 * coreLayers); }

    /// The nodes of a layer, counting from one: first those of the core, then the rings.
    std::vector<Vec> Layer(int layer) const;
};

}  // namespace Korva::MeshKit::Planar
