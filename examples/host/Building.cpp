#include "Building.h"

#include <cmath>

#include "Require.h"

namespace Example {
namespace {

using namespace Korva::Util::Mesh;
using Point = Korva::Vec3<double>;

constexpr double kTolerance = 0.001;
constexpr double kReach = 30;  // no point of any member is further from its origin
constexpr Point kUp{0, 0, 1};

constexpr double kLength = kBaysAlong * kBayWidth;
constexpr double kDepth = kBaysAcross * kBayDepth;
constexpr double kOverhang = 0.9;  // of the slabs, beyond the grid
constexpr double kBow = 1.8;       // of their curved end, beyond that
constexpr double kColumnWidth = 0.4;
constexpr double kDoorHeight = 2.4;

struct Box {
    double left, bottom, right, top;
};

constexpr Box kCore{7.2, 1.2, 10.8, 6};
constexpr Box kStairWell{13.2, 9.9, 16.8, 12.3};

/// A point in the plane of a member, where positions lie on a fine integer grid.
Vertex_2D At(double x, double y, double meshSize = kMeshSize) {
    return {std::round(x * kGridScale), std::round(y * kGridScale), meshSize};
}

Vertex_2D ArcThrough(Vertex_2D middle) {
    middle.kind = Vertex_2D::kArcMiddle;
    return middle;
}

Shape2D Shape(Shape2D::Type type, std::vector<Vertex_2D> points) {
    Shape2D shape{std::move(points), type};
    shape.ResolveArcs();
    return shape;
}

Shape2D Rectangle(Shape2D::Type type, const Box& box) {
    return Shape(type, {At(box.left, box.bottom), At(box.right, box.bottom), At(box.right, box.top),
                        At(box.left, box.top)});
}

/// The mesh is finer along its edge.
Shape2D RoundHole(double x, double y, double radius) {
    const double size = kMeshSize / 2;
    return Shape(Shape2D::kHole, {At(x - radius, y, size), ArcThrough(At(x, y - radius, size)),
                                  At(x + radius, y, size), ArcThrough(At(x, y + radius, size))});
}

/// The reference is good until the next member is added.
Member& AddMember(Model& model, Member::Type type, Group group, Point origin,
                  Point axis1 = {1, 0, 0}, Point axis2 = {0, 1, 0}) {
    Member& member = model.members.emplace_back(model.members.size(), group, kTolerance);
    member.type = type;
    member.meshSize = kMeshSize;
    member.origin = origin;
    member.axis1 = axis1;
    member.axis2 = axis2;
    member.axis3 = Cross(axis1, axis2);
    member.intersect = true;
    member.boundingRadius = std::llround(kReach * kGridScale);
    return member;
}

Member& AddLine(Model& model, Group group, Point from, Point to) {
    Member& line = AddMember(model, Member::kLine, group, from);
    line.poly.add({{from, kMeshSize}, kMeshSize});
    line.poly.add({{to, kMeshSize}, kMeshSize});
    return line;
}

void AddColumn(Model& model, double x, double y) {
    Member& column = AddLine(model, kColumn, {x, y, 0}, {x, y, kStoreys * kStoreyHeight});
    const double half = kColumnWidth / 2;
    column.section.polylines = {
        {{-half, -half, 0}, {half, -half, 0}, {half, half, 0}, {-half, half, 0}}};
    column.section.hull = {{0, 0}, {0, 1}, {0, 2}, {0, 3}};
}

void AddFloor(Model& model, double z) {
    const Box edge{-kOverhang, -kOverhang, kLength + kOverhang, kDepth + kOverhang};
    Member& slab = AddMember(model, Member::kArea, kSlab, {0, 0, z});
    slab.rigidSection = true;  // a column holds its whole footprint, not one node
    slab.shapes = {
        Shape(Shape2D::kSolid, {At(edge.left, edge.bottom), At(edge.right, edge.bottom),
                                ArcThrough(At(edge.right + kBow, kDepth / 2)),
                                At(edge.right, edge.top), At(edge.left, edge.top)}),
        Rectangle(Shape2D::kHole, kCore),
        Rectangle(Shape2D::kHole, kStairWell),
        RoundHole(2.5 * kBayWidth, 0.5 * kBayDepth, 2),
    };

    for (int i = 0; i <= kBaysAlong; ++i) {
        AddLine(model, kBeam, {i * kBayWidth, 0, z}, {i * kBayWidth, kDepth, z});
    }
    for (int j = 0; j <= kBaysAcross; ++j) {
        AddLine(model, kBeam, {0, j * kBayDepth, z}, {kLength, j * kBayDepth, z});
    }
}

/// It rises one storey above the roof. In its own plane, x runs along it and y up.
Member& AddWall(Model& model, Point from, Point to) {
    const double length = Norm(to - from);
    Member& wall = AddMember(model, Member::kArea, kWall, from, (to - from) / length, kUp);
    wall.shapes = {Rectangle(Shape2D::kSolid, {0, 0, length, (kStoreys + 1) * kStoreyHeight})};
    return wall;
}

void AddCore(Model& model) {
    AddWall(model, {kCore.left, kCore.bottom, 0}, {kCore.right, kCore.bottom, 0});
    AddWall(model, {kCore.right, kCore.top, 0}, {kCore.left, kCore.top, 0});
    AddWall(model, {kCore.left, kCore.top, 0}, {kCore.left, kCore.bottom, 0});
    Member& front = AddWall(model, {kCore.right, kCore.bottom, 0}, {kCore.right, kCore.top, 0});
    for (int level = 0; level <= kStoreys; ++level) {
        const double z = level * kStoreyHeight;
        front.shapes.push_back(Rectangle(Shape2D::kHole, {1.8, z, 3, z + kDoorHeight}));
    }
}

}  // namespace

Meshes MeshBuilding() {
    // Each member is described on its own: the mesher finds where they meet.
    Model model;
    AddCore(model);
    for (int level = 1; level <= kStoreys; ++level) {
        AddFloor(model, level * kStoreyHeight);
    }
    for (int i = 0; i <= kBaysAlong; ++i) {
        for (int j = 0; j <= kBaysAcross; ++j) {
            AddColumn(model, i * kBayWidth, j * kBayDepth);
        }
    }

    Mesher mesher;         // a host that meshes again keeps this: it is the cache
    mesher.quick = false;  // quick mode, the default, joins nothing

    Meshes meshes;
    for (auto& [id, ofMember] : ModelMesher(kTolerance).Mesh(model, mesher)) {
        Mesh3D& forAnalysis = ofMember[0];
        Require(!forAnalysis.incomplete, FormatString(L"Member %u could not be meshed", id));
        meshes.push_back(std::move(forAnalysis));
    }
    return meshes;
}

std::vector<GroupSummary> Summarise(const Meshes& meshes) {
    std::vector<GroupSummary> summaries{{L"Slabs"}, {L"Core walls"}, {L"Columns"}, {L"Beams"}};
    for (const Mesh3D& mesh : meshes) {
        const auto& [group, content] = *mesh.groups.begin();  // a member has one group
        GroupSummary& summary = summaries.at(group);
        ++summary.members;
        summary.area += mesh.SurfaceArea();
        for (const std::vector<int>& corners : content.elements) {
            ++summary.elements;
            if (corners.size() == 3) ++summary.triangles;
            if (corners.size() == 2) {
                summary.length +=
                    Norm(mesh.vertices[corners[1]].position - mesh.vertices[corners[0]].position);
            }
        }
    }
    return summaries;
}

}  // namespace Example
