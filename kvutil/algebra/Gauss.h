#pragma once

#include "kvutil/Export.h"

namespace Korva {

/// The position on [-1, 1] and the weight of point `i` of the `n`-point Gauss-Legendre rule, which
/// integrates a polynomial of degree 2n - 1 exactly. Points are counted from 1, from left to right.
/// Throws `std::out_of_range` unless 1 <= i <= n.
KVUTIL_API double GaussPos(int n, int i);
KVUTIL_API double GaussWgt(int n, int i);

}  // namespace Korva
