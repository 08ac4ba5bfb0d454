#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>

#include "tests/meshkit/PlanarChecks.h"

// The input is a header of three bytes (kind of elements, rotation, options) and then four bytes
// for each node: its role, x, y and a variant that gives its size and a nudge. Nodes lie on a small
// lattice, so that they often coincide, line up, or miss doing so by a hair.

namespace {

using namespace Korva::MeshKit;
using Bytes = std::span<const std::uint8_t>;

constexpr std::size_t kHeaderBytes = 3;
constexpr std::size_t kNodeBytes = 4;
constexpr std::size_t kMostNodes = 40;
constexpr double kGrid = 1e-6;

constexpr PlanarElements kKinds[] = {PlanarElements::QuadDominant, PlanarElements::Triangles,
                                     PlanarElements::CoarseTriangles};
constexpr double kSizes[] = {2, 1, 0.7, 5, 1e9, 0, -1, NAN};
constexpr double kNudges[] = {0, 0, 1e-15, -1e-10, 1e-6, -4e-6, 1e-3, 0.37};
/// An isolated node may ask for much less than an edge, since it adds few elements.
constexpr double kPointSizeFactors[] = {1, 0.1, 1e-3, 1e-300};

enum Option { CutToGrid = 1, FarFromOrigin = 2, LeaveUndivided = 4 };

Point2 Position(Bytes header, Bytes node) {
    const double x = node[1] % 16 + kNudges[node[3] / 8 % 8];
    const double y = node[2] % 16 + kNudges[node[1] / 16 % 8] * (node[1] / 128);
    const double angle = (header[1] - '0') * 0.1;
    Point2 point{x * std::cos(angle) - y * std::sin(angle),
                 x * std::sin(angle) + y * std::cos(angle)};
    for (double& coordinate : point) {
        if (header[2] & FarFromOrigin) coordinate += 5e5;
        if (header[2] & CutToGrid) coordinate = std::trunc(coordinate / kGrid) * kGrid;
    }
    return point;
}

PlanarRegion Decode(Bytes input) {
    PlanarRegion region;
    if (input[2] & CutToGrid) region.tolerance = 3 * kGrid;
    for (Bytes rest = input.subspan(kHeaderBytes);
         rest.size() >= kNodeBytes && region.nodes.size() < kMostNodes;
         rest = rest.subspan(kNodeBytes)) {
        const auto node = static_cast<NodeIndex>(region.nodes.size());
        region.nodes.push_back(Position(input, rest));
        region.sizes.push_back(kSizes[rest[3] % 8]);
        switch (rest[0]) {
            case 'V':  // starts a void
                region.voids.push_back({node});
                break;
            case 'F':  // starts a void that is a footprint
                region.footprints.push_back(region.voids.size());
                region.voids.push_back({node});
                break;
            case 'v':  // goes on with it
                if (!region.voids.empty()) region.voids.back().push_back(node);
                break;
            case 'l':  // a line from the node before
                if (node == 0) break;
                region.lines.push_back({node - 1, node});

                break;
            case 'p':
                region.points.push_back(node);
                region.sizes.back() *= kPointSizeFactors[rest[3] / 64];
                break;
            case 'n':  // only a node
                break;
            default:
                region.outline.push_back(node);
        }
    }
    return input[2] & LeaveUndivided ? region : DivideEdges(region);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < kHeaderBytes) return 0;
    const PlanarRegion region = Decode({data, size});
    const PlanarMesh mesh = MeshPlanarRegion(region, kKinds[data[0] % 3]);
    const std::string fault = Korva::Testing::FindMeshFault(region, mesh);
    if (!fault.empty()) {
        std::fprintf(stderr, "%s\n", fault.c_str());
        std::abort();
    }
    return 0;
}
