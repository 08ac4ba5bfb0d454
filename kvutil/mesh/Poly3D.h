#pragma once

#include <array>
#include <vector>

#include "kvutil/Export.h"
#include "kvutil/mesh/Vertex.h"

namespace Korva::Util::Mesh {

/// A place where another line meets this one without joining it, because one of them is a cutter.
/// It is listed once for each two segments that meet there.
struct PartnerStation {
    double station = 0;  ///< The length along the line from its first vertex.
    unsigned int memberId = 0;

    bool operator==(const PartnerStation&) const = default;
};

/// A stretch of a line, in lengths from its first vertex, that acts compositely with an area.
struct CompositeSpan {
    double from = 0;
    double to = 0;
    unsigned int memberId = 0;

    bool operator==(const CompositeSpan&) const = default;
};

/// The polyline of a line member. Tolerances are model lengths, and a point exactly that far away
/// does not match. An index result is -1 when nothing qualifies.
struct KVUTIL_API Poly3D {
    std::vector<Vertex_poly3D> vertices;
    std::vector<PartnerStation> partnerStations;
    std::vector<CompositeSpan> compositeSpans;

    /// Appends `vertex`. One that repeats the last vertex, to within 1e-10 model units or the
    /// rounding of coordinates far from the origin, gives it its flags and its smaller sizes
    /// instead.
    void add(const Vertex_poly3D& vertex);

    /// The first vertex at `point`.
    int vertexAtPosition(const Vec3<double>& point, double tol) const;

    /// The first segment through `point`, by the index of its first vertex. If there is one,
    /// `lineMeshSize` receives the line's size there.
    int segmentContainingPoint(const Vec3<double>& point, double tol, double& lineMeshSize) const;

    /// Merges `vertex` into the vertex at its position, which keeps the smaller sizes and the flags
    /// of both. Never inserts.
    int insertAtExisting(const Vertex_poly3D& vertex, double tol);

    /// As `insertAtExisting`, or else splits the segment through `vertex` with a new node.
    int insertVertex(const Vertex_poly3D& vertex, double tol);

    /// Inserts both ends, and has the stretch between them meshed by its vertices' `meshSize`.
    void insertSegment(const Vertex_poly3D& a, const Vertex_poly3D& b, double tol);

    /// The ends of each segment, valid until `vertices` changes.
    std::vector<std::array<const Vertex_poly3D*, 2>> Segments() const;
};

}  // namespace Korva::Util::Mesh
