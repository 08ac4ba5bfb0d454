// The planar regions of a volume's surface.

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

#include "kvutil/mesh/Member.h"
#include "kvutil/mesh/private/Frame.h"
#include "kvutil/mesh/private/Lists.h"
#include "kvutil/mesh/private/MemberRegions.h"
#include "kvutil/mesh/private/MeshSize.h"

namespace Korva::Util::Mesh {
namespace {

using Nodes = std::map<unsigned int, Vertex_3D>;
using Face = std::array<unsigned int, 3>;
using Triangle = std::array<Vec3<double>, 3>;
/// A grid point that can be the key of a map.
using Spot = std::pair<long long, long long>;

constexpr double kFlatness = 1e-10;
/// Far from the origin, coordinates are not as exact as `kFlatness`.
constexpr double kRelativeFlatness = 1e-13;
constexpr double kSmallestSine = 1e-12;
constexpr double kSmallestSize = 1e-10;

/// The faces that lie in one plane.
struct PlaneGroup {
    Frame frame;
    double flatness;
    std::vector<Face> faces;

    bool Holds(const Triangle& triangle) const {
        return std::all_of(triangle.begin(), triangle.end(), [this](const Vec3<double>& corner) {
            return std::abs(frame.Offset(corner)) < flatness;
        });
    }
};

/// Nothing for a triangle without area.
std::optional<Frame> FrameOf(const Triangle& triangle) {
    const Vec3<double> first = triangle[1] - triangle[0];
    const Vec3<double> second = triangle[2] - triangle[0];
    const Vec3<double> normal = Unit(Cross(first, second));
    if (normal == Vec3<double>{} || Norm(Cross(Unit(first), Unit(second))) < kSmallestSine) {
        return std::nullopt;
    }
    return Frame{triangle[0], Unit(first), Unit(Cross(Unit(first), normal)), normal};
}

std::vector<PlaneGroup> GroupByPlane(const std::vector<Face>& faces, const Nodes& nodes) {
    std::vector<PlaneGroup> groups;
    for (const Face& face : faces) {
        const Triangle triangle{nodes.at(face[0]).position, nodes.at(face[1]).position,
                                nodes.at(face[2]).position};
        const auto group = std::find_if(groups.begin(), groups.end(),
                                        [&](const PlaneGroup& g) { return g.Holds(triangle); });
        if (group != groups.end()) {
            group->faces.push_back(face);
        } else if (const std::optional<Frame> frame = FrameOf(triangle)) {
            groups.push_back(
                {*frame, std::max(kFlatness, kRelativeFlatness * Norm(frame->origin)), {face}});
        }
    }
    return groups;
}

Spot SpotOf(const PlaneGroup& group, const Vertex_3D& node) {
    const IntPoint point = group.frame.ToPlane(node.position);
    return {point.X, point.Y};
}

/// Closed loops of the edges that an odd number of the group's faces have. By the even-odd rule
/// they enclose what the faces do, and Clipper, which does not always join polygons along a shared
/// edge, has nothing left to join.
ClipperLib::Paths BoundaryLoops(const PlaneGroup& group, const Nodes& nodes) {
    std::set<std::pair<Spot, Spot>> edges;  // each in both directions
    const auto toggle = [&](const Spot& a, const Spot& b) {
        for (const auto& edge : {std::pair(a, b), std::pair(b, a)}) {
            if (!edges.erase(edge)) edges.insert(edge);
        }
    };
    for (const Face& face : group.faces) {
        for (int k = 0; k < 3; ++k) {
            toggle(SpotOf(group, nodes.at(face[k])), SpotOf(group, nodes.at(face[(k + 1) % 3])));
        }
    }

    constexpr long long kLowest = std::numeric_limits<long long>::min();
    ClipperLib::Paths loops;
    while (!edges.empty()) {
        ClipperLib::Path& loop = loops.emplace_back();
        const Spot start = edges.begin()->first;
        Spot here = start;
        do {  // Every point has an even number of edges, so there is always a way on.
            loop.emplace_back(here.first, here.second);
            const Spot next = edges.lower_bound({here, {kLowest, kLowest}})->second;
            toggle(here, next);
            here = next;
        } while (here != start);
    }
    return loops;
}

/// The size at each of the group's nodes. Of nodes at one point, the lowest signed id decides.
std::map<Spot, double> NodeSizes(const PlaneGroup& group, const Nodes& nodes, double memberSize) {
    std::set<int> ids;
    for (const Face& face : group.faces) {
        ids.insert(face.begin(), face.end());
    }
    std::map<Spot, double> sizes;
    for (const int id : ids) {
        const Vertex_3D& node = nodes.at(id);
        double size = memberSize;
        if (std::abs(node.meshSize) >= kSmallestSize) Lower(size, node.meshSize);
        sizes.emplace(SpotOf(group, node), size);
    }
    return sizes;
}

std::vector<MeshRegion> GroupRegions(const Member& member, const PlaneGroup& group,
                                     const Nodes& nodes) {
    ClipperLib::Clipper clipper;
    clipper.AddPaths(BoundaryLoops(group, nodes), ClipperLib::ptSubject, true);
    ClipperLib::PolyTree tree;
    clipper.Execute(ClipperLib::ctUnion, tree, ClipperLib::pftEvenOdd);

    const std::map<Spot, double> sizes = NodeSizes(group, nodes, member.meshSize);
    const auto sizeAt = [&](const IntPoint& point) {
        const auto found = sizes.find({point.X, point.Y});
        return found != sizes.end() ? found->second : member.meshSize;
    };

    std::vector<MeshRegion> regions;
    for (const ClipperLib::PolyNode* node = tree.GetFirst(); node; node = node->GetNext()) {
        if (node->IsHole()) continue;
        ClipperLib::Paths loops{node->Contour};
        for (const ClipperLib::PolyNode* hole : node->Childs) {
            loops.push_back(hole->Contour);
        }
        if (auto region = RegionOfLoops(member, std::move(loops), sizeAt)) {
            regions.push_back(std::move(*region));
        }
    }
    return regions;
}

void InsertBoundaryNodes(MeshRegion& region, const Frame& frame,
                         const std::vector<Vertex_3D>& nodes) {
    for (const Vertex_3D& node : nodes) {
        if (SaturatedSquare(frame.GridOffset(node.position)) < region.toleranceSquared) {
            region.InsertVertex({frame.ToPlane(node.position), node.meshSize});
        }
    }
}

}  // namespace

void Member::SimplifyGeometry3D(const Nodes& nodes) {
    const auto nodeList = Map(nodes, [](const auto& entry) { return entry.second; });
    for (const PlaneGroup& plane : GroupByPlane(faces, nodes)) {
        const Frame& frame = plane.frame;
        for (MeshRegion& region : GroupRegions(*this, plane, nodes)) {
            InsertBoundaryNodes(region, frame, nodeList);
            regions.push_back(std::move(region));
            faceRecords.push_back({frame.origin, frame.axis1, frame.axis2, frame.axis3, {}});
        }
    }
}

}  // namespace Korva::Util::Mesh
