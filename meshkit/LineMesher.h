#pragma once

#include <cstddef>
#include <vector>

#include "meshkit/Types.h"

namespace Korva::MeshKit {

/// Whether `size` asks for anything: it is positive and finite.
KVMESHKIT_API bool IsElementSize(double size);

/// The number of elements that `DivideLine` makes: at least one. Throws `TooManyElements`.
KVMESHKIT_API std::size_t CountLineElements(double length, double startSize, double endSize);

/// The interior nodes of a straight line, as rising fractions of its length. The elements grow
/// by a constant ratio from about `startSize` to about `endSize`.
///
/// The nodes are the same from either end, and their number does not hang on the last digits of a
/// length of n or n + 0.5 sizes. There are none unless the length and both sizes are positive and
/// finite. Throws `TooManyElements`.
KVMESHKIT_API std::vector<double> DivideLine(double length, double startSize, double endSize);

}  // namespace Korva::MeshKit
