/*
 * Builds a triangulation of the graph inside a box, marks which triangles belong to the region,
 * and then takes further points one by one. Triangles exist only as runs of three sides in
 * `m_sides`, each side linked to its twin across the edge, so every change is a rewriting of those
 * slots. The constructor must link the sides before it marks the inside, and mark it before it
 * flips slivers, as each step reads what the last one wrote. An insertion splits one triangle in
 * three and flips sides outwards until the neighbourhood is Delaunay again.
 */
#include "meshkit/planar/Triangulation.h"

#include <utility>

#include "meshkit/planar/ExactGeometry.h"

namespace Korva::MeshKit::Planar {
namespace {

/// Points this nearly on one circle are left as they are, so that rounding never flips for ever.
constexpr double kCocircular = 1e-9;
/// Heights below this are rounding errors.
constexpr double kFlatHeight = 1e-14;

/// The least height of a triangle; negative for a clockwise one.
double Height(Vec a, Vec b, Vec c) {
    // Twice the area over the longest side. A triangle with sides 3, 4 and 5 gives 12 / 5 = 2.4.
    return TwiceArea(a, b, c) / std::max({Length(b - a), Length(c - b), Length(a - c)});
}

}  // namespace

Triangulation::Triangulation(const EdgeGraph& graph) : m_tolerance(graph.tolerance) {
    double reach = 1;
    for (const EdgeGraph::Vertex& vertex : graph.vertices) {
        m_points.push_back(vertex.position);
        reach = std::max({reach, std::abs(vertex.position.x), std::abs(vertex.position.y)});
    }
    // The box reaches twice as far as the largest coordinate, so no vertex lies on its border:
    // with coordinates up to 30, its corners are at 60 and -60.
    for (const Vec corner : {Vec{-2, -2}, Vec{2, -2}, Vec{2, 2}, Vec{-2, 2}}) {
        m_points.push_back(reach * corner);
    }
    std::vector<Edge> edges;
    for (const EdgeGraph::Segment& segment : graph.segments) {
        edges.push_back(segment.ends);
    }
    for (const auto& corners : ConstrainedDelaunay(m_points, edges)) {
        for (const NodeIndex corner : corners) {
            m_sides.push_back({corner, kNone, false});
        }
    }
    m_inside.resize(m_sides.size() / 3);
    LinkSides(graph);
    MarkInside(graph);
    FlipSlivers();
}

void Triangulation::LinkSides(const EdgeGraph& graph) {
    std::vector<std::pair<std::uint64_t, Side>> byEdge;
    for (Side side = 0; side < m_sides.size(); ++side) {
        const std::uint64_t low = std::min(From(side), To(side));
        // Both directions of an edge get the same key, with the lower node in the upper half, so
        // sorting brings twins together. Sides on the border of the box find no partner and keep
        // `kNone`.
        byEdge.emplace_back(low << 32 | std::max(From(side), To(side)), side);
    }
    std::sort(byEdge.begin(), byEdge.end());
    for (std::size_t i = 1; i < byEdge.size(); ++i) {
        if (byEdge[i - 1].first != byEdge[i].first) continue;
        const Side a = byEdge[i - 1].second;
        const Side b = byEdge[i].second;
        // Twins run in opposite directions, so their two starts are the two ends of the edge.
        const bool constrained = graph.Find(From(a), From(b)) != nullptr;
        m_sides[a] = {From(a), b, constrained};
        m_sides[b] = {From(b), a, constrained};
    }
}

// Spreads inwards from the box, keeping track of the loops that have been crossed.
void Triangulation::MarkInside(const EdgeGraph& graph) {
    struct Visit {
        TriangleIndex triangle;
        bool inOutline;
        std::uint64_t voidKeys;
    };
    std::vector<Visit> pending;
    std::vector<bool> seen(TriangleCount());
    // A side without a twin is on the border of the box, and its triangle is outside the outline
    // and every void.
    for (Side side = 0; side < m_sides.size() && pending.empty(); ++side) {
        if (Twin(side) == kNone) pending.push_back({side / 3, false, 0});
    }
    while (!pending.empty()) {
        const Visit visit = pending.back();
        pending.pop_back();
        // A triangle may be queued from several sides before its turn comes; the first visit
        // settles it.
        if (seen[visit.triangle]) continue;
        seen[visit.triangle] = true;
        m_inside[visit.triangle] = visit.inOutline && visit.voidKeys == 0;
        for (const Side side : Sides(visit.triangle)) {
            if (Twin(side) == kNone) continue;
            Visit next{Twin(side) / 3, visit.inOutline, visit.voidKeys};
            if (IsConstrained(side)) {
                const EdgeGraph::Segment& segment = *graph.Find(From(side), To(side));
                next.inOutline ^= segment.outline;
                // Crossing a loop a second time cancels the first: a key of 4 is set on the way
                // in, and 4 ^ 4 = 0 on the way out.
                next.voidKeys ^= segment.voidKeys;
            }
            pending.push_back(next);
        }
    }
}

TriangleIndex Triangulation::Locate(Vec point, TriangleIndex start) const {
    return Walk(point, start, false);
}

TriangleIndex Triangulation::Reach(Vec point, TriangleIndex start) const {
    return Walk(point, start, true);
}

TriangleIndex Triangulation::Walk(Vec point, TriangleIndex start, bool stopAtConstraints) const {
    TriangleIndex triangle = start;
    std::uint32_t random = start;
    // The bound ends a walk that gets nowhere. The random numbers are seeded with `start`, so the
    // same query takes the same path each time.
    for (std::size_t step = 0; step < m_sides.size(); ++step) {
        // A walk that always tried the sides in one order could go round in a circle.
        random = random * 1664525 + 1013904223;
        Side side = 3 * triangle + (random >> 16) % 3;
        Side exit = kNone;
        bool blocked = false;
        for (int i = 0; i < 3 && exit == kNone; ++i, side = Next(side)) {
            if (TwiceArea(point, Start(side), End(side)) >= 0) continue;
            if (Twin(side) == kNone || (stopAtConstraints && IsConstrained(side))) {
                // A blocked side does not end the walk by itself, as another side that the point
                // lies beyond may still lead on.
                blocked = true;
            } else {
                exit = side;
            }
        }
        if (exit == kNone) return blocked ? kNone : triangle;
        triangle = Twin(exit) / 3;
    }
    return kNone;
}

// The link back from the twin is written too, so `data` must have one.
void Triangulation::MoveSide(const SideData& data, Side to) {
    m_sides[to] = data;
    m_sides[data.twin].twin = to;
}

void Triangulation::Join(Side a, NodeIndex from, Side b, NodeIndex to) {
    m_sides[a] = {from, b, false};
    m_sides[b] = {to, a, false};
}

void Triangulation::ReserveForMore(std::size_t points) {
    m_points.reserve(m_points.size() + points);
    m_sides.reserve(m_sides.size() + 6 * points);
}

bool Triangulation::Insert(Vec point, TriangleIndex t) {
    for (const Side side : Sides(t)) {
        // All three sides are tested before anything changes, so a refusal leaves no trace. The
        // triangle needs a neighbour across any side that the point is close to.
        if (TurnsLeft(Start(side), End(side), point, m_tolerance)) continue;
        // On a side is fine, so long as flipping that side leaves two sound triangles.
        const Vec beyond = Start(Previous(Twin(side)));
        if (IsConstrained(side) || !TurnsLeft(point, Start(side), beyond, m_tolerance) ||
            !TurnsLeft(beyond, End(side), point, m_tolerance)) {
            return false;
        }
    }

    const auto vertex = static_cast<NodeIndex>(m_points.size());
    const std::array<SideData, 3> outer{m_sides[3 * t], m_sides[3 * t + 1], m_sides[3 * t + 2]};
    // The first part reuses the slots of `t` and the others go at the end: with t = 5 among 10
    // triangles, they start at 15, 30 and 33. The count must be read before `m_inside` grows.
    const std::array<Side, 3> first{3 * t, 3 * TriangleCount(), 3 * TriangleCount() + 3};
    m_points.push_back(point);
    m_sides.resize(m_sides.size() + 6);
    m_inside.resize(m_inside.size() + 2, m_inside[t]);
    for (std::size_t i = 0; i < 3; ++i) {
        MoveSide(outer[i], first[i]);
        // Links the spoke from the end of outer side i to the new vertex with its twin in the next
        // part.
        Join(first[i] + 1, outer[(i + 1) % 3].from, first[(i + 1) % 3] + 2, vertex);
    }
    m_suspects.assign(first.begin(), first.end());
    RestoreDelaunay();
    return true;
}

bool Triangulation::ShouldFlip(Side side) const {
    if (IsConstrained(side)) return false;
    const Vec a = Start(side);
    const Vec b = End(side);
    const Vec near = Start(Previous(side));
    const Vec far = Start(Previous(Twin(side)));
    // The sine of the sum of the angles that face the side, which is negative beyond a half turn.
    const double nearCosine = Dot(a - near, b - near);
    const double farCosine = Dot(a - far, b - far);
    const double one = TwiceArea(near, a, b) * farCosine;
    const double other = TwiceArea(far, b, a) * nearCosine;
    // Facing angles of 100 degrees each add up to 200, whose sine is negative, so the side flips;
    // two of 80 give 160 and it stays.
    if (one + other >= -kCocircular * (std::abs(one) + std::abs(other))) return false;
    return TurnsLeft(near, a, far, m_tolerance) && TurnsLeft(far, b, near, m_tolerance);
}

// Every suspect is the first side of a triangle whose last corner is the new point.
void Triangulation::RestoreDelaunay() {
    m_ring.clear();
    while (!m_suspects.empty()) {
        const Side side = m_suspects.back();
        m_suspects.pop_back();
        if (!ShouldFlip(side)) {
            // A side that stays has the new point facing it, so what gathers here is the ring
            // round that point.
            m_ring.push_back(side);
            continue;
        }
        m_suspects.push_back(side);
        m_suspects.push_back(Flip(side));
    }
}

Side Triangulation::Flip(Side side) {
    const Side twin = Twin(side);
    const Side other = twin - twin % 3;
    // The outer sides are copied first, because the moves below overwrite their slots. `side` ends
    // up in the triangle on its start, `other` in the one on its end. The inside flags stay with
    // their slots, so both triangles should have the same one.
    const SideData toFar = m_sides[Next(twin)];
    const SideData fromFar = m_sides[Previous(twin)];
    const SideData toNear = m_sides[Next(side)];
    MoveSide(toFar, side);
    MoveSide(fromFar, other);
    MoveSide(toNear, other + 1);
    Join(Next(side), fromFar.from, other + 2, From(Previous(side)));
    return other;
}

// A Delaunay triangle can be too flat to survive rounding, where short segments lie in a row.
void Triangulation::FlipSlivers() {
    for (bool flipped = true; flipped;) {
        flipped = false;
        ForEachInsideSide([&](Side side) {
            const Vec a = Start(side);
            const Vec b = End(side);
            const Vec near = Start(Previous(side));
            if (IsConstrained(side) || TurnsLeft(a, b, near, m_tolerance)) return;
            const Vec far = Start(Previous(Twin(side)));
            const double before = std::min(Height(a, b, near), Height(b, a, far));
            const double after = std::min(Height(near, a, far), Height(near, far, b));
            // The lesser height must more than double, so that flips cannot undo each other for
            // ever. From 0.001 it has to pass 0.002; from anything below 1e-14, it has to pass
            // 2e-14.
            if (after <= 2 * std::max(before, kFlatHeight)) return;
            Flip(side);
            flipped = true;
        });
    }
}

}  // namespace Korva::MeshKit::Planar
