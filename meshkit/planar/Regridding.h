#pragma once

#include "meshkit/planar/Editor.h"

namespace Korva::MeshKit::Planar {

/// Where rows that are out of step have met, irregular nodes are left whose effects cancel, but
/// which no single edit removes. This puts a plain grid in the place of each such cluster, if its
/// rim allows one and that lowers the total.
void RegridClusters(Editor& editor);

}  // namespace Korva::MeshKit::Planar
