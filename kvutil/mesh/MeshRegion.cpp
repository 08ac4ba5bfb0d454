/*
 * Answers where a point lies in a region's graph of vertices, outline, voids and segments, and
 * works new points into that graph. The queries go through the `RegionIndex` when one is set and
 * otherwise scan the lists; where they look for a first match, both routes settle on the lowest
 * position. Insertion builds on these queries in the fixed order vertex, outline, void, segment,
 * so a point near several of them goes to the first. An index that is set has to hear of changes
 * to the lists: before the last vertex is removed, and after the other edits.
 */
#include "kvutil/mesh/MeshRegion.h"

#include <algorithm>

#include "kvutil/mesh/private/Grid.h"
#include "kvutil/mesh/private/Lists.h"
#include "kvutil/mesh/private/Loops.h"
#include "kvutil/mesh/private/MeshSize.h"
#include "kvutil/mesh/private/RegionIndex.h"
#include "kvutil/mesh/private/SegmentOverlap.h"

namespace Korva::Util::Mesh {

// The converted tolerance is an integer, so this call goes to the constructor for grid units and
// not back to this one.
MeshRegion::MeshRegion(double meshSize, double tolerance)
    : MeshRegion(meshSize, ToGrid(tolerance)) {}

void MeshRegion::SetTolerance(long long tolerance) {
    // Held squared so that the queries need no square root. A tolerance of 5 gives 25, and a point
    // 3 across and 4 up from a vertex still counts as being at that vertex.
    toleranceSquared = SaturatedSquare(tolerance);
}

// Finds the lowest index among the vertices in reach. `index` is written only on success, and
// callers rely on that: `PiecesInside` starts from -1 and takes a remaining -1 to mean no vertex.
bool MeshRegion::VertexExistsAt(IntPoint point, int& index) const {
    const auto limit = static_cast<double>(toleranceSquared);
    const auto near = [&](const Vertex_2D& vertex) {
        return DistanceSquared(vertex.position, point) <= limit;
    };
    int first = -1;
    if (const RegionIndex* regionIndex = Index()) {
        regionIndex->VisitVerticesNear(point, [&](int i) {
            // No order of visits is relied on here, so the lowest index is kept to give the same
            // answer as the scan below.
            if ((first < 0 || i < first) && near(vertices[i])) first = i;
        });
    } else if (const auto found = std::find_if(vertices.begin(), vertices.end(), near);
               found != vertices.end()) {
        first = static_cast<int>(found - vertices.begin());
    }
    if (first < 0) return false;
    index = first;
    return true;
}

// Looks for the edge in its own direction, with the last entry joined to the first. In the loop
// {4, 7, 9} the edge from 9 to 4 is at position 2, while 4 to 9 gives -1.
int MeshRegion::FirstLoopPosition(const std::vector<int>& loop, int a, int b) const {
    for (int k = 0; k < std::ssize(loop); ++k) {
        if (loop[k] == a && Next(loop, k) == b) return k;
    }
    return -1;
}

bool MeshRegion::PointIsOnPair(IntPoint point, IndexPair pair) const {
    return PointNearSegment(point, vertices[pair[0]].position, vertices[pair[1]].position,
                            toleranceSquared) != Place::Off;
}

bool MeshRegion::PointIsOnLoop(IntPoint point, const std::vector<int>& loop, int& edge) const {
    // A single vertex would otherwise be tested as an edge from itself to itself.
    if (loop.size() < 2) return false;
    for (int k = 0; k < std::ssize(loop); ++k) {
        if (PointIsOnPair(point, {loop[k], Next(loop, k)})) {
            edge = k;
            return true;
        }
    }
    return false;
}

bool MeshRegion::PointIsOnOutline(IntPoint point, int& edge) const {
    const RegionIndex* regionIndex = Index();
    if (!regionIndex) return PointIsOnLoop(point, outline, edge);
    if (outline.size() < 2) return false;

    int first = -1;
    regionIndex->VisitEdgesAt(point, [&](const RegionIndex::Edge& candidate) {
        if (candidate.loop != RegionIndex::kOutline ||
            !PointIsOnPair(point, {candidate.a, candidate.b}))
            return;
        // The position is looked up in the loop as it is now, since earlier splits shift the
        // entries behind them.
        const int k = FirstLoopPosition(outline, candidate.a, candidate.b);
        if (k >= 0 && (first < 0 || k < first)) first = k;
    });
    if (first < 0) return false;
    edge = first;
    return true;
}

bool MeshRegion::PointIsOnVoid(IntPoint point, int& voidIndex, int& edge) const {
    const RegionIndex* regionIndex = Index();
    if (!regionIndex) {
        for (int i = 0; i < std::ssize(voids) && voids[i].size() >= 2; ++i) {
            if (PointIsOnLoop(point, voids[i], edge)) {
                voidIndex = i;
                return true;
            }
        }
        return false;
    }

    std::array<int, 2> first{-1, -1};  // void, edge
    regionIndex->VisitEdgesAt(point, [&](const RegionIndex::Edge& candidate) {
        const int loop = candidate.loop;
        // A loop number below zero names no void. The upper bound matches the scan above, which
        // ends at the first void with fewer than two vertices. Voids behind the best one so far
        // are skipped before the costlier geometric test.
        if (loop < 0 || loop >= regionIndex->FirstShortVoid() ||
            (first[0] >= 0 && loop > first[0]) ||
            !PointIsOnPair(point, {candidate.a, candidate.b})) {
            return;
        }
        const int k = FirstLoopPosition(voids[loop], candidate.a, candidate.b);
        // Arrays compare entry by entry, so a lower void wins over a lower edge: {2, 5} comes
        // before {3, 0}.
        if (k >= 0 && (first[0] < 0 || std::array{loop, k} < first)) first = {loop, k};
    });
    if (first[0] < 0) return false;
    voidIndex = first[0];
    edge = first[1];
    return true;
}

bool MeshRegion::PointIsOnRegionSegment(IntPoint point, int& segment) const {
    if (const RegionIndex* regionIndex = Index()) {
        int first = -1;
        regionIndex->VisitEdgesAt(point, [&](const RegionIndex::Edge& candidate) {
            if (candidate.loop == RegionIndex::kSegment &&
                (first < 0 || candidate.segment < first) &&
                PointIsOnPair(point, segments[candidate.segment])) {
                first = candidate.segment;
            }
        });
        if (first < 0) return false;
        segment = first;
        return true;
    }
    for (int i = 0; i < std::ssize(segments); ++i) {
        if (PointIsOnPair(point, segments[i])) {
            segment = i;
            return true;
        }
    }
    return false;
}

bool MeshRegion::PointIsOnEdge(IntPoint point) const {
    int voidIndex = 0;
    int edge = 0;
    return PointIsOnOutline(point, edge) || PointIsOnVoid(point, voidIndex, edge);
}

bool MeshRegion::PointIsOnArea(IntPoint point) const {
    // Edges belong to the region, and they are tested with the tolerance. A point slightly outside
    // the outline, or slightly inside a void, is therefore accepted here before the exact polygon
    // tests could turn it away.
    if (PointIsOnEdge(point)) return true;
    if (ClipperLib::PointInPolygon(point, ClipperPath(outline)) == 0) return false;
    const auto inVoid = [&](const std::vector<int>& loop) {
        // Clipper returns 1 strictly inside, 0 outside and -1 on the boundary, so a point exactly
        // on a void's boundary is not in the void.
        return LoopReaches(vertices, loop, point, point) &&
               ClipperLib::PointInPolygon(point, ClipperPath(loop)) == 1;
    };
    if (const RegionIndex* regionIndex = Index()) {
        bool inside = false;
        regionIndex->VisitVoidsAt(point, [&](int i) { inside = inside || inVoid(voids[i]); });
        return !inside;
    }
    return std::none_of(voids.begin(), voids.end(), inVoid);
}

bool MeshRegion::EdgeExistsBetween(int a, int b) const {
    const auto joins = [a, b](IndexPair edge) {
        return (edge[0] == a && edge[1] == b) || (edge[0] == b && edge[1] == a);
    };
    if (const RegionIndex* regionIndex = Index()) {
        // The edge lies in the cell of either end that names a vertex. One that names none is in
        // every cell, and so is any edge with such an end, which alone could join two of them.
        const auto named = [&](int index) { return index >= 0 && index < std::ssize(vertices); };
        const IntPoint at = named(a)   ? vertices[a].position
                            : named(b) ? vertices[b].position
                                       : IntPoint{};
        bool found = false;
        regionIndex->VisitEdgesAt(at, [&](const RegionIndex::Edge& candidate) {
            const bool inLoop = candidate.loop != RegionIndex::kSegment;
            // A loop with one vertex runs from that vertex to itself, which must not pass for an
            // edge; hence a loop edge needs two different indices.
            found = found || ((!inLoop || a != b) && joins({candidate.a, candidate.b}));
        });
        return found;
    }
    const auto inLoop = [&](const std::vector<int>& loop) {
        for (std::size_t k = 0; k < loop.size(); ++k) {
            if (a != b && joins({loop[k], Next(loop, k)})) return true;
        }
        return false;
    };
    return inLoop(outline) || std::any_of(voids.begin(), voids.end(), inLoop) ||
           std::any_of(segments.begin(), segments.end(), joins);
}

// The voids are added, not subtracted, so they reduce the area only if they wind against the
// outline: an outline of 100 and a void of -4 give 96.
double MeshRegion::Area() const {
    double area = ClipperLib::Area(ClipperPath(outline));
    for (const std::vector<int>& loop : voids) {
        area += ClipperLib::Area(ClipperPath(loop));
    }
    return area;
}

ClipperLib::Path MeshRegion::ClipperPath(const std::vector<int>& indices) const {
    return Map(indices, [this](int index) { return vertices[index].position; });
}

ClipperLib::Paths MeshRegion::ClipperPaths(const std::vector<std::vector<int>>& lists) const {
    return Map(lists, [this](const std::vector<int>& list) { return ClipperPath(list); });
}

MeshRegion::Polyline MeshRegion::VertexPath(const std::vector<int>& indices) const {
    return Map(indices, [this](int index) { return vertices[index]; });
}

std::vector<MeshRegion::Polyline> MeshRegion::VertexPaths(
    const std::vector<std::vector<int>>& lists) const {
    return Map(lists, [this](const std::vector<int>& list) { return VertexPath(list); });
}

std::vector<MeshRegion::IndexPair> MeshRegion::ExternalEdges() const {
    std::vector<IndexPair> edges = LoopEdges(outline);
    Append(edges, InternalEdges());
    return edges;
}

std::vector<MeshRegion::IndexPair> MeshRegion::InternalEdges() const {
    std::vector<IndexPair> edges;
    for (const std::vector<int>& loop : voids) {
        AppendLoopEdges(edges, loop);
    }
    return edges;
}

std::vector<MeshRegion::IndexPair> MeshRegion::AllEdges() const {
    std::vector<IndexPair> edges = ExternalEdges();
    Append(edges, InternalEdges());
    Append(edges, segments);
    return edges;
}

double MeshRegion::MeshSizeOnSegment(const Vertex_2D& a, const Vertex_2D& b,
                                     const Vertex_2D& p) const {
    const double length = Distance(a.position, b.position);
    // The share of the way from `a`, measured by distance. With sizes 100 at `a` and 200 at `b`, a
    // point a quarter of the way along gets 125. If both ends coincide, the size of `a` is used.
    const double t = length > 0 ? Distance(a.position, p.position) / length : 0;
    double size = Interpolate(a.meshSize, b.meshSize, t);
    Lower(size, Demand(p.meshSize));
    if (int index = 0; VertexExistsAt(p.position, index)) Lower(size, vertices[index].meshSize);
    return size;
}

// Follows the same order of places as `InsertVertex`, and the first match decides. `vertex` must
// not be in the list yet, or it would be found as its own neighbour and the limit of the edge
// under it would be missed.
void MeshRegion::SetVertexMeshSize(Vertex_2D& vertex) const {
    if (vertex.meshSize == 0 || vertex.meshSize > meshSize) vertex.meshSize = meshSize;

    const auto limitBy = [&](int a, int b) {
        Lower(vertex.meshSize, MeshSizeOnSegment(vertices[a], vertices[b], vertex));
    };
    int index = 0;
    int edge = 0;
    if (VertexExistsAt(vertex.position, index)) {
        Lower(vertex.meshSize, vertices[index].meshSize);
    } else if (PointIsOnOutline(vertex.position, edge)) {
        limitBy(outline[edge], Next(outline, edge));
    } else if (PointIsOnVoid(vertex.position, index, edge)) {
        limitBy(voids[index][edge], Next(voids[index], edge));
    } else if (PointIsOnRegionSegment(vertex.position, index)) {
        limitBy(segments[index][0], segments[index][1]);
    }
}

// Can be `const` because `vertices` is mutable, which lets `SegmentsIntersect` add a crossing. The
// index is told once the vertex is in the list.
int MeshRegion::AppendVertex(const Vertex_2D& vertex) const {
    vertices.push_back(vertex);
    if (RegionIndex* regionIndex = Index()) regionIndex->VertexAdded();
    return static_cast<int>(vertices.size()) - 1;
}

void MeshRegion::RemoveLastVertex() const {
    // Told before the removal, while the vertex can still be read.
    if (RegionIndex* regionIndex = Index()) regionIndex->RemovingLastVertex();
    vertices.pop_back();
}

int MeshRegion::InsertVertex(Vertex_2D vertex) {
    const auto appendSized = [&] {
        // The size is taken while the edge is still whole and the vertex is not yet listed;
        // afterwards the lookup would find the new vertex itself.
        SetVertexMeshSize(vertex);
        return AppendVertex(vertex);
    };
    const auto splitLoop = [&](std::vector<int>& loop, int loopIndex, int edge) {
        // Both ends are read before the insertion, which changes what follows `edge`.
        const int start = loop[edge];
        const int end = Next(loop, edge);
        const int added = appendSized();
        // Splitting edge 0 of {4, 7, 9} with vertex 12 gives {4, 12, 7, 9}. Splitting the closing
        // edge 2 puts it at the end: {4, 7, 9, 12}.
        loop.insert(loop.begin() + edge + 1, added);
        if (RegionIndex* regionIndex = Index()) {
            regionIndex->LoopEdgeSplit(loopIndex, start, end, added);
        }
        return added;
    };

    int index = 0;
    int edge = 0;
    // An existing vertex has to be looked for first: a point near the end of an edge is also on
    // that edge, and splitting there would leave a piece within the tolerance.
    if (VertexExistsAt(vertex.position, index)) {
        SetVertexMeshSize(vertex);
        Lower(vertices[index].meshSize, vertex.meshSize);
        return index;
    }
    if (PointIsOnOutline(vertex.position, edge)) {
        return splitLoop(outline, RegionIndex::kOutline, edge);
    }
    if (PointIsOnVoid(vertex.position, index, edge)) return splitLoop(voids[index], index, edge);
    if (!PointIsOnRegionSegment(vertex.position, index)) return -1;

    const int added = appendSized();
    // The second half is stored before the first is cut short, since it needs the old end. Segment
    // {3, 8} split at 12 becomes {3, 12} in its old place, with {12, 8} at the end of the list.
    segments.push_back({added, segments[index][1]});
    segments[index][1] = added;
    if (RegionIndex* regionIndex = Index()) {
        regionIndex->SegmentChanged(index);
        regionIndex->SegmentAdded();
    }
    return added;
}

int MeshRegion::AddVertex(Vertex_2D vertex, bool insert) {
    const int index = insert ? InsertVertex(vertex) : -1;
    // Here the vertex is appended just as it came, without the limits on its size that
    // `InsertVertex` applies.
    if (index < 0) return AppendVertex(vertex);
    Lower(vertices[index].meshSize, vertex.meshSize);
    return index;
}

int MeshRegion::AddFreePoint(Vertex_2D vertex) {
    if (!PointIsOnArea(vertex.position)) return -1;
    // A point on an edge splits it, and the new vertex is then part of that edge, so the result is
    // 0. A point in the open interior is appended and gives 1.
    return AddFreePoint(AddVertex(vertex, true)) ? 1 : 0;
}

bool MeshRegion::AddFreePoint(int index) {
    RegionIndex* regionIndex = Index();
    // The index is searched by position, so it can serve only an index that names a vertex; for
    // others the lists are searched.
    if (regionIndex && index >= 0 && index < std::ssize(vertices)) {
        bool held = regionIndex->IsFreePoint(index);
        regionIndex->VisitEdgesAt(vertices[index].position,
                                  [&](const RegionIndex::Edge& candidate) {
                                      held = held || candidate.a == index || candidate.b == index;
                                  });
        if (held) return false;
    } else {
        const auto holds = [index](const auto& list) {
            return std::find(list.begin(), list.end(), index) != list.end();
        };
        if (holds(freePoints) || holds(outline) || std::any_of(voids.begin(), voids.end(), holds) ||
            std::any_of(segments.begin(), segments.end(), holds)) {
            return false;
        }
    }
    freePoints.push_back(index);
    if (regionIndex) regionIndex->FreePointAdded(index);
    return true;
}

std::vector<int> MeshRegion::VertexListFromPolygon(const Polyline& polygon) {
    std::vector<int> indices;
    for (const Vertex_2D& point : polygon) {
        // Placing a point may split edges that are already in the region, so even building a list
        // changes the graph.
        const int index = AddVertex(point, true);
        if (indices.empty() || indices.back() != index) indices.push_back(index);
    }
    return indices;
}

void MeshRegion::SetOutline(const Polyline& polygon) {
    // The old outline stays in place until the new list is complete, so points that fall on its
    // edges take their size limits from it.
    outline = VertexListFromPolygon(polygon);
    if (RegionIndex* regionIndex = Index()) regionIndex->OutlineReplaced();
}

void MeshRegion::SetVoids(const std::vector<Polyline>& polygons) {
    voids.clear();
    if (Index()) Index()->VoidsCleared();
    for (const Polyline& polygon : polygons) {
        // Each void joins the region before the next is placed. Where the next one touches it, its
        // edge is split and both voids share the vertex.
        voids.push_back(VertexListFromPolygon(polygon));
        if (Index()) Index()->VoidAdded();
    }
}

}  // namespace Korva::Util::Mesh
