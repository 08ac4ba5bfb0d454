#pragma once

#include <vector>

#include "meshkit/planar/NodeCloud.h"

namespace Korva::MeshKit::Planar {

/// Makes vertices of the sites, and appends the size of each new vertex to `sizes`.
void InsertNodes(const std::vector<Site>& sites, Triangulation& triangulation,
                 std::vector<double>& sizes);

}  // namespace Korva::MeshKit::Planar
