#pragma once

#include <cstddef>

namespace Korva::Platform {

/// Asks for a block of some megabytes to be backed by huge pages, which are far cheaper to fill
/// for the first time. Does nothing for a small block, or where the system has none to give.
void PreferHugePages(void* block, std::size_t bytes);

/// Reserves room in a string or vector that may be very large and will be filled from the front.
template <class Buffer>
void ReserveLarge(Buffer& buffer, std::size_t count) {
    if (count <= buffer.capacity()) return;
    buffer.reserve(count);
    PreferHugePages(buffer.data(), buffer.capacity() * sizeof(*buffer.data()));
}

}  // namespace Korva::Platform
