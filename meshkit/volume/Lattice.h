#pragma once

#include "meshkit/volume/Filling.h"
#include "meshkit/volume/Surface.h"

namespace Korva::MeshKit::Volume {

/// A core of bricks along the axes that stays clear of the surface and the inner nodes. It is
/// empty in a thin body. `nodes` must be in the units of `FitFrame`.
///
/// The bricks are as large as the faces, or smaller where that lets them hold most of the volume.
/// Where `body` is the rest of a larger one, `volumeDone` is that of the hexahedra made so far.
Filling FillCore(const Nodes& nodes, const Body& body, double volumeDone = 0);

}  // namespace Korva::MeshKit::Volume
