#pragma once

#include "meshkit/planar/FaceMesh.h"

namespace Korva::MeshKit::Planar {

/// Whether the faces of a node would be convex, beyond the tolerance, with it at `position`.
bool StaysConvex(const FaceMesh& mesh, NodeIndex node, Vec position);

/// The move of a free node that lowers the cost of its faces.
Vec SmoothingStep(const FaceMesh& mesh, NodeIndex node);

/// Moves the free nodes of faces that cost more than `fairCost`, and their neighbours in turn,
/// until they are at rest or the sweeps are spent. Every face stays convex.
void Smooth(FaceMesh& mesh, double fairCost, int sweeps);

}  // namespace Korva::MeshKit::Planar
