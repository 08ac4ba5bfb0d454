#include <algorithm>
#include <stdexcept>

#include "kvutil/numerics/LsqPlane.h"
#include "kvutil/numerics/MapTrilinear.h"
#include "kvutil/numerics/ParabolaFit.h"
#include "tests/numerics/Matchers.h"
#include "tests/support/TestSupport.h"

namespace Korva::Util {
namespace {

using Points = std::vector<Vec2<double>>;
using Testing::IsAt;

CLsqPlane WithNodes(std::initializer_list<Vec3<double>> positions, Vec3<double> offset = {}) {
    CLsqPlane plane;
    for (const Vec3<double>& position : positions) {
        plane.AddNode(100 + plane.NumNode(), position + offset);
    }
    return plane;
}

TEST(LsqPlane, FitsAlongEachAxis) {
    CLsqPlane plane = WithNodes({{0, 0, 1}, {1, 0, 3}, {0, 2, 7}, {1, 2, 9}});  // z = 1 + 2x + 3y
    ASSERT_TRUE(plane.FitToPlane(Direction::Z));
    EXPECT_THAT(plane.Coefficient(), IsAt(1, 2, 3));
    ASSERT_TRUE(plane.FitToPlane(Direction::X));
    EXPECT_THAT(plane.Coefficient(), IsAt(-0.5, -1.5, 0.5));
    ASSERT_TRUE(plane.FitToPlane(Direction::Y));
    EXPECT_THAT(plane.Coefficient(), IsAt(-1. / 3, 1. / 3, -2. / 3));
    ASSERT_TRUE(plane.FitToPlane(Direction::XY));  // by spread: x over z and y
    EXPECT_THAT(plane.Coefficient(), IsAt(-0.5, 0.5, -1.5));
    EXPECT_EQ(plane.Node(3), 103);
    EXPECT_THAT(plane.Coor(3), IsAt(1, 2, 9));
    EXPECT_THROW(plane.Coor(4), std::out_of_range);
}

TEST(LsqPlane, FlattensAWarpedPanelEvenAtSurveyCoordinates) {
    const Vec3<double> site{530123.4, 4180456.7, 20};
    CLsqPlane plane = WithNodes({{0, 0, 0}, {2, 0, 0}, {0, 1, 0}, {2, 1, 0.4}}, site);
    ASSERT_TRUE(plane.FitToPlane());
    EXPECT_THAT(plane.Coor(0) - site, IsAt(0, 0, -0.1, 1e-9));
    EXPECT_THAT(plane.Coor(3) - site, IsAt(2, 1, 0.3, 1e-9));
}

// A panel a few tenths of a millimetre across, in metres, is as much a plane as one in millimetres.
TEST(LsqPlane, FitsInAnyUnit) {
    for (const double scale : {1e-100, 1e-20, 1e-4, 1.0, 1e4, 1e20, 1e200}) {
        SCOPED_TRACE(scale);
        CLsqPlane plane;
        for (const Vec3<double>& node : {Vec3<double>{0, 0, 1}, {1, 0, 3}, {0, 2, 7}, {1, 2, 9}}) {
            plane.AddNode(plane.NumNode(), node * scale);
        }
        ASSERT_TRUE(plane.FitToPlane(Direction::Z));
        EXPECT_THAT(plane.Coefficient(), IsAt(scale, 2, 3, 1e-9 * std::max(1.0, scale)));
        EXPECT_NEAR(plane.Coefficient().x / scale, 1, 1e-9);
        EXPECT_NEAR(plane.Coor(3).z / scale, 9, 1e-9);
    }
}

// Nodes on z = 1 + 2x + 3y along a strip 37 long and a few micrometres wide. The least-squares
// plane, worked out exactly in fractions, is (1, 2, 3) to 1e-9, which is as near as the rounding of
// the coordinates lets any solver come, and no node moves by more than 1e-13.
TEST(LsqPlane, FitsALongNarrowStrip) {
    CLsqPlane plane = WithNodes({{-5.65e-07, 8.25e-07, 1.000001345},
                                 {6.10748468, 4.178352652, 25.750027316},
                                 {12.214965407, 8.356711082, 50.50006406},
                                 {18.322451216, 12.535062084, 75.25008868399999},
                                 {24.429933072, 16.713418863, 100.00012273300001},
                                 {30.537419446, 20.89176904, 124.750146012}});
    const CLsqPlane before = plane;
    ASSERT_TRUE(plane.FitToPlane(Direction::Z));
    EXPECT_THAT(plane.Coefficient(),
                IsAt(0.9999999999999982, 1.9999999994674382, 3.0000000007784435, 5e-10));
    for (int i = 0; i < plane.NumNode(); ++i) {
        EXPECT_NEAR(plane.Coor(i).z, before.Coor(i).z, 1e-12) << i;
    }
}

TEST(LsqPlane, EqualSpreadsStillFit) {
    CLsqPlane sloping = WithNodes({{1, 0, 0}, {0, 1, 0}, {0, 0, 1}});
    ASSERT_TRUE(sloping.FitToPlane());
    EXPECT_THAT(sloping.Coefficient(), IsAt(1, -1, -1));
    CLsqPlane upright = WithNodes({{0, 0, 0}, {1, 1, 0}, {1, 1, 1}});
    ASSERT_TRUE(upright.FitToPlane());
    EXPECT_THAT(upright.Coefficient(), IsAt(0, 1, 0));
}

TEST(LsqPlane, RefusesNodesThatFixNoPlane) {
    for (CLsqPlane plane : {WithNodes({{0.1, 0.7, 1}, {1, 2, 3}}),
                            WithNodes({{0.1, 0.7, 1}, {0.1, 2, 3}, {0.1, 5, 0}}),
                            WithNodes({{0.1, 0.7, 1}, {110.1, 770.7, 5}, {300.3, 2102.1, 2}})}) {
        EXPECT_FALSE(plane.FitToPlane(Direction::Z));
        EXPECT_THAT(plane.Coefficient(), IsAt(0, 0, 0));
        EXPECT_THAT(plane.Coor(0), IsAt(0.1, 0.7, 1));
        plane.Reset();
        EXPECT_FALSE(plane.FitToPlane());
    }
}

TEST(MapTrilinear, RunsThroughItsKeyPoints) {
    CMapTrilinear map(10);
    map.SetKeyPoint(0, 2, 5);
    map.SetKeyPoint(7, 8, 8);
    EXPECT_EQ(map.Map(1, 9), (Points{{1, 2.5}, {2, 5}, {8, 8}, {9, 4}}));
    EXPECT_EQ(map.Map(2, 4), (Points{{2, 5}, {4, 6}}));

    map.SetLinear(true);
    EXPECT_EQ(map.Map(0, 5), (Points{{0, 5}, {5, 6.5}}));
    map.SetLength(0);
    EXPECT_THROW(map.ValueAtPos(0), std::invalid_argument);
}

// The same map in a unit 1e11 times larger.
TEST(MapTrilinear, KeepsItsStretchesInALargeUnit) {
    constexpr double kUnit = 1e-11;
    CMapTrilinear map(10 * kUnit);
    map.SetKeyPoint(0, 2 * kUnit, 5);
    map.SetKeyPoint(1, 8 * kUnit, 8);
    EXPECT_DOUBLE_EQ(map.ValueAtPos(1 * kUnit), 2.5);
    EXPECT_DOUBLE_EQ(map.ValueAtPos(5 * kUnit), 6.5);
    EXPECT_NEAR(map.ValueAtPos(9 * kUnit), 4, 1e-12);
}

TEST(MapTrilinear, EndValuesReplaceTheRamps) {
    for (const double length : {10, 0}) {
        CMapTrilinear map(length);
        map.SetEndValue(0, 1);
        map.SetEndValue(1, 3);
        EXPECT_EQ(map.Map(0, length), length > 0 ? (Points{{0, 1}, {10, 3}}) : Points(2, {0, 2}));
    }
}

TEST(ParabolaFit, FallsBackToALineOrAConstant) {
    EXPECT_THAT(CParabolaFit({0, 1}, {1, 3}, {2, 5 + 1e-15}).Coefficient(), IsAt(0, 2, 1));
    EXPECT_THAT(CParabolaFit({1, 9}, {1, 3}, {2, 5}).Coefficient(), IsAt(0, 2, 1));
    EXPECT_THAT(CParabolaFit({0, 1}, {1, 3}, {1, 9}).Coefficient(), IsAt(0, 2, 1));
    EXPECT_THAT(CParabolaFit({0, 1}, {1, 3}, {0, 9}).Coefficient(), IsAt(0, 2, 1));
    EXPECT_THAT(CParabolaFit({1, 2}, {1, 3}, {1, 4}).Coefficient(), IsAt(0, 0, 2));
}

// A curve is a curve in any unit: y = 1e-7 x² is no line, and crosses its levels where it should.
TEST(ParabolaFit, ASlightCurveInSmallUnits) {
    for (const double scale : {1.0, 1e-7, 1e-12}) {
        SCOPED_TRACE(scale);
        const CParabolaFit curve({0, 0}, {1, scale}, {2, 4 * scale});
        EXPECT_NEAR(curve.Coefficient().x, scale, 1e-12 * scale);
        EXPECT_NEAR(curve.Y(3), 9 * scale, 1e-12 * scale);
        Vec2<double> x;
        ASSERT_TRUE(curve.X(4 * scale, &x.x, &x.y));
        EXPECT_NEAR(x.x, -2, 1e-9);
        EXPECT_NEAR(x.y, 2, 1e-9);
        EXPECT_TRUE(curve.MaxY(-1, 1, &x.x, &x.y));
        EXPECT_EQ(x, (Vec2{0., 0.}));
    }
    // A gentle curve keeps its near crossing, and the far one is where it is.
    const CParabolaFit gentle({0, 0}, {1, 1 + 1e-8}, {2, 2 + 4e-8});  // 1e-8 x² + x
    Vec2<double> x;
    ASSERT_TRUE(gentle.X(1, &x.x, &x.y));
    EXPECT_NEAR(x.y, 1 - 1e-8, 1e-12);
    EXPECT_NEAR(x.x, -1e8, 1e2);  // as well as the data give a
}

// y = t² - t + 7 with t = x - 1e11, through points a fraction apart at 1e11, keeps every digit
// that the abscissae have; the values were worked out in fractions.
TEST(ParabolaFit, FarFromZero) {
    constexpr double kAt = 1e11;
    const CParabolaFit curve({kAt, 7}, {kAt + 0.5, 6.75}, {kAt + 2, 9});
    EXPECT_EQ(curve.Y(kAt + 1), 7);
    EXPECT_EQ(curve.Y(kAt + 3), 13);
    EXPECT_EQ(curve.FirstDeriv(kAt + 3), 5);
    EXPECT_EQ(curve.SecondDeriv(), 2);
    EXPECT_NEAR(curve.Area(kAt, kAt + 3), 25.5, 1e-12);
    Vec2<double> x;
    ASSERT_TRUE(curve.X(9, &x.x, &x.y));
    EXPECT_EQ(x, (Vec2{kAt - 1, kAt + 2}));
    EXPECT_TRUE(curve.MaxY(kAt - 1, kAt + 2, &x.x, &x.y));
    EXPECT_EQ(x, (Vec2{kAt + 0.5, 6.75}));
    const Vec3<double> coefficients = curve.Coefficient();
    EXPECT_EQ(coefficients.x, 1);
    EXPECT_NEAR(coefficients.y, -200000000001.0, 1e-4);
    EXPECT_NEAR(coefficients.z, 1.00000000001e+22, 1e7);

    // A line there too.
    const CParabolaFit line({kAt, 1}, {kAt + 1, 3}, {kAt + 2, 5});
    EXPECT_EQ(line.Y(kAt + 10), 21);
    ASSERT_TRUE(line.X(0, &x.x, &x.y));
    EXPECT_EQ(x.x, kAt - 0.5);
}

// Abscissae a millionth apart are apart when the three are no further apart than that.
TEST(ParabolaFit, AbscissaeCloseInSmallUnits) {
    const CParabolaFit curve({0, 0}, {1e-7, 1e-14}, {2e-7, 4e-14});  // y = x²
    EXPECT_NEAR(curve.SecondDeriv(), 2, 1e-6);
    EXPECT_NEAR(curve.Y(3e-7), 9e-14, 1e-20);
}

TEST(ParabolaFit, SlopeAreaAndExtreme) {
    const CParabolaFit curve({3, 7}, {-1, 7}, {1, -1});  // 2x² - 4x + 1
    EXPECT_THAT(curve.Coefficient(), IsAt(2, -4, 1));
    EXPECT_DOUBLE_EQ(curve.FirstDeriv(3), 8);
    EXPECT_DOUBLE_EQ(curve.SecondDeriv(), 4);
    EXPECT_NEAR(curve.Area(0, 3), 3, 1e-13);

    Vec2<double> at;
    EXPECT_TRUE(curve.MaxY(0, 5, &at.x, &at.y));
    EXPECT_EQ(at, (Vec2{1., -1.}));
    curve.MaxY(-1, 0, &at.x, &at.y);
    EXPECT_EQ(at, (Vec2{-1., 7.}));
    CParabolaFit({0, 0}, {1, 1}, {2, 2}).MaxY(-3, 3, &at.x, &at.y);
    EXPECT_EQ(at, (Vec2{3., 3.}));
}

TEST(ParabolaFit, Crossings) {
    const CParabolaFit square({0, 0}, {1, 1}, {2, 4});
    Vec2<double> x;
    EXPECT_TRUE(square.X(4, &x.x, &x.y));
    EXPECT_EQ(x, (Vec2{-2., 2.}));
    EXPECT_FALSE(square.X(0, &x.x, &x.y));
    EXPECT_EQ(x, Vec2<double>());
    EXPECT_TRUE(CParabolaFit({0, 1}, {1, 3}, {2, 5}).X(7, &x.x, &x.y));
    EXPECT_EQ(x, (Vec2{3., 3.}));
    EXPECT_TRUE(CParabolaFit({-1e6, 10}, {0, 0}, {1e6, 10}).X(10, &x.x, &x.y));
    EXPECT_DOUBLE_EQ(x.y, 1e6);
}

}  // namespace
}  // namespace Korva::Util
