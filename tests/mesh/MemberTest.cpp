/*
 * Exercises a member's path from shapes to mesh regions, and from there through cutouts, rigid
 * footprints and offsets. Most tests write plans in model units, let Area put them on the integer
 * grid and simplify them, and compare the resulting region areas, which Areas sorts, so expected
 * lists must ascend. The last tests cover candidate vertices on lines, the node numbering of
 * generated boxes and terrains, and the recovery of flat regions from triangles.
 */
#include <algorithm>

#include "kvutil/mesh/Helpers.h"
#include "kvutil/mesh/Member.h"
#include "tests/mesh/ModelBuilder.h"
#include "tests/support/TestSupport.h"

namespace Korva::Util::Mesh {
namespace {

using testing::DoubleNear;
using testing::ElementsAre;
using testing::Pointwise;
using Testing::Rectangle;
using Polygon = std::vector<Vertex_2D>;
using Face = std::array<unsigned int, 3>;

Polygon OnGrid(const Testing::Plan& plan, double meshSize = 1) {
    Polygon polygon;
    for (const auto& [x, y] : plan) {
        polygon.emplace_back(x * kGridScale, y * kGridScale, meshSize);
    }
    return polygon;
}

Shape2D Shape(int type, const Testing::Plan& plan, double meshSize = 1) {
    return {OnGrid(plan, meshSize), type};
}

// The regions exist only after SimplifyGeometry2D, so the shapes must be complete before that
// call. The member's own mesh size is 1.
Member Area(std::vector<Shape2D> shapes) {
    Member area = Helpers::CreateMember(1, 1, 1e-3);
    area.type = Member::kArea;
    area.shapes = std::move(shapes);
    area.SimplifyGeometry2D();
    return area;
}

/// In square model units, ascending.
std::vector<double> Areas(const std::vector<MeshRegion>& regions) {
    std::vector<double> areas;
    for (const MeshRegion& region : regions) {
        areas.push_back(region.Area() / (kGridScale * kGridScale));
    }
    std::sort(areas.begin(), areas.end());
    return areas;
}

// The size of the vertex at a point in model units, or -1, which no test uses as a size, if the
// region has no vertex there.
double SizeAt(const MeshRegion& region, double x, double y) {
    int index = 0;
    return region.VertexExistsAt(OnGrid({{x, y}})[0].position, index)
               ? region.vertices[index].meshSize
               : -1;
}

TEST(Member, MapsBetweenModelSpaceAndItsGrid) {
    Member wall(1, 0, 1e-3);
    wall.meshSize = 0.5;
    wall.origin = {10, 0, 0};
    wall.axis1 = {0, 1, 0};
    wall.axis2 = {0, 0, 1};
    wall.axis3 = {1, 0, 0};

    long long distance = 0;
    // The wall's plane is x = 10, so y and z become the grid axes. The -1.5 grid units in y end as
    // -1, the size 2 is capped at the wall's 0.5, and the distance is unsigned, unlike
    // OffsetFromPoint below.
    EXPECT_EQ(wall.to2D(Vertex_3D({8, -1.5e-6, 3}, 2), &distance), Vertex_2D(-1, 3e6, 0.5));
    EXPECT_EQ(distance, 2'000'000);
    EXPECT_EQ(wall.OffsetFromPoint({8, 0, 0}), -2);
    // Projected along the given direction instead of the normal: from x = 8 the point moves by (2,
    // 2, 0) to reach the plane, hence 2e6 along the first axis. Its size 0.1 is below the wall's
    // and stays.
    EXPECT_EQ(wall.to2D(Vertex_3D({8, 0, 0}, 0.1), Vec3<double>{1, 1, 0}), Vertex_2D(2e6, 0, 0.1));
    EXPECT_EQ(wall.to3D(Vertex_2D(1e6, 2e6, 3)), Vertex_3D({10, 1, 2}, 3));

    // 8000 grid units from the origin, though 10.008 - 10 is a hair short of 0.008.
    Member slab(2, 0, 1e-3);
    slab.origin = {10, 0, 0};
    slab.axis1 = {1, 0, 0};
    slab.axis2 = {0, 1, 0};
    slab.axis3 = {0, 0, 1};
    EXPECT_EQ(slab.to2D(Vec3<double>{10.008, 0.004, 0}), ClipperLib::IntPoint(8000, 4000));
}

TEST(Member, RegionsAreTheSolidsLessTheHoles) {
    // The expected areas follow from the 16 of this square. The hole from y = 5 to -1 cuts right
    // through and leaves strips of 1 * 4 and 2 * 4; the overlapping solid gives 16 + 16 - 4 = 28;
    // a hole beyond the square changes nothing.
    const Shape2D square = Shape(Shape2D::kSolid, Rectangle(0, 0, 4, 4));
    const struct {
        Shape2D other;
        std::vector<double> areas;
    } cases[] = {
        {Shape(Shape2D::kHole, Rectangle(1, 1, 2, 2)), {15}},
        {Shape(Shape2D::kHole, Rectangle(5, 5, 6, 6)), {16}},
        {Shape(Shape2D::kHole, Rectangle(1, 5, 2, -1)), {4, 8}},
        {Shape(Shape2D::kHole, Rectangle(1, 1e-6, 2, 2)), {14}},
        {Shape(Shape2D::kSolid, Rectangle(2, 6, 6, 2)), {28}},
        {Shape(Shape2D::kSolid, Rectangle(5, 5, 6, 6)), {1, 16}},
        {Shape(Shape2D::kSolid, {}), {16}},
    };
    for (const auto& c : cases) {
        EXPECT_THAT(Areas(Area({square, c.other}).regions), Pointwise(DoubleNear(1e-5), c.areas));
    }
}

TEST(Member, LinesAndPointsBecomeConstraints) {
    const Member area = Area({Shape(Shape2D::kSolid, Rectangle(0, 0, 4, 4)),
                              Shape(Shape2D::kHole, Rectangle(1, 1, 2, 2)),
                              Shape(Shape2D::kPolyline, {{3, -1}, {3, 5}}),
                              Shape(Shape2D::kPoints, {{1, 3}, {9, 9}}, 0.25)});
    std::vector<int> types;
    for (const MeshEdge& edge : area.Edges()) {
        types.push_back(edge.type);
    }
    // The types come in the order of the shapes, one edge entry for each.
    EXPECT_THAT(types, ElementsAre(0, 1, 3, 4));
    // The point (9, 9) lies off the slab and is dropped.
    EXPECT_EQ(area.regions[0].freePoints.size(), 1u);
    EXPECT_EQ(SizeAt(area.regions[0], 1, 3), 0.25);
    // In square grid units, (16 - 1) * 1e12; the line and the points take nothing away.
    EXPECT_EQ(area.OriginalArea(), 15e12);
}

// A size of 0 counts as unset, both for the outline and for points on its border or inside.
TEST(Member, PointsWithoutASizeTakeTheMembers) {
    const Member area = Area({Shape(Shape2D::kSolid, Rectangle(0, 0, 4, 4), 0),
                              Shape(Shape2D::kPoints, {{2, 0}, {2, 2}}, 0)});
    EXPECT_THAT(area.regions[0].vertices, testing::Each(testing::Field(&Vertex_2D::meshSize, 1)));
}

TEST(Member, AContourThatFallsInTwoGivesEachHoleAndIslandOnce) {
    const auto path = [](const Testing::Plan& plan) {
        ClipperLib::Path points;
        for (const Vertex_2D& vertex : OnGrid(plan)) {
            points.push_back(vertex.position);
        }
        return points;
    };
    ClipperLib::PolyNode outer;
    ClipperLib::PolyNode hole;
    ClipperLib::PolyNode island;
    // The contour touches itself at (5, 5), so it is a square of 25 and one of 16. The hole of 9
    // must go to the square that contains it; given to the other, the areas would be 7 and 25
    // instead of two of 16.
    outer.Contour = path({{0, 0}, {5, 0}, {5, 5}, {9, 5}, {9, 9}, {5, 9}, {5, 5}, {0, 5}});
    hole.Contour = path(Rectangle(1, 4, 4, 1));
    island.Contour = path(Rectangle(2, 2, 3, 3));
    outer.Childs = {&hole};
    hole.Childs = {&island};

    const auto regions = Area({}).MeshRegionsFromPolyNode(&outer);
    EXPECT_THAT(Areas(regions), ElementsAre(1, 16, 25 - 9));
    // The order is checked here, as Areas sorts its result: the island comes first.
    EXPECT_EQ(regions[0].Area(), 1e12);
}

TEST(Member, CutoutsOfEitherWindingAlsoGoWhereTheyOverlapAVoid) {
    for (const auto& plan : {Rectangle(1.5, 1, 3, 2), Rectangle(1.5, 2, 3, 1)}) {
        Member area = Area({Shape(Shape2D::kSolid, Rectangle(0, 0, 4, 4)),
                            Shape(Shape2D::kHole, Rectangle(1, 1, 2, 2))});
        // Copied before the cutout, so that the plain and the rigid pass start from the same
        // regions.
        Member rigid = area;

        area.AddCutout(OnGrid(plan));
        area.ProcessCutouts();
        // The cutout covers 1.5, of which 0.5 is already void, so 15 falls by 1. OriginalArea
        // below keeps the 15 from before the cutout.
        EXPECT_THAT(Areas(area.regions), ElementsAre(14));
        EXPECT_TRUE(area.cutouts.empty());
        EXPECT_EQ(area.OriginalArea(), 15e12);

        rigid.AddRigidCutout(OnGrid(plan), {2.5e6, 1.5e6, 0.1});
        rigid.ProcessRigidCutouts();
        EXPECT_THAT(Areas(rigid.regions), ElementsAre(14));
        // The third value of the footprint's centre is the column's size. It reaches the
        // footprint's corner, while the void's own corner at (1, 2) keeps the slab's.
        EXPECT_EQ(SizeAt(rigid.regions[0], 3, 2), 0.1);
        EXPECT_EQ(SizeAt(rigid.regions[0], 1, 2), 1);
    }
}

TEST(Member, AVertexWithinTheToleranceOfAFootprintTakesTheColumnsSize) {
    // A slab of 4 m with a column of 1 m in metres and in millimetres; a point lies just outside
    // the footprint by half the tolerance, as a snapped void's edge may.
    for (const double unit : {1.0, 1e3}) {
        const double tolerance = 1e-2 * unit;
        Member slab = Helpers::CreateMember(1, unit, tolerance);
        slab.type = Member::kArea;
        const auto scaled = [&](Testing::Plan plan) {
            for (auto& [x, y] : plan)
                x *= unit, y *= unit;
            return plan;
        };
        slab.shapes = {Shape(Shape2D::kSolid, scaled(Rectangle(0, 0, 4, 4)), unit),
                       Shape(Shape2D::kPoints, scaled({{2, 1.5 - 5e-3}, {2, 1}}), unit)};
        slab.SimplifyGeometry2D();
        slab.AddRigidCutout(OnGrid(scaled(Rectangle(1.5, 1.5, 2.5, 2.5)), unit),
                            {2 * unit * kGridScale, 2 * unit * kGridScale, 0.1 * unit});
        slab.ProcessRigidCutouts();
        ASSERT_EQ(slab.regions.size(), 1u);
        EXPECT_EQ(SizeAt(slab.regions[0], 2 * unit, (1.5 - 5e-3) * unit), 0.1 * unit) << unit;
        // Half a metre from the footprint, far beyond the tolerance, so the slab's size stays.
        EXPECT_EQ(SizeAt(slab.regions[0], 2 * unit, 1 * unit), unit) << unit;
    }
}

TEST(Member, ACutoutKeepsConstraintsAndSizes) {
    Member area = Area({Shape(Shape2D::kSolid, Rectangle(0, 0, 4, 4)),
                        Shape(Shape2D::kLine, {{0, 1}, {4, 1}}),
                        Shape(Shape2D::kPoints, {{1, 3}, {3, 3}, {1, 0}}, 0.25)});
    // Removes the right half and leaves 2 * 4. The line is shortened to one segment and the point
    // (3, 3) goes. The point (1, 0) lies on the outline, so it is a sized vertex there and not a
    // free point.
    area.ProcessCutout(OnGrid(Rectangle(2, -1, 5, 5)));
    ASSERT_THAT(Areas(area.regions), ElementsAre(8));
    EXPECT_EQ(area.regions[0].segments.size(), 1u);
    EXPECT_EQ(area.regions[0].freePoints.size(), 1u);
    EXPECT_EQ(SizeAt(area.regions[0], 1, 0), 0.25);
}

TEST(Member, AnIslandSurvivesTheCutoutPass) {
    // The two holes overlap and together form a ring of 8 around the square from (2, 2) to (3, 3).
    // That island of 1 stands apart from the outer 25 - 9 = 16, and a pass without any cutout
    // queued must keep both.
    Member area =
        Area({Shape(Shape2D::kSolid, Rectangle(0, 0, 5, 5)),
              Shape(Shape2D::kHole, Rectangle(1, 1, 4, 2)),
              Shape(Shape2D::kHole,
                    {{1, 1.5}, {2, 1.5}, {2, 3}, {3, 3}, {3, 1.5}, {4, 1.5}, {4, 4}, {1, 4}})});
    area.ProcessCutouts();
    EXPECT_THAT(Areas(area.regions), ElementsAre(1, 16));
}

TEST(Member, OffsetsShrinkAndMaySplitARegion) {
    Member square = Area({Shape(Shape2D::kSolid, Rectangle(0, 0, 1, 1))});
    square.CalculateOffsetRegions();
    // 0.81 is 0.9 squared, so one call takes 0.05 off each side.
    EXPECT_THAT(Areas(square.offsetRegions), ElementsAre(DoubleNear(0.81, 1e-5)));

    // Two squares of 2 joined by a neck 0.1 thick, which cannot outlast such offsets, so two
    // regions remain.
    Member dumbbell = Area({Shape(Shape2D::kSolid, Rectangle(0, 0, 2, 2)),
                            Shape(Shape2D::kSolid, Rectangle(1, 1, 4, 1.1)),
                            Shape(Shape2D::kSolid, Rectangle(3, 0, 5, 2))});
    dumbbell.CalculateOffsetRegions();
    dumbbell.CalculateOffsetRegions();
    EXPECT_EQ(dumbbell.offsetRegions.size(), 2u);
}

TEST(Member, PotentialVerticesMergeBeforeOthersAreInserted) {
    Testing::ModelBuilder builder;
    Member& line = builder.Line({{0, 0, 0}, {2, 0, 0}}, 1);
    line.potentialVertices = {{{{1, 0, 0}, 1}, 1}, {{{1, 1, 0}, 1}, 1}, {{{2, 0, 0}, 1}, 0.5}};
    line.ProcessPotentialPoly3dVertices();
    // Two end points and three candidates must come down to three vertices. This has to stop the
    // test on failure, since the next line indexes the list.
    ASSERT_EQ(line.poly.vertices.size(), 3u);
    EXPECT_EQ(line.poly.vertices[1].lineMeshSize, 0.75);
    EXPECT_TRUE(line.potentialVertices.empty());
}

TEST(Helpers, BoxesAndTerrainsAreNumberedInOrder) {
    Model model;
    Member box = Helpers::CreateMember(5, 0.5, 1e-3);
    Helpers::CreateAxisAlignedMesh(model, box, {1, 1, 1}, {1, 2, 3}, {0, 0, 0}, 0.5);
    Helpers::CreateAxisAlignedMesh(model, box, {2, 1, 1}, {1, 1, 1}, {5, 0, 0}, 0.5);
    // A box of one cell has 8 nodes; one of two cells has 3 * 2 * 2 = 12. Their surfaces have 6
    // and 10 quads, thus 12 and 20 triangles.
    EXPECT_EQ(model.nodes.size(), 8u + 12);
    // Ids run along x first, then y, then z, so 6 is the node at x = 0 and the far y and z.
    EXPECT_EQ(model.nodes[6], Vertex_3D({0, 2, 3}, 0.5));
    ASSERT_EQ(box.faces.size(), 12u + 20);
    EXPECT_EQ(box.faces[0], (Face{0, 3, 2}));
    // Ids go on from the first box's 8 nodes. With three nodes in a row along x, the corner
    // triangle is 0, 4, 3 before that shift.
    EXPECT_EQ(box.faces[12], (Face{8, 12, 11}));

    Model ground;
    Member terrain = Helpers::CreateMember(6, 0.5, 1e-3);
    Helpers::CreateMeshFromTINSurface(
        ground, terrain, {{1, {0, 0, 1}}, {2, {1, 0, 1}}, {3, {0, 1, 2}}}, {{1, 2, 3}}, -5, 0.5);
    // The base is flat at -5 whatever the height above, and a base node has the id of its surface
    // point plus 4.
    EXPECT_EQ(ground.nodes[7].position, (Vec3<double>{0, 1, -5}));
    // The surface triangle, its base with the winding reversed, then two triangles for each of the
    // three sides.
    EXPECT_THAT(terrain.faces,
                ElementsAre(Face{1, 2, 3}, Face{5, 7, 6}, Face{2, 1, 5}, Face{2, 5, 6},
                            Face{1, 3, 7}, Face{1, 7, 5}, Face{3, 2, 6}, Face{3, 6, 7}));
}

TEST(VolumeFaces, ABoxHasSixRegionsWithTheNodesOfTheirEdges) {
    Model model;
    Member box = Helpers::CreateMember(1, 1, 1e-3);
    box.faces = {{0, 1, 2}};  // three nodes in a line
    Helpers::CreateAxisAlignedMesh(model, box, {3, 3, 3}, {1, 1, 1}, {0, 0, 0}, 0.5);

    // The second placement turns and tilts the box and moves it millions of units away, where
    // coordinates have fewer digits left for the fraction; hence the tolerance of 1e-4 on the
    // areas.
    for (const Testing::Placement& placement : {Testing::Placement{}, {0.7, 0.3, {5e5, 5e6, 0}}}) {
        auto nodes = model.nodes;
        for (auto& [id, node] : nodes) {
            node.position = placement.Position(node.position);
        }
        // Nodes and member are copied for each placement, so that neither run sees the other's
        // result.
        Member member = box;
        member.SimplifyGeometry3D(nodes);
        // The degenerate triangle put in first must not add a seventh record.
        EXPECT_EQ(member.faceRecords.size(), 6u);
        EXPECT_THAT(Areas(member.regions), Pointwise(DoubleNear(1e-4), std::vector(6, 9.0)));
        for (const MeshRegion& region : member.regions) {
            // Four sides of three cells: the nodes along straight edges stay in the outline, so
            // that it is not reduced to 4 corners.
            EXPECT_EQ(region.outline.size(), 12u);
            EXPECT_THAT(region.vertices, testing::Each(testing::Field(&Vertex_2D::meshSize, 0.5)));
        }
    }

    // Done last because it spoils the box: a face that names an unknown node must throw, not be
    // skipped.
    box.faces.push_back({0, 1, 999});
    EXPECT_THROW(box.SimplifyGeometry3D(model.nodes), std::out_of_range);
}

}  // namespace
}  // namespace Korva::Util::Mesh
