/*
 * Splits the edges of a planar region into pieces of about element size. The mesh is first
 * estimated from edge lengths, areas and sizes, and the work stops with an exception before any
 * node is added if it would be too large. Then the outline, the voids and the lines are rewritten
 * in turn. New nodes go to the end of the node list with an interpolated size beside them, so old
 * indices stay valid and both lists keep the same length.
 */
#include <algorithm>
#include <cmath>
#include <utility>

#include "meshkit/LineMesher.h"
#include "meshkit/PlanarMesher.h"

namespace Korva::MeshKit {
namespace {

void AppendLoopEdges(const Loop& loop, std::vector<Edge>& edges) {
    for (std::size_t i = 0; i < loop.size(); ++i) {
        edges.push_back({loop[i], loop[(i + 1) % loop.size()]});
    }
}

double EdgeLength(const PlanarRegion& region, Edge edge) {
    const Point2& a = region.nodes.at(edge[0]);
    const Point2& b = region.nodes.at(edge[1]);
    return std::hypot(b[0] - a[0], b[1] - a[1]);
}

double LoopArea(const PlanarRegion& region, const Loop& loop) {
    double twice = 0;
    // Sums signed triangles fanned out from the first corner, so the parts outside a loop that is
    // not convex cancel. Fewer than three corners give 0.
    for (std::size_t i = 2; i < loop.size(); ++i) {
        const Point2& a = region.nodes[loop[0]];
        const Point2& b = region.nodes[loop[i - 1]];
        const Point2& c = region.nodes[loop[i]];
        twice += (b[0] - a[0]) * (c[1] - a[1]) - (b[1] - a[1]) * (c[0] - a[0]);
    }
    return std::abs(twice) / 2;
}

/// Refuses sizes that are hopeless before millions of edge nodes are made for them. It goes by two
/// counts that are on the low side: the area at the largest size, and a few rows beside each edge.
void CheckElementCount(const PlanarRegion& region) {
    constexpr double kRowsAlongAnEdge = 5;
    const std::vector<Edge> edges = RegionEdges(region);
    double totalLength = 0;
    // This pass also checks every index through `at`, before the unchecked accesses below.
    for (const Edge& edge : edges) {
        totalLength += EdgeLength(region, edge);
    }
    double area = LoopArea(region, region.outline);
    for (const Loop& loop : region.voids) {
        area -= LoopArea(region, loop);
    }
    if (!std::isfinite(area) || area < 0) area = 0;

    double alongEdges = 0;
    double largestSize = 0;
    const std::size_t firstLine = edges.size() - region.lines.size();
    for (std::size_t i = 0; i < edges.size(); ++i) {
        const Edge edge = edges[i];
        const double length = EdgeLength(region, edge);
        const auto [startSize, endSize] = std::array{region.sizes[edge[0]], region.sizes[edge[1]]};
        const auto count = static_cast<double>(CountLineElements(length, startSize, endSize));
        const bool sized = IsElementSize(startSize) && IsElementSize(endSize);
        // One edge without sizes at both ends makes this infinite for good, and the area test
        // below can then never trip.
        largestSize = sized ? std::max({largestSize, startSize, endSize}) : HUGE_VAL;
        if (count == 1) continue;
        // Area over total length is the depth that each edge has to itself. A square of side 10
        // with 20 elements on each side has 100 / 40 = 2.5, which holds 5 rows of size 0.5.
        const double rowsThatFit = area / totalLength * count / length;
        // Lines come last in `RegionEdges` and have elements on both sides.
        const double sides = i < firstLine ? 1 : 2;
        alongEdges += count * std::clamp(rowsThatFit, 1.0, sides * kRowsAlongAnEdge);
    }
    if (alongEdges > kMaxElements || area > kMaxElements * largestSize * largestSize) {
        throw TooManyElements();
    }
}

/// Appends to `chain` the edge's first node and its new interior nodes.
void DivideEdge(PlanarRegion& region, Edge edge, std::vector<NodeIndex>& chain) {
    // Copies, because `push_back` below can move the nodes.
    const Point2 a = region.nodes[edge[0]];
    const Point2 b = region.nodes[edge[1]];
    const double startSize = region.sizes[edge[0]];
    const double endSize = region.sizes[edge[1]];
    chain.push_back(edge[0]);
    for (const double t : DivideLine(EdgeLength(region, edge), startSize, endSize)) {
        chain.push_back(static_cast<NodeIndex>(region.nodes.size()));
        region.nodes.push_back({a[0] + t * (b[0] - a[0]), a[1] + t * (b[1] - a[1])});
        region.sizes.push_back(startSize + t * (endSize - startSize));
    }
}

void DivideLoop(PlanarRegion& region, Loop& loop) {
    std::vector<Edge> edges;
    AppendLoopEdges(loop, edges);
    loop.clear();
    for (const Edge& edge : edges) {
        DivideEdge(region, edge, loop);
    }
}

}  // namespace

// The order of outline, voids and lines matters: `CheckElementCount` and `CopyRegion` tell the
// edges apart by position.
std::vector<Edge> RegionEdges(const PlanarRegion& region) {
    std::vector<Edge> edges;
    AppendLoopEdges(region.outline, edges);
    for (const Loop& loop : region.voids) {
        AppendLoopEdges(loop, edges);
    }
    edges.insert(edges.end(), region.lines.begin(), region.lines.end());
    return edges;
}

PlanarRegion DivideEdges(PlanarRegion region) {
    region.sizes.resize(region.nodes.size());
    CheckElementCount(region);

    DivideLoop(region, region.outline);
    for (Loop& loop : region.voids) {
        DivideLoop(region, loop);
    }
    // The old lines are moved out first, since the loop refills the list. A line {4, 7} with new
    // nodes 20 and 21 becomes {4, 20}, {20, 21}, {21, 7}.
    for (const Edge& line : std::exchange(region.lines, {})) {
        std::vector<NodeIndex> chain;
        DivideEdge(region, line, chain);
        chain.push_back(line[1]);
        for (std::size_t i = 1; i < chain.size(); ++i) {
            region.lines.push_back({chain[i - 1], chain[i]});
        }
    }
    return region;
}

}  // namespace Korva::MeshKit
