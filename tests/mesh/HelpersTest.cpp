// The volume builders, judged by the bodies that they make.

#include <climits>
#include <map>
#include <stdexcept>

#include "kvutil/mesh/Helpers.h"
#include "tests/mesh/MeshChecks.h"
#include "tests/support/TestSupport.h"

namespace Korva::Util::Mesh {
namespace {

using Testing::ModelBuilder;

constexpr double kVolumeTolerance = 1e-6;

/// A unit square at height 1, in two triangles, over points with the given ids.
struct Terrain {
    std::map<int, Vec3<double>> points;
    std::vector<std::array<int, 3>> triangles;
};

Terrain UnitSquare(const std::array<int, 4>& ids) {
    const auto [a, b, c, d] = ids;
    return {{{a, {0, 0, 1}}, {b, {1, 0, 1}}, {c, {1, 1, 1}}, {d, {0, 1, 1}}},
            {{a, b, c}, {a, c, d}}};
}

/// The volume of the mesh of one volume member.
double MeshedVolume(ModelBuilder& builder, const Member& volume) {
    builder.model.AddMember(volume);
    const Testing::Meshes meshes = Testing::MeshInFullMode(builder);
    EXPECT_FALSE(meshes.at(volume.id)[0].incomplete);
    return Testing::ElementVolume(meshes.at(volume.id)[0]);
}

TEST(Helpers, TerrainBaseNodesTakeNoIdOfATerrainPoint) {
    const std::array<int, 4> idSets[] = {
        {0, 1, 2, 3},
        {-1, 0, 1, 2},
        {-4, -3, -2, -1},
        {100, -7, 3, -2},
        {INT_MIN, -1, 0, INT_MAX},
        {INT_MIN, INT_MAX, INT_MIN + 1, INT_MAX - 1},
    };
    for (const auto& ids : idSets) {
        ModelBuilder builder;
        Member terrain = Helpers::CreateMember(1, 0.5, 1e-3);
        const Terrain square = UnitSquare(ids);
        Helpers::CreateMeshFromTINSurface(builder.model, terrain, square.points, square.triangles,
                                          -1, 0.5);
        EXPECT_EQ(builder.model.nodes.size(), 8u) << ids[0];
        for (const auto& [id, point] : square.points) {
            EXPECT_EQ(builder.model.nodes.at(static_cast<unsigned int>(id)).position, point);
        }
        EXPECT_NEAR(MeshedVolume(builder, terrain), 2, kVolumeTolerance) << ids[0];
    }

    Model model;
    Member terrain = Helpers::CreateMember(1, 0.5, 1e-3);
    const Terrain square = UnitSquare({0, 1, 2, 3});
    EXPECT_THROW(
        Helpers::CreateMeshFromTINSurface(model, terrain, square.points, {{0, 1, 4}}, -1, 0.5),
        std::out_of_range);
    EXPECT_TRUE(model.nodes.empty());
    EXPECT_TRUE(terrain.faces.empty());
}

TEST(Helpers, BuildersKeepTheNodesThatTheModelHas) {
    // Ids from 0 up: the node under id i is i + 5, past the largest id, 4.
    ModelBuilder builder;
    Member terrain = Helpers::CreateMember(1, 0.5, 1e-3);
    const Terrain square = UnitSquare({1, 2, 3, 4});
    Helpers::CreateMeshFromTINSurface(builder.model, terrain, square.points, square.triangles, -1,
                                      0.5);
    for (const auto& [id, point] : square.points) {
        const Vec3<double> below{point.x, point.y, -1};
        EXPECT_EQ(builder.model.nodes.at(id + 5u).position, below);
    }

    // The model has ids 1 to 4 and 6 to 9: a box numbered from the count, 8, would move the
    // terrain's base.
    Member box = Helpers::CreateMember(2, 0.5, 1e-3);
    Helpers::CreateAxisAlignedMesh(builder.model, box, {1, 1, 1}, {1, 1, 1}, {5, 0, 0}, 0.5);
    EXPECT_EQ(builder.model.nodes.size(), 16u);
    EXPECT_EQ(box.faces.front(), (std::array<unsigned int, 3>{10, 13, 12}));

    // A node of the host's own where a base node would go.
    const Vertex_3D hostNode({7, 7, 7}, 0.5);
    builder.model.nodes[40] = hostNode;
    Member second = Helpers::CreateMember(3, 0.5, 1e-3);
    const Terrain other = UnitSquare({20, 21, 22, 23});
    Helpers::CreateMeshFromTINSurface(builder.model, second, other.points, other.triangles, -1,
                                      0.5);
    EXPECT_EQ(builder.model.nodes.at(40), hostNode);
    EXPECT_EQ(builder.model.nodes.size(), 16u + 1 + 8);

    builder.model.AddMember(box);
    builder.model.AddMember(terrain);
    EXPECT_NEAR(MeshedVolume(builder, second), 2, kVolumeTolerance);
}

/// Six times the volume that faces enclose, by the divergence theorem: positive when their normals
/// point out of the body, negative when in, and meaningless when they are wound both ways.
double SignedVolumeTimesSix(const Model& model, const Member& member) {
    double sum = 0;
    for (const auto& face : member.faces) {
        const Vec3<double> a = model.nodes.at(face[0]).position;
        const Vec3<double> b = model.nodes.at(face[1]).position;
        const Vec3<double> c = model.nodes.at(face[2]).position;
        sum += a.x * (b.y * c.z - b.z * c.y) - a.y * (b.x * c.z - b.z * c.x) +
               a.z * (b.x * c.y - b.y * c.x);
    }
    return sum;
}

TEST(Helpers, TerrainBodyIsWoundOneWay) {
    // A sloped terrain of three triangles over z = -2, wound counter-clockwise seen from above:
    // every edge of the body is crossed once each way, and the faces enclose the prism's volume.
    const std::map<int, Vec3<double>> points = {
        {5, {0, 0, 1}}, {-3, {2, 0, 2}}, {7, {2, 2, 3}}, {1, {0, 2, 1}}, {9, {1, 3, 2}}};
    const std::vector<std::array<int, 3>> triangles = {{5, -3, 7}, {5, 7, 1}, {1, 7, 9}};
    Model model;
    Member terrain = Helpers::CreateMember(1, 0.5, 1e-3);
    Helpers::CreateMeshFromTINSurface(model, terrain, points, triangles, -2, 0.5);

    std::map<std::pair<unsigned int, unsigned int>, int> directed;
    for (const auto& face : terrain.faces) {
        for (int k = 0; k < 3; ++k)
            ++directed[{face[k], face[(k + 1) % 3]}];
    }
    for (const auto& [edge, uses] : directed) {
        EXPECT_EQ(uses, 1) << edge.first << "-" << edge.second;
        EXPECT_EQ(directed.count({edge.second, edge.first}), 1u)
            << edge.first << "-" << edge.second;
    }
    // Each triangle's prism: its plan area times the mean height of its corners over the base.
    // Plan areas 2, 2 and 1; mean heights (3 + 4 + 5) / 3, (3 + 5 + 3) / 3, (3 + 5 + 4) / 3.
    const double prisms = 2 * 4.0 + 2 * 11.0 / 3 + 1 * 4.0;
    EXPECT_NEAR(SignedVolumeTimesSix(model, terrain) / 6, prisms, 1e-12);
}

}  // namespace
}  // namespace Korva::Util::Mesh
