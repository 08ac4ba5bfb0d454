#pragma once

#include <cstddef>

#if defined(__SANITIZE_ADDRESS__)
#define KVUTIL_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KVUTIL_ADDRESS_SANITIZER 1
#endif
#endif

#ifdef KVUTIL_ADDRESS_SANITIZER
#include <sanitizer/asan_interface.h>
#endif

/// For memory that a pool of our own hands out: under the address sanitizer, memory may be touched
/// only between `MarkUsable` and `MarkUnusable`. Elsewhere these do nothing.
namespace Korva::Platform {

inline void MarkUsable([[maybe_unused]] void* memory, [[maybe_unused]] std::size_t bytes) {
#ifdef KVUTIL_ADDRESS_SANITIZER
    ASAN_UNPOISON_MEMORY_REGION(memory, bytes);
#endif
}

inline void MarkUnusable([[maybe_unused]] void* memory, [[maybe_unused]] std::size_t bytes) {
#ifdef KVUTIL_ADDRESS_SANITIZER
    ASAN_POISON_MEMORY_REGION(memory, bytes);
#endif
}

}  // namespace Korva::Platform
