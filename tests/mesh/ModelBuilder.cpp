/*
 * Turns outlines in metres into members in model units, turned and moved by the Placement. Add
 * makes what members have in common: id, frame, scaled mesh size and bounding radius. Area and
 * Line then fill in the shape or the polyline, and Slab, Wall and Column only arrange points for
 * them. The frame has to be final before AddShape runs, since that converts points into the
 * member's own plane.
 */
#include "tests/mesh/ModelBuilder.h"

#include <algorithm>
#include <cmath>

namespace Korva::Testing {
namespace {

using namespace Util::Mesh;

std::vector<Point> AtLevel(const Plan& plan, double z) {
    std::vector<Point> points;
    for (const auto& [x, y] : plan) {
        points.push_back({x, y, z});
    }
    return points;
}

Point Unit(const Point& v) {
    return v / Norm(v);
}

}  // namespace

// Turns without moving or scaling, so lengths are kept. With both angles at pi / 2, (1, 0, 0) goes
// to (0, 1, 0) and then to (0, 0, 1).
Point Placement::Direction(const Point& v) const {
    const double x = std::cos(turn) * v.x - std::sin(turn) * v.y;
    const double y = std::sin(turn) * v.x + std::cos(turn) * v.y;
    return {x, std::cos(tilt) * y - std::sin(tilt) * v.z,
            std::sin(tilt) * y + std::cos(tilt) * v.z};
}

Plan Rectangle(double x0, double y0, double x1, double y1) {
    return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
}

Member& ModelBuilder::Add(int type, const std::vector<Point>& points, double meshSize) {
    Member& member = model.members.emplace_back(model.members.size(), 0, Tolerance());
    member.type = type;
    member.intersect = true;
    member.meshSize = meshSize * placement.unitsPerMetre;
    member.origin = placement.Position(points[0]);
    member.axis1 = placement.Direction({1, 0, 0});
    member.axis2 = placement.Direction({0, 1, 0});
    member.axis3 = placement.Direction({0, 0, 1});

    double radius = 0;
    for (const Point& point : points) {
        // Measured from the first point, where the member has its origin, and not from the middle
        // of the points.
        radius = std::max(radius, Norm(point - points[0]));
    }
    member.boundingRadius = std::llround((radius + 0.01) * placement.unitsPerMetre * kGridScale);
    return member;
}

Member& ModelBuilder::Area(const std::vector<Point>& outline, double meshSize) {
    Member& area = Add(Member::kArea, outline, meshSize);
    area.axis1 = placement.Direction(Unit(outline[1] - outline[0]));
    // The normal comes from the two edges that meet at the first corner, so these must not be
    // parallel. A counterclockwise outline has its normal upward if that corner is convex.
    area.axis3 =
        placement.Direction(Unit(Cross(outline[1] - outline[0], outline.back() - outline[0])));
    area.axis2 = Cross(area.axis3, area.axis1);
    AddShape(area, Shape2D::kSolid, outline);
    return area;
}

Member& ModelBuilder::Slab(const Plan& outline, double z, double meshSize) {
    return Area(AtLevel(outline, z), meshSize);
}

Member& ModelBuilder::Wall(Vec2<double> from, Vec2<double> to, double bottom, double top,
                           double meshSize) {
    return Area(
        {{from.x, from.y, bottom}, {to.x, to.y, bottom}, {to.x, to.y, top}, {from.x, from.y, top}},
        meshSize);
}

Member& ModelBuilder::Line(const std::vector<Point>& points, double meshSize) {
    Member& line = Add(Member::kLine, points, meshSize);
    for (const Point& point : points) {
        // Uses the size stored by Add, which is already in model units.
        line.poly.add({{placement.Position(point), line.meshSize}, line.meshSize});
    }
    return line;
}

Member& ModelBuilder::Column(Vec2<double> at, double bottom, double top, double meshSize,
                             double width) {
    Member& column = Line({{at.x, at.y, bottom}, {at.x, at.y, top}}, meshSize);
    if (width > 0) {
        const double half = width / 2 * placement.unitsPerMetre;
        // The corners are offsets from the column's axis: they are turned with the building, but
        // its origin is not added.
        std::vector<Point> corners = AtLevel(Rectangle(-half, -half, half, half), 0);
        for (Point& corner : corners) {
            corner = placement.Direction(corner);
        }
        column.section.polylines = {corners};
        column.section.hull = {{0, 0}, {0, 1}, {0, 2}, {0, 3}};
        column.section.triangles = {{{{0, 0}, {0, 1}, {0, 2}}}, {{{0, 2}, {0, 3}, {0, 0}}}};
    }
    return column;
}

void ModelBuilder::AddShape(Member& area, int type, const std::vector<Point>& points) const {
    Shape2D shape{.points = {}, .type = type};
    for (const Point& point : points) {
        shape.points.push_back(area.to2D(Vertex_3D(placement.Position(point), area.meshSize)));
    }
    area.shapes.push_back(shape);
}

void ModelBuilder::AddOpening(Member& slab, const Plan& outline, double z) const {
    AddShape(slab, Shape2D::kHole, AtLevel(outline, z));
}

}  // namespace Korva::Testing
