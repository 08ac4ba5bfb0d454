/*
 * Tests flags against a mask; a mask of 0 passes `HasAll` and fails `HasAny`.
 */
#pragma once

namespace Korva {

constexpr bool HasAll(int flags, int bits) {
    return (flags & bits) == bits;
}

constexpr bool HasAny(int flags, int bits) {
    return (flags & bits) != 0;
}

}  // namespace Korva
