#pragma once

#include <array>
#include <cstddef>

#include "meshkit/planar/Vec.h"

// One measure of how poor an element is, which smoothing and clean-up both lower. It grows with
// the departure of each angle from that of a square or an equilateral triangle, and of each side
// from the size wanted there.
namespace Korva::MeshKit::Planar {

/// The corners of an element, counter-clockwise, and the size wanted at each.
struct ElementShape {
    std::size_t count;
    std::array<Vec, 4> corners;
    std::array<double, 4> sizes;
};

struct Rating {
    /// Zero for a square of the right size; about 0.2 for a rhombus of 60 degrees.
    double cost = 0;
    /// Whether the element is convex and counter-clockwise by more than the tolerance.
    bool sound = true;
};

Rating RateElement(const ElementShape& shape, double tolerance);

/// About what the angles at a node cost, at the least, if `count` of them must share an `excess`
/// (in radians) over their ideals.
double LeastAngleCost(double excess, int count);

/// Finds the move of a node that lowers the cost of its elements most, by a Gauss-Newton step.
class NodeStep {
public:
    /// `size` is the size wanted at the node.
    explicit NodeStep(double size) : m_size(size), m_scale(1 / size) {}

    /// Adds an element whose first corner is the node.
    void Add(const ElementShape& shape);
    Vec Solve() const;

private:
    /// The mesher's innermost loop works on an element's four terms at once, in single precision
    /// and in units of the node's size.
    using Lanes = float __attribute__((vector_size(16)));

    double m_size;
    double m_scale;
    Lanes m_gradientX{};
    Lanes m_gradientY{};
    Lanes m_xx{};
    Lanes m_xy{};
    Lanes m_yy{};
    float m_shortestEdge = HUGE_VALF;
};

}  // namespace Korva::MeshKit::Planar
