#pragma once

#include <array>
#include <map>

#include "kvutil/mesh/Mesh3D.h"
#include "kvutil/mesh/Mesher.h"
#include "kvutil/mesh/Model.h"
#include "kvutil/mesh/private/Intersections.h"

// The finished meshes of members that are meant to be joined, checked against each other.

namespace Korva::Util::Mesh {

/// For each pair of `joined`: a node of either member's full mesh that lies on the other member,
/// with no node of the other's full mesh within the tolerance, goes into the `openJunctions` of
/// slot 0 of both members' entries in `meshes`, in the order of the pairs.
void ReportOpenJunctions(const Model& model, const IntersectionQueue& joined, const Mesher& mesher,
                         const Tolerance& tolerance,
                         std::map<unsigned int, std::array<Mesh3D, 3>>& meshes);

}  // namespace Korva::Util::Mesh
