/*
 * Decides in exact integers whether points span space and whether a triangle list is their convex
 * hull. Both public functions first pass the points through ToExact, which puts one call's
 * coordinates on a shared scale, so the signs of cross and dot products carry no rounding. The
 * scale depends on the input, so exact points from two calls must not be mixed. HullFaults
 * collects its complaints as text and goes on, and an empty list means a hull.
 */
#include "tests/mesh/HullChecks.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <set>

#include <boost/multiprecision/cpp_int.hpp>

namespace Korva::Testing {
namespace {

/// Coordinates times one power of two, as integers, so that differences, products and sums of them
/// are exact.
using Exact = boost::multiprecision::cpp_int;
using ExactPoint = Vec3<Exact>;

// Two passes: the first finds the lowest mantissa bit in use, the second shifts the mantissas up
// to it. For 0.5 and 3 the last bits stand at -53 and -51, so they become 2^52 and 3 * 2^53, still
// 1 to 6.
std::vector<ExactPoint> ToExact(const Points& points) {
    constexpr int kMantissaBits = std::numeric_limits<double>::digits;
    int lowestBit = 0;
    for (const auto& point : points) {
        for (const double x : {point.x, point.y, point.z}) {
            int exponent = 0;
            std::frexp(x, &exponent);
            if (x != 0) lowestBit = std::min(lowestBit, exponent - kMantissaBits);
        }
    }
    const auto toExact = [&](double x) {
        if (x == 0) return Exact();
        int exponent = 0;
        const double fraction = std::frexp(x, &exponent);
        const auto mantissa = static_cast<long long>(std::ldexp(fraction, kMantissaBits));
        Exact value = mantissa;
        // The shift is never negative, because lowestBit is the minimum over these same
        // coordinates.
        value <<= exponent - kMantissaBits - lowestBit;
        return value;
    };
    std::vector<ExactPoint> exact;
    for (const auto& point : points) {
        exact.push_back({toExact(point.x), toExact(point.y), toExact(point.z)});
    }
    return exact;
}

bool IsZero(const ExactPoint& v) {
    return v.x == 0 && v.y == 0 && v.z == 0;
}

}  // namespace

// Grows a point, a line and a plane in turn. A search can resume where the last one stopped, since
// the points it passed already lie in the smaller span.
bool SpanSpace(const Points& points) {
    if (points.empty()) return false;
    const std::vector<ExactPoint> exact = ToExact(points);
    const ExactPoint& a = exact.front();
    const auto b = std::find_if(exact.begin(), exact.end(), [&](const auto& p) { return p != a; });
    if (b == exact.end()) return false;
    const auto c =
        std::find_if(b, exact.end(), [&](const auto& p) { return !IsZero(Cross(*b - a, p - a)); });
    if (c == exact.end()) return false;
    const ExactPoint normal = Cross(*b - a, *c - a);
    return std::any_of(c, exact.end(), [&](const auto& d) { return Dot(normal, d - a) != 0; });
}

std::vector<std::string> HullFaults(const Points& points,
                                    const std::vector<std::array<int, 3>>& faces) {
    std::vector<std::string> faults;
    const auto fault = [&](std::string what, std::size_t face) {
        faults.push_back(what + " at face " + std::to_string(face));
    };
    const std::vector<ExactPoint> exact = ToExact(points);
    std::map<std::pair<int, int>, int> edgeUses;
    std::set<int> corners;
    for (std::size_t f = 0; f < faces.size(); ++f) {
        const auto& [a, b, c] = faces[f];
        if (std::any_of(faces[f].begin(), faces[f].end(),
                        [&](int i) { return i < 0 || i >= static_cast<int>(points.size()); })) {
            fault("an index out of range", f);
            // The corners and edges of such a face stay uncounted, so its neighbours may be
            // reported too.
            continue;
        }
        for (std::size_t k = 0; k < 3; ++k) {
            const int i = faces[f][k];
            corners.insert(i);
            if (std::find(points.begin(), points.begin() + i, points[i]) != points.begin() + i)
                fault("a later copy of a point", f);
            ++edgeUses[{i, faces[f][(k + 1) % 3]}];
        }
        // The normal points outwards if the corners run counterclockwise seen from outside. A face
        // without area has a zero normal and so reports no point in front.
        const ExactPoint normal = Cross(exact[b] - exact[a], exact[c] - exact[a]);
        if (IsZero(normal)) fault("no area", f);
        for (std::size_t p = 0; p < points.size(); ++p) {
            if (Dot(normal, exact[p] - exact[a]) > 0) {
                fault("point " + std::to_string(p) + " in front", f);
                break;
            }
        }
    }
    // Edges are keyed by direction: neighbours that agree in winding use i-j once and j-i once.
    for (const auto& [edge, uses] : edgeUses) {
        const auto back = edgeUses.find({edge.second, edge.first});
        if (uses != 1 || back == edgeUses.end() || back->second != 1)
            faults.push_back("edge " + std::to_string(edge.first) + "-" +
                             std::to_string(edge.second) + " is not met once either way");
    }
    // Corners less edges plus faces, with both directions of an edge counted as one. A tetrahedron
    // gives 4 - 6 + 4 = 2, two separate ones give 4, and an empty face list gives 0.
    const auto eulerCharacteristic = static_cast<long>(corners.size()) -
                                     static_cast<long>(edgeUses.size() / 2) +
                                     static_cast<long>(faces.size());
    if (eulerCharacteristic != 2) faults.push_back("not one sphere");
    return faults;
}

}  // namespace Korva::Testing
