// Triangulator and convex hull against CGAL called directly.

#include <array>
#include <cmath>
#include <numbers>
#include <random>
#include <vector>

#include <CGAL/Constrained_Delaunay_triangulation_2.h>
#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/Surface_mesh.h>
#include <CGAL/convex_hull_3.h>

#include "Ratio.h"
#include "kvutil/mesh/ConvexHull.h"
#include "kvutil/mesh/Triangulator.h"

namespace Korva::Benchmarks {
namespace {

using Kernel = CGAL::Exact_predicates_inexact_constructions_kernel;

constexpr int kPointCount = 100'000;

/// The first argument is the number of edges in an outline round the points, to which they are
/// clipped if it has any.
void TriangulateAgainstCgal(benchmark::State& state) {
    const auto edgeCount = static_cast<int>(state.range(0));
    std::vector<Vec2<double>> points;
    std::vector<std::array<int, 2>> edges;
    for (int i = 0; i < edgeCount; ++i) {
        const double angle = 2 * std::numbers::pi * i / edgeCount;
        points.push_back({900 * std::cos(angle), 900 * std::sin(angle)});
        edges.push_back({i, (i + 1) % edgeCount});
    }
    std::mt19937 random(1);
    std::uniform_real_distribution<double> coordinate(-1000, 1000);
    while (points.size() < kPointCount)
        points.push_back({coordinate(random), coordinate(random)});

    std::vector<Kernel::Point_2> sites;
    for (const auto& [x, y] : points) {
        sites.emplace_back(x, y);
    }
    const auto direct = [&] {
        CGAL::Constrained_Delaunay_triangulation_2<Kernel> triangulation;
        triangulation.insert(sites.begin(), sites.end());
        for (const auto& [from, to] : edges) {
            triangulation.insert_constraint(sites[from], sites[to]);
        }
        benchmark::DoNotOptimize(triangulation.number_of_vertices());
    };
    const auto facade = [&] {
        benchmark::DoNotOptimize(Util::Triangulator::Triangulate(points, edges, !edges.empty()));
    };
    ReportRatio(state, facade, direct);
}
BENCHMARK(TriangulateAgainstCgal)->Arg(0)->Arg(1000)->Iterations(10)->Unit(benchmark::kMillisecond);

/// The argument chooses 200,000 points in a cube, or 20,000 on a sphere, where every point is a
/// corner. The baseline is CGAL's hull into a mesh, whose planes are exact, as the library's are.
void HullAgainstCgal(benchmark::State& state) {
    const bool onSphere = state.range(0) == 1;
    std::mt19937 random(1);
    std::uniform_real_distribution<double> coordinate(-1, 1);
    std::vector<Vec3<double>> points;
    while (points.size() < (onSphere ? 20'000 : 200'000)) {
        const Vec3<double> point{coordinate(random), coordinate(random), coordinate(random)};
        points.push_back(onSphere ? point / Norm(point) : point);
    }
    std::vector<Kernel::Point_3> sites;
    for (const auto& [x, y, z] : points) {
        sites.emplace_back(x, y, z);
    }
    const auto direct = [&] {
        CGAL::Surface_mesh<Kernel::Point_3> hull;
        CGAL::convex_hull_3(sites.begin(), sites.end(), hull);
        benchmark::DoNotOptimize(hull.number_of_faces());
    };
    const auto facade = [&] { benchmark::DoNotOptimize(Util::Mesh::CConvexHull(points).Faces()); };
    ReportRatio(state, facade, direct);
}
BENCHMARK(HullAgainstCgal)->Arg(0)->Arg(1)->Iterations(10)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace Korva::Benchmarks
