#pragma once

#include <array>
#include <cstddef>

#include "meshkit/volume/Geometry.h"

namespace Korva::MeshKit::Volume {

/// A node of a grid, or the cell of which it is the lowest corner.
using GridIndex = std::array<int, 3>;

inline GridIndex Shifted(GridIndex index, std::size_t axis, int by) {
    index[axis] += by;
    return index;
}

/// The square of the grid that has its lowest corner at `low` and its normal along `axis`.
/// `nodeAt` gives the node at a `GridIndex`.
template <class NodeAt>
Face GridSquare(const GridIndex& low, std::size_t axis, NodeAt& nodeAt) {
    const std::size_t u = (axis + 1) % 3, v = (axis + 2) % 3;
    return {nodeAt(low), nodeAt(Shifted(low, u, 1)), nodeAt(Shifted(Shifted(low, u, 1), v, 1)),
            nodeAt(Shifted(low, v, 1))};
}

template <class NodeAt>
Solid GridCell(const GridIndex& cell, NodeAt& nodeAt) {
    const Face base = GridSquare(cell, 2, nodeAt);
    return Prism(base, GridSquare(Shifted(cell, 2, 1), 2, nodeAt));
}

}  // namespace Korva::MeshKit::Volume
