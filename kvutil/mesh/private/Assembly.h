#pragma once

#include <array>
#include <map>

#include "kvutil/mesh/Mesh3D.h"
#include "kvutil/mesh/Mesher.h"
#include "kvutil/mesh/Model.h"

namespace Korva::Util::Mesh {

/// Appends to a full mesh of `member` the primary vertex of each rigid cutout, and links the nodes
/// round the cutout to it. Does nothing to a mesh that has been through this.
void LinkRigidCutouts(const Member& member, Mesh2D& mesh);

/// The members' meshes in model space, from the mesher's cache.
std::map<unsigned int, std::array<Mesh3D, 3>> AssembleMeshes(const Model& model,
                                                             const Mesher& mesher);

}  // namespace Korva::Util::Mesh
