#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <vector>

#include <clipper.hpp>
#include <tbb/concurrent_vector.h>

#include "kvutil/Export.h"
#include "kvutil/mesh/MeshEdges.h"
#include "kvutil/mesh/MeshRegion.h"
#include "kvutil/mesh/Poly3D.h"
#include "kvutil/mesh/Shape2D.h"
#include "kvutil/mesh/Vertex.h"

namespace Korva::Util::Mesh {

/// A point of a `SurfaceRecord`: `polylines[polyline][point]`.
struct SectionCorner {
    int polyline = 0;
    int point = 0;

    bool operator==(const SectionCorner&) const = default;
};

/// The cross-section of a line member.
struct SurfaceRecord {
    std::vector<std::vector<Vec3<double>>> polylines;
    std::vector<SectionCorner> hull;  ///< The outline. Without it, a line leaves no footprint.
    std::vector<std::array<SectionCorner, 3>> triangles;

    bool operator==(const SurfaceRecord&) const = default;
};

/// The footprint of a column in an area.
struct RigidCutout {
    std::vector<Vertex_2D> polygon;
    Vertex_2D primary;  ///< Where the column's axis pierces the area.

    bool operator==(const RigidCutout&) const = default;
};

/// The frame of one planar face of a volume, and the key of its mesh.
struct FaceRecord {
    Vec3<double> origin;
    Vec3<double> axis1;
    Vec3<double> axis2;
    Vec3<double> axis3;
    Vec3<double> axis4;
    std::uint64_t key = 0;
};

/// A stretch of a line that lies in an area.
struct PotentialSegment {
    Vertex_poly3D first;
    Vertex_poly3D second;
};

/// A beam or column, a slab or wall, or a solid body.
///
/// The host fills in the input fields; a line or area needs its frame, and to meet others also
/// `intersect` and `boundingRadius`. `ModelMesher::Mesh` writes the working fields and refines
/// `poly`, and takes all that back before it meshes the member again. Vertices of `poly` that the
/// host has edited in between are new input, those of the last run included: to move a line,
/// replace them all.
///
/// Operations that build regions throw `ClipperLib::clipperException` for coordinates that are out
/// of range or NaN, and then leave `regions` as it was.
class KVUTIL_API Member {
public:
    /// The values of `type`. A member of any other type gets empty meshes.
    enum Type : int { kLine = 1, kArea = 2, kVolume = 3 };

    Member(unsigned int id, int group, double tolerance)
        : id(id), group(group), tolerance(tolerance) {}

    // Input.

    unsigned int id;  ///< Members that share an id share their meshes.
    int group;        ///< The key of the member's elements in `Mesh3D::groups`.
    /// Points this close, in model units, are one. Give it the tolerance of the `ModelMesher`; a
    /// member that meets others needs at least `ModelMesher::kSmallestTolerance`. The faces of a
    /// volume share the vertices that lie this close, or `kSmallestTolerance`, if more.
    double tolerance;
    double meshSize = 0;
    std::uint64_t memberValue = 0;  ///< The host's own; copied into an area's element groups.
    SurfaceRecord section;          ///< Of a line: offsets from its axis, in model axes.
    int type = 0;
    /// An area cuts itself out of the areas in its plane, a line cuts its section out of the areas
    /// that it pierces. Neither joins anything.
    bool cutter = false;
    bool noLineSegments = false;  ///< Lines that lie in this area join it only at their vertices.
    bool intersect = false;       ///< The member meets others at all.
    bool trianglesOnly = false;
    bool composite = false;  ///< A line lying in an area gets composite spans if both have this.
    /// Lines that pierce this area leave a rigid footprint. One that fits inside an element, with
    /// nothing else within two element sizes, is passed by the rows of the full mesh, which stays
    /// as regular as without it; others are meshed round like openings.
    bool rigidSection = false;
    /// In grid units: a sphere about `origin` that holds the member. Too small a radius hides
    /// junctions.
    long long boundingRadius = 0;
    Vec3<double> origin = kUnsetVector;
    Vec3<double> axis1 = kUnsetVector;  ///< The three axes are perpendicular unit vectors.
    Vec3<double> axis2 = kUnsetVector;
    Vec3<double> axis3 = kUnsetVector;  ///< An area's normal.
    Vec3<double> axis4;                 ///< The host's own; copied into an area's element groups.
    std::vector<Shape2D> shapes;        ///< Of an area. A point of size 0 takes `meshSize`.
    std::vector<std::array<unsigned int, 3>> faces;  ///< Of a volume: ids of the model's nodes.

    // Working state, and the input `poly`.

    double originalArea = 0;  ///< Before any cutout, in squared grid units.
    std::vector<MeshRegion> regions;
    std::vector<MeshRegion> offsetRegions;
    Poly3D poly;  ///< Of a line.
    tbb::concurrent_vector<PartnerStation> potentialStations;
    tbb::concurrent_vector<Vertex_poly3D> potentialVertices;
    tbb::concurrent_vector<PotentialSegment> potentialSegments;
    std::set<int> compositePartners;  ///< Positions in the model's member list, not ids.
    std::vector<std::vector<Vertex_2D>> cutouts;
    std::vector<RigidCutout> rigidCutouts;
    std::vector<SurfaceRecord> surfaces;  ///< A cutter line's section, where it pierces areas.
    std::vector<std::uint64_t> fullKeys;
    std::vector<std::uint64_t> coarseKeys;
    std::vector<std::uint64_t> offsetKeys;
    std::vector<FaceRecord> faceRecords;  ///< Of a volume: one for each region.
    std::uint64_t volumeKey = 0;

    // From the member's grid to model space.
    Vertex_3D to3D(const Vertex_2D& v) const;
    std::vector<Vertex_3D> to3D(const std::vector<Vertex_2D>& polyline) const;
    std::vector<std::vector<Vertex_3D>> to3D(
        const std::vector<std::vector<Vertex_2D>>& polylines) const;

    // From model space to the member's grid. Sizes are limited to the member's. `distance`, unless
    // null, receives the unsigned distance from the plane in grid units.
    ClipperLib::IntPoint to2D(Vec3<double> p, long long* distance = nullptr) const;
    Vertex_2D to2D(Vertex_3D v, long long* distance = nullptr) const;
    /// Projects along `direction`, which must not be parallel to the plane.
    Vertex_2D to2D(Vertex_3D v, Vec3<double> direction) const;
    std::vector<Vertex_2D> to2D(const std::vector<Vertex_3D>& polyline) const;
    std::vector<std::vector<Vertex_2D>> to2D(
        const std::vector<std::vector<Vertex_3D>>& polylines) const;

    /// The signed distance of `p` from the plane, in model units.
    double OffsetFromPoint(const Vec3<double>& p) const;
    /// From this member's grid to that of `target`.
    std::vector<std::vector<Vertex_2D>> ProjectToMember(
        const std::vector<std::vector<Vertex_2D>>& polylines, const Member& target) const;

    /// The next three, in order.
    void SimplifyGeometry2D();
    /// Replaces `regions` by the solids less the holes. Shapes' edges inside become segments.
    void SimplifyAreas();
    /// Adds the shapes of type `Shape2D::kLine` as segments.
    void SimplifyLines();
    /// Adds the shapes of type `Shape2D::kPoints` as free points.
    void SimplifyPoints();

    /// Appends a region and a face record for each planar piece of `faces`, with every node that
    /// lies on its boundary. Throws `std::out_of_range` for a face whose node is missing.
    void SimplifyGeometry3D(const std::map<unsigned int, Vertex_3D>& nodes);

    /// The regions of Clipper's outer polygons. An island comes before the region around it.
    std::vector<MeshRegion> MeshRegionsFromPolyTree(const ClipperLib::PolyTree& tree) const;
    std::vector<MeshRegion> MeshRegionsFromPolyNode(const ClipperLib::PolyNode* node) const;

    /// Sets `size` to that of the first shape point, or else region vertex, exactly at `p`, unless
    /// that is 0.
    void MeshSize(ClipperLib::IntPoint p, double& size) const;

    /// `MeshRegion::AddSegment` on every region; the results in region order.
    std::vector<std::vector<std::array<int, 2>>> AddSegment(const std::vector<Vertex_2D>& polyline);
    void AddSegments(const std::vector<std::vector<Vertex_2D>>& polylines);
    /// `MeshRegion::AddFreePoint` on every region; the largest status, or -1.
    int AddFreePoint(const Vertex_2D& vertex);

    /// Region by region: the outline, voids, segments and free points, by the region's own indices.
    std::vector<MeshEdge> Edges() const;
    double OriginalArea() const { return originalArea; }

    /// Queues a polygon, of either winding, for `ProcessCutouts`.
    void AddCutout(std::vector<Vertex_2D> polygon);
    /// Removes all `cutouts` from the regions, which are rebuilt even if there are none.
    void ProcessCutouts();
    /// Rebuilds the regions without `polygon`. They keep their vertices, segments, free points and
    /// sizes, and gain the corners of `cutouts` as free points.
    void ProcessCutout(const std::vector<Vertex_2D>& polygon);

    void AddRigidCutout(const std::vector<Vertex_2D>& polygon, Vertex_2D primary);
    /// Removes `rigidCutouts` from the regions. The list stays, for the rigid links.
    void ProcessRigidCutouts();
    /// Limits the sizes of the vertices on each rigid cutout's edge to that of its primary vertex.
    /// A vertex within the `tolerance` of the edge lies on it, in any units, as for the rigid
    /// links.
    void AssignPrimaryNodeMeshSizeToConstrainedNodes();

    /// Replaces `offsetRegions` by the regions, each shrunk by 5 % of the square root of the area
    /// inside its outline.
    void CalculateOffsetRegions();

    /// Moves `potentialSegments` and `potentialVertices` into `poly`; what is off it is dropped.
    void ProcessPotentialPoly3dVertices();
    /// Adds a composite span for each segment of `poly` whose middle lies on the area `partner`,
    /// within the line's `tolerance` of its plane.
    void ProcessPotentialCompositePartner(const Member& partner);

private:
    friend class RunScope;
    struct RunRecord;

    /// What the last run did to the fields that the host may fill too.
    std::shared_ptr<const RunRecord> m_lastRun;
};

}  // namespace Korva::Util::Mesh
