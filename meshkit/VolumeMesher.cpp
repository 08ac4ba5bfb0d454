/*
 * Fills closed surfaces with solid elements. The nodes are moved to a working frame, the faces are
 * sorted into bodies, and each body is renumbered, filled and added to one mesh whose node list
 * begins with the given nodes. It is all or nothing: if a check or a body fails, the caller gets
 * the given nodes back without elements.
 */
#include "meshkit/VolumeMesher.h"

#include <cmath>
#include <utility>

#include "meshkit/volume/BodyMesher.h"
#include "meshkit/volume/Surface.h"

namespace Korva::MeshKit {
namespace {

using namespace Volume;

Nodes ToVecs(const std::vector<Point3>& points) {
    Nodes nodes;
    nodes.reserve(points.size());
    for (const auto& [x, y, z] : points) {
        nodes.push_back({x, y, z});
    }
    return nodes;
}

bool HaveSoundCorners(const Nodes& nodes, const Faces& faces) {
    const auto isSound = [&](NodeIndex node) {
        // The index is tested before it is used. One infinite or NaN coordinate spoils the sum,
        // and so do finite ones so large that their sum overflows.
        return node < nodes.size() && std::isfinite(nodes[node].x + nodes[node].y + nodes[node].z);
    };
    return std::all_of(faces.begin(), faces.end(), [&](const Face& face) {
        return std::all_of(Corners{face}.begin(), Corners{face}.end(), isSound);
    });
}

/// The work is done near the origin and at a size of about 1, where no product can overflow.
struct Placement {
    Vec origin;
    /// A power of two, so that scaling is exact.
    double unit;

    Vec ToWork(const Vec& p) const { return (p - origin) / unit; }
    Point3 FromWork(const Vec& p) const {
        const Vec position = p * unit + origin;
        return {position.x, position.y, position.z};
    }
};

/// Renumbers a body's nodes from 0, and returns the old number of each.
std::vector<NodeIndex> Compact(Body& body) {
    // The binary search below needs these numbers in ascending order.
    std::vector<NodeIndex> oldIndices = UsedNodes(body.faces);
    for (Face& face : body.faces) {
        for (std::size_t k = 0; k < CornerCount(face); ++k) {
            const auto found = std::lower_bound(oldIndices.begin(), oldIndices.end(), face[k]);
            face[k] = static_cast<NodeIndex>(found - oldIndices.begin());
        }
    }
    // Appended only after the search, as they would break its order. If the faces use nodes 4, 9
    // and 12, node 9 becomes 1, and an inner node 7 becomes 3.
    for (NodeIndex& node : body.innerNodes) {
        oldIndices.push_back(node);
        node = static_cast<NodeIndex>(oldIndices.size() - 1);
    }
    return oldIndices;
}

bool AddBody(VolumeMesh& mesh, const Nodes& nodes, Body body, const Placement& placement) {
    std::vector<NodeIndex> meshIndices = Compact(body);
    Nodes bodyNodes;
    for (const NodeIndex node : meshIndices) {
        bodyNodes.push_back(nodes[node]);
    }
    const auto filling = FillBody(bodyNodes, body);
    if (!filling) return false;

    // The filling's nodes are taken to begin with the ones passed in, which keep their mesh
    // numbers and exact places. The rest get a number when an element first uses them, so unused
    // ones never enter the mesh.
    meshIndices.resize(filling->nodes.size(), kNoNode);
    for (Solid solid : filling->solids) {
        for (std::size_t k = 0; k < CornerCount(solid); ++k) {
            NodeIndex& index = meshIndices[solid[k]];
            if (index == kNoNode) {
                index = static_cast<NodeIndex>(mesh.nodes.size());
                mesh.nodes.push_back(placement.FromWork(filling->nodes[solid[k]]));
            }
            solid[k] = index;
        }
        mesh.elements.push_back(solid);
    }
    return true;
}

}  // namespace

VolumeMesh MeshVolume(const std::vector<Point3>& nodes, const std::vector<Face>& faces) {
    Nodes work = ToVecs(nodes);
    if (faces.empty() || !HaveSoundCorners(work, faces)) return {nodes, {}};
    const Box bounds = Bounds(work, faces);
    const Vec size = bounds.high - bounds.low;
    const double extent = std::max({size.x, size.y, size.z});
    // Refuses an extent that is zero, subnormal, infinite or NaN, none of which gives a usable
    // unit.
    if (!std::isnormal(extent)) return {nodes, {}};

    // The unit is the largest power of two within the extent: 300 gives 256, and the body is then
    // about 1.17 across.
    const Placement placement{work[faces[0][0]], std::ldexp(1.0, std::ilogb(extent))};
    for (Vec& node : work) {
        node = placement.ToWork(node);
    }
    VolumeMesh mesh{nodes, {}};
    for (Body& body : FindBodies(work, faces)) {
        if (!AddBody(mesh, work, std::move(body), placement)) return {nodes, {}};
    }
    // Tested at the final coordinates, since the way back from the working frame rounds.
    if (!AreValid(ToVecs(mesh.nodes), mesh.elements)) return {nodes, {}};
    return mesh;
}

}  // namespace Korva::MeshKit
