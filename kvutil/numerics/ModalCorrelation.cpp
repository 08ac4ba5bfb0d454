#include "kvutil/numerics/ModalCorrelation.h"

#include <algorithm>
#include <cmath>

namespace Korva {
namespace {

bool BothDamped(double zeta1, double zeta2) {
    constexpr double kLeastDamping = 1e-10;
    return std::abs(zeta1) >= kLeastDamping && std::abs(zeta2) >= kLeastDamping;
}

/// Frequencies 1e-6 apart are distinct, and so are those 1e-6 of their size apart, so that low
/// frequencies, or those in a slow unit, keep apart. Equal frequencies, 0 among them, are one.
double UndampedCorrelation(double omega1, double omega2) {
    constexpr double kDistinctFrequencies = 1e-6;
    const double apart = std::abs(omega1 - omega2);
    const double size = std::max(std::abs(omega1), std::abs(omega2));
    return apart > 0 && apart >= kDistinctFrequencies * std::min(1.0, size) ? 0 : 1;
}

}  // namespace

double CQC(double omega1, double omega2, double zeta1, double zeta2) {
    if (!BothDamped(zeta1, zeta2)) return UndampedCorrelation(omega1, omega2);
    // The higher mode goes first, so that a rigid-body mode is never the divisor.
    if (omega1 < omega2) return CQC(omega2, omega1, zeta2, zeta1);

    const double r = omega1 == omega2 ? 1 : omega2 / omega1;
    const double r2 = r * r;
    const double numerator = 8 * std::sqrt(zeta1 * zeta2) * (zeta1 + r * zeta2) * r * std::sqrt(r);
    const double denominator = (1 - r2) * (1 - r2) + 4 * zeta1 * zeta2 * r * (1 + r2) +
                               4 * (zeta1 * zeta1 + zeta2 * zeta2) * r2;
    return numerator / denominator;
}

double Rosenbluth(double omega1, double omega2, double zeta1, double zeta2) {
    if (!BothDamped(zeta1, zeta2)) return UndampedCorrelation(omega1, omega2);
    const double detuning =
        omega1 == omega2 ? 0 : (omega1 - omega2) / (omega1 * zeta1 + omega2 * zeta2);
    return 2 * std::sqrt(zeta1 * zeta2) / (zeta1 + zeta2) / (1 + detuning * detuning);
}

}  // namespace Korva
