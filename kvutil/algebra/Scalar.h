#pragma once

#include <limits>

#include "kvutil/Export.h"

namespace Korva {

constexpr double NaNQuiet() {
    return std::numeric_limits<double>::quiet_NaN();
}

constexpr double Infinity() {
    return std::numeric_limits<double>::infinity();
}

/// The float nearest to `value` rounded to `decimals` decimal places, a tie away from zero.
KVUTIL_API float Round(float value, int decimals);

/// The arc cosine in radians of a cosine that rounding may have carried just beyond ±1.
/// Throws `std::runtime_error` beyond ±1.000001. NaN gives NaN.
KVUTIL_API double ArcCos(double cosine);

}  // namespace Korva
