/*
 * Checks the value types of the mesh module by direct calls, without a Mesher: points cut to the
 * grid, polylines that merge vertices, arcs resolved into short segments, and the extents, area
 * and edges of a mesh. Positions in 2D are in grid units while mesh sizes are not, so a radius of
 * 1e6 goes with sizes near 0.2.
 */
#include <cmath>
#include <numbers>

#include "kvutil/mesh/Mesh3D.h"
#include "kvutil/mesh/Poly3D.h"
#include "kvutil/mesh/Shape2D.h"
#include "tests/support/TestSupport.h"

namespace Korva::Util::Mesh {
namespace {

using testing::ElementsAre;

Vertex_poly3D OnAxis(double x, double meshSize = 1, double lineMeshSize = 1) {
    return {Vertex_3D({x, 0, 0}, meshSize), lineMeshSize};
}

Vertex_2D ArcMiddle(double x, double y) {
    Vertex_2D middle(x, y, 1);
    middle.kind = Vertex_2D::kArcMiddle;
    return middle;
}

TEST(Vertex2D, TruncatesTowardZeroWithoutScaling) {
    EXPECT_TRUE(Vertex_2D(1.9, -1.9, 0.5).position == ClipperLib::IntPoint(1, -1));
    // A hair short of a whole number is that number: (10.008 - 10) × 1e6 is 7999.999999999119.
    EXPECT_TRUE(Vertex_2D(7999.999999999119, -7999.999999999119, 0).position ==
                ClipperLib::IntPoint(8000, -8000));
    // The snap to a whole number is narrow: 9e-10 short of 8000 becomes 8000 above, but 1e-6 short
    // is still cut to 7999.
    EXPECT_TRUE(Vertex_2D(7999.9999, 7999.999999, 0).position == ClipperLib::IntPoint(7999, 7999));
}

TEST(Poly3D, ARepeatedVertexGivesItsFlagsAndItsSmallerSizes) {
    Poly3D poly;
    poly.add(OnAxis(1, 0.5, 0.2));
    poly.vertices[0].isNode = true;
    poly.add(OnAxis(1 + 5e-11, 0.3, 0.4));
    EXPECT_THAT(poly.vertices, ElementsAre(OnAxis(1, 0.3, 0.2)));
}

TEST(Poly3D, APointGivenTwiceFarFromTheOriginRepeatsInAnyUnits) {
    for (const double unitsPerMetre : {1.0, 1000.0, 1e-3}) {
        const double x = 5412345.7 * unitsPerMetre;
        Poly3D poly;
        poly.add(OnAxis(x));
        // Two steps of a double near 5.4e6 are about 1.9e-9, far more than the 5e-11 merged in the
        // test above, so the distance for a repeat must grow with the coordinates.
        poly.add(OnAxis(std::nextafter(std::nextafter(x, 0.0), 0.0)));  // as rounding leaves it
        poly.add(OnAxis(x + 2 * unitsPerMetre));
        EXPECT_EQ(poly.vertices.size(), 2u) << unitsPerMetre << " units per metre";
    }
}

TEST(Poly3D, InsertsOnlyWhatIsStrictlyWithinTheTolerance) {
    Poly3D poly{{OnAxis(0, 1, 0.1), OnAxis(2, 1, 0.3)}, {}, {}};
    EXPECT_EQ(poly.insertVertex(OnAxis(2.25), 0.25), -1);
    EXPECT_EQ(poly.insertAtExisting(OnAxis(1), 0.25), -1);

    EXPECT_EQ(poly.insertVertex(OnAxis(1), 0.25), 1);
    // Halfway between line sizes 0.1 and 0.3 gives 0.2, not the 1 that the inserted vertex brings.
    EXPECT_DOUBLE_EQ(poly.vertices[1].lineMeshSize, 0.2);
    EXPECT_TRUE(poly.vertices[1].isNode);

    EXPECT_EQ(poly.insertVertex(OnAxis(1.1, 0.05), 0.25), 1);
    EXPECT_EQ(poly.vertices[1].meshSize, 0.05);
    EXPECT_EQ(poly.Segments().size(), 2u);
}

TEST(Poly3D, ASegmentMarksItsStretch) {
    Poly3D poly{{OnAxis(0), OnAxis(2), OnAxis(4)}, {}, {}};
    const auto marks = [&] {
        std::string text;
        for (const Vertex_poly3D& vertex : poly.vertices) {
            text += vertex.useMeshSize ? 'x' : '-';
        }
        return text;
    };
    poly.insertSegment(OnAxis(3), OnAxis(1), 1e-3);
    // The marks fall on the vertices at 1 and 2, where the two segments of the stretch start, and
    // not on its far end at 3.
    EXPECT_EQ(marks(), "-xx--");
    poly.insertSegment(OnAxis(1), OnAxis(3), 1e-3);
    EXPECT_EQ(marks(), "-xxx-");
}

TEST(Shape2D, AnArcTurnsInSmallStepsEitherWayRound) {
    const double diagonal = 1e6 / std::numbers::sqrt2;
    for (const double side : {1.0, -1.0}) {
        Shape2D shape{{{1e6, 0, 1}, ArcMiddle(diagonal, side * diagonal), {0, side * 1e6, 1}},
                      Shape2D::kLine};
        shape.ResolveArcs();
        // A quarter turn in steps of pi / 16 is 8 steps and 9 points. The angle decides here, not
        // the size of 1, and the points get the length of a step as their size.
        ASSERT_EQ(shape.points.size(), 9u);
        for (int i = 0; i < 9; ++i) {
            const double angle = side * i * std::numbers::pi / 16;
            EXPECT_NEAR(shape.points[i].position.X, 1e6 * std::cos(angle), 5);
            EXPECT_NEAR(shape.points[i].position.Y, 1e6 * std::sin(angle), 5);
            EXPECT_NEAR(shape.points[i].meshSize, 0.19635, 1e-5);
        }
    }
}

TEST(Shape2D, ArcsChainAndWrapOverTheStartOfAClosedShape) {
    Shape2D circle{{ArcMiddle(0, 1e6), {-1e6, 0, 0.1}, ArcMiddle(0, -1e6), {1e6, 0, 0.1}}};
    circle.ResolveArcs();
    // Each half circle is pi long, which at a size of 0.1 is 31.4 and so 32 steps. The list starts
    // with a middle, whose arc begins at the last point of the list.
    EXPECT_EQ(circle.points.size(), 1u + 4 * 16);
    for (const Vertex_2D& point : circle.points) {
        EXPECT_NEAR(std::hypot(point.position.X, point.position.Y), 1e6, 3);
        EXPECT_EQ(point.kind, 0);
    }
}

TEST(Shape2D, ADegenerateArcStaysAFinitePolyline) {
    Shape2D straight{{{0, 0, 1}, ArcMiddle(5, 5), {9, 9, 1}}, Shape2D::kLine};
    straight.ResolveArcs();
    EXPECT_THAT(straight.points,
                ElementsAre(Vertex_2D(0, 0, 1), Vertex_2D(5, 5, 1), Vertex_2D(9, 9, 1)));

    // None of these sizes can divide an arc, yet the count of points stays finite.
    for (const double size : {0.0, -1.0, NaNQuiet()}) {
        Shape2D shape{{{1e6, 0, size}, ArcMiddle(0, 1e6), {-1e6, 0, size}}, Shape2D::kLine};
        shape.ResolveArcs();
        EXPECT_EQ(shape.points.size(), 15u) << size;
    }
}

TEST(Mesh3D, ExtentsFollowTheVertices) {
    Mesh3D mesh;
    EXPECT_FALSE(mesh.HasExtents());
    // The NaN is passed over for z alone; x and y of that vertex still widen the extents.
    mesh.AddVertices({{{1, -2, 3}, 0}, {{-1, 5, NaNQuiet()}, 0}});
    EXPECT_EQ(mesh.MinExtents(), (Vec3<double>{-1, -2, 3}));
    EXPECT_EQ(mesh.MaxExtents(), (Vec3<double>{1, 5, 3}));
    mesh.SetVertices({{{0, 0, 0}, 0}});
    EXPECT_EQ(mesh.MinExtents(), mesh.MaxExtents());
}

TEST(Mesh3D, SumsAreasAndListsEdges) {
    Mesh3D mesh;
    mesh.SetVertices({{{0, 0, 0}, 0}, {{2, 0, 0}, 0}, {{2, 1, 0}, 0}, {{0, 1, 0}, 0}});
    mesh.groups[0].elements = {{0, 1, 2, 3}, {0, 1}};
    mesh.groups[0].edges.areas = {{0, 1, 2, 3}};
    mesh.groups[0].planeNormal = {0, 0, 1};
    mesh.groups[5].elements = {{0, 1, 2}};
    mesh.groups[5].edges.lines = {{0, 1, 2}, {3}};

    EXPECT_DOUBLE_EQ(mesh.SurfaceArea(), 3);
    // Four sides of the area, closed from 3 back to 0, and two segments of the first line; a line
    // of one vertex adds none.
    EXPECT_EQ(mesh.AllEdgeSegments(true, 0).size(), 6u);
    const auto raised = mesh.AllEdgeSegments(false, 0.5);
    ASSERT_EQ(raised.size(), 4u);
    EXPECT_THAT(raised[3], ElementsAre(Vec3<double>{0, 1, 0.5}, Vec3<double>{0, 0, 0.5}));
}

}  // namespace
}  // namespace Korva::Util::Mesh
