#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <string>

#include "kvutil/mesh/ConvexHull.h"
#include "tests/mesh/HullChecks.h"

// The input is a header of one byte (step and place of the lattice) and then three bytes for each
// point: x, y and z on a lattice of 8 x 8 x 8, each nudged by the byte's high bits. A point whose x
// byte is above 0xF0 repeats an earlier one instead.

namespace {

using Korva::Vec3;
using Bytes = std::span<const std::uint8_t>;

constexpr std::size_t kPointBytes = 3;
constexpr std::size_t kMostPoints = 60;
constexpr std::uint8_t kRepeat = 0xF0;

constexpr double kSteps[] = {1, 0.1, 0.001, 1e-7, 1e3, 0.3, 1.0 / 3, 2.5e5};
constexpr double kNudges[] = {0, 0, 0, 0, 1e-16, -1e-12, 1e-9, 0.5};
constexpr Vec3<double> kOrigins[] = {
    {0, 0, 0}, {1e5, -2e5, 3.3e4}, {-0.1, 0.2, 0.7}, {1e9, 1e9, 0}};

double Coordinate(std::uint8_t byte, double step) {
    return (byte % 8 + kNudges[byte / 8 % 8]) * step;
}

Korva::Testing::Points Decode(Bytes input) {
    const double step = kSteps[input[0] % 8];
    const Vec3<double>& origin = kOrigins[input[0] / 8 % 4];
    Korva::Testing::Points points;
    for (Bytes rest = input.subspan(1); rest.size() >= kPointBytes && points.size() < kMostPoints;
         rest = rest.subspan(kPointBytes)) {
        if (rest[0] > kRepeat && !points.empty()) {
            points.push_back(points[(rest[1] * 256 + rest[2]) % points.size()]);
        } else {
            points.push_back(origin + Vec3<double>{Coordinate(rest[0], step),
                                                   Coordinate(rest[1], step),
                                                   Coordinate(rest[2], step)});
        }
    }
    return points;
}

void Fail(const std::string& fault) {
    std::fprintf(stderr, "%s\n", fault.c_str());
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    const Korva::Testing::Points points = Decode({data, size});
    const Korva::Util::Mesh::CConvexHull hull(points);
    if (!Korva::Testing::SpanSpace(points)) {
        if (hull.IsValid() || !hull.Faces().empty()) Fail("a hull of points in one plane");
        return 0;
    }
    if (!hull.IsValid()) Fail("no hull of points that span space");
    for (const std::string& fault : Korva::Testing::HullFaults(points, hull.Faces())) {
        Fail(fault);
    }
    return 0;
}
