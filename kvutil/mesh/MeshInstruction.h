#pragma once

#include <array>
#include <cstddef>
#include <vector>

#include "kvutil/Export.h"
#include "kvutil/mesh/Vertex.h"

namespace Korva::Util::Mesh {

/// One planar region to be meshed. The lists hold indices into `vertices`.
struct MeshInstruction {
    std::vector<Vertex_2D> vertices;
    std::vector<int> outline;
    std::vector<int> points;
    std::vector<std::vector<int>> voids;
    std::vector<std::array<int, 2>> lines;
    /// Only the sign matters, since the vertices carry the sizes. Positive: mostly quads. Negative:
    /// triangles. Zero: coarse triangles that ignore `points` and `lines`.
    long long meshSize = 0;
    bool quick = false;  ///< Affects only the key.
    /// In grid units; 0 for none. A host merges the nodes that lie this close, so no element may
    /// have two corners this close (see `Mesher::GenerateMesh`). Counts in the key only where it is
    /// set.
    long long separation = 0;
    std::size_t key = 0;
    /// The voids, by their place in `voids`, that are the footprints of rigid columns. Rows of
    /// elements pass those that fit inside an element, so that the mesh round them stays regular.
    /// The key holds them when there are any.
    std::vector<std::size_t> footprints = {};
};

/// One closed surface to be filled with solid elements.
struct MeshInstruction3D {
    /// The squared distance within which the faces' vertices were merged.
    double mergeDistance = 0;
    std::vector<Vertex_3D> vertices;
    std::vector<std::vector<int>> boundaryFaces;  ///< Three or four indices each.
    std::vector<std::vector<int>> faceOutline;    ///< Passed on to the mesh's `edges.areas`.
    std::size_t key = 0;
};

/// An instruction with these fields and its key.
KVUTIL_API MeshInstruction CreateMeshInstruction(std::vector<Vertex_2D> vertices,
                                                 std::vector<int> outline, std::vector<int> points,
                                                 std::vector<std::vector<int>> voids,
                                                 std::vector<std::array<int, 2>> lines,
                                                 long long meshSize, bool quick);

/// The 64-bit FNV-1a hash of the instruction's content as text, in which positions are on the grid
/// and sizes have six digits. It is the same in every locale.
KVUTIL_API std::size_t InstructionKey(const MeshInstruction& instruction);
KVUTIL_API std::size_t InstructionKey3D(const MeshInstruction3D& instruction);

}  // namespace Korva::Util::Mesh
