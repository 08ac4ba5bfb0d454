// Models meshed in full mode, judged by what an analysis needs of them.

#include <cmath>
#include <numbers>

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
using testing::ElementsAre;
using testing::IsEmpty;
using testing::SizeIs;

constexpr double kAreaTolerance = 1e-3;

const ElementGroup& GroupOf(const Meshes& meshes, unsigned int id) {
    return meshes.at(id)[0].groups.at(0);
}

class PlacedModel : public testing::TestWithParam<Placement> {
protected:
    /// Meshes the model and checks its junctions.
    void MeshJoined() {
        meshes = MeshInFullMode(builder);
        EXPECT_THAT(JunctionFaults(builder, meshes), IsEmpty());
    }

    /// Within a square millimetre, or where a grid unit is longer than a micrometre, within what
    /// 20 m of edges may gain or lose by a grid unit.
    void ExpectArea(unsigned int id, double area) {
        EXPECT_NEAR(ElementArea(builder, meshes, id), area, WithinGrid(kAreaTolerance))
            << "member " << id;
    }

    /// `tolerance` in metres or their powers, or what 20 units of length or area lose by a grid
    /// unit, if that is more.
    double WithinGrid(double tolerance) const {
        return std::max(tolerance, 20 / (kGridScale * GetParam().unitsPerMetre));
    }

    /// Meshes a volume that was built in metres, and returns its volume in cubic metres.
    double MeshVolume(Member volume) {
        const double units = GetParam().unitsPerMetre;
        for (auto& [id, node] : builder.model.nodes) {
            node = {GetParam().Position(node.position), node.meshSize * units};
        }
        volume.meshSize *= units;
        volume.tolerance = builder.Tolerance();
        builder.model.AddMember(volume);
        meshes = MeshInFullMode(builder);
        EXPECT_FALSE(meshes.at(volume.id)[0].incomplete);
        return ElementVolume(meshes.at(volume.id)[0]) / std::pow(units, 3);
    }

    ModelBuilder builder = Builder(GetParam());
    Meshes meshes;

private:
    /// A millimetre, or the smallest tolerance that the mesher takes where that is more.
    static ModelBuilder Builder(const Placement& placement) {
        ModelBuilder builder(placement);
        builder.toleranceMetres =
            std::max(1e-3, ModelMesher::kSmallestTolerance / placement.unitsPerMetre);
        return builder;
    }
};

constexpr Placement kPlacements[] = {
    {},
    {.turn = 0.6458, .origin = {512345.6, 5412345.7, 87}},
    {.turn = 2.1, .tilt = 0.4, .unitsPerMetre = 1000},
    // A grid unit is a millimetre: the tolerance is five of them.
    {.turn = 4.2, .tilt = 0.3, .origin = {512.3456, 5412.3457, 0.087}, .unitsPerMetre = 1e-3},
};
constexpr const char* kPlacementNames[] = {"Plain", "TurnedAndFar", "Millimetres",
                                           "KilometresAtTheSmallestTolerance"};

INSTANTIATE_TEST_SUITE_P(, PlacedModel, testing::ValuesIn(kPlacements),
                         [](const auto& placement) { return kPlacementNames[placement.index]; });

TEST_P(PlacedModel, ABuildingIsJoinedThroughout) {
    const Tower tower{.storeys = 2};
    const std::vector<unsigned int> slabs = tower.Build(builder);
    MeshJoined();
    for (const unsigned int id : slabs) {
        ExpectArea(id, tower.SlabArea());
    }
}

TEST_P(PlacedModel, TheSmallerOfOverlappingSlabsKeepsTheOverlap) {
    builder.Slab(Rectangle(0, 0, 6, 4), 0, 1);
    builder.Slab(Rectangle(5, 3, 8, 1), 0, 0.4);  // facing down
    builder.Slab(Rectangle(1, 1, 2, 2), 0, 0.25);
    builder.Wall({0, 1.5}, {8, 2.5}, -2, 0, 0.7);
    MeshJoined();
    ExpectArea(0, 24 - 2 - 1);
    ExpectArea(1, 6);
    ExpectArea(2, 1);
}

TEST_P(PlacedModel, ABalconyDoesNotSwallowTheFloorInsideIt) {
    builder.AddOpening(builder.Slab(Rectangle(-1, -1, 9, 9), 0, 1), Rectangle(0, 0, 8, 8), 0);
    builder.Slab(Rectangle(0, 0, 8, 8), 0, 0.8);
    builder.Slab(Rectangle(1, 1, 7, 5), 3, 0.8);  // just as large as its balcony
    builder.AddOpening(builder.Slab(Rectangle(0, 0, 8, 6), 3, 1), Rectangle(1, 1, 7, 5), 3);
    MeshJoined();
    ExpectArea(0, 36);
    ExpectArea(1, 64);
    ExpectArea(2, 24);
    ExpectArea(3, 24);
}

TEST_P(PlacedModel, AnOutlineThatTouchesItselfStaysJoined) {
    Member& slab = builder.Slab(Rectangle(0, 0, 8, 6), 0, 0.7);
    builder.AddOpening(slab, Rectangle(1, 2, 3, 4), 0);
    builder.AddOpening(slab, Rectangle(0, 3, 1, 5), 0);
    builder.AddOpening(slab, {{2, 2}, {2, 0}, {1, 0}}, 0);  // its tip is on the first one's edge
    builder.Line({{1, 2, 0}, {2, 2, 0}}, 0.3);
    MeshJoined();
    ExpectArea(0, 48 - 4 - 2 - 1);
}

TEST_P(PlacedModel, ARingBeamIsJoinedAllTheWayRound) {
    builder.Line({{1, 1, 0}, {5, 1, 0}, {5, 3, 0}, {1, 3, 0}, {1, 1, 0}}, 1);
    builder.Line({{1, 1, 0}, {1, 3, 0}}, 0.3);
    builder.Slab(Rectangle(2, 0, 6, 4), 0, 0.7);
    MeshJoined();
    ExpectArea(2, 16);
}

TEST_P(PlacedModel, ABraceThatGrazesTheEdgeOfAWallIsJoinedToIt) {
    // It passes 0.3 mm from the top edge, and pierces the wall's plane 1.5 mm above it.
    builder.Wall({0, 0}, {8, 0}, 0, 3, 1);
    builder.Line({{0, -0.1, 2.5}, {8, 0.1, 3.503}}, 0.7);
    EXPECT_THAT(JunctionFaults(builder, MeshInFullMode(builder), 5e-4), IsEmpty());
}

TEST_P(PlacedModel, AnArcEdgedSlabCarriesWallsAndBeams) {
    Member& slab = builder.Slab({{-3, 0}, {3, 0}, {0, 3}}, 0, 0.5);
    slab.shapes[0].points[2].kind = Vertex_2D::kArcMiddle;
    slab.shapes[0].ResolveArcs();
    builder.Wall({0.3, -1}, {1.1, 4}, -2, 0, 0.8);
    builder.Line({{-4, 1, 0}, {4, 1.5, 0}}, 1);
    MeshJoined();
    constexpr int kChords = 20;
    ExpectArea(0, kChords * 4.5 * std::sin(std::numbers::pi / kChords));
}

TEST_P(PlacedModel, CuttersCutWithoutJoining) {
    builder.Slab(Rectangle(0, 0, 6, 4), 0, 0.5);
    builder.Slab(Rectangle(4, -5, 12, 1), 0, 1).cutter = true;
    builder.Wall({1, -1}, {1, 5}, -1, 1, 1).cutter = true;
    builder.Column({3, 2}, -1, 1, 1, 0.5).cutter = true;
    builder.Line({{0, 2, 0}, {6, 2, 0}}, 0.3);
    MeshJoined();
    ExpectArea(0, 24 - 2 - 0.25);

    // The column's mesh shows its section, and both lines know where the other passes.
    ExpectArea(3, 0.25);
    EXPECT_THAT(GroupOf(meshes, 3).edges.voids, ElementsAre(SizeIs(4)));
    ASSERT_FALSE(GroupOf(meshes, 4).partnerStations.empty());
    EXPECT_EQ(GroupOf(meshes, 4).partnerStations[0].memberId, 3u);
    EXPECT_NEAR(GroupOf(meshes, 4).partnerStations[0].station / GetParam().unitsPerMetre, 3, 1e-5);
}

TEST_P(PlacedModel, ARigidFootprintIsLinkedToItsColumn) {
    builder.Slab(Rectangle(0, 0, 40, 2), 0, 0.5).rigidSection = true;
    builder.Column({38, 1}, -1, 1, 1, 1);
    builder.Column({0, 0}, -1, 0, 1, 1);
    MeshJoined();
    ExpectArea(0, 80 - 1 - 0.25);

    const auto& links = GroupOf(meshes, 0).rigidLinks;
    ASSERT_THAT(links, SizeIs(2));
    EXPECT_THAT(links[0].nodes, SizeIs(8));
    EXPECT_THAT(links[1].nodes, SizeIs(3));
    const Point primary = meshes.at(0)[0].vertices[links[0].primaryNode].position;
    const Point node = meshes.at(1)[0].vertices[GroupOf(meshes, 1).edges.points.at(0)].position;
    EXPECT_LT(Norm(primary - node), builder.Tolerance());
}

/// Columns 4 m apart, each with a rigid footprint of 0.4 m, and a beam on every line of columns
/// from edge to edge: the floor that the region's index serves most.
TEST_P(PlacedModel, AFloorWithBeamsOnEveryColumnLineIsJoinedAndTheSameOnAnyThreads) {
    constexpr int kColumns = 5;
    constexpr double kSpacing = 4;
    constexpr double kEdge = 2;
    constexpr double kWidth = 0.4;
    const double side = (kColumns - 1) * kSpacing + 2 * kEdge;
    builder.Slab(Rectangle(0, 0, side, side), 0, 0.5).rigidSection = true;
    for (int i = 0; i < kColumns; ++i) {
        const double line = kEdge + i * kSpacing;
        builder.Line({{0, line, 0}, {side, line, 0}}, 0.5);
        builder.Line({{line, 0, 0}, {line, side, 0}}, 0.5);
        for (int j = 0; j < kColumns; ++j) {
            builder.Column({line, kEdge + j * kSpacing}, -3, 3, 0.5, kWidth);
        }
    }
    MeshJoined();
    ExpectArea(0, side * side - kColumns * kColumns * kWidth * kWidth);
    EXPECT_THAT(GroupOf(meshes, 0).rigidLinks, SizeIs(kColumns * kColumns));

    const auto meshOn = [&](int threads) {
        return tbb::task_arena(threads).execute([&] {
            Mesher mesher;
            mesher.quick = false;
            return ModelMesher(builder.Tolerance()).Mesh(builder.model, mesher);
        });
    };
    EXPECT_EQ(Digest(meshOn(1)), Digest(meshes));
    EXPECT_EQ(Digest(meshOn(4)), Digest(meshes));
}

TEST_P(PlacedModel, ACompositeBeamKnowsWhereItLiesOnItsSlab) {
    Member& slab = builder.Slab(Rectangle(0, 0, 6, 4), 0, 0.5);
    slab.composite = true;
    builder.AddOpening(slab, Rectangle(2, 1, 3, 3), 0);
    builder.Line({{-1, 2, 0}, {7, 2, 0}}, 1).composite = true;
    builder.Line({{5, 0, 0}, {5, 1, 0}}, 1);
    builder.Line({{4, 3, 4e-4}, {5, 3, 4e-4}}, 1).composite = true;  // within the tolerance above
    MeshJoined();

    std::vector<double> stations;
    for (const CompositeSpan& span : GroupOf(meshes, 1).compositeSpans) {
        stations.push_back(span.from / GetParam().unitsPerMetre);
        stations.push_back(span.to / GetParam().unitsPerMetre);
    }
    EXPECT_THAT(stations, testing::Pointwise(testing::DoubleNear(1e-5), {1.0, 3.0, 4.0, 7.0}));
    EXPECT_THAT(GroupOf(meshes, 2).compositeSpans, IsEmpty());
    EXPECT_THAT(GroupOf(meshes, 3).compositeSpans, SizeIs(1));
}

TEST_P(PlacedModel, ABoxIsFilledWithHexahedra) {
    Member box = Helpers::CreateMember(1, 0.5, 1e-3);
    Helpers::CreateAxisAlignedMesh(builder.model, box, {3, 2, 1}, {1, 1, 1.5}, {1, 2, 3}, 0.5);
    EXPECT_NEAR(MeshVolume(box), 9, WithinGrid(1e-4));
    EXPECT_THAT(GroupOf(meshes, 1).elements, testing::AllOf(SizeIs(72), testing::Each(SizeIs(8))));
}

TEST_P(PlacedModel, ATerrainIsFilled) {
    Member terrain = Helpers::CreateMember(1, 1, 1e-3);
    Helpers::CreateMeshFromTINSurface(
        builder.model, terrain,
        {{0, {0, 0, 1}}, {1, {4, 0, 2}}, {2, {4, 4, 1.5}}, {3, {0, 4, 1}}, {4, {2, 2, 3}}},
        {{0, 1, 4}, {1, 2, 4}, {2, 3, 4}, {3, 0, 4}}, -1, 1);
    builder.model.nodes[4].meshSize = 0.6;
    EXPECT_NEAR(MeshVolume(terrain), 16 + 4 * (2 * 5.5 + 4 * 3) / 3, WithinGrid(1e-3));
}

TEST(WholeModel, EdgesThatDifferWithinTheToleranceAreDividedAlike) {
    // Finds the length at which one element becomes two, and puts an edge on either side of it.
    double shorter = 1;
    double longer = 2;
    while (longer - shorter > 5e-4) {
        const double middle = (shorter + longer) / 2;
        ModelBuilder probe;
        probe.Line({{0, 0, 0}, {middle, 0, 0}}, 1);
        (GroupOf(MeshInFullMode(probe), 0).elements.size() == 1 ? shorter : longer) = middle;
    }
    ModelBuilder builder;
    builder.Slab(Rectangle(0, 0, shorter, 1), 0, 1);
    builder.Wall({0, 0}, {longer, 0}, 0, 1, 1);
    EXPECT_THAT(JunctionFaults(builder, MeshInFullMode(builder)), IsEmpty());
}

TEST(WholeModel, EdgesThatHaveTheSameNodesKeepTheirSizes) {
    ModelBuilder builder;
    builder.Line({{0, 0, 0}, {2, 0, 0}}, 1);
    builder.Line({{0, 0, 0}, {2, 0, 0}}, 0.9);
    const Meshes meshes = MeshInFullMode(builder);
    EXPECT_THAT(JunctionFaults(builder, meshes), IsEmpty());
    EXPECT_THAT(meshes.at(0)[0].vertices, testing::Each(testing::Field(&Vertex_3D::meshSize, 1)));
}

TEST(WholeModel, TheJunctionCheckSeesMembersThatAreNotJoined) {
    ModelBuilder builder;
    builder.Slab(Rectangle(0, 0, 4, 4), 0, 1);
    builder.Wall({0, 0}, {4, 0}, 0, 2, 0.5).intersect = false;
    builder.Column({1.3, 2.4}, -1, 1.5, 1).intersect = false;
    EXPECT_THAT(JunctionFaults(builder, MeshInFullMode(builder)), SizeIs(2));

    // From a common node, one runs along the other and on past its end.
    ModelBuilder beams;
    beams.Line({{0, 0, 0}, {2, 0, 0}}, 2).intersect = false;
    beams.Line({{0, 0, 0}, {1, 0, 0}}, 1).intersect = false;
    EXPECT_THAT(JunctionFaults(beams, MeshInFullMode(beams)), SizeIs(1));
}

TEST(WholeModel, BeamsThatCrossAtANarrowAngleNearTheirEndsStayJoined) {
    // They start within the tolerance of each other, and cross 20 mm further on.
    ModelBuilder builder;
    builder.Slab(Rectangle(0, 0, 8, 4), 0, 1);
    builder.Line({{1, 2, 0}, {7, 2, 0}}, 1);
    builder.Line({{1, 1.9997, 0}, {5, 2.06, 0}}, 1);
    EXPECT_THAT(JunctionFaults(builder, MeshInFullMode(builder), 3e-4), IsEmpty());
}

/// A random building cut down to the members that met wrongly.
struct Remnant {
    unsigned int seed;
    BuildingVariation variation;
    std::vector<unsigned int> ids;
    const char* what;
};

/// The random building with only the remnant's members.
ModelBuilder Build(const Remnant& remnant) {
    ModelBuilder builder = RandomBuilding(remnant.seed, remnant.variation).builder;
    std::erase_if(builder.model.members, [&](const Member& member) {
        return std::find(remnant.ids.begin(), remnant.ids.end(), member.id) == remnant.ids.end();
    });
    return builder;
}

const Remnant kNarrowAngleRemnants[] = {
    {1530, {1, 1e-3}, {9, 10}, "a ramp passes the sill of a door in a wall at a narrow angle"},
    {1770, {1, 1e-2}, {0, 4, 7, 10}, "a ramp meets a wall and the floor at narrow angles"},
};

TEST(WholeModel, NarrowAngleJunctionsEndAtTheVertexThatTheyPass) {
    for (const Remnant& remnant : kNarrowAngleRemnants) {
        SCOPED_TRACE(remnant.what);
        ModelBuilder builder = Build(remnant);
        ASSERT_EQ(builder.model.members.size(), remnant.ids.size());
        // As close as elements may come without sharing nodes: well below the tolerance.
        const double touch =
            ContactDistance(remnant.variation.toleranceMetres, builder.placement.unitsPerMetre);
        EXPECT_THAT(JunctionFaults(builder, MeshInFullMode(builder), touch), IsEmpty());
    }
}

/// Short edges that leave a joined node: their far ends lie off the other member, by a little more
/// than the tolerance in the first and exactly the tolerance in the second, and their middles lie
/// within the contact distance of it, or exactly at it.
const Remnant kEdgesLeavingAJunction[] = {
    {398,
     {1e-3, 5e-3},
     {0, 4, 7, 12, 14},
     "a slab edge leaves the top of a ramp at a narrow angle"},
    {542,
     {1e-3, 5e-3},
     {0, 1, 9, 10, 11, 12, 13},
     "a wall edge runs down from a floor to a node one tolerance below"},
};

TEST(WholeModel, AnEdgeThatLeavesAJoinedNodeIsJoined) {
    for (const Remnant& remnant : kEdgesLeavingAJunction) {
        SCOPED_TRACE(remnant.what);
        ModelBuilder builder = Build(remnant);
        ASSERT_EQ(builder.model.members.size(), remnant.ids.size());
        // Half the tolerance: three grid units of km are more than that.
        const double touch = remnant.variation.toleranceMetres / 2;
        EXPECT_THAT(JunctionFaults(builder, MeshInFullMode(builder), touch), IsEmpty());
    }
}

TEST(WholeModel, RandomBuildingsAreJoinedAndKeepTheirAreas) {
    for (unsigned int seed = 0; seed < 20; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        RandomBuilding building(seed);
        const Meshes meshes = MeshInFullMode(building.builder);
        EXPECT_THAT(JunctionFaults(building.builder, meshes), IsEmpty());
        for (const RandomBuilding::Surface& surface : building.surfaces) {
            double area = 0;
            for (const unsigned int id : surface.ids) {
                area += ElementArea(building.builder, meshes, id);
            }
            EXPECT_NEAR(area, surface.area, 5 * kAreaTolerance);
        }
    }
}

}  // namespace
}  // namespace Korva::Util::Mesh
