#pragma once

#include <vector>

#include "kvutil/mesh/MeshInstruction.h"
#include "kvutil/mesh/Mesher.h"
#include "kvutil/mesh/Model.h"

// Both functions record in the members the keys of all that they need, and return, each once, the
// instructions for what the mesher does not hold yet.

namespace Korva::Util::Mesh {

/// For the regions of areas and the faces of volumes.
std::vector<MeshInstruction> GenerateMeshInstructions(Model& model, const Mesher& mesher);

/// For the volumes, whose faces must be meshed by now.
std::vector<MeshInstruction3D> GenerateMeshInstructions3D(Model& model, const Mesher& mesher);

}  // namespace Korva::Util::Mesh
