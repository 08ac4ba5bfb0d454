/*
 * Looks for ways to sweep a body. Each smooth patch of the surface is tried as a cap, and rings of
 * quads are followed away from its rim. Follow numbers the cap's corners, then alternates between
 * adding a ring and testing whether the surface beyond it mirrors the cap. Layers hold nodes,
 * while the cap and its rim hold positions, so one position names corresponding corners in
 * successive layers. That numbering, rim first, is fixed before the first ring, and all later
 * steps rely on it.
 */
#include "meshkit/volume/SweepPath.h"

#include <unordered_map>
#include <unordered_set>
#include <utility>

namespace Korva::MeshKit::Volume {
namespace {

/// Faces whose normals differ by less than this cosine, of 40 degrees, belong to one end or side.
constexpr double kSmoothCosine = 0.766;

class PathFinder {
public:
    PathFinder(const Nodes& nodes, const Faces& faces)
        : m_nodes(nodes), m_faces(faces), m_adjacency(FindAdjacency(faces)) {}

    std::vector<SweepPath> FindPaths() const {
        std::vector<SweepPath> paths;
        const auto isSmooth = [&](FaceIndex a, std::size_t, FaceIndex b) { return IsSmooth(a, b); };
        for (auto& patch : FindPatches(m_adjacency, isSmooth)) {
            SweepPath path = Follow(std::move(patch));
            // An incomplete path with a single ring has no layer between the cap and its last one,
            // so there is nothing to sweep. Patches that got no ring at all are dropped here too.
            if (path.isComplete || path.rings.size() > 1) paths.push_back(std::move(path));
        }
        return paths;
    }

private:
    // Only neighbours are compared, so a curved end may turn further in total: faces 30 degrees
    // apart (cosine 0.866) chain into one patch although the first and third differ by 60.
    bool IsSmooth(FaceIndex a, FaceIndex b) const {
        return Dot(Unit(AreaVector(m_nodes, m_faces[a])), Unit(AreaVector(m_nodes, m_faces[b]))) >
               kSmoothCosine;
    }

    /// The face across the edge that leaves `from` in `face`.
    FaceIndex Across(FaceIndex face, NodeIndex from) const {
        return m_adjacency[face][CornerOf(m_faces[face], from)];
    }

    /// Numbers the cap's corners, and returns the face of the cap at each edge of its rim.
    std::vector<FaceIndex> DescribeCap(SweepPath& path) const {
        Layer& layer = path.layers.emplace_back();
        std::unordered_map<NodeIndex, NodeIndex> positions;
        const auto position = [&](NodeIndex node) {
            const auto [entry, isNew] = positions.try_emplace(node, layer.size());
            if (isNew) layer.push_back(node);
            return entry->second;
        };
        const std::unordered_set<FaceIndex> inCap(path.capFaces.begin(), path.capFaces.end());
        std::vector<FaceIndex> rimFaces;
        // Rim edges are numbered before any inner corner, which puts the rim's nodes at the front
        // of the layer. An edge without a neighbour counts as rim too, since `kNoFace` is not in
        // the cap.
        for (const FaceIndex f : path.capFaces) {
            for (std::size_t k = 0; k < CornerCount(m_faces[f]); ++k) {
                if (inCap.contains(m_adjacency[f][k])) continue;
                path.rim.push_back({position(m_faces[f][k]), position(Corner(m_faces[f], k + 1))});
                rimFaces.push_back(f);
            }
        }
        for (const FaceIndex f : path.capFaces) {
            Face& face = path.cap.emplace_back(m_faces[f]);
            std::transform(Corners{face}.begin(), Corners{face}.end(), face.begin(), position);
        }
        return rimFaces;
    }

    /// Sets one node of a layer; false when it has another already.
    static bool Assign(Layer& layer, NodeIndex position, NodeIndex node) {
        if (layer[position] == kNoNode) layer[position] = node;
        return layer[position] == node;
    }

    /// Adds the ring of quads beyond the faces `behind` the last layer's rim, if there is one.
    bool AddRing(SweepPath& path, const std::vector<FaceIndex>& behind,
                 std::unordered_set<FaceIndex>& used) const {
        Layer next(path.rim.size(), kNoNode);
        std::vector<FaceIndex> ring;
        for (std::size_t e = 0; e < path.rim.size(); ++e) {
            const auto [a, b] = path.rim[e];
            const NodeIndex from = path.layers.back()[a];
            const FaceIndex side = Across(behind[e], from);
            // `used` starts out with the cap, so a ring can neither run back into it nor take a
            // quad twice.
            if (side == kNoFace || !IsQuad(m_faces[side]) || !used.insert(side).second)
                return false;
            // Faces across the cap's rim were left out of the cap because they are not smooth with
            // it, so this test would refuse every first ring. Later rings must continue smoothly.
            if (!path.rings.empty() && !IsSmooth(behind[e], side)) return false;

            // The side winds the shared edge the other way. If it is {b, a, c, d}, `from` is at
            // corner 1, so corner 2 lies beyond a and corner 3 beyond b.
            const std::size_t corner = CornerOf(m_faces[side], from);
            if (!Assign(next, a, Corner(m_faces[side], corner + 1)) ||
                !Assign(next, b, Corner(m_faces[side], corner + 2))) {
                return false;
            }
            ring.push_back(side);
        }
        // A rim that touches itself has fewer nodes than edges.
        if (std::find(next.begin(), next.end(), kNoNode) != next.end()) return false;
        path.layers.push_back(std::move(next));
        // From the second ring on, `behind` refers to an element of `path.rings`, which this call
        // may move, so it must come after the last use of `behind`.
        path.rings.push_back(std::move(ring));
        return true;
    }

    /// Completes the last layer if the rest of the surface has the pattern of the cap.
    bool Land(SweepPath& path, const std::vector<FaceIndex>& rimFaces) const {
        // Two ends and the rings must account for every face: a cube with one quad per side gives
        // 2 * 1 + 1 * 4 = 6.
        if (2 * path.cap.size() + path.rings.size() * path.rim.size() != m_faces.size())
            return false;
        std::unordered_map<FaceIndex, std::size_t> unmatched;
        for (std::size_t i = 0; i < path.capFaces.size(); ++i) {
            unmatched[path.capFaces[i]] = i;
        }
        // Filled as a copy, so that a mismatch leaves the last layer as it was, ready for another
        // ring.
        Layer end = path.layers.back();
        end.resize(path.layers.front().size(), kNoNode);

        struct Match {
            FaceIndex source, target;
            NodeIndex position;  // of a corner whose node in the target is known
        };
        // One known pair is enough to start from, because the cap is connected and the walk
        // crosses its shared edges.
        const NodeIndex first = path.rim[0][0];
        std::vector<Match> matches{{rimFaces[0], Across(path.rings.back()[0], end[first]), first}};
        while (!matches.empty()) {
            const auto [source, target, position] = matches.back();
            matches.pop_back();
            const auto entry = unmatched.extract(source);
            // Nothing is extracted for a face outside the cap or one matched before, which is what
            // ends the walk.
            if (entry.empty()) continue;
            const Face& face = path.cap[entry.mapped()];
            const std::size_t count = CornerCount(face);
            if (target == kNoFace || CornerCount(m_faces[target]) != count) return false;

            // The far end is wound the other way.
            const std::size_t sum =
                CornerOf(face, position) + CornerOf(m_faces[target], end[position]);
            // With opposite windings, matching corner numbers have a constant sum. If the known
            // node is at corner 1 of one quad and 2 of the other, the sum is 3: corner 0 meets 3,
            // and edge 0 meets edge 2. Adding `count` keeps the unsigned difference from wrapping.
            for (std::size_t k = 0; k < count; ++k) {
                if (!Assign(end, face[k], Corner(m_faces[target], sum + count - k))) return false;
                matches.push_back({m_adjacency[source][k],
                                   m_adjacency[target][(sum + count - k - 1) % count], face[k]});
            }
        }
        path.layers.back() = std::move(end);
        return true;
    }

    double Worth(const SweepPath& path) const {
        constexpr double kWedgeWorth = 0.25;
        double area = 0;
        for (const FaceIndex f : path.capFaces) {
            area += Norm(AreaVector(m_nodes, m_faces[f])) * (IsQuad(m_faces[f]) ? 1 : kWedgeWorth);
        }
        // Sweeping an incomplete path stops before its last layer, so the length is taken to the
        // one before. At least one ring must have been added, or that layer would not exist.
        const Layer& last = path.layers[path.layers.size() - (path.isComplete ? 1 : 2)];
        return area * Norm(m_nodes[last[0]] - m_nodes[path.layers[0][0]]);
    }

    SweepPath Follow(std::vector<FaceIndex> capFaces) const {
        SweepPath path;
        path.capFaces = std::move(capFaces);
        const std::vector<FaceIndex> rimFaces = DescribeCap(path);
        std::unordered_set<FaceIndex> used(path.capFaces.begin(), path.capFaces.end());
        // A patch that closes on itself, like a ball, has no rim to start from.
        if (path.rim.empty() || !AddRing(path, rimFaces, used)) return path;
        do {
            path.isComplete = Land(path, rimFaces);
        } while (!path.isComplete && AddRing(path, path.rings.back(), used));
        path.worth = Worth(path);
        return path;
    }

    // Held by reference, so both must outlive the finder. The adjacency is indexed like `m_faces`.
    const Nodes& m_nodes;
    const Faces& m_faces;
    Adjacency m_adjacency;
};

}  // namespace

std::vector<SweepPath> FindSweepPaths(const Nodes& nodes, const Faces& faces) {
    return PathFinder(nodes, faces).FindPaths();
}

}  // namespace Korva::MeshKit::Volume
