#include "meshkit/volume/Tetrahedra.h"

#include <cstring>
#include <iterator>
#include <random>
#include <set>
#include <string>
#include <unordered_map>

#define TETLIBRARY
#include <tetgen.h>

#include "meshkit/platform/Isolation.h"

namespace Korva::MeshKit::Volume {
namespace {

/// Keep the facets as they are (pYM), number the regions between them (A), keep the numbers of the
/// points (zJ), leave the shapes alone (O0), and report nothing else (QF).
constexpr char kSwitches[] = "pYMAzJO0QFT1e-13";

/// TetGen needs about a hundredth of this, unless it has lost its way.
constexpr std::chrono::seconds kBaseTime{2};
constexpr std::size_t kPointsPerSecond = 500;

struct RegionTetrahedron {
    Tetrahedron corners;
    int region;
};

/// What passes to and from TetGen, in its own numbering. The output's points are the added ones.
struct Input {
    Nodes points;
    Faces triangles;
};

struct Output {
    Nodes points;
    std::vector<RegionTetrahedron> tetrahedra;
};

template <class T>
void Pack(std::string& bytes, const std::vector<T>& items) {
    const std::size_t count = items.size();
    bytes.append(reinterpret_cast<const char*>(&count), sizeof count);
    bytes.append(reinterpret_cast<const char*>(items.data()), count * sizeof(T));
}

template <class T>
void Unpack(const char*& bytes, std::vector<T>& items) {
    std::size_t count = 0;
    std::memcpy(&count, bytes, sizeof count);
    items.resize(count);
    if (count > 0) std::memcpy(items.data(), bytes + sizeof count, count * sizeof(T));
    bytes += sizeof count + count * sizeof(T);
}

/// `io` takes over the arrays.
void Describe(const Input& input, tetgenio& io) {
    io.numberofpoints = static_cast<int>(input.points.size());
    io.pointlist = new double[3 * input.points.size()];
    for (std::size_t i = 0; i < 3 * input.points.size(); ++i) {
        io.pointlist[i] = input.points[i / 3][i % 3];
    }
    io.numberoffacets = static_cast<int>(input.triangles.size());
    io.facetlist = new tetgenio::facet[input.triangles.size()]();
    for (std::size_t i = 0; i < input.triangles.size(); ++i) {
        int* corners = new int[3];
        std::copy_n(input.triangles[i].begin(), 3, corners);
        io.facetlist[i].numberofpolygons = 1;
        io.facetlist[i].polygonlist = new tetgenio::polygon[1]{{corners, 3}};
    }
}

std::string CallTetGen(const Input& input) {
    tetgenio in, out;
    Describe(input, in);
    std::string switches = kSwitches;
    tetrahedralize(switches.data(), &in, &out);

    Output output;
    for (std::ptrdiff_t i = in.numberofpoints; i < out.numberofpoints; ++i) {
        const double* point = out.pointlist + 3 * i;
        output.points.push_back({point[0], point[1], point[2]});
    }
    for (std::ptrdiff_t i = 0; i < out.numberoftetrahedra; ++i) {
        RegionTetrahedron& tetrahedron = output.tetrahedra.emplace_back();
        std::copy_n(out.tetrahedronlist + 4 * i, 4, tetrahedron.corners.begin());
        tetrahedron.region = static_cast<int>(out.tetrahedronattributelist[i]);
    }
    std::string bytes;
    Pack(bytes, output.points);
    Pack(bytes, output.tetrahedra);
    return bytes;
}

/// TetGen 1.5 as Debian builds it aborts on its own assertions, frees memory twice when it reports
/// an error, prints, reseeds `rand` and keeps global state. Sound input does not rule these out, so
/// it never runs in the host's process.
Output RunTetGen(const Input& input) {
    const auto time = kBaseTime + std::chrono::seconds(input.points.size() / kPointsPerSecond);
    Output output;
    if (const auto bytes = Platform::RunIsolated([&] { return CallTetGen(input); }, time)) {
        const char* next = bytes->data();
        Unpack(next, output.points);
        Unpack(next, output.tetrahedra);
    }
    return output;
}

/// The faces of a tetrahedron in canonical form, with normals that point inward.
std::array<Face, 4> Sides(const Tetrahedron& t) {
    return {Canonical({t[0], t[1], t[2], kNoNode}), Canonical({t[1], t[0], t[3], kNoNode}),
            Canonical({t[2], t[1], t[3], kNoNode}), Canonical({t[0], t[2], t[3], kNoNode})};
}

/// The tetrahedra of the regions that the triangles (canonical and sorted) face.
std::vector<Tetrahedron> KeepInside(const std::vector<RegionTetrahedron>& all,
                                    const Faces& triangles) {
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
    for (const Face& triangle : triangles) {
        add(Reversed(triangle));
    }
    std::sort(forward.begin(), forward.end());
    std::sort(backward.begin(), backward.end());
    return forward == backward &&
           std::adjacent_find(forward.begin(), forward.end()) == forward.end();
}

/// The order of the points decides TetGen's ties and the order of its work.
void Shuffle(std::vector<NodeIndex>& items, unsigned seed) {
    std::mt19937 random(seed);
    for (std::size_t i = items.size(); i > 1; --i) {
        std::swap(items[i - 1], items[random() % i]);
    }
}

/// Points all round the body keep its faces off the convex hull, where TetGen can flip less.
void Surround(Input& input) {
    const Box bounds = Bounds(input.points, input.triangles);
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
    if (attempt > 0) Shuffle(nodeOfPoint, attempt);

    Input input;
    std::unordered_map<NodeIndex, NodeIndex> pointOfNode;
    for (const NodeIndex node : nodeOfPoint) {
        pointOfNode[node] = AddNode(input.points, nodes[node]);
    }
    for (const Face& t : triangles) {
        input.triangles.push_back(
            Canonical({pointOfNode[t[0]], pointOfNode[t[1]], pointOfNode[t[2]], kNoNode}));
    }
    std::sort(input.triangles.begin(), input.triangles.end());
    if (attempt % 2 == 0) Surround(input);

    const Output output = RunTetGen(input);
    std::vector<Tetrahedron> tetrahedra = KeepInside(output.tetrahedra, input.triangles);
    if (!HasBoundary(tetrahedra, input.triangles)) return {};

    input.points.insert(input.points.end(), output.points.begin(), output.points.end());
    nodeOfPoint.resize(input.points.size(), kNoNode);
    for (Tetrahedron& tetrahedron : tetrahedra) {
        for (NodeIndex& corner : tetrahedron) {
            NodeIndex& node = nodeOfPoint.at(corner);
            if (node == kNoNode) node = AddNode(nodes, input.points[corner]);
            corner = node;
        }
    }
    return tetrahedra;
}

}  // namespace Korva::MeshKit::Volume
