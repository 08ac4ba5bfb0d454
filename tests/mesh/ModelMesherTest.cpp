/*
 * Runs ModelMesher over whole models and checks the meshes it returns per member id, where slot 0
 * is the full mesh, slot 1 the coarse and slot 2 the offset one. The fixture keeps one model and
 * one Mesher for the length of a test, so a second Run meets the keys, vertices and cached meshes
 * that the first one left. Many tests depend on this: they change a member between two runs and
 * check that nothing stale survives and nothing unchanged is meshed again. Full mode joins members
 * where they meet, quick mode does not.
 */
#include <functional>

#include <tbb/task_arena.h>

#include "kvutil/mesh/Helpers.h"
#include "kvutil/mesh/ModelMesher.h"
#include "tests/mesh/MeshChecks.h"
#include "tests/mesh/RandomBuilding.h"
#include "tests/mesh/Tower.h"
#include "tests/support/TestSupport.h"

namespace Korva::Util::Mesh {
namespace {

using namespace Testing;
using testing::Each;
using testing::ElementsAre;
using testing::Field;
using testing::IsEmpty;
using testing::SizeIs;

class ModelMesherTest : public testing::Test {
protected:
    // A new Mesher starts in quick mode, which joins nothing.
    ModelMesherTest() { mesher.quick = false; }

    Meshes Run() { return ModelMesher(1e-3).Mesh(builder.model, mesher); }

    void AddBox(int id) {
        Member box = Helpers::CreateMember(id, 1, 1e-3);
        Helpers::CreateAxisAlignedMesh(builder.model, box, {1, 1, 1}, {1, 1, 1}, {0, 0, 0}, 1);
        builder.model.AddMember(box);
    }

    ModelBuilder builder;
    // Refers into the builder, so it has to be declared after it.
    std::vector<Member>& members = builder.model.members;
    Mesher mesher;
};

TEST_F(ModelMesherTest, AnAreaGetsAFullACoarseAndAnOffsetMesh) {
    Member& slab = builder.Slab(Rectangle(0, 0, 2, 2), 5, 0.5);
    slab.group = 4;
    slab.memberValue = 77;
    const auto slots = Run().at(0);

    const ElementGroup& full = slots[0].groups.at(4);
    EXPECT_THAT(full.elements, SizeIs(16));
    // Compared by address: the group points at the mesh held by the Mesher and not at a copy.
    EXPECT_EQ(full.sourceMesh, &mesher.GetMesh2D(slab.fullKeys.at(0)));
    EXPECT_EQ(full.planePoint, (Point{0, 0, 5}));
    EXPECT_EQ(full.memberValue, 77u);
    EXPECT_THAT(slots[1].groups.at(4).elements, SizeIs(2));
    // The offset outline lies 0.1 inside each side, so 2 becomes 1.8.
    EXPECT_NEAR(slots[2].SurfaceArea(), 1.8 * 1.8, 1e-4);
}

TEST_F(ModelMesherTest, QuickModeJoinsNothingButUsesWhatAFullRunLeft) {
    builder.Slab(Rectangle(0, 0, 2, 2), 0, 0.5);
    builder.Slab(Rectangle(1, 1, 2, 2), 0, 0.5);
    builder.Slab(Rectangle(0, 0, 3, 1), 9, 0.5);
    Run();
    mesher.quick = true;
    EXPECT_NEAR(Run().at(0)[0].SurfaceArea(), 4, 1e-4);
    // The full run divided slab 0 where slab 1 overlaps it, so there is no full mesh of the whole
    // outline and the coarse one stands in. Slab 2 met nothing, and its full mesh still fits.
    EXPECT_EQ(members[0].fullKeys, members[0].coarseKeys);
    EXPECT_NE(members[2].fullKeys, members[2].coarseKeys);
}

TEST_F(ModelMesherTest, OfTwoEqualSlabsOneKeepsOnlyItsShapes) {
    builder.Slab(Rectangle(0, 0, 2, 2), 0, 1);
    builder.Slab(Rectangle(0, 0, 2, 2), 0, 1);
    const Meshes meshes = Run();
    EXPECT_THAT(meshes.at(1)[0].groups.at(0).elements, SizeIs(4));
    for (const Mesh3D& slot : meshes.at(0)) {
        // The slab with the later id has the elements. The other keeps its outline in all three
        // slots, so it can still be drawn.
        EXPECT_THAT(slot.groups.at(0).elements, IsEmpty());
        EXPECT_THAT(slot.groups.at(0).edges.areas, ElementsAre(ElementsAre(0, 1, 2, 3)));
        EXPECT_EQ(slot.groups.at(0).sourceMesh, nullptr);
    }
}

TEST_F(ModelMesherTest, MembersThatShareAnIdAccumulateButAVolumeReplaces) {
    builder.Slab(Rectangle(0, 0, 1, 1), 0, 1);
    builder.Line({{0, 0, 1}, {2, 0, 1}}, 1).id = 0;
    Member& empty = builder.Line({{0, 0, 0}}, 1);
    empty.poly.vertices.clear();
    const Meshes meshes = Run();
    // The quad takes vertices 0 to 3. The line of length 2 follows with its ends 4 and 5 and its
    // middle 6, and these three make up the range of line vertices below.
    EXPECT_THAT(meshes.at(0)[0].groups.at(0).elements,
                ElementsAre(SizeIs(4), ElementsAre(4, 6), ElementsAre(6, 5)));
    EXPECT_EQ(meshes.at(0)[0].firstLineVertex, 4u);
    EXPECT_EQ(meshes.at(0)[0].lastLineVertex, 6u);
    EXPECT_EQ(meshes.at(2)[0].lastLineVertex, 0u);

    AddBox(0);
    const auto slots = Run().at(0);
    // One element with 8 nodes is left in slot 0: the quad and the line elements that shared the
    // id are gone from it.
    EXPECT_THAT(slots[0].groups.at(0).elements, ElementsAre(SizeIs(8)));
    EXPECT_THAT(slots[1].groups.at(0).elements, SizeIs(2));
}

TEST_F(ModelMesherTest, AVolumeWithANodeThatIsNotFiniteOrMissingIsRefusedByName) {
    AddBox(3);
    builder.model.nodes.begin()->second.position.y = Infinity();
    EXPECT_THAT([&] { Run(); }, testing::ThrowsMessage<std::invalid_argument>(
                                    testing::HasSubstr("member 3 has a node that is not finite")));
    // Removes the same node that was made infinite, so the only fault left is a face that refers
    // to a missing node.
    builder.model.nodes.erase(builder.model.nodes.begin());
    EXPECT_THAT([&] { Run(); }, testing::ThrowsMessage<std::invalid_argument>(testing::HasSubstr(
                                    "member 3 has a face with a node not in the model")));
}

TEST_F(ModelMesherTest, AnOpenVolumeIsIncompleteInFullMode) {
    AddBox(1);
    // One face less leaves the box open. The full run reports that by a flag and does not throw.
    members[0].faces.pop_back();
    EXPECT_TRUE(Run().at(1)[0].incomplete);
    mesher.quick = true;
    EXPECT_FALSE(Run().at(1)[0].incomplete);
}

TEST_F(ModelMesherTest, LinesMeetOnlyIfTheirSpheresDo) {
    // The radii are in grid units and count from the first points, which are 5 apart: 2.5 + 2.5
    // just reaches, and touching is enough. One grid unit less below, and the lines no longer
    // meet. With a size of 9, a second element can come only from the crossing.
    builder.Line({{-3, 0, 0}, {3, 0, 0}}, 9).boundingRadius = 2'500'000;
    builder.Line({{0, -4, 0}, {0, 4, 0}}, 9).boundingRadius = 2'500'000;
    EXPECT_THAT(Run().at(0)[0].groups.at(0).elements, SizeIs(2));
    --members[0].boundingRadius;
    EXPECT_THAT(Run().at(0)[0].groups.at(0).elements, SizeIs(1));
}

TEST_F(ModelMesherTest, WithoutLineSegmentsABeamLeavesOnlyItsEnds) {
    builder.Slab(Rectangle(0, 0, 4, 4), 0, 1).noLineSegments = true;
    builder.Line({{1, 1, 0}, {3, 2, 0}}, 1);
    const MeshEdges edges = Run().at(0)[0].groups.at(0).edges;
    EXPECT_THAT(edges.lines, IsEmpty());
    EXPECT_THAT(edges.points, SizeIs(2));
}

TEST_F(ModelMesherTest, ABeamWhoseVerticesDemandNoSizeFollowsTheSlab) {
    builder.Slab(Rectangle(0, 0, 4, 4), 0, 0.5);
    for (Vertex_poly3D& vertex : builder.Line({{0, 2, 0}, {4, 2, 0}}, 1).poly.vertices) {
        // A size of 0 makes no demand, so the slab's 0.5 divides the length of 4 into 8, although
        // the line size is 1.
        vertex.meshSize = 0;
    }
    EXPECT_THAT(Run().at(1)[0].groups.at(0).elements, SizeIs(8));
}

TEST_F(ModelMesherTest, ASecondRunGivesTheSameMeshes) {
    Tower{}.Build(builder);
    members[0].rigidSection = members[0].composite = true;
    members[0].AddCutout({{9e6, 9e6, 1}, {10e6, 9e6, 1}, {10e6, 10e6, 1}});
    builder.Column({3, 9}, 0, 5, 1, 0.4);
    builder.Column({9, 6}, 0, 5, 1, 0.4).cutter = true;
    builder.Line({{0, 11, 3.2}, {12, 11, 3.2}}, 1).composite = true;
    AddBox(999);

    const Meshes first = Run();
    // The first run has added vertices and keys to the members. The second must start from what
    // the host gave, or it would divide them again.
    EXPECT_TRUE(SameMeshes(first, Run()));
    EXPECT_TRUE(SameMeshes(first, MeshInFullMode(builder)));
}

TEST_F(ModelMesherTest, ASecondRunSeesWhatTheHostChanged) {
    builder.Line({{0, 0, 0}, {4, 0, 0}}, 9);
    builder.Line({{1, -1, 0}, {1, 1, 0}}, 9);
    Run();
    members[1].poly.vertices = {{{{2, -1, 0}, 9}, 9}, {{{2, 1, 0}, 9}, 9}};
    Run();
    // Three vertices and not four: the one that the first run inserted at x = 1 has to go when the
    // crossing moves to x = 2.
    ASSERT_THAT(members[0].poly.vertices, SizeIs(3));
    EXPECT_EQ(members[0].poly.vertices[1].position, (Point{2, 0, 0}));
}

TEST_F(ModelMesherTest, OnlyAChangedRegionNeedsANewMesh) {
    const std::vector<unsigned int> slabs = Tower{.storeys = 2}.Build(builder);
    Run();
    // A copy of the Mesher remembers which keys existed before the opening was added.
    const Mesher before = mesher;
    builder.AddOpening(members[slabs[0]], Rectangle(2, 9, 3, 10), 3.2);
    Run();
    for (const Member& member : members) {
        for (const auto* keys : {&member.fullKeys, &member.coarseKeys, &member.offsetKeys}) {
            for (const std::uint64_t key : *keys) {
                // Keys of untouched members must be found among the old ones, while the slab with
                // the opening must have new keys for all its meshes.
                EXPECT_EQ(before.HasMesh(key), member.id != slabs[0]) << member.id;
            }
        }
    }
}

TEST_F(ModelMesherTest, RigidLinksAreNotLostToTheCachedMeshOfAnOpening) {
    builder.Slab(Rectangle(0, 0, 4, 4), 0, 1).rigidSection = true;
    builder.Column({2, 2}, -1, 1, 1, 1).cutter = true;
    EXPECT_THAT(Run().at(0)[0].groups.at(0).rigidLinks, IsEmpty());
    // The section now leaves the same outline in the slab as a footprint with a rigid link, so the
    // mesh cached for the opening must not be used for it.
    members[1].cutter = false;
    EXPECT_THAT(Run().at(0)[0].groups.at(0).rigidLinks, SizeIs(1));
}

TEST_F(ModelMesherTest, TheRowsOfASlabPassTheFootprintsOfItsRigidColumns) {
    constexpr int kColumns = 10;
    builder.Slab(Rectangle(0, 0, 58, 58), 0, 1).rigidSection = true;
    for (int i = 0; i < kColumns * kColumns; ++i) {
        // Integer division and remainder place the columns in a grid 6 apart, from 2 to 56, so
        // their axes fall on whole metres where the rows of the slab cross.
        builder.Column({2.0 + i % kColumns * 6, 2.0 + i / kColumns * 6}, -3, 3, 1, 0.4);
    }
    const Meshes meshes = Run();
    const ElementGroup& slab = meshes.at(0)[0].groups.at(0);
    // The 58 x 58 squares, and two more round each column.
    EXPECT_EQ(slab.elements.size(), 58 * 58 + 2 * kColumns * kColumns);
    EXPECT_THAT(slab.elements, Each(SizeIs(4)));
    EXPECT_THAT(slab.rigidLinks, SizeIs(kColumns * kColumns));
    // The four nodes match the four corners of the square section.
    EXPECT_THAT(slab.rigidLinks, Each(Field(&GroupRigidLink::nodes, SizeIs(4))));
}

TEST_F(ModelMesherTest, AnExceptionReachesTheCallerAndLeavesNoEmptySlot) {
    // 100 / 2e-3 is 50000 elements along each side, 2.5e9 in all. The size still lies above the
    // tolerance of 1e-3, so it is the count that stops the run.
    builder.Slab(Rectangle(0, 0, 100, 100), 0, 2e-3);
    builder.Slab(Rectangle(0, 0, 2, 2), 5, 1);
    EXPECT_THROW(Run(), std::length_error);
    // The second run must fail as well: a slot left behind by the first would pass for a finished
    // mesh.
    EXPECT_THROW(Run(), std::length_error);

    members.erase(members.begin());
    // The remaining slab keeps its id of 1, although it is now the first in the list.
    EXPECT_THAT(Run().at(1)[0].groups.at(0).elements, SizeIs(4));

    members[0].shapes[0].points[0] = {NaNQuiet(), 0, 1};
    EXPECT_THROW(Run(), ClipperLib::clipperException);
}

TEST_F(ModelMesherTest, ATooSmallToleranceIsRefusedInFullMode) {
    builder.Slab(Rectangle(0, 0, 2, 2), 0, 0.5);
    for (const double tolerance : {1e-6, 4.9e-6, -1e-3, NaNQuiet()}) {
        EXPECT_THROW(ModelMesher(tolerance).Mesh(builder.model, mesher), std::invalid_argument)
            << tolerance;
    }
    // The refusal comes before the members are touched.
    EXPECT_THAT(members[0].regions, IsEmpty());
    EXPECT_THAT(ModelMesher(ModelMesher::kSmallestTolerance)
                    .Mesh(builder.model, mesher)
                    .at(0)[0]
                    .groups.at(0)
                    .elements,
                SizeIs(16));

    members[0].tolerance = 1e-6;
    EXPECT_THROW(Run(), std::invalid_argument);
    // The member's own tolerance matters only where it is joined to others, so the same value
    // passes once it meets nothing.
    members[0].intersect = false;  // it meets nothing
    EXPECT_THAT(Run().at(0)[0].groups.at(0).elements, SizeIs(16));
    mesher.quick = true;  // which joins nothing
    members[0].intersect = true;
    EXPECT_NEAR(ModelMesher(1e-6).Mesh(builder.model, mesher).at(0)[0].SurfaceArea(), 4, 1e-9);
}

/// A slab of 6 x 4 with a beam across it; each fault makes one member mean nothing.
TEST_F(ModelMesherTest, AMemberWithoutMeaningIsRefusedByNameBeforeAnyMeshChanges) {
    // The number is the id that the message has to name, and the function spoils that member in a
    // fresh copy of the sound model.
    const std::vector<std::pair<int, std::function<void(std::vector<Member>&)>>> faults = {
        {0, [](auto& m) { m[0].meshSize = 0; }},
        {0, [](auto& m) { m[0].meshSize = -0.5; }},
        {0, [](auto& m) { m[0].meshSize = NaNQuiet(); }},
        {0, [](auto& m) { m[0].meshSize = Infinity(); }},
        {0, [](auto& m) { m[0].tolerance = m[0].meshSize; }},
        {0, [](auto& m) { m[0].origin = kUnsetVector; }},
        {0, [](auto& m) { m[0].axis3.z = Infinity(); }},
        {1, [](auto& m) { m[1].poly.vertices[1].position.y = NaNQuiet(); }},
        {1, [](auto& m) { m[1].poly.vertices[0].position.x = -Infinity(); }},
        {1, [](auto& m) { m[1].poly.vertices[0].meshSize = NaNQuiet(); }},
        {1, [](auto& m) { m[1].axis1 = kUnsetVector; }},
        {1, [](auto& m) { m[1].meshSize = NaNQuiet(); }},
        {0, [](auto& m) { m[0].tolerance = NaNQuiet(), m[0].intersect = false; }},
        {0, [](auto& m) { m[0].axis1 = {}; }},
        {0, [](auto& m) { m[0].axis1 = 2 * m[0].axis1; }},
        {0, [](auto& m) { m[0].axis2 = m[0].axis1; }},
        {0, [](auto& m) { m[0].shapes[0].points[1].meshSize = -0.5; }},
        {0, [](auto& m) { m[0].shapes[0].points[1].meshSize = 1e-4; }},
        {1, [](auto& m) { m[1].poly.vertices[0].meshSize = 1e-4; }},
    };
    builder.Slab(Rectangle(0, 0, 6, 4), 0, 0.5);
    builder.Line({{0, 2, 0}, {6, 2, 0}}, 0.5);
    const Meshes good = Run();
    ASSERT_NEAR(ElementArea(builder, good, 0), 24, 1e-9);
    ASSERT_THAT(good.at(1)[0].groups.at(0).elements, SizeIs(12));
    // Taken after the good run, so it holds the keys and the inserted vertices against which a
    // refused run is compared.
    const std::vector<Member> sound = members;
    for (const auto& [culprit, spoil] : faults) {
        members = sound;
        spoil(members);
        try {
            Run();
            ADD_FAILURE() << "member " << culprit << " was meshed";
        } catch (const std::invalid_argument& refusal) {
            EXPECT_THAT(refusal.what(), testing::HasSubstr("member " + std::to_string(culprit)));
        }
        // Keys and vertices as before show that all members are checked before any of them is
        // changed.
        EXPECT_EQ(members[0].fullKeys, sound[0].fullKeys);
        EXPECT_EQ(members[1].poly.vertices.size(), sound[1].poly.vertices.size());
    }
    members = sound;
    EXPECT_TRUE(SameMeshes(good, Run()));

    // A point whose size lies just above the tolerance is meshed.
    members[0].shapes[0].points[1].meshSize = 2e-3;
    EXPECT_NEAR(ElementArea(builder, Run(), 0), 24, 1e-9);
    members = sound;

    // A preview takes an area without a mesh size, and a line finer than its tolerance, which it
    // does not divide; but not an area whose nodes would all be merged, nor one without a
    // tolerance.
    mesher.quick = true;
    members[0].meshSize = 0;
    members[1].poly.vertices[0].meshSize = 1e-4;
    EXPECT_NEAR(Run().at(0)[0].SurfaceArea(), 24, 1e-9);
    members[0].meshSize = sound[0].meshSize;
    members[0].tolerance = members[0].meshSize;
    EXPECT_THROW(Run(), std::invalid_argument);
    members[0].tolerance = NaNQuiet();
    EXPECT_THROW(Run(), std::invalid_argument);
}

TEST_F(ModelMesherTest, AJunctionThatStaysOpenIsReportedByBothMembers) {
    // The end of the beam lies 0.6 mm above the slab and 0.9 mm beside its point: near enough to
    // meet the slab, which has a vertex near enough in its own plane, but 1.08 mm from that vertex.
    Member& slab = builder.Slab(Rectangle(0, 0, 4, 4), 0, 1);
    builder.AddShape(slab, Shape2D::kPoints, {{2, 2, 0}});
    builder.Line({{2.0009, 2, 0.0006}, {3, 2, 2}}, 1);
    builder.Slab(Rectangle(5, 0, 6, 1), 0, 1);  // joined to nothing
    const Meshes meshes = Run();

    const Point end{2.0009, 2, 0.0006};
    // Each of the two names the other: the slab reports member 1 and the beam member 0, at the
    // same point.
    EXPECT_THAT(meshes.at(0)[0].openJunctions, ElementsAre(OpenJunction{1, end}));
    EXPECT_THAT(meshes.at(1)[0].openJunctions, ElementsAre(OpenJunction{0, end}));
    EXPECT_THAT(meshes.at(2)[0].openJunctions, IsEmpty());
    EXPECT_FALSE(meshes.at(0)[0].incomplete);

    mesher.quick = true;  // which joins nothing, and so reports nothing
    EXPECT_THAT(Run().at(0)[0].openJunctions, IsEmpty());
}

TEST(ModelMesher, TheResultIsTheSameOnAnyNumberOfThreads) {
    for (unsigned int seed = 100; seed < 105; ++seed) {
        const auto meshOn = [seed](int threads) {
            // Built anew for each call, because meshing changes the members; the seed makes both
            // buildings equal.
            RandomBuilding building(seed);
            return tbb::task_arena(threads).execute(
                [&] { return MeshInFullMode(building.builder); });
        };
        EXPECT_TRUE(SameMeshes(meshOn(1), meshOn(tbb::task_arena::automatic))) << seed;
    }
}

TEST(ModelMesher, FitsAPlane) {
    const ModelMesher mesher(1e-3);
    std::map<int, Vertex_3D> points{{1, {{1e6, 0, 0}, 0}}, {2, {{1e6 + 2, 0, 2}, 0}}};
    // Two points do not fix a plane, and the answer is then a pair of zero vectors.
    EXPECT_THAT(mesher.PlaneFromPoints(points), ElementsAre(Point{}, Point{}));

    points[3] = {{1e6 + 1, 3, 1}, 0};
    const auto [mean, normal] = mesher.PlaneFromPoints(points);
    EXPECT_EQ(mean, (Point{1e6 + 1, 1, 1}));
    // The sign of the normal is left open. Its length is 1, so the product with (1, 0, -1) is the
    // length of that vector, the root of 2. The points lie 1e6 from the origin, where sums of
    // squares would lose digits unless the mean is taken off first.
    EXPECT_NEAR(std::abs(Dot(normal, Point{1, 0, -1})), std::sqrt(2.0), 1e-12);
}

}  // namespace
}  // namespace Korva::Util::Mesh
