#pragma once

#include "kvutil/Export.h"

/// How strongly two modes of circular frequencies `omega` and damping ratios `zeta` respond
/// together, from 0 to 1, for combining their peaks. The order of the two modes does not matter.
/// If either is undamped (|zeta| < 1e-10), the answer is 1 when the frequencies differ by less than
/// 1e-6, and less than 1e-6 of the larger, and otherwise 0.
namespace Korva {

/// The coefficient of the complete quadratic combination (Der Kiureghian, 1981).
KVUTIL_API double CQC(double omega1, double omega2, double zeta1, double zeta2);

/// The coefficient of the double-sum combination (Rosenblueth and Elorduy, 1969).
KVUTIL_API double Rosenbluth(double omega1, double omega2, double zeta1, double zeta2);

}  // namespace Korva
