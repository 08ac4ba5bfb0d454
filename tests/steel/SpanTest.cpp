#include <cmath>

#include "kvutil/steel/Span.h"
#include "tests/support/TestSupport.h"

namespace Korva::Steel {
namespace {

using Data::CRestraint;
using enum CRestraint::Bits;

/// A sub-span: where it ends, and Fz and My at its left and right.
struct Piece {
    double end;
    double shearLeft = 0;
    double shearRight = 0;
    double momentLeft = 0;
    double momentRight = 0;
};

/// The pieces start at 2 m, after a sub-span whose actions would spoil any answer that read them.
struct Member {
    explicit Member(const std::vector<Piece>& pieces) {
        points.emplace_back();
        Append({2, 7e7, 8e7, -7e7, -8e7});
        for (const Piece& piece : pieces) {
            Append(piece);
        }
    }

    void Append(const Piece& piece) {
        points.emplace_back().SetPos(piece.end);
        subSpans.emplace_back().SetForcesAll({0, 0, piece.shearLeft}, {0, 0, piece.shearRight});
        subSpans.back().SetMomentsAll({0, piece.momentLeft, 0}, {0, piece.momentRight, 0});
    }

    CSpan Span() const { return {&points, &subSpans, 1, static_cast<int>(subSpans.size())}; }

    std::vector<CMemberPoint> points;
    std::vector<CSubSpan> subSpans;
};

constexpr double kLength = 4;
constexpr double kE = 205e9;
constexpr double kI = 8e-5;

/// `moment` is a function of the distance from the start of the span.
Member Divided(int pieces, const auto& moment) {
    Member member({});
    for (int i = 0; i < pieces; ++i) {
        const double from = kLength * i / pieces;
        const double to = kLength * (i + 1) / pieces;
        member.Append({2 + to, 0, 0, moment(from), moment(to)});
    }
    return member;
}

/// Sub-spans between `points`, distances from the start of the span, with `shear` and `moment`
/// functions of that distance.
Member DividedAt(const std::vector<double>& points, const auto& shear, const auto& moment) {
    Member member({});
    for (std::size_t i = 1; i < points.size(); ++i) {
        const double from = points[i - 1];
        const double to = points[i];
        member.Append({2 + to, shear(from), shear(to), moment(from), moment(to)});
    }
    return member;
}

TEST(Span, Extent) {
    const Member member({{3}, {6}});
    CSpan span = member.Span();
    EXPECT_TRUE(span.IsValid());
    EXPECT_TRUE(span.IsREndOfMember());
    EXPECT_FALSE(span.IsLEndOfMember());
    EXPECT_EQ(span.InterpolatePosition(0.25), 3);
    EXPECT_EQ(span.GetString({}), L"2.000m to 6.000m = 4.000m");

    span.SetCMPIndexLeft(-1);
    span.SetCMPIndexRight(-1);
    EXPECT_EQ(span, member.Span());

    span.SetCMPIndexRight(4);
    EXPECT_FALSE(span.IsValid());
    EXPECT_THROW(span.Length(), std::out_of_range);
    EXPECT_THROW(CSpan(&member.points, nullptr, 0, 1).MaxForces(), std::out_of_range);
    EXPECT_FALSE(CSpan(&member.points, &member.subSpans, -1, 1).IsValid());

    span.SetNull();
    EXPECT_FALSE(span.IsLEndOfMember());
    EXPECT_THROW(span.RestraintEndR(), std::out_of_range);
}

TEST(Span, RecognisesItsLoading) {
    struct Case {
        const char* name;
        std::vector<Piece> pieces;
        bool minorAxis, loaded, pointLoad, central, uniform;
    };
    // clang-format off
    const Case cases[] = {
        {"one sub-span",  {{6, 100, -100}},                                 0, 0, 0, 0, 0},
        {"unloaded",      {{3, 50, 50}, {6, 50, 50}},                       0, 0, 0, 1, 1},
        {"uniform",       {{3, 100, 50}, {6, 50, -100}},                    1, 1, 0, 1, 1},
        {"two slopes",    {{3, 100, 50}, {6, 50, 50}},                      1, 1, 0, 1, 0},
        {"empty first",   {{2, 100, 100}, {3, 100, 50}, {6, 50, 50}},       1, 1, 0, 1, 0},
        {"central jump",  {{4, 50, 50}, {6, -50, -50}},                     1, 1, 1, 1, 0},
        {"central short", {{4, 50, 50}, {4.0005, 50, -50}, {6, -50, -50}},  1, 1, 1, 1, 0},
        {"other jump",    {{3, 75, 75}, {6, -25, -25}},                     1, 1, 1, 0, 0},
        {"other short",   {{3, 75, 75}, {3.0005, 75, -25}, {6, -25, -25}},  1, 1, 1, 0, 0},
        {"below 1 N",     {{3, 10, 10}, {6, 10.5, 10.5}},                   0, 1, 1, 0, 1},
        {"below 0.1%",    {{3, 1e4, 1e4}, {6, 10005, 10005}},               0, 0, 0, 1, 1},
        {"above 0.1%",    {{3, 1e4, 1e4}, {6, 10020, 10020}},               1, 1, 1, 0, 0},
        // A uniform load whose shears are rounded where they pass through 0, or at a joint.
        {"rounded at 0",  {{4, 6e4, 3.6e-12}, {6, -1.8e-12, -6e4}},         1, 1, 0, 1, 1},
        {"rounded joint", {{3, 6e4, 3e4}, {6, 3e4 + 1e-11, -6e4}},          1, 1, 0, 1, 1},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Member member(c.pieces);
        const CSpan span = member.Span();
        EXPECT_EQ(span.IsMinorAxisLoaded(), c.minorAxis);
        EXPECT_FALSE(span.IsMajorAxisLoaded());
        EXPECT_EQ(span.IsLoaded(false), c.loaded);
        EXPECT_EQ(span.IsLoadedWithPointLoad(), c.pointLoad);
        EXPECT_EQ(span.IsLoadedWithCentrePointLoad(), c.central);
        EXPECT_EQ(span.IsLoadedWithUDL(), c.uniform);
    }
    EXPECT_TRUE(Member(cases[0].pieces).Span().IsLoaded(true));

    Member sideways({{3}, {6}});
    sideways.subSpans[2].SetForcesAll({0, 5, 0}, {0, 5, 0});
    EXPECT_TRUE(sideways.Span().IsMajorAxisLoaded());
}

TEST(Span, RecognisesLoadsAtItsEnds) {
    const Member leftTip({{3, 100, 100, 0, 100}, {6, 100, 100, 100, 410}});
    EXPECT_TRUE(leftTip.Span().IsLeftEndPtLoadOnly());
    EXPECT_FALSE(leftTip.Span().IsRightEndPtLoadOnly());
    EXPECT_TRUE(leftTip.Span().IsLeftEndMomentLoaded());
    EXPECT_FALSE(leftTip.Span().IsRightEndMomentLoaded());
    EXPECT_FALSE(leftTip.Span().IsLeftEndMomentLoadOnly());
    EXPECT_FALSE(Member({{6, 100, 100, 0, 430}}).Span().IsLeftEndPtLoadOnly());

    EXPECT_TRUE(Member({{6, 100, 100, -400, 0}}).Span().IsRightEndPtLoadOnly());
    const Member divided({{3, 100, 100, -400, -300}, {6, 100, 100, -300, 0}});
    EXPECT_TRUE(divided.Span().IsRightEndPtLoadOnly());
    const Member kinked({{3, 100, 100, -400, -300}, {6, 100, 100, -350, 0}});
    EXPECT_FALSE(kinked.Span().IsRightEndPtLoadOnly());

    // 51 is within 5% of the greater moment only.
    const Member bent({{6, 0, 0, 1000, 1051}});
    EXPECT_TRUE(bent.Span().IsLeftEndMomentLoadOnly());
    EXPECT_FALSE(bent.Span().IsRightEndMomentLoadOnly());
}

TEST(Span, RecognisesAnEndPointLoadHoweverDivided) {
    // A cantilever of 4 m with P at its tip: My = -P x and Fz = -P, x from the tip.
    constexpr double p = 20e3;
    for (int pieces = 1; pieces <= 5; ++pieces) {
        SCOPED_TRACE(pieces);
        const auto moment = [](double x) { return -p * x; };
        Member tipLeft({});
        Member tipRight({});
        for (int i = 0; i < pieces; ++i) {
            const double from = kLength * i / pieces;
            const double to = kLength * (i + 1) / pieces;
            tipLeft.Append({2 + to, -p, -p, moment(from), moment(to)});
            tipRight.Append({2 + to, p, p, moment(kLength - from), moment(kLength - to)});
        }
        EXPECT_TRUE(tipLeft.Span().IsLeftEndPtLoadOnly());
        EXPECT_FALSE(tipLeft.Span().IsRightEndPtLoadOnly());
        EXPECT_TRUE(tipRight.Span().IsRightEndPtLoadOnly());
        EXPECT_FALSE(tipRight.Span().IsLeftEndPtLoadOnly());
    }
}

TEST(Span, DeflectionUnderAUniformLoad) {
    constexpr double w = 12e3;
    const Member member = Divided(200, [](double x) { return w * x * (kLength - x) / 2; });
    const double expected = 5 * w * std::pow(kLength, 4) / (384 * kE * kI);
    EXPECT_NEAR(member.Span().MaxDispYY(kE, kI), expected, 1e-4 * expected);
    EXPECT_EQ(member.Span().MaxDispXX(kE, kI), 0);
}

TEST(Span, DeflectionUnderACentralPointLoad) {
    constexpr double p = 50e3;
    Member member({{4}, {6}});
    member.subSpans[1].SetMomentsRight({0, 0, -p * kLength / 4});
    member.subSpans[2].SetMomentsLeft({0, 0, -p * kLength / 4});
    const double expected = p * std::pow(kLength, 3) / (48 * kE * kI);
    const CSpan span = member.Span();
    EXPECT_NEAR(span.MaxDispXX(kE, kI), expected, 1e-15);
    EXPECT_NEAR(span.DispXX(4, kE, kI, false, false), -expected, 1e-15);
    // Between the points too: 0.5 m from the right-hand support.
    EXPECT_NEAR(span.DispXX(5.5, kE, kI, false, false),
                -p * 0.5 * (3 * kLength * kLength - 4 * 0.5 * 0.5) / (48 * kE * kI), 1e-15);
    EXPECT_EQ(span.DispXX(6.002, kE, kI, false, false), 0);
    EXPECT_FALSE(std::isfinite(span.MaxDispXX(kE, 0)));
    EXPECT_EQ(Member({{2}, {6, 0, 0, 5, 5}}).Span().DispYY(2, kE, kI, false, false), 0);
}

TEST(Span, GreatestDeflectionLiesBetweenThePoints) {
    // P at 0.4 m from the left of the 4 m span, with points only there and at the ends. The
    // greatest deflection, P b (L² - b²)^1.5 / (9√3 EI L) with b = 0.4 m, is √((L² - b²) / 3)
    // = 2.30 m from the right-hand end.
    constexpr double p = 50e3;
    constexpr double b = 0.4;
    const double expected =
        p * b * std::pow(kLength * kLength - b * b, 1.5) / (9 * std::sqrt(3.0) * kE * kI * kLength);
    const double atLoad = p * b * (kLength - b) / kLength;
    const double leftShear = p * (kLength - b) / kLength;
    const double rightShear = -p * b / kLength;
    for (const bool withShears : {true, false}) {
        SCOPED_TRACE(withShears);
        const double s1 = withShears ? leftShear : 0;
        const double s2 = withShears ? rightShear : 0;
        const Member member({{2 + b, s1, s1, 0, atLoad}, {6, s2, s2, atLoad, 0}});
        EXPECT_NEAR(member.Span().MaxDispYY(kE, kI), expected, 1e-12 * expected);
        EXPECT_NEAR(member.Span().DispYY(6 - std::sqrt((kLength * kLength - b * b) / 3), kE, kI,
                                         false, false),
                    expected, 1e-12 * expected);
    }

    // About the other axis, Mz with dMz/dx = -Fy.
    Member sideways({{2 + b}, {6}});
    sideways.subSpans[1].SetForcesAll({0, -leftShear, 0}, {0, -leftShear, 0});
    sideways.subSpans[1].SetMomentsAll({0, 0, 0}, {0, 0, atLoad});
    sideways.subSpans[2].SetForcesAll({0, -rightShear, 0}, {0, -rightShear, 0});
    sideways.subSpans[2].SetMomentsAll({0, 0, atLoad}, {0, 0, 0});
    EXPECT_NEAR(sideways.Span().MaxDispXX(kE, kI), expected, 1e-12 * expected);
}

TEST(Span, DeflectionUnderAUniformLoadFromItsShears) {
    // M = w x (L - x) / 2 and Fz = dM/dx; 5 w L^4 / 384 EI at mid-span however few the points.
    constexpr double w = 12e3;
    const auto moment = [](double x) { return w * x * (kLength - x) / 2; };
    const auto shear = [](double x) { return w * (kLength / 2 - x); };
    const double expected = 5 * w * std::pow(kLength, 4) / (384 * kE * kI);
    const std::vector<double> divisions[] = {{0, 4}, {0, 2, 4}, {0, 1, 3, 4}, {0, 0.5, 4}};
    for (const std::vector<double>& points : divisions) {
        SCOPED_TRACE(points.size());
        Member member = DividedAt(points, shear, moment);
        EXPECT_NEAR(member.Span().MaxDispYY(kE, kI), expected, 1e-12 * expected);
        EXPECT_NEAR(member.Span().DispYY(4, kE, kI, false, false), expected, 1e-12 * expected);
    }
}

TEST(Span, DeflectionUnderATriangularLoad) {
    // w rising from 0 to w0 along a simple span: M = w0 L x (1 - x²/L²) / 6, Fz = dM/dx, and the
    // greatest deflection w0 x (7 L⁴ - 10 L² x² + 3 x⁴) / (360 EI L) at x = L √(1 - √(8/15)).
    constexpr double w0 = 12e3;
    const auto moment = [](double x) {
        return w0 * kLength * x * (1 - x * x / (kLength * kLength)) / 6;
    };
    const auto shear = [](double x) { return w0 * kLength / 6 - w0 * x * x / (2 * kLength); };
    const double L2 = kLength * kLength;
    const double at = kLength * std::sqrt(1 - std::sqrt(8.0 / 15));
    const double expected = w0 * at * (7 * L2 * L2 - 10 * L2 * at * at + 3 * std::pow(at, 4)) /
                            (360 * kE * kI * kLength);
    // A point near the loaded end leaves one long sub-span whose shears depart far from the mean
    // slope of its moments.
    const std::vector<double> divisions[] = {{0, 4}, {0, 3.6, 4}, {0, 3.88, 4}, {0, 0.12, 4}};
    for (const std::vector<double>& points : divisions) {
        SCOPED_TRACE(points[1]);
        Member member = DividedAt(points, shear, moment);
        EXPECT_NEAR(member.Span().MaxDispYY(kE, kI), expected, 1e-12 * expected);
    }
}

TEST(Span, DeflectionOfASingleSubSpan) {
    // Equal end moments and no shears: M L² / (8 EI) at mid-span.
    constexpr double m = 40e3;
    const Member member({{6, 0, 0, m, m}});
    const double expected = m * kLength * kLength / (8 * kE * kI);
    EXPECT_NEAR(member.Span().MaxDispYY(kE, kI), expected, 1e-12 * expected);
    EXPECT_NEAR(member.Span().DispYY(4, kE, kI, false, false), expected, 1e-12 * expected);
    EXPECT_EQ(member.Span().DispYY(4, kE, kI, true, true), 0);
    EXPECT_EQ(CSpan(&member.points, &member.subSpans, 1, 1).MaxDispYY(kE, kI), 0);
}

TEST(Span, DeflectionWithAndWithoutEndMoments) {
    // The moment changes sign inside the second sub-span.
    constexpr double left = -30e3;
    constexpr double right = 70e3;
    const Member member = Divided(4, [](double x) { return std::lerp(left, right, x / kLength); });
    const auto fromEndMoment = [](double moment, double distanceFromOtherEnd) {
        const double x = distanceFromOtherEnd;
        return moment * x * (kLength * kLength - x * x) / (6 * kE * kI * kLength);
    };
    const CSpan span = member.Span();
    EXPECT_NEAR(span.DispYY(5, kE, kI, false, false),
                fromEndMoment(left, 1) + fromEndMoment(right, 3), 1e-15);
    EXPECT_NEAR(span.DispYY(5, kE, kI, true, false), fromEndMoment(right, 3), 1e-15);
    EXPECT_NEAR(span.DispYY(5, kE, kI, false, true), fromEndMoment(left, 1), 1e-15);
}

TEST(Span, Interpolation) {
    const Member member({{4, 100, 60, 0, 160}, {6, -20, -80, 160, 60}});
    const std::pair<double, double> shears[] = {{0, 100},  {1e-20, 100}, {0.125, 90},
                                                {0.5, 20}, {0.75, -50},  {1, -80}};
    for (const auto& [t, shear] : shears) {
        EXPECT_DOUBLE_EQ(member.Span().InterpolateForces(t).z, shear) << t;
    }
    EXPECT_DOUBLE_EQ(member.Span().InterpolateMoments(0.75).y, 110);
    EXPECT_EQ(Member({{2, 5, 9}}).Span().InterpolateForces(0.5).z, 5);
}

TEST(Span, Restraints) {
    Member member({{3, 10, 20, 50e3, 40e3}, {4, 20, 30, 40e3, 30e3}, {6, 30, 70, 30e3, -400}});
    member.subSpans[0].SetRestraint({0, Data::SHR_CENTRE, 9});
    member.subSpans[1].SetRestraint({F1L | F2W, Data::BOT_FLANGE, -0.1});
    member.subSpans[2].SetRestraint({F1L | MINV, Data::SHR_CENTRE, 0});
    member.subSpans[3].SetRestraint({F1L | TP, Data::SHR_CENTRE, 0});
    member.points[4].SetRestraint({PINNED, Data::TOP_FLANGE, -0.1});
    const CSpan span = member.Span();

    CRestraint end(PINNED, Data::TOP_FLANGE, -0.1);
    end.SetForcesAndMoments({0, 0, 70}, {0, -400, 0}, true);
    EXPECT_EQ(span.RestraintEndR(), end);
    end.Clear();
    end.SetForcesAndMoments({0, 0, 10}, {0, 50e3, 0}, true);
    EXPECT_EQ(span.RestraintEndL(), end);

    // A reversal of less than 1% does not count. Where the load is at the shear centre, the span
    // is not stabilised by the lower loads of other parts.
    CRestraint along(F1L, Data::SHR_CENTRE, 0);
    along.SetForcesAndMoments({0, 0, 30}, {0, 31600, 0}, true);
    EXPECT_EQ(span.ContinuousRestraint(), along);
    member.subSpans[3].SetMomentsRight({0, -1000, 0});
    along.SetForcesAndMoments({0, 0, 30}, {0, 31500, 0}, false);
    EXPECT_EQ(span.ContinuousRestraint(), along);

    EXPECT_FALSE(span.IsDestabilized());
    member.subSpans[2].SetRestraint({F1L, Data::TOP_FLANGE, 0.1});
    EXPECT_TRUE(span.IsDestabilized());
    EXPECT_EQ(span.ContinuousRestraint().RefLoadHeight(), Data::TOP_FLANGE);
    EXPECT_EQ(span.ContinuousRestraint().LoadHeight(), 0.1);  // not cut to single precision
}

TEST(Span, MomentThatReversesBetweenPointsNamesNoCompressionFlange) {
    // Fixed ends under a uniform load: My = -w L²/12 + w x (L - x) / 2 sags by w L²/24 at
    // mid-span, while both ends of each sub-span hog.
    constexpr double w = 12e3;
    const auto moment = [](double x) {
        return -w * kLength * kLength / 12 + w * x * (kLength - x) / 2;
    };
    const auto shear = [](double x) { return w * (kLength / 2 - x); };
    const auto switchOf = [](const CRestraint& restraint) {
        Vec3<double> forces;
        Vec3<double> moments;
        bool useMomentSign = true;
        restraint.GetForcesAndMoments(forces, moments, useMomentSign);
        return useMomentSign;
    };
    const std::vector<double> divisions[] = {{0, 4}, {0, 0.2, 4}};
    for (const std::vector<double>& points : divisions) {
        SCOPED_TRACE(points.size());
        Member member = DividedAt(points, shear, moment);
        EXPECT_FALSE(switchOf(member.Span().ContinuousRestraint()));
        // Without shears nothing is known between the points.
        for (CSubSpan& subSpan : member.subSpans) {
            subSpan.SetForcesAll({}, {});
        }
        EXPECT_TRUE(switchOf(member.Span().ContinuousRestraint()));
    }
}

TEST(Span, ContinuousRestraintHoldsOnlyWhatEveryPartHas) {
    // 1 m, 4 m and 1 m, restrained in the first and the last only.
    Member member({{3}, {7}, {8}});
    member.subSpans[1].SetRestraint({F1L | TR, Data::SHR_CENTRE, 0.2});
    member.subSpans[2].SetRestraint({0, Data::SHR_CENTRE, 0.2});
    member.subSpans[3].SetRestraint({F1L | TR, Data::SHR_CENTRE, 0.2});
    member.points[1].SetRestraint({PINNED, Data::SHR_CENTRE, -0.3});
    const CSpan span = member.Span();

    const CRestraint along = span.ContinuousRestraint();
    EXPECT_EQ(along.Description(false), L"Free *");
    EXPECT_TRUE(span.IsDestabilized());
    EXPECT_TRUE(along.IsDestabilized());
    EXPECT_EQ(along.LoadHeight(), 0.2);

    // All three stabilising: the one least so holds along the span.
    for (int k = 1; k <= 3; ++k) {
        member.subSpans[k].SetRestraint({F1L | TR, Data::SHR_CENTRE, -0.1 * k});
    }
    member.points[1].SetRestraint({PINNED, Data::SHR_CENTRE, -0.5});
    for (int i = 2; i <= 4; ++i) {
        member.points[i].SetRestraint({0, Data::SHR_CENTRE, -0.5});
    }
    EXPECT_EQ(span.ContinuousRestraint().Description(false), L"F1L TR");
    EXPECT_EQ(span.ContinuousRestraint().LoadHeight(), -0.1);
    EXPECT_TRUE(span.ContinuousRestraint().IsStabilized());
}

}  // namespace
}  // namespace Korva::Steel
