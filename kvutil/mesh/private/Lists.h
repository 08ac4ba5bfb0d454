#pragma once

#include <vector>

namespace Korva::Util::Mesh {

/// `more` may be `list` itself.
template <class T>
void Append(std::vector<T>& list, const std::vector<T>& more) {
    if (list.empty()) list.reserve(more.size());
    for (std::size_t i = 0, count = more.size(); i < count; ++i) {
        list.push_back(more[i]);
    }
}

/// The results of `function` for each of `items`, in order.
template <class Range, class Function>
auto Map(const Range& items, Function function) {
    std::vector<decltype(function(*std::begin(items)))> results;
    results.reserve(std::size(items));
    for (const auto& item : items) {
        results.push_back(function(item));
    }
    return results;
}

inline std::vector<int> Shifted(const std::vector<int>& indices, int offset) {
    return Map(indices, [offset](int index) { return index + offset; });
}

}  // namespace Korva::Util::Mesh
