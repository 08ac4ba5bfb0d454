#pragma once

#include "kvutil/mesh/Member.h"
#include "kvutil/mesh/Model.h"
#include "kvutil/mesh/private/Intersections.h"

// Each region and line is meshed on its own, so two of them get the same nodes along a junction
// only if both have the same edges there, with the same sizes at their ends. Intersecting pair by
// pair does not ensure that: a third member, or a cutout, may later split an edge or lower a size
// on one side only. Here neighbours pass on what they have until all agree.

namespace Korva::Util::Mesh {

/// Makes the members of each pair agree wherever they touch, and the regions of each member.
void ConformJunctions(Model& model, const IntersectionQueue& pairs, const Tolerance& tolerance);

/// Makes the faces of a volume agree along their edges, so that their meshes close.
void ConformFaces(Member& volume);

}  // namespace Korva::Util::Mesh
