#pragma once

#include <algorithm>
#include <array>
#include <memory>
#include <vector>

#include "kvutil/mesh/MeshRegion.h"

// A region's vertices and edges in the cells of a uniform grid, so that a query about a point looks
// only at what lies near it. Large regions, a slab round hundreds of column footprints above all,
// would otherwise make every insertion look at every vertex and every edge.

namespace Korva::Util::Mesh {

/// What the queries of a region look at, kept up to date by the region's own operations. It gives
/// candidates, a superset of what can match; the region tests them as it tests everything without
/// an index, and takes the first in its own order, so the answers are the same.
class RegionIndex {
public:
    static constexpr int kOutline = -1;
    static constexpr int kSegment = -2;

    struct Edge {
        int loop;     ///< `kOutline`, the position of a void, or `kSegment`.
        int segment;  ///< The position in `segments`, for a segment.
        int a;
        int b;
        bool alive;
    };

    explicit RegionIndex(const MeshRegion& region);

    // What the region tells of each change, right after it.
    void VertexAdded();
    void RemovingLastVertex();  ///< Just before.
    void LoopEdgeSplit(int loop, int a, int b, int added);
    void OutlineReplaced();
    void VoidsCleared();
    void VoidAdded();
    void SegmentChanged(int segment);
    void SegmentAdded();
    /// After segments were taken out of the list, the others keeping their order, and perhaps
    /// others appended.
    void SegmentsReplaced();
    void FreePointAdded(int vertex);

    /// The vertices that may lie within the tolerance of `point`.
    template <class Visit>
    void VisitVerticesNear(const ClipperLib::IntPoint& point, const Visit& visit) const {
        VisitCells(m_vertexCells, Around(point, m_reach), [&](int id) { visit(id); });
    }

    /// The vertices, each once, that may lie within the tolerance of the segment from `a` to `b`.
    template <class Visit>
    void VisitVerticesAlong(const ClipperLib::IntPoint& a, const ClipperLib::IntPoint& b,
                            const Visit& visit) const {
        VisitCells(m_vertexCells, Along(a, b), [&](int id) { visit(id); });
    }

    /// The voids, each once, whose box may come within the tolerance of the box round `a` and `b`.
    template <class Visit>
    void VisitVoidsNear(const ClipperLib::IntPoint& a, const ClipperLib::IntPoint& b,
                        const Visit& visit) const {
        const unsigned stamp = NextStamp();
        VisitCells(m_voidCells, Along(a, b), [&](int id) {
            if (m_voidStamps[id] != stamp) {
                m_voidStamps[id] = stamp;
                visit(id);
            }
        });
    }

    /// The ends of segments, perhaps more than once, that may come within the tolerance of the
    /// box round `a` and `b`.
    template <class Visit>
    void VisitSegmentsNear(const ClipperLib::IntPoint& a, const ClipperLib::IntPoint& b,
                           const Visit& visit) const {
        VisitCells(m_edgeCells, Along(a, b), [&](int id) {
            const Edge& edge = m_edges[id];
            if (edge.alive && edge.loop == kSegment) visit(std::array{edge.a, edge.b});
        });
    }

    /// The edges, each once, that may hold `point`.
    template <class Visit>
    void VisitEdgesAt(const ClipperLib::IntPoint& point, const Visit& visit) const {
        for (const int id : m_edgeCells[CellOf(point)]) {
            if (m_edges[id].alive) visit(m_edges[id]);
        }
    }

    /// The voids, each once, whose box may hold `point`.
    template <class Visit>
    void VisitVoidsAt(const ClipperLib::IntPoint& point, const Visit& visit) const {
        const unsigned stamp = NextStamp();
        for (const int id : m_voidCells[CellOf(point)]) {
            if (m_voidStamps[id] != stamp) {
                m_voidStamps[id] = stamp;
                visit(id);
            }
        }
    }

    /// Whether `freePoints` holds the index, which need not name a vertex yet.
    bool IsFreePoint(int vertex) const { return vertex < std::ssize(m_isFree) && m_isFree[vertex]; }
    /// Voids from here on are not searched for points on their edges.
    int FirstShortVoid() const { return m_firstShortVoid; }

private:
    struct Box {
        double left;
        double bottom;
        double right;
        double top;
    };
    using Cells = std::vector<std::vector<int>>;

    static Box Around(const ClipperLib::IntPoint& point, double reach);
    /// The box round `a` and `b`, grown by the reach.
    Box Along(const ClipperLib::IntPoint& a, const ClipperLib::IntPoint& b) const {
        const Box ends[] = {Around(a, m_reach), Around(b, m_reach)};
        return {std::min(ends[0].left, ends[1].left), std::min(ends[0].bottom, ends[1].bottom),
                std::max(ends[0].right, ends[1].right), std::max(ends[0].top, ends[1].top)};
    }
    Box EdgeBox(int a, int b) const;
    Box LoopBox(const std::vector<int>& loop) const;

    int Column(double x) const;
    int Row(double y) const;
    int CellOf(const ClipperLib::IntPoint& point) const;
    template <class Visit>
    void VisitCells(const Cells& cells, const Box& box, const Visit& visit) const {
        const int right = Column(box.right);
        const int top = Row(box.top);
        for (int row = Row(box.bottom); row <= top; ++row) {
            for (int column = Column(box.left); column <= right; ++column) {
                for (const int id : cells[row * m_columns + column]) {
                    visit(id);
                }
            }
        }
    }
    void Insert(Cells& cells, const Box& box, int id);
    unsigned NextStamp() const;

    void Rebuild();
    int AddEdge(int loop, int segment, int a, int b);
    void AddLoopEdges(int loop, const std::vector<int>& indices, std::vector<int>& records);
    void Kill(std::vector<int>& records);
    void RegisterVoid(int position);
    void FindFirstShortVoid();

    const MeshRegion& m_region;
    double m_reach = 0;  ///< The tolerance, and a little for rounding.
    std::size_t m_builtFor = 0;

    double m_left = 0;
    double m_bottom = 0;
    double m_cellSize = 1;
    int m_columns = 1;
    int m_rows = 1;

    Cells m_vertexCells;
    Cells m_edgeCells;
    Cells m_voidCells;
    std::vector<Edge> m_edges;
    std::vector<int> m_outlineEdges;
    std::vector<std::vector<int>> m_voidEdges;
    std::vector<int> m_segmentEdges;  ///< By position in `segments`.
    std::vector<Box> m_voidBoxes;
    mutable std::vector<unsigned> m_voidStamps;
    mutable unsigned m_stamp = 0;
    std::vector<char> m_isFree;
    int m_firstShortVoid = 0;
};

/// While it lives, `region` answers from an index. Nothing but the region's own operations, and
/// the notices of this scope, may change the region meanwhile, and the region must stay where it
/// is.
class IndexedRegion {
public:
    explicit IndexedRegion(const MeshRegion& region);
    IndexedRegion(const IndexedRegion&) = delete;
    IndexedRegion& operator=(const IndexedRegion&) = delete;
    ~IndexedRegion();

    /// After `outline` was set, or a void appended, directly.
    void OutlineReplaced();
    void VoidAdded();

private:
    const MeshRegion& m_region;
    std::unique_ptr<RegionIndex> m_index;
};

/// An index for each of `regions`, which must not be added to or taken from meanwhile.
class IndexedRegions {
public:
    explicit IndexedRegions(const std::vector<MeshRegion>& regions);

private:
    std::vector<std::unique_ptr<IndexedRegion>> m_scopes;
};

}  // namespace Korva::Util::Mesh
