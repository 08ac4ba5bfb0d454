#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "kvutil/mesh/Mesh3D.h"
#include "tests/mesh/ModelBuilder.h"

namespace Korva::Testing {

using Meshes = std::map<unsigned int, std::array<Util::Mesh::Mesh3D, 3>>;

/// How `JunctionFaults` begins an open junction that the mesher reports.
inline constexpr std::string_view kReportedJunction = "the mesher reports";

/// Meshes the builder's model with a new mesher.
Meshes MeshInFullMode(ModelBuilder& builder);

/// Judged from the elements alone: the places where two line or shell elements come within `touch`
/// metres of each other, but not at common nodes (nodes within the builder's tolerance) or along a
/// common edge. An edge that leaves a common node is joined there unless its other end, too, lies
/// within `touch` of the other member. Cutters are left out. Also lists the members whose meshes
/// are incomplete, and the open junctions that the mesher reports.
std::vector<std::string> JunctionFaults(const ModelBuilder& builder, const Meshes& meshes,
                                        double touch = 1e-5);

/// The closest, in metres, that elements of two members may come without sharing nodes: well
/// below the tolerance, and above what a few grid units of the model's units make of a node's
/// place.
double ContactDistance(double toleranceMetres, double unitsPerMetre);

/// In square metres.
double ElementArea(const ModelBuilder& builder, const Meshes& meshes, unsigned int id);

/// The sum of the signed volumes of the solid elements.
double ElementVolume(const Util::Mesh::Mesh3D& mesh);

/// Whether both have exactly the same vertices and elements.
bool SameMeshes(const Meshes& a, const Meshes& b);

/// A 64-bit FNV-1a hash of what `SameMeshes` compares, and of the rigid links' nodes, by the bits
/// of every coordinate: equal meshes have equal digests.
std::uint64_t Digest(const Meshes& meshes);

}  // namespace Korva::Testing
