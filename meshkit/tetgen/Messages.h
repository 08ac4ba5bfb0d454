#pragma once

#include <array>
#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "meshkit/volume/Geometry.h"

/// What passes between the library and the program that calls TetGen.
namespace Korva::MeshKit::TetGen {

struct Request {
    Volume::Nodes points;
    Volume::Faces triangles;
};

struct RegionTetrahedron {
    std::array<NodeIndex, 4> corners;
    /// The same for all that no triangle parts.
    int region;
};

struct Answer {
    /// The added ones, which are numbered after those of the request.
    Volume::Nodes points;
    std::vector<RegionTetrahedron> tetrahedra;
};

/// Each list as its length and then its items.
template <class... Items>
std::string Pack(const std::vector<Items>&... lists) {
    std::string bytes;
    const auto pack = [&](const auto& list) {
        const std::size_t count = list.size();
        bytes.append(reinterpret_cast<const char*>(&count), sizeof count);
        bytes.append(reinterpret_cast<const char*>(list.data()), count * sizeof list[0]);
    };
    (pack(lists), ...);
    return bytes;
}

/// `bytes` must come from `Pack` with lists of the same types.
template <class... Items>
void Unpack(std::string_view bytes, std::vector<Items>&... lists) {
    const auto take = [&](void* target, std::size_t size) {
        if (size > 0) std::memcpy(target, bytes.data(), size);
        bytes.remove_prefix(size);
    };
    const auto unpack = [&](auto& list) {
        std::size_t count = 0;
        take(&count, sizeof count);
        list.resize(count);
        take(list.data(), count * sizeof list[0]);
    };
    (unpack(lists), ...);
}

}  // namespace Korva::MeshKit::TetGen
