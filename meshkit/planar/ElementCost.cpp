#include "meshkit/planar/ElementCost.h"

#include <numbers>

namespace Korva::MeshKit::Planar {
namespace {

/// The cost of an angle is a polynomial in its defect: one less the cosine of its error. The high
/// power makes one bad angle dearer than many fair ones.
struct AnglePrice {
    Vec ideal;
    double linear;
    double square;
    double fourth;

    /// The cosine and the sine of the error of the angle from one unit vector to another.
    Vec Error(Vec from, Vec to) const {
        return Rotated({Dot(from, to), Cross(from, to)}, {ideal.x, -ideal.y});
    }
    double Cost(double d) const { return d * (linear + d * (square + d * d * fourth)); }
    double Slope(double d) const { return linear + d * (2 * square + 4 * d * d * fourth); }
    double Curvature(double d) const { return 2 * square + 12 * d * d * fourth; }
};

constexpr AnglePrice kQuadAngle{{0, 1}, 0.25, 1, 12};
constexpr AnglePrice kTriangleAngle{{0.5, std::numbers::sqrt3 / 2}, 0.1, 0.5, 40};

/// The weight of a side whose length is not the size wanted.
constexpr double kSideWeight = 0.06;
/// Beyond this stretch a side costs no more, so that angles always count.
constexpr double kDearestStretch = 10;
/// A step moves a node by at most this share of its shortest edge.
constexpr double kLongestStep = 0.5;

/// A triangle with an angle whose cosine is above this, 21 degrees, is a last resort.
constexpr double kSharpCosine = 0.9336;
/// So is a quad with an angle whose sine is below this.
constexpr double kFlatSine = 0.52;
constexpr double kLastResortCost = 2;

const AnglePrice& PriceOf(const ElementShape& shape) {
    return shape.count == 4 ? kQuadAngle : kTriangleAngle;
}

/// Side i runs from corner i to the next.
template <std::size_t Count>
struct Sides {
    std::array<Vec, Count> direction;
    std::array<double, Count> length;
    std::array<double, Count> inverse;

    explicit Sides(const ElementShape& shape) {
        constexpr double kNeverZero = 1e-100;
#pragma GCC unroll 4
        for (std::size_t i = 0; i < Count; ++i) {
            const Vec side = shape.corners[(i + 1) % Count] - shape.corners[i];
            length[i] = Length(side) + kNeverZero;
            inverse[i] = 1 / length[i];
            direction[i] = inverse[i] * side;
        }
    }
};

template <std::size_t Count>
Rating Rate(const ElementShape& shape, double tolerance) {
    const Sides<Count> sides(shape);
    const AnglePrice& price = PriceOf(shape);
    double cost = 0;
    bool sound = true;
    bool lastResort = false;
#pragma GCC unroll 4
    for (std::size_t i = 0; i < Count; ++i) {
        const std::size_t last = (i + Count - 1) % Count;
        const Vec ahead = sides.direction[i];
        const Vec behind = -1 * sides.direction[last];
        const double sine = Cross(ahead, behind);
        sound &= sine > tolerance * (sides.inverse[i] + sides.inverse[last]);
        lastResort |= Count == 4 ? sine < kFlatSine : Dot(ahead, behind) > kSharpCosine;

        const double size = (shape.sizes[i] + shape.sizes[(i + 1) % Count]) / 2;
        const double stretch = sides.length[i] / size + size * sides.inverse[i] - 2;
        cost += price.Cost(1 - price.Error(ahead, behind).x) +
                kSideWeight * std::min(stretch, kDearestStretch);
    }
    return {cost + (lastResort ? kLastResortCost : 0), sound};
}

template <std::size_t Count, class AddTerm>
double AddTerms(const ElementShape& shape, AddTerm addTerm) {
    constexpr std::size_t kLast = Count - 1;
    const Sides<Count> sides(shape);
    const AnglePrice& price = PriceOf(shape);
    const auto addAngle = [&](std::size_t corner, Vec gradient) {
        const Vec error =
            price.Error(sides.direction[corner], -1 * sides.direction[(corner + kLast) % Count]);
        const double slope = price.Slope(1 - error.x);
        addTerm(gradient, slope * error.y,
                slope + price.Curvature(1 - error.x) * error.y * error.y);
    };
    // Moving the node turns its two sides, which changes its own angle and those beside it.
    const Vec turnFirst = sides.inverse[0] * Perpendicular(sides.direction[0]);
    const Vec turnLast = sides.inverse[kLast] * Perpendicular(sides.direction[kLast]);
    addAngle(0, turnFirst + turnLast);
    addAngle(1, -1 * turnFirst);
    addAngle(kLast, -1 * turnLast);

    // The element on the other side of the last side adds that one, for both of them.
    const double ratio = 2 * sides.length[0] / (shape.sizes[0] + shape.sizes[1]);
    const double inverse = (shape.sizes[0] + shape.sizes[1]) / 2 * sides.inverse[0];
    addTerm(-sides.inverse[0] * sides.direction[0], 2 * kSideWeight * (ratio - inverse),
            2 * kSideWeight * (ratio + inverse));
    return sides.length[0];
}

}  // namespace

Rating RateElement(const ElementShape& shape, double tolerance) {
    return shape.count == 4 ? Rate<4>(shape, tolerance) : Rate<3>(shape, tolerance);
}

double LeastAngleCost(double excess, int count) {
    if (count == 0) return 0;
    const double squared = excess * excess / (count * count);
    return count * kQuadAngle.Cost(squared / (2 + squared / 6));
}

void NodeStep::Add(const ElementShape& shape) {
    const auto addTerm = [this](Vec gradient, double slope, double curvature) {
        AddTerm(gradient, slope, curvature);
    };
    const double edge =
        shape.count == 4 ? AddTerms<4>(shape, addTerm) : AddTerms<3>(shape, addTerm);
    m_longestStep = std::min(m_longestStep, kLongestStep * edge);
}

void NodeStep::AddTerm(Vec gradient, double slope, double curvature) {
    m_gradient += slope * gradient;
    m_xx += curvature * gradient.x * gradient.x;
    m_xy += curvature * gradient.x * gradient.y;
    m_yy += curvature * gradient.y * gradient.y;
}

Vec NodeStep::Solve() const {
    const double determinant = m_xx * m_yy - m_xy * m_xy;
    const Vec step = (-1 / determinant) * Vec{m_yy * m_gradient.x - m_xy * m_gradient.y,
                                              m_xx * m_gradient.y - m_xy * m_gradient.x};
    const double squared = SquaredLength(step);
    if (!std::isfinite(squared)) return {};
    return squared > m_longestStep * m_longestStep ? m_longestStep * Unit(step) : step;
}

}  // namespace Korva::MeshKit::Planar
