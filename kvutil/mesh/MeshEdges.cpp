/*
 * Shifts and joins the index lists of meshes; the lists are appended with their values as they
 * stand, so indices into another vertex list must be shifted first.
 */
#include "kvutil/mesh/MeshEdges.h"

#include "kvutil/mesh/private/Lists.h"

namespace Korva::Util::Mesh {

void MeshEdges::IncrementVertices(int offset) {
    points = Shifted(points, offset);
    for (auto* lists : {&areas, &voids, &lines}) {
        for (std::vector<int>& list : *lists) {
            list = Shifted(list, offset);
        }
    }
}

void MeshEdges::AppendEdges(const MeshEdges& other) {
    Append(points, other.points);
    Append(areas, other.areas);
    Append(voids, other.voids);
    Append(lines, other.lines);
}

}  // namespace Korva::Util::Mesh
