/*
 * Compares three fields in order, each within an absolute tolerance, so large values need scaling
 * or a wider tolerance.
 */
#pragma once

#include <gmock/gmock.h>

namespace Korva::Testing {

/// Matches a `Vec3<double>`.
inline auto IsAt(double x, double y, double z, double tolerance = 1e-10) {
    using testing::DoubleNear;
    return testing::FieldsAre(DoubleNear(x, tolerance), DoubleNear(y, tolerance),
                              DoubleNear(z, tolerance));
}

}  // namespace Korva::Testing
