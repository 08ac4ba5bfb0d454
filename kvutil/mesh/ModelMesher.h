#pragma once

#include <array>
#include <map>
#include <utility>
#include <vector>

#include "kvutil/Export.h"
#include "kvutil/algebra/Vector.h"
#include "kvutil/mesh/Mesh3D.h"
#include "kvutil/mesh/Mesher.h"
#include "kvutil/mesh/Model.h"

namespace Korva::Util::Mesh {

/// Turns a model into finite-element meshes.
class KVUTIL_API ModelMesher {
public:
    /// Members that come within `tolerance` model units of each other meet.
    explicit ModelMesher(double tolerance);

    /// In model units: five grid units. Each member places its nodes on a grid of its own, so the
    /// nodes that two members have at one junction may lie up to about four grid units apart.
    /// With this tolerance or more, and the same or more for each member, they lie within it.
    static constexpr double kSmallestTolerance = 5e-6;

    /// Three meshes for each member id:
    ///
    /// | member | 0                       | 1                | 2                          |
    /// |--------|-------------------------|------------------|----------------------------|
    /// | area   | the mesh for analysis   | coarse triangles | the same, drawn in a little |
    /// | line   | its elements            |                  |                            |
    /// | volume | its elements            |                  |                            |
    ///
    /// Unless `mesher.quick` is set, as it is at first, members that meet have nodes within the
    /// tolerance of each other along their junction; the host merges them. Check each mesh's
    /// `incomplete`. An area of which nothing is left shows its shapes, without elements.
    ///
    /// Elements of an area are kept from having two corners within the member's tolerance, so that
    /// the host's merge collapses none. Where lines in an area, or a line and an edge, cross or
    /// pass each other at a narrow angle, a node placed that close to a corner of its element is
    /// joined to it, and a node that divides a line may move by up to the tolerance onto a node of
    /// another line or of an edge. Outlines and openings keep their nodes and their shape. Where a
    /// node cannot be joined without turning an element inside out, slot 0 lists the two corners in
    /// `crowdedCorners`: merged, they would collapse that element. None is known to be left.
    ///
    /// In full mode, every junction between lines and areas is checked on the finished meshes: a
    /// node of one member that lies on the other, with no node of the other within the tolerance,
    /// is an open junction. Slot 0 of both members lists it in `openJunctions`, with the other
    /// member's id and the place; the meshes are returned all the same. This can happen where
    /// separate corners or edges lie about one tolerance apart, or two edges part at a very narrow
    /// angle: one member may merge what its neighbour keeps apart. Choose a tolerance well above
    /// the noise in the geometry and well below its smallest feature. Cutters, and lines in an area
    /// with `noLineSegments`, are not joined and not checked.
    ///
    /// Volumes are not joined to each other or to anything else, and nothing reports that. A
    /// volume only has a vertex wherever one of the model's nodes lies on the edge of a face.
    ///
    /// Of two areas that overlap in one plane, the larger loses all that lies inside the outline of
    /// the smaller, under its openings too. Only a ring right round the other gives way to it.
    ///
    /// The work is spread over oneTBB's threads, and the result is the same on any number of them.
    /// A model or a mesher must not be in two calls at once. Exceptions (see `Member` and `Mesher`)
    /// reach the caller, and both can be used again afterwards. In full mode, a tolerance below
    /// `kSmallestTolerance`, or NaN, of the mesher or of a member that meets others throws
    /// `std::invalid_argument` before anything is changed. So does, in either mode, a line or area
    /// whose frame is not set or not finite, a line with a point that is not finite, a mesh size
    /// that is NaN, an area whose mesh size is not finite or negative, and a volume with a node
    /// that is not finite or not in the model, an area whose mesh size is not above its tolerance,
    /// an area whose tolerance is NaN, whose axes are not perpendicular unit vectors, or with a
    /// point whose size is negative or, where positive, not above the tolerance, and in full mode
    /// an area whose mesh size is 0 and a line with a positive size not above its tolerance. The
    /// message names the member.
    std::map<unsigned int, std::array<Mesh3D, 3>> Mesh(Model& model, Mesher& mesher) const;

    /// The least-squares plane: the mean of the points and a unit normal. Both are zero for fewer
    /// than three points.
    std::array<Vec3<double>, 2> PlaneFromPoints(std::map<int, Vertex_3D> points) const;

private:
    /// Returns the pairs of members, by position, that are meant to be joined.
    std::vector<std::pair<int, int>> PrepareMembers(Model& model, bool quick) const;

    double tolerance;
    long long tolerance64;  ///< In grid units.
};

}  // namespace Korva::Util::Mesh
