/*
 * Checks the Mesher through its cycle of use: an instruction gets a key, a slot is allocated under
 * that key, the mesh is generated into it and then read back. The keys are compared with hashes of
 * texts written out by hand, so a change to the text or its number format shows up here. The other
 * tests look at the elements, boundary edges and node numbers of small shapes whose counts can be
 * worked out on paper.
 */
#include <algorithm>
#include <string_view>

#include "kvutil/mesh/Mesher.h"
#include "tests/support/TestSupport.h"

namespace Korva::Util::Mesh {
namespace {

using testing::Each;
using testing::ElementsAre;
using testing::SizeIs;
using Indices = std::vector<int>;

// Takes the exclusive or before the multiplication, as FNV-1a does, and relies on unsigned
// overflow to wrap. The texts hashed here are plain ASCII, so the sign of char does not matter.
std::size_t Fnv1a(std::string_view text) {
    std::size_t hash = 0xcbf29ce484222325;
    for (const char c : text) {
        hash = (hash ^ c) * 0x100000001b3;
    }
    return hash;
}

// The slot has to exist before GenerateMesh, which throws without it. The mesh is returned by
// value because the Mesher ends with this call.
Mesh2D MeshOf(const MeshInstruction& instruction) {
    Mesher mesher;
    mesher.AllocateMesh2D(instruction.key);
    mesher.GenerateMesh(instruction);
    return mesher.GetMesh2D(instruction.key);
}

/// A square of side 2 and size 0.5, with a line across it and a point.
Mesh2D MeshSquare(long long meshSize) {
    return MeshOf(CreateMeshInstruction(
        {{0, 0, 0.5}, {2e6, 0, 0.5}, {2e6, 2e6, 0.5}, {0, 2e6, 0.5}, {1.4e6, 0.5e6, 0.5}},
        {0, 1, 2, 3}, {4}, {}, {{0, 2}}, meshSize, false));
}

TEST(Mesher, KeysHashTheInstructionsTextInAnyLocale) {
    const Testing::GermanProcess german;
    const MeshInstruction planar =
        CreateMeshInstruction({{0, 0, 1.0 / 3}, {2e6, 0, 1e-5}, {0, -1e6, 1234567}}, {0, 1, 2}, {0},
                              {{2, 1}}, {{1, 2}}, -1, true);
    // Numbers keep a decimal point, have no digit grouping and show six significant digits: 1.0 /
    // 3 is 0.333333 and 1234567 is 1.23457e+06. Without footprints their word is left out
    // altogether.
    EXPECT_EQ(planar.key, Fnv1a("vertices0,0,0.333333,2000000,0,1e-05,0,-1000000,1.23457e+06,"
                                "outline0,1,2,void2,1,line1,2points0,meshSize-1,quick"));

    MeshInstruction footprinted = planar;
    footprinted.footprints = {0};
    EXPECT_EQ(InstructionKey(footprinted),
              Fnv1a("vertices0,0,0.333333,2000000,0,1e-05,0,-1000000,1.23457e+06,"
                    "outline0,1,2,void2,1,line1,2points0,meshSize-1,quickfootprints0,"));

    const MeshInstruction3D solid{1e-6, {{{1, -1.5e-6, 0.5}, 0.25}}, {{0, 1, 2}}, {{3}}};
    // Coordinates enter as whole grid units, cut toward zero, so -1.5e-6 becomes -1, while the
    // mesh size of 0.25 stays as given.
    EXPECT_EQ(InstructionKey3D(solid),
              Fnv1a("vertices1000000,-1,500000,0.25,boundaryFaces0,1,2,faceOutline3,"));
}

/// A host merges the nodes within the separation. One below the size of the elements keeps a
/// rectangle of 4 x 3 covered once; one that reaches it would merge every side, and is refused.
TEST(Mesher, ASeparationBelowTheSizeKeepsTheAreaAndOneAboveIsRefused) {
    constexpr double kSize = 0.5;
    for (const double separation : {0.1, 0.3, 0.49, 0.5, 1.0, 1.5}) {
        MeshInstruction instruction = CreateMeshInstruction(
            {{0, 0, kSize}, {4e6, 0, kSize}, {4e6, 3e6, kSize}, {0, 3e6, kSize}}, {0, 1, 2, 3}, {},
            {}, {}, 1, false);
        instruction.separation = static_cast<long long>(separation * kGridScale);
        // The key made by CreateMeshInstruction dates from before the separation was set.
        instruction.key = InstructionKey(instruction);
        if (separation >= kSize) {
            Mesher mesher;
            mesher.AllocateMesh2D(instruction.key);
            EXPECT_THROW(mesher.GenerateMesh(instruction), std::invalid_argument) << separation;
            continue;
        }
        const Mesh2D mesh = MeshOf(instruction);
        double twiceArea = 0;  // in square grid units, exact in doubles
        for (const std::vector<int>& element : mesh.elements) {
            double twice = 0;
            for (std::size_t k = 0; k < element.size(); ++k) {
                const auto& p = mesh.vertices[element[k]].position;
                const auto& q = mesh.vertices[element[(k + 1) % element.size()]].position;
                twice += static_cast<double>(p.X * q.Y - q.X * p.Y);
            }
            // A positive sum means that the element runs counterclockwise, so a flipped one cannot
            // cancel area elsewhere.
            EXPECT_GT(twice, 0);
            twiceArea += twice;
        }
        EXPECT_EQ(twiceArea, 2 * 12e12) << separation;
        EXPECT_THAT(mesh.crowdedCorners, testing::IsEmpty()) << separation;
    }
}

TEST(Mesher, MeshesNeedTheirSlots) {
    Mesher mesher;
    EXPECT_THROW(mesher.GenerateMesh(MeshInstruction{}), std::out_of_range);
    EXPECT_FALSE(mesher.HasMesh(0));
    mesher.AllocateMesh2D(7);
    EXPECT_TRUE(mesher.HasMesh(7));
    // HasMesh is true from the allocation on, but a slot for a 2D mesh does not serve as one for a
    // 3D mesh.
    EXPECT_THROW(mesher.GetMesh3D(7), std::out_of_range);
}

TEST(Mesher, AssignmentsKeepOrTakeEveryMesh) {
    // Enough meshes for the threads to free them.
    constexpr int kMeshes = 100;
    Mesher full;
    full.quick = false;
    std::vector<std::size_t> keys;
    for (int k = 0; k < kMeshes; ++k) {
        // The inner point moves by one grid unit per turn, which gives every instruction a key of
        // its own.
        const MeshInstruction instruction = CreateMeshInstruction(
            {{0, 0, 0.5}, {2e6, 0, 0.5}, {2e6, 2e6, 0.5}, {0, 2e6, 0.5}, {1e6 + k, 1e6, 0.5}},
            {0, 1, 2, 3}, {4}, {}, {}, 1, false);
        full.AllocateMesh2D(instruction.key);
        full.GenerateMesh(instruction);
        full.AllocateMesh3D(instruction.key + 1);
        keys.push_back(instruction.key);
    }
    const auto holdsAll = [&](const Mesher& mesher) {
        return !mesher.quick && std::all_of(keys.begin(), keys.end(), [&](std::size_t key) {
            return mesher.GetMesh2D(key).elements == full.GetMesh2D(key).elements &&
                   !mesher.GetMesh2D(key).elements.empty() && mesher.HasMesh(key + 1);
        });
    };

    Mesher copy;
    // Declared first and assigned afterwards, so that the assignment operator runs and not the
    // constructor.
    copy = full;
    EXPECT_TRUE(holdsAll(copy));
    const Mesher& itself = copy;
    copy = itself;
    EXPECT_TRUE(holdsAll(copy));
    Mesher moved;
    moved = std::move(copy);
    EXPECT_TRUE(holdsAll(moved));
    Mesher& same = moved;
    moved = std::move(same);
    EXPECT_TRUE(holdsAll(moved));
    moved = Mesher();
    EXPECT_FALSE(moved.HasMesh(keys[0]));
    EXPECT_TRUE(moved.quick);
}

TEST(Mesher, TheSignOfTheSizeChoosesTheElements) {
    const Mesh2D quads = MeshSquare(1);
    EXPECT_THAT(quads.elements, testing::Contains(SizeIs(4)));
    EXPECT_THAT(quads.elements, testing::Contains(testing::Contains(4)));
    // The 5 given vertices, 3 new nodes on each side of 2 / 0.5 = 4 segments, and 5 on the
    // diagonal, whose length of 2.83 needs 6 segments. The boundary edges are the same 4 * 4 + 6
    // segments, with two indices each.
    EXPECT_EQ(quads.inputNodeCount, 5 + 4 * 3 + 5);
    EXPECT_EQ(quads.boundaryEdges.size(), 2u * (4 * 4 + 6));

    const Mesh2D triangles = MeshSquare(-1);
    EXPECT_THAT(triangles.elements, Each(SizeIs(3)));
    EXPECT_EQ(triangles.boundaryEdges, quads.boundaryEdges);

    const Mesh2D coarse = MeshSquare(0);
    EXPECT_THAT(coarse.elements, ElementsAre(SizeIs(3), SizeIs(3)));
    EXPECT_THAT(coarse.edges.lines, ElementsAre(Indices{0, 2}));
}

TEST(Mesher, ACornerThatIsNotFiniteGivesNoElements) {
    for (const double x : {NaNQuiet(), -Infinity()}) {
        const Mesh2D mesh = MeshOf(CreateMeshInstruction({{0, 0, 1}, {x, 0, 1}, {3e6, 3e6, 1}},
                                                         {0, 1, 2}, {}, {}, {}, 1, false));
        EXPECT_THAT(mesh.elements, SizeIs(0));
    }
}

TEST(Mesher, BoundaryEdgesPassThroughALineThatEndsOnTheOutline) {
    const Mesh2D mesh = MeshOf(
        CreateMeshInstruction({{0, 0, 9}, {4e6, 0, 9}, {0, 4e6, 9}, {2e6, 0, 9}, {0, 4e6, 9}},
                              {0, 1, 2}, {}, {}, {{3, 4}}, 1, false));
    // Vertex 3 splits the side from 0 to 1, and vertex 4, which repeats vertex 2, is replaced by
    // it in the last pair. The size of 9 adds no nodes.
    EXPECT_THAT(mesh.boundaryEdges, ElementsAre(0, 3, 3, 1, 1, 2, 2, 0, 3, 2));
}

TEST(Mesher, EachSegmentOfALineHasItsOwnVertices) {
    Poly3D poly;
    for (const double x : {0, 3, 5}) {
        poly.add({{{x, 0, 0}, 2}, 1});
    }
    poly.vertices[1].useMeshSize = poly.vertices[1].isNode = true;

    Mesher mesher;
    EXPECT_THAT(mesher.GenerateMesh(poly, 3).groups.at(3).elements,
                ElementsAre(Indices{0, 1}, Indices{2, 3}));

    mesher.quick = false;
    const Mesh3D mesh = mesher.GenerateMesh(poly, 3);
    const ElementGroup& line = mesh.groups.at(3);
    // The first segment is 3 long and divided by the line size of 1. The second starts at the
    // marked vertex, so it takes the mesh size of 2 and stays whole. Ends are numbered before
    // inner nodes, hence 0, 2, 3, 1.
    EXPECT_THAT(line.elements,
                ElementsAre(Indices{0, 2}, Indices{2, 3}, Indices{3, 1}, Indices{4, 5}));
    EXPECT_THAT(line.edges.lines, ElementsAre(Indices{0, 1}, Indices{4, 5}));
    // The node at x = 3 appears twice, as the end of one segment and the start of the next.
    EXPECT_THAT(line.edges.points, ElementsAre(1, 4));
    EXPECT_DOUBLE_EQ(mesh.vertices[3].position.x, 2);
}

}  // namespace
}  // namespace Korva::Util::Mesh
