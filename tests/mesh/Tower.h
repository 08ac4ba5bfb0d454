#pragma once

#include "tests/mesh/ModelBuilder.h"

namespace Korva::Testing {

/// A framed tower of 6 m bays round a core. No two storeys have the same height, openings or sizes.
struct Tower {
    int storeys = 1;
    int baysX = 2;
    int baysY = 2;
    double meshSize = 1;

    /// Returns the ids of the slabs, from the bottom up.
    std::vector<unsigned int> Build(ModelBuilder& builder) const;

    /// Of each slab, less its openings.
    double SlabArea() const;
};

}  // namespace Korva::Testing
