#pragma once

#include <vector>

#include <kvutil/mesh.h>
#include <kvutil/platform.h>

namespace Example {

// The structural grid, in metres. Bays are counted along x and y, and z is up.
inline constexpr int kBaysAlong = 3;
inline constexpr int kBaysAcross = 2;
inline constexpr int kStoreys = 3;
inline constexpr double kBayWidth = 6;
inline constexpr double kBayDepth = 7.5;
inline constexpr double kStoreyHeight = 4;
inline constexpr double kMeshSize = 0.6;

/// The mesher hands each member's elements back under the group that the host gave it.
enum Group : int { kSlab, kWall, kColumn, kBeam };

/// One for each member.
using Meshes = std::vector<Korva::Util::Mesh::Mesh3D>;

/// What the meshes of one group come to.
struct GroupSummary {
    CString name;
    int members = 0;
    int elements = 0;
    int triangles = 0;
    double area = 0;    ///< of the shell elements
    double length = 0;  ///< of the line elements
};

Meshes MeshBuilding();
std::vector<GroupSummary> Summarise(const Meshes& meshes);

}  // namespace Example
