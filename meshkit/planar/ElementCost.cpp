#include "meshkit/planar/ElementCost.h"

#include <numbers>

namespace Korva::MeshKit::Planar {
namespace {

/// The cost of an angle is a polynomial in its defect: one less the cosine of its error. The high
/// power makes one bad angle dearer than many fair ones.
struct AnglePrice {
    float idealCosine;
    float idealSine;
    float linear;
    float square;
    float fourth;

    double Cost(double d) const { return d * (linear + d * (square + d * d * fourth)); }
    template <class Number>
    Number Slope(Number d) const {
        return linear + d * (2 * square + 4 * fourth * d * d);
    }
    template <class Number>
    Number Curvature(Number d) const {
        return 2 * square + 12 * fourth * d * d;
    }
};

constexpr AnglePrice kQuadAngle{0, 1, 0.25F, 1, 12};
constexpr AnglePrice kTriangleAngle{0.5F, std::numbers::sqrt3_v<float> / 2, 0.1F, 0.5F, 40};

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
        cost += price.Cost(1 - Dot(ahead, behind) * price.idealCosine - sine * price.idealSine) +
                kSideWeight * std::min(stretch, kDearestStretch);
    }
    return {cost + (lastResort ? kLastResortCost : 0), sound};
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

// Lane k holds side k and the angle at its start; a triangle's middle side fills two lanes. Moving
// the node turns its two sides, which changes every angle but that of lane 2. That lane takes the
// length of the first side instead, for the elements on both sides of it.
void NodeStep::Add(const ElementShape& shape) {
    constexpr float kNeverZero = 1e-12F;
    const auto& at = shape.corners;
    const std::size_t last = shape.count - 1;
    const std::array<Vec, 4> sides{m_scale * (at[1] - at[0]), m_scale * (at[2] - at[1]),
                                   m_scale * (at[last] - at[last - 1]),
                                   m_scale * (at[0] - at[last])};
    const auto lanes = [](double a, double b, double c, double d) {
        return Lanes{static_cast<float>(a), static_cast<float>(b), static_cast<float>(c),
                     static_cast<float>(d)};
    };
    Lanes x = lanes(sides[0].x, sides[1].x, sides[2].x, sides[3].x);
    Lanes y = lanes(sides[0].y, sides[1].y, sides[2].y, sides[3].y);
    Lanes length = x * x + y * y + kNeverZero;
    length = Lanes{std::sqrt(length[0]), std::sqrt(length[1]), std::sqrt(length[2]),
                   std::sqrt(length[3])};
    const Lanes inverse = 1 / length;
    x *= inverse;
    y *= inverse;

    const AnglePrice& price = PriceOf(shape);
    const Lanes behindX = -Lanes{x[3], x[0], x[1], x[2]};
    const Lanes behindY = -Lanes{y[3], y[0], y[1], y[2]};
    const Lanes cosine = x * behindX + y * behindY;
    const Lanes sine = x * behindY - y * behindX;
    const Lanes defect = 1 - cosine * price.idealCosine - sine * price.idealSine;
    const Lanes errorSine = sine * price.idealCosine - cosine * price.idealSine;
    Lanes slope = price.Slope(defect) * errorSine;
    Lanes curvature = price.Slope(defect) + price.Curvature(defect) * errorSine * errorSine;

    const auto wanted = static_cast<float>((shape.sizes[0] + shape.sizes[1]) * m_scale / 2);
    const float stretch = length[0] / wanted;
    const float shrink = wanted * inverse[0];
    constexpr auto kBothSides = static_cast<float>(2 * kSideWeight);
    slope[2] = kBothSides * (stretch - shrink);
    curvature[2] = kBothSides * (stretch + shrink);

    // How each term's angle, or the logarithm of its length, changes as the node moves.
    const Lanes u = x * inverse;
    const Lanes v = y * inverse;
    const Lanes rateX{-v[0] - v[3], v[0], -u[0], v[3]};
    const Lanes rateY{u[0] + u[3], -u[0], -v[0], -u[3]};
    m_gradientX += slope * rateX;
    m_gradientY += slope * rateY;
    m_xx += curvature * rateX * rateX;
    m_xy += curvature * rateX * rateY;
    m_yy += curvature * rateY * rateY;
    m_shortestEdge = std::min(m_shortestEdge, length[0]);
}

Vec NodeStep::Solve() const {
    const auto sum = [](Lanes lanes) -> double {
        return lanes[0] + lanes[1] + lanes[2] + lanes[3];
    };
    const Vec gradient{sum(m_gradientX), sum(m_gradientY)};
    const double xx = sum(m_xx);
    const double xy = sum(m_xy);
    const double yy = sum(m_yy);
    const Vec step = (-1 / (xx * yy - xy * xy)) *
                     Vec{yy * gradient.x - xy * gradient.y, xx * gradient.y - xy * gradient.x};
    const double squared = SquaredLength(step);
    const double longest = kLongestStep * m_shortestEdge;
    if (!std::isfinite(squared)) return {};
    return m_size * (squared > longest * longest ? longest * Unit(step) : step);
}

}  // namespace Korva::MeshKit::Planar
