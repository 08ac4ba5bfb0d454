#pragma once

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <vector>

#include <tbb/parallel_for.h>
#include <tbb/task_arena.h>
#include <tbb/task_group.h>

// Loops on oneTBB's threads. Unlike the standard parallel algorithms, they carry an exception back
// to the caller.

namespace Korva::Util::Mesh {

template <class Work>
void ParallelFor(std::size_t count, const Work& work) {
    tbb::parallel_for(std::size_t{0}, count, work);
}

template <class Items, class Work>
void ParallelForEach(Items& items, const Work& work) {
    ParallelFor(items.size(), [&](std::size_t i) { work(items[i]); });
}

/// Each thread takes the next item in order as soon as it is free: for items of very unequal work,
/// the largest first.
template <class Items, class Work>
void ParallelForEachInTurn(Items& items, const Work& work) {
    std::atomic<std::size_t> next{0};
    const auto workers = static_cast<std::size_t>(tbb::this_task_arena::max_concurrency());
    tbb::parallel_for(
        tbb::blocked_range<std::size_t>(0, std::min(workers, items.size()), 1),
        [&](const tbb::blocked_range<std::size_t>&) {
            for (std::size_t i = next++; i < items.size(); i = next++) {
                if (tbb::is_current_task_group_canceling()) return;
                work(items[i]);
            }
        },
        tbb::simple_partitioner());
}

/// Fewer items than this are freed on the calling thread: it is not worth waking the others.
inline constexpr std::size_t kParallelReleaseFrom = 32;

/// Runs `emptyItems` on a large container, which is cleared after it in any case: should the
/// threads fail to start, the container frees what is left itself. A small one is only cleared.
template <class Container, class Work>
void ReleaseOnThreads(Container& container, const Work& emptyItems) noexcept {
    if (container.size() >= kParallelReleaseFrom) {
        try {
            emptyItems();
        } catch (...) {  // clear() below frees the rest
        }
    }
    container.clear();
}

/// Empties each item on the threads, and then the list. A list of many large items goes far sooner
/// than by its destructor alone, which frees one item after another on the calling thread.
template <class Items>
void ParallelRelease(Items& items) noexcept {
    using Item = typename Items::value_type;
    ReleaseOnThreads(items,
                     [&] { ParallelFor(items.size(), [&](std::size_t i) { items[i] = Item(); }); });
}

/// The same for the values of a map.
template <class Map>
void ParallelReleaseValues(Map& map) noexcept {
    using Value = typename Map::mapped_type;
    ReleaseOnThreads(map, [&] {
        std::vector<Value*> values;
        values.reserve(map.size());
        for (auto& entry : map) {
            values.push_back(&entry.second);
        }
        ParallelFor(values.size(), [&](std::size_t i) { *values[i] = Value(); });
    });
}

/// The results come in the order of `items`, whichever thread made them.
template <class Items, class Work>
auto ParallelMap(const Items& items, const Work& work) {
    std::vector<decltype(work(items[0]))> results(items.size());
    ParallelFor(items.size(), [&](std::size_t i) { results[i] = work(items[i]); });
    return results;
}

}  // namespace Korva::Util::Mesh
