// The operations of MeshRegion that clip segments and work them into the graph.

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <numeric>
#include <optional>

#include "kvutil/mesh/MeshRegion.h"
#include "kvutil/mesh/private/Grid.h"
#include "kvutil/mesh/private/Lists.h"
#include "kvutil/mesh/private/Loops.h"
#include "kvutil/mesh/private/MeshSize.h"
#include "kvutil/mesh/private/Polygons.h"
#include "kvutil/mesh/private/RegionIndex.h"
#include "kvutil/mesh/private/SegmentOverlap.h"

namespace Korva::Util::Mesh {
namespace {

using Polyline = MeshRegion::Polyline;

/// Beyond the tolerance, in grid units, for the rounding of distances.
constexpr double kBoxMargin = 2;

/// The box round two points of the grid.
struct PlanBox {
    double left;
    double bottom;
    double right;
    double top;

    static PlanBox Of(const IntPoint& a, const IntPoint& b) {
        const Vec2<double> p = ToVec2(a);
        const Vec2<double> q = ToVec2(b);
        return {std::min(p.x, q.x), std::min(p.y, q.y), std::max(p.x, q.x), std::max(p.y, q.y)};
    }

    // Grows the box on all four sides, so a box from 0 to 10 grown by 7 runs from -7 to 17.
    PlanBox Grown(double by) const { return {left - by, bottom - by, right + by, top + by}; }

    // Boxes that merely touch count as meeting, so a doubtful edge goes on to the exact test.
    bool Meets(const PlanBox& other) const {
        return other.left <= right && left <= other.right && other.bottom <= top &&
               bottom <= other.top;
    }
};

// Reads the first two points without a check, so callers must rule out shorter polylines.
double LengthSquared(const Polyline& segment) {
    return DistanceSquared(segment[0].position, segment[1].position);
}

// Takes the removals away one after another, each from all the pieces left by those before. With a
// small tolerance, a segment from 0 to 10 less 2..4 becomes 0..2 and 4..10; less 6..7 as well, it
// becomes 0..2, 4..6 and 7..10. Nothing is left where the removals cover it all.
std::vector<Polyline> Without(const Polyline& segment, const std::vector<Polyline>& removals,
                              long long toleranceSquared) {
    if (segment.size() < 2) return {};
    std::vector<Polyline> pieces{segment};
    for (const Polyline& removal : removals) {
        std::vector<Polyline> rest;
        for (const Polyline& piece : pieces) {
            Append(rest, SplitOverlappingSegments({piece[0], piece[1]}, {removal[0], removal[1]},
                                                  toleranceSquared, true));
        }
        pieces = std::move(rest);
    }
    return pieces;
}

}  // namespace

std::vector<Polyline> MeshRegion::EdgeSegmentsCoincidentWithSegment(const Polyline& segment) const {
    std::vector<Polyline> pieces;
    if (segment.size() < 2) return pieces;
    // An edge shares nothing with the segment unless it comes within the tolerance of its box.
    const double reach = std::sqrt(static_cast<double>(toleranceSquared)) + kBoxMargin;
    // With a squared tolerance of 25 the box grows by 5 plus the margin of 2. It is only a quick
    // filter; the overlap itself is decided below.
    const PlanBox near = PlanBox::Of(segment[0].position, segment[1].position).Grown(reach);
    const auto visit = [&](int a, int b) {
        if (!near.Meets(PlanBox::Of(vertices[a].position, vertices[b].position))) return;
        const auto shared = SplitOverlappingSegments(
            {segment[0], segment[1]}, {vertices[a], vertices[b]}, toleranceSquared, false);
        // A shared stretch no longer than the tolerance is mere contact, such as an edge that
        // crosses the segment or meets its end.
        if (!shared.empty() && LengthSquared(shared[0]) > static_cast<double>(toleranceSquared)) {
            pieces.push_back(shared[0]);
        }
    };
    ForEachLoopEdge(outline, visit);  // in the order of `ExternalEdges`
    for (const int loop : VoidsNear({segment})) {
        ForEachLoopEdge(voids[loop], visit);
    }
    return pieces;
}

std::vector<int> MeshRegion::VoidsNear(const std::vector<Polyline>& pieces) const {
    std::vector<int> near;
    if (const RegionIndex* regionIndex = Index()) {
        for (const Polyline& piece : pieces) {
            if (piece.size() < 2) continue;
            regionIndex->VisitVoidsNear(piece.front().position, piece.back().position,
                                        [&](int loop) { near.push_back(loop); });
        }
        // Several pieces may report the same void. Sorting brings the repeats together for
        // `unique` and gives the order in which the voids are visited without an index.
        std::sort(near.begin(), near.end());
        near.erase(std::unique(near.begin(), near.end()), near.end());
    } else {
        near.resize(voids.size());
        std::iota(near.begin(), near.end(), 0);
    }
    return near;
}

std::vector<Polyline> MeshRegion::SegmentsExcludingEdgeSegments(const Polyline& segment) const {
    return Without(segment, EdgeSegmentsCoincidentWithSegment(segment), toleranceSquared);
}

/// Where a piece is cut at an edge, short of a vertex that it passes within the tolerance: the
/// vertex at which its own end lies on that edge, or an end of that edge. At a narrow angle the cut
/// may lie far beyond the tolerance from that vertex, since a grid unit across is many along, and
/// it would leave an edge hardly longer than the tolerance beside it. The piece ends at the vertex.
bool MeshRegion::ReachesVertexAlongEdge(IntPoint cut, const Polyline& piece,
                                        const std::vector<Polyline>& pieces, int& index) const {
    const auto onEdge = [&](const IntPoint& point, const IndexPair& edge) {
        return PointNearSegment(point, vertices[edge[0]].position, vertices[edge[1]].position,
                                toleranceSquared) != Place::Off;
    };
    const Vec2<double> along = ToVec2(piece[1].position) - ToVec2(piece[0].position);
    // Compares the distance to the piece's endless line, with both sides multiplied by the squared
    // length to avoid a division. For a piece along (100, 0) and a vertex offset by (40, 3), the
    // cross product is 300, so 90000 is held against the squared tolerance times 10000: a
    // tolerance of 3 is just enough.
    const auto nearLine = [&](int vertex) {
        const double cross =
            Cross(along, ToVec2(vertices[vertex].position) - ToVec2(piece[0].position));
        return cross * cross <= static_cast<double>(toleranceSquared) * Dot(along, along);
    };
    double nearest = std::numeric_limits<double>::infinity();
    // Among all candidates the one nearest the cut wins, and the first of equals stays.
    const auto consider = [&](int vertex) {
        const double distance = DistanceSquared(vertices[vertex].position, cut);
        if (distance < nearest) {
            nearest = distance;
            index = vertex;
        }
    };
    const auto alongEdge = [&](const IndexPair& edge) {
        for (const int end : edge) {
            if (nearLine(end)) consider(end);
        }
        // The ends of the pieces before clipping count, not the cut ones: they show where the
        // piece was meant to meet this edge.
        for (const Polyline& original : pieces) {
            for (const Vertex_2D& end : original) {
                int vertex = -1;
                if (onEdge(end.position, edge) && VertexExistsAt(end.position, vertex)) {
                    consider(vertex);
                }
            }
        }
    };
    int loop = 0;
    int edge = 0;
    // The cut may lie on the outline and on a void at once, so both edges offer candidates. If
    // neither does, `nearest` stays infinite and the cut is left where it is.
    if (PointIsOnOutline(cut, edge)) alongEdge({outline[edge], Next(outline, edge)});
    if (PointIsOnVoid(cut, loop, edge)) alongEdge({voids[loop][edge], Next(voids[loop], edge)});
    return nearest < std::numeric_limits<double>::infinity();
}

// Clips the pieces against the outline and the voids near them, then moves the cut ends onto
// vertices so that the graph gets no second vertex beside an existing one.
std::vector<Polyline> MeshRegion::PiecesInside(const std::vector<Polyline>& pieces) const {
    ClipperLib::Paths boundary{ClipperPath(outline)};
    for (const int near : VoidsNear(pieces)) {
        const std::vector<int>& loop = voids[near];
        const auto reached = [&](const Polyline& piece) {
            return LoopReaches(vertices, loop, piece[0].position, piece[1].position);
        };
        // One piece that reaches the void is enough, since all pieces are clipped together against
        // one boundary.
        if (std::any_of(pieces.begin(), pieces.end(), reached))
            boundary.push_back(ClipperPath(loop));
    }
    const auto lines = Map(pieces, [](const Polyline& piece) {
        return ClipperLib::Path{piece[0].position, piece[1].position};
    });

    std::vector<Polyline> inside;
    for (const ClipperLib::Path& path : ClipLines(lines, boundary)) {
        // Clipping returns bare positions, so the size starts at 0, meaning none; `ClipSegment`
        // works out the sizes later.
        Polyline piece{{path.front(), 0}, {path.back(), 0}};
        if (LengthSquared(piece) < static_cast<double>(toleranceSquared)) continue;

        // Both ends are judged against the piece as clipped. Otherwise moving the first end would
        // tilt the line used for the second.
        const Polyline clipped = piece;
        IndexPair ends{-1, -1};
        for (const int end : {0, 1}) {
            if (VertexExistsAt(piece[end].position, ends[end]) ||
                ReachesVertexAlongEdge(piece[end].position, clipped, pieces, ends[end])) {
                piece[end] = vertices[ends[end]];
            }
        }
        // An end that found no vertex is still -1. With both ends on vertices, a piece that
        // repeats a known edge or segment is dropped.
        if (!EdgeExistsBetween(ends[0], ends[1])) inside.push_back(std::move(piece));
    }
    return inside;
}

// Stretches along edges are taken out first, so that only the rest is clipped. Clipping a line
// that runs along the boundary would leave its result to rounding.
std::vector<Polyline> MeshRegion::ClipSegment(const Polyline& segment) const {
    std::vector<Polyline> pieces = EdgeSegmentsCoincidentWithSegment(segment);
    const std::vector<Polyline> rest = Without(segment, pieces, toleranceSquared);
    if (rest.empty()) return pieces;

    Append(pieces, PiecesInside(rest));
    for (Polyline& piece : pieces) {
        for (Vertex_2D& end : piece) {
            // Sizes come from the whole segment and not from the piece. With 100 and 300 at the
            // segment's ends, a cut halfway gets 200, which the next step lowers to the region's
            // size if that is 150.
            end.meshSize = MeshSizeOnSegment(segment[0], segment[1], end);
            SetVertexMeshSize(end);
        }
    }
    return pieces;
}

std::optional<std::array<double, 2>> MeshRegion::CrossingParameters(IndexPair first,
                                                                    IndexPair second) const {
    constexpr double kParallel = 1e-10;

    // Segments that share a vertex meet there already, and rounding must not add a crossing next
    // to it.
    for (const int end : first) {
        if (end == second[0] || end == second[1]) return std::nullopt;
    }
    const Vertex_2D& a = vertices[first[0]];
    const Vertex_2D& b = vertices[first[1]];
    const Vertex_2D& c = vertices[second[0]];
    const Vertex_2D& d = vertices[second[1]];
    const Vec2<double> ab = ToVec2(b.position) - ToVec2(a.position);
    const Vec2<double> ac = ToVec2(c.position) - ToVec2(a.position);
    const Vec2<double> cd = ToVec2(d.position) - ToVec2(c.position);
    const double denominator = Cross(ab, cd);
    if (std::abs(denominator) < kParallel) return std::nullopt;

    // For a segment from (0, 0) to (10, 0) and one from (4, -5) to (4, 5), the denominator is 100,
    // t is 40 / 100 = 0.4 and u is 50 / 100 = 0.5.
    const double t = Cross(ac, cd) / denominator;
    const double u = Cross(ac, ab) / denominator;
    // Both bounds are strict, so meeting exactly at an end is no crossing. Written as a negation,
    // the test also turns away values that are not numbers.
    if (!(t > 0 && t < 1 && u > 0 && u < 1)) return std::nullopt;
    return std::array{t, u};
}

bool MeshRegion::SegmentsIntersect(IndexPair first, IndexPair second, int& vertex) const {
    const std::optional<std::array<double, 2>> crossing = CrossingParameters(first, second);
    if (!crossing) return false;
    const auto [t, u] = *crossing;
    const Vertex_2D& a = vertices[first[0]];
    const Vertex_2D& b = vertices[first[1]];
    const Vertex_2D& c = vertices[second[0]];
    const Vertex_2D& d = vertices[second[1]];
    // Position and size are worked out before the append, because growing `vertices` may
    // invalidate the references above.
    const Vec2<double> at = ToVec2(a.position) + t * (ToVec2(b.position) - ToVec2(a.position));
    // The finer of the two segments decides: 200 on one and 150 on the other give 150.
    const double size =
        std::min(Interpolate(c.meshSize, d.meshSize, u), Interpolate(a.meshSize, b.meshSize, t));
    vertex = AppendVertex({at.x, at.y, size});
    return true;
}

bool MeshRegion::AddSegment(IndexPair pair) {
    const auto [a, b] = pair;
    // Comes first because the next test reads both positions.
    if (std::min(a, b) < 0 || std::max(a, b) >= std::ssize(vertices)) return false;
    // This also turns away a pair of equal indices, whose distance is 0.
    if (DistanceSquared(vertices[a].position, vertices[b].position) <=
            static_cast<double>(toleranceSquared) ||
        EdgeExistsBetween(a, b)) {
        return false;
    }
    segments.push_back(pair);
    if (RegionIndex* regionIndex = Index()) regionIndex->SegmentAdded();
    return true;
}

/// The vertex at which two segments cross, or -1. On the grid, segments that only touch or that run
/// along each other often cross by a unit or two; that must not make a second vertex beside one.
int MeshRegion::CrossingVertex(IndexPair first, IndexPair second) {
    int index = -1;
    if (!SegmentsIntersect(first, second, index)) return -1;

    // The crossing is copied and taken out again before the search, which would otherwise find the
    // crossing itself.
    const Vertex_2D crossing = vertices.back();
    RemoveLastVertex();
    if (VertexExistsAt(crossing.position, index)) return index;
    // With no vertex at the crossing, an end that lies on the other segment means that the two
    // only touch, and nothing is split.
    for (const int end : {0, 1}) {
        if (PointIsOnPair(vertices[first[end]].position, second) ||
            PointIsOnPair(vertices[second[end]].position, first)) {
            return -1;
        }
    }
    return AppendVertex(crossing);
}

void MeshRegion::SplitSegmentsCrossedBy(IndexPair pair) {
    // A segment that crosses the pair lies near it; where none does, nothing would change.
    if (const RegionIndex* regionIndex = Index()) {
        // `CrossingParameters` adds no vertex, so this trial leaves the region unchanged. It
        // spares the rebuilding of the list and of the index when nothing crosses.
        bool crossed = false;
        regionIndex->VisitSegmentsNear(
            vertices[pair[0]].position, vertices[pair[1]].position, [&](IndexPair segment) {
                crossed = crossed || CrossingParameters(pair, segment).has_value();
            });
        if (!crossed) return;
    }
    std::vector<IndexPair> whole;
    std::vector<IndexPair> halves;
    for (const IndexPair& segment : segments) {
        // May append to `vertices` but leaves `segments` alone, so the loop over them stays valid.
        const int crossing = CrossingVertex(pair, segment);
        if (crossing < 0) {
            whole.push_back(segment);
        } else {
            halves.push_back({segment[0], crossing});
            halves.push_back({crossing, segment[1]});
        }
    }
    // The split segments must be gone before their halves are added. If {3, 8} is crossed at its
    // own vertex 8, the halves are {3, 8} and {8, 8}: the first would be refused as existing if
    // the old segment were still listed, and the second is refused for its length.
    segments = std::move(whole);
    if (RegionIndex* regionIndex = Index()) regionIndex->SegmentsReplaced();
    for (const IndexPair& half : halves) {
        AddSegment(half);
    }
}

/// The vertices on `piece`, in order from one of its ends to the other.
std::vector<int> MeshRegion::VerticesAlong(const Polyline& piece, IndexPair ends) const {
    // The map sorts by the position along the piece, from 0 at the first end to 1 at the second,
    // so the order in which vertices are considered does not affect the chain's order.
    std::map<double, int> chain{{0.0, ends[0]}, {1.0, ends[1]}};
    const auto consider = [&](int index) {
        double t = 0;
        if (PointNearSegment(vertices[index].position, piece[0].position, piece[1].position,
                             toleranceSquared, &t) == Place::Inside) {
            // Of two vertices at exactly the same place along the piece, the one considered later
            // replaces the other.
            chain[t] = index;
        }
    };
    if (const RegionIndex* regionIndex = Index()) {
        // In the order of the vertices, so that of two at one place the later wins as below.
        std::vector<int> near;
        regionIndex->VisitVerticesAlong(piece[0].position, piece[1].position,
                                        [&](int index) { near.push_back(index); });
        std::sort(near.begin(), near.end());
        std::for_each(near.begin(), near.end(), consider);
    } else {
        for (int index = 0; index < std::ssize(vertices); ++index)
            consider(index);
    }
    return Map(chain, [](const auto& link) { return link.second; });
}

std::vector<MeshRegion::IndexPair> MeshRegion::AddSegment(const Polyline& segment) {
    const auto tooShort = [this](const Polyline& piece) {
        return piece.size() < 2 || LengthSquared(piece) < static_cast<double>(toleranceSquared);
    };
    std::vector<IndexPair> pairs;
    if (tooShort(segment)) return pairs;

    // All pieces are worked out on the graph as it was before this segment; adding one may then
    // split edges that a later piece meets.
    for (const Polyline& piece : ClipSegment(segment)) {
        if (tooShort(piece)) continue;

        // The braces evaluate from left to right, so the first end gets its index before the
        // second.
        const IndexPair ends{AddVertex(piece[0], true), AddVertex(piece[1], true)};
        // The piece may have shrunk to one vertex or match a known edge. The pair is reported, but
        // nothing is added.
        if (ends[0] == ends[1] || EdgeExistsBetween(ends[0], ends[1])) {
            pairs.push_back(ends);
            continue;
        }
        // Has to come before the chain is collected, since the vertices made at the crossings must
        // become links of it.
        SplitSegmentsCrossedBy(ends);
        const std::vector<int> chain = VerticesAlong(piece, ends);
        for (std::size_t k = 1; k < chain.size(); ++k) {
            // The pair is reported even if `AddSegment` refuses it, for instance because an edge
            // already joins the two vertices.
            pairs.push_back({chain[k - 1], chain[k]});
            AddSegment(pairs.back());
        }
    }
    return pairs;
}

}  // namespace Korva::Util::Mesh
