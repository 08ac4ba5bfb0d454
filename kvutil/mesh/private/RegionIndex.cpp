/*
 * Keeps the vertices, edges and voids of one region in the cells of a uniform grid, so that a
 * search near a point can start from its cell. Rebuild makes everything from the region, and the
 * other updates carry over one change each. They read the region, so they are called after it has
 * changed, except for RemovingLastVertex, which comes before. An edge that goes is only marked as
 * not alive, its id staying in the cells until the next Rebuild. IndexedRegion attaches such an
 * index to a region for the length of a scope.
 */
#include "kvutil/mesh/private/RegionIndex.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "kvutil/mesh/private/Grid.h"
#include "kvutil/mesh/private/Loops.h"

namespace Korva::Util::Mesh {
namespace {

/// Beyond the tolerance, for the rounding of distances and of the cells' bounds.
constexpr double kReachMargin = 2;
/// The index is built anew when the vertices have grown past this many times as many.
constexpr std::size_t kGrowthBeforeRebuild = 2;
// An allowance that spares small regions frequent rebuilding: an index built for no vertices is
// renewed at the 65th, one built for 100 at the 265th.
constexpr std::size_t kFewVertices = 64;

}  // namespace

RegionIndex::RegionIndex(const MeshRegion& region) : m_region(region) {
    Rebuild();
}

RegionIndex::Box RegionIndex::Around(const ClipperLib::IntPoint& point, double reach) {
    const Vec2<double> p = ToVec2(point);
    return {p.x - reach, p.y - reach, p.x + reach, p.y + reach};
}

RegionIndex::Box RegionIndex::EdgeBox(int a, int b) const {
    const auto& vertices = m_region.vertices;
    const auto count = std::ssize(vertices);
    // An edge with an index out of range gets a box without bounds and so lands in every cell,
    // where no search can miss it.
    if (std::min(a, b) < 0 || std::max(a, b) >= count) {
        constexpr double kAll = std::numeric_limits<double>::infinity();
        return {-kAll, -kAll, kAll, kAll};
    }
    const Vec2<double> p = ToVec2(vertices[a].position);
    const Vec2<double> q = ToVec2(vertices[b].position);
    // Widened by the reach, so that a point within the tolerance of the edge finds it in the
    // point's own cell, without a look at the neighbours.
    return {std::min(p.x, q.x) - m_reach, std::min(p.y, q.y) - m_reach,
            std::max(p.x, q.x) + m_reach, std::max(p.y, q.y) + m_reach};
}

RegionIndex::Box RegionIndex::LoopBox(const std::vector<int>& loop) const {
    constexpr double kAll = std::numeric_limits<double>::infinity();
    // An empty loop leaves the box inverted, with left greater than right, by which RegisterVoid
    // knows it. Unlike an edge's box, this one is not widened.
    Box box{kAll, kAll, -kAll, -kAll};
    for (const int index : loop) {
        if (index < 0 || index >= std::ssize(m_region.vertices)) return {-kAll, -kAll, kAll, kAll};
        const Vec2<double> p = ToVec2(m_region.vertices[index].position);
        box = {std::min(box.left, p.x), std::min(box.bottom, p.y), std::max(box.right, p.x),
               std::max(box.top, p.y)};
    }
    return box;
}

int RegionIndex::Column(double x) const {
    const double column = std::floor((x - m_left) / m_cellSize);
    // Places outside the extent of the last Rebuild fall into the border cells, so vertices added
    // out there later are still filed. NaN goes to column 0.
    if (!(column > 0)) return 0;
    return column < m_columns - 1 ? static_cast<int>(column) : m_columns - 1;
}

int RegionIndex::Row(double y) const {
    const double row = std::floor((y - m_bottom) / m_cellSize);
    if (!(row > 0)) return 0;
    return row < m_rows - 1 ? static_cast<int>(row) : m_rows - 1;
}

int RegionIndex::CellOf(const ClipperLib::IntPoint& point) const {
    const Vec2<double> p = ToVec2(point);
    return Row(p.y) * m_columns + Column(p.x);
}

void RegionIndex::Insert(Cells& cells, const Box& box, int id) {
    const int right = Column(box.right);
    const int top = Row(box.top);
    for (int row = Row(box.bottom); row <= top; ++row) {
        for (int column = Column(box.left); column <= right; ++column) {
            cells[row * m_columns + column].push_back(id);
        }
    }
}

unsigned RegionIndex::NextStamp() const {
    // When the counter wraps to 0, the old marks are wiped and counting restarts at 1.
    // RegisterVoid marks a new void with 0, which is therefore never given out as a stamp.
    if (++m_stamp == 0) {
        std::fill(m_voidStamps.begin(), m_voidStamps.end(), 0);
        m_stamp = 1;
    }
    return m_stamp;
}

void RegionIndex::Rebuild() {
    const MeshRegion& region = m_region;
    // Set first, since both the cell size and the boxes of the edges depend on it.
    m_reach = std::sqrt(std::max(static_cast<double>(region.toleranceSquared), 0.0)) + kReachMargin;

    // About one vertex or edge to a cell, and none narrower than the tolerance.
    std::size_t entries = region.vertices.size() + region.outline.size() + region.segments.size();
    for (const std::vector<int>& loop : region.voids) {
        entries += loop.size();
    }
    Box extent{0, 0, 0, 0};
    if (!region.vertices.empty()) {
        const Vec2<double> first = ToVec2(region.vertices.front().position);
        extent = {first.x, first.y, first.x, first.y};
    }
    for (const Vertex_2D& vertex : region.vertices) {
        const Vec2<double> p = ToVec2(vertex.position);
        extent = {std::min(extent.left, p.x), std::min(extent.bottom, p.y),
                  std::max(extent.right, p.x), std::max(extent.top, p.y)};
    }
    const double width = extent.right - extent.left;
    const double height = extent.top - extent.bottom;
    const auto count = static_cast<double>(std::max<std::size_t>(entries, 1));
    // 400 entries over 2000 by 500 with a reach of 12 give max(50, 5, 24, 1) = 50, so 41 columns
    // and 11 rows. The second term keeps a long, thin region from getting far more cells than
    // entries.
    m_cellSize = std::max(
        {std::sqrt(width * height / count), std::max(width, height) / count, 2 * m_reach, 1.0});
    m_left = extent.left;
    m_bottom = extent.bottom;
    m_columns = static_cast<int>(width / m_cellSize) + 1;
    m_rows = static_cast<int>(height / m_cellSize) + 1;
    const auto cells = static_cast<std::size_t>(m_columns) * static_cast<std::size_t>(m_rows);

    m_vertexCells.assign(cells, {});
    m_edgeCells.assign(cells, {});
    m_voidCells.assign(cells, {});
    m_edges.clear();
    m_builtFor = region.vertices.size();
    for (int id = 0; id < std::ssize(region.vertices); ++id) {
        m_vertexCells[CellOf(region.vertices[id].position)].push_back(id);
    }

    m_outlineEdges.clear();
    AddLoopEdges(kOutline, region.outline, m_outlineEdges);
    m_voidEdges.assign(region.voids.size(), {});
    // RegisterVoid takes a position past the end of the boxes for a new void, so they are emptied
    // before the loop.
    m_voidBoxes.clear();
    m_voidStamps.clear();
    for (int position = 0; position < std::ssize(region.voids); ++position) {
        AddLoopEdges(position, region.voids[position], m_voidEdges[position]);
        RegisterVoid(position);
    }
    FindFirstShortVoid();
    m_segmentEdges.clear();
    for (int s = 0; s < std::ssize(region.segments); ++s) {
        m_segmentEdges.push_back(
            AddEdge(kSegment, s, region.segments[s][0], region.segments[s][1]));
    }

    m_isFree.assign(region.vertices.size(), 0);
    for (const int index : region.freePoints) {
        FreePointAdded(index);
    }
}

int RegionIndex::AddEdge(int loop, int segment, int a, int b) {
    // The id is the place in the list, which only grows between rebuilds, so ids held in cells and
    // records stay valid.
    const int id = static_cast<int>(m_edges.size());
    m_edges.push_back({loop, segment, a, b, true});
    Insert(m_edgeCells, EdgeBox(a, b), id);
    return id;
}

void RegionIndex::AddLoopEdges(int loop, const std::vector<int>& indices,
                               std::vector<int>& records) {
    for (std::size_t k = 0; k < indices.size(); ++k) {
        // A loop of one index gets an edge from it to itself here, so there are as many records as
        // indices.
        records.push_back(AddEdge(loop, -1, indices[k], Next(indices, k)));
    }
}

void RegionIndex::Kill(std::vector<int>& records) {
    for (const int id : records) {
        m_edges[id].alive = false;
    }
    records.clear();
}

void RegionIndex::RegisterVoid(int position) {
    const Box box = LoopBox(m_region.voids[position]);
    if (position < std::ssize(m_voidBoxes)) {
        Box& known = m_voidBoxes[position];
        // A void that still fits its known box is already listed in all the cells it needs. This
        // also holds for one that has become empty.
        if (box.left >= known.left && box.bottom >= known.bottom && box.right <= known.right &&
            box.top <= known.top) {
            return;
        }
        // Boxes only grow, and the void is entered again over the whole of the larger one, so a
        // cell may list it twice.
        known = {std::min(box.left, known.left), std::min(box.bottom, known.bottom),
                 std::max(box.right, known.right), std::max(box.top, known.top)};
    } else {
        m_voidBoxes.push_back(box);
        m_voidStamps.push_back(0);
    }
    if (box.left <= box.right) Insert(m_voidCells, m_voidBoxes[position], position);
}

void RegionIndex::FindFirstShortVoid() {
    const auto& voids = m_region.voids;
    const auto found = std::find_if(voids.begin(), voids.end(),
                                    [](const std::vector<int>& loop) { return loop.size() < 2; });
    // Equal to the number of voids when none is short.
    m_firstShortVoid = static_cast<int>(found - voids.begin());
}

void RegionIndex::VertexAdded() {
    const std::size_t count = m_region.vertices.size();
    // The new vertex is already in the region, so Rebuild files it along with the rest and nothing
    // is left to do.
    if (count > kGrowthBeforeRebuild * m_builtFor + kFewVertices) {
        Rebuild();
        return;
    }
    m_vertexCells[CellOf(m_region.vertices.back().position)].push_back(static_cast<int>(count) - 1);
    if (m_isFree.size() < count) m_isFree.resize(count);
}

void RegionIndex::RemovingLastVertex() {
    const int last = static_cast<int>(m_region.vertices.size()) - 1;
    // Needs the vertex still in the list and at the position under which it was filed, or the
    // search would be in the wrong cell.
    std::vector<int>& cell = m_vertexCells[CellOf(m_region.vertices.back().position)];
    cell.erase(std::find(cell.begin(), cell.end(), last));
}

void RegionIndex::LoopEdgeSplit(int loop, int a, int b, int added) {
    int found = -1;
    if (a >= 0 && a < std::ssize(m_region.vertices)) {
        // The edge's box contains its start, so the cell of a is enough to find the record.
        for (const int id : m_edgeCells[CellOf(m_region.vertices[a].position)]) {
            const Edge& edge = m_edges[id];
            if (edge.alive && edge.loop == loop && edge.a == a && edge.b == b) {
                found = id;
                break;
            }
        }
    }
    // Without a record to replace, for instance when a is out of range, everything is read from
    // the region again. The loop must therefore hold the added vertex by now.
    if (found < 0) {
        Rebuild();
        return;
    }
    m_edges[found].alive = false;
    std::vector<int>& records = loop == kOutline ? m_outlineEdges : m_voidEdges[loop];
    // Splitting 3 to 7 at 9 retires that record and appends 3 to 9 and 9 to 7. The records are
    // thus not in the order of the loop, and the retired id stays among them, where killing it
    // again does no harm.
    records.push_back(AddEdge(loop, -1, a, added));
    records.push_back(AddEdge(loop, -1, added, b));
    if (loop != kOutline) RegisterVoid(loop);
}

void RegionIndex::OutlineReplaced() {
    Kill(m_outlineEdges);
    AddLoopEdges(kOutline, m_region.outline, m_outlineEdges);
}

void RegionIndex::VoidsCleared() {
    for (std::vector<int>& records : m_voidEdges) {
        Kill(records);
    }
    m_voidEdges.clear();
    m_voidBoxes.clear();
    m_voidStamps.clear();
    // Cells hold voids by position, and the next voids will use the same positions, so old entries
    // must go. Edges need no such step, as their ids are not reused.
    for (std::vector<int>& cell : m_voidCells) {
        cell.clear();
    }
    FindFirstShortVoid();
}

void RegionIndex::VoidAdded() {
    const int position = static_cast<int>(m_region.voids.size()) - 1;
    AddLoopEdges(position, m_region.voids[position], m_voidEdges.emplace_back());
    RegisterVoid(position);
    // Moves on only if all earlier voids had two vertices or more. After three such voids it is 3;
    // a fourth with four vertices makes it 4, one with a single vertex leaves it at 3.
    if (m_firstShortVoid == position && m_region.voids[position].size() >= 2) ++m_firstShortVoid;
}

void RegionIndex::SegmentChanged(int segment) {
    m_edges[m_segmentEdges[segment]].alive = false;
    const auto [a, b] = m_region.segments[segment];
    m_segmentEdges[segment] = AddEdge(kSegment, segment, a, b);
}

void RegionIndex::SegmentAdded() {
    const int segment = static_cast<int>(m_region.segments.size()) - 1;
    const auto [a, b] = m_region.segments[segment];
    m_segmentEdges.push_back(AddEdge(kSegment, segment, a, b));
}

void RegionIndex::SegmentsReplaced() {
    // Segments that stay keep their order and their cells, and only move up in the list; entering
    // a long one in every cell again after each change would make a floor of beams quadratic.
    const auto& segments = m_region.segments;
    std::vector<int> kept;
    kept.reserve(segments.size());
    int next = 0;
    for (const int id : m_segmentEdges) {
        Edge& edge = m_edges[id];
        // Going from A, B, C to A, C, D keeps the records of A and C as segments 0 and 1, retires
        // B and adds D as 2. A new segment put in front matches none of the old, so all are
        // entered again. The ends of kept segments must not have moved, as their cells are not
        // renewed.
        if (next < std::ssize(segments) && edge.a == segments[next][0] &&
            edge.b == segments[next][1]) {
            edge.segment = next++;
            kept.push_back(id);
        } else {
            edge.alive = false;
        }
    }
    m_segmentEdges = std::move(kept);
    for (; next < std::ssize(segments); ++next) {
        m_segmentEdges.push_back(AddEdge(kSegment, next, segments[next][0], segments[next][1]));
    }
}

void RegionIndex::FreePointAdded(int vertex) {
    if (vertex < 0) return;
    if (std::ssize(m_isFree) <= vertex) m_isFree.resize(vertex + 1);
    m_isFree[vertex] = 1;
}

IndexedRegion::IndexedRegion(const MeshRegion& region) : m_region(region) {
    // Within the scope of another IndexedRegion this one makes nothing and uses the index in
    // place. The scope that made the index must therefore outlast those inside it.
    if (region.m_index.index) return;
    m_index = std::make_unique<RegionIndex>(region);
    region.m_index.index = m_index.get();
}

IndexedRegion::~IndexedRegion() {
    // Only the scope that made the index detaches it, and does so before the index is destroyed
    // with its member.
    if (m_index) m_region.m_index.index = nullptr;
}

void IndexedRegion::OutlineReplaced() {
    m_region.Index()->OutlineReplaced();
}

void IndexedRegion::VoidAdded() {
    m_region.Index()->VoidAdded();
}

IndexedRegions::IndexedRegions(const std::vector<MeshRegion>& regions) {
    // Each scope refers to its region in place, so the list must not reallocate while they live.
    for (const MeshRegion& region : regions) {
        m_scopes.push_back(std::make_unique<IndexedRegion>(region));
    }
}

}  // namespace Korva::Util::Mesh
