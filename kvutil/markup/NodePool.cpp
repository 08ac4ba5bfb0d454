#include "kvutil/markup/private/NodePool.h"

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>

#include "kvutil/platform/private/LargeBuffer.h"
#include "kvutil/platform/private/SanitizerMarks.h"

namespace Korva::Markup {
namespace {

/// A huge page, where the system has them. Blocks are aligned to their size, so that a node finds
/// its block by its address.
constexpr std::size_t kBlockBytes = std::size_t{2} << 20;

constexpr std::size_t kGrain = alignof(std::max_align_t);

constexpr std::size_t RoundedUp(std::size_t bytes) {
    return (bytes + kGrain - 1) / kGrain * kGrain;
}

/// Stands at the start of each block.
struct Block {
    /// One for each node in the block, and one while a thread is filling it.
    std::atomic<std::size_t> references{1};
};

constexpr std::size_t kFirstNode = RoundedUp(sizeof(Block));

Block* BlockOf(void* node) {
    return reinterpret_cast<Block*>(reinterpret_cast<std::uintptr_t>(node) & ~(kBlockBytes - 1));
}

void Release(Block* block) noexcept {
    if (block->references.fetch_sub(1, std::memory_order_acq_rel) != 1) return;
    block->~Block();
    Platform::MarkUsable(block, kBlockBytes);
    std::free(block);
}

/// The block that a thread is filling.
class ThreadBlock {
public:
    ThreadBlock() = default;
    ThreadBlock(const ThreadBlock&) = delete;
    ThreadBlock& operator=(const ThreadBlock&) = delete;
    ~ThreadBlock() {
        if (m_block != nullptr) Release(m_block);
    }

    void* Allocate(std::size_t bytes) {
        bytes = RoundedUp(bytes);
        // Only this thread adds references, so none can come while it looks.
        if (m_block != nullptr && m_block->references.load(std::memory_order_acquire) == 1) {
            m_used = kFirstNode;
        }
        if (m_block == nullptr || kBlockBytes - m_used < bytes) StartBlock();
        m_block->references.fetch_add(1, std::memory_order_relaxed);
        void* node = reinterpret_cast<char*>(m_block) + m_used;
        m_used += bytes;
        Platform::MarkUsable(node, bytes);
        return node;
    }

private:
    void StartBlock() {
        void* memory = std::aligned_alloc(kBlockBytes, kBlockBytes);
        if (memory == nullptr) throw std::bad_alloc();
        Platform::PreferHugePages(memory, kBlockBytes);
        Platform::MarkUnusable(static_cast<char*>(memory) + kFirstNode, kBlockBytes - kFirstNode);
        if (m_block != nullptr) Release(m_block);
        m_block = new (memory) Block;
        m_used = kFirstNode;
    }

    Block* m_block = nullptr;
    std::size_t m_used = 0;
};

thread_local ThreadBlock t_block;

}  // namespace

void* AllocateNode(std::size_t bytes) {
    return bytes > kLargestPooledNode ? ::operator new(bytes) : t_block.Allocate(bytes);
}

void FreeNode(void* node, std::size_t bytes) noexcept {
    if (node == nullptr) return;
    if (bytes > kLargestPooledNode) {
        ::operator delete(node);
    } else {
        Platform::MarkUnusable(node, RoundedUp(bytes));
        Release(BlockOf(node));
    }
}

}  // namespace Korva::Markup
