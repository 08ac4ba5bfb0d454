#include "meshkit/planar/EdgeGraph.h"

#include <limits>
#include <numeric>
#include <random>
#include <tuple>
#include <utility>

#include "meshkit/LineMesher.h"
#include "meshkit/planar/ExactGeometry.h"

namespace Korva::MeshKit::Planar {
namespace {

using Segment = EdgeGraph::Segment;
using Pairs = std::vector<std::pair<NodeIndex, NodeIndex>>;

constexpr double kInfinity = std::numeric_limits<double>::infinity();
/// The least tolerance, as a share of the outline's extent and of its distance from the origin.
constexpr double kExtentNoise = 1e-10;
constexpr double kOffsetNoise = 16 * std::numeric_limits<double>::epsilon();
/// An edge that reaches further, in extents of the outline, cannot be placed within the tolerance.
constexpr double kFurthestReach = 1e5;
/// An edge bends to a vertex within the tolerance, and may then be near the next of a row. It
/// follows such a row no further from its place than this many tolerances, unless only rounding
/// parts them.
constexpr double kFurthestBend = 3;
constexpr double kRoundingError = 1e-14;
/// Each repair can bend an edge onto another vertex, but real input settles in a few rounds.
constexpr int kMaxRepairRounds = 100;

/// Sets the frame and the tolerance. False if the region has no extent or is not finite.
bool ChooseFrame(const PlanarRegion& region, EdgeGraph& graph) {
    Box box{{kInfinity, kInfinity}, {-kInfinity, -kInfinity}};
    for (const NodeIndex node : region.outline) {
        const auto [x, y] = region.nodes.at(node);
        box = {{std::min(box.low.x, x), std::min(box.low.y, y)},
               {std::max(box.high.x, x), std::max(box.high.y, y)}};
    }
    const double extent = std::max(box.high.x - box.low.x, box.high.y - box.low.y);
    const auto finite = [](const Point2& p) { return std::isfinite(p[0]) && std::isfinite(p[1]); };
    if (!std::isnormal(extent) || !std::all_of(region.nodes.begin(), region.nodes.end(), finite)) {
        return false;
    }

    // A power of two, so that scaling rounds nothing.
    const double unit = std::ldexp(1.0, std::ilogb(extent));
    const Vec origin = 0.5 * box.low + 0.5 * box.high;
    const double offset = std::max(std::abs(origin.x), std::abs(origin.y));
    const double given = IsElementSize(region.tolerance) ? region.tolerance : 0;
    graph.frame = {origin, unit};
    graph.tolerance = std::max({kExtentNoise, kOffsetNoise * offset / unit, given / unit});
    return graph.tolerance < 1;
}

double Reach(Vec position) {
    return std::max(std::abs(position.x), std::abs(position.y));
}

/// The corners of footprints, but not nodes that other edges or isolated nodes use too.
void MarkFootprints(const PlanarRegion& region, const std::vector<NodeIndex>& vertexOf,
                    EdgeGraph& graph) {
    std::vector<bool> isFootprint(region.voids.size());
    for (const std::size_t index : region.footprints) {
        isFootprint.at(index) = true;
    }
    enum Use : std::uint8_t { kFootprint = 1, kOther = 2 };
    std::vector<std::uint8_t> uses(region.nodes.size());
    const auto mark = [&](const auto& nodes, Use use) {
        for (const NodeIndex node : nodes) {
            uses.at(node) |= use;
        }
    };
    mark(region.outline, kOther);
    for (std::size_t i = 0; i < region.voids.size(); ++i) {
        mark(region.voids[i], isFootprint[i] ? kFootprint : kOther);
    }
    for (const Edge& line : region.lines) {
        mark(line, kOther);
    }
    mark(region.points, kOther);
    for (NodeIndex node = 0; node < uses.size(); ++node) {
        if (uses[node] == kFootprint) graph.vertices[vertexOf[node]].footprint = true;
    }
}

/// Takes over the nodes that matter, in their order, and all edges.
bool CopyRegion(const PlanarRegion& region, EdgeGraph& graph) {
    const auto local = [&](NodeIndex node) { return graph.frame.ToLocal(region.nodes.at(node)); };
    const std::vector<Edge> edges = RegionEdges(region);
    std::vector<bool> used(region.nodes.size());
    for (const Edge& edge : edges) {
        for (const NodeIndex node : edge) {
            if (!(Reach(local(node)) < kFurthestReach)) return false;
            used[node] = true;
        }
    }
    for (const NodeIndex node : region.points) {
        if (Reach(local(node)) < 1 + graph.tolerance) used[node] = true;
    }

    std::vector<NodeIndex> vertexOf(region.nodes.size(), kNoNode);
    for (NodeIndex node = 0; node < region.nodes.size(); ++node) {
        if (!used[node]) continue;
        const bool sized = node < region.sizes.size() && IsElementSize(region.sizes[node]);
        vertexOf[node] = static_cast<NodeIndex>(graph.vertices.size());
        graph.vertices.push_back(
            {local(node), sized ? region.sizes[node] / graph.frame.unit : kInfinity, node});
    }

    MarkFootprints(region, vertexOf, graph);

    auto edge = edges.begin();
    const auto take = [&](std::size_t count, bool outline, std::uint64_t voidKey) {
        for (; count > 0; --count, ++edge) {
            graph.segments.push_back({{vertexOf[(*edge)[0]], vertexOf[(*edge)[1]]},
                                      outline,
                                      voidKey,
                                      {local((*edge)[0]), local((*edge)[1])}});
        }
    };
    take(region.outline.size(), true, 0);
    std::mt19937_64 keys;
    for (const Loop& loop : region.voids) {
        take(loop.size(), false, keys());
    }
    take(region.lines.size(), false, 0);
    for (const Segment& segment : graph.segments) {
        graph.pieces.push_back(segment.ends);
    }
    return true;
}

/// Orders the segments, drops those without length and makes one of those that coincide.
void CombineSegments(std::vector<Segment>& segments) {
    for (Segment& segment : segments) {
        if (segment.ends[0] > segment.ends[1]) std::swap(segment.ends[0], segment.ends[1]);
    }
    std::sort(segments.begin(), segments.end(),
              [](const Segment& a, const Segment& b) { return a.ends < b.ends; });

    std::vector<Segment> combined;
    for (const Segment& segment : segments) {
        if (segment.ends[0] == segment.ends[1]) continue;
        if (combined.empty() || combined.back().ends != segment.ends) {
            combined.push_back(segment);
        } else {
            combined.back().outline ^= segment.outline;
            combined.back().voidKeys ^= segment.voidKeys;
        }
    }
    segments = std::move(combined);
}

/// Merges the second vertex of each pair into the first, which has the lower number, if they are
/// within the tolerance. True if any were.
bool MergeVertices(EdgeGraph& graph, const Pairs& pairs) {
    std::vector<EdgeGraph::Vertex>& vertices = graph.vertices;
    std::vector<NodeIndex> target(vertices.size());
    std::iota(target.begin(), target.end(), 0);
    for (const auto& [a, b] : pairs) {
        if (target[a] != a || target[b] != b) continue;
        if (Length(vertices[a].position - vertices[b].position) > graph.tolerance) continue;
        target[b] = a;
        vertices[a].size = std::min(vertices[a].size, vertices[b].size);
        vertices[a].footprint = vertices[a].footprint && vertices[b].footprint;
    }

    NodeIndex kept = 0;
    for (NodeIndex vertex = 0; vertex < target.size(); ++vertex) {
        if (target[vertex] == vertex) {
            vertices[kept] = vertices[vertex];
            target[vertex] = kept++;
        } else {
            target[vertex] = target[target[vertex]];
        }
    }
    vertices.resize(kept);
    for (Segment& segment : graph.segments) {
        segment.ends = {target[segment.ends[0]], target[segment.ends[1]]};
    }
    for (Edge& piece : graph.pieces) {
        piece = {target[piece[0]], target[piece[1]]};
    }
    std::erase_if(graph.pieces, [](Edge piece) { return piece[0] == piece[1]; });
    return kept < target.size();
}

/// Merges the vertices in each cell of a fine grid. That finds most of those that coincide, and
/// without trying every pair of a heap of them.
void MergeHeaps(EdgeGraph& graph) {
    const double cellSize = graph.tolerance / 2;
    std::vector<std::pair<Point2, NodeIndex>> cells;
    for (NodeIndex vertex = 0; vertex < graph.vertices.size(); ++vertex) {
        const Vec position = graph.vertices[vertex].position;
        cells.push_back(
            {{std::floor(position.x / cellSize), std::floor(position.y / cellSize)}, vertex});
    }
    std::sort(cells.begin(), cells.end());

    Pairs pairs;
    for (std::size_t first = 0, i = 1; i < cells.size(); ++i) {
        if (cells[i].first == cells[first].first) {
            pairs.emplace_back(cells[first].second, cells[i].second);
        } else {
            first = i;
        }
    }
    MergeVertices(graph, pairs);
}

/// One round of repairs. Each step returns whether it changed the graph, which ends the round.
class Repair {
public:
    explicit Repair(EdgeGraph& graph) : m_graph(graph) {
        std::vector<Box> boxes;
        const Vec margin{graph.tolerance, graph.tolerance};
        const auto addBox = [&](Vec a, Vec b) {
            boxes.push_back({Vec{std::min(a.x, b.x), std::min(a.y, b.y)} - margin,
                             Vec{std::max(a.x, b.x), std::max(a.y, b.y)} + margin});
        };
        for (const EdgeGraph::Vertex& vertex : graph.vertices) {
            addBox(vertex.position, vertex.position);
        }
        for (const Segment& segment : graph.segments) {
            addBox(At(segment.ends[0]), At(segment.ends[1]));
        }

        const std::size_t count = graph.vertices.size();
        for (const auto& [a, b] : MeetingBoxes(boxes)) {
            if (b < count) {
                m_vertexPairs.emplace_back(a, b);
            } else if (a < count) {
                m_vertexSegmentPairs.emplace_back(a, b - count);
            } else {
                m_segmentPairs.emplace_back(a - count, b - count);
            }
        }
    }

    bool MergeCloseVertices() { return MergeVertices(m_graph, m_vertexPairs); }

    bool SplitAtVertices() {
        for (const auto& [vertex, segment] : m_vertexSegmentPairs) {
            const Vec a = At(m_graph.segments[segment].ends[0]);
            const Vec b = At(m_graph.segments[segment].ends[1]);
            const Vec point = At(vertex);
            // Both pieces are then shorter than the whole, so that splitting comes to an end.
            const bool between = Dot(a - point, b - point) < 0;
            if (!between) continue;
            const auto [start, end] = m_graph.segments[segment].source;
            const double bend = std::sqrt(SquaredDistanceToSegment(point, start, end));
            const double reach =
                bend <= kFurthestBend * m_graph.tolerance ? m_graph.tolerance : kRoundingError;
            if (std::abs(TwiceArea(a, b, point)) <= reach * Length(b - a)) AddCut(segment, vertex);
        }
        return ApplyCuts();
    }

    bool SplitAtCrossings() {
        for (const auto& [first, second] : m_segmentPairs) {
            const auto [a, b] = m_graph.segments[first].ends;
            const auto [c, d] = m_graph.segments[second].ends;
            if (a == c || a == d || b == c || b == d) continue;
            const double sideA = TwiceArea(At(c), At(d), At(a));
            const double sideB = TwiceArea(At(c), At(d), At(b));
            const double sideC = TwiceArea(At(a), At(b), At(c));
            const double sideD = TwiceArea(At(a), At(b), At(d));
            if (sideA * sideB >= 0 || sideC * sideD >= 0) continue;

            const Vec crossing = At(a) + sideA / (sideA - sideB) * (At(b) - At(a));
            const double size = std::min({m_graph.vertices[a].size, m_graph.vertices[b].size,
                                          m_graph.vertices[c].size, m_graph.vertices[d].size});
            const auto vertex = static_cast<NodeIndex>(m_graph.vertices.size());
            m_graph.vertices.push_back({crossing, size, kNoNode});
            AddCut(first, vertex);
            AddCut(second, vertex);
        }
        return ApplyCuts();
    }

private:
    Vec At(NodeIndex vertex) const { return m_graph.vertices[vertex].position; }

    void AddCut(NodeIndex segment, NodeIndex vertex) {
        const auto [a, b] = m_graph.segments[segment].ends;
        m_cuts.emplace_back(segment, Dot(At(vertex) - At(a), At(b) - At(a)), vertex);
    }

    bool ApplyCuts() {
        if (m_cuts.empty()) return false;
        std::sort(m_cuts.begin(), m_cuts.end());
        CutPieces();
        for (const auto& [segment, station, vertex] : m_cuts) {
            Segment piece = m_graph.segments[segment];
            piece.ends[1] = vertex;
            m_graph.segments[segment].ends[0] = vertex;
            m_graph.segments.push_back(piece);
        }
        return true;
    }

    /// Cuts each piece as its segment is about to be cut.
    void CutPieces() {
        std::vector<Loop> cutsOf(m_graph.segments.size());
        for (const auto& [segment, station, vertex] : m_cuts) {
            cutsOf[segment].push_back(vertex);
        }
        for (auto [from, to] : std::exchange(m_graph.pieces, {})) {
            Loop stops = cutsOf[m_graph.Find(from, to) - m_graph.segments.data()];
            if (from > to) std::reverse(stops.begin(), stops.end());
            stops.push_back(to);
            for (const NodeIndex stop : stops) {
                m_graph.pieces.push_back({std::exchange(from, stop), stop});
            }
        }
    }

    EdgeGraph& m_graph;
    Pairs m_vertexPairs;
    Pairs m_vertexSegmentPairs;
    Pairs m_segmentPairs;
    /// A segment, a station along it, and the vertex there.
    std::vector<std::tuple<NodeIndex, double, NodeIndex>> m_cuts;
};

}  // namespace

const Segment* EdgeGraph::Find(NodeIndex a, NodeIndex b) const {
    const Edge ends{std::min(a, b), std::max(a, b)};
    if (ends[1] >= vertices.size()) return nullptr;
    const auto found = std::lower_bound(
        segments.begin(), segments.end(), ends,
        [](const Segment& segment, const Edge& key) { return segment.ends < key; });
    return found != segments.end() && found->ends == ends ? &*found : nullptr;
}

std::optional<EdgeGraph> BuildEdgeGraph(const PlanarRegion& region) {
    EdgeGraph graph;
    if (!ChooseFrame(region, graph) || !CopyRegion(region, graph)) return std::nullopt;
    for (int round = 0; round < kMaxRepairRounds; ++round) {
        MergeHeaps(graph);
        CombineSegments(graph.segments);
        Repair repair(graph);
        if (!repair.MergeCloseVertices() && !repair.SplitAtVertices() &&
            !repair.SplitAtCrossings()) {
            return graph;
        }
    }
    return std::nullopt;
}

}  // namespace Korva::MeshKit::Planar
