#pragma once

#include "meshkit/planar/FaceMesh.h"

namespace Korva::MeshKit::Planar {

/// Smoothing heeds every angle and side of a quad, but its quality is that of its worst angle. If
/// the mean quality is a little below `wantedMean`, this nudges free nodes to raise that alone.
/// Every face stays convex, and no poor one gets worse.
void Polish(FaceMesh& mesh, double wantedMean);

}  // namespace Korva::MeshKit::Planar
