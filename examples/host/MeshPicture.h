#pragma once

#include <kvutil/platform.h>

#include "Building.h"

namespace Example {

/// What stands within an <svg> element of that size.
struct Picture {
    int width = 0;
    int height = 0;
    CString content;
};

/// The whole mesh, seen from above one corner.
Picture DrawBuilding(const Meshes& meshes);

/// The first floor on plan, with the names of the grid lines.
Picture DrawFloor(const Meshes& meshes);

}  // namespace Example
