#include "meshkit/volume/Sweep.h"

#include <tuple>
#include <utility>

#include "meshkit/volume/FaceSearch.h"
#include "meshkit/volume/SweepPath.h"

namespace Korva::MeshKit::Volume {
namespace {

/// How far the last layer stays from the far end, in thicknesses of a layer. Above a half, no
/// layer can step across that end unnoticed.
constexpr double kClearance = 0.6;

/// The least `ScaledJacobian` of an element, over that of an upright one on the same face.
constexpr double kLeastShapeKept = 0.15;

/// How many of the most promising ends are tried.
constexpr std::size_t kMostTrials = 6;

Face InLayer(Face face, const Layer& layer) {
    for (std::size_t k = 0; k < CornerCount(face); ++k) {
        face[k] = layer[face[k]];
    }
    return face;
}

Solid Element(const SweepPath& path, const Face& face, std::size_t k) {
    return Prism(InLayer(face, path.layers[k]), InLayer(face, path.layers[k + 1]));
}

/// Mean value coordinates of a point in the cap, seen along `normal`. They carry any shift, turn
/// or scaling of the rim over to the inside exactly.
std::vector<double> RimWeights(const Nodes& nodes, const SweepPath& path, const Vec& normal,
                               const Vec& point) {
    std::vector<Vec> spokes;
    std::vector<double> lengths;
    for (std::size_t i = 0; i < path.rim.size(); ++i) {
        const Vec spoke = nodes[path.layers[0][i]] - point;
        lengths.push_back(Norm(spokes.emplace_back(spoke - normal * Dot(spoke, normal))));
    }
    std::vector<double> weights(path.rim.size());
    double total = 0;
    for (const auto& [a, b] : path.rim) {
        const double halfAngleTangent = Dot(Cross(spokes[a], spokes[b]), normal) /
                                        (lengths[a] * lengths[b] + Dot(spokes[a], spokes[b]));
        for (const NodeIndex end : {a, b}) {
            weights[end] += halfAngleTangent / lengths[end];
            total += halfAngleTangent / lengths[end];
        }
    }
    for (double& weight : weights) {
        weight /= total;
    }
    return weights;
}

/// How far along the sides each layer lies, from 0 to 1.
std::vector<double> Stations(const Nodes& nodes, const SweepPath& path) {
    std::vector<double> stations{0};
    for (std::size_t k = 1; k < path.layers.size(); ++k) {
        stations.push_back(stations.back());
        for (std::size_t i = 0; i < path.rim.size(); ++i) {
            stations.back() += Norm(nodes[path.layers[k][i]] - nodes[path.layers[k - 1][i]]);
        }
    }
    const double total = stations.back();
    for (double& station : stations) {
        station /= total;
    }
    return stations;
}

/// Completes every layer but the last. A node lies on the line between its two ends, or at the cap
/// where there is no far end, and is then moved as the rim has moved from there.
void PlaceInnerNodes(Nodes& nodes, SweepPath& path) {
    const std::size_t last = path.layers.size() - 1;
    const std::size_t rimSize = path.rim.size();
    const std::size_t layerSize = path.layers[0].size();
    const std::vector<double> stations = Stations(nodes, path);
    const auto onLine = [&](std::size_t k, std::size_t i) {
        const Vec from = nodes[path.layers[0][i]];
        return path.isComplete ? from + (nodes[path.layers[last][i]] - from) * stations[k] : from;
    };

    std::vector<std::vector<Vec>> rimShifts(last);
    for (std::size_t k = 1; k < last; ++k) {
        for (std::size_t i = 0; i < rimSize; ++i) {
            rimShifts[k].push_back(nodes[path.layers[k][i]] - onLine(k, i));
        }
        while (path.layers[k].size() < layerSize)
            path.layers[k].push_back(AddNode(nodes, {}));
    }
    Vec area;
    for (const Face& face : path.cap) {
        area += AreaVector(nodes, InLayer(face, path.layers[0]));
    }
    for (std::size_t i = rimSize; i < layerSize && last > 1; ++i) {
        const auto weights = RimWeights(nodes, path, Unit(area), nodes[path.layers[0][i]]);
        for (std::size_t k = 1; k < last; ++k) {
            Vec position = onLine(k, i);
            for (std::size_t j = 0; j < rimSize; ++j) {
                position += rimShifts[k][j] * weights[j];
            }
            nodes[path.layers[k][i]] = position;
        }
    }
}

/// Whether the elements above layer `k` are not much worse than the faces of the cap make them.
bool IsWellShaped(const Nodes& nodes, const SweepPath& path, std::size_t k) {
    return std::all_of(path.cap.begin(), path.cap.end(), [&](const Face& face) {
        const auto sines = CornerSines(nodes, InLayer(face, path.layers[0]));
        const double best = *std::min_element(sines.begin(), sines.end());
        return ScaledJacobian(nodes, Element(path, face, k)) > kLeastShapeKept * best;
    });
}

void AddLayer(Filling& filling, const SweepPath& path, std::size_t k) {
    for (const Face& face : path.cap) {
        filling.solids.push_back(Element(path, face, k));
    }
}

/// The faces that are neither in the cap nor in the first `ringCount` rings.
Faces FacesBeyond(const Faces& faces, const SweepPath& path, std::size_t ringCount) {
    std::vector<bool> isCovered(faces.size());
    for (std::size_t k = 0; k <= ringCount; ++k) {
        for (const FaceIndex f : k == 0 ? path.capFaces : path.rings[k - 1]) {
            isCovered[f] = true;
        }
    }
    Faces beyond;
    for (FaceIndex f = 0; f < faces.size(); ++f) {
        if (!isCovered[f]) beyond.push_back(faces[f]);
    }
    return beyond;
}

/// Whether the layer after layer `k` stays clear of `obstacles`.
bool HasRoom(const Nodes& nodes, const SweepPath& path, std::size_t k,
             const FaceSearch& obstacles) {
    for (std::size_t i = 0; i < path.layers[k].size(); ++i) {
        const Vec& next = nodes[path.layers[k + 1][i]];
        const double thickness = Norm(next - nodes[path.layers[k][i]]);
        if (obstacles.Distance(next) < kClearance * thickness) return false;
    }
    return true;
}

bool SweepThrough(Filling& filling, const SweepPath& path) {
    for (std::size_t k = 0; k < path.rings.size(); ++k) {
        if (!IsWellShaped(filling.nodes, path, k)) return false;
        AddLayer(filling, path, k);
    }
    return true;
}

bool SweepPartWay(Filling& filling, const SweepPath& path, const Faces& faces) {
    const Faces farEnd = FacesBeyond(faces, path, path.rings.size());
    if (farEnd.empty()) return false;
    const FaceSearch obstacles(filling.nodes, farEnd);
    std::size_t done = 0;
    while (done + 1 < path.rings.size() && IsWellShaped(filling.nodes, path, done) &&
           HasRoom(filling.nodes, path, done, obstacles)) {
        AddLayer(filling, path, done++);
    }
    if (done == 0) return false;

    filling.gap = FacesBeyond(faces, path, done);
    for (const Face& face : path.cap) {
        filling.gap.push_back(InLayer(face, path.layers[done]));
    }
    const FaceSearch gap(filling.nodes, filling.gap);
    if (gap.CrossesItself()) return false;

    // Layers that have swallowed a small cavity leave its faces looking out of the gap.
    const auto shells = FindPatches(FindAdjacency(filling.gap), [](auto...) { return true; });
    return std::all_of(shells.begin(), shells.end(),
                       [&](const auto& shell) { return gap.LooksInward(shell.front()); });
}

}  // namespace

std::optional<Filling> FillBySweeping(const Nodes& nodes, const Faces& faces) {
    std::vector<SweepPath> paths = FindSweepPaths(nodes, faces);
    std::stable_sort(paths.begin(), paths.end(), [](const SweepPath& a, const SweepPath& b) {
        return std::tie(a.isComplete, a.worth) > std::tie(b.isComplete, b.worth);
    });
    paths.resize(std::min(paths.size(), kMostTrials));

    for (SweepPath& path : paths) {
        if (path.cap.size() * path.rings.size() > kMaxElements) throw TooManyElements();
        Filling filling{nodes};
        PlaceInnerNodes(filling.nodes, path);
        if (path.isComplete ? SweepThrough(filling, path) : SweepPartWay(filling, path, faces)) {
            return filling;
        }
    }
    return std::nullopt;
}

}  // namespace Korva::MeshKit::Volume
