/*
 * Fills a closed surface with tetrahedra by way of TetGen, which runs as a separate program under
 * a time limit. The nodes needed are renumbered as points and sent out, the regions that the
 * triangles face are kept, and their boundary is checked against those triangles. Only then are
 * corners translated back and new nodes appended, so a failed attempt leaves `nodes` unchanged.
 * Faces are compared by value, which requires canonical form and the same numbering on both sides.
 */
#include "meshkit/volume/Tetrahedra.h"

#include <chrono>
#include <random>
#include <set>
#include <unordered_map>

#include "meshkit/platform/Isolation.h"
#include "meshkit/tetgen/Messages.h"

namespace Korva::MeshKit::Volume {
namespace {

/// TetGen needs about a hundredth of this, unless it has lost its way.
constexpr std::chrono::seconds kBaseTime{2};
constexpr std::size_t kPointsPerSecond = 500;

/// Empty when TetGen fails.
TetGen::Answer RunTetGen(const TetGen::Request& input) {
    // The division drops the remainder: 499 points get 2 seconds and 1200 get 4.
    const auto time = kBaseTime + std::chrono::seconds(input.points.size() / kPointsPerSecond);
    const auto bytes = Platform::RunIsolated(Platform::LibraryFolder() / KVMESHKIT_TETGEN_PROGRAM,
                                             TetGen::Pack(input.points, input.triangles), time);
    TetGen::Answer output;
    if (bytes) TetGen::Unpack(*bytes, output.points, output.tetrahedra);
    return output;
}

/// The faces of a tetrahedron in canonical form, with normals that point inward.
std::array<Face, 4> Sides(const Tetrahedron& t) {
    return {Canonical({t[0], t[1], t[2], kNoNode}), Canonical({t[1], t[0], t[3], kNoNode}),
            Canonical({t[2], t[1], t[3], kNoNode}), Canonical({t[0], t[2], t[3], kNoNode})};
}

/// The tetrahedra of the regions that the triangles (canonical and sorted) face.
std::vector<Tetrahedron> KeepInside(const std::vector<TetGen::RegionTetrahedron>& all,
                                    const Faces& triangles) {
    // A tetrahedron on the outer side of a triangle winds the shared side the other way and finds
    // no match, so only regions that the normals point into are collected. The second pass then
    // also keeps their tetrahedra that touch no triangle.
    std::set<int> regions;
    for (const auto& [corners, region] : all) {
        if (regions.contains(region)) continue;
        for (const Face& side : Sides(corners)) {
            if (std::binary_search(triangles.begin(), triangles.end(), side))
                regions.insert(region);
        }
    }
    std::vector<Tetrahedron> inside;
    for (const auto& [corners, region] : all) {
        if (regions.contains(region)) inside.push_back(corners);
    }
    return inside;
}

/// Whether every side meets either one other side or one of the triangles.
bool HasBoundary(const std::vector<Tetrahedron>& tetrahedra, const Faces& triangles) {
    // The two windings of a side go to different lists but are stored alike: {2, 5, 9} goes into
    // `forward`, and {2, 9, 5} is turned round to {2, 5, 9} for `backward`.
    Faces forward, backward;
    const auto add = [&](const Face& side) {
        if (side[1] < side[2]) {
            forward.push_back(side);
        } else {
            backward.push_back(Reversed(side));
        }
    };
    for (const Tetrahedron& tetrahedron : tetrahedra) {
        for (const Face& side : Sides(tetrahedron)) {
            add(side);
        }
    }
    // Reversed, a triangle takes the place of the neighbour that a boundary side lacks.
    for (const Face& triangle : triangles) {
        add(Reversed(triangle));
    }
    std::sort(forward.begin(), forward.end());
    std::sort(backward.begin(), backward.end());
    // Equal lists pair up all sides. Without repeats in one there are none in the other, so no
    // side is shared by more than two.
    return forward == backward &&
           std::adjacent_find(forward.begin(), forward.end()) == forward.end();
}

/// The order of the points decides TetGen's ties and the order of its work.
void Shuffle(std::vector<NodeIndex>& items, unsigned seed) {
    // The standard fixes the numbers that `std::mt19937` yields but not how `std::shuffle` uses
    // them, so this loop gives the same order for a seed with any library.
    std::mt19937 random(seed);
    for (std::size_t i = items.size(); i > 1; --i) {
        std::swap(items[i - 1], items[random() % i]);
    }
}

/// Points all round the body keep its faces off the convex hull, where TetGen can flip less.
void Surround(TetGen::Request& input) {
    const Box bounds = Bounds(input.points, input.triangles);
    // Growing by the diagonal gives the box depth even where the body is flat along an axis.
    const Box box = bounds.Grown(Norm(bounds.high - bounds.low));
    for (const double x : {box.low.x, box.high.x}) {
        for (const double y : {box.low.y, box.high.y}) {
            input.points.insert(input.points.end(), {{x, y, box.low.z}, {x, y, box.high.z}});
        }
    }
}

}  // namespace

std::vector<Tetrahedron> Tetrahedralize(Nodes& nodes, const Faces& triangles,
                                        const std::vector<NodeIndex>& points, unsigned attempt) {
    std::vector<NodeIndex> nodeOfPoint = UsedNodes(triangles);
    nodeOfPoint.insert(nodeOfPoint.end(), points.begin(), points.end());
    // Attempt 0 keeps the order and adds the surrounding points, 1 shuffles without them, and 2
    // shuffles with them. Shuffling has to come before the points are numbered.
    if (attempt > 0) Shuffle(nodeOfPoint, attempt);

    TetGen::Request input;
    std::unordered_map<NodeIndex, NodeIndex> pointOfNode;
    for (const NodeIndex node : nodeOfPoint) {
        pointOfNode[node] = AddNode(input.points, nodes[node]);
    }
    for (const Face& t : triangles) {
        // Canonical form depends on the numbers, so it is restored after renumbering.
        input.triangles.push_back(
            Canonical({pointOfNode[t[0]], pointOfNode[t[1]], pointOfNode[t[2]], kNoNode}));
    }
    // `KeepInside` looks triangles up by binary search.
    std::sort(input.triangles.begin(), input.triangles.end());
    if (attempt % 2 == 0) Surround(input);

    const TetGen::Answer output = RunTetGen(input);
    std::vector<Tetrahedron> tetrahedra = KeepInside(output.tetrahedra, input.triangles);
    if (!HasBoundary(tetrahedra, input.triangles)) return {};

    // Corners in the answer count the points sent, surrounding ones included, before those TetGen
    // added. The latter two kinds have no node yet.
    input.points.insert(input.points.end(), output.points.begin(), output.points.end());
    nodeOfPoint.resize(input.points.size(), kNoNode);
    for (Tetrahedron& tetrahedron : tetrahedra) {
        for (NodeIndex& corner : tetrahedron) {
            NodeIndex& node = nodeOfPoint.at(corner);
            // Stored through the reference, so that other tetrahedra at this point share the node.
            // Points that no kept tetrahedron uses never become nodes.
            if (node == kNoNode) node = AddNode(nodes, input.points[corner]);
            corner = node;
        }
    }
    return tetrahedra;
}

}  // namespace Korva::MeshKit::Volume
