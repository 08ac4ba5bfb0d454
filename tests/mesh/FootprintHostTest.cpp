// Slabs with rigid column footprints, checked as a host sees the result: the slab's mesh alone,
// against geometry worked out here from the building's own plan.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <numbers>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <tbb/global_control.h>

#include "kvutil/mesh/ModelMesher.h"
#include "tests/mesh/MeshChecks.h"

namespace Korva::Testing {
namespace {

using namespace Util::Mesh;

// Heights along the building's own vertical axis, in metres. With the defaults below, a column
// passes through the slab, from 3 under it to 3 above.
constexpr double kSlabLevel = 0;
constexpr double kColumnBelow = -3;
constexpr double kColumnAbove = 3;

// A square column in plan, with its centre and side in metres. `Cases` fills the fields by
// position, so their order matters.
struct Column {
    Vec2<double> at;
    double width;
    double angle = 0;  ///< Of the section about the column's axis, in radians.
    double bottom = kColumnBelow;
    double top = kColumnAbove;
};

/// The planar mesher's aims for the quads: their share, and the mean and least of the smallest sine
/// of each quad's corners. A void within a few centimetres of another edge needs slivers.
constexpr double kQuadShare = 0.95;
// A sine of 0.95 stands for a corner between about 72 and 108 degrees, and 0.5 for one between 30
// and 150.
constexpr double kMeanQuadSine = 0.95;
constexpr double kWorstQuadSine = 0.5;

// One slab to mesh, with what stands on it or cuts it. Lengths are in metres of the building's
// axes whatever the units of the placement. `Cases` fills these fields by position too, so a new
// one belongs at the end, with a default.
struct Case {
    std::string name;
    Placement placement;
    Plan outline;
    double meshSize;
    std::vector<Column> columns;
    std::vector<Plan> openings = {};
    std::vector<std::vector<Point>> beams = {};
    bool narrowGap = false;  ///< Some void lies within a few centimetres of another edge.
};

/// What a host works out from its own plan, in metres of the building's axes.
struct Expected {
    std::vector<Plan> boundaries;  ///< The outline, the openings and the footprints.
    std::vector<Plan> voids;       ///< The openings and the footprints.
    double area = 0;
};

// The shoelace sum, positive for a plan that runs counterclockwise. The modulus joins the last
// corner to the first, so the first must not be repeated at the end.
double SignedArea(const Plan& plan) {
    double twice = 0;
    for (std::size_t k = 0; k < plan.size(); ++k) {
        const auto& a = plan[k];
        const auto& b = plan[(k + 1) % plan.size()];
        twice += a.x * b.y - b.x * a.y;
    }
    return twice / 2;
}

Plan Footprint(const Column& column) {
    const double half = column.width / 2;
    Plan corners = Rectangle(-half, -half, half, half);
    for (auto& [x, y] : corners) {
        // `x` and `y` refer to the corner itself, so both turned values are worked out before
        // either is overwritten.
        const double u = std::cos(column.angle) * x - std::sin(column.angle) * y;
        const double v = std::sin(column.angle) * x + std::cos(column.angle) * y;
        x = column.at.x + u;
        y = column.at.y + v;
    }
    return corners;
}

/// A square section, turned by the column's angle.
SurfaceRecord Section(const Column& column, const Placement& placement) {
    SurfaceRecord section;
    std::vector<Point> corners;
    for (const auto& [x, y] :
         Footprint({.at = {0, 0}, .width = column.width, .angle = column.angle})) {
        // The section is relative to the column's axis, so its corners are turned and scaled to
        // model units but not moved by the placement's origin.
        corners.push_back(placement.Direction({x, y, 0}) * placement.unitsPerMetre);
    }
    section.polylines = {corners};
    // Each pair is a polyline's index and a point's index within it. There is one polyline of four
    // corners, split below into two triangles along the diagonal from 0 to 2.
    section.hull = {{0, 0}, {0, 1}, {0, 2}, {0, 3}};
    section.triangles = {{{{0, 0}, {0, 1}, {0, 2}}}, {{{0, 2}, {0, 3}, {0, 0}}}};
    return section;
}

// Works out the slab's boundaries and area from the plan alone, without the mesher. The outline
// must run counterclockwise for its area to be positive, and the voids must lie within it without
// overlapping, since each is subtracted in full. Nine columns of 0.3 in a slab of 12 by 12 leave
// 144 - 9 * 0.09 = 143.19.
Expected ExpectedSlab(const Case& c) {
    Expected expected{
        .boundaries = {c.outline}, .voids = c.openings, .area = SignedArea(c.outline)};
    for (const Column& column : c.columns) {
        expected.voids.push_back(Footprint(column));
    }
    for (const Plan& hole : expected.voids) {
        expected.boundaries.push_back(hole);
        // The absolute value lets an opening run in either direction.
        expected.area -= std::abs(SignedArea(hole));
    }
    return expected;
}

// Turns a case into a model. The order of members is relied on later: the slab comes first, as
// member 0, then the columns, then the beams.
ModelBuilder Build(const Case& c) {
    ModelBuilder builder(c.placement);
    // The tolerance of a host: a millimetre, or the least that the mesher takes in these units.
    builder.toleranceMetres =
        std::max(1e-3, 2 * ModelMesher::kSmallestTolerance / c.placement.unitsPerMetre);
    Member& slab = builder.Slab(c.outline, kSlabLevel, c.meshSize);
    slab.rigidSection = true;
    for (const Plan& opening : c.openings) {
        builder.AddOpening(builder.model.members[0], opening, kSlabLevel);
    }
    // Column k becomes member k + 1, the key under which `SlabFaults` looks up its mesh. Beams
    // added before the columns would shift those keys.
    for (const Column& column : c.columns) {
        builder.Column(column.at, column.bottom, column.top, c.meshSize).section =
            Section(column, c.placement);
    }
    for (const auto& beam : c.beams) {
        builder.Line(beam, c.meshSize);
    }
    return builder;
}

/// Back from model space to metres in the building's axes: the inverse of `Placement::Position`.
Point InPlan(const Placement& placement, const Point& p) {
    // The origin is in model units, so it is subtracted before the division brings lengths to
    // metres. The tilt about the x axis is undone first and the turn about the vertical axis
    // second, the reverse of how they were applied.
    const Point d = (p - placement.origin) / placement.unitsPerMetre;
    const double y = std::cos(placement.tilt) * d.y + std::sin(placement.tilt) * d.z;
    const double z = -std::sin(placement.tilt) * d.y + std::cos(placement.tilt) * d.z;
    return {std::cos(placement.turn) * d.x + std::sin(placement.turn) * y,
            -std::sin(placement.turn) * d.x + std::cos(placement.turn) * y, z};
}

// Twice the signed area of the triangle o, a, b in plan, positive when it runs counterclockwise.
// Heights are ignored.
double Cross2(const Point& o, const Point& a, const Point& b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

double DistanceToSegment(const Point& p, Vec2<double> a, Vec2<double> b) {
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double length2 = dx * dx + dy * dy;
    // The position of the nearest point along the segment, from 0 at `a` to 1 at `b`. A segment
    // without length keeps 0, which avoids a division by zero and measures to `a`.
    double t = length2 > 0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / length2 : 0;
    t = std::clamp(t, 0.0, 1.0);
    return std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
}

// Measures to the outline of the plan and not to its interior, so a point deep inside has a
// positive distance. A plan without corners gives infinity.
double DistanceToBoundary(const Point& p, const Plan& plan) {
    double least = Infinity();
    for (std::size_t k = 0; k < plan.size(); ++k) {
        least = std::min(least, DistanceToSegment(p, plan[k], plan[(k + 1) % plan.size()]));
    }
    return least;
}

// Counts the edges that a ray from the point towards greater x crosses; an odd number means
// inside. For a point exactly on an edge the answer may go either way, so callers that care also
// look at the distance to the boundary.
bool Inside(const Point& p, const Plan& plan) {
    bool inside = false;
    for (std::size_t k = 0, j = plan.size() - 1; k < plan.size(); j = k++) {
        const auto& a = plan[k];
        const auto& b = plan[j];
        // Comparing the two ends in the same strict way counts a corner level with the point once
        // and not twice. It also rules out level edges, so the division is never by zero.
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) {
            inside = !inside;
        }
    }
    return inside;
}

/// Whether the segment runs along one edge of one of the plans.
bool OnBoundary(const Point& a, const Point& b, const std::vector<Plan>& plans, double tolerance) {
    for (const Plan& plan : plans) {
        for (std::size_t k = 0; k < plan.size(); ++k) {
            const auto& p = plan[k];
            const auto& q = plan[(k + 1) % plan.size()];
            // Both ends must be near the same edge. A segment that cuts across a corner of the
            // plan has its ends on two different edges and is refused.
            if (DistanceToSegment(a, p, q) < tolerance && DistanceToSegment(b, p, q) < tolerance) {
                return true;
            }
        }
    }
    return false;
}

// Totals over one slab mesh. The mean is `sumQuadSine` over `quads`. The worst and sharpest values
// start at the best possible ones, so that the first element replaces them.
struct Quality {
    int quads = 0;
    int triangles = 0;
    double sumQuadSine = 0;
    double worstQuadSine = 1;
    double sharpestTriangle = 180;  ///< Degrees.
};

// The sine is 1 at a right angle and falls off on both sides, so one limit catches corners that
// are too sharp and too flat. The absolute value hides inversion, which `SlabFaults` tests
// separately.
double CornerSine(const Point& before, const Point& at, const Point& after) {
    const Point u = before - at;
    const Point v = after - at;
    return std::abs(u.x * v.y - u.y * v.x) / (std::hypot(u.x, u.y) * std::hypot(v.x, v.y));
}

// Taking the arctangent of cross and dot product covers 0 to 180 degrees, which a sine alone could
// not tell apart.
double CornerDegrees(const Point& before, const Point& at, const Point& after) {
    const Point u = before - at;
    const Point v = after - at;
    return std::atan2(std::abs(u.x * v.y - u.y * v.x), u.x * v.x + u.y * v.y) * 180 /
           std::numbers::pi;
}

/// Merges the vertices that lie within the tolerance, as a host does.
std::vector<int> MergedIds(const std::vector<Point>& points, double tolerance) {
    // Points already seen, sorted into square cells in plan with the tolerance as their side. Two
    // points closer than that are in the same or in adjoining cells, so nine cells are enough to
    // search.
    std::map<std::pair<long long, long long>, std::vector<int>> cells;
    std::vector<int> ids(points.size());
    const auto cell = [&](double v) { return static_cast<long long>(std::floor(v / tolerance)); };
    for (std::size_t i = 0; i < points.size(); ++i) {
        ids[i] = static_cast<int>(i);
        const long long cx = cell(points[i].x), cy = cell(points[i].y);
        for (long long x = cx - 1; x <= cx + 1 && ids[i] == static_cast<int>(i); ++x) {
            for (long long y = cy - 1; y <= cy + 1; ++y) {
                const auto found = cells.find({x, y});
                if (found == cells.end()) continue;
                for (const int j : found->second) {
                    // The full distance decides, height included, though the cells are chosen by x
                    // and y alone.
                    if (Norm(points[i] - points[j]) < tolerance) {
                        // Taking the other point's id, and not its index, makes merging carry on
                        // along a chain. Points at 0, 0.8 and 1.6 tolerances all get the id of the
                        // first, although the outer two are further apart than the tolerance.
                        ids[i] = ids[j];
                        break;
                    }
                }
                if (ids[i] != static_cast<int>(i)) break;
            }
        }
        // Stored after the search, so that a point does not find itself. Merged points are stored
        // as well, because a later one may be close to them alone.
        cells[{cx, cy}].push_back(static_cast<int>(i));
    }
    return ids;
}

/// Every fault that a host would see in the slab's mesh, and its quality.
std::vector<std::string> SlabFaults(const Case& c, const ModelBuilder& builder,
                                    const Meshes& meshes, Quality& quality) {
    std::vector<std::string> faults = JunctionFaults(builder, meshes);
    const auto fault = [&](const std::string& text) {
        // Keeps a failing case readable. Faults from `JunctionFaults` count towards the twelve,
        // and dropping the rest cannot turn a failure into a pass.
        if (faults.size() < 12) faults.push_back(text);
    };
    const Expected expected = ExpectedSlab(c);
    const double tolerance = builder.toleranceMetres;
    const Mesh3D& mesh = meshes.at(0)[0];
    const ElementGroup& group = mesh.groups.at(0);

    std::vector<Point> plan;
    // From here on, positions are metres in the building's axes, so the same tolerances serve for
    // tilted, distant and rescaled placements.
    for (const Vertex_3D& vertex : mesh.vertices) {
        plan.push_back(InPlan(c.placement, vertex.position));
    }
    const std::vector<int> ids = MergedIds(plan, tolerance);
    const auto where = [&](const Point& p) {
        char text[64];
        std::snprintf(text, sizeof text, " at (%.6g, %.6g)", p.x, p.y);
        return std::string(text);
    };

    double area = 0;
    std::map<std::pair<int, int>, int> edges;  // directed, by merged id
    std::vector<bool> used(plan.size(), false);
    for (const std::vector<int>& element : group.elements) {
        const std::size_t n = element.size();
        Point centre;
        for (const int k : element) {
            // The centre is the mean of the corners; it serves to place messages and to test the
            // element against the voids.
            centre += plan[k] / static_cast<double>(n);
            // Marked by merged id, so a node counts as used when an element holds another vertex
            // at the same place.
            used[ids[k]] = true;
            if (std::abs(plan[k].z - kSlabLevel) > tolerance)
                fault("a node off the slab" + where(plan[k]));
        }
        for (std::size_t k = 0; k < n; ++k) {
            for (std::size_t j = k + 1; j < n; ++j) {
                if (Norm(plan[element[k]] - plan[element[j]]) < tolerance) {
                    fault("two corners within the tolerance" + where(centre));
                }
            }
            const Point& before = plan[element[(k + n - 1) % n]];
            const Point& at = plan[element[k]];
            const Point& after = plan[element[(k + 1) % n]];
            // At each corner the next and the previous node must make a left turn, so the element
            // is convex and runs counterclockwise. The limit grows with the square of the mesh
            // size, as the product itself does.
            if (Cross2(at, after, before) <= 1e-9 * c.meshSize * c.meshSize) {
                fault("an inverted or degenerate corner" + where(at));
            }
            // The shoelace sum edge by edge. Within the slab the two directions of a shared edge
            // cancel, which leaves the area bounded by the free edges.
            area += (at.x * after.y - after.x * at.y) / 2;
            ++edges[{ids[element[k]], ids[element[(k + 1) % n]]}];
        }
        for (const Plan& hole : expected.voids) {
            if (Inside(centre, hole)) fault("an element inside a void" + where(centre));
            for (const int k : element) {
                // Nodes on a void's edge belong there, and rounding may put them just inside, so a
                // corner is a fault only when it is further in than the tolerance.
                if (Inside(plan[k], hole) && DistanceToBoundary(plan[k], hole) > tolerance) {
                    fault("a corner inside a void" + where(plan[k]));
                }
            }
        }
        // Four corners make a quad; the other branch takes three corners for granted in its
        // modulus.
        if (n == 4) {
            double least = 1;
            for (std::size_t k = 0; k < n; ++k) {
                least = std::min(least, CornerSine(plan[element[(k + n - 1) % n]], plan[element[k]],
                                                   plan[element[(k + 1) % n]]));
            }
            ++quality.quads;
            quality.sumQuadSine += least;
            quality.worstQuadSine = std::min(quality.worstQuadSine, least);
        } else {
            ++quality.triangles;
            for (std::size_t k = 0; k < n; ++k) {
                quality.sharpestTriangle =
                    std::min(quality.sharpestTriangle,
                             CornerDegrees(plan[element[(k + 2) % 3]], plan[element[k]],
                                           plan[element[(k + 1) % 3]]));
            }
        }
    }

    // Conforming: each edge is met once each way, or lies on a boundary and is met once.
    for (const auto& [edge, count] : edges) {
        // How often the same edge is run in the opposite direction. Neighbours that both run
        // counterclockwise meet their common edge in opposite directions, so a proper inner edge
        // has one of each.
        const int back =
            edges.count({edge.second, edge.first}) ? edges.at({edge.second, edge.first}) : 0;
        const Point& a = plan[edge.first];
        const Point& b = plan[edge.second];
        if (count != 1 || back > 1) {
            fault("an edge met " + std::to_string(count + back) + " times" + where((a + b) / 2.0));
        }
        // An edge without a neighbour is allowed along the outline, an opening or a footprint.
        // Anywhere else it is a crack in the mesh.
        if (back == 0 && !OnBoundary(a, b, expected.boundaries, tolerance)) {
            fault("a free edge off the boundary" + where((a + b) / 2.0));
        }
    }
    // Positions are kept on a grid, so each boundary may move by a grid unit or two.
    double perimeter = 0;
    for (const Plan& boundary : expected.boundaries) {
        for (std::size_t k = 0; k < boundary.size(); ++k) {
            const auto& p = boundary[k];
            const auto& q = boundary[(k + 1) % boundary.size()];
            perimeter += std::hypot(q.x - p.x, q.y - p.y);
        }
    }
    // The grid is set in model units, so in metres its step depends on the placement: in
    // kilometres it is a thousand times as coarse as in metres.
    const double gridUnit = 1 / (kGridScale * c.placement.unitsPerMetre);
    // An edge that shifts sideways changes the area by its length times the shift, hence the
    // perimeter. The second term allows for rounding in the sums over large slabs.
    if (std::abs(area - expected.area) > 2 * gridUnit * perimeter + 1e-12 * expected.area) {
        fault("element area " + std::to_string(area) + " for " + std::to_string(expected.area));
    }

    const std::vector<Plan> outline{c.outline};
    // Each footprint: its corners are nodes, tied to the column's node by one link.
    for (std::size_t k = 0; k < c.columns.size(); ++k) {
        const Column& column = c.columns[k];
        const Point centre{column.at.x, column.at.y, kSlabLevel};
        const Mesh3D& columnMesh = meshes.at(static_cast<unsigned>(k + 1))[0];
        // Looks in the column's own mesh for a node on its axis at the level of the slab, where
        // the link has to find it.
        const bool columnMeets = std::any_of(
            columnMesh.vertices.begin(), columnMesh.vertices.end(), [&](const Vertex_3D& v) {
                return Norm(InPlan(c.placement, v.position) - centre) < tolerance;
            });
        if (!columnMeets) fault("column " + std::to_string(k) + " has no node at the slab");
        const GroupRigidLink* link = nullptr;
        for (const GroupRigidLink& candidate : group.rigidLinks) {
            // A link is recognised by its primary node, which has to be on the column's axis.
            if (Norm(plan[candidate.primaryNode] - centre) < tolerance) link = &candidate;
        }
        if (link == nullptr) {
            fault("no rigid link for column " + std::to_string(k) + where(centre));
            // The checks below read the link, so they are skipped for a column without one; the
            // other columns are still examined.
            continue;
        }
        const Plan footprint = Footprint(column);
        for (std::size_t j = 0; j < footprint.size(); ++j) {
            // Where both edges lie on the outline, the corner is not in the slab at all.
            const Point at{footprint[j].x, footprint[j].y, kSlabLevel};
            // Adding 3 modulo 4 steps back to the previous of the four corners without going below
            // zero.
            const Point before{footprint[(j + 3) % 4].x, footprint[(j + 3) % 4].y, kSlabLevel};
            const Point after{footprint[(j + 1) % 4].x, footprint[(j + 1) % 4].y, kSlabLevel};
            // The column at (11.85, 11.85) with width 0.3 reaches x = 12 and y = 12. Its outer
            // corner is then the slab's own corner, cut away with the footprint, so no node is
            // expected there.
            if (OnBoundary(before, at, outline, tolerance) &&
                OnBoundary(at, after, outline, tolerance)) {
                continue;
            }
            const bool tied = std::any_of(link->nodes.begin(), link->nodes.end(), [&](int node) {
                // Being listed in the link is not enough: an element of the slab must also use a
                // node at that place, or the link would hold nothing.
                return Norm(plan[node] - at) < tolerance && used[ids[node]];
            });
            if (!tied) fault("a footprint corner that is not a tied node" + where(at));
        }
        for (const int node : link->nodes) {
            // The converse of the check above: the link may tie further nodes along the
            // footprint's edges, but none away from them.
            if (DistanceToBoundary(plan[node], Footprint(column)) > tolerance) {
                fault("a tied node off its footprint" + where(plan[node]));
            }
        }
    }
    return faults;
}

Meshes MeshOn(int threads, ModelBuilder& builder) {
    // The limit lasts as long as this object, so it has to be a named local that outlives the
    // meshing call.
    tbb::global_control limit(tbb::global_control::max_allowed_parallelism, threads);
    return MeshInFullMode(builder);
}

// A square pattern of `count` by `count` columns with the first at (x0, y0). The angle and the
// levels keep their defaults.
std::vector<Column> Grid(double x0, double y0, double step, int count, double width) {
    std::vector<Column> columns;
    for (int i = 0; i < count; ++i) {
        for (int j = 0; j < count; ++j) {
            columns.push_back({{x0 + i * step, y0 + j * step}, width});
        }
    }
    return columns;
}

// Placements of the same building in model space. Angles are in radians and origins in model
// units, so 3e6 in millimetres is 3 kilometres.
const Placement kPlain{};
const Placement kTurnedTilted{.turn = 0.37, .tilt = 0.21, .origin = {0, 0, 0}};
const Placement kFarAway{.turn = 1.1, .tilt = 0, .origin = {2.5e5, -4.1e5, 120}};
const Placement kMillimetres{
    .turn = 0.2, .tilt = 0.1, .origin = {3e6, 1e6, 0}, .unitsPerMetre = 1e3};
const Placement kKilometres{
    .turn = -0.4, .tilt = 0, .origin = {12, -3, 0.1}, .unitsPerMetre = 1e-3};

std::vector<Case> Cases() {
    const Plan slab = Rectangle(0, 0, 12, 12);
    const Plan opening = Rectangle(5, 5, 7, 7);
    const std::vector<Point> beam = {{0, 4, 0}, {12, 4, 0}};
    // The centres fall at 2.37, 5.50 and 8.63 along x, so the sides of the footprints miss the
    // whole metres.
    const std::vector<Column> spread = Grid(2.37, 2.61, 3.13, 3, 0.3);
    // Whether a case must meet the quality aims depends on its gaps. "nearly touching" leaves 6.6
    // - 6.2 - 0.3 = 0.1 between two columns and still has to meet them. "close to the edge" leaves
    // 2 millimetres at one column and 2 centimetres at the other, so its last field excuses it.
    std::vector<Case> cases = {
        {"on the lattice", kPlain, slab, 1, Grid(3, 3, 3, 3, 0.3)},
        {"off the lattice", kPlain, slab, 1, spread},
        {"corner on a lattice node", kPlain, slab, 1, {{{3.15, 3.15}, 0.3}, {{6.5, 6.5}, 1}}},
        {"near the edge",
         kPlain,
         slab,
         1,
         {{{0.4, 6.2}, 0.3}, {{11.55, 3.3}, 0.3}, {{6.1, 0.3}, 0.25}}},
        {"touching the edge", kPlain, slab, 1, {{{0.15, 6.3}, 0.3}, {{11.85, 11.85}, 0.3}}},
        {"near each other",
         kPlain,
         slab,
         1,
         {{{4.3, 4.4}, 0.3}, {{5.5, 4.4}, 0.3}, {{4.3, 5.9}, 0.3}}},
        {"nearly touching", kPlain, slab, 1, {{{6.2, 6.2}, 0.3}, {{6.6, 6.2}, 0.3}}},
        {"two element sizes apart",
         kPlain,
         slab,
         1,
         {{{3.3, 3.3}, 0.3}, {{5.3, 3.3}, 0.3}, {{3.3, 5.31}, 0.3}, {{5.29, 5.29}, 0.3}}},
        {"near an opening",
         kPlain,
         slab,
         1,
         {{{7.8, 6.1}, 0.3}, {{4.3, 4.3}, 0.3}, {{9.7, 9.4}, 0.3}},
         {opening}},
        {"near a beam",
         kPlain,
         slab,
         1,
         {{{6.3, 4.6}, 0.3}, {{3.2, 3.9}, 0.3}, {{9.1, 8.2}, 0.3}},
         {},
         {beam}},
        {"on a beam", kPlain, slab, 1, {{{6.3, 4}, 0.3}, {{9.3, 4.15}, 0.3}}, {}, {beam}},
        {"of several sizes",
         kPlain,
         slab,
         1,
         {{{2.3, 2.7}, 0.15}, {{6.4, 2.6}, 0.6}, {{3.5, 8.3}, 0.9}, {{8.6, 8.4}, 1.6}}},
        {"a little under an element", kPlain, slab, 1, {{{3.5, 3.5}, 0.95}, {{7.31, 7.77}, 0.99}}},
        {"turned sections",
         kPlain,
         slab,
         1,
         {{{3.3, 3.4}, 0.3, 0.785398}, {{7.7, 4.1}, 0.4, 0.3}, {{5.2, 8.6}, 0.3, -1.2}}},
        {"ending at the slab",
         kPlain,
         slab,
         1,
         {{{3.3, 3.4}, 0.3, 0, kColumnBelow, kSlabLevel},
          {{8.3, 7.4}, 0.3, 0, kSlabLevel, kColumnAbove}}},
        {"a slanted outline",
         kTurnedTilted,
         {{0, 0}, {12, 0}, {9, 10}, {0, 12}},
         1,
         {{{3.3, 3.4}, 0.3}, {{8.9, 2.1}, 0.3}, {{9.3, 8}, 0.3}, {{2.2, 10.9}, 0.3}}},
        {"turned and tilted", kTurnedTilted, slab, 1, spread},
        {"far from the origin", kFarAway, slab, 1, spread},
        {"in millimetres", kMillimetres, slab, 1, spread},
        {"in kilometres", kKilometres, slab, 1, spread},
        {"a car park", kFarAway, Rectangle(0, 0, 81, 81), 1, Grid(4.37, 4.61, 8.1, 10, 0.4)},
        // The rest leave slivers.
        {"in a corner", kPlain, slab, 1, {{{0.35, 0.35}, 0.3}, {{11.7, 11.6}, 0.3}}, {}, {}, true},
        {"close to the edge",
         kPlain,
         slab,
         1,
         {{{0.152, 6.3}, 0.3}, {{6.4, 11.83}, 0.3}},
         {},
         {},
         true},
        {"close to an opening",
         kPlain,
         slab,
         1,
         {{{7.16, 6.1}, 0.3}, {{4.3, 4.845}, 0.3}},
         {opening},
         {},
         true},
        {"beside a beam", kPlain, slab, 1, {{{3.3, 4.2}, 0.3}}, {}, {beam}, true},
        {"all at once in millimetres",
         kMillimetres,
         slab,
         0.8,
         {{{7.3, 6.1}, 0.3, 0.4},
          {{0.2, 0.2}, 0.3},
          {{2.1, 2.2}, 0.2},
          {{3.2, 2.2}, 0.2},
          {{9.2, 3.1}, 1.3}},
         {opening},
         {beam},
         true},
    };
    // From a little above the columns' width to well above it.
    for (const double size : {0.305, 0.31, 0.35, 0.5, 2.0, 3.0}) {
        // The columns stay 0.3 wide, so the element goes from hardly wider than a footprint to ten
        // times its width.
        cases.push_back({"mesh size " + std::to_string(size), kPlain, Rectangle(0, 0, 24, 24), size,
                         Grid(3.37, 3.61, 6.13, 3, 0.3)});
    }
    return cases;
}

TEST(FootprintHost, TheSlabMeshIsSoundAroundEveryFootprint) {
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.name);
        ModelBuilder builder = Build(c);
        const Meshes meshes = MeshOn(8, builder);
        Quality quality;
        const std::vector<std::string> faults = SlabFaults(c, builder, meshes, quality);
        for (const std::string& text : faults) {
            // Each fault is reported as a failure of its own and the loop goes on, so one run
            // shows the faults of every case.
            ADD_FAILURE() << text;
        }
        // Slivers in a narrow gap are unavoidable and would spoil the quality figures. Such cases
        // are still held to the checks for faults above.
        if (!c.narrowGap) {
            const int elements = quality.quads + quality.triangles;
            EXPECT_GE(quality.quads, kQuadShare * elements);
            // Each quad counts with its worst corner, so one bad corner is not hidden by three
            // good ones.
            EXPECT_GE(quality.sumQuadSine / quality.quads, kMeanQuadSine);
            EXPECT_GE(quality.worstQuadSine, kWorstQuadSine);
        }
    }
}

TEST(FootprintHost, OneAndEightThreadsGiveTheSameMesh) {
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.name);
        // Meshing takes the builder by a reference that it may write through, so each run gets a
        // fresh one and the second cannot start from what the first left behind.
        ModelBuilder one = Build(c);
        ModelBuilder eight = Build(c);
        // Compares the meshes of the whole model, beams and columns included, and not the slab's
        // alone.
        EXPECT_TRUE(SameMeshes(MeshOn(1, one), MeshOn(8, eight)));
    }
}

}  // namespace
}  // namespace Korva::Testing
