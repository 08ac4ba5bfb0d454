#pragma once

#include "meshkit/planar/Editor.h"

namespace Korva::MeshKit::Planar {

/// A triangle among quads can be moved but not removed; two that meet become quads. This leads
/// triangles up to `reach` faces apart to each other, the nearest first, where that lowers the
/// total.
void CancelTriangles(Editor& editor, int reach);

}  // namespace Korva::MeshKit::Planar
