/*
 * Replaces arcs given by three points with polylines. An outline whose list begins or ends in the
 * middle of an arc is first extended, so that the arc has both neighbours; each arc is then put on
 * its circle and its two halves are divided separately, by size and by turn. Positions and mesh
 * sizes differ in unit by the factor `kGridScale`.
 */
#include "kvutil/mesh/Shape2D.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "kvutil/algebra/Triangle.h"
#include "kvutil/mesh/private/Grid.h"
#include "kvutil/mesh/private/MeshSize.h"

namespace Korva::Util::Mesh {
namespace {

using std::numbers::pi;

constexpr double kLargestTurn = 0.261;  // radians, just under 15 degrees
constexpr double kMostSteps = 1e6;      // keeps an absurdly small size from exhausting memory

/// From one end of an arc to its middle point.
struct HalfArc {
    int steps;
    double turn;  ///< Counter-clockwise, of each step.
    double meshSize;
};

/// Counter-clockwise, from 0 to 2 pi.
double AngleBetween(const Vec2<double>& a, const Vec2<double>& b) {
    // Negating both arguments turns the result by half a circle, and adding pi turns it back,
    // which moves the range from -pi..pi to 0..2 pi. A quarter turn to the left gives pi/2, one to
    // the right 3 pi/2.
    return std::atan2(-Cross(a, b), -Dot(a, b)) + pi;
}

HalfArc Divide(double radius, double angle, double meshSize) {
    const double length = std::abs(radius * angle);
    const double bySize = 1 + std::floor(length / (kGridScale * Demand(meshSize)));
    // A quarter circle gives 1 + floor(1.571 / 0.261) = 7 steps of about 12.9 degrees.
    const double byAngle = 1 + std::floor(std::abs(angle) / kLargestTurn);
    // Where the turn decides, the size is lowered to the length of the steps really made, so that
    // the points carry a size that fits their spacing.
    if (bySize < byAngle) meshSize = length / kGridScale / byAngle;

    // The bounds cannot cross: a full circle needs just 25 steps by angle.
    const double steps = std::clamp(bySize, byAngle, kMostSteps);
    return {static_cast<int>(steps), angle / steps, meshSize};
}

std::vector<Vertex_2D> DiscretiseArc(const Vertex_2D& start, const Vertex_2D& middle,
                                     const Vertex_2D& end) {
    Vec2<double> point = ToVec2(start.position);
    Vec2<double> centre;
    // Without a circle the points are rebuilt from position and size alone, which leaves out the
    // mark of an arc's middle.
    if (!CircleCentre(point, ToVec2(middle.position), ToVec2(end.position), centre)) {
        return {{start.position, start.meshSize},
                {middle.position, middle.meshSize},
                {end.position, end.meshSize}};
    }

    const Vec2<double> toMiddle = ToVec2(middle.position) - centre;
    double firstAngle = AngleBetween(point - centre, toMiddle);
    double secondAngle = AngleBetween(toMiddle, ToVec2(end.position) - centre);
    // Both angles are measured counter-clockwise, so an arc that runs clockwise adds up to more
    // than a full circle: two right-hand quarter turns give 3 pi, and each becomes -pi/2.
    if (firstAngle + secondAngle > 2 * pi) {  // clockwise
        firstAngle -= 2 * pi;
        secondAngle -= 2 * pi;
    }
    const double radius = Norm(point - centre);
    const HalfArc halves[] = {Divide(radius, firstAngle, start.meshSize),
                              Divide(radius, secondAngle, end.meshSize)};

    std::vector<Vertex_2D> polyline{{start.position, halves[0].meshSize}};
    for (const HalfArc& half : halves) {
        const double cosine = std::cos(half.turn);
        const double sine = std::sin(half.turn);
        for (int step = 0; step < half.steps; ++step) {
            // `point` runs on from the first half into the second, so the middle and the end are
            // reached by rotation, to within rounding, not copied.
            const Vec2<double> d = point - centre;
            point = Vec2<double>{cosine * d.x - sine * d.y, cosine * d.y + sine * d.x} + centre;
            polyline.emplace_back(point.x, point.y, half.meshSize);
        }
    }
    return polyline;
}

}  // namespace

void Shape2D::ResolveArcs() {
    if ((type == kSolid || type == kHole) && !points.empty()) {
        // The loop below skips the first and last point, so an arc's middle there needs a
        // neighbour from the other end of the list: M, A, B becomes B, M, A, B.
        if (points.front().kind == Vertex_2D::kArcMiddle) {
            points.insert(points.begin(), points.back());
        } else if (points.back().kind == Vertex_2D::kArcMiddle) {
            points.push_back(points.front());
        }
    }

    for (int j = 1; j + 1 < std::ssize(points); ++j) {
        if (points[j].kind != Vertex_2D::kArcMiddle) continue;
        // An arc that follows directly starts from the last point of this polyline, with the size
        // it was given here.
        const auto polyline = DiscretiseArc(points[j - 1], points[j], points[j + 1]);
        const auto place = points.erase(points.begin() + j - 1, points.begin() + j + 2);
        points.insert(place, polyline.begin(), polyline.end());
    }
}

}  // namespace Korva::Util::Mesh
