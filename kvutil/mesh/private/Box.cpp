#include "kvutil/mesh/private/Box.h"

#include <cmath>

#include "kvutil/mesh/private/Parallel.h"

namespace Korva::Util::Mesh {
namespace {

using Axis = double Vec3<double>::*;

Axis LongestAxis(const std::vector<Box>& boxes) {
    Box all;
    for (const Box& box : boxes) {
        if (std::isfinite(box.low.x)) all.Include(box.low);
    }
    const Vec3<double> size = all.high - all.low;
    return std::max({&Vec3<double>::x, &Vec3<double>::y, &Vec3<double>::z},
                    [&](Axis a, Axis b) { return size.*a < size.*b; });
}

}  // namespace

std::vector<std::pair<int, int>> MeetingPairs(const std::vector<Box>& boxes) {
    const Axis axis = LongestAxis(boxes);
    std::vector<std::pair<double, int>> starts;
    for (int i = 0; i < std::ssize(boxes); ++i) {
        if (boxes[i].Meets(boxes[i])) starts.emplace_back(boxes[i].low.*axis, i);  // not empty
    }
    std::sort(starts.begin(), starts.end());

    // A sweep: each box is tried against those that start within it.
    std::vector<std::vector<int>> partners(boxes.size());
    for (auto first = starts.begin(); first != starts.end(); ++first) {
        const Box& box = boxes[first->second];
        for (auto other = first + 1; other != starts.end() && other->first <= box.high.*axis;
             ++other) {
            if (!box.Meets(boxes[other->second])) continue;
            const auto [i, j] = std::minmax(first->second, other->second);
            partners[i].push_back(j);
        }
    }
    ParallelForEach(partners, [](std::vector<int>& list) { std::sort(list.begin(), list.end()); });

    std::vector<std::pair<int, int>> pairs;
    for (int i = 0; i < std::ssize(partners); ++i) {
        for (const int j : partners[i]) {
            pairs.emplace_back(i, j);
        }
    }
    return pairs;
}

}  // namespace Korva::Util::Mesh
