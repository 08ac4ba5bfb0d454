#include "meshkit/LineMesher.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Korva::MeshKit {
namespace {

/// A length of n sizes and this fraction of one more gets n + 1 elements. It is where one element
/// is as much too long as two are too short, and no round dimension lands on it.
constexpr double kRoundUpFrom = std::numbers::sqrt2 - 1;

/// Sizes whose ratio has a smaller logarithm count as equal.
constexpr double kEqualSizes = 1e-9;

double LogRatio(double small, double large) {
    return std::log(large) - std::log(small);
}

}  // namespace

bool IsElementSize(double size) {
    return size > 0 && std::isfinite(size);
}

std::size_t CountLineElements(double length, double startSize, double endSize) {
    if (!IsElementSize(length) || !IsElementSize(startSize) || !IsElementSize(endSize)) return 1;

    // The integral of 1 / size along a line whose size changes linearly.
    const auto [small, large] = std::minmax(startSize, endSize);
    const double growth = LogRatio(small, large);
    const double meanSize = growth < kEqualSizes ? small : (large - small) / growth;
    const double count = std::floor(length / meanSize + (1 - kRoundUpFrom));
    if (count > kMaxElements) throw TooManyElements();
    return static_cast<std::size_t>(std::max(count, 1.0));
}

std::vector<double> DivideLine(double length, double startSize, double endSize) {
    const std::size_t count = CountLineElements(length, startSize, endSize);
    if (count == 1) return {};

    // Always worked from the fine end, so that both directions round alike.
    const auto [small, large] = std::minmax(startSize, endSize);
    const double growth = LogRatio(small, large);
    std::vector<double> fractions(count - 1);
    for (std::size_t i = 1; i < count; ++i) {
        const double share = static_cast<double>(i) / static_cast<double>(count);
        // (e^(growth share) - 1) / (e^growth - 1), in a form that cannot overflow.
        fractions[i - 1] = growth < kEqualSizes
                               ? share
                               : std::exp(growth * (share - 1)) * std::expm1(-growth * share) /
                                     std::expm1(-growth);
    }
    if (startSize > endSize) {
        std::reverse(fractions.begin(), fractions.end());
        for (double& fraction : fractions) {
            fraction = 1 - fraction;
        }
    }
    return fractions;
}

}  // namespace Korva::MeshKit
