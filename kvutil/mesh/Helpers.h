#pragma once

#include <array>
#include <map>
#include <vector>

#include "kvutil/Export.h"
#include "kvutil/algebra/Vector.h"
#include "kvutil/mesh/Member.h"
#include "kvutil/mesh/Model.h"

namespace Korva::Util::Mesh {

/// Builders of volume members. They write nodes into the model and append faces to the member; the
/// host adds the member to the model afterwards. Only a node whose id the host gives replaces one
/// with that id. Throws `std::length_error` when no free ids are left for the new nodes.
class KVUTIL_API Helpers {
public:
    /// A volume member of group 0 in the model's own frame, without faces.
    static Member CreateMember(int id, double meshSize, double tolerance);

    /// A box of `counts` cells, each of size `spacing`, from `origin`. Its nodes, those inside too,
    /// are numbered on from the number of nodes that the model has: x fastest, then y, then z.
    /// Where the model already has nodes with some of those ids, the box is numbered from the
    /// first free run of ids after them instead, so that no node of the model is replaced.
    static void CreateAxisAlignedMesh(Model& model, Member& member,
                                      const std::array<int, 3>& counts, const Vec3<double>& spacing,
                                      const Vec3<double>& origin, double meshSize);

    /// The body between a triangulated terrain and the level z = `baseLevel`. The terrain's nodes
    /// keep their ids (a negative id is the node whose unsigned id has the same bits). The node
    /// under each has that id plus max(m, 0) - min(l, 0) + 1, where m is the largest id and l the
    /// least: with no negative id, the id plus the largest id plus one. Where such an id would be a
    /// terrain id or a node that the model already has, the nodes under the terrain take the lowest
    /// free ids instead, in the order of the terrain ids. So no base node replaces a terrain node
    /// or another node of the model. Throws `std::out_of_range`, before anything is changed, for a
    /// triangle that names an id that is not among the points. All faces, the walls too, are wound
    /// the way of the terrain's triangles: for triangles counter-clockwise seen from above, every
    /// normal points out of the body.
    static void CreateMeshFromTINSurface(Model& model, Member& member,
                                         std::map<int, Vec3<double>> points,
                                         const std::vector<std::array<int, 3>>& triangles,
                                         double baseLevel, double meshSize);
};

}  // namespace Korva::Util::Mesh
