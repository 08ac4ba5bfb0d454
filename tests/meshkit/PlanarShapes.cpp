/*
 * Builds the regions that the tests mesh, either by hand through Shape or at random from a seed.
 * Every node goes through AddNodes, which keeps nodes and sizes in step, so node indices follow
 * the order of the calls. A family function draws its dimensions from Dice, and Placed then turns
 * and shifts the result with further draws from the same Dice. A seed thus names one shape, as
 * long as the order of the draws stays the same.
 */
#include "tests/meshkit/PlanarShapes.h"

#include <cmath>
#include <numbers>
#include <random>

namespace Korva::Testing {

using namespace MeshKit;

namespace {

constexpr double kDegree = std::numbers::pi / 180;

/// Draws the same numbers with every standard library.
class Dice {
public:
    explicit Dice(unsigned seed) : m_engine(seed) {}

    // The engine gives whole numbers below 2^32, so the result is at least `low` and below `high`:
    // a draw of 2^31 between 2 and 6 gives 4. Arguments of a function call have no fixed order of
    // evaluation, but the items of a braced list do, so two draws must not be plain arguments of
    // one call.
    double operator()(double low, double high) {
        return low + (high - low) * std::ldexp(static_cast<double>(m_engine()), -32);
    }
    // Draws up to high + 1 and cuts the fraction, so Whole(2, 4) gives 2, 3 or 4 with equal
    // chance. `low` must not be negative, as the cast rounds towards zero.
    int Whole(int low, int high) { return static_cast<int>((*this)(low, high + 1)); }

private:
    std::mt19937 m_engine;
};

Shape SkewDeck(Dice& dice) {
    const double span = dice(12, 30);
    const double width = dice(6, 14);
    const double shift = width * std::tan(dice(10, 45) * kDegree);
    return {{{0, 0}, {span, 0}, {span + shift, width}, {shift, width}}, dice(0.3, 0.7)};
}

Shape WallWithDoors(Dice& dice) {
    const double height = dice(2.9, 4);
    const double door = dice(0.8, 2.5);
    const double doorEnd = door + dice(0.8, 1.6);
    const double lintel = dice(2, 2.3);
    const double window = doorEnd + dice(0.7, 2);
    const double windowWidth = dice(0.8, 2);
    const double length = window + windowWidth + dice(0.6, 3);
    const double size = dice(0.15, 0.4);
    // The doorway is a notch in the bottom edge. Its lintel is at most 2.3 high, under the lowest
    // wall of 2.9, and at least 0.7 of wall is left before the window.
    Shape wall({{0, 0},
                {door, 0},
                {door, lintel},
                {doorEnd, lintel},
                {doorEnd, 0},
                {length, 0},
                {length, height},
                {0, height}},
               size);
    const double sill = dice(0.7, 1.1);
    return wall.Void(Rectangle(window, sill, windowWidth, dice(0.8, 1.2)));
}

Shape Wedge(Dice& dice) {
    const double length = dice(12, 24);
    const double height = length * std::tan(dice(22, 45) * kDegree);
    // The tip is at most `length` along, so the angle at the origin is at least 22 degrees, above
    // the 20 that the tests ask of triangles.
    return {{{0, 0}, {length, 0}, {length * dice(0.7, 1), height}}, dice(0.3, 0.6)};
}

Shape TaperedStrip(Dice& dice) {
    const double size = dice(0.2, 0.5);
    // The strip is measured in elements, 30 to 80 long and between 1.5 and 6 high, whatever the
    // size.
    const double length = size * dice(30, 80);
    return {{{0, 0},
             {length, 0},
             {length - size * dice(0, 1.5), size * dice(2, 6)},
             {0, size * dice(1.5, 4)}},
            size};
}

Shape IrregularSlab(Dice& dice) {
    Polygon outline;
    const int corners = dice.Whole(5, 9);
    for (int i = 0; i < corners; ++i) {
        // Each corner strays by at most a fifth of a step, so the corners keep their order and the
        // outline does not cross itself. Even with five corners the outline stays more than 3.8
        // from the centre, while the void reaches only 2.5.
        const double angle = (i + dice(-0.2, 0.2)) * 360 / corners * kDegree;
        const double radius = dice(6, 10);
        outline.push_back({radius * std::cos(angle), radius * std::sin(angle)});
    }
    Shape slab(outline, dice(0.35, 0.7));
    const double width = dice(1, 3);
    return slab.Void(Rectangle(-1, -1, width, dice(1, 2.5)));
}

Shape Ring(Dice& dice) {
    const double radius = dice(7, 12);
    const int corners = dice.Whole(24, 72);
    Shape ring(RegularPolygon({0, 0}, radius, corners), dice(0.4, 0.7));
    const double hole = dice(2, 4);
    // The hole reaches at most 1 + 4 from the centre and the outer radius is at least 7, so a band
    // of about 1.9 or more remains.
    return ring.Void(RegularPolygon({dice(0, 1), 0}, hole, corners / 2));
}

Shape PlateWithRoundHoles(Dice& dice) {
    const double width = dice(12, 14);
    Shape plate(Rectangle(0, 0, width, dice(8, 10)), 0.5);
    for (int i = 0; i < 3; ++i) {
        // The centres are 3.5 apart and the radii below 1.2, so the holes keep at least 1.1
        // between them and stay inside the plate.
        const Point2 centre{2.5 + i * 3.5, dice(2, 6)};
        const double radius = dice(0.5, 1.2);
        plate.Void(RegularPolygon(centre, radius, dice.Whole(8, 24)));
    }
    return plate;
}

Shape FramedFloor(Dice& dice) {
    return Floor(dice(0.35, 0.9));
}

Shape FlatSlab(Dice& dice) {
    const double size = dice(0.5, 1);
    const double fine = size / dice(4, 6);
    const Point2 bay{dice(5, 8), dice(5, 8)};
    const double overhang = dice(2, 4);
    const int columns = dice.Whole(2, 4);
    const int rows = dice.Whole(2, 3);
    Shape slab(Rectangle(-overhang, -overhang, (columns - 1) * bay[0] + 2 * overhang,
                         (rows - 1) * bay[1] + 2 * overhang),
               size);
    for (int i = 0; i < columns * rows; ++i) {
        // The division of whole numbers comes before the product: with three columns, i = 4 stands
        // in column 1 of row 1.
        slab.Point({i % columns * bay[0], i / columns * bay[1]}, fine);
    }
    return slab;
}

Shape SlabWithColumnHoles(Dice& dice) {
    const double bay = dice(5, 7);
    const double column = dice(0.3, 0.6);
    Shape slab(Rectangle(-3, -3, 2 * bay + 6, bay + 6), dice(0.6, 1));
    for (int i = 0; i < 6; ++i) {
        slab.Void(Rectangle(i % 3 * bay, i / 3 * bay, column, column), 0.15);
    }
    return slab;
}

Shape PlateWithFinePoint(Dice& dice) {
    const double width = dice(10, 20);
    const double height = dice(10, 20);
    return Shape(Rectangle(0, 0, width, height), 1)
        .Point({width * dice(0.35, 0.65), height * dice(0.35, 0.65)}, 0.1);
}

Shape PlateWithFineCorners(Dice& dice) {
    const double width = dice(10, 20);
    Shape plate(Rectangle(0, 0, width, dice(8, 14)), 1);
    const double fine = 1 / dice(4, 8);
    // The second draw may pick corner 0 again, which leaves just one fine corner.
    return plate.SizeAt(0, fine).SizeAt(dice.Whole(0, 3), fine);
}

Shape PlateWithFineOpening(Dice& dice) {
    const double width = dice(12, 20);
    Shape plate(Rectangle(-6, -6, width, dice(12, 16)), 1);
    const double radius = dice(0.8, 2);
    const int corners = dice.Whole(0, 1) == 0 ? 4 : 24;
    return plate.Void(RegularPolygon({0, 0}, radius, corners), 1 / dice(4, 6));
}

Shape SlabOnFineWall(Dice& dice) {
    const double width = dice(14, 20);
    Shape slab(Rectangle(0, 0, width, dice(12, 16)), 0.8);
    const Polygon wall{{4, dice(4, 8)}, {width - 4, dice(4, 8)}};
    return slab.Line(wall, 0.2);
}

template <Shape (*Make)(Dice&)>
Shape Placed(unsigned seed) {
    // The place is drawn after the shape from the same dice, so a change in the number of draws in
    // Make also moves the shape.
    Dice dice(seed);
    Shape shape = Make(dice);
    const double angle = dice(0, 360) * kDegree;
    return shape.Place(angle, {dice(-500, 500), dice(-500, 500)});
}

// clang-format off
constexpr ShapeFamily kFamilies[] = {
    {"SkewDeck",             false, Placed<SkewDeck>},
    {"WallWithDoors",        false, Placed<WallWithDoors>},
    {"Wedge",                false, Placed<Wedge>},
    {"TaperedStrip",         false, Placed<TaperedStrip>},
    {"IrregularSlab",        false, Placed<IrregularSlab>},
    {"Ring",                 false, Placed<Ring>},
    {"PlateWithRoundHoles",  false, Placed<PlateWithRoundHoles>},
    {"FramedFloor",          false, Placed<FramedFloor>},
    {"FlatSlab",             true,  Placed<FlatSlab>},
    {"SlabWithColumnHoles",  true,  Placed<SlabWithColumnHoles>},
    {"PlateWithFinePoint",   true,  Placed<PlateWithFinePoint>},
    {"PlateWithFineCorners", true,  Placed<PlateWithFineCorners>},
    {"PlateWithFineOpening", true,  Placed<PlateWithFineOpening>},
    {"SlabOnFineWall",       true,  Placed<SlabOnFineWall>},
};
// clang-format on

}  // namespace

// Counter-clockwise from the lower left corner, as long as width and height are positive.
Polygon Rectangle(double x, double y, double width, double height) {
    return {{x, y}, {x + width, y}, {x + width, y + height}, {x, y + height}};
}

// The radius goes to the corners and the first lies to the right of the centre, so four corners
// give a square standing on its tip.
Polygon RegularPolygon(Point2 centre, double radius, int corners) {
    Polygon polygon;
    for (int i = 0; i < corners; ++i) {
        const double angle = 360 * kDegree * i / corners;
        polygon.push_back(
            {centre[0] + radius * std::cos(angle), centre[1] + radius * std::sin(angle)});
    }
    return polygon;
}

// The outline is added first, so its nodes start at index 0, which is what callers of SizeAt count
// on.
Shape::Shape(const Polygon& outline, double size) : m_size(size) {
    m_region.outline = AddNodes(outline, size);
}

Loop Shape::AddNodes(const Polygon& points, double size) {
    Loop nodes;
    for (const Point2& point : points) {
        nodes.push_back(static_cast<NodeIndex>(m_region.nodes.size()));
        m_region.nodes.push_back(point);
        // Zero stands for the size of the whole shape. Negative and NaN sizes are passed on as
        // they are, which the tests of untidy input use.
        m_region.sizes.push_back(size == 0 ? m_size : size);
    }
    return nodes;
}

Shape& Shape::Void(const Polygon& polygon, double size) {
    m_region.voids.push_back(AddNodes(polygon, size));
    return *this;
}

Shape& Shape::Footprint(const Polygon& polygon, double size) {
    // The index must be taken before Void appends, or it would point one past the new void.
    m_region.footprints.push_back(m_region.voids.size());
    return Void(polygon, size);
}

Shape& Shape::Line(const Polygon& path, double size) {
    const Loop nodes = AddNodes(path, size);
    // The path stays open, and a single point adds a node but no line.
    for (std::size_t i = 1; i < nodes.size(); ++i) {
        m_region.lines.push_back({nodes[i - 1], nodes[i]});
    }
    return *this;
}

Shape& Shape::Point(Point2 point, double size) {
    m_region.points.push_back(AddNodes({point}, size)[0]);
    return *this;
}

Shape& Shape::SizeAt(NodeIndex node, double size) {
    m_region.sizes.at(node) = size;
    return *this;
}

// Turns the shape about the origin, shifts it and cuts the coordinates to a grid. Nodes added
// later are not moved, so this comes last.
Shape& Shape::Place(double angle, Point2 offset) {
    constexpr double kGrid = 1e-6;
    const auto cut = [](double value) { return std::trunc(value / kGrid) * kGrid; };
    for (auto& [x, y] : m_region.nodes) {
        // x and y refer to the node itself, so the new x is worked out before y is overwritten.
        const double turnedX = x * std::cos(angle) - y * std::sin(angle);
        y = cut(x * std::sin(angle) + y * std::cos(angle) + offset[1]);
        x = cut(turnedX + offset[0]);
    }
    // Each cut moves a node by less than 1.42e-6, so a node and an edge that met can part by
    // nearly 2.83e-6, just within this tolerance.
    m_region.tolerance = 3 * kGrid;
    return *this;
}

Shape Floor(double size) {
    // The last corner, (0, 10), lies in the middle of the straight left side, where the first line
    // starts with a node of its own.
    Shape floor({{0, 0}, {30, 0}, {30, 12}, {18, 12}, {18, 20}, {0, 20}, {0, 10}}, size);
    floor.Void(Rectangle(4, 3.5, 3.2, 2.4)).Void(Rectangle(22.3, 5, 2.5, 3.7));
    floor.Line({{0, 10}, {15, 10}}).Line({{3, 13}, {15, 17.5}});
    for (const Point2 column :
         Polygon{{10, 4}, {15.2, 4.1}, {20, 2.3}, {27.3, 9}, {18.4, 8.2}, {4.2, 17.3}}) {
        floor.Point(column);
    }
    return floor;
}

Shape Annulus(double size) {
    return Shape(RegularPolygon({0, 0}, 10, 64), size).Void(RegularPolygon({0, 0}, 3, 32));
}

Shape PerforatedSlab(double size) {
    Shape slab(Rectangle(0, 0, 100, 100), size);
    for (int i = 0; i < 25; ++i) {
        slab.Void(Rectangle(8.4 + i % 5 * 20, 8.9 + i / 5 * 20, 3.1, 2.3));
    }
    return slab;
}

// The view refers to a constant table with static storage, so it stays valid for the whole run.
std::span<const ShapeFamily> ShapeFamilies() {
    return kFamilies;
}

}  // namespace Korva::Testing
