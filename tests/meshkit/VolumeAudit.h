#pragma once

#include <cstddef>
#include <string>

#include "Bodies.h"
#include "meshkit/VolumeMesher.h"

namespace Korva::Testing {

/// What a volume mesh is like, worked out without the mesher's own code.
struct VolumeAudit {
    /// The first invariant that is broken; empty for a valid mesh.
    std::string fault;
    /// Of the volume.
    double hexahedronShare = 0;
    /// The quality of an element is the least volume that unit vectors along the edges span at a
    /// corner, over that in the regular element of its kind.
    double worstQuality = 1;
    double meanQuality = 0;
    /// The surface's quads that are not the face of an element.
    std::size_t cutQuads = 0;
};

/// The faces of `surface` must be counter-clockwise seen from outside the body.
VolumeAudit Audit(const Surface& surface, const MeshKit::VolumeMesh& mesh);

}  // namespace Korva::Testing
