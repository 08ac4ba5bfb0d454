#pragma once

#include "meshkit/planar/FaceMesh.h"
#include "meshkit/planar/Recipe.h"

namespace Korva::MeshKit::Planar {

/// Improves a quad-dominant mesh by regridding, and by turns of smoothing, editing poor faces and
/// cancelling triangles. The price of a triangle rises while their share is above `triangleShare`.
void CleanUpQuads(FaceMesh& mesh, const Recipe& recipe, double triangleShare);

/// Improves the poor elements of a mesh of triangles, and leaves regular rows as they are.
void CleanUpTriangles(FaceMesh& mesh);

}  // namespace Korva::MeshKit::Planar
