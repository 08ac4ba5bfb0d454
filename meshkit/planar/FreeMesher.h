#pragma once

#include "meshkit/planar/MeshPart.h"
#include "meshkit/planar/Triangulation.h"

namespace Korva::MeshKit::Planar {

/// Meshes the inside of the triangulation, whatever its shape, with quads or with triangles only.
/// A mesh of modest size that misses the standard of quality is made again in other ways; the best
/// is kept. Where the rows pass footprints, a mesh of modest size is also made with the footprints
/// meshed round, and kept if it is better by any of the standard's figures.
MeshPart MeshFreely(const EdgeGraph& graph, const Triangulation& triangulation, bool quads);

}  // namespace Korva::MeshKit::Planar
