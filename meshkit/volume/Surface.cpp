#include "meshkit/volume/Surface.h"

#include <numeric>
#include <tuple>
#include <utility>

#include "meshkit/volume/FaceSearch.h"

namespace Korva::MeshKit::Volume {
namespace {

/// In shortest edges: the widest crack that is closed, and how far a node inside must be from the
/// surface and from another.
constexpr double kWidestCrack = 1e-2;
constexpr double kLeastInnerDistance = 1e-4;

/// A smaller face is lost in the rounding of the coordinates.
constexpr double kLeastFaceSize = 1e-13;

/// The sine below which a quad's corner is too flat to be the corner of an element.
constexpr double kLeastCornerSine = 0.02;

struct EdgeUse {
    Edge ends;
    FaceIndex face;
    std::size_t side;
};

/// Calls `visit` with the range of the uses of each edge.
template <class Visit>
void ForEachEdge(const Faces& faces, Visit visit) {
    std::vector<EdgeUse> uses;
    for (FaceIndex f = 0; f < faces.size(); ++f) {
        for (std::size_t side = 0; side < CornerCount(faces[f]); ++side) {
            const NodeIndex a = faces[f][side];
            const NodeIndex b = Corner(faces[f], side + 1);
            uses.push_back({{std::min(a, b), std::max(a, b)}, f, side});
        }
    }
    std::sort(uses.begin(), uses.end(), [](const EdgeUse& a, const EdgeUse& b) {
        return std::tie(a.ends[0], a.ends[1]) < std::tie(b.ends[0], b.ends[1]);
    });
    for (auto first = uses.begin(); first != uses.end();) {
        const auto last = std::find_if(first, uses.end(),
                                       [&](const EdgeUse& use) { return use.ends != first->ends; });
        visit(first, last);
        first = last;
    }
}

/// The ends of the edges where the surface stops.
std::vector<NodeIndex> OpenNodes(const Faces& faces) {
    std::vector<NodeIndex> open;
    ForEachEdge(faces, [&](auto first, auto last) {
        if ((last - first) % 2 == 1)
            open.insert(open.end(), first->ends.begin(), first->ends.end());
    });
    return open;
}

double ShortestEdge(const Nodes& nodes, const Faces& faces) {
    double shortest = kInfinity;
    for (const Face& face : faces) {
        for (std::size_t k = 0; k < CornerCount(face); ++k) {
            shortest = std::min(shortest, Norm(nodes[face[k]] - nodes[Corner(face, k + 1)]));
        }
    }
    return shortest;
}

/// For each node, the first of `candidates` within `tolerance` of it if it is one of them, or else
/// itself.
std::vector<NodeIndex> FirstCoincident(const Nodes& nodes, const std::vector<NodeIndex>& candidates,
                                       double tolerance) {
    std::vector<std::pair<double, NodeIndex>> sorted;
    for (const NodeIndex node : candidates) {
        sorted.emplace_back(Dot(nodes[node], kOddDirection), node);
    }
    std::sort(sorted.begin(), sorted.end());
    sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());

    std::vector<NodeIndex> first(nodes.size());
    std::iota(first.begin(), first.end(), 0);
    for (auto a = sorted.begin(); a != sorted.end(); ++a) {
        if (first[a->second] != a->second && tolerance == 0) continue;
        for (auto b = a + 1; b != sorted.end() && b->first - a->first <= tolerance; ++b) {
            if (Norm(nodes[a->second] - nodes[b->second]) > tolerance) continue;
            NodeIndex& later = first[std::max(a->second, b->second)];
            later = std::min({later, a->second, b->second});
        }
    }
    for (NodeIndex& node : first) {
        node = first[node];
    }
    return first;
}

/// The faces without the corners that `replacement` joins to the next. A quad may shrink to a
/// triangle, and a face to nothing.
Faces Collapsed(const Faces& faces, const std::vector<NodeIndex>& replacement) {
    const auto isSame = [&](NodeIndex a, NodeIndex b) { return replacement[a] == replacement[b]; };
    Faces collapsed;
    for (const Face& face : faces) {
        Face kept{kNoNode, kNoNode, kNoNode, kNoNode};
        std::size_t count = 0;
        for (std::size_t k = 0; k < CornerCount(face); ++k) {
            if (!isSame(face[k], Corner(face, k + 1))) kept[count++] = face[k];
        }
        if (count == 3 || (count == 4 && !isSame(kept[0], kept[2]) && !isSame(kept[1], kept[3]))) {
            collapsed.push_back(kept);
        }
    }
    return collapsed;
}

Faces Renumbered(Faces faces, const std::vector<NodeIndex>& replacement) {
    for (Face& face : faces) {
        for (std::size_t k = 0; k < CornerCount(face); ++k) {
            face[k] = replacement[face[k]];
        }
    }
    return faces;
}

/// For each node, the one that takes its place: the first of those that coincide, or that face each
/// other across a crack. Only open edges have cracks: a narrow gap in a closed surface is meant.
std::vector<NodeIndex> JoinNodes(const Nodes& nodes, const Faces& faces) {
    std::vector<NodeIndex> replacement = FirstCoincident(nodes, UsedNodes(faces), 0);
    const Faces joined = Renumbered(Collapsed(faces, replacement), replacement);
    if (const auto open = OpenNodes(joined); !open.empty()) {
        const auto across =
            FirstCoincident(nodes, open, kWidestCrack * ShortestEdge(nodes, joined));
        for (NodeIndex& node : replacement) {
            node = across[node];
        }
    }
    return replacement;
}

/// Turns each quad so that it is cut along its better diagonal, and cuts those that are not convex.
Faces WithConvexQuads(const Nodes& nodes, const Faces& faces) {
    Faces result;
    for (Face face : faces) {
        if (!IsQuad(face)) {
            result.push_back(face);
            continue;
        }
        const auto sines = CornerSines(nodes, face);
        const auto flattest = std::min_element(sines.begin(), sines.end());
        const bool isConvex = *flattest >= kLeastCornerSine;
        const bool turn = isConvex ? SquaredNorm(nodes[face[1]] - nodes[face[3]]) <
                                         SquaredNorm(nodes[face[0]] - nodes[face[2]])
                                   : (flattest - sines.begin()) % 2 == 1;
        if (turn) std::rotate(face.begin(), face.begin() + 1, face.end());
        const Faces pieces = isConvex ? Faces{face} : Triangles({face});
        result.insert(result.end(), pieces.begin(), pieces.end());
    }
    return result;
}

/// Winds every face so that its normal points inward, and returns the patches.
std::vector<std::vector<FaceIndex>> WindInward(Faces& faces, const FaceSearch& search) {
    std::vector<bool> differs(faces.size());  // in its winding, from the first face of its patch
    auto patches =
        FindPatches(FindAdjacency(faces), [&](FaceIndex from, std::size_t side, FaceIndex to) {
            const NodeIndex next = Corner(faces[to], CornerOf(faces[to], faces[from][side]) + 1);
            differs[to] = differs[from] != (next == Corner(faces[from], side + 1));
            return true;
        });
    for (const auto& patch : patches) {
        const bool firstIsRight = search.LooksInward(patch.front());
        for (const FaceIndex f : patch) {
            if (differs[f] == firstIsRight) faces[f] = Reversed(faces[f]);
        }
    }
    return patches;
}

/// Whether sheets pass through each other where their nodes coincide, as those of two overlapping
/// boxes on one grid do. Once joined they only seem to touch, but the inside changes sides along
/// each. `given`, `joined` and `inward` are the same faces, renumbered and then wound.
bool CrossesAtJoins(Faces given, const Faces& joined, const Faces& inward) {
    for (FaceIndex f = 0; f < given.size(); ++f) {
        if (inward[f] != joined[f]) given[f] = Reversed(given[f]);
    }
    bool crosses = false;
    ForEachEdge(given, [&](auto first, auto last) {
        const auto start = [&](const EdgeUse& use) { return given[use.face][use.side]; };
        crosses = crosses || (last - first == 2 && start(first[0]) == start(first[1]));
    });
    return crosses;
}

/// The nodes of no face that lie inside, clear of the surface and of each other.
std::vector<NodeIndex> FindInnerNodes(const Nodes& nodes, const Faces& faces,
                                      const FaceSearch& search) {
    const std::vector<NodeIndex> used = UsedNodes(faces);
    const double tolerance = kLeastInnerDistance * ShortestEdge(nodes, faces);
    const Box bounds = Bounds(nodes, faces);
    std::vector<NodeIndex> inner;
    for (NodeIndex node = 0; node < nodes.size(); ++node) {
        const Vec& p = nodes[node];
        if (bounds.Contains(p) && !std::binary_search(used.begin(), used.end(), node) &&
            search.Encloses(p) && search.Distance(p) > tolerance) {
            inner.push_back(node);
        }
    }
    const std::vector<NodeIndex> first = FirstCoincident(nodes, inner, tolerance);
    std::erase_if(inner, [&](NodeIndex node) { return first[node] != node; });
    return inner;
}

/// A body for each patch; none unless each is the closed outside of one.
std::vector<Body> SeparateBodies(const Nodes& nodes, const Faces& faces,
                                 const std::vector<std::vector<FaceIndex>>& patches) {
    std::vector<Body> bodies;
    for (const auto& patch : patches) {
        Faces& shell = bodies.emplace_back().faces;
        for (const FaceIndex f : patch) {
            shell.push_back(faces[f]);
        }
        if (!OpenNodes(shell).empty() || EnclosedVolume(nodes, shell) <= 0) return {};
    }
    return bodies;
}

}  // namespace

Adjacency FindAdjacency(const Faces& faces) {
    Adjacency adjacency(faces.size(), {kNoFace, kNoFace, kNoFace, kNoFace});
    ForEachEdge(faces, [&](auto first, auto last) {
        if (last - first != 2) return;
        adjacency[first[0].face][first[0].side] = first[1].face;
        adjacency[first[1].face][first[1].side] = first[0].face;
    });
    return adjacency;
}

std::vector<std::vector<FaceIndex>> FindPatches(
    const Adjacency& adjacency,
    const std::function<bool(FaceIndex, std::size_t, FaceIndex)>& joins) {
    std::vector<std::vector<FaceIndex>> patches;
    std::vector<bool> taken(adjacency.size());
    for (FaceIndex seed = 0; seed < adjacency.size(); ++seed) {
        if (taken[seed]) continue;
        taken[seed] = true;
        std::vector<FaceIndex> patch{seed};
        for (std::size_t i = 0; i < patch.size(); ++i) {
            for (std::size_t side = 0; side < 4; ++side) {
                const FaceIndex next = adjacency[patch[i]][side];
                if (next == kNoFace || taken[next] || !joins(patch[i], side, next)) continue;
                taken[next] = true;
                patch.push_back(next);
            }
        }
        patches.push_back(std::move(patch));
    }
    return patches;
}

std::vector<Body> FindBodies(const Nodes& nodes, Faces given) {
    const std::vector<NodeIndex> replacement = JoinNodes(nodes, given);
    Nodes joinedNodes;
    for (const NodeIndex node : replacement) {
        joinedNodes.push_back(nodes[node]);
    }
    given = WithConvexQuads(joinedNodes, Collapsed(given, replacement));
    const Faces joined = Renumbered(given, replacement);
    if (joined.empty() || !OpenNodes(joined).empty()) return {};
    const auto isLost = [&](const Face& face) { return FaceSize(nodes, face) < kLeastFaceSize; };
    if (std::any_of(joined.begin(), joined.end(), isLost)) return {};

    const FaceSearch search(nodes, joined);
    if (search.CrossesItself()) return {};
    Faces faces = joined;
    const auto patches = WindInward(faces, search);
    if (CrossesAtJoins(std::move(given), joined, faces)) return {};

    std::vector<NodeIndex> innerNodes = FindInnerNodes(nodes, faces, search);
    if (patches.size() > 1 && innerNodes.empty()) {
        if (auto bodies = SeparateBodies(nodes, faces, patches); !bodies.empty()) return bodies;
    }
    return {Body{std::move(faces), std::move(innerNodes)}};
}

}  // namespace Korva::MeshKit::Volume
