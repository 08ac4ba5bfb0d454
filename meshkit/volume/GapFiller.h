#pragma once

#include <vector>

#include "meshkit/volume/Filling.h"

namespace Korva::MeshKit::Volume {

/// Fills the gap with a pyramid on each quad and tetrahedra between them. The `innerNodes`, which
/// must lie in it, become corners. False, with nothing changed, when that cannot be done.
bool FillGap(Filling& filling, const std::vector<NodeIndex>& innerNodes);

}  // namespace Korva::MeshKit::Volume
