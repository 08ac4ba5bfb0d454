#pragma once

#include <cstddef>
#include <vector>

#include <tbb/parallel_for.h>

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

/// The results come in the order of `items`, whichever thread made them.
template <class Items, class Work>
auto ParallelMap(const Items& items, const Work& work) {
    std::vector<decltype(work(items[0]))> results(items.size());
    ParallelFor(items.size(), [&](std::size_t i) { results[i] = work(items[i]); });
    return results;
}

}  // namespace Korva::Util::Mesh
