/*
 * Turns a single instruction into a mesh: it is translated into meshkit's types, meshed by the kit
 * and translated back. The results for regions and volumes go into two maps under the
 * instruction's key, while the mesh of a line is returned to the caller. A slot must exist before
 * its mesh is generated, since generating only looks the key up. Each result is built in a local
 * and moved into the slot last, so an exception leaves the slot as it was. A region passes through
 * more steps than a volume: its separation is checked, its edges are divided, its inside is
 * filled, and its close corners are joined unless it is coarse.
 */
#include "kvutil/mesh/Mesher.h"

#include <algorithm>
#include <stdexcept>

#include "kvutil/mesh/private/CloseCorners.h"
#include "kvutil/mesh/private/Lists.h"
#include "kvutil/mesh/private/MeshSize.h"
#include "kvutil/mesh/private/Parallel.h"
#include "meshkit/LineMesher.h"
#include "meshkit/PlanarMesher.h"
#include "meshkit/VolumeMesher.h"

namespace Korva::Util::Mesh {
namespace {

/// A coarse mesh divides its edges by sizes this many times as large.
constexpr double kCoarseFactor = 1000;
/// How far, in grid units, truncation may have moved a vertex off the edge that it lies on.
constexpr double kGridNoise = 3;

std::vector<MeshKit::NodeIndex> ToKit(const std::vector<int>& indices) {
    return {indices.begin(), indices.end()};
}

/// A coordinate that was NaN or infinite lies beyond the grid's range. The kit must not take it for
/// the corner of a huge region.
double KitCoordinate(long long coordinate) {
    if (coordinate > ClipperLib::hiRange) return Infinity();
    return coordinate < -ClipperLib::hiRange ? -Infinity() : static_cast<double>(coordinate);
}

MeshKit::PlanarRegion KitRegion(const MeshInstruction& instruction) {
    const bool coarse = instruction.meshSize == 0;
    MeshKit::PlanarRegion region;
    for (const Vertex_2D& vertex : instruction.vertices) {
        region.nodes.push_back(
            {KitCoordinate(vertex.position.X), KitCoordinate(vertex.position.Y)});
        // Positions are in grid units already but sizes are not, so the sizes are scaled here. A
        // size of 0.5 goes to the kit as 0.5 * kGridScale, or as 500 * kGridScale in a coarse
        // mesh.
        region.sizes.push_back(kGridScale * vertex.meshSize * (coarse ? kCoarseFactor : 1));
    }
    region.outline = ToKit(instruction.outline);
    region.voids = Map(instruction.voids, ToKit);
    // A coarse region is meshed from its outline and voids alone. Its lines, points and footprints
    // do not reach the kit, though `GenerateMesh` still records the lines and points in the mesh.
    if (!coarse) {
        for (const auto& [a, b] : instruction.lines) {
            region.lines.push_back(
                {static_cast<MeshKit::NodeIndex>(a), static_cast<MeshKit::NodeIndex>(b)});
        }
        region.points = ToKit(instruction.points);
        region.footprints = instruction.footprints;
    }
    region.tolerance = kGridNoise;
    return region;
}

MeshKit::PlanarElements ElementKind(const MeshInstruction& instruction) {
    // The sign of the size picks the elements: 0 gives coarse triangles, above 0 mostly
    // quadrilaterals, below 0 triangles.
    if (instruction.meshSize == 0) return MeshKit::PlanarElements::CoarseTriangles;
    return instruction.meshSize > 0 ? MeshKit::PlanarElements::QuadDominant
                                    : MeshKit::PlanarElements::Triangles;
}

MeshKit::Face KitFace(const std::vector<int>& corners) {
    MeshKit::Face face;
    // Checked before the copy, which would otherwise write past the end of the fixed-size face.
    if (corners.size() > face.size()) {
        throw std::invalid_argument("a boundary face has more than four corners");
    }
    // Places without a corner must hold `kNoNode`: a triangle 4, 7, 9 is followed by it, so the
    // kit does not read a node 0 there.
    face.fill(MeshKit::kNoNode);
    std::copy(corners.begin(), corners.end(), face.begin());
    return face;
}

template <class Element>
std::vector<std::vector<int>> FromKit(const std::vector<Element>& elements) {
    return Map(elements, [](const Element& element) {
        // The kit's elements have a fixed size, so only the corners in use are copied.
        return std::vector<int>(element.begin(), element.begin() + MeshKit::CornerCount(element));
    });
}

/// The region's own nodes, those on its loops and those where the mesher split an edge are fixed.
/// Those that divide lines are held to them.
std::vector<NodeHold> NodeHolds(const MeshInstruction& instruction,
                                const MeshKit::PlanarRegion& divided, const Mesh2D& mesh) {
    // Later steps override earlier ones, so Fixed wins. With 4 vertices, 10 nodes after division
    // and 15 in the mesh, nodes 0 to 3 are Fixed, 4 to 9 are OnLine unless on a loop, and 10 to 14
    // are Inside unless on a boundary edge.
    std::vector<NodeHold> holds(mesh.vertices.size(), NodeHold::Inside);
    // The mesh may hold fewer nodes than the divided region, as when nothing could be meshed, so
    // the range is cut to what exists. For the same reason `fix` skips indices past the end.
    const int divisions = std::min(mesh.inputNodeCount, static_cast<int>(holds.size()));
    std::fill(holds.begin(), holds.begin() + std::max(divisions, 0), NodeHold::OnLine);
    for (const int node : mesh.boundaryEdges) {
        if (node >= divisions) holds[node] = NodeHold::Fixed;
    }
    const auto fix = [&](std::size_t node) {
        if (node < holds.size()) holds[node] = NodeHold::Fixed;
    };
    for (std::size_t node = 0; node < instruction.vertices.size(); ++node) {
        fix(node);
    }
    for (const MeshKit::NodeIndex node : divided.outline) {
        fix(node);
    }
    for (const MeshKit::Loop& loop : divided.voids) {
        for (const MeshKit::NodeIndex node : loop) {
            fix(node);
        }
    }
    return holds;
}

/// A host that merges the nodes within the separation would merge those of each element's sides
/// where the separation reaches the size of the elements; the joins would then fold elements over
/// each other. Such a separation is refused.
void CheckSeparation(const MeshInstruction& instruction) {
    if (instruction.separation <= 0 || instruction.meshSize == 0) return;
    double smallest = Infinity();
    for (const Vertex_2D& vertex : instruction.vertices) {
        // Sizes of 0 or below do not count. If no vertex has a positive size, `smallest` stays
        // infinite and any separation passes.
        if (vertex.meshSize > 0) smallest = std::min(smallest, vertex.meshSize);
    }
    if (static_cast<double>(instruction.separation) >= kGridScale * smallest) {
        throw std::invalid_argument("the separation of a region is not below its mesh size");
    }
}

}  // namespace

Mesher& Mesher::operator=(const Mesher& other) {
    // The copy is made in a temporary first, so if copying throws, this mesher keeps what it had.
    if (this != &other) *this = Mesher(other);
    return *this;
}

Mesher& Mesher::operator=(Mesher&& other) noexcept {
    if (this == &other) return *this;
    // Takes over the old meshes, and its destructor frees them in parallel on return. Without the
    // test for self-assignment above, the mesher would lose its own meshes here.
    const Mesher old(std::move(*this));
    meshes2D = std::move(other.meshes2D);
    meshes3D = std::move(other.meshes3D);
    quick = other.quick;
    return *this;
}

Mesher::~Mesher() {
    ParallelReleaseValues(meshes2D);
    ParallelReleaseValues(meshes3D);
}

bool Mesher::HasMesh(std::size_t key) const {
    // A slot that is allocated but not yet filled counts as a mesh too.
    return meshes2D.contains(key) || meshes3D.contains(key);
}

void Mesher::AllocateMesh2D(std::size_t key) {
    // An existing mesh is replaced by an empty one. A new key may rehash the map, so this must not
    // run while meshes are being generated.
    meshes2D[key] = {};
}

void Mesher::AllocateMesh3D(std::size_t key) {
    meshes3D[key] = {};
}

const Mesh2D& Mesher::GetMesh2D(std::size_t key) const {
    return meshes2D.at(key);
}

const Mesh3D& Mesher::GetMesh3D(std::size_t key) const {
    return meshes3D.at(key);
}

void Mesher::GenerateMesh(const MeshInstruction& instruction) const {
    // Looked up first, so a key without a slot throws before any work is done. The lookup never
    // inserts, which is what lets calls with different keys run at once.
    Mesh2D& slot = meshes2D.at(instruction.key);
    CheckSeparation(instruction);
    const MeshKit::PlanarRegion region = MeshKit::DivideEdges(KitRegion(instruction));
    const MeshKit::PlanarMesh filled = MeshKit::MeshPlanarRegion(region, ElementKind(instruction));

    Mesh2D mesh;
    mesh.vertices =
        Map(filled.nodes, [](const auto& node) { return Vertex_2D(node[0], node[1], 0); });
    mesh.elements = FromKit(filled.elements);
    for (const MeshKit::Edge& edge : filled.edges) {
        mesh.boundaryEdges.insert(mesh.boundaryEdges.end(), edge.begin(), edge.end());
    }
    // These lists keep the instruction's own indices. That holds only as long as the kit puts the
    // region's nodes first and in their order, on which `NodeHolds` relies as well.
    mesh.edges.points = instruction.points;
    mesh.edges.areas = {instruction.outline};
    mesh.edges.voids = instruction.voids;
    for (const auto& [a, b] : instruction.lines) {
        mesh.edges.lines.push_back({a, b});
    }
    // Counts the nodes after the edges were divided, not the instruction's vertices. `NodeHolds`
    // reads it, so it must be set before the call below.
    mesh.inputNodeCount = static_cast<int>(region.nodes.size());
    if (instruction.meshSize != 0) {
        JoinCloseCorners(mesh, NodeHolds(instruction, region, mesh), instruction.separation);
    }
    slot = std::move(mesh);
}

void Mesher::GenerateMesh(const MeshInstruction3D& instruction) const {
    Mesh3D& slot = meshes3D.at(instruction.key);
    const auto nodes = Map(instruction.vertices, [](const Vertex_3D& vertex) {
        return MeshKit::Point3{vertex.position.x, vertex.position.y, vertex.position.z};
    });
    const MeshKit::VolumeMesh filled =
        MeshKit::MeshVolume(nodes, Map(instruction.boundaryFaces, KitFace));

    Mesh3D mesh;
    // The elements refer to nodes by their position in the kit's list, so the vertices are added
    // in that same order.
    for (const auto& [x, y, z] : filled.nodes) {
        mesh.AddVertex({{x, y, z}, 0});
    }
    ElementGroup& group = mesh.groups[0];
    group.elements = FromKit(filled.elements);
    group.edges.areas = instruction.faceOutline;
    slot = std::move(mesh);
}

Mesh3D Mesher::GenerateMesh(const Poly3D& poly, int group) const {
    Mesh3D mesh;
    ElementGroup& line = mesh.groups[group];
    line.isLine = true;
    line.partnerStations = poly.partnerStations;
    line.compositeSpans = poly.compositeSpans;

    for (const auto& [a, b] : poly.Segments()) {
        const auto [startSize, endSize] = SegmentSizes(*a, *b);
        // Both ends are added before the nodes in between. A first segment divided once has start
        // 0, end 1 and middle 2, which gives the elements {0, 2} and {2, 1}.
        const int start = mesh.AddVertex({a->position, startSize});
        const int end = mesh.AddVertex({b->position, endSize});

        int previous = start;
        if (!quick) {
            const double length = Norm(b->position - a->position);
            for (const double t : MeshKit::DivideLine(length, startSize, endSize)) {
                const int node = mesh.AddVertex(
                    {Interpolate(a->position, b->position, t), Interpolate(startSize, endSize, t)});
                line.elements.push_back({previous, node});
                previous = node;
            }
        }
        // Closes the chain at the end. In quick mode, or when the line needs no division, this is
        // the segment's only element.
        line.elements.push_back({previous, end});

        line.edges.lines.push_back({start, end});
        // A node where two segments meet is listed once for each of them, as each has its own
        // vertex there.
        if (a->isNode) line.edges.points.push_back(start);
        if (b->isNode) line.edges.points.push_back(end);
    }
    return mesh;
}

}  // namespace Korva::Util::Mesh
