#pragma once

#include <vector>

#include "tests/mesh/ModelBuilder.h"

namespace Korva::Testing {

/// What a survey sets rather than the dice. The same seed gives the same building in any units.
struct BuildingVariation {
    double unitsPerMetre = 0;  ///< 0 for what the dice say.
    double toleranceMetres = 1e-3;
};

/// A floor with walls and columns above and below, thrown together to meet in every awkward way:
/// most points lie on a coarse grid, so that ends, edges and corners coincide, and the rest do not.
struct RandomBuilding {
    explicit RandomBuilding(unsigned int seed, const BuildingVariation& variation = {});

    /// Members in one plane, and the area that they must cover together.
    struct Surface {
        std::vector<unsigned int> ids;
        double area;
    };

    ModelBuilder builder;
    std::vector<Surface> surfaces;
};

}  // namespace Korva::Testing
