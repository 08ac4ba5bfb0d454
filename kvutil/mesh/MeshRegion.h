#pragma once

#include <array>
#include <concepts>
#include <optional>
#include <vector>

#include <clipper.hpp>

#include "kvutil/Export.h"
#include "kvutil/mesh/Vertex.h"

namespace Korva::Util::Mesh {

class RegionIndex;

/// One planar region of a member, on the member's grid: an outline, voids, and the segments and
/// points that its mesh must follow.
///
/// The operations keep this graph consistent within a tolerance: a point near a vertex becomes that
/// vertex, a point near an edge splits it, and segments are split where they cross. Indices passed
/// in must name vertices. A region is not safe for concurrent use, even through `const`.
class KVUTIL_API MeshRegion {
public:
    using IndexPair = std::array<int, 2>;
    /// Where a polyline stands for a segment, only its first two points count.
    using Polyline = std::vector<Vertex_2D>;

    /// An integer tolerance is in grid units.
    template <std::integral Integer>
    MeshRegion(double meshSize, Integer tolerance) : meshSize(meshSize) {
        SetTolerance(static_cast<long long>(tolerance));
    }
    /// A real tolerance is in model units.
    MeshRegion(double meshSize, double tolerance);

    double meshSize;
    /// Only ever appended to, and may hold vertices that nothing refers to.
    mutable std::vector<Vertex_2D> vertices;
    long long toleranceSquared = 0;
    std::vector<int> outline;  ///< A closed loop; the first index is not repeated.
    std::vector<int> freePoints;
    std::vector<std::vector<int>> voids;
    std::vector<IndexPair> segments;

    // Each query finds the first match. Edge k of a loop runs from its entry k to the next.
    bool VertexExistsAt(ClipperLib::IntPoint point, int& index) const;
    bool PointIsOnOutline(ClipperLib::IntPoint point, int& edge) const;
    bool PointIsOnVoid(ClipperLib::IntPoint point, int& voidIndex, int& edge) const;
    bool PointIsOnRegionSegment(ClipperLib::IntPoint point, int& segment) const;
    /// On the outline or on a void.
    bool PointIsOnEdge(ClipperLib::IntPoint point) const;
    /// Inside the region or on an edge of it.
    bool PointIsOnArea(ClipperLib::IntPoint point) const;
    /// In either direction, in the outline, a void or the segments.
    bool EdgeExistsBetween(int a, int b) const;

    /// Whether two segments without a common index cross. If they do, a vertex is appended there,
    /// `const` notwithstanding, and `vertex` receives its index.
    bool SegmentsIntersect(IndexPair first, IndexPair second, int& vertex) const;
    /// Where two segments cross, inside both, along each; none where they share an end.
    std::optional<std::array<double, 2>> CrossingParameters(IndexPair first,
                                                            IndexPair second) const;

    /// In squared grid units. Each loop counts with the sign of its winding.
    double Area() const;

    ClipperLib::Path ClipperPath(const std::vector<int>& indices) const;
    ClipperLib::Paths ClipperPaths(const std::vector<std::vector<int>>& lists) const;
    Polyline VertexPath(const std::vector<int>& indices) const;
    std::vector<Polyline> VertexPaths(const std::vector<std::vector<int>>& lists) const;

    /// The edges of the outline, then of the voids.
    std::vector<IndexPair> ExternalEdges() const;
    /// The edges of the voids.
    std::vector<IndexPair> InternalEdges() const;
    /// The external edges, the internal ones (so the voids come twice) and the segments.
    std::vector<IndexPair> AllEdges() const;

    /// Limits the size of `vertex` to the region's, which also replaces a size of 0, and to that of
    /// the vertex or edge on which it lies.
    void SetVertexMeshSize(Vertex_2D& vertex) const;
    /// The size at `p` interpolated between `a` and `b`, limited by `p`'s own if that is positive
    /// and by that of a vertex at `p`.
    double MeshSizeOnSegment(const Vertex_2D& a, const Vertex_2D& b, const Vertex_2D& p) const;

    /// Merges `vertex` with the vertex at its place, which keeps the smaller size, or splits the
    /// edge or segment there. Returns the index, or -1 if it lies on none of these.
    int InsertVertex(Vertex_2D vertex);
    /// Appends `vertex`, unless `insert` is set and `InsertVertex` places it. Returns the index.
    int AddVertex(Vertex_2D vertex, bool insert);

    /// Makes `vertex` a node. Returns a status, not an index: 1 for a new free point, 0 if it is
    /// now part of the graph in another way or was one already, -1 outside the region.
    int AddFreePoint(Vertex_2D vertex);
    /// False if the vertex is part of the graph already.
    bool AddFreePoint(int index);

    /// Records the pair as it is. False for a bad index, an edge that exists, or one no longer than
    /// the tolerance.
    bool AddSegment(IndexPair pair);
    /// Adds what lies in the region of `segment`, through every vertex on it and every crossing
    /// with other segments. Returns the pairs that stand for it, edges of the region included.
    std::vector<IndexPair> AddSegment(const Polyline& segment);

    void SetOutline(const Polyline& polygon);
    void SetVoids(const std::vector<Polyline>& polygons);
    /// Adds the points as `AddVertex` does and returns their indices, without repeats in a row.
    std::vector<int> VertexListFromPolygon(const Polyline& polygon);

    /// The pieces of `segment` that run along the outline or a void, and the other pieces.
    std::vector<Polyline> EdgeSegmentsCoincidentWithSegment(const Polyline& segment) const;
    std::vector<Polyline> SegmentsExcludingEdgeSegments(const Polyline& segment) const;
    /// The pieces along the outline or a void, then those inside that are not segments already.
    std::vector<Polyline> ClipSegment(const Polyline& segment) const;

private:
    friend class RegionIndex;
    friend class IndexedRegion;

    /// Set only while the library's own passes work on the region. A copy starts without.
    struct IndexSlot {
        IndexSlot() = default;
        IndexSlot(const IndexSlot&) noexcept {}
        IndexSlot& operator=(const IndexSlot&) noexcept { return *this; }
        RegionIndex* index = nullptr;
    };

    RegionIndex* Index() const { return m_index.index; }
    void SetTolerance(long long tolerance);
    bool PointIsOnLoop(ClipperLib::IntPoint point, const std::vector<int>& loop, int& edge) const;
    bool PointIsOnPair(ClipperLib::IntPoint point, IndexPair pair) const;
    int AppendVertex(const Vertex_2D& vertex) const;
    std::vector<Polyline> PiecesInside(const std::vector<Polyline>& pieces) const;
    bool ReachesVertexAlongEdge(ClipperLib::IntPoint cut, const Polyline& piece,
                                const std::vector<Polyline>& pieces, int& index) const;
    int CrossingVertex(IndexPair first, IndexPair second);
    void SplitSegmentsCrossedBy(IndexPair pair);
    std::vector<int> VerticesAlong(const Polyline& piece, IndexPair ends) const;
    /// In ascending order: the voids whose box may come within the tolerance of the box round
    /// `pieces`, all of them without an index.
    std::vector<int> VoidsNear(const std::vector<Polyline>& pieces) const;
    void RemoveLastVertex() const;
    int FirstLoopPosition(const std::vector<int>& loop, int a, int b) const;

    mutable IndexSlot m_index;
};

}  // namespace Korva::Util::Mesh
