#pragma once

#include "meshkit/planar/FaceMesh.h"

namespace Korva::MeshKit::Planar {

/// Improves a quad-dominant mesh by smoothing and by edits of its connections, and gets rid of
/// triangles, the harder the more there are above `triangleShare`.
void CleanUpQuads(FaceMesh& mesh, double tolerance, double triangleShare);

/// Improves the poor elements of a mesh of triangles.
void CleanUpTriangles(FaceMesh& mesh, double tolerance);

}  // namespace Korva::MeshKit::Planar
