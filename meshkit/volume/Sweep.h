#pragma once

#include <optional>

#include "meshkit/volume/Filling.h"

namespace Korva::MeshKit::Volume {

/// Carries the faces of one smooth end of the body, layer by layer, along sides that are rings of
/// quads. Quads leave hexahedra behind and triangles wedges.
///
/// If the far end has the same pattern the body is filled. If not, the layers stop short of it and
/// leave a gap. Nothing when no end can be swept.
std::optional<Filling> FillBySweeping(const Nodes& nodes, const Faces& faces);

}  // namespace Korva::MeshKit::Volume
