#pragma once

#include <span>
#include <vector>

#include "meshkit/PlanarMesher.h"

/// Regions for the planar mesher's tests and benchmark, with their edges not yet divided.
namespace Korva::Testing {

using Polygon = std::vector<MeshKit::Point2>;

Polygon Rectangle(double x, double y, double width, double height);
Polygon RegularPolygon(MeshKit::Point2 centre, double radius, int corners);

/// Builds a region. A size of zero stands for the outline's.
class Shape {
public:
    Shape(const Polygon& outline, double size);

    Shape& Void(const Polygon& polygon, double size = 0);
    /// A void that is the footprint of a column.
    Shape& Footprint(const Polygon& polygon, double size = 0);
    /// Constraint lines from each point to the next.
    Shape& Line(const Polygon& path, double size = 0);
    Shape& Point(MeshKit::Point2 point, double size = 0);
    /// Changes the size at one of the nodes given so far.
    Shape& SizeAt(MeshKit::NodeIndex node, double size);
    /// Turns and shifts the shape, and cuts it to a grid of a millionth, as a model's regions are.
    Shape& Place(double angle, MeshKit::Point2 offset);

    const MeshKit::PlanarRegion& Region() const { return m_region; }
    double Size() const { return m_size; }

private:
    MeshKit::Loop AddNodes(const Polygon& points, double size);

    MeshKit::PlanarRegion m_region;
    double m_size;
};

/// An L of 30 x 20 less 12 x 8 with two openings, two beams (one skew) and six columns.
Shape Floor(double size);
/// A 64-gon of radius 10 round a 32-gon of radius 3.
Shape Annulus(double size);
/// 100 x 100 with 25 openings of 3.1 x 2.3.
Shape PerforatedSlab(double size);

/// Shapes of one kind, with dimensions and place drawn from a seed.
struct ShapeFamily {
    const char* name;
    /// Whether the sizes vary fourfold or more.
    bool graded;
    Shape (*make)(unsigned seed);
};

std::span<const ShapeFamily> ShapeFamilies();

}  // namespace Korva::Testing
