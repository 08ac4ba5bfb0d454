/*
 * Builds a model of a floor, walls, beams and at times a ramp from one seed, and works out beside
 * it the area that chosen surfaces must cover. A single Dice passes through RandomPlacement,
 * AddFloor, AddWalls, AddRamp and AddBeams in that order, so one draw more or fewer changes
 * whatever is rolled after it. AddFloor gives the same plans to the builder and to FloorArea. The
 * members are shuffled last, and surfaces name them by id, which a change of position leaves
 * alone.
 */
#include "tests/mesh/RandomBuilding.h"

#include <algorithm>
#include <cmath>
#include <random>

namespace Korva::Testing {
namespace {

using namespace Util::Mesh;
using Spot = Vec2<double>;

constexpr double kWidth = 8;
constexpr double kDepth = 6;
constexpr double kFloor = 3;
constexpr double kColumnWidth = 0.4;

/// The same numbers with any standard library.
class Dice {
public:
    explicit Dice(unsigned int seed) : m_engine(seed) {}

    // The engine's output is fixed by the standard, while that of the standard distributions is
    // not, hence the plain remainder. A count of 0 would divide by zero.
    int Below(int count) { return static_cast<int>(m_engine() % count); }
    bool OneIn(int count) { return Below(count) == 0; }
    double Between(double low, double high) { return low + (high - low) * m_engine() / 0x1p32; }
    double Size() { return OneIn(2) ? 1 : Between(0.4, 1.5); }

    Spot InPlan() {
        // Braces evaluate x before y; as function arguments the two draws could come in either
        // order, and a seed would differ between compilers.
        if (OneIn(5)) return {Between(-1, kWidth + 1), Between(-1, kDepth + 1)};
        return {1.0 * Below(kWidth + 1), 1.0 * Below(kDepth + 1)};
    }

    /// Mostly along an axis.
    std::array<Spot, 2> Stretch() {
        while (true) {
            std::array ends{InPlan(), InPlan()};
            const int kind = Below(3);
            if (kind == 0) ends[1].x = ends[0].x;
            if (kind == 1) ends[1].y = ends[0].y;
            // Two grid points can coincide, or do so once they share an axis, so short stretches
            // are rolled again. AddRamp divides by this length.
            if (Norm(ends[1] - ends[0]) > 0.9) return ends;
        }
    }

    /// A rectangle or a triangle, from any corner and either way round.
    Plan Patch() {
        const Spot corner = InPlan();
        const Spot size{1.0 + Below(3), 1.0 + Below(2)};
        Plan plan = Rectangle(corner.x, corner.y, corner.x + size.x, corner.y + size.y);
        // Turning the four corners first lets pop_back drop a different one, so the triangle's
        // right angle can sit at any corner.
        std::rotate(plan.begin(), plan.begin() + Below(4), plan.end());
        if (OneIn(3)) plan.pop_back();
        if (OneIn(2)) std::reverse(plan.begin(), plan.end());
        return plan;
    }

private:
    std::mt19937 m_engine;
};

/// Works out the area of the floor, apart from the mesher.
class FloorArea {
public:
    void Apply(ClipperLib::ClipType operation, const Plan& plan) {
        ClipperLib::Path path;
        for (const auto& [x, y] : plan) {
            path.emplace_back(std::llround(x * kGridScale), std::llround(y * kGridScale));
        }
        ClipperLib::Clipper clipper;
        clipper.AddPaths(m_paths, ClipperLib::ptSubject, true);
        clipper.AddPath(path, ClipperLib::ptClip, true);
        // Even-odd filling is the default, so a plan may run either way round. Order counts: a
        // union after a difference fills the cut again.
        clipper.Execute(operation, m_paths);
    }

    double Area() const {
        double area = 0;
        for (const ClipperLib::Path& path : m_paths) {
            // Clipper gives holes the opposite sense and so a negative area: 48 with a hole of 4
            // adds up to 44.
            area += ClipperLib::Area(path);
        }
        return area / (kGridScale * kGridScale);
    }

private:
    ClipperLib::Paths m_paths;
};

Placement RandomPlacement(Dice& dice) {
    Placement placement;
    if (!dice.OneIn(4)) placement.turn = dice.Between(0, 6.28);
    if (dice.OneIn(3)) placement.tilt = dice.Between(0, 1);
    if (dice.OneIn(4)) placement.unitsPerMetre = 1000;
    if (dice.OneIn(2))
        placement.origin = placement.unitsPerMetre * Point{512345.6, 5412345.7, 87.3};
    return placement;
}

RandomBuilding::Surface AddFloor(ModelBuilder& builder, Dice& dice) {
    RandomBuilding::Surface floor;
    FloorArea area;
    // One roll serves all the slabs, so a column's footprint is left out of the area whichever of
    // them it stands on, or not at all.
    const bool rigid = dice.OneIn(3);
    const auto addSlab = [&](const Plan& plan) -> Member& {
        Member& slab = builder.Slab(plan, kFloor, dice.Size());
        slab.rigidSection = rigid;
        slab.trianglesOnly = dice.OneIn(8);
        floor.ids.push_back(slab.id);
        area.Apply(ClipperLib::ctUnion, plan);
        return slab;
    };

    // The reference serves only until the next slab is added, as members is a vector and may move
    // them when it grows.
    Member& main = addSlab(Rectangle(0, 0, kWidth, kDepth));
    for (int n = dice.Below(4); n > 0; --n) {
        const Plan opening = dice.Patch();
        builder.AddOpening(main, opening, kFloor);
        area.Apply(ClipperLib::ctDifference, opening);
    }
    for (int n = dice.Below(3); n > 0; --n) {
        const auto [a, b] = dice.Stretch();
        builder.AddShape(main, Shape2D::kLine, {{a.x, a.y, kFloor}, {b.x, b.y, kFloor}});
    }
    for (int n = dice.Below(4); n > 0; --n) {
        addSlab(dice.Patch());
    }
    // The cutter stays out of the ids, and comes after the last union so that no later slab fills
    // its cut in the sum.
    if (dice.OneIn(3)) {
        const Plan cut = dice.Patch();
        builder.Slab(cut, kFloor, 1).cutter = true;
        area.Apply(ClipperLib::ctDifference, cut);
    }

    for (int n = dice.Below(6); n > 0; --n) {
        const Spot at = dice.InPlan();
        const double top = dice.OneIn(2) ? kFloor : 2 * kFloor;
        Member& column = builder.Column(at, 0, top, dice.Size(), kColumnWidth);
        column.cutter = dice.OneIn(6);
        column.boundingRadius *= 2;
        if (rigid || column.cutter) {
            // Only what lies on the floor is lost: a column at the corner (0, 0) takes 0.2 by 0.2,
            // or 0.04, not 0.16.
            const double half = kColumnWidth / 2;
            area.Apply(ClipperLib::ctDifference,
                       Rectangle(at.x - half, at.y - half, at.x + half, at.y + half));
        }
    }
    floor.area = area.Area();
    return floor;
}

/// Returns the walls that share their plane with no other.
std::vector<RandomBuilding::Surface> AddWalls(ModelBuilder& builder, Dice& dice) {
    constexpr std::array<double, 2> kLevels[] = {{0, 3}, {3, 6}, {0, 6}, {1, 4.5}};

    std::vector<std::array<Spot, 2>> plans;
    std::vector<RandomBuilding::Surface> walls;
    for (int n = 2 + dice.Below(6); n > 0; --n) {
        const auto [a, b] = plans.emplace_back(dice.Stretch());
        const auto [bottom, top] = kLevels[dice.Below(4)];
        Member& wall = builder.Wall(a, b, bottom, top, dice.Size());
        double area = Norm(b - a) * (top - bottom);
        if (dice.OneIn(3)) {
            const Spot p = a + 0.25 * (b - a);
            const Spot q = a + 0.5 * (b - a);
            builder.AddShape(wall, Shape2D::kHole,
                             {{p.x, p.y, bottom},
                              {q.x, q.y, bottom},
                              {q.x, q.y, bottom + 2.1},
                              {p.x, p.y, bottom + 2.1}});
            area -= Norm(q - p) * 2.1;
        }
        walls.push_back({{wall.id}, area});
    }

    std::vector<RandomBuilding::Surface> alone;
    for (std::size_t i = 0; i < walls.size(); ++i) {
        const auto inPlane = [&](const Spot& p) {
            // The cross product is the distance from the plane times the wall's length, so 0.05
            // allows 12.5 mm for a wall of 4 m.
            return std::abs(Cross(plans[i][1] - plans[i][0], p - plans[i][0])) < 0.05;
        };
        const auto coplanar = [&](const auto& plan) {
            return inPlane(plan[0]) && inPlane(plan[1]);
        };
        // A wall counts itself, so 1 means alone. Walls in one plane may overlap, and their areas
        // would not add up.
        if (std::count_if(plans.begin(), plans.end(), coplanar) == 1) alone.push_back(walls[i]);
    }
    return alone;
}

/// It slopes up to the floor, or on through it.
void AddRamp(ModelBuilder& builder, Dice& dice) {
    const auto [a, b] = dice.Stretch();
    // A quarter turn to the left, 4 long: from (0, 0) to (2, 0) it gives (0, 4).
    const Spot run = Spot{a.y - b.y, b.x - a.x} / Norm(b - a) * 4.0;
    const Point rise{run.x, run.y, dice.OneIn(2) ? kFloor : 2 * kFloor};
    const Point p{a.x, a.y, 0};
    const Point q{b.x, b.y, 0};
    builder.Area({p, q, q + rise, p + rise}, dice.Size());
}

void AddBeams(ModelBuilder& builder, Dice& dice) {
    for (int n = 2 + dice.Below(7); n > 0; --n) {
        const auto [a, b] = dice.Stretch();
        const bool brace = dice.OneIn(5);
        std::vector<Point> points{{a.x, a.y, brace ? 0 : kFloor},
                                  {b.x, b.y, brace ? 2 * kFloor : kFloor}};
        if (dice.OneIn(5)) points.push_back(points[1] + Point{1, 1, -1.0 * dice.Below(2)});
        if (points.size() == 3 && dice.OneIn(2)) points.push_back(points[0]);
        builder.Line(points, dice.Size());
    }
}

}  // namespace

RandomBuilding::RandomBuilding(unsigned int seed, const BuildingVariation& variation) {
    Dice dice(seed);
    builder.placement = RandomPlacement(dice);
    // Done after the roll, so the later draws are the same in any units. The origin stays put in
    // metres: 512345600 at 1000 becomes 512345.6 at 1.
    if (variation.unitsPerMetre > 0) {
        Placement& placement = builder.placement;
        placement.origin = placement.origin / placement.unitsPerMetre * variation.unitsPerMetre;
        placement.unitsPerMetre = variation.unitsPerMetre;
    }
    builder.toleranceMetres = variation.toleranceMetres;
    const Surface floor = AddFloor(builder, dice);
    surfaces = AddWalls(builder, dice);
    surfaces.push_back(floor);
    if (dice.OneIn(2)) AddRamp(builder, dice);
    AddBeams(builder, dice);

    std::vector<Member>& members = builder.model.members;
    // Shuffled by hand, as the order that std::shuffle gives is left to the library.
    for (int i = static_cast<int>(members.size()) - 1; i > 0; --i) {
        std::swap(members[i], members[dice.Below(i + 1)]);
    }
}

}  // namespace Korva::Testing
