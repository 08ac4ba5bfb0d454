/*
 * Exercises MeshRegion on a square of side 1000, with or without a square hole, and fixes its
 * rules for tolerance, clipping, splitting edges and mesh sizes. Vertex indices run through the
 * cases: the outline takes 0 to 3, the void 4 to 7, and later insertions follow on. Within a case
 * the calls build on one another, so reordering them changes the expected indices and sizes.
 */
#include "kvutil/mesh/MeshRegion.h"
#include "tests/support/TestSupport.h"

namespace Korva::Util::Mesh {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using testing::UnorderedElementsAre;
using Pair = MeshRegion::IndexPair;

/// A square of `side` with size 1 and a tolerance of 10.
MeshRegion Square(double side = 1000) {
    MeshRegion region(1.0, 10);
    region.SetOutline({{0, 0, 1}, {side, 0, 1}, {side, side, 1}, {0, side, 1}});
    return region;
}

MeshRegion SquareWithVoid() {
    MeshRegion region = Square();
    // Runs the opposite way round to the outline.
    region.SetVoids({{{400, 400, 1}, {400, 600, 1}, {600, 600, 1}, {600, 400, 1}}});
    return region;
}

/// The stretch of x that each piece covers.
std::vector<Pair> Stretches(const std::vector<MeshRegion::Polyline>& pieces) {
    std::vector<Pair> stretches;
    for (const MeshRegion::Polyline& piece : pieces) {
        // Drops the direction of a piece but keeps the order of the pieces, so callers must choose
        // whether to compare in order.
        const auto [low, high] = std::minmax(piece[0].position.X, piece[1].position.X);
        stretches.push_back({static_cast<int>(low), static_cast<int>(high)});
    }
    return stretches;
}

TEST(MeshRegion, AVertexMatchesAtTheToleranceButAnEdgeOnlyWithinIt) {
    const MeshRegion region = Square();
    int index = -1;
    // Exactly 10 from vertex 1: near enough for a vertex, too far for an edge.
    EXPECT_TRUE(region.VertexExistsAt({1010, 0}, index));
    EXPECT_EQ(index, 1);
    EXPECT_FALSE(region.PointIsOnEdge({1010, 0}));
    EXPECT_FALSE(region.PointIsOnEdge({500, -10}));
    EXPECT_TRUE(region.PointIsOnEdge({500, -9}));
    EXPECT_EQ(MeshRegion(1.0, 1e-3).toleranceSquared, 1000 * 1000);
}

TEST(MeshRegion, DistancesDoNotOverflow) {
    constexpr long long kSide = 1LL << 32;  // whose square wraps round to 0
    MeshRegion region = Square(kSide);
    // A squared side that wrapped to 0 would make distinct corners look coincident; four vertices
    // show that none were merged.
    EXPECT_EQ(region.vertices.size(), 4u);
    EXPECT_THAT(region.AddSegment({{kSide / 2, 0, 1}, {kSide / 2, kSide, 1}}), testing::SizeIs(1));
}

TEST(MeshRegion, KnowsItsAreaAndEdges) {
    const MeshRegion region = SquareWithVoid();
    EXPECT_EQ(region.Area(), 1000 * 1000 - 200 * 200);
    // Twelve entries for eight sides, so the size of this list is not the number of sides.
    EXPECT_EQ(region.AllEdges().size(), 4u + 2 * 4);
    EXPECT_TRUE(region.PointIsOnArea({100, 100}));
    // Inside the void by 5, but within the tolerance of its edge at x = 400, so still on the area.
    EXPECT_TRUE(region.PointIsOnArea({405, 500}));
    EXPECT_FALSE(region.PointIsOnArea({500, 500}));
    EXPECT_FALSE(region.PointIsOnArea({1100, 500}));
}

TEST(MeshRegion, InsertsIntoWhateverCarriesThePoint) {
    MeshRegion region = SquareWithVoid();
    region.vertices[0].meshSize = 0.2;
    // Lies on the closing edge from 3 to 0, hence index 8 at the end of the outline. The size 0 is
    // not taken; the edge gives 0.2 + 0.25 * (1 - 0.2) = 0.4.
    EXPECT_EQ(region.InsertVertex({0, 250, 0}), 8);
    EXPECT_THAT(region.outline, ElementsAre(0, 1, 2, 3, 8));
    EXPECT_DOUBLE_EQ(region.vertices[8].meshSize, 0.4);

    // A size of 5 does not coarsen an edge whose ends both have size 1.
    EXPECT_EQ(region.InsertVertex({400, 500, 5}), 9);
    EXPECT_THAT(region.voids[0], ElementsAre(4, 9, 5, 6, 7));
    EXPECT_EQ(region.vertices[9].meshSize, 1);

    EXPECT_TRUE(region.AddSegment(Pair{0, 4}));
    EXPECT_EQ(region.InsertVertex({200, 200, 1}), 10);
    EXPECT_THAT(region.segments, ElementsAre(Pair{0, 10}, Pair{10, 4}));

    // About 4.2 from vertex 1, so that vertex is reused and its size drops from 1 to 0.5.
    EXPECT_EQ(region.InsertVertex({1003, 3, 0.5}), 1);
    EXPECT_EQ(region.vertices[1].meshSize, 0.5);
    // On no vertex, edge or segment: -1, and nothing is stored.
    EXPECT_EQ(region.InsertVertex({800, 300, 1}), -1);
    EXPECT_EQ(region.vertices.size(), 11u);
}

TEST(MeshRegion, RefusesPointsAndPairsThatAddNothing) {
    MeshRegion region = Square();
    // The result is -1 outside the region, 0 where a vertex is already near and 1 when a point is
    // added; it is not an index, as `freePoints` holds 4.
    EXPECT_EQ(region.AddFreePoint({2000, 0, 1}), -1);
    EXPECT_EQ(region.AddFreePoint({0, 0, 1}), 0);
    EXPECT_EQ(region.AddFreePoint({500, 500, 1}), 1);
    EXPECT_EQ(region.AddFreePoint({501, 500, 1}), 0);
    EXPECT_THAT(region.freePoints, ElementsAre(4));

    // In turn: equal ends, an index past the last vertex 4, a negative index, and an outline edge
    // reversed.
    for (const Pair pair : {Pair{2, 2}, Pair{0, 5}, Pair{-1, 2}, Pair{1, 0}}) {
        EXPECT_FALSE(region.AddSegment(pair));
    }
}

TEST(MeshRegion, FindsThePartOfASegmentAlongAnEdgeEitherWayRound) {
    const struct {
        Pair segment;
        std::vector<Pair> along;
        std::vector<Pair> rest;
    } cases[] = {
        {{0, 1000}, {{0, 1000}}, {}},
        {{0, 300}, {{0, 300}}, {}},
        {{200, 300}, {{200, 300}}, {}},
        {{-500, 300}, {{0, 300}}, {{-500, 0}}},
        {{-500, 1000}, {{0, 1000}}, {{-500, 0}}},
        {{700, 1500}, {{700, 1000}}, {{1000, 1500}}},
        {{0, 1500}, {{0, 1000}}, {{1000, 1500}}},
        {{-500, 1500}, {{0, 1000}}, {{-500, 0}, {1000, 1500}}},
        {{1000, 1500}, {}, {{1000, 1500}}},
    };
    const MeshRegion region = Square();
    for (const auto& c : cases) {
        // Both directions must give the same stretches; only the order of the remainders is left
        // open.
        for (const int first : {0, 1}) {
            const MeshRegion::Polyline segment{{{c.segment[first], 0}, 1},
                                               {{c.segment[1 - first], 0}, 1}};
            SCOPED_TRACE(testing::PrintToString(c.segment));
            EXPECT_EQ(Stretches(region.EdgeSegmentsCoincidentWithSegment(segment)), c.along);
            EXPECT_THAT(Stretches(region.SegmentsExcludingEdgeSegments(segment)),
                        testing::UnorderedElementsAreArray(c.rest));
        }
    }
}

TEST(MeshRegion, ClipsASegmentAndInterpolatesItsSizes) {
    // The size grows by 0.2 over 2000, so the cut at x = 400 gets 0.24 rather than the size of an
    // original end.
    const auto pieces = SquareWithVoid().ClipSegment({{-1000, 500, 0.1}, {1000, 500, 0.3}});
    EXPECT_THAT(Stretches(pieces), UnorderedElementsAre(Pair{0, 400}, Pair{600, 1000}));
    for (const MeshRegion::Polyline& piece : pieces) {
        EXPECT_NEAR(piece[0].meshSize, 0.2 + piece[0].position.X * 1e-4, 1e-12);
    }
}

TEST(MeshRegion, CrossingSegmentsShareAVertex) {
    MeshRegion region = Square();
    region.AddSegment({{100, 500, 1}, {900, 500, 1}});
    // The earlier segment is split as well, which makes four, and the shared vertex takes the
    // smaller size.
    EXPECT_EQ(region.AddSegment({{500, 100, 0.5}, {500, 900, 0.5}}).size(), 2u);
    EXPECT_EQ(region.segments.size(), 4u);
    EXPECT_EQ(region.vertices.back(), Vertex_2D(500, 500, 0.5));
}

TEST(MeshRegion, SegmentsThatCrossOnlyByRoundingGetNoExtraVertex) {
    MeshRegion tee = Square();
    // The lower end is 1 away from the next segment, which is split there instead of at a new
    // vertex (500, 500).
    tee.AddSegment({{500, 499, 1}, {500, 900, 1}});
    tee.AddSegment({{100, 500, 1}, {900, 500, 1}});
    EXPECT_EQ(tee.vertices.size(), 8u);
    EXPECT_EQ(tee.segments.size(), 3u);

    MeshRegion overlap = Square();
    // Both ends lie within 1 of the next segment, so the middle stretch from 300 to 700 is shared
    // and only the two outer stretches are added.
    overlap.AddSegment({{300, 499, 1}, {700, 501, 1}});
    overlap.AddSegment({{100, 500, 1}, {900, 500, 1}});
    EXPECT_EQ(overlap.vertices.size(), 8u);
    EXPECT_EQ(overlap.segments.size(), 3u);
}

TEST(MeshRegion, ASegmentOutsideAddsNothing) {
    MeshRegion region = SquareWithVoid();
    // Wholly within the void, which spans 400 to 600.
    EXPECT_THAT(region.AddSegment({{450, 500, 1}, {550, 500, 1}}), IsEmpty());
    EXPECT_THAT(region.AddSegment({{100, 100, 1}}), IsEmpty());
    EXPECT_EQ(region.vertices.size(), 8u);
}

}  // namespace
}  // namespace Korva::Util::Mesh
