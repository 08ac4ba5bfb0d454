#pragma once

#include <optional>

#include "meshkit/volume/Filling.h"

namespace Korva::MeshKit::Volume {

/// Only hexahedra, if the faces are the outside of cells of one grid, as in a stepped footing or a
/// block with a pocket. The grid may be graded and somewhat bent.
std::optional<Filling> FillWithGrid(const Nodes& nodes, const Faces& faces);

}  // namespace Korva::MeshKit::Volume
