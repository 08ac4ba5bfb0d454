#include "kvutil/platform/private/LargeBuffer.h"

#include <memory>

#include <sys/mman.h>

namespace Korva::Platform {

void PreferHugePages(void* block, std::size_t bytes) {
    constexpr std::size_t kHugePage = std::size_t{2} << 20;
    if (std::align(kHugePage, kHugePage, block, bytes) == nullptr) return;
    madvise(block, bytes - bytes % kHugePage, MADV_HUGEPAGE);
}

}  // namespace Korva::Platform
