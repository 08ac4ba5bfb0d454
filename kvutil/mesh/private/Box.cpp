/*
 * Finds the boxes of a list that meet, by a sweep along the axis on which they extend furthest
 * together. Boxes are sorted by their low side, and each is tried only against those that start
 * before it ends. The threads write to separate lists, which are joined and sorted at the end, so
 * the result doesn't depend on their timing.
 */
#include "kvutil/mesh/private/Box.h"

#include <cmath>

#include <tbb/parallel_sort.h>

#include "kvutil/mesh/private/Lists.h"
#include "kvutil/mesh/private/Parallel.h"

namespace Korva::Util::Mesh {
namespace {

using Axis = double Vec3<double>::*;

Axis LongestAxis(const std::vector<Box>& boxes) {
    Box all;
    for (const Box& box : boxes) {
        // An empty or unbounded box has an infinite corner, which would spoil the comparison of
        // the extents.
        if (std::isfinite(box.low.x)) all.Include(box.low);
    }
    const Vec3<double> size = all.high - all.low;
    return std::max({&Vec3<double>::x, &Vec3<double>::y, &Vec3<double>::z},
                    [&](Axis a, Axis b) { return size.*a < size.*b; });
}

}  // namespace

std::vector<std::pair<int, int>> MeetingPairs(const std::vector<Box>& boxes,
                                              const std::function<bool(int, int)>& wanted) {
    const Axis axis = LongestAxis(boxes);
    std::vector<std::pair<double, int>> starts;
    for (int i = 0; i < std::ssize(boxes); ++i) {
        if (boxes[i].Meets(boxes[i])) starts.emplace_back(boxes[i].low.*axis, i);  // not empty
    }
    std::sort(starts.begin(), starts.end());

    // A sweep: each box is tried against those that start within it.
    const auto sorted = Map(starts, [&](const auto& start) { return boxes[start.second]; });
    std::vector<std::vector<std::pair<int, int>>> found(sorted.size());
    ParallelFor(sorted.size(), [&](std::size_t a) {
        for (std::size_t b = a + 1; b < sorted.size() && starts[b].first <= sorted[a].high.*axis;
             ++b) {
            if (!sorted[a].Meets(sorted[b])) continue;
            // Sweep order isn't index order, so the pair is put in ascending order before `wanted`
            // sees it.
            const auto [i, j] = std::minmax(starts[a].second, starts[b].second);
            if (!wanted || wanted(i, j)) found[a].emplace_back(i, j);
        }
    });

    std::size_t count = 0;
    for (const auto& some : found) {
        count += some.size();
    }
    std::vector<std::pair<int, int>> pairs;
    pairs.reserve(count);
    for (const auto& some : found) {
        pairs.insert(pairs.end(), some.begin(), some.end());
    }
    // No pair comes twice, so any sort gives the same order.
    tbb::parallel_sort(pairs.begin(), pairs.end());
    return pairs;
}

}  // namespace Korva::Util::Mesh
