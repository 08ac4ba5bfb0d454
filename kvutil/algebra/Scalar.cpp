/*
 * Rounds by scaling in double, and takes arc cosines with a small tolerance.
 */
#include "kvutil/algebra/Scalar.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace Korva {

float Round(float value, int decimals) {
    constexpr int kBeyondEveryFloat = 60;
    // The clamp keeps the scale finite and above zero. For 1234 and -2 decimals the scale is 0.01,
    // and 12.34 rounds to 12, giving 1200.
    const double scale =
        std::pow(10.0, std::clamp(decimals, -kBeyondEveryFloat, kBeyondEveryFloat));
    return static_cast<float>(std::round(value * scale) / scale);
}

double ArcCos(double cosine) {
    constexpr double kLargestCosine = 1.000001;
    if (std::abs(cosine) > kLargestCosine) {
        throw std::runtime_error("ArcCos: function value out of range");
    }
    return std::acos(std::clamp(cosine, -1.0, 1.0));
}

}  // namespace Korva
