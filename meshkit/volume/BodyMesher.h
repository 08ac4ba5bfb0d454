#pragma once

#include <optional>

#include "meshkit/volume/Filling.h"
#include "meshkit/volume/Surface.h"

namespace Korva::MeshKit::Volume {

/// Fills one body in the best of the ways that fit it, leaving no gap. Some of the new nodes may
/// be unused.
std::optional<Filling> FillBody(const Nodes& nodes, const Body& body);

}  // namespace Korva::MeshKit::Volume
