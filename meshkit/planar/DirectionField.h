#pragma once

#include <vector>

#include "meshkit/planar/SizeField.h"

namespace Korva::MeshKit::Planar {

/// The directions of the rows and columns of elements at each vertex of the background.
///
/// A quarter turn leaves such a cross as it was, so it is kept as the unit vector of four times its
/// angle, which can be averaged. The crosses lie along the segments and turn smoothly in between.
/// Where the size changes they fan out as rows of squares would, which grades the mesh without rows
/// having to end. Round a fine isolated node they point at it.
std::vector<Vec> BuildDirectionField(const SizeField& field);

/// One of the four unit directions of a cross, or of a weighted sum of crosses.
Vec DirectionOfCross(Vec cross);

}  // namespace Korva::MeshKit::Planar
