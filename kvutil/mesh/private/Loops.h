#pragma once

#include <algorithm>
#include <array>
#include <vector>

#include "kvutil/mesh/Vertex.h"

namespace Korva::Util::Mesh {

/// The entry after entry `k` of a closed loop.
template <class T>
const T& Next(const std::vector<T>& loop, std::size_t k) {
    return loop[k + 1 < loop.size() ? k + 1 : 0];
}

/// Appends the edges of a closed loop, without those from an index to itself.
/// Calls `visit(from, to)` for each edge of the loop, in order, but those from a vertex to itself.
template <class Visit>
void ForEachLoopEdge(const std::vector<int>& loop, const Visit& visit) {
    for (std::size_t k = 0; k < loop.size(); ++k) {
        if (loop[k] != Next(loop, k)) visit(loop[k], Next(loop, k));
    }
}

inline void AppendLoopEdges(std::vector<std::array<int, 2>>& edges, const std::vector<int>& loop) {
    ForEachLoopEdge(loop, [&](int from, int to) { edges.push_back({from, to}); });
}

inline std::vector<std::array<int, 2>> LoopEdges(const std::vector<int>& loop) {
    std::vector<std::array<int, 2>> edges;
    AppendLoopEdges(edges, loop);
    return edges;
}

/// Whether the box round a loop of `vertices` reaches the box from `a` to `b`.
inline bool LoopReaches(const std::vector<Vertex_2D>& vertices, const std::vector<int>& loop,
                        const ClipperLib::IntPoint& a, const ClipperLib::IntPoint& b) {
    const auto overlapsIn = [&](auto axis) {
        const auto any = [&](auto test) {
            return std::any_of(loop.begin(), loop.end(),
                               [&](int index) { return test(vertices[index].position.*axis); });
        };
        return any([&](long long x) { return x >= std::min(a.*axis, b.*axis); }) &&
               any([&](long long x) { return x <= std::max(a.*axis, b.*axis); });
    };
    return overlapsIn(&ClipperLib::IntPoint::X) && overlapsIn(&ClipperLib::IntPoint::Y);
}

/// `loop` without the repeats and the spikes (a, b, a) that merging close vertices leaves in it.
/// Empty if nothing with an area remains.
inline std::vector<int> WithoutSpikes(const std::vector<int>& loop) {
    std::vector<int> kept;
    for (const int index : loop) {
        if (kept.size() >= 2 && kept.end()[-2] == index) {
            kept.pop_back();
        } else if (kept.empty() || kept.back() != index) {
            kept.push_back(index);
        }
    }
    while (kept.size() >= 3) {
        if (kept.back() == kept.front() || kept.end()[-2] == kept.front()) {
            kept.pop_back();
        } else if (kept.back() == kept[1]) {
            kept.erase(kept.begin());
        } else {
            return kept;
        }
    }
    return {};
}

}  // namespace Korva::Util::Mesh
