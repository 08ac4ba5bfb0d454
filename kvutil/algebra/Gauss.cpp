#include "kvutil/algebra/Gauss.h"

#include <cmath>
#include <numbers>
#include <stdexcept>

namespace Korva {
namespace {

// The extra digits of long double let the results round correctly to double.
using Real = long double;

struct ValueAndSlope {
    Real value;
    Real slope;
};

/// The Legendre polynomial of degree `n` inside (-1, 1).
ValueAndSlope Legendre(int n, Real x) {
    Real previous = 1;
    Real value = x;
    for (int k = 1; k < n; ++k) {
        const Real next = ((2 * Real(k) + 1) * x * value - k * previous) / (k + 1);
        previous = value;
        value = next;
    }
    return {value, n * (x * value - previous) / (x * x - 1)};
}

/// Root `i` of that polynomial, by Newton's method from the usual estimate.
Real LegendreRoot(int n, int i) {
    if (i < 1 || i > n) throw std::out_of_range("no such Gauss point");
    if (i - 1 == n - i) return 0;

    constexpr int kSteps = 8;  // each doubles the correct digits
    Real x = -std::cos(std::numbers::pi_v<Real> * (i - 0.25L) / (n + 0.5L));
    for (int step = 0; step < kSteps; ++step) {
        const ValueAndSlope p = Legendre(n, x);
        x -= p.value / p.slope;
    }
    return x;
}

}  // namespace

double GaussPos(int n, int i) {
    return static_cast<double>(LegendreRoot(n, i));
}

double GaussWgt(int n, int i) {
    const Real x = LegendreRoot(n, i);
    const Real slope = Legendre(n, x).slope;
    return static_cast<double>(2 / ((1 - x * x) * slope * slope));
}

}  // namespace Korva
