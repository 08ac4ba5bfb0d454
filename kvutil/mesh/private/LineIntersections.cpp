// How a line meets an area, and another line.

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>

#include "kvutil/mesh/private/Box.h"
#include "kvutil/mesh/private/Frame.h"
#include "kvutil/mesh/private/Intersections.h"
#include "kvutil/mesh/private/Lists.h"
#include "kvutil/mesh/private/MemberRegions.h"
#include "kvutil/mesh/private/MeshSize.h"
#include "kvutil/mesh/private/Polygons.h"
#include "kvutil/mesh/private/Proximity.h"

namespace Korva::Util::Mesh {
namespace {

using Polygon = std::vector<Vertex_2D>;

/// Between the third axes of a line and an area that act compositely.
constexpr double kLargestCompositeAngle = std::numbers::pi / 180;

// `isNode` is set here and not by the embedded segments' end points, so only vertices built for a
// piercing or a line crossing carry the mark.
Vertex_poly3D Node(const Vec3<double>& position, double meshSize, double lineMeshSize) {
    Vertex_poly3D node({position, meshSize}, lineMeshSize);
    node.isNode = true;
    return node;
}

/// Where a segment of a line passes through the plane of an area.
struct Piercing {
    Vertex_3D point;
    // The whole vector from the segment's first end to its second, not scaled to unit length.
    Vec3<double> direction;

    /// Where a point of the line's section, carried along the line, arrives in the plane.
    Vertex_2D Project(const Member& area, const Vec3<double>& sectionPoint) const {
        // Section points are offsets from the line's axis, so the piercing point is added first.
        // Projecting along the line instead of square to the plane stretches the outline of an
        // inclined member, as a slanted cut through it would.
        return area.to2D(Vertex_3D(point.position + sectionPoint, point.meshSize), direction);
    }
};

/// The outline of the line's section in the area; empty if the section leaves no mark there.
Polygon Footprint(const Member& area, const Member& line, const Piercing& piercing) {
    const SurfaceRecord& section = line.section;
    // Fewer than three hull corners enclose no area. An ordinary line marks only an area with
    // `rigidSection`, while a cutter marks any area.
    if (section.hull.size() < 3 || !(line.cutter || area.rigidSection)) return {};
    return Map(section.hull, [&](const SectionCorner& corner) {
        // A hull corner holds no coordinates, only the indices of a polyline and of a point in it;
        // `at` throws if they don't match the section.
        return piercing.Project(area, section.polylines.at(corner.polyline).at(corner.point));
    });
}

// Top-level children of the tree are outer contours, so one child is enough to show shared
// surface. An outline that only touches the border along an edge or at a point encloses nothing
// and doesn't count.
bool Overlaps(const Member& area, const Polygon& footprint) {
    if (footprint.empty()) return false;
    ClipperLib::PolyTree overlap;
    CombinePolygons(ClipperLib::ctIntersection, OrientedLoops(area.regions),
                    Oriented(Positions(footprint), ClipperLib::pftEvenOdd), ToleranceSquared(area),
                    overlap);
    return overlap.ChildCount() > 0;
}

/// Queues the section as cutouts of the area, and returns it as it lies there.
SurfaceRecord CutSection(Member& area, const SurfaceRecord& section, const Piercing& piercing) {
    SurfaceRecord placed = section;
    ClipperLib::Paths projected;
    for (std::vector<Vec3<double>>& polyline : placed.polylines) {
        ClipperLib::Path& path = projected.emplace_back();
        for (Vec3<double>& point : polyline) {
            // Each point is used twice: its grid position goes into the path to be cut, and that
            // same rounded position, turned back to 3D, replaces the point in the copy. The
            // returned section therefore lies in the plane and matches the coordinates handed to
            // Clipper.
            const Vertex_2D inPlane = piercing.Project(area, point);
            path.push_back(inPlane.position);
            point = area.to3D(inPlane).position;
        }
    }

    ClipperLib::Paths united;
    // With even-odd filling, a spot inside two loops counts as outside. The two loops of a tube
    // thus stay two paths, and each is passed on as a cutout of its own.
    ClipperLib::SimplifyPolygons(projected, united, ClipperLib::pftEvenOdd);
    for (const ClipperLib::Path& path : united) {
        area.AddCutout(
            Map(path, [&](const IntPoint& p) { return Vertex_2D(p, piercing.point.meshSize); }));
    }
    return placed;
}

void Pierce(Member& area, const Member& line, const Piercing& piercing, LineFindings& findings) {
    const Vertex_2D centre(area.to2D(piercing.point.position), area.meshSize);
    const Polygon footprint = Footprint(area, line, piercing);
    // The point is tried first, and the costlier overlap is computed only if it is refused with a
    // negative result. A column whose axis runs just beside a slab's edge still counts when part
    // of its section covers the slab.
    if (area.AddFreePoint(centre) < 0 && !Overlaps(area, footprint)) return;

    if (!line.cutter) {
        findings.vertices.push_back(Node(piercing.point.position, area.meshSize, line.meshSize));
        // The line is no cutter here, so a footprint that isn't empty also means that the area has
        // `rigidSection`.
        if (!footprint.empty()) area.AddRigidCutout(footprint, centre);
    } else if (!footprint.empty()) {
        findings.surfaces.push_back(CutSection(area, line.section, piercing));
    }
}

/// Adds a segment that lies in the area's plane.
void Embed(Member& area, const Member& line, int areaIndex, const Polygon& segment,
           LineFindings& findings) {
    // The ends go in before the `noLineSegments` test, so such an area still receives both points,
    // though the line gets no segments back.
    for (const Vertex_2D& end : segment) {
        area.AddFreePoint(end);
    }
    if (area.noLineSegments) return;

    // The result runs parallel to `area.regions`, and its index pairs refer to the vertices of
    // that region. Reading the positions back from there gives the line the area's own
    // coordinates, not the ones it came with.
    const auto edgesByRegion = area.AddSegment(segment);
    for (std::size_t r = 0; r < edgesByRegion.size(); ++r) {
        const auto onLine = [&](int index) {
            return Vertex_poly3D(area.to3D(area.regions[r].vertices[index]), line.meshSize);
        };
        for (const auto& [from, to] : edgesByRegion[r]) {
            findings.segments.push_back({onLine(from), onLine(to)});
        }
    }

    // Rounding can push the dot product of two equal unit axes slightly above 1, where `acos`
    // yields NaN and the comparison would fail; the clamp prevents that. The limit is one degree,
    // and opposite axes, at 180 degrees, don't qualify.
    if (line.composite && area.composite && !edgesByRegion.empty() &&
        std::acos(std::clamp(Dot(line.axis3, area.axis3), -1.0, 1.0)) < kLargestCompositeAngle) {
        findings.compositePartners.push_back(areaIndex);
    }
}

/// Gives the line's vertex the smaller of its size and that of the area's vertex at its place, and
/// with `update` the area's vertex too.
void MatchVertexMeshSize(Member& area, Vertex_poly3D& vertex, bool update) {
    // Both positions are compared on the area's integer grid, so the match is exact there. Regions
    // without a vertex at that place are left alone, and if none has one, the line's vertex keeps
    // its size.
    const IntPoint point = area.to2D(vertex.position);
    for (MeshRegion& region : area.regions) {
        int index = 0;
        if (!region.VertexExistsAt(point, index)) continue;

        double& regionSize = region.vertices[index].meshSize;
        vertex.meshSize = std::min(Demand(vertex.meshSize), regionSize);
        if (update) regionSize = vertex.meshSize;
    }
}

/// A point on a segment of a line.
struct LinePoint {
    const Member& line;
    // `a` and `b` must be neighbouring elements of `line.poly.vertices` itself, not copies,
    // because `Station` finds `a` by its address. The references also mean that the vector mustn't
    // be changed while this object is in use.
    const Vertex_poly3D& a;
    const Vertex_poly3D& b;
    double t;

    // Each end is capped by the line's own size before interpolating, so a coarse end can't raise
    // the value between them.
    double MeshSize() const {
        return Interpolate(std::min(Demand(a.meshSize), line.meshSize),
                           std::min(Demand(b.meshSize), line.meshSize), t);
    }

    double LineMeshSize() const { return Interpolate(a.lineMeshSize, b.lineMeshSize, t); }

    // Distance along the line from its first vertex. With vertices at 0, 3 and 5 on a straight
    // line, `t` = 0.5 on the second segment gives 1, and the walk up to `a` adds 3, making 4.
    double Station() const {
        double station = t * Norm(b.position - a.position);
        for (const Vertex_poly3D* v = line.poly.vertices.data(); v != &a; ++v) {
            station += Norm(v[1].position - v[0].position);
        }
        return station;
    }
};

}  // namespace

// One call deals with one kind of segment only: those lying in the plane if `segmentsInPlane` is
// set, otherwise those that meet it at a point. A cutter lying in the plane has no effect in
// either case.
LineFindings intersect2D1D(Member& area, const Member& line, int areaIndex, bool segmentsInPlane,
                           const Tolerance& tolerance) {
    const Frame frame = Frame::Of(area);
    LineFindings findings;
    for (const auto& [a, b] : line.poly.Segments()) {
        const bool aInPlane = frame.GridOffset(a->position) < tolerance.grid;
        const bool bInPlane = frame.GridOffset(b->position) < tolerance.grid;
        const double aSize =
            std::min({Demand(area.meshSize), Demand(line.meshSize), Demand(a->meshSize)});
        const double bSize = std::min(aSize, Demand(b->meshSize));

        if (aInPlane && bInPlane) {
            if (!segmentsInPlane || line.cutter) continue;
            const Polygon segment{area.to2D(Vertex_3D(a->position, aSize)),
                                  area.to2D(Vertex_3D(b->position, bSize))};
            Embed(area, line, areaIndex, segment, findings);
        } else if (!segmentsInPlane) {
            // An end within tolerance is taken as it is, which keeps the node on the line's
            // vertex. Where two segments meet at such an end and both leave the plane, each
            // reports it, with its own direction.
            const std::optional<Vec3<double>> point =
                aInPlane || bInPlane ? (aInPlane ? a : b)->position
                                     : PlaneCrossing(a->position, frame.Offset(a->position),
                                                     b->position, frame.Offset(b->position));
            if (!point) continue;
            const Vec3<double> direction = b->position - a->position;
            // An end `a` in the plane gives 0 and an end `b` gives 1. If `a` lies 1 above the
            // plane and `b` 3 below, the crossing is at 0.25.
            const double t = Norm(*point - a->position) / Norm(direction);
            Pierce(area, line, {{*point, Interpolate(aSize, bSize, t)}, direction}, findings);
        }
    }
    return findings;
}

// The first element of the result belongs to `l1`, the second to `l2`.
std::array<LineFindings, 2> intersect1D1D(const Member& l1, const Member& l2,
                                          const Tolerance& tolerance) {
    const std::vector<Vertex_poly3D>& first = l1.poly.vertices;
    const std::vector<Vertex_poly3D>& second = l2.poly.vertices;
    std::array<LineFindings, 2> findings;
    // Segments whose boxes lie apart by more than twice the tolerance cannot come within it, even
    // as rounded; the boxes spare a long beam a look at every segment of every line it crosses.
    const double margin = 2 * tolerance.length;
    const auto segmentBox = [](const std::vector<Vertex_poly3D>& line, std::size_t k) {
        return Box::Round(line[k - 1].position, line[k].position);
    };
    // Entry `j` stands for the segment from vertex `j - 1` to `j`, so entry 0 is never filled or
    // read. Only these boxes are grown; those of the first line stay tight, so the margin counts
    // once.
    std::vector<Box> secondBoxes(second.size());
    Box secondWhole;
    for (std::size_t j = 1; j < second.size(); ++j) {
        secondBoxes[j] = segmentBox(second, j).Grown(margin);
        secondWhole.Include(secondBoxes[j].low);
        secondWhole.Include(secondBoxes[j].high);
    }
    for (std::size_t i = 1; i < first.size(); ++i) {
        const Box firstBox = segmentBox(first, i);
        if (!secondWhole.Meets(firstBox)) continue;
        for (std::size_t j = 1; j < second.size(); ++j) {
            if (!secondBoxes[j].Meets(firstBox)) continue;
            const Approach approach = NearestApproach(first[i - 1].position, first[i].position,
                                                      second[j - 1].position, second[j].position);
            // Written as a negation so that a NaN distance is skipped too.
            if (!(approach.distance <= tolerance.length)) continue;

            const LinePoint p1{l1, first[i - 1], first[i], approach.parameters[0]};
            const LinePoint p2{l2, second[j - 1], second[j], approach.parameters[1]};
            // If either line is a cutter, no node is made; each line instead records where along
            // itself the other passes, and that one's id.
            if (l1.cutter || l2.cutter) {
                findings[0].stations.push_back({p1.Station(), l2.id});
                findings[1].stations.push_back({p2.Station(), l1.id});
            } else {
                // Both lines get the very same point and size, even if they pass slightly apart:
                // with a gap of 0.002, each node lies 0.001 off its line. Only the line mesh size
                // remains each line's own.
                const Vec3<double> middle = (approach.points[0] + approach.points[1]) / 2.0;
                const double size = std::min(p1.MeshSize(), p2.MeshSize());
                findings[0].vertices.push_back(Node(middle, size, p1.LineMeshSize()));
                findings[1].vertices.push_back(Node(middle, size, p2.LineMeshSize()));
            }
        }
    }
    return findings;
}

void Check1d2dMeshSize(Member& area, Member& line, const Tolerance& tolerance) {
    const Frame frame = Frame::Of(area);
    const auto inPlane = [&](const Vec3<double>& p) {
        return frame.GridOffset(p) < tolerance.grid;
    };

    std::vector<Vertex_poly3D>& vertices = line.poly.vertices;
    // Starting at 1 leaves a line with fewer than two vertices untouched.
    for (std::size_t k = 1; k < vertices.size(); ++k) {
        Vertex_poly3D& a = vertices[k - 1];
        Vertex_poly3D& b = vertices[k];
        const bool aInPlane = inPlane(a.position);
        const bool bInPlane = inPlane(b.position);
        // The area's vertex is lowered only if the segment's other end is in the plane as well;
        // otherwise the size passes from area to line alone.
        if (aInPlane) MatchVertexMeshSize(area, a, bInPlane);
        if (!bInPlane) continue;

        // Any other `b` becomes `a` in the next pass and is matched there; the last vertex has no
        // next pass.
        if (k + 1 == vertices.size()) MatchVertexMeshSize(area, b, aInPlane);
        // Both ends can lie on the area while the stretch between them spans an opening, so the
        // middle is tested. The flag on `a` stands for the segment that starts there.
        const Vec3<double> middle = (a.position + b.position) / 2.0;
        if (inPlane(middle) && OnArea(area, frame.ToPlane(middle))) a.useMeshSize = true;
    }
}

}  // namespace Korva::Util::Mesh
