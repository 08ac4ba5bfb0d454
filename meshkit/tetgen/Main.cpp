// The program that calls TetGen for the library.
//
// TetGen 1.5 as Debian builds it aborts on its own assertions, frees memory twice when it reports
// an error, prints, reseeds `rand` and keeps global state. Sound input does not rule these out, so
// it never runs in the host's process.

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>

#define TETLIBRARY
#include <tetgen.h>

#include "meshkit/platform/Isolation.h"
#include "meshkit/tetgen/Messages.h"

namespace Korva::MeshKit::TetGen {
namespace {

/// Keep the facets as they are (pYM), number the regions between them (A), keep the numbers of the
/// points (zJ), leave the shapes alone (O0), and report nothing else (QF).
constexpr char kSwitches[] = "pYMAzJO0QFT1e-13";

/// `io` takes over the arrays.
void Describe(const Request& input, tetgenio& io) {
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

std::string CallTetGen(std::string_view request) {
    Request input;
    Unpack(request, input.points, input.triangles);
    tetgenio in, out;
    Describe(input, in);
    std::string switches = kSwitches;
    tetrahedralize(switches.data(), &in, &out);

    Answer output;
    for (std::ptrdiff_t i = in.numberofpoints; i < out.numberofpoints; ++i) {
        const double* point = out.pointlist + 3 * i;
        output.points.push_back({point[0], point[1], point[2]});
    }
    for (std::ptrdiff_t i = 0; i < out.numberoftetrahedra; ++i) {
        RegionTetrahedron& tetrahedron = output.tetrahedra.emplace_back();
        std::copy_n(out.tetrahedronlist + 4 * i, 4, tetrahedron.corners.begin());
        tetrahedron.region = static_cast<int>(out.tetrahedronattributelist[i]);
    }
    return Pack(output.points, output.tetrahedra);
}

}  // namespace
}  // namespace Korva::MeshKit::TetGen

int main(int argc, char** argv) {
    Korva::MeshKit::Platform::ServeRequest(argc, argv, Korva::MeshKit::TetGen::CallTetGen);
}
