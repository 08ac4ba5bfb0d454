#pragma once

#include <cstddef>
#include <unordered_map>

#include "kvutil/Export.h"
#include "kvutil/mesh/Mesh2D.h"
#include "kvutil/mesh/Mesh3D.h"
#include "kvutil/mesh/MeshInstruction.h"
#include "kvutil/mesh/Poly3D.h"

namespace Korva::Util::Mesh {

/// Meshes single regions, volumes and lines, and keeps the meshes of the first two by their keys.
///
/// Keep one from run to run, and only what changed is meshed again. It forgets nothing, and
/// references to its meshes stay valid as long as it lives.
class KVUTIL_API Mesher {
    friend class ModelMesher;

    mutable std::unordered_map<std::size_t, Mesh2D> meshes2D;
    mutable std::unordered_map<std::size_t, Mesh3D> meshes3D;

public:
    /// Quick mode is for previews: members are NOT joined and lines are not divided. Clear it
    /// before meshing for an analysis.
    bool quick = true;

    Mesher() = default;
    Mesher(const Mesher&) = default;
    Mesher(Mesher&&) noexcept = default;
    /// What the mesher held is freed on oneTBB's threads, as by the destructor.
    Mesher& operator=(const Mesher& other);
    Mesher& operator=(Mesher&& other) noexcept;
    /// Frees the meshes on oneTBB's threads, which takes a large cache a fraction of the time that
    /// the calling thread alone would take.
    ~Mesher();

    bool HasMesh(std::size_t key) const;

    /// Makes, or empties, the slot that `GenerateMesh` fills.
    void AllocateMesh2D(std::size_t key);
    void AllocateMesh3D(std::size_t key);

    /// Throw `std::out_of_range` for a key that has no slot.
    const Mesh2D& GetMesh2D(std::size_t key) const;
    const Mesh3D& GetMesh3D(std::size_t key) const;

    /// Mesh the instruction into the slot of its key; calls with different keys may run at once.
    /// Geometry that has no mesh gives no elements. They throw `std::out_of_range` if there is no
    /// slot, and `std::length_error` for sizes that would need more than 50 million elements.
    /// Where a region has a `separation`, a node that the mesher places inside it, or that divides
    /// one of its lines, that close to another corner of its element is joined to that corner, if
    /// the elements round it stay convex. A node that divides a line only joins a node on a line,
    /// an edge or of the region's own; these last, and those on the outline and voids, never move.
    /// A separation that is not below the smallest positive size of the instruction's vertices
    /// would merge the nodes along the elements' sides: it throws `std::invalid_argument`, and the
    /// slot is left as it was.
    ///
    /// Tetrahedra are made in a child process, so the host may see `SIGCHLD`. Its program,
    /// `kvmeshkit-tetgen`, must lie beside the libraries; if not, `std::system_error` is thrown.
    void GenerateMesh(const MeshInstruction& instruction) const;
    void GenerateMesh(const MeshInstruction3D& instruction) const;

    /// The line elements of `poly`, as group `group`. Each segment has vertices of its own: its two
    /// ends and then those in between.
    Mesh3D GenerateMesh(const Poly3D& poly, int group) const;
};

}  // namespace Korva::Util::Mesh
