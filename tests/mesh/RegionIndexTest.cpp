/*
 * Compares a MeshRegion that has an IndexedRegion on it with an equal one that has none. The test
 * sets the outline and voids through Both, takes 400 random steps through Run, then replaces the
 * voids and takes 100 more, so an index is made both for a bare region and for one that has been
 * through many changes. One engine supplies the points, the indices and the choice of step, and it
 * must be drawn from outside the operations, since they run twice.
 */
#include <random>

#include "kvutil/mesh/private/RegionIndex.h"
#include "tests/support/TestSupport.h"

namespace Korva::Util::Mesh {
namespace {

using Polyline = MeshRegion::Polyline;

/// Takes two copies of a region through the same random operations, one of them with an index,
/// and holds that every answer and every state is the same. Most points lie on a coarse grid, a
/// tolerance or so apart, so that they meet vertices, edges and each other in every way.
class TwinRegions {
public:
    TwinRegions(unsigned int seed, long long tolerance)
        : m_random(seed),
          m_tolerance(tolerance),
          m_plain(1.0, tolerance),
          m_indexed(1.0, tolerance) {}

    void Both(const auto& operation) {
        const auto expected = operation(m_plain);
        // The index lasts for this call alone, comparison included, so the next call builds one
        // from whatever this operation left.
        const IndexedRegion index(m_indexed);
        EXPECT_EQ(operation(m_indexed), expected);
        ExpectSame();
    }

    /// Runs `count` operations with one index throughout.
    void Run(int count) {
        const IndexedRegion index(m_indexed);
        // Once the two states differ, later steps would mostly repeat the failure, so the first
        // one ends the run.
        for (int i = 0; i < count && !testing::Test::HasFailure(); ++i) {
            Step(i);
        }
    }

    void ExpectSame() const {
        EXPECT_EQ(Positions(m_indexed), Positions(m_plain));
        EXPECT_EQ(m_indexed.outline, m_plain.outline);
        EXPECT_EQ(m_indexed.voids, m_plain.voids);
        EXPECT_EQ(m_indexed.segments, m_plain.segments);
        EXPECT_EQ(m_indexed.freePoints, m_plain.freePoints);
    }

    Vertex_2D Point() {
        constexpr long long kStep = 1000;
        const auto coarse = [&] { return static_cast<long long>(m_random() % 21) * kStep; };
        // Three of the six leave a coordinate on the grid. The others move it by the tolerance, by
        // one unit less the other way, or by up to 350 either way: with a tolerance of 150 that is
        // 150, -149 and -350 to 349. The cast comes before the subtraction because the engine's
        // numbers are unsigned.
        const std::array<long long, 6> nudges{
            0, 0, 0, m_tolerance, -m_tolerance + 1, static_cast<long long>(m_random() % 700) - 350};
        const auto nudged = [&] { return coarse() + nudges[m_random() % nudges.size()]; };
        return {ClipperLib::IntPoint(nudged(), nudged()), 0.2 + 0.1 * (m_random() % 9)};
    }

    Polyline Square(long long x, long long y, long long side) {
        return {{static_cast<double>(x), static_cast<double>(y), 0.5},
                {static_cast<double>(x + side), static_cast<double>(y), 0.5},
                {static_cast<double>(x + side), static_cast<double>(y + side), 0.5},
                {static_cast<double>(x), static_cast<double>(y + side), 0.5}};
    }

    std::mt19937& Random() { return m_random; }

private:
    static std::vector<std::array<double, 3>> Positions(const MeshRegion& region) {
        std::vector<std::array<double, 3>> positions;
        for (const Vertex_2D& vertex : region.vertices) {
            positions.push_back({static_cast<double>(vertex.position.X),
                                 static_cast<double>(vertex.position.Y), vertex.meshSize});
        }
        return positions;
    }

    template <class Operation>
    void Same(const Operation& operation) {
        EXPECT_EQ(operation(m_indexed), operation(m_plain));
        ExpectSame();
    }

    void Step(int i) {
        const Vertex_2D p = Point();
        const Vertex_2D q = Point();
        // From -1 to the number of vertices, so that both ends of the valid range are overstepped
        // by one: with 4 vertices, -1 to 4.
        const int a = static_cast<int>(m_random() % (m_plain.vertices.size() + 2)) - 1;
        const int b = static_cast<int>(m_random() % (m_plain.vertices.size() + 2)) - 1;
        switch (m_random() % 9) {
            case 0:
                Same([&](MeshRegion& r) { return r.InsertVertex(p); });
                break;
            case 1:
                Same([&](MeshRegion& r) { return r.AddVertex(p, i % 2 == 0); });
                break;
            case 2:
                Same([&](MeshRegion& r) { return r.AddFreePoint(p); });
                break;
            case 3:
                Same([&](MeshRegion& r) { return r.AddSegment(Polyline{p, q}); });
                break;
            case 4:
                Same([&](MeshRegion& r) { return r.AddSegment(MeshRegion::IndexPair{a, b}); });
                break;
            case 5:
                // A negative index is answered here without a call; one past the end goes through.
                Same([&](MeshRegion& r) { return a >= 0 && r.AddFreePoint(a); });
                break;
            case 6:
                Same([&](MeshRegion& r) {
                    // No index is -7, so a value still there shows that the queries left that
                    // argument alone. Braces evaluate in order, so the last three entries are read
                    // after the queries before them.
                    int index = -7;
                    int edge = -7;
                    int loop = -7;
                    return std::array{r.VertexExistsAt(p.position, index),
                                      r.PointIsOnArea(p.position),
                                      r.PointIsOnOutline(p.position, edge),
                                      r.PointIsOnVoid(p.position, loop, edge),
                                      r.PointIsOnRegionSegment(p.position, edge),
                                      index == -7,
                                      edge == -7,
                                      loop == -7};
                });
                break;
            case 7:
                Same([&](MeshRegion& r) {
                    int index = -7;
                    int edge = -7;
                    int loop = -7;
                    r.VertexExistsAt(p.position, index);
                    r.PointIsOnVoid(p.position, loop, edge);
                    // PointIsOnOutline may write over the edge that PointIsOnVoid gave, and edge
                    // is compared as it ends up. onOutline takes it only on a hit and is -1
                    // otherwise.
                    const int onOutline = r.PointIsOnOutline(p.position, edge) ? edge : -1;
                    int segment = -7;
                    r.PointIsOnRegionSegment(q.position, segment);
                    return std::array{index, loop, edge, onOutline, segment};
                });
                break;
            default:
                Same([&](MeshRegion& r) { return r.EdgeExistsBetween(a, b); });
        }
    }

    std::mt19937 m_random;
    long long m_tolerance;
    MeshRegion m_plain;
    MeshRegion m_indexed;
};

TEST(RegionIndex, AnIndexedRegionAnswersAndChangesAsOneWithout) {
    for (unsigned int seed = 0; seed < 40; ++seed) {
        SCOPED_TRACE(seed);
        TwinRegions twins(seed, seed % 4 == 0 ? 0 : 150);
        twins.Both([&](MeshRegion& r) {
            r.SetOutline(twins.Square(0, 0, 20000));
            // Both compares results, so an operation that has none to give hands back a 0.
            return 0;
        });
        std::vector<Polyline> voids;
        for (int k = 0; k < 6; ++k) {
            const auto corner = [&] {
                // Corners reach 17000 and sides 2000, so the voids stay inside the outline of
                // 20000, though they may overlap.
                return 1000 + 1000 * static_cast<long long>(twins.Random()() % 17);
            };
            voids.push_back(twins.Square(corner(), corner(), 1000 + 500 * (k % 3)));
        }
        if (seed % 5 == 0) voids.push_back({});
        twins.Both([&](MeshRegion& r) {
            r.SetVoids(voids);
            return 0;
        });
        twins.Run(400);
        twins.Both([&](MeshRegion& r) {
            r.SetVoids({twins.Square(3000, 3000, 2000)});
            // The segment crosses the new void: at x = 4000 it is at about y = 3794, inside 3000
            // to 5000.
            return r.AddSegment(Polyline{{100, 100, 0.3}, {19000, 18000, 0.4}});
        });
        twins.Run(100);
    }
}

}  // namespace
}  // namespace Korva::Util::Mesh
