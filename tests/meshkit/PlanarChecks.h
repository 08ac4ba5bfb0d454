#pragma once

#include <string>

#include "meshkit/PlanarMesher.h"

namespace Korva::Testing {

/// The first way in which `mesh` is not a valid mesh of `region`, or an empty text. The region may
/// be any input at all: the check shares no code with the mesher.
std::string FindMeshFault(const MeshKit::PlanarRegion& region, const MeshKit::PlanarMesh& mesh);

struct MeshFigures {
    std::size_t elements = 0;
    double area = 0;
    double quadShare = 0;
    /// Of the quads, whose quality is the smallest sine of their angles.
    double meanQuality = 1;
    double worstQuality = 1;
    /// In degrees.
    double smallestTriangleAngle = 60;
};

MeshFigures Measure(const MeshKit::PlanarMesh& mesh);

}  // namespace Korva::Testing
