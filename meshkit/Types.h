#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <stdexcept>

#include "meshkit/Export.h"

/// The geometry engine. Every function is deterministic, prints nothing, and may be called from
/// many threads at once.
namespace Korva::MeshKit {

using Point2 = std::array<double, 2>;
using Point3 = std::array<double, 3>;

/// A position in a list of nodes.
using NodeIndex = std::uint32_t;

/// An empty corner of an element.
inline constexpr NodeIndex kNoNode = 0xFFFFFFFF;

using Edge = std::array<NodeIndex, 2>;

/// A quad, or a triangle whose fourth corner is `kNoNode`.
using Face = std::array<NodeIndex, 4>;

constexpr std::size_t CornerCount(const Face& face) {
    return face[3] == kNoNode ? 3 : 4;
}

/// The most elements that one mesh may have.
inline constexpr std::size_t kMaxElements = 50'000'000;

/// Thrown, before the memory is taken, for sizes that would need more than `kMaxElements`.
class KVMESHKIT_API TooManyElements : public std::length_error {
public:
    TooManyElements()
        : std::length_error(
              "the element size is too small: the mesh would need more than 50 million elements") {}
};

}  // namespace Korva::MeshKit
