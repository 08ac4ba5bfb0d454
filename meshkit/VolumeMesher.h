#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <vector>

#include "meshkit/Types.h"

namespace Korva::MeshKit {

/// A hexahedron (8 corners), wedge (6), pyramid (5) or tetrahedron (4), filled up with `kNoNode`.
///
/// The base comes first, counter-clockwise seen from inside the element. Then follows the apex or,
/// in a hexahedron or wedge, the corner joined to each corner of the base in turn.
using Solid = std::array<NodeIndex, 8>;

constexpr std::size_t CornerCount(const Solid& solid) {
    return static_cast<std::size_t>(std::find(solid.begin(), solid.end(), kNoNode) - solid.begin());
}

struct VolumeMesh {
    /// The given nodes, each at its index and place, and then the new ones.
    std::vector<Point3> nodes;
    /// Conforming and of positive volume. They fill the body exactly.
    std::vector<Solid> elements;
};

/// Fills the body inside a closed surface with elements about as large as its faces, hexahedra
/// wherever they fit. The faces may be wound either way, each on its own; a shell inside another
/// is a cavity.
///
/// No node is added on the surface, and each face becomes the face of an element. Only a quad on
/// which no sound element can stand becomes two triangles. Nodes that no face uses become corners
/// if they lie inside. Where patches of the surface meet in coincident nodes, elements use the
/// first of them.
///
/// There are no elements when the surface is open, crosses itself or encloses nothing, or when a
/// face has a corner that is missing or not finite. Throws `TooManyElements`, and
/// `std::system_error` when the program that makes tetrahedra cannot be started.
KVMESHKIT_API VolumeMesh MeshVolume(const std::vector<Point3>& nodes,
                                    const std::vector<Face>& faces);

}  // namespace Korva::MeshKit
