#pragma once

#include <ostream>
#include <vector>

#include "kvutil/mesh/Model.h"

namespace Korva::Testing {

using Point = Vec3<double>;
using Plan = std::vector<Vec2<double>>;

/// Where a building stands in the model.
struct Placement {
    double turn = 0;  ///< Radians about the vertical,
    double tilt = 0;  ///< and then about the x axis.
    Point origin{};
    double unitsPerMetre = 1;

    Point Direction(const Point& v) const;
    Point Position(const Point& p) const { return origin + unitsPerMetre * Direction(p); }
};

inline void PrintTo(const Placement& placement, std::ostream* out) {
    *out << "turned by " << placement.turn;
}

Plan Rectangle(double x0, double y0, double x1, double y1);

/// Makes members as a host does, from metres in the building's own axes. Ids count from 0, and a
/// returned reference is valid until the next member is added.
class ModelBuilder {
public:
    using Member = Util::Mesh::Member;

    explicit ModelBuilder(const Placement& placement = {}) : placement(placement) {}

    /// The first corner is the origin of the member's frame, and the first edge its x axis.
    Member& Area(const std::vector<Point>& outline, double meshSize);
    Member& Slab(const Plan& outline, double z, double meshSize);
    Member& Wall(Vec2<double> from, Vec2<double> to, double bottom, double top, double meshSize);
    Member& Line(const std::vector<Point>& points, double meshSize);
    /// With `width`, it has a square section.
    Member& Column(Vec2<double> at, double bottom, double top, double meshSize, double width = 0);

    void AddShape(Member& area, int type, const std::vector<Point>& points) const;
    void AddOpening(Member& slab, const Plan& outline, double z) const;

    /// In model units.
    double Tolerance() const { return toleranceMetres * placement.unitsPerMetre; }

    Placement placement;
    double toleranceMetres = 1e-3;
    Util::Mesh::Model model;

private:
    Member& Add(int type, const std::vector<Point>& points, double meshSize);
};

}  // namespace Korva::Testing
