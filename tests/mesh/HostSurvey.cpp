// The survey of the model mesher as a host sees it: junctions judged from the returned meshes
// alone, by a geometry of this file's own, and the whole model merged within the tolerance as a
// host merges it.

#include "tests/mesh/HostSurvey.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <map>
#include <numeric>
#include <random>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

#include "kvutil/mesh/Helpers.h"
#include "kvutil/mesh/ModelMesher.h"

namespace Korva::Util::Mesh::Survey {

// There is no check for zero length, so a null vector comes back with components that are not
// finite. Callers pass differences and cross products that have length; the generators drop lines
// that are too short partly for this reason.
P3 Unit(const P3& v) {
    return v / Norm(v);
}

/// Any unit vector perpendicular to `v`.
P3 Perpendicular(const P3& v) {
    // The crossed axis must not be nearly parallel to `v`. With |x| below 0.9 the x axis leaves a
    // cross product of length at least sqrt(1 - 0.81) = 0.44; otherwise |y| is at most 0.44 and
    // the y axis is far enough away. The 0.9 assumes that `v` has length one.
    const P3 other = std::abs(v.x) < 0.9 ? P3{1, 0, 0} : P3{0, 1, 0};
    return Unit(Cross(v, other));
}

// The corner order matters to callers: the first edge runs along x and the last corner lies along
// y from the first. MakeModel derives the area's axes from corners 0, 1 and the last, and
// RandomFrame compares the heights of corners 0 and 2 to tell slabs from walls.
std::vector<P3> Box(double x0, double y0, double x1, double y1, double z) {
    return {{x0, y0, z}, {x1, y0, z}, {x1, y1, z}, {x0, y1, z}};
}

// Used for the outline and for the holes, so both end up in the same plane coordinates. MakeModel
// sets the origin and the three axes of the member before it calls this, and that order must stay.
std::vector<Vertex_2D> InPlane(const Member& area, const std::vector<P3>& model) {
    std::vector<Vertex_2D> points;
    for (const P3& p : model) {
        points.push_back(area.to2D(Vertex_3D(p, area.meshSize)));
    }
    return points;
}

/// What a host hands to the mesher: every member meets others, and ids follow the pieces.
Model MakeModel(const Building& building) {
    const Placement& at = building.placement;
    Model model;
    for (std::size_t i = 0; i < building.pieces.size(); ++i) {
        const Piece& piece = building.pieces[i];
        // The id is the index into `building.pieces`. Judge looks pieces up by the ids in the
        // returned meshes, so the two numberings must stay equal.
        Member member(static_cast<unsigned int>(i), 0, building.tolerance);
        member.type = piece.type;
        member.intersect = true;
        // Piece sizes are in metres and everything in the model is in its own units: 0.5 at 1000
        // units per metre becomes 500.
        member.meshSize = piece.meshSize * at.unitsPerMetre;
        std::vector<P3> points;
        for (const P3& p : piece.points) {
            points.push_back(at.Position(p));
        }
        // The first point serves as origin, and the bounding radius below is measured from it and
        // not from the middle of the member. It must therefore reach the farthest corner: for a
        // slab of 10 by 8 metres that is the diagonal, about 12.8 metres.
        member.origin = points[0];
        double radius = 0;
        for (const P3& p : points) {
            radius = std::max(radius, Norm(p - points[0]));
        }
        // The radius is stored as an integer on the mesher's grid. The extra 1000 grid steps keep
        // rounding from leaving the farthest point outside.
        member.boundingRadius = std::llround(radius * kGridScale) + 1000;
        if (piece.type == Member::kLine) {
            // The frame is right-handed with axis1 along the line. The turn about the line is
            // arbitrary, since any perpendicular will do for axis2.
            member.axis1 = Unit(points.back() - points.front());
            member.axis2 = Perpendicular(member.axis1);
            member.axis3 = Cross(member.axis1, member.axis2);
            for (const P3& p : points) {
                member.poly.add({{p, member.meshSize}, member.meshSize});
            }
            // Only lines with a width get a section. RandomFrame gives a width to vertical lines
            // alone, which is why a square drawn in the building's horizontal plane fits as their
            // cross-section.
            if (piece.width > 0) {
                const double half = piece.width / 2 * at.unitsPerMetre;
                std::vector<P3> corners;
                // The corners are offsets from the axis, so they go through `Direction` and not
                // `Position`, which would add the building's origin. The scale to model units is
                // already in `half`.
                for (const P3& c : Box(-half, -half, half, half, 0))
                    corners.push_back(at.Direction(c));
                member.section.polylines = {corners};
                // Each pair is a polyline and a corner in it. There is one polyline of four
                // corners, so the hull walks 0, 1, 2, 3 and the two triangles 0-1-2 and 2-3-0
                // cover the square.
                member.section.hull = {{0, 0}, {0, 1}, {0, 2}, {0, 3}};
                member.section.triangles = {{{{0, 0}, {0, 1}, {0, 2}}}, {{{0, 2}, {0, 3}, {0, 0}}}};
            }
        } else {
            // The first edge gives axis1, and its cross product with the edge to the last corner
            // gives the normal, so these three corners must not lie on one line. For an unplaced
            // Box the axes come out as x, y and z.
            member.axis1 = Unit(points[1] - points[0]);
            member.axis3 = Unit(Cross(points[1] - points[0], points.back() - points[0]));
            member.axis2 = Cross(member.axis3, member.axis1);
            member.rigidSection = piece.rigid;
            // The outline is added as the solid shape first, then the openings as holes, all in
            // the coordinates of the axes set above.
            member.shapes.push_back({InPlane(member, points), Shape2D::kSolid});
            for (const auto& hole : piece.holes) {
                std::vector<P3> corners;
                for (const P3& p : hole) {
                    corners.push_back(at.Position(p));
                }
                member.shapes.push_back({InPlane(member, corners), Shape2D::kHole});
            }
        }
        model.AddMember(member);
    }
    return model;
}

/// Storeys on a grid of uneven spans: slabs (some split in two along a grid line, some with an
/// opening), columns (some through two storeys), beams on grid lines and off them, walls on grid
/// lines, and braces in the open bays and in the walls.
std::vector<Piece> RandomFrame(std::mt19937& dice) {
    // All random choices go through `dice`, in the order of the calls. Adding, removing or moving
    // a draw changes everything after it, and with it the building that a known seed stands for.
    // The standard distributions may also differ between library implementations.
    auto uniform = [&](double a, double b) { return std::uniform_real_distribution(a, b)(dice); };
    auto chance = [&](double p) { return uniform(0, 1) < p; };
    auto pick = [&](int n) { return std::uniform_int_distribution(0, n - 1)(dice); };
    const double sizes[] = {0.5, 0.7, 1.0, 1.3};
    auto size = [&] { return sizes[pick(4)]; };

    std::vector<double> xs{0}, ys{0}, zs{0};
    // Spans are rounded to 5 centimetres: 3.47 times 20 is 69.4, which rounds to 69 and gives
    // 3.45. There are one to three spans in x, one or two in y and one or two storeys, and each
    // list holds one more grid line than it has spans.
    for (int i = 1 + pick(3); i > 0; --i)
        xs.push_back(xs.back() + std::round(uniform(3, 7) * 20) / 20);
    for (int i = 1 + pick(2); i > 0; --i)
        ys.push_back(ys.back() + std::round(uniform(3, 7) * 20) / 20);
    for (int i = 1 + pick(2); i > 0; --i)
        zs.push_back(zs.back() + std::round(uniform(2.8, 4) * 20) / 20);
    const bool rigid = chance(0.3);
    // The width is 0.3, 0.4 or 0.5 metres, or zero when footprints are not rigid. With zero
    // MakeModel leaves the section of the column empty.
    const double width = rigid ? 0.3 + 0.1 * pick(3) : 0;
    const int nx = static_cast<int>(xs.size()), ny = static_cast<int>(ys.size());
    const int nz = static_cast<int>(zs.size());

    std::vector<Piece> pieces;
    // The loop starts at 1 because `zs[0]` is the ground, which gets no slab; `z` is the top of
    // storey k.
    for (int k = 1; k < nz; ++k) {
        const double z = zs[k];
        // A split needs a grid line inside the plan, hence more than two lines. With four lines
        // `cut` is 1 or 2, never an outer line, so neither half is empty. The halves share an edge
        // but draw their mesh sizes separately, so their own divisions of that edge need not
        // agree.
        if (nx > 2 && chance(0.4)) {
            const int cut = 1 + pick(nx - 2);
            pieces.push_back({Member::kArea, Box(xs[0], ys[0], xs[cut], ys.back(), z), {}, size()});
            pieces.push_back(
                {Member::kArea, Box(xs[cut], ys[0], xs.back(), ys.back(), z), {}, size()});
        } else {
            Piece slab{Member::kArea, Box(xs[0], ys[0], xs.back(), ys.back(), z), {}, size()};
            if (chance(0.4)) {
                const int i = pick(nx - 1), j = pick(ny - 1);
                // The opening is 1.6 by 1.2 metres in the middle of a bay. The shortest span is 3
                // metres, so at least 0.7 metres of slab remain on each side in x and 0.9 in y.
                const double mx = (xs[i] + xs[i + 1]) / 2, my = (ys[j] + ys[j + 1]) / 2;
                slab.holes.push_back(Box(mx - 0.8, my - 0.6, mx + 0.8, my + 0.6, z));
            }
            pieces.push_back(slab);
        }
        // Beams on grid lines, and one off them.
        for (int j = 0; j < ny; ++j) {
            // These beams run along x only, one span each, so their ends fall on the column lines.
            for (int i = 0; i + 1 < nx; ++i) {
                if (chance(0.5)) {
                    pieces.push_back(
                        {Member::kLine, {{xs[i], ys[j], z}, {xs[i + 1], ys[j], z}}, {}, size()});
                }
            }
        }
        if (chance(0.5)) {
            // The beam starts at least half a metre inside the slab, but its other end may move by
            // up to a metre in y. Starting at y = 0.5 it can end at -0.5, beyond the slab's edge.
            const double y = uniform(ys[0] + 0.5, ys.back() - 0.5);
            pieces.push_back({Member::kLine,
                              {{uniform(xs[0] + 0.3, xs[1]), y, z},
                               {uniform(xs[0], xs.back() - 0.3), y + uniform(-1, 1), z}},
                              {},
                              size()});
        }
        // Walls on y = 0 between storeys.
        for (int i = 0; i + 1 < nx; ++i) {
            if (chance(0.3)) {
                // The first and third corners differ in height, which is how the last loop of this
                // function recognises a wall and leaves it without rigid footprints.
                pieces.push_back({Member::kArea,
                                  {{xs[i], 0, zs[k - 1]},
                                   {xs[i + 1], 0, zs[k - 1]},
                                   {xs[i + 1], 0, z},
                                   {xs[i], 0, z}},
                                  {},
                                  size()});
            }
        }
    }
    // Columns, some through two storeys in one line.
    for (int i = 0; i < nx; ++i) {
        for (int j = 0; j < ny; ++j) {
            for (int k = 1; k < nz; ++k) {
                // The first test guards `zs[k + 1]`. A column through two storeys has no end at
                // the slab between them, so the meeting there has to be found along its length.
                if (k + 1 < nz && chance(0.3)) {
                    pieces.push_back({Member::kLine,
                                      {{xs[i], ys[j], zs[k - 1]}, {xs[i], ys[j], zs[k + 1]}},
                                      {},
                                      size()});
                    // Skips the storey that this column already fills, on top of the loop's own
                    // step. Without it a second column could be laid over the upper half.
                    ++k;
                } else if (chance(0.85)) {
                    // When neither draw succeeds, the storey has no column at this grid point.
                    pieces.push_back({Member::kLine,
                                      {{xs[i], ys[j], zs[k - 1]}, {xs[i], ys[j], zs[k]}},
                                      {},
                                      size()});
                }
            }
        }
    }
    // Braces: in the walls and in open bays of the line y = 0.
    for (int k = 1; k < nz; ++k) {
        for (int i = 0; i + 1 < nx; ++i) {
            if (chance(0.35)) {
                pieces.push_back(
                    {Member::kLine, {{xs[i], 0, zs[k - 1]}, {xs[i + 1], 0, zs[k]}}, {}, size()});
                if (chance(0.5)) {  // The other diagonal: the two cross in the middle.
                    pieces.push_back({Member::kLine,
                                      {{xs[i + 1], 0, zs[k - 1]}, {xs[i], 0, zs[k]}},
                                      {},
                                      size()});
                }
            } else if (chance(0.3)) {  // A chevron to the middle of the span above.
                // Both lines end at the same point under the slab's edge, halfway between columns.
                // If a beam was drawn for this span, they meet it away from its ends.
                const double middle = (xs[i] + xs[i + 1]) / 2;
                pieces.push_back(
                    {Member::kLine, {{xs[i], 0, zs[k - 1]}, {middle, 0, zs[k]}}, {}, size()});
                pieces.push_back(
                    {Member::kLine, {{xs[i + 1], 0, zs[k - 1]}, {middle, 0, zs[k]}}, {}, size()});
            }
        }
        if (chance(0.3)) {  // Across the building, from corner to corner of a bay in plan.
            // The line drops from the last y grid line to the one before it while it rises one
            // storey; the subtraction comes back to `ys[ny - 2]`, up to rounding.
            pieces.push_back({Member::kLine,
                              {{xs[0], ys.back(), zs[k - 1]},
                               {xs[1], ys.back() - (ys.back() - ys[ny - 2]), zs[k]}},
                              {},
                              size()});
        }
    }
    // With rigid footprints: square columns through slabs that keep their footprints rigid.
    for (Piece& piece : pieces) {
        const P3& first = piece.points[0];
        if (piece.type == Member::kArea) {
            // Comparing doubles for equality works here because both values are copies of the same
            // grid entry. Only horizontal areas become rigid, and only vertical lines receive the
            // width.
            piece.rigid = rigid && piece.points[2].z == first.z;
        } else if (piece.points[1].x == first.x && piece.points[1].y == first.y) {
            piece.width = width;
        }
    }
    return pieces;
}

/// Members thrown into a box with their corners on a coarse grid, so that ends, edges and
/// crossings coincide in every way: slabs (one with an opening, one lying on another), walls
/// standing on a slab or passing through it, a ramp, and lines anywhere, in the slab and in walls.
std::vector<Piece> RandomTangle(std::mt19937& dice) {
    auto pick = [&](int n) { return std::uniform_int_distribution(0, n - 1)(dice); };
    auto chance = [&](double p) { return std::uniform_real_distribution(0.0, 1.0)(dice) < p; };
    const double step = 0.5;
    // The end is included: `coord(20)` gives 0 to 10 and `coord(16)` gives 0 to 8, the size of the
    // slab. Multiples of 0.5 are exact in binary, so points that coincide do so to the last bit
    // before the building is placed.
    auto coord = [&](int n) { return step * pick(n + 1); };  // 0 .. n steps
    const double sizes[] = {0.4, 0.55, 0.8, 1.1};
    auto size = [&] { return sizes[pick(4)]; };
    std::vector<Piece> pieces;

    Piece slab{Member::kArea, Box(0, 0, 10, 8, 0), {}, size()};
    if (chance(0.5)) {
        // The opening is 1.5 by 1 metres and stays inside the slab: with x at most 7 it ends at 9
        // of 10 metres, with y at most 5 at 6.5 of 8. At least half a metre remains to the edge.
        const double x = coord(14), y = coord(10);
        slab.holes.push_back(Box(x + 0.5, y + 0.5, x + 2, y + 1.5, 0));
    }
    pieces.push_back(slab);
    if (chance(0.5)) {  // A thicker zone lying on the slab.
        // The zone stays within the slab as well: x is at most 6 and the length at most 3, y at
        // most 5 and the depth at most 2.5. It is in the same plane, so the two areas overlap and
        // do not merely touch.
        const double x = coord(12), y = coord(10);
        pieces.push_back(
            {Member::kArea, Box(x, y, x + 1 + coord(4), y + 1 + coord(3), 0), {}, size()});
    }
    if (chance(0.5)) pieces.push_back({Member::kArea, Box(0, 0, 10, 8, 3), {}, size()});
    for (int w = pick(4); w > 0; --w) {  // Walls.
        P3 a{coord(20), coord(16), 0}, b{coord(20), coord(16), 0};
        // Walls shorter than a metre are dropped and not drawn again, so the count is an upper
        // limit. This also excludes equal ends, for which MakeModel could not form an axis.
        if (Norm(b - a) < 1) continue;
        // A bottom of -2 makes the wall pass through the slab, while 0 stands it on the slab. A
        // top of 3 reaches the upper slab when there is one, and 2 stops short of it.
        const double bottom = chance(0.3) ? -2 : 0, top = chance(0.5) ? 3 : 2;
        pieces.push_back(
            {Member::kArea,
             {{a.x, a.y, bottom}, {b.x, b.y, bottom}, {b.x, b.y, top}, {a.x, a.y, top}},
             {},
             size()});
    }
    if (chance(0.3)) {  // A ramp from the slab's edge.
        const double x = coord(10);
        // The lower edge lies on the slab's edge y = 0, and the ramp rises 3 metres while running
        // 4 metres outwards.
        pieces.push_back(
            {Member::kArea, {{x, 0, 0}, {x + 3, 0, 0}, {x + 3, -4, 3}, {x, -4, 3}}, {}, size()});
    }
    for (int l = 3 + pick(8); l > 0; --l) {
        P3 a{coord(20), coord(16), 0}, b{coord(20), coord(16), 0};
        switch (pick(4)) {
            case 0:
                break;  // In the slab.
            case 1:
                a.z = -2;
                b.z = 3;
                b.x = a.x;
                b.y = a.y;
                break;  // A column through it.
            case 2:
                a.z = 0;
                // The upper end is at 2, 2.5 or 3 metres, the last being the height of the upper
                // slab and of the tall walls.
                b.z = 2 + step * pick(3);
                break;  // A brace from it.
            default:
                // Each end takes a height from -1 to 2 in steps of 0.5, independently, so the line
                // may cross the slab, touch it or miss it.
                a.z = step * pick(7) - 1;
                b.z = step * pick(7) - 1;
                break;
        }
        // Both ends may have fallen on the same grid point, and such a line has no direction.
        if (Norm(b - a) < 0.5) continue;
        pieces.push_back({Member::kLine, {a, b}, {}, size()});
    }
    // Lines in the walls, from corner to corner or along the middle.
    for (std::size_t i = 0, n = pieces.size(); i < n; ++i) {
        // `n` was taken before the loop, so the lines appended here are not visited. The
        // references into `pieces` end when `push_back` makes it grow; each pass appends at most
        // once, builds the new piece from them beforehand and does not read them afterwards.
        const Piece& wall = pieces[i];
        // A difference in height between corners 0 and 2 picks the walls, and the ramp too. Flat
        // areas stop the test before `chance` is called and so use up no random number.
        if (wall.type != Member::kArea || wall.points[0].z == wall.points[2].z || !chance(0.6))
            continue;
        const P3& a = wall.points[0];
        const P3& c = wall.points[2];
        if (chance(0.5)) {
            pieces.push_back({Member::kLine, {a, c}, {}, size()});
        } else {
            // For a wall this line stands in its plane, from the middle of the bottom edge to the
            // top. For the ramp it only starts on the lower edge and rises away from the surface.
            const P3 mid = (wall.points[0] + wall.points[1]) / 2;
            pieces.push_back(
                {Member::kLine, {{mid.x, mid.y, a.z}, {mid.x, mid.y, c.z}}, {}, size()});
        }
    }
    return pieces;
}

/// Members in general position that meet by construction: planes at any angle through a slab,
/// lines that cross in space, lines from a point of one member to a point of another.
std::vector<Piece> RandomSpace(std::mt19937& dice) {
    auto uniform = [&](double a, double b) { return std::uniform_real_distribution(a, b)(dice); };
    auto pick = [&](int n) { return std::uniform_int_distribution(0, n - 1)(dice); };
    // Sizes are drawn from a continuous range here, not from a short list, so neighbours
    // practically never share one.
    auto size = [&] { return uniform(0.35, 1.2); };
    std::vector<Piece> pieces;
    pieces.push_back({Member::kArea, Box(0, 0, 10, 8, 0), {}, size()});
    std::vector<std::array<P3, 3>> planes;  // A corner and two edges of each area.
    planes.push_back({P3{0, 0, 0}, P3{10, 0, 0}, P3{0, 8, 0}});
    for (int a = 1 + pick(3); a > 0; --a) {
        // A rectangle through the slab, turned and tilted at random.
        const double turn = uniform(0, 6.283), lean = uniform(-1.2, 1.2);
        const P3 base{uniform(1, 9), uniform(1, 7), 0};
        const P3 along{std::cos(turn), std::sin(turn), 0};
        const P3 up{-std::sin(turn) * std::sin(lean), std::cos(turn) * std::sin(lean),
                    std::cos(lean)};
        // `base` lies on the slab, with the rectangle reaching l0 and l1 to its sides and from d0
        // to d1 along `up`. With d0 at or below zero it passes through or touches the slab; with
        // d0 between 0 and 0.2 it starts just above and misses it closely.
        const double l0 = uniform(1, 4), l1 = uniform(1, 4), d0 = uniform(-2, 0.2),
                     d1 = uniform(1, 3);
        const P3 corner = base - l0 * along + d0 * up;
        const P3 e1 = (l0 + l1) * along, e2 = (d1 - d0) * up;
        pieces.push_back(
            {Member::kArea, {corner, corner + e1, corner + e1 + e2, corner + e2}, {}, size()});
        planes.push_back({corner, e1, e2});
    }
    auto onPlane = [&](const std::array<P3, 3>& plane) {
        // Starts at the corner and adds a fraction between 0 and 1 of each edge, so the point lies
        // within the rectangle, in its plane up to rounding.
        return plane[0] + uniform(0, 1) * plane[1] + uniform(0, 1) * plane[2];
    };
    // Holds only the lines that were kept, so a later line that starts on or crosses one of them
    // refers to a member that exists.
    std::vector<std::array<P3, 2>> lines;
    for (int l = 3 + pick(6); l > 0; --l) {
        P3 a, b;
        switch (pick(4)) {
            case 0: {  // Lying in one of the areas.
                const auto& plane = planes[pick(static_cast<int>(planes.size()))];
                a = onPlane(plane);
                b = onPlane(plane);
                break;
            }
            case 1:  // From an area to another.
                a = onPlane(planes[pick(static_cast<int>(planes.size()))]);
                b = onPlane(planes[pick(static_cast<int>(planes.size()))]);
                break;
            case 2:  // From a point of a line.
                if (!lines.empty()) {
                    const auto& other = lines[pick(static_cast<int>(lines.size()))];
                    // The whole range is allowed, so the new line may start at or very near an end
                    // of the other one.
                    const double t = uniform(0, 1);
                    a = other[0] + t * (other[1] - other[0]);
                    b = onPlane(planes[pick(static_cast<int>(planes.size()))]);
                    break;
                }
                // Without an earlier line there is nothing to start from, so this case becomes a
                // free line through a random point.
                [[fallthrough]];
            default: {  // Through a point of a line, crossing it.
                P3 at{uniform(0, 10), uniform(0, 8), uniform(-1, 2)};
                if (!lines.empty()) {
                    const auto& other = lines[pick(static_cast<int>(lines.size()))];
                    // The crossing keeps a tenth of the other line's length away from its ends, so
                    // that the two cross and do not merely touch at an end.
                    at = other[0] + uniform(0.1, 0.9) * (other[1] - other[0]);
                }
                const P3 d = Unit(P3{uniform(-1, 1), uniform(-1, 1), uniform(-1, 1)});
                // At least half a metre on each side of the crossing makes the line a metre long
                // or more, so the length check below cannot drop it. That check is for the cases
                // that draw both ends separately.
                a = at - uniform(0.5, 3) * d;
                b = at + uniform(0.5, 3) * d;
            }
        }
        if (Norm(b - a) < 0.5) continue;
        lines.push_back({a, b});
        pieces.push_back({Member::kLine, {a, b}, {}, size()});
    }
    return pieces;
}

// The seed decides the pieces, the placement and the tolerance, all from one generator. The pieces
// come first, so forcing another kind through the environment also changes the placement that the
// same seed gives.
Building RandomBuilding(unsigned int seed) {
    std::mt19937 dice(seed);
    auto uniform = [&](double a, double b) { return std::uniform_real_distribution(a, b)(dice); };
    Building building;
    const char* kind = std::getenv("KVUTIL_HOST_KIND");
    // A value that is not a number reads as 0 and selects frames; a number other than 0 and 1
    // selects the general kind through the `default` case.
    building.kind = kind ? std::atoi(kind) : static_cast<int>(seed % 3);
    switch (building.kind) {
        case 0:
            building.pieces = RandomFrame(dice);
            break;
        case 1:
            building.pieces = RandomTangle(dice);
            break;
        default:
            building.pieces = RandomSpace(dice);
    }
    // Model units of a metre, a millimetre and a kilometre.
    const double units[] = {1, 1000, 0.001};
    const int unit = static_cast<int>(dice() % 3);
    Placement& at = building.placement;
    at.unitsPerMetre = units[unit];
    at.turn = uniform(0, 6.283);
    // About one building in three is tilted, by up to 1.6 radians, which is slightly more than a
    // right angle. The others keep their vertical.
    at.tilt = dice() % 3 == 0 ? uniform(-1.6, 1.6) : 0;
    // Half of the buildings lie up to 10 kilometres from the origin in plan and 1 kilometre in
    // height. Coordinates then use up digits that the small distances at the junctions also need.
    const double far = dice() % 2 ? 1e4 : 0;
    at.origin =
        P3{uniform(-far, far), uniform(-far, far), uniform(-far / 10, far / 10)} * at.unitsPerMetre;
    // From a tenth of a millimetre to a centimetre, converted to model units. In large units the
    // result can fall below what the mesher accepts and is raised to that limit: 1e-4 metres is
    // only 1e-7 kilometres.
    const double metres[] = {1e-4, 1e-3, 3e-3, 1e-2};
    const double wanted = metres[dice() % 4] * at.unitsPerMetre;
    const bool smallest = dice() % 5 == 0;
    building.tolerance = smallest ? ModelMesher::kSmallestTolerance
                                  : std::max(ModelMesher::kSmallestTolerance, wanted);
    std::ostringstream name;
    // Seventeen significant digits are enough to read a double back exactly, so a building can be
    // set up again from its printed name.
    name.precision(17);
    name << "seed " << seed << ", units/m " << at.unitsPerMetre << ", tolerance "
         << building.tolerance << ", turn " << at.turn << ", tilt " << at.tilt << ", origin ("
         << at.origin.x << ", " << at.origin.y << ", " << at.origin.z << ")";
    building.name = name.str();
    return building;
}

// ---------------------------------------------------------------------------------------------
// Geometry of our own.

double SegmentDistance(const P3& p, const P3& a, const P3& b) {
    const P3 ab = b - a;
    const double length2 = Dot(ab, ab);
    // `t` is the place of the foot of the perpendicular along the segment, limited to its ends.
    // For p = (3, 4, 0) and a segment from 0 to 2 on the x axis it is 6 / 4 = 1.5, cut to 1, so
    // the distance is taken from the end. A segment without length counts as the point `a`.
    double t = length2 > 0 ? Dot(p - a, ab) / length2 : 0;
    t = std::clamp(t, 0.0, 1.0);
    return Norm(p - (a + t * ab));
}

// If the foot of the perpendicular falls inside the triangle, the distance to the plane is the
// answer; otherwise the nearest point lies on an edge. A triangle without area has no normal and
// goes straight to its edges.
double TriangleDistance(const P3& p, const P3& a, const P3& b, const P3& c) {
    const P3 n = Cross(b - a, c - a);
    const double n2 = Dot(n, n);
    if (n2 > 0) {
        // `n` is not a unit vector, so `h` is a multiple of it and not a distance. With corners
        // (0,0,0), (2,0,0), (0,2,0) the normal is (0,0,4); for p = (0.5, 0.5, 3) h is 12 / 16 =
        // 0.75, and the distance returned is 0.75 times 4 = 3.
        const double h = Dot(p - a, n) / n2;
        const P3 q = p - h * n;  // In the plane.
        // Each value is the area of the triangle formed by `q` and one edge, signed against `n`.
        // None is negative exactly when `q` is inside or on the border, and the winding of the
        // corners does not matter because `n` follows it.
        const double wa = Dot(Cross(b - q, c - q), n), wb = Dot(Cross(c - q, a - q), n),
                     wc = Dot(Cross(a - q, b - q), n);
        if (wa >= 0 && wb >= 0 && wc >= 0) {
            return std::abs(h) * std::sqrt(n2);
        }
    }
    return std::min({SegmentDistance(p, a, b), SegmentDistance(p, b, c), SegmentDistance(p, c, a)});
}

// ---------------------------------------------------------------------------------------------
// The result as a host reads it.

struct Element {
    int member;              ///< Position in the building.
    std::vector<int> nodes;  ///< Into `Nodes::positions`.
};

/// Every element corner of slot 0 of every member, with the member that it belongs to.
struct Nodes {
    // Runs in parallel with `member`: entry i of both describes the same node, and the elements
    // and cell lists refer to nodes by that index.
    std::vector<P3> positions;
    std::vector<int> member;
    std::vector<Element> elements;
    // Edge length of the cubes of the search grid. It must be set before the cell lists are filled
    // and not changed afterwards, or lookups would search under other keys.
    double cell = 1;
    // A node is entered in the one cell that contains it, whereas an element is entered in each
    // cell that its bounding box touches.
    std::unordered_map<long long, std::vector<int>> nodeCells;
    std::unordered_map<long long, std::vector<int>> elementCells;

    long long Key(long long i, long long j, long long k) const {
        // Different cells may share a key. That only adds candidates from elsewhere and cannot
        // lose one, so users of `Near` must check the distance themselves. At 10 kilometres and
        // cells of 2 metres the indices are around 5000 and the products around 4e11, far inside
        // the range of long long.
        return (i * 73856093) ^ (j * 19349663) ^ (k * 83492791);
    }
    std::array<long long, 3> Cell(const P3& p) const {
        // Rounding must go down and not towards zero: -0.3 belongs to cell -1. Truncation would
        // put it in cell 0 and make the cells around zero twice as wide.
        return {static_cast<long long>(std::floor(p.x / cell)),
                static_cast<long long>(std::floor(p.y / cell)),
                static_cast<long long>(std::floor(p.z / cell))};
    }

    /// Calls `visit` with each index of `cells` near `p` (within `reach`), perhaps more than once.
    template <class Visit>
    void Near(const std::unordered_map<long long, std::vector<int>>& cells, const P3& p,
              double reach, Visit visit) const {
        // Searches the cells touched by a cube around `p`. An element point within reach of `p`
        // lies in one of these cells, and its element is entered there, so none is missed.
        const auto lo = Cell(p - P3{reach, reach, reach}), hi = Cell(p + P3{reach, reach, reach});
        for (long long i = lo[0]; i <= hi[0]; ++i)
            for (long long j = lo[1]; j <= hi[1]; ++j)
                for (long long k = lo[2]; k <= hi[2]; ++k)
                    if (auto found = cells.find(Key(i, j, k)); found != cells.end())
                        for (int index : found->second)
                            visit(index);
    }

    double ElementDistance(const Element& e, const P3& p) const {
        const auto& n = e.nodes;
        // Two nodes make a line and three a triangle. A quadrilateral is taken as the triangles
        // 0-1-2 and 2-3-0, so one that is not flat is folded along the diagonal from 0 to 2.
        if (n.size() == 2) return SegmentDistance(p, positions[n[0]], positions[n[1]]);
        double d = TriangleDistance(p, positions[n[0]], positions[n[1]], positions[n[2]]);
        if (n.size() == 4)
            d = std::min(d, TriangleDistance(p, positions[n[2]], positions[n[3]], positions[n[0]]));
        return d;
    }
};

Nodes ReadNodes(const std::map<unsigned int, std::array<Mesh3D, 3>>& meshes, double cell) {
    Nodes nodes;
    nodes.cell = cell;
    for (const auto& [id, slots] : meshes) {
        const Mesh3D& mesh = slots[0];
        // A new index for each member: nodes are shared within a member, but two members that
        // touch keep separate nodes at the same place. FindGaps and HostMerge depend on that
        // separation.
        std::map<int, int> index;
        for (const auto& [groupKey, group] : mesh.groups) {
            for (const auto& corners : group.elements) {
                Element element{static_cast<int>(id), {}};
                for (int corner : corners) {
                    // The current count is the number that a new node will get, and `try_emplace`
                    // leaves an older entry alone. Vertices that no element uses are not read at
                    // all, as a host would see no element there.
                    auto [it, added] =
                        index.try_emplace(corner, static_cast<int>(nodes.positions.size()));
                    if (added) {
                        nodes.positions.push_back(mesh.vertices.at(corner).position);
                        nodes.member.push_back(static_cast<int>(id));
                    }
                    element.nodes.push_back(it->second);
                }
                nodes.elements.push_back(element);
            }
        }
    }
    for (int i = 0; i < static_cast<int>(nodes.positions.size()); ++i) {
        const auto c = nodes.Cell(nodes.positions[i]);
        nodes.nodeCells[nodes.Key(c[0], c[1], c[2])].push_back(i);
    }
    for (int e = 0; e < static_cast<int>(nodes.elements.size()); ++e) {
        // Starting from an inverted infinite box, the first node sets both bounds.
        P3 lo{Infinity(), Infinity(), Infinity()}, hi = -lo;
        for (int n : nodes.elements[e].nodes) {
            const P3& p = nodes.positions[n];
            lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
            hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
        }
        const auto a = nodes.Cell(lo), b = nodes.Cell(hi);
        // A box can hide empty cells that the element itself does not pass through; that costs
        // some extra distance checks and changes no result.
        for (long long i = a[0]; i <= b[0]; ++i)
            for (long long j = a[1]; j <= b[1]; ++j)
                for (long long k = a[2]; k <= b[2]; ++k)
                    nodes.elementCells[nodes.Key(i, j, k)].push_back(e);
    }
    return nodes;
}

/// A node of `lone` lies on `other` and no node of `other` is near.
struct Gap {
    // Both are member ids, not node indices.
    int lone;
    int other;
    P3 position;
    double toOther;    ///< From the other member's elements.
    double toNearest;  ///< From the other member's nearest node.
};

struct Findings {
    std::vector<Gap> clear;  ///< On the other within 0.9 of the tolerance, no node within 1.1.
    // The rest, where one of the two distances lies between 0.9 and 1.1 tolerances and rounding
    // could tip the decision either way.
    std::vector<Gap> borderline;
    std::set<std::pair<int, int>> meeting;  ///< Pairs of members that meet, smaller first.
    double farthestJoined = 0;              ///< Of the joined nodes, from their partners.
};

/// Junctions judged from the elements: each node of each member against every other member.
Findings FindGaps(const Nodes& nodes, double tolerance) {
    Findings findings;
    // Remembers which place of which pair has been reported, so that several nodes of a member at
    // one spot give one finding.
    std::set<std::tuple<int, int, long long, long long, long long>> seen;
    for (int n = 0; n < static_cast<int>(nodes.positions.size()); ++n) {
        const P3& p = nodes.positions[n];
        const int self = nodes.member[n];
        std::map<int, double> onOther;  // member -> distance to its elements
        // The search may offer the same element repeatedly or one from far away. Keeping the
        // smallest distance for each member makes repeats harmless, and the check on `toOther`
        // below removes the far ones.
        nodes.Near(nodes.elementCells, p, tolerance * 1.1, [&](int e) {
            const Element& element = nodes.elements[e];
            if (element.member == self) return;
            const double d = nodes.ElementDistance(element, p);
            auto [it, added] = onOther.try_emplace(element.member, d);
            if (!added) it->second = std::min(it->second, d);
        });
        for (const auto& [other, toOther] : onOther) {
            if (toOther > tolerance * 1.1) continue;
            if (toOther <= tolerance * 0.9) {
                // Both members may find each other, so the pair is ordered to be stored once. Only
                // contacts well within the tolerance count, and they count whether or not the
                // nodes are joined.
                findings.meeting.insert({std::min(self, other), std::max(self, other)});
            }
            // Stays infinite when the searched cells hold no node of the other member. A value
            // above 1.1 tolerances only says that none is near, since closer nodes outside those
            // cells are not looked at.
            double nearest = Infinity();
            nodes.Near(nodes.nodeCells, p, tolerance * 1.1, [&](int m) {
                if (nodes.member[m] == other)
                    nearest = std::min(nearest, Norm(nodes.positions[m] - p));
            });
            if (nearest <= tolerance * 0.9) {
                findings.farthestJoined = std::max(findings.farthestJoined, nearest);
                continue;
            }
            // Positions are compared in steps of a quarter of the tolerance. Two nodes closer than
            // that can still round to different steps, so an occasional repeat remains.
            const double grain = tolerance / 4;
            if (!seen.insert({self, other, std::llround(p.x / grain), std::llround(p.y / grain),
                              std::llround(p.z / grain)})
                     .second)
                continue;
            const Gap gap{self, other, p, toOther, nearest};
            // The margin of a tenth on both sides keeps the verdict from resting on the last
            // digits: 0.95 tolerances from the element is borderline even when no node is anywhere
            // near.
            if (toOther <= tolerance * 0.9 && nearest > tolerance * 1.1) {
                findings.clear.push_back(gap);
            } else {
                findings.borderline.push_back(gap);
            }
        }
    }
    return findings;
}

/// Merges nodes within the tolerance, as a host does, and returns each node's cluster.
std::vector<int> HostMerge(const Nodes& nodes, double tolerance) {
    // A union-find forest: each node starts as its own root, and joining two nodes hangs one root
    // below the other.
    std::vector<int> parent(nodes.positions.size());
    std::iota(parent.begin(), parent.end(), 0);
    auto find = [&](int i) {
        while (parent[i] != i)
            i = parent[i] = parent[parent[i]];
        return i;
    };
    for (int n = 0; n < static_cast<int>(nodes.positions.size()); ++n) {
        nodes.Near(nodes.nodeCells, nodes.positions[n], tolerance, [&](int m) {
            // The exact tolerance applies here, without the margins of FindGaps. Joining is
            // transitive: three nodes in a row, 0.8 tolerances apart, end in one cluster although
            // the outer two are 1.6 apart.
            if (Norm(nodes.positions[m] - nodes.positions[n]) <= tolerance)
                parent[find(m)] = find(n);
        });
    }
    // Replaces each entry by its root, so callers can compare two entries directly to see whether
    // the nodes were merged.
    for (int n = 0; n < static_cast<int>(parent.size()); ++n)
        parent[n] = find(n);
    return parent;
}

std::string Describe(const P3& p) {
    std::ostringstream out;
    out.precision(17);
    out << "(" << p.x << ", " << p.y << ", " << p.z << ")";
    return out.str();
}

/// Meshes the building in full mode and judges the result.
Verdict Judge(const Building& building) {
    Model model = MakeModel(building);
    Mesher mesher;
    mesher.quick = false;
    const auto meshes = ModelMesher(building.tolerance).Mesh(model, mesher);
    const double tol = building.tolerance;
    // Cells of two metres, in model units. Mesh sizes run from 0.35 to 1.3 metres, so an element
    // of about that size touches only a few cells.
    const Nodes nodes = ReadNodes(meshes, 2 * building.placement.unitsPerMetre);
    const Findings findings = FindGaps(nodes, tol);

    Verdict verdict;
    for (const auto& [id, slots] : meshes) {
        // The id is also the index of the piece, as MakeModel assigned it.
        if (slots[0].incomplete) verdict.incomplete.push_back("member " + std::to_string(id));
        if (building.pieces[id].type == Member::kArea) verdict.areas[id] = slots[0].SurfaceArea();
    }
    // What the mesher lists, in the slot of either member.
    struct Listed {
        unsigned int in;
        OpenJunction junction;
    };
    // The junctions are gathered in one list with the member in whose slot each was found, because
    // the checks below ask for both sides of a pair.
    std::vector<Listed> listed;
    for (const auto& [id, slots] : meshes) {
        for (const OpenJunction& junction : slots[0].openJunctions)
            listed.push_back({id, junction});
    }
    verdict.listed = static_cast<int>(listed.size());
    verdict.gaps = static_cast<int>(findings.clear.size());
    verdict.nodes = static_cast<int>(nodes.positions.size());
    verdict.meeting = static_cast<int>(findings.meeting.size());
    verdict.farthestJoined = findings.farthestJoined;
    // A junction matches when slot and named member agree and its place is within one tolerance,
    // so it need not repeat the node's position exactly.
    auto isListed = [&](unsigned int in, unsigned int other, const P3& p) {
        return std::any_of(listed.begin(), listed.end(), [&](const Listed& l) {
            return l.in == in && l.junction.member == other && Norm(l.junction.position - p) <= tol;
        });
    };
    for (const Gap& gap : findings.clear) {
        const bool inLone = isListed(gap.lone, gap.other, gap.position);
        const bool inOther = isListed(gap.other, gap.lone, gap.position);
        // An open junction has to be listed by both members; one listed on a single side still
        // counts as silent. Distances in the text are in tolerances, so buildings in different
        // units can be compared.
        if (!inLone || !inOther) {
            std::ostringstream out;
            out.precision(6);
            out << "node " << Describe(gap.position) << " of member " << gap.lone
                << " lies on member " << gap.other << " (" << gap.toOther / tol
                << " tolerances) whose nearest node is " << gap.toNearest / tol
                << " tolerances away; listed in the slot of the lone member: " << inLone
                << ", of the other: " << inOther;
            verdict.silent.push_back(out.str());
        }
    }
    for (const Gap& gap : findings.borderline) {
        std::ostringstream out;
        out << "member " << gap.lone << " on " << gap.other << " at " << Describe(gap.position)
            << ": on it at " << gap.toOther / tol << ", nearest node " << gap.toNearest / tol;
        verdict.borderline.push_back(out.str());
    }
    // Each listed place: a node of one of the two members, lying on the other, with no node of
    // the other near it.
    for (const Listed& l : listed) {
        const P3& p = l.junction.position;
        const int a = static_cast<int>(l.in), b = static_cast<int>(l.junction.member);
        // All nodes and elements are scanned here, not just nearby cells, because the text reports
        // true distances even when a listed place is far from both members. A member without nodes
        // stays at infinity.
        double nearA = Infinity(), nearB = Infinity(), onA = Infinity(), onB = Infinity();
        for (std::size_t n = 0; n < nodes.positions.size(); ++n) {
            const double d = Norm(nodes.positions[n] - p);
            if (nodes.member[n] == a) nearA = std::min(nearA, d);
            if (nodes.member[n] == b) nearB = std::min(nearB, d);
        }
        for (const Element& e : nodes.elements) {
            if (e.member == a) onA = std::min(onA, nodes.ElementDistance(e, p));
            if (e.member == b) onB = std::min(onB, nodes.ElementDistance(e, p));
        }
        std::ostringstream out;
        out << "listed in member " << a << " against " << b << " at " << Describe(p)
            << ": nearest node of " << a << " " << nearA / tol << ", of " << b << " " << nearB / tol
            << " tolerances; on " << a << " " << onA / tol << ", on " << b << " " << onB / tol;
        verdict.listedText.push_back(out.str());
        // The listed place has to be a node of one of the two, up to a hundredth of the tolerance,
        // and that member then takes the part of the lone one.
        const bool loneA = nearA <= tol * 1e-2;
        const bool loneB = nearB <= tol * 1e-2;
        if (a == b || (!loneA && !loneB)) {
            verdict.misnamed.push_back(out.str() + " (a node of neither)");
        } else if ((loneA ? onB : onA) > tol * 1.1) {
            // The lone member's node does not touch the other member, even with the margin
            // allowed, so the junction names a pair that does not meet there.
            verdict.misnamed.push_back(out.str() + " (not on the other)");
        } else if ((loneA ? nearB : nearA) <= tol * 0.9) {
            // The other member does have a node well within the tolerance, so merging would close
            // this junction although it is listed as open.
            verdict.falseAlarm.push_back(out.str());
        }
    }
    if (std::getenv("KVUTIL_HOST_VERBOSE")) {
        for (const auto& [id, slots] : meshes) {
            const Piece& piece = building.pieces[id];
            if (piece.type != Member::kArea) continue;
            const double units = building.placement.unitsPerMetre;
            // The cross product of the edges to corners 1 and 3 gives the area of a parallelogram,
            // the form that the generators use. Openings are not subtracted, so a slab with one
            // shows fewer square metres in its elements than in its outline.
            const P3 e1 = piece.points[1] - piece.points[0], e3 = piece.points[3] - piece.points[0];
            std::printf("area %u: elements %.9g, outline %.9g square metres\n", id,
                        slots[0].SurfaceArea() / units / units, Norm(Cross(e1, e3)));
        }
    }
    // Rigid footprints: each link's primary node is where a line pierces the area.
    for (const auto& [id, slots] : meshes) {
        for (const auto& [key, group] : slots[0].groups) {
            for (const GroupRigidLink& link : group.rigidLinks) {
                ++verdict.links;
                const P3 primary = slots[0].vertices.at(link.primaryNode).position;
                double nearest = Infinity();
                // `Near` may offer nodes beyond the tolerance, so the distance is kept and tested
                // afterwards. Nodes of areas are ignored: the primary node itself is no proof that
                // a line is there.
                nodes.Near(nodes.nodeCells, primary, tol, [&](int m) {
                    if (building.pieces[nodes.member[m]].type == Member::kLine)
                        nearest = std::min(nearest, Norm(nodes.positions[m] - primary));
                });
                // A link also fails when it ties no further nodes to its primary one.
                if (nearest > tol || link.nodes.empty())
                    verdict.unlinked.push_back("member " + std::to_string(id) + " at " +
                                               Describe(primary) + ", " +
                                               std::to_string(link.nodes.size()) + " nodes");
            }
        }
    }
    // The host merges.
    const std::vector<int> cluster = HostMerge(nodes, tol);
    for (const Element& e : nodes.elements) {
        // Each pair of corners is compared, the diagonals of a quadrilateral included. Two corners
        // within the tolerance become one node in the host, and the element loses an edge or its
        // area.
        bool close = false;
        for (std::size_t i = 0; i < e.nodes.size(); ++i)
            for (std::size_t j = i + 1; j < e.nodes.size(); ++j)
                close =
                    close || Norm(nodes.positions[e.nodes[i]] - nodes.positions[e.nodes[j]]) <= tol;
        if (close) {
            std::string corners;
            for (int n : e.nodes)
                corners += " " + Describe(nodes.positions[n]);
            verdict.collapsed.push_back("element of member " + std::to_string(e.member) + ":" +
                                        corners);
        }
    }
    std::map<int, std::set<int>> clustersOf;
    // Collects the clusters that each member takes part in, for the connection check below.
    for (std::size_t n = 0; n < cluster.size(); ++n)
        clustersOf[nodes.member[n]].insert(cluster[n]);
    for (const auto& [a, b] : findings.meeting) {
        // Adding an entry to a map does not move the others, so `ca` stays valid while `cb` is
        // looked up.
        const auto& ca = clustersOf[a];
        const auto& cb = clustersOf[b];
        // One common cluster is enough to connect the pair. It may have come about through a node
        // of a third member, which joins them for the host just the same.
        if (std::none_of(ca.begin(), ca.end(), [&](int c) { return cb.count(c) > 0; })) {
            verdict.apart.push_back("members " + std::to_string(a) + " and " + std::to_string(b));
        }
    }
    return verdict;
}

// Empty lists print nothing, so a building without findings gives a single line with its name and
// number of members.
std::string Report(const Building& building, const Verdict& verdict) {
    std::ostringstream out;
    out << building.name << ", " << building.pieces.size() << " members\n";
    auto list = [&](const char* what, const std::vector<std::string>& items) {
        for (const auto& item : items)
            out << "  " << what << ": " << item << "\n";
    };
    list("silent open junction", verdict.silent);
    list("false alarm", verdict.falseAlarm);
    list("misnamed", verdict.misnamed);
    list("collapsed by merging", verdict.collapsed);
    list("not connected", verdict.apart);
    list("incomplete", verdict.incomplete);
    list("rigid link without a line", verdict.unlinked);
    if (std::getenv("KVUTIL_HOST_VERBOSE")) {
        list("borderline", verdict.borderline);
        list("listed", verdict.listedText);
    }
    return out.str();
}

// Gives an empty string unless verbose output is asked for. The coordinates are those of the
// pieces, in metres and before the placement, with enough digits to enter them again as a fixed
// case.
std::string Pieces(const Building& building) {
    if (!std::getenv("KVUTIL_HOST_VERBOSE")) return {};
    std::ostringstream out;
    out.precision(17);
    for (std::size_t i = 0; i < building.pieces.size(); ++i) {
        const Piece& piece = building.pieces[i];
        out << "  " << i << (piece.type == Member::kLine ? " line" : " area") << " size "
            << piece.meshSize << ":";
        for (const P3& p : piece.points)
            out << " " << Describe(p);
        for (const auto& hole : piece.holes) {
            out << " hole";
            for (const P3& p : hole)
                out << " " << Describe(p);
        }
        out << "\n";
    }
    return out.str();
}

/// Drops members one at a time for as long as the building stays unsound in the same way.
Building Shrink(Building building) {
    // KVUTIL_HOST_SHRINK must be set before this is called, because a string cannot be built from
    // a null pointer. The value "gaps" keeps buildings that have clear gaps, listed or not; other
    // values go by the kinds of fault below.
    const bool gaps = std::string(std::getenv("KVUTIL_HOST_SHRINK")) == "gaps";
    auto kind = [gaps](const Verdict& v) {
        if (gaps) return std::array<bool, 6>{v.gaps > 0, false, false, false, false, false};
        // Rigid links without a line are not among the kinds. A building with only that finding
        // matches nothing and comes back unchanged.
        return std::array<bool, 6>{!v.silent.empty(),   !v.falseAlarm.empty(),
                                   !v.misnamed.empty(), !v.collapsed.empty(),
                                   !v.apart.empty(),    !v.incomplete.empty()};
    };
    // Judged once, on the full building. A smaller one needs to show just one of these kinds, so
    // the fault that survives may differ from the one first noticed, but not in kind.
    const auto wanted = kind(Judge(building));
    // Starts over as long as a pass removed something, since a member that was needed before may
    // be dispensable now. Each attempt meshes the whole building again, which makes large
    // buildings slow to shrink.
    for (bool shrunk = true; shrunk;) {
        shrunk = false;
        // Keeps `smaller` if it still shows a fault of a kind that the building showed.
        const auto keepIfStillFaulty = [&](const Building& smaller) {
            const auto found = kind(Judge(smaller));
            for (std::size_t k = 0; k < found.size(); ++k) {
                if (found[k] && wanted[k]) {
                    building = smaller;
                    shrunk = true;
                    return;
                }
            }
        };
        // Runs from the back so that an accepted removal leaves the lower indices in place. The
        // later members get new ids each time, which does no harm because only kinds of fault are
        // compared.
        for (std::size_t i = building.pieces.size(); i-- > 0;) {
            Building smaller = building;
            smaller.pieces.erase(smaller.pieces.begin() + static_cast<long>(i));
            // The last member is kept, so an empty building is never judged.
            if (!smaller.pieces.empty()) keepIfStillFaulty(smaller);
        }
        for (std::size_t i = 0; i < building.pieces.size(); ++i) {
            if (building.pieces[i].holes.empty()) continue;
            Building smaller = building;
            // Removes all openings of the piece at once, and only if the fault survives without
            // them.
            smaller.pieces[i].holes.clear();
            keepIfStillFaulty(smaller);
        }
    }
    // The name still gives the original seed, which no longer produces these pieces; print them
    // with `Pieces` to keep the reduced case.
    return building;
}

}  // namespace Korva::Util::Mesh::Survey
