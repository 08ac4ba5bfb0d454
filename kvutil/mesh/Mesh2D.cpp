/*
 * Turns loops of vertex indices into Clipper paths, point for point; each index must lie within
 * `vertices`.
 */
#include "kvutil/mesh/Mesh2D.h"

#include "kvutil/mesh/private/Lists.h"

namespace Korva::Util::Mesh {

ClipperLib::Paths Mesh2D::ClipperPaths(const std::vector<std::vector<int>>& loops) const {
    return Map(loops, [this](const std::vector<int>& loop) {
        return Map(loop, [this](int index) { return vertices[index].position; });
    });
}

}  // namespace Korva::Util::Mesh
