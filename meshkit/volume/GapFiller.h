#pragma once

#include <vector>

#include "meshkit/volume/Filling.h"
#include "meshkit/volume/Frame.h"

namespace Korva::MeshKit::Volume {

/// Fills the gap with a pyramid on each quad and tetrahedra between them. The `innerNodes`, which
/// must lie in it, become corners. False, with nothing changed, when that cannot be done.
///
/// The filling's nodes are in `frame`, where the faces are least stretched, and leave it on
/// success.
bool FillGap(Filling& filling, const Frame& frame, const std::vector<NodeIndex>& innerNodes);

}  // namespace Korva::MeshKit::Volume
