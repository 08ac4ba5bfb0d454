#pragma once

#include <array>
#include <cstdint>
#include <set>
#include <unordered_map>
#include <vector>

#include "kvutil/Export.h"
#include "kvutil/mesh/Mesh2D.h"
#include "kvutil/mesh/MeshEdges.h"
#include "kvutil/mesh/Poly3D.h"
#include "kvutil/mesh/Vertex.h"

namespace Korva::Util::Mesh {

/// A `RigidLink` among the vertices of a `Mesh3D`.
struct GroupRigidLink {
    std::vector<int> extra;  ///< The host's own; left empty.
    std::set<int> nodes;
    int primaryNode = 0;
};

/// The elements of one member group. Indices refer to the vertices of the owning `Mesh3D`.
struct ElementGroup {
    bool isLine = false;
    std::vector<PartnerStation> partnerStations;
    std::vector<CompositeSpan> compositeSpans;

    /// The last planar mesh that went into the group. It belongs to the `Mesher` and lives as long
    /// as that does. Null for lines, volumes and areas without regions.
    const Mesh2D* sourceMesh = nullptr;

    // The frame, plane and value of an area member. Lines and volumes leave them unset.
    Vec3<double> origin = kUnsetVector;
    Vec3<double> axis1 = kUnsetVector;
    Vec3<double> axis2 = kUnsetVector;
    Vec3<double> axis3 = kUnsetVector;
    Vec3<double> axis4;
    Vec3<double> planePoint = kUnsetVector;
    Vec3<double> planeNormal = kUnsetVector;
    std::uint64_t memberValue = 0;

    MeshEdges edges;
    /// Corner indices: 2 for a line element, 3 or 4 for a shell; in a volume 4 for a tetrahedron,
    /// 5 for a pyramid, 6 for a wedge and 8 for a hexahedron.
    std::vector<std::vector<int>> elements;
    std::vector<int> boundaryEdges;  ///< As in `Mesh2D`.
    std::vector<GroupRigidLink> rigidLinks;
};

/// Where a member's full mesh should meet that of another member and does not: a node of one lies
/// on the other, within the tolerance, and no node of the other lies within the tolerance of it.
struct OpenJunction {
    unsigned int member = 0;  ///< The id of the other member.
    Vec3<double> position;    ///< The lone node.

    bool operator==(const OpenJunction&) const = default;
};

/// A mesh in model space. Vertices are never merged: where meshes, regions or the segments of a
/// line meet, each has a vertex of its own at the same place.
class KVUTIL_API Mesh3D {
public:
    /// Some region or volume that belongs in this mesh could not be meshed. Only full mode sets it.
    bool incomplete = false;
    /// Of slot 0 in full mode: each junction of the member that stays open, once for each lone
    /// node.
    std::vector<OpenJunction> openJunctions;
    /// Of an area's slots in full mode: corners of one element that lie within the member's
    /// tolerance of each other, so that a host's merge would collapse the element.
    std::vector<std::array<Vec3<double>, 2>> crowdedCorners;
    std::vector<Vertex_3D> vertices;
    Vec3<double> maxExtents{-Infinity(), -Infinity(), -Infinity()};
    Vec3<double> minExtents{Infinity(), Infinity(), Infinity()};
    std::unordered_map<int, ElementGroup> groups;
    /// The vertices, both included, that the last line member of group 0 brought in.
    unsigned int firstLineVertex = 0;
    unsigned int lastLineVertex = 0;

    const std::vector<Vertex_3D>& Vertices() const { return vertices; }

    /// These three keep the extents up to date. `AddVertex` returns the new vertex's index.
    int AddVertex(const Vertex_3D& vertex);
    void AddVertices(const std::vector<Vertex_3D>& list);
    void SetVertices(const std::vector<Vertex_3D>& list);

    bool HasExtents() const { return !vertices.empty(); }
    Vec3<double> MinExtents() const { return minExtents; }
    Vec3<double> MaxExtents() const { return maxExtents; }

    /// The area of the shell elements of all groups. It means nothing for a volume.
    double SurfaceArea() const;

    /// The edges of the outlines, voids and lines of group 0, or of all groups, moved by `offset`
    /// along each group's `planeNormal`. Only areas have one: pass 0 for lines and volumes.
    std::vector<std::array<Vec3<double>, 2>> AllEdgeSegments(bool allGroups, double offset) const;

private:
    void ClearExtents();
    void UpdateExtents(const Vec3<double>& point);
};

}  // namespace Korva::Util::Mesh
