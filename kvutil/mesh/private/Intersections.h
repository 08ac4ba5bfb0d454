#pragma once

#include <utility>
#include <vector>

#include "kvutil/mesh/Member.h"
#include "kvutil/mesh/Model.h"

// The stage in which members that meet come to share geometry.

namespace Korva::Util::Mesh {

/// How near members must be to meet.
struct Tolerance {
    double length;   ///< In model units.
    long long grid;  ///< The same in grid units.
};

/// Pairs of positions in the model's member list.
using IntersectionQueue = std::vector<std::pair<int, int>>;

/// What meeting one other member adds to a line. Concurrent tasks each return their own, and these
/// are applied in queue order, so that the result does not depend on the threads.
struct LineFindings {
    std::vector<PartnerStation> stations;
    std::vector<Vertex_poly3D> vertices;
    std::vector<PotentialSegment> segments;
    std::vector<SurfaceRecord> surfaces;
    std::vector<int> compositePartners;
};

/// The whole stage. The members' regions must exist. Returns the pairs that are meant to have the
/// same nodes wherever they touch.
IntersectionQueue IntersectMembers(Model& model, const Tolerance& tolerance);

/// Areas in one plane share vertices, and one gets the other as a cutout. Areas at an angle both
/// get the line where they meet.
void intersect2D2D(Member& m1, Member& m2, const Tolerance& tolerance);

/// Gives the area the points where the line pierces it or, with `segmentsInPlane`, the segments
/// that lie in it.
LineFindings intersect2D1D(Member& area, const Member& line, int areaIndex, bool segmentsInPlane,
                           const Tolerance& tolerance);

/// What each of the two lines gains.
std::array<LineFindings, 2> intersect1D1D(const Member& l1, const Member& l2,
                                          const Tolerance& tolerance);

/// Has the line follow the area's sizes where it lies in the area.
void Check1d2dMeshSize(Member& area, Member& line, const Tolerance& tolerance);

}  // namespace Korva::Util::Mesh
