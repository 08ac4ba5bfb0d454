#include "kvutil/mesh/MeshRegion.h"

#include <algorithm>

#include "kvutil/mesh/private/Grid.h"
#include "kvutil/mesh/private/Lists.h"
#include "kvutil/mesh/private/Loops.h"
#include "kvutil/mesh/private/MeshSize.h"
#include "kvutil/mesh/private/SegmentOverlap.h"

namespace Korva::Util::Mesh {

MeshRegion::MeshRegion(double meshSize, double tolerance)
    : MeshRegion(meshSize, ToGrid(tolerance)) {}

void MeshRegion::SetTolerance(long long tolerance) {
    toleranceSquared = SaturatedSquare(tolerance);
}

bool MeshRegion::VertexExistsAt(IntPoint point, int& index) const {
    const auto limit = static_cast<double>(toleranceSquared);
    const auto found = std::find_if(vertices.begin(), vertices.end(), [&](const Vertex_2D& vertex) {
        return DistanceSquared(vertex.position, point) <= limit;
    });
    if (found == vertices.end()) return false;
    index = static_cast<int>(found - vertices.begin());
    return true;
}

bool MeshRegion::PointIsOnPair(IntPoint point, IndexPair pair) const {
    return PointNearSegment(point, vertices[pair[0]].position, vertices[pair[1]].position,
                            toleranceSquared) != Place::Off;
}

bool MeshRegion::PointIsOnLoop(IntPoint point, const std::vector<int>& loop, int& edge) const {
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
    return PointIsOnLoop(point, outline, edge);
}

bool MeshRegion::PointIsOnVoid(IntPoint point, int& voidIndex, int& edge) const {
    for (int i = 0; i < std::ssize(voids) && voids[i].size() >= 2; ++i) {
        if (PointIsOnLoop(point, voids[i], edge)) {
            voidIndex = i;
            return true;
        }
    }
    return false;
}

bool MeshRegion::PointIsOnRegionSegment(IntPoint point, int& segment) const {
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
    if (PointIsOnEdge(point)) return true;
    if (ClipperLib::PointInPolygon(point, ClipperPath(outline)) == 0) return false;
    return std::none_of(voids.begin(), voids.end(), [&](const std::vector<int>& loop) {
        return LoopReaches(vertices, loop, point, point) &&
               ClipperLib::PointInPolygon(point, ClipperPath(loop)) == 1;
    });
}

bool MeshRegion::EdgeExistsBetween(int a, int b) const {
    const auto joins = [a, b](IndexPair edge) {
        return (edge[0] == a && edge[1] == b) || (edge[0] == b && edge[1] == a);
    };
    const auto inLoop = [&](const std::vector<int>& loop) {
        for (std::size_t k = 0; k < loop.size(); ++k) {
            if (a != b && joins({loop[k], Next(loop, k)})) return true;
        }
        return false;
    };
    return inLoop(outline) || std::any_of(voids.begin(), voids.end(), inLoop) ||
           std::any_of(segments.begin(), segments.end(), joins);
}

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
    const double t = length > 0 ? Distance(a.position, p.position) / length : 0;
    double size = Interpolate(a.meshSize, b.meshSize, t);
    Lower(size, Demand(p.meshSize));
    if (int index = 0; VertexExistsAt(p.position, index)) Lower(size, vertices[index].meshSize);
    return size;
}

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

int MeshRegion::AppendVertex(const Vertex_2D& vertex) const {
    vertices.push_back(vertex);
    return static_cast<int>(vertices.size()) - 1;
}

int MeshRegion::InsertVertex(Vertex_2D vertex) {
    const auto appendSized = [&] {
        SetVertexMeshSize(vertex);
        return AppendVertex(vertex);
    };
    const auto splitLoop = [&](std::vector<int>& loop, int edge) {
        const int added = appendSized();
        loop.insert(loop.begin() + edge + 1, added);
        return added;
    };

    int index = 0;
    int edge = 0;
    if (VertexExistsAt(vertex.position, index)) {
        SetVertexMeshSize(vertex);
        Lower(vertices[index].meshSize, vertex.meshSize);
        return index;
    }
    if (PointIsOnOutline(vertex.position, edge)) return splitLoop(outline, edge);
    if (PointIsOnVoid(vertex.position, index, edge)) return splitLoop(voids[index], edge);
    if (!PointIsOnRegionSegment(vertex.position, index)) return -1;

    const int added = appendSized();
    segments.push_back({added, segments[index][1]});
    segments[index][1] = added;
    return added;
}

int MeshRegion::AddVertex(Vertex_2D vertex, bool insert) {
    const int index = insert ? InsertVertex(vertex) : -1;
    if (index < 0) return AppendVertex(vertex);
    Lower(vertices[index].meshSize, vertex.meshSize);
    return index;
}

int MeshRegion::AddFreePoint(Vertex_2D vertex) {
    if (!PointIsOnArea(vertex.position)) return -1;
    return AddFreePoint(AddVertex(vertex, true)) ? 1 : 0;
}

bool MeshRegion::AddFreePoint(int index) {
    const auto holds = [index](const auto& list) {
        return std::find(list.begin(), list.end(), index) != list.end();
    };
    if (holds(freePoints) || holds(outline) || std::any_of(voids.begin(), voids.end(), holds) ||
        std::any_of(segments.begin(), segments.end(), holds)) {
        return false;
    }
    freePoints.push_back(index);
    return true;
}

std::vector<int> MeshRegion::VertexListFromPolygon(const Polyline& polygon) {
    std::vector<int> indices;
    for (const Vertex_2D& point : polygon) {
        const int index = AddVertex(point, true);
        if (indices.empty() || indices.back() != index) indices.push_back(index);
    }
    return indices;
}

void MeshRegion::SetOutline(const Polyline& polygon) {
    outline = VertexListFromPolygon(polygon);
}

void MeshRegion::SetVoids(const std::vector<Polyline>& polygons) {
    voids.clear();
    for (const Polyline& polygon : polygons) {
        voids.push_back(VertexListFromPolygon(polygon));
    }
}

}  // namespace Korva::Util::Mesh
