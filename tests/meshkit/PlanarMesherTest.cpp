/*
 * Meshes many shapes and checks both that the result is valid and that it is good enough. Most
 * tests go through Mesh, which divides the edges, runs the mesher and asks FindMeshFault for a
 * verdict, so a test that looks only at an area or a count still checks the whole mesh. Measure
 * then supplies the figures that are held against limits. Tests of refusals, empty results and
 * edge division call the mesher's functions directly, and the last test spoils a good mesh to see
 * that the checks notice.
 */
#include <cmath>
#include <future>
#include <random>

#include "meshkit/PlanarMesher.h"
#include "tests/meshkit/PlanarChecks.h"
#include "tests/meshkit/PlanarShapes.h"
#include "tests/support/TestSupport.h"

namespace Korva::MeshKit {
namespace {

using namespace Korva::Testing;
using testing::ElementsAre;
using testing::IsEmpty;

constexpr PlanarElements kAllKinds[] = {PlanarElements::QuadDominant, PlanarElements::Triangles,
                                        PlanarElements::CoarseTriangles};

/// Divides the edges, meshes the shape and expects the mesh to be valid.
PlanarMesh Mesh(const Shape& shape, PlanarElements kind = PlanarElements::QuadDominant) {
    const PlanarRegion region = DivideEdges(shape.Region());
    PlanarMesh mesh = MeshPlanarRegion(region, kind);
    EXPECT_EQ(FindMeshFault(region, mesh), "");
    return mesh;
}

double Distance(const Point2& a, const Point2& b) {
    return std::hypot(a[0] - b[0], a[1] - b[1]);
}

/// The number of elements over the number of squares of the shape's size that fit.
double CountRatio(const Shape& shape, const MeshFigures& figures) {
    // A 12 by 8 plate at size 0.5 with 384 elements gives 384 * 0.25 / 96 = 1. Triangles that
    // halve those squares give 2.
    return static_cast<double>(figures.elements) * shape.Size() * shape.Size() / figures.area;
}

// A worst quality of 0.5 keeps the angles of the quads between 30 and 150 degrees. Graded shapes
// have elements of many sizes, so their count cannot be held against the one size of the shape,
// and they may have a few more triangles.
void ExpectGoodQuads(const Shape& shape, bool graded) {
    const MeshFigures figures = Measure(Mesh(shape));
    EXPECT_GE(figures.quadShare, graded ? 0.90 : 0.95);
    EXPECT_GE(figures.meanQuality, 0.95);
    EXPECT_GE(figures.worstQuality, 0.5);
    EXPECT_GE(figures.smallestTriangleAngle, 20);
    if (!graded) {
        EXPECT_NEAR(CountRatio(shape, figures), 1, 0.25);
    }
}

// The corners take nodes 0 to 3 and the line ends 4 and 5. The bottom edge of length 3 then gets 6
// and 7, the sides of length 1 get none, the top edge gets 8 and 9 from right to left, and the
// line of length 2 gets 10.
TEST(DivideEdges, AppendsNodesInOrderAlongLoopsAndLines) {
    const PlanarRegion region =
        DivideEdges(Shape(Rectangle(0, 0, 3, 1), 1).Line({{0.5, 0.5}, {2.5, 0.5}}).Region());
    EXPECT_THAT(region.outline, ElementsAre(0, 6, 7, 1, 2, 8, 9, 3));
    EXPECT_THAT(region.lines, ElementsAre(Edge{4, 10}, Edge{10, 5}));
    EXPECT_EQ(region.nodes.at(8), (Point2{2, 1}));
    EXPECT_EQ(region.sizes, std::vector<double>(11, 1));
}

TEST(PlanarMesher, RectanglesGiveTheExactGridAtAnyRotation) {
    // The expected counts round each side to the nearest whole number of elements, but to at least
    // one: 12.3 / 0.5 gives 25 and 8.1 / 0.5 gives 16, so 400, while the strip of 0.05 still gets
    // one row of 20.
    const struct {
        double width, height;
        std::size_t elements;
    } cases[] = {{12, 8, 384}, {12.3, 8.1, 400}, {10, 0.05, 20}, {0.3, 0.2, 1}};
    for (const auto& [width, height, elements] : cases) {
        for (const double angle : {0.0, 0.3, 0.7854, 2.0}) {
            SCOPED_TRACE(testing::Message() << width << " x " << height << " at " << angle);
            const MeshFigures figures =
                Measure(Mesh(Shape(Rectangle(0, 0, width, height), 0.5).Place(angle, {310, -45})));
            EXPECT_EQ(figures.elements, elements);
            EXPECT_EQ(figures.quadShare, 1);
            // Place cuts coordinates to 1e-6, which can turn a side of length 0.05 by a few 1e-5.
            // The sine of a right angle loses only half the square of that, so 1e-8 leaves room
            // enough.
            EXPECT_NEAR(figures.worstQuality, 1, 1e-8);
        }
    }
}

TEST(PlanarMesher, FeaturesOnGridLinesLeaveTheGridExact) {
    const MeshFigures figures = Measure(Mesh(Shape(Rectangle(0, 0, 12, 8), 0.5)
                                                 .Point({6, 4})
                                                 .Line({{1, 1}, {5, 1}})
                                                 .Void(Rectangle(8, 2, 2, 1.5))
                                                 .Place(0.4, {0, 0})));
    // The void of 2 by 1.5 lies on grid lines and removes 4 * 3 of the 24 * 16 squares, which
    // leaves 372. The point and the line must change nothing.
    EXPECT_EQ(figures.elements, 372u);
    EXPECT_NEAR(figures.worstQuality, 1, 1e-6);
}

TEST(PlanarMesher, AnOpeningOutOfStepWithTheGridOnlyBendsIt) {
    const MeshFigures figures =
        Measure(Mesh(Shape(Rectangle(0, 0, 15, 10), 0.5).Void(Rectangle(4, 3.5, 3.2, 2.4))));
    EXPECT_EQ(figures.quadShare, 1);
    EXPECT_GT(figures.worstQuality, 0.95);
}

/// A slab of bays of 6 m on columns 0.4 m square, 2 m from its edges, at a size of 1 m.
Shape SlabOnColumns(bool footprints, int columns = 10) {
    constexpr double kEdge = 2;
    constexpr double kWidth = 0.4;
    const double side = (columns - 1) * 6 + 2 * kEdge;
    Shape slab(Rectangle(0, 0, side, side), 1);
    for (int i = 0; i < columns * columns; ++i) {
        // The products group from the left: with ten columns to a row, i = 13 stands at x = 2 + 3
        // * 6 = 20 and y = 2 + 1 * 6 = 8, so its rectangle starts at (19.8, 7.8).
        const Polygon column = Rectangle(kEdge + i % columns * 6 - kWidth / 2,
                                         kEdge + i / columns * 6 - kWidth / 2, kWidth, kWidth);
        footprints ? slab.Footprint(column) : slab.Void(column);
    }
    return slab;
}

TEST(PlanarMesher, RowsPassSmallFootprintsAsTheyPassIsolatedNodes) {
    const Shape slab = SlabOnColumns(true);
    // The slab measures 58 by 58 less 100 columns of 0.16, an area of 3348, so the limit on the
    // ratio below allows up to 3615 elements.
    const MeshFigures figures = Measure(Mesh(slab));
    EXPECT_EQ(figures.quadShare, 1);
    EXPECT_GT(figures.meanQuality, 0.96);
    EXPECT_GT(figures.worstQuality, 0.69);
    // Each takes the place of a node, and of two elements more.
    EXPECT_LT(CountRatio(slab, figures), 1.08);

    // The same voids, meshed round, as rows start at each one and meet out of step.
    const MeshFigures round = Measure(Mesh(SlabOnColumns(false)));
    EXPECT_LT(round.quadShare, 0.98);
    EXPECT_LT(round.meanQuality, figures.meanQuality);
    EXPECT_GT(CountRatio(slab, round), 1.1);
}

TEST(PlanarMesher, FootprintsAreMeshedRoundWhenLargeOrCrowdedOrThatGivesTheBetterMesh) {
    // Footprint adds the same nodes and void as Void does and only marks it, so the two meshes can
    // be compared node by node. Equal meshes show that the mark had no effect.
    const auto expectSameMesh = [](const Shape& marked, const Shape& plain) {
        const PlanarMesh a = Mesh(marked);
        const PlanarMesh b = Mesh(plain);
        EXPECT_EQ(a.nodes, b.nodes);
        EXPECT_EQ(a.elements, b.elements);
    };
    // A small slab whose mesh round them has the better mean, though fewer quads.
    expectSameMesh(SlabOnColumns(true, 5), SlabOnColumns(false, 5));

    // The building methods change the shape they are called on, so each case below starts from a
    // copy of this plate.
    const Shape plate(Rectangle(0, 0, 10, 10), 1);
    const Polygon column = Rectangle(4.8, 4.8, 0.4, 0.4);
    // Larger than the elements.
    expectSameMesh(Shape(Rectangle(0, 0, 10, 10), 0.5).Footprint(Rectangle(4, 4, 0.8, 0.8)),
                   Shape(Rectangle(0, 0, 10, 10), 0.5).Void(Rectangle(4, 4, 0.8, 0.8)));
    // Near the edge of the slab.
    expectSameMesh(Shape(plate).Footprint(Rectangle(1, 4.8, 0.4, 0.4)),
                   Shape(plate).Void(Rectangle(1, 4.8, 0.4, 0.4)));
    // Beside a beam, or another column.
    expectSameMesh(Shape(plate).Footprint(column).Line({{6.5, 1}, {6.5, 9}}),
                   Shape(plate).Void(column).Line({{6.5, 1}, {6.5, 9}}));
    // The columns are 1 apart, from x = 5.2 to 6.2, which is just one element size.
    expectSameMesh(Shape(plate).Footprint(column).Footprint(Rectangle(6.2, 4.8, 0.4, 0.4)),
                   Shape(plate).Void(column).Void(Rectangle(6.2, 4.8, 0.4, 0.4)));
}

TEST(PlanarMesher, FloorAndAnnulusReachTheStandard) {
    ExpectGoodQuads(Floor(0.5), false);
    ExpectGoodQuads(Annulus(0.5), false);
}

class PlanarFamily : public testing::TestWithParam<std::size_t> {};

// Seeds 0 to 3 are meshed with quads and seed 4 with triangles only, so the triangles are tried on
// a shape that the quads have not seen.
TEST_P(PlanarFamily, ReachesTheStandard) {
    const ShapeFamily& family = ShapeFamilies()[GetParam()];
    for (unsigned seed = 0; seed < 4; ++seed) {
        SCOPED_TRACE(seed);
        ExpectGoodQuads(family.make(seed), family.graded);
    }

    const Shape shape = family.make(4);
    const MeshFigures triangles = Measure(Mesh(shape, PlanarElements::Triangles));
    EXPECT_EQ(triangles.quadShare, 0);
    EXPECT_GE(triangles.smallestTriangleAngle, 20);
    if (!family.graded) {
        // Two triangles replace a square, so the target is 2, and 0.5 is the same quarter of it
        // that quads are allowed.
        EXPECT_NEAR(CountRatio(shape, triangles), 2, 0.5);
    }
}

// The table behind ShapeFamilies is constexpr, so it is ready even if the tests are registered
// during static initialisation. The names end up in the test names and so must be unique and made
// of letters and digits.
INSTANTIATE_TEST_SUITE_P(, PlanarFamily, testing::Range<std::size_t>(0, ShapeFamilies().size()),
                         [](const auto& info) { return ShapeFamilies()[info.param].name; });

TEST(PlanarMesher, SizesGrowGraduallyFromAFinePoint) {
    constexpr Point2 kCentre{9.3, 10.4};
    const PlanarMesh mesh = Mesh(Shape(Rectangle(0, 0, 20, 20), 1).Point(kCentre, 0.1));
    for (const Face& face : mesh.elements) {
        const double distance = Distance(mesh.nodes[face[0]], kCentre);
        // The size stays at 0.1 up to a distance of about 0.38, then grows by 0.26 per unit of
        // length and reaches 1 at about 3.85.
        const double expected = std::clamp(0.26 * distance, 0.1, 1.0);
        const double side = Distance(mesh.nodes[face[0]], mesh.nodes[face[1]]);
        // The logarithm treats too long and too short alike. A bound of 1.1 allows a factor of
        // about 2.14, so at distance 2, where 0.52 is expected, sides from 0.24 to 1.11 pass. Next
        // to the point the factor is only about 1.23.
        EXPECT_LT(std::abs(std::log2(side / expected)), distance < 0.15 ? 0.3 : 1.1) << distance;
    }
}

TEST(PlanarMesher, TheCleanUpKeepsTheSizesAskedFor) {
    constexpr Point2 kColumn{2.8, 2};
    const PlanarMesh plate = Mesh(Shape(Rectangle(0, 0, 4, 5), 1).Point(kColumn, 0.1));
    const auto isNear = [&](const Point2& node) { return Distance(node, kColumn) < 0.2; };
    // A square grid of 0.1 round the column has nine nodes nearer than 0.2: the column itself,
    // four at 0.1 and four at 0.14.
    EXPECT_GE(std::count_if(plate.nodes.begin(), plate.nodes.end(), isNear), 9);

    // One row of long quads across this deck would have good angles.
    for (unsigned degrees = 0; degrees < 90; degrees += 3) {
        // The deck is 8 wide and 6.5 high, so its area is 52 and between 39 and 65 elements pass.
        // It is turned in steps of 3 degrees, as the outcome must not hang on the direction.
        Shape deck({{0, 0}, {8, 0}, {14.5, 6.5}, {6.5, 6.5}}, 1);
        deck.Place(degrees * 0.01745, {20, 30});
        EXPECT_NEAR(CountRatio(deck, Measure(Mesh(deck))), 1, 0.25) << degrees;
    }
}

TEST(PlanarMesher, ASmallWedgeReachesTheStandard) {
    ExpectGoodQuads({{{0, 0}, {10, 0}, {5, 3}}, 0.5}, false);
}

TEST(PlanarMesher, ARingOfLinesIsNotAHole) {
    Polygon ring = RegularPolygon({5, 4}, 2, 5);
    // Line does not close its path, so the first corner is repeated, which adds a second node at
    // the same place. Taken for a hole, the pentagon would cut the area from 80 to about 70.5.
    ring.push_back(ring.front());
    for (const PlanarElements kind : kAllKinds) {
        EXPECT_NEAR(Measure(Mesh(Shape(Rectangle(0, 0, 10, 8), 1).Line(ring), kind)).area, 80,
                    1e-9);
    }
}

TEST(PlanarMesher, CoarseRequestsAddNoNodes) {
    const PlanarMesh floor = Mesh(Floor(500), PlanarElements::CoarseTriangles);
    // Equal node lists show that neither the division of the edges nor the mesher has added a
    // node.
    EXPECT_EQ(floor.nodes, Floor(500).Region().nodes);

    const Shape plate({{0, 0}, {10, 0}, {9, 8}, {0, 7}}, 500);
    EXPECT_EQ(Mesh(plate).elements.size(), 1u);
    EXPECT_EQ(Mesh(plate, PlanarElements::Triangles).elements.size(), 2u);
}

TEST(PlanarMesher, UntidyInputStillGivesAValidMesh) {
    const Shape square(Rectangle(0, 0, 6, 6), 1);
    // The areas follow from the shapes: the bow tie crosses at (3, 3) and leaves two triangles of
    // 9, and the overlapping voids share one unit, so they take away 4 + 4 - 1 = 7 of 36. An
    // overlap counts as void and does not become solid again.
    const struct {
        const char* name;
        Shape shape;
        double area;
    } cases[] = {
        {"clockwise", {{{0, 0}, {0, 6}, {5, 6}, {6, 0}}, 1}, 33},
        {"repeated and collinear",
         {{{0, 0}, {2.2, 0}, {6, 0}, {6, 0}, {6, 6}, {0, 6}, {0, 0}}, 1},
         36},
        {"spike", {{{0, 0}, {9, 0}, {6, 0}, {6, 6}, {0, 6}}, 1}, 36},
        {"bow tie", {{{0, 0}, {6, 0}, {0, 6}, {6, 6}}, 1}, 18},
        {"crossing lines", Shape(square).Line({{1, 1}, {5, 4.5}, {5, 1}, {1, 4.2}}), 36},
        {"overlapping lines", Shape(square).Line({{1, 3}, {4.3, 3}}).Line({{5, 3}, {2.4, 3}}), 36},
        {"line along the outline", Shape(square).Line({{0.7, 0}, {4.4, 0}}), 36},
        {"line leaving", Shape(square).Line({{3.3, 3}, {9, 4}}), 36},
        {"line through a void",
         Shape(square).Void(Rectangle(2, 2, 2, 2)).Line({{1, 2.5}, {5, 3.4}}), 32},
        {"voids sharing a corner",
         Shape(square).Void(Rectangle(1, 1, 2, 2)).Void(Rectangle(3, 3, 2, 2)), 28},
        {"voids sharing an edge",
         Shape(square).Void(Rectangle(1, 1, 2, 2)).Void(Rectangle(3, 1.5, 2, 2)), 28},
        {"overlapping voids", Shape(square).Void(Rectangle(1, 1, 2, 2)).Void(Rectangle(2, 2, 2, 2)),
         29},
        {"void across the outline", Shape(square).Void(Rectangle(5, 2, 3, 2)), 34},
        {"stray points", Shape(square).Point({7, 1}).Point({1e9, 0}).Point({2.5, 0}).Point({0, 0}),
         36},
        {"twin points", Shape(square).Point({2.5, 3.1}).Point({2.5, 3.1}, 0.2), 36},
        {"no sizes", Shape(Rectangle(0, 0, 6, 6), -1).Point({2, 3}, NAN), 36},
        {"vanishing size", Shape(square).Point({2, 3}, 1e-300), 36},
    };
    for (const auto& [name, shape, area] : cases) {
        for (const PlanarElements kind : kAllKinds) {
            SCOPED_TRACE(name);
            EXPECT_NEAR(Measure(Mesh(shape, kind)).area, area, 1e-9);
            // Place moves a node by up to about 1.4e-6, which along an outline of length 24 can
            // change the area by some 3.4e-5, so the bound is wider here. It works on a copy, as
            // the cases are const.
            EXPECT_NEAR(Measure(Mesh(Shape(shape).Place(0.6, {40, 7}), kind)).area, area, 1e-4);
        }
    }
}

TEST(PlanarMesher, ALineThatMissesTheOutlineByTruncationLeavesNoSlivers) {
    // The line starts along the bottom edge and ends on the top one. Once turned and cut to the
    // grid of Place, its nodes no longer lie exactly on the outline, only within the tolerance.
    const Shape wall =
        Shape(Rectangle(0, 0, 6, 4), 1).Line({{0.5, 0}, {4.5, 0}, {4.5, 4}}).Place(0.37, {3, 5});
    const MeshFigures figures = Measure(Mesh(wall));
    EXPECT_GT(figures.worstQuality, 0.5);
    EXPECT_GT(figures.smallestTriangleAngle, 20);
}

TEST(PlanarMesher, ALongEdgeIsNotDrawnAlongAFineLineThatLeavesItSlowly) {
    // The line rises by 0.001 over about 400 pieces, some 2.5e-6 for each, so its first piece ends
    // within the tolerance of 3e-6 of the bottom edge. Placing it without a move serves only to
    // set that tolerance.
    const Shape shape =
        Shape(Rectangle(0, 0, 12, 12), 50).Line({{1, 0}, {5, 0.001}}, 0.01).Place(0, {0, 0});
    EXPECT_NEAR(Measure(Mesh(shape, PlanarElements::CoarseTriangles)).area, 144, 1e-4);
}

// Thousands of nodes pile up at the fine end, and those that stay make a row of tiny segments.
TEST(PlanarMesher, ALineGradedToNothingIsMeshedSoundly) {
    // The outline takes nodes 0 to 3, so node 4 is the start of the line.
    const Shape shape =
        Shape(Rectangle(0, 0, 12, 12), 5).Line({{4, 3}, {9, 7.3}}).SizeAt(4, 1e-300);
    EXPECT_NEAR(Measure(Mesh(shape, PlanarElements::CoarseTriangles)).area, 144, 1e-9);
}

TEST(PlanarMesher, RandomTanglesGiveValidMeshes) {
    // The seed is fixed and the standard defines the sequence of this engine, so the same tangles
    // come up on every run.
    std::mt19937 random(1);
    const auto polygon = [&](std::size_t corners) {
        Polygon points(corners);
        for (Point2& point : points) {
            // Only 49 places are possible, so repeated nodes, collinear edges and overlaps come up
            // often.
            point = {static_cast<double>(random() % 7), static_cast<double>(random() % 7)};
        }
        return points;
    };
    for (int round = 0; round < 45; ++round) {
        SCOPED_TRACE(round);
        Shape shape(polygon(6), 1.5);
        shape.Void(polygon(3)).Line(polygon(4)).Point(polygon(1)[0], 0.4);
        // Placing goes by round % 2 and the kind by round % 3, so six rounds in a row try every
        // pairing.
        Mesh(round % 2 == 0 ? shape : shape.Place(round, {100, 200}), kAllKinds[round % 3]);
    }
}

TEST(PlanarMesher, RegionsWithoutAMeshGiveNoElements) {
    const Shape shapes[] = {
        {{}, 1},
        {{{1, 1}, {1, 1}, {1, 1}}, 1},
        {{{0, 0}, {2, 1}, {6, 3}}, 1},
        {{{0, 0}, {4, 0}, {NAN, 3}}, 1},
        {{{0, 0}, {4, 0}, {2, INFINITY}}, 1},
        Shape(Rectangle(0, 0, 2, 2), 1).Void(Rectangle(-1, -1, 4, 4)),
    };
    for (const Shape& shape : shapes) {
        for (const PlanarElements kind : kAllKinds) {
            const PlanarRegion region = DivideEdges(shape.Region());
            const PlanarMesh mesh = MeshPlanarRegion(region, kind);
            EXPECT_THAT(mesh.elements, IsEmpty());
            // Only the counts are compared, as a NaN coordinate does not equal even itself.
            EXPECT_EQ(mesh.nodes.size(), region.nodes.size());
        }
    }
}

TEST(PlanarMesher, RefusesTooManyElementsAndUnknownNodes) {
    // A 10 by 10 square at size 1e-3 would need a hundred million elements. In the next case only
    // the line is fine, with eight million pieces on a length of 8.
    EXPECT_THROW(DivideEdges(Shape(Rectangle(0, 0, 10, 10), 1e-3).Region()), TooManyElements);
    EXPECT_THROW(
        DivideEdges(Shape(Rectangle(0, 0, 10, 10), 1).Line({{1, 1}, {9, 1}}, 1e-6).Region()),
        TooManyElements);

    // Forty million squares would do as quads.
    for (const double shift : {0, 5}) {
        // Both decks have an area of 100, the second as a parallelogram. Triangles need two for
        // each square, so about eighty million.
        const Shape deck({{0, 0}, {10, 0}, {10 + shift, 10}, {shift, 10}}, 1.58e-3);
        EXPECT_THROW(Mesh(deck, PlanarElements::Triangles), TooManyElements);
    }

    // One coarse corner hides it from the count that goes by the largest size.
    const Polygon disc = RegularPolygon({0, 0}, 5, 200);
    // The disc has an area of about 78.5, which makes nearly twenty million elements at size 2e-3
    // but four times as many at 1e-3.
    EXPECT_THROW(Mesh(Shape(disc, 1e-3).SizeAt(0, 2e-3)), TooManyElements);

    PlanarRegion region = Shape(Rectangle(0, 0, 2, 2), 1).Region();
    // The rectangle has only nodes 0 to 3.
    region.lines.push_back({0, 4});
    EXPECT_THROW(DivideEdges(region), std::out_of_range);
    EXPECT_THROW(MeshPlanarRegion(region, PlanarElements::QuadDominant), std::out_of_range);

    region = Shape(Rectangle(0, 0, 2, 2), 1).Region();
    // The footprint refers to void 0, but this region has no voids.
    region.footprints = {0};
    EXPECT_THROW(MeshPlanarRegion(region, PlanarElements::QuadDominant), std::out_of_range);
}

TEST(PlanarMesher, GivesTheSameMeshOnEveryThread) {
    const auto run = [] { return Mesh(Floor(1).Point({8, 8}, 0.2)); };
    // Without the async policy a task could be put off until get() and then run on this thread.
    // Both tasks start before the run below, so that the three may overlap.
    std::future<PlanarMesh> others[] = {std::async(std::launch::async, run),
                                        std::async(std::launch::async, run)};
    const PlanarMesh mesh = run();
    for (std::future<PlanarMesh>& other : others) {
        const PlanarMesh same = other.get();
        EXPECT_EQ(same.nodes, mesh.nodes);
        EXPECT_EQ(same.elements, mesh.elements);
    }
}

TEST(PlanarChecks, FindTheFaultsOfASpoiledMesh) {
    const PlanarRegion region = DivideEdges(Shape(Rectangle(0, 0, 3, 3), 1).Region());
    const PlanarMesh mesh = MeshPlanarRegion(region, PlanarElements::QuadDominant);
    // Each entry breaks one thing in a fresh copy of the region and its mesh. An emptied mesh has
    // no element or side that could fail the first tests, so it is the test of coverage that finds
    // it.
    void (*const spoilers[])(PlanarRegion&, PlanarMesh&) = {
        [](PlanarRegion&, PlanarMesh& m) { m.elements.pop_back(); },
        [](PlanarRegion&, PlanarMesh& m) { m.elements.clear(); },
        [](PlanarRegion&, PlanarMesh& m) { m.elements.push_back(m.elements[0]); },
        [](PlanarRegion&, PlanarMesh& m) { m.nodes.back()[0] += 2; },
        [](PlanarRegion& r, PlanarMesh&) {
            // The line is added after meshing, so no element side follows this diagonal.
            // FollowsEdges looks at (0.37, 0.37) first, inside a grid square.
            r.lines.push_back({0, 2});
        },
    };
    for (const auto spoil : spoilers) {
        PlanarRegion spoiledRegion = region;
        PlanarMesh spoiledMesh = mesh;
        spoil(spoiledRegion, spoiledMesh);
        EXPECT_NE(FindMeshFault(spoiledRegion, spoiledMesh), "");
    }
}

}  // namespace
}  // namespace Korva::MeshKit
