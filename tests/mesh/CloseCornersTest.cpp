#include "kvutil/mesh/private/CloseCorners.h"
#include "tests/support/TestSupport.h"

namespace Korva::Util::Mesh {
namespace {

constexpr long long kSeparation = 10;

/// A square of side 100 with a node 4 placed inside, close to corner 0, and the triangles round it.
/// With `midpoint`, node 5 halves the edge from 0 to 1.
Mesh2D Fan(bool midpoint) {
    Mesh2D mesh;
    mesh.vertices = {{0, 0, 0}, {100, 0, 0}, {100, 100, 0}, {0, 100, 0}, {3, 3, 0}};
    mesh.elements = {{1, 2, 4}, {2, 3, 4}, {3, 0, 4}};
    if (midpoint) {
        mesh.vertices.push_back({50, 0, 0});
        mesh.elements.insert(mesh.elements.end(), {{0, 5, 4}, {5, 1, 4}});
    } else {
        mesh.elements.push_back({0, 1, 4});
    }
    mesh.boundaryEdges = {0, 1, 1, 2};
    mesh.inputNodeCount = 4;
    return mesh;
}

double Area(const Mesh2D& mesh) {
    double twice = 0;
    for (const auto& element : mesh.elements) {
        for (std::size_t k = 0; k < element.size(); ++k) {
            const auto& a = mesh.vertices[element[k]].position;
            const auto& b = mesh.vertices[element[(k + 1) % element.size()]].position;
            twice += static_cast<double>(a.X) * static_cast<double>(b.Y) -
                     static_cast<double>(a.Y) * static_cast<double>(b.X);
        }
    }
    return twice / 2;
}

using enum NodeHold;

TEST(CloseCorners, APlacedNodeJoinsTheCornerThatItCrowdsAndTheSquareStaysCovered) {
    Mesh2D mesh = Fan(false);
    EXPECT_EQ(JoinCloseCorners(mesh, {Fixed, Fixed, Fixed, Fixed, Inside}, kSeparation), 0);
    EXPECT_EQ(mesh.vertices.size(), 4u);
    EXPECT_EQ(mesh.elements.size(), 2u);
    EXPECT_DOUBLE_EQ(Area(mesh), 100.0 * 100.0);
    EXPECT_EQ(mesh.boundaryEdges, (std::vector<int>{0, 1, 1, 2}));
}

TEST(CloseCorners, ANodeThatWouldFlattenAnElementStaysAndIsCounted) {
    // Joined to corner 0, node 4 would leave the triangle 5, 1, 0 without area.
    Mesh2D mesh = Fan(true);
    const Mesh2D before = mesh;
    EXPECT_EQ(JoinCloseCorners(mesh, {Fixed, Fixed, Fixed, Fixed, Inside, Fixed}, kSeparation), 1);
    EXPECT_EQ(mesh.crowdedCorners, (std::vector<std::array<int, 2>>{{0, 4}}));
    EXPECT_EQ(mesh.elements, before.elements);
    EXPECT_EQ(mesh.vertices.size(), before.vertices.size());
}

TEST(CloseCorners, ANodeNeverJoinsTheFarCornerOfAQuadrilateral) {
    // The dart 4, 1, 2, 3 has its corner 2 bent in towards node 4, which the triangles below
    // close round. Joined to 2, node 4 would leave the dart's half 2, 1, 3 over the triangles that
    // its others become: the polygon 0, 1, 2, 3 of area 20 would be covered by 28.
    Mesh2D mesh;
    mesh.vertices = {{0, -40, 0}, {40, 30, 0}, {0, 10, 0}, {-40, 30, 0}, {0, 0, 0}};
    mesh.elements = {{4, 1, 2, 3}, {0, 1, 4}, {0, 4, 3}};
    mesh.inputNodeCount = 4;
    ASSERT_DOUBLE_EQ(Area(mesh), 2000);
    EXPECT_EQ(JoinCloseCorners(mesh, {Fixed, Fixed, Fixed, Fixed, Inside}, 15), 1);
    EXPECT_DOUBLE_EQ(Area(mesh), 2000);
    EXPECT_EQ(mesh.crowdedCorners, (std::vector<std::array<int, 2>>{{2, 4}}));
}

TEST(CloseCorners, TheLooserNodeGoesAndTheInputCountFollows) {
    // Corner 0 held only as a line's division node, node 4 on a line too: the later one goes.
    Mesh2D mesh = Fan(false);
    mesh.inputNodeCount = 5;
    EXPECT_EQ(JoinCloseCorners(mesh, {OnLine, Fixed, Fixed, Fixed, OnLine}, kSeparation), 0);
    ASSERT_EQ(mesh.vertices.size(), 4u);
    EXPECT_EQ(mesh.vertices[0].position, (ClipperLib::IntPoint{0, 0}));
    EXPECT_EQ(mesh.inputNodeCount, 4);

    // Held more firmly than corner 0, node 4 stays, and corner 0 joins it instead.
    mesh = Fan(false);
    mesh.boundaryEdges = {4, 1};
    EXPECT_EQ(JoinCloseCorners(mesh, {Inside, Fixed, Fixed, Fixed, OnLine}, kSeparation), 0);
    ASSERT_EQ(mesh.vertices.size(), 4u);
    EXPECT_EQ(mesh.vertices[3].position, (ClipperLib::IntPoint{3, 3}));
    EXPECT_EQ(mesh.boundaryEdges, (std::vector<int>{3, 0}));
}

}  // namespace
}  // namespace Korva::Util::Mesh
