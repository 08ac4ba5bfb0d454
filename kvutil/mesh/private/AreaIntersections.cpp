// How an area meets another area.

#include <algorithm>
#include <cmath>
#include <optional>

#include "kvutil/mesh/private/Box.h"
#include "kvutil/mesh/private/Frame.h"
#include "kvutil/mesh/private/Intersections.h"
#include "kvutil/mesh/private/Lists.h"
#include "kvutil/mesh/private/Loops.h"
#include "kvutil/mesh/private/MemberRegions.h"
#include "kvutil/mesh/private/MeshSize.h"
#include "kvutil/mesh/private/Polygons.h"
#include "kvutil/mesh/private/Proximity.h"

namespace Korva::Util::Mesh {
namespace {

using Polyline = MeshRegion::Polyline;

/// Edges at a smaller angle have no definite crossing.
constexpr double kSmallestCrossingSine = 0.01;
// How far apart two `OriginalArea` values must be for size to decide the rank; below it, id and
// group decide.
constexpr double kEqualAreas = 1e-10;

/// A vertex of one member on the grid of another.
struct Mapped {
    // A vertex off the plane of `to` still gets a position there, so the position alone proves
    // nothing: a caller that hasn't established that the planes agree must test `offset` too.
    Mapped(const Vertex_2D& v, const Member& from, const Member& to) {
        vertex = to.to2D(from.to3D(v), &offset);
    }

    Vertex_2D vertex;
    long long offset = 0;  ///< From the other's plane, in grid units.
};

// An edge in model space with the sizes at its ends. The box is grown by the tolerance, so that an
// edge along an axis, whose box would be flat, still meets one passing just beside it.
struct Edge3D {
    Vertex_3D from;
    Vertex_3D to;
    Box box;
};

// Cross over dot gives the tangent of the angle between the planes, whichever way the axes point.
// Times the larger radius, it is how far the planes part at the rim: 0.001 × 5 is 0.005, and
// `tolerance.length` must be above that. At a right angle the quotient is infinite and the test
// fails.
bool Coplanar(const Member& a, const Member& b, const Tolerance& tolerance) {
    // Near 0, the arc cosine of the dot product would lose half the digits of the angle.
    const double tangent = Norm(Cross(a.axis3, b.axis3)) / std::abs(Dot(a.axis3, b.axis3));
    const double radius = FromGrid(std::max(a.boundingRadius, b.boundingRadius));
    // Both comparisons are strict, so with zero tolerances no pair is coplanar.
    return tolerance.length > std::abs(tangent * radius) &&
           Frame::Of(a).GridOffset(b.origin) < tolerance.grid;
}

// Offers each vertex of `a` to every region of `b`, and lets the size of `b` limit the vertex
// where it lies on `b`. The two must be different members, since the loop holds references into
// `a` while `b` changes.
void ShareCoplanarVertices(Member& a, Member& b) {
    for (MeshRegion& source : a.regions) {
        for (Vertex_2D& vertex : source.vertices) {
            const Vertex_2D shared = Mapped(vertex, a, b).vertex;
            for (MeshRegion& region : b.regions) {
                region.InsertVertex(shared);
                if (region.PointIsOnArea(shared.position)) Lower(vertex.meshSize, b.meshSize);
            }
        }
    }
}

// No common plane is assumed, so a vertex counts only within `tolerance` of the plane of `b`.
// Where `InsertVertex` gives a negative result, the region gets the vertex as a free point
// instead.
void ImportRegionVertices(const Member& a, Member& b, long long tolerance) {
    for (const MeshRegion& source : a.regions) {
        for (const Vertex_2D& vertex : source.vertices) {
            const Mapped mapped(vertex, a, b);
            if (mapped.offset > tolerance) continue;
            for (MeshRegion& region : b.regions) {
                if (region.InsertVertex(mapped.vertex) < 0) region.AddFreePoint(mapped.vertex);
            }
        }
    }
}

std::vector<Edge3D> RegionEdges3D(const Member& member, const MeshRegion& region, double margin) {
    return Map(GraphEdges(region), [&](const MeshRegion::IndexPair& pair) {
        const Vertex_3D from = member.to3D(region.vertices[pair[0]]);
        const Vertex_3D to = member.to3D(region.vertices[pair[1]]);
        return Edge3D{from, to, Box::Round(from.position, to.position).Grown(margin)};
    });
}

/// The point of each edge at which they cross, with the smaller of their sizes there.
std::optional<std::array<Vertex_3D, 2>> Crossing(const Edge3D& a, const Edge3D& b,
                                                 double tolerance) {
    if (!a.box.Meets(b.box)) return std::nullopt;
    // Edges running in opposite directions count as parallel too, as the norm has no sign. The
    // limit of 0.01 is an angle of about 0.57 degrees.
    const double sine =
        Norm(Cross(Unit(a.to.position - a.from.position), Unit(b.to.position - b.from.position)));
    if (sine < kSmallestCrossingSine) return std::nullopt;

    const Approach approach =
        NearestApproach(a.from.position, a.to.position, b.from.position, b.to.position);
    if (approach.distance > tolerance) return std::nullopt;

    // If one edge has sizes 0.2 and 0.6 and is met halfway, it gives 0.4; against 0.5 on the other
    // edge, both points get 0.4.
    const double size =
        std::min(Interpolate(a.from.meshSize, a.to.meshSize, approach.parameters[0]),
                 Interpolate(b.from.meshSize, b.to.meshSize, approach.parameters[1]));
    // The edges may pass each other within the tolerance, so each member gets the point on its own
    // edge.
    return std::array{Vertex_3D(approach.points[0], size), Vertex_3D(approach.points[1], size)};
}

// Entry r of `byRegion` belongs to region r, so the regions must keep their order and number
// between collecting and inserting.
void InsertIntoEachRegion(Member& member, const std::vector<std::vector<Vertex_3D>>& byRegion) {
    for (std::size_t r = 0; r < byRegion.size(); ++r) {
        for (const Vertex_3D& vertex : byRegion[r]) {
            member.regions[r].InsertVertex(member.to2D(vertex));
        }
    }
}

// The edges are copied out to model space first and the crossings inserted last, so what is found
// doesn't depend on the order in which the pairs are tried.
void InsertEdgeCrossings(Member& a, Member& b, long long tolerance) {
    const double distance = FromGrid(tolerance);
    const auto edgesOf = [distance](const Member& m) {
        return Map(m.regions, [&](const MeshRegion& r) { return RegionEdges3D(m, r, distance); });
    };
    const auto aEdges = edgesOf(a);
    const auto bEdges = edgesOf(b);

    std::vector<std::vector<Vertex_3D>> aCrossings(aEdges.size());
    std::vector<std::vector<Vertex_3D>> bCrossings(bEdges.size());
    const auto collect = [&](std::size_t i, std::size_t j) {
        for (const Edge3D& aEdge : aEdges[i]) {
            for (const Edge3D& bEdge : bEdges[j]) {
                if (const auto crossing = Crossing(aEdge, bEdge, distance)) {
                    aCrossings[i].push_back((*crossing)[0]);
                    bCrossings[j].push_back((*crossing)[1]);
                }
            }
        }
    };
    for (std::size_t i = 0; i < aEdges.size(); ++i) {
        for (std::size_t j = 0; j < bEdges.size(); ++j) {
            collect(i, j);
        }
    }
    InsertIntoEachRegion(a, aCrossings);
    InsertIntoEachRegion(b, bCrossings);
}

/// Gives `a` the outline edges of `b` that lie in its plane, and the points where the segments of
/// `b` pass through it.
void ImportPlanarEdges(Member& a, const Member& b, long long tolerance) {
    const Frame plane = Frame::Of(a);
    for (const MeshRegion& source : b.regions) {
        for (const auto& [i, j] : LoopEdges(source.outline)) {
            const Mapped p(source.vertices[i], b, a);
            const Mapped q(source.vertices[j], b, a);
            // Both ends must lie in the plane, and the edge must still be longer than the
            // tolerance on the grid of `a`.
            if (p.offset <= tolerance && q.offset <= tolerance &&
                Distance(p.vertex.position, q.vertex.position) > static_cast<double>(tolerance)) {
                a.AddSegment({p.vertex, q.vertex});
            }
        }

        for (const auto& [i, j] : source.segments) {
            const Vec3<double> p = b.to3D(source.vertices[i]).position;
            const Vec3<double> q = b.to3D(source.vertices[j]).position;
            // A segment lying in the plane has no single crossing point.
            if (plane.GridOffset(p) < tolerance && plane.GridOffset(q) < tolerance) continue;
            // With ends 1 above and 3 below the plane, the crossing is a quarter of the way from
            // `p`.
            const auto point = PlaneCrossing(p, plane.Offset(p), q, plane.Offset(q));
            if (!point) continue;

            const Vertex_2D vertex = a.to2D(Vertex_3D(*point, b.meshSize));
            // The plane reaches beyond the area of `a`, so a crossing outside the area is
            // discarded.
            if (!OnArea(a, vertex.position)) continue;
            for (MeshRegion& region : a.regions) {
                region.InsertVertex(vertex);
            }
        }
    }
}

/// The two points where the plane of `other` cuts the bounding circle of `member`.
std::optional<std::array<Vec3<double>, 2>> Chord(const Member& member, const Member& other) {
    const Vec3<double> along = Cross(member.axis3, other.axis3);
    const double sine = Norm(along);
    // Going one unit within the member's plane, square to the common line, changes the offset from
    // the other plane by the sine of the angle between them. At 30 degrees, an origin 1 away from
    // the other plane is therefore 2 from the line; with a radius of 2.5, the half chord is √(6.25
    // − 4) = 1.5.
    const double distance = -other.OffsetFromPoint(member.origin) / sine;
    const double radius = FromGrid(member.boundingRadius);
    // Written as a negation so that NaN, from parallel planes that coincide, is turned away along
    // with an infinite distance.
    if (!(std::abs(distance) < radius)) return std::nullopt;

    const Vec3<double> direction = along / sine;
    const Vec3<double> middle = member.origin + distance * Cross(direction, member.axis3);
    const Vec3<double> half = std::sqrt(radius * radius - distance * distance) * direction;
    return std::array{middle - half, middle + half};
}

std::vector<Polyline> ClipToRegions(const Member& member, const std::vector<Polyline>& segments) {
    std::vector<Polyline> pieces;
    for (const Polyline& segment : segments) {
        for (const MeshRegion& region : member.regions) {
            Append(pieces, region.ClipSegment(segment));
        }
    }
    return pieces;
}

/// The line where the two planes meet, as far as it lies in both members.
std::vector<std::vector<Vertex_3D>> IntersectionSegments(const Member& a, const Member& b,
                                                         long long tolerance) {
    const auto chord = Chord(a, b);
    // The chord of `b` serves only as a test: if the plane of `a` misses the circle of `b`, there
    // is nothing to clip.
    if (!chord || !Chord(b, a)) return {};

    const Polyline line{{a.to2D((*chord)[0]), a.meshSize}, {a.to2D((*chord)[1]), a.meshSize}};
    if (Distance(line[0].position, line[1].position) <= static_cast<double>(tolerance)) return {};
    // Clipped in `a` first, then projected to `b` and clipped there, so what remains lies in both.
    // It is returned in model space for either member to take.
    return b.to3D(ClipToRegions(b, a.ProjectToMember(ClipToRegions(a, {line}), b)));
}

// Changes only `a`, so the caller runs it both ways: with sizes 0.5 and 0.2 at one place, one of
// the two calls brings the 0.5 down to 0.2.
void MatchCoincidentMeshSizes(Member& a, const Member& b, long long tolerance) {
    for (MeshRegion& source : a.regions) {
        for (Vertex_2D& vertex : source.vertices) {
            const Mapped mapped(vertex, a, b);
            if (mapped.offset > tolerance) continue;
            for (const MeshRegion& region : b.regions) {
                if (int index = 0; region.VertexExistsAt(mapped.vertex.position, index)) {
                    Lower(vertex.meshSize, region.vertices[index].meshSize);
                }
            }
        }
    }
}

/// The outlines of `member` on the grid of `target`.
std::vector<Polyline> OutlinesIn(const Member& member, const Member& target) {
    return member.ProjectToMember(
        Map(member.regions, [](const MeshRegion& r) { return r.VertexPath(r.outline); }), target);
}

/// Whether the outlines of `outer` leave nothing of `inner` outside.
bool Surrounds(const Member& outer, const Member& inner) {
    // Only outlines are compared, on the grid of `inner`. Voids aren't subtracted, so a ring
    // surrounds whatever lies in its opening.
    const auto loops = [&](const Member& member) {
        ClipperLib::Paths paths;
        for (const Polyline& outline : OutlinesIn(member, inner)) {
            Append(paths, Oriented(Positions(outline), ClipperLib::pftNonZero));
        }
        return paths;
    };
    return RegionsOfDifference(inner, loops(inner), loops(outer)).empty();
}

/// Whether `a` lies round `b` as a balcony round a floor, so that its outline would cut all of `b`
/// away.
bool RingsRound(const Member& a, const Member& b) {
    // Two areas with the same outline surround each other, and the last condition keeps either
    // from counting as a ring.
    const auto hasVoids = [](const MeshRegion& region) { return !region.voids.empty(); };
    return std::any_of(a.regions.begin(), a.regions.end(), hasVoids) && Surrounds(a, b) &&
           !Surrounds(b, a);
}

/// The smaller area comes first.
bool RanksBefore(const Member& a, const Member& b) {
    // Of equal areas the higher id comes first, and within one id the lower group: id 7 goes
    // before id 4.
    if (std::abs(a.OriginalArea() - b.OriginalArea()) >= kEqualAreas) {
        return a.OriginalArea() < b.OriginalArea();
    }
    return a.id != b.id ? a.id > b.id : a.group < b.group;
}

/// Whether, of two areas in one plane, `a` keeps their overlap.
bool KeepsOverlap(const Member& a, const Member& b) {
    // A cutter keeps the overlap whatever its size, and `a` does if both are cutters. Otherwise
    // the smaller area keeps it, unless it is a ring round the larger: a balcony of 20 round a
    // floor of 100 gives way to the floor.
    if (a.cutter || b.cutter) return a.cutter;
    return RanksBefore(a, b) ? !RingsRound(a, b) : RingsRound(b, a);
}

void IntersectCoplanar(Member& m1, Member& m2, long long tolerance) {
    // Vertices are exchanged and crossings inserted before anything is cut, so that both members
    // already have points along the border that the cut creates.
    ShareCoplanarVertices(m1, m2);
    ShareCoplanarVertices(m2, m1);
    InsertEdgeCrossings(m1, m2, tolerance);

    const bool firstKeeps = KeepsOverlap(m1, m2);
    Member& receiver = firstKeeps ? m2 : m1;
    // The keeper's outlines cut without regard to its voids, which is why `KeepsOverlap` must not
    // choose a ring round the receiver.
    for (Polyline& outline : OutlinesIn(firstKeeps ? m1 : m2, receiver)) {
        receiver.AddCutout(std::move(outline));
    }
}

void IntersectAtAnAngle(Member& m1, Member& m2, long long tolerance) {
    ImportRegionVertices(m1, m2, tolerance);
    ImportRegionVertices(m2, m1, tolerance);
    InsertEdgeCrossings(m1, m2, tolerance);
    ImportPlanarEdges(m1, m2, tolerance);
    ImportPlanarEdges(m2, m1, tolerance);

    // Found once, before either member receives it, so that both get their segments from the same
    // model points.
    const auto segments = IntersectionSegments(m1, m2, tolerance);
    m2.AddSegments(m2.to2D(segments));
    m1.AddSegments(m1.to2D(segments));
}

}  // namespace

void intersect2D2D(Member& m1, Member& m2, const Tolerance& tolerance) {
    if (Coplanar(m1, m2, tolerance)) {
        IntersectCoplanar(m1, m2, tolerance.grid);
    } else if (m1.cutter || m2.cutter) {
        // A cutter acts only within its own plane; at an angle neither member changes, not even in
        // its mesh sizes.
        return;
    } else {
        IntersectAtAnAngle(m1, m2, tolerance.grid);
    }
    // Comes last because the steps above insert vertices, and these have to agree in size too.
    MatchCoincidentMeshSizes(m1, m2, tolerance.grid);
    MatchCoincidentMeshSizes(m2, m1, tolerance.grid);
}

}  // namespace Korva::Util::Mesh
