// The passes of Member that take material out of its regions.

#include <algorithm>
#include <cmath>

#include "kvutil/mesh/Member.h"
#include "kvutil/mesh/private/Lists.h"
#include "kvutil/mesh/private/MemberRegions.h"
#include "kvutil/mesh/private/PointBuckets.h"
#include "kvutil/mesh/private/Polygons.h"
#include "kvutil/mesh/private/RegionIndex.h"

namespace Korva::Util::Mesh {
namespace {

using ClipperLib::Paths;
using Polygon = std::vector<Vertex_2D>;

constexpr double kOffsetFraction = 0.05;       // of the square root of the outline's area
constexpr double kOffsetArcTolerance = 0.005;  // of the offset

// Each polygon is oriented by itself before the paths are pooled. Under the non-zero rule, two
// overlapping polygons of opposite winding taken together would cancel, as +1 and -1 make 0, and
// the overlap would not count as a hole.
std::vector<MeshRegion> RegionsWithout(const Member& member, const std::vector<MeshRegion>& regions,
                                       const std::vector<Polygon>& polygons) {
    Paths holes;
    for (const Polygon& polygon : polygons) {
        Append(holes, Oriented(Positions(polygon), ClipperLib::pftNonZero));
    }
    return RegionsOfDifference(member, OrientedLoops(regions), std::move(holes));
}

void CarrySegments(const MeshRegion& from, MeshRegion& to) {
    for (const auto& [a, b] : from.segments) {
        to.AddSegment(Polygon{from.vertices[a], from.vertices[b]});
    }
}

void CarryFreePoints(const MeshRegion& from, MeshRegion& to) {
    for (const int index : from.freePoints) {
        to.AddFreePoint(from.vertices[index]);
    }
}

// The start of each edge is enough: in a closed loop every vertex starts one edge, so the ends
// would only repeat them.
void CarryBoundaryVertices(const MeshRegion& from, MeshRegion& to) {
    for (const auto& [start, end] : from.ExternalEdges()) {
        to.AddVertex(from.vertices[start], true);
    }
}

// Sizes are matched by position, as indices differ between the two regions. A vertex of `to`
// without a counterpart keeps the size it has.
void CarrySizes(const MeshRegion& from, MeshRegion& to) {
    for (const Vertex_2D& vertex : from.vertices) {
        if (int index = 0; to.VertexExistsAt(vertex.position, index)) {
            to.vertices[index].meshSize = vertex.meshSize;
        }
    }
}

// Every new region is offered the contents of every old one. The difference takes all regions at
// once and one cut can split a region, so nothing tells which old region a piece came from.
void CutOut(Member& member, const std::vector<Polygon>& polygons) {
    std::vector<MeshRegion> rebuilt = RegionsWithout(member, member.regions, polygons);
    for (MeshRegion& region : rebuilt) {
        const IndexedRegion indexed(region);
        for (const MeshRegion& old : member.regions) {
            CarryBoundaryVertices(old, region);
            CarrySegments(old, region);
            CarryFreePoints(old, region);
        }
        for (const Polygon& cutout : member.cutouts) {
            for (const Vertex_2D& corner : cutout) {
                region.AddFreePoint(Sized(member, corner));
            }
        }
        // Sizes come last, once all vertices are in: a cutout corner that falls on an old vertex
        // ends up with the old vertex's size.
        for (const MeshRegion& old : member.regions) {
            CarrySizes(old, region);
        }
    }
    member.regions = std::move(rebuilt);
}

}  // namespace

void Member::AddCutout(std::vector<Vertex_2D> polygon) {
    cutouts.push_back(std::move(polygon));
}

void Member::ProcessCutouts() {
    CutOut(*this, cutouts);
    // Cleared only now, because `CutOut` reads the queue twice: as the polygons to remove and as
    // the source of the free corners.
    cutouts.clear();
}

// Polygons waiting in `cutouts` lend their corners here, but they are neither removed from the
// regions nor taken off the queue.
void Member::ProcessCutout(const std::vector<Vertex_2D>& polygon) {
    CutOut(*this, {polygon});
}

void Member::AddRigidCutout(const std::vector<Vertex_2D>& polygon, Vertex_2D primary) {
    const RigidCutout& added = rigidCutouts.emplace_back(RigidCutout{polygon, primary});
    for (MeshRegion& region : regions) {
        for (const Vertex_2D& corner : added.polygon) {
            region.AddVertex(corner, true);
        }
        region.AddVertex(primary, true);
    }
}

void Member::ProcessRigidCutouts() {
    if (rigidCutouts.empty()) return;

    const auto footprints = Map(rigidCutouts, [](const RigidCutout& c) { return c.polygon; });
    std::vector<MeshRegion> rebuilt;
    // Unlike in `CutOut`, each region is cut on its own, so two regions never enter the same
    // difference.
    for (const MeshRegion& old : regions) {
        Append(rebuilt, RegionsWithout(*this, {old}, footprints));
    }

    for (MeshRegion& region : rebuilt) {
        const IndexedRegion indexed(region);
        for (const MeshRegion& old : regions) {
            for (const Vertex_2D& vertex : old.vertices) {
                region.InsertVertex(vertex);
            }
            CarryFreePoints(old, region);
            CarrySegments(old, region);
        }
        for (const RigidCutout& cutout : rigidCutouts) {
            for (const Vertex_2D& corner : cutout.polygon) {
                region.InsertVertex(corner);
            }
            region.AddVertex(cutout.primary, true);
        }
    }
    regions = std::move(rebuilt);
    // This has to follow the assignment, since it changes the sizes in `regions` itself.
    AssignPrimaryNodeMeshSizeToConstrainedNodes();
}

// Sizes are only ever lowered. With a primary size of 50, a vertex of 200 on the edge drops to 50
// and one of 30 stays. Where footprints share a vertex, the smallest size wins, whatever their
// order.
void Member::AssignPrimaryNodeMeshSizeToConstrainedNodes() {
    const double distance = FootprintDistance(*this);
    for (MeshRegion& region : regions) {
        // One set of buckets serves all cutouts of the region, because the loop changes sizes but
        // no positions.
        const PointBuckets buckets(region.vertices, region.vertices.size());
        for (const RigidCutout& cutout : rigidCutouts) {
            buckets.VisitNear(cutout.polygon, distance, [&](int index) {
                Vertex_2D& vertex = region.vertices[index];
                if (vertex.meshSize > cutout.primary.meshSize &&
                    NearBoundary(vertex.position, cutout.polygon, distance)) {
                    vertex.meshSize = cutout.primary.meshSize;
                }
            });
        }
    }
}

void Member::CalculateOffsetRegions() {
    offsetRegions.clear();
    for (const MeshRegion& region : regions) {
        const ClipperLib::Path outline = region.ClipperPath(region.outline);
        // An outline of area 1,000,000 has a root of 1000, which gives an inset of 50 and an arc
        // tolerance of 0.25. The lower limit of 0 keeps a negative area, as a clockwise outline
        // has, from turning the root into NaN.
        const double inset = std::sqrt(std::max(ClipperLib::Area(outline), 0.0)) * kOffsetFraction;

        ClipperLib::ClipperOffset offset;
        offset.AddPath(outline, ClipperLib::jtRound, ClipperLib::etClosedPolygon);
        offset.AddPaths(region.ClipperPaths(region.voids), ClipperLib::jtRound,
                        ClipperLib::etClosedPolygon);
        offset.ArcTolerance = inset * kOffsetArcTolerance;
        Paths shrunk;
        // The negative delta moves the outline inwards and widens the voids, which must wind
        // opposite to it. A narrow region can fall apart or vanish, so `offsetRegions` need not
        // match `regions` index by index.
        offset.Execute(shrunk, -inset);
        Append(offsetRegions, RegionsOfDifference(*this, std::move(shrunk), {}));
    }
}

}  // namespace Korva::Util::Mesh
