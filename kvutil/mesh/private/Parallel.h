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

/// The results come in the order of `items`, whichever thread made them.
template <class Items, class Work>
auto ParallelMap(const Items& items, const Work& work) {
    std::vector<decltype(work(items[0]))> results(items.size());
    ParallelFor(items.size(), [&](std::size_t i) { results[i] = work(items[i]); });
    return results;
}

}  // namespace Korva::Util::Mesh
