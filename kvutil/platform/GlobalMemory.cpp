#include "kvutil/platform/GlobalMemory.h"

#include <cstdint>
#include <cstdlib>
#include <new>

namespace {

/// What a handle points to. The caller's bytes follow it.
struct alignas(std::max_align_t) BlockHeader {
    std::size_t size;
    unsigned locks;
};

}  // namespace

HGLOBAL GlobalAlloc(unsigned, std::size_t size) {
    if (size > PTRDIFF_MAX - sizeof(BlockHeader)) return nullptr;
    void* memory = std::calloc(1, sizeof(BlockHeader) + size);
    return memory != nullptr ? new (memory) BlockHeader{size, 0} : nullptr;
}

void* GlobalLock(HGLOBAL block) {
    auto* header = static_cast<BlockHeader*>(block);
    if (header == nullptr) return nullptr;
    ++header->locks;
    return header + 1;
}

bool GlobalUnlock(HGLOBAL block) {
    auto* header = static_cast<BlockHeader*>(block);
    return header != nullptr && header->locks > 0 && --header->locks > 0;
}

std::size_t GlobalSize(HGLOBAL block) {
    return block != nullptr ? static_cast<BlockHeader*>(block)->size : 0;
}

HGLOBAL GlobalFree(HGLOBAL block) {
    std::free(block);
    return nullptr;
}
