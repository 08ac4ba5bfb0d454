#pragma once

#include "meshkit/volume/Filling.h"
#include "meshkit/volume/Frame.h"
#include "meshkit/volume/Surface.h"

namespace Korva::MeshKit::Volume {

/// Fills what is left of `body` with a pyramid on each quad of the gap and tetrahedra between them.
/// The body's inner nodes must lie in the gap.
///
/// The filling's nodes come in the coordinates of `frame`, and are returned to global ones. False,
/// with nothing changed, when the gap cannot be filled.
bool FillGap(Filling& filling, const Frame& frame, const Body& body);

}  // namespace Korva::MeshKit::Volume
