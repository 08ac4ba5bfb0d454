/*
 * Checks the curves that CBeamMoment fits to the moments and shears at its sub-span ends against
 * closed-form statics. A beam is built in order: a length, then SetSubSpans with the joints as
 * fractions of that length, then SetMoment for each sub-span with left moment, left shear, right
 * moment and right shear. Moment and Shear take positions as lengths, and errors in the joints
 * come out there, not in the setters. FixedBeam and SpreadLoad supply beams whose answers are
 * known.
 */
#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "kvutil/steel/BeamMoment.h"
#include "tests/support/TestSupport.h"

namespace Korva {
namespace {

/// A beam of 8 m with fixed ends and 40 kN at mid-span.
CBeamMoment FixedBeam() {
    CBeamMoment beam(8);
    beam.SetSubSpans({0, 0.5, 1});
    // The fixed-end moment is P L / 8 = 40 kN x 8 m / 8 = 40 kNm. A shear of 20 kN lifts it by 20
    // x 4 = 80 kNm over the first half, from -40 to +40, so the four values agree.
    beam.SetMoment(0, -40e3, 20e3, 40e3, 20e3);
    beam.SetMoment(1, 40e3, -20e3, -40e3, -20e3);
    return beam;
}

// A cubic has four coefficients and each sub-span gets four end conditions, so the fit must
// reproduce this cubic to rounding. The joint at 0.25 x 6 = 1.5 splits it into two unequal parts.
TEST(BeamMoment, IsExactForATriangularLoad) {
    const auto moment = [](double x) { return 1e3 * x * (36 - x * x); };
    const auto shear = [](double x) { return 1e3 * (36 - 3 * x * x); };
    CBeamMoment beam(6);
    beam.SetSubSpans({0, 0.25, 1});
    beam.SetMoment(0, moment(0), shear(0), moment(1.5), shear(1.5));
    beam.SetMoment(1, moment(1.5), shear(1.5), moment(6), shear(6));
    for (double x = 0; x <= 6; x += 0.25) {
        EXPECT_NEAR(beam.Moment(x), moment(x), 1e-6) << x;
        EXPECT_NEAR(beam.Shear(x), shear(x), 1e-6) << x;
    }
}

/// A simply supported beam under a load P spread evenly over the width w about the point c, which
/// is how a point load is drawn. Statics give the moment and shear in closed form.
struct SpreadLoad {
    double length, load, centre, width;

    double Left() const { return centre - width / 2; }
    double Right() const { return centre + width / 2; }
    double Reaction() const { return load * (length - centre) / length; }

    double Moment(double x) const {
        // The length of load to the left of x, whose resultant acts at half that length. For
        // length 6, load 1, centre 3 and width 4, Moment(3) is 0.5 x 3 - 0.25 x 2 x (2 - 1) = 1.
        const double loaded = std::clamp(x - Left(), 0.0, width);
        return Reaction() * x - load / width * loaded * (x - Left() - loaded / 2);
    }
    double Shear(double x) const {
        return Reaction() - load / width * std::clamp(x - Left(), 0.0, width);
    }

    CBeamMoment Beam() const {
        CBeamMoment beam(length);
        // The moment is linear in the outer sub-spans and quadratic under the load, so a cubic
        // fits each of them exactly.
        const std::vector<double> ends = {0, Left(), Right(), length};
        std::vector<double> fractions;
        for (const double x : ends) {
            fractions.push_back(x / length);
        }
        beam.SetSubSpans(fractions);
        for (int i = 0; i < 3; ++i) {
            // The ends as the beam has them, so that the conditions are those of its sub-spans.
            const double a = length * fractions[i];
            const double b = length * fractions[i + 1];
            beam.SetMoment(i, Moment(a), Shear(a), Moment(b), Shear(b));
        }
        return beam;
    }
};

TEST(BeamMoment, AgreesWithStaticsForAnySubSpan) {
    const SpreadLoad cases[] = {
        {20, 1e5, 10, 5e-4},    {10, 1e5, 5, 1.2e-3}, {30, 5e4, 12, 1e-3},   {100, 1e5, 50, 1e-3},
        {100, 1e5, 99.9, 1e-6}, {20, 1e5, 7, 2.1e-8}, {20e3, 1e5, 1e4, 0.5}, {6, 1, 3, 4},
    };
    for (const SpreadLoad& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.length << " m, " << c.width << " wide at " << c.centre);
        const CBeamMoment beam = c.Beam();
        // Sets the scale of both tolerances. For the width of 2.1e-8 it is about 65e3 x 7 = 455e3,
        // which allows the shear an error of about 0.077.
        const double largest = c.Moment(c.centre);
        // Within the sub-span the shear is a difference of end moments over its width, so it
        // carries their rounding divided by the width.
        const double shearTolerance =
            1e-9 * c.load + 16 * std::numeric_limits<double>::epsilon() * largest / c.width;
        // The loaded width can be far smaller than the step of the even positions below, so points
        // within it are listed directly.
        std::vector<double> xs = {c.Left(), c.centre, c.Right(), c.Left() + c.width / 3};
        for (int i = 1; i <= 40; ++i) {
            xs.push_back(c.length * i / 40);
        }
        for (const double x : xs) {
            EXPECT_NEAR(beam.Moment(x), c.Moment(x), 1e-9 * largest) << x;
            EXPECT_NEAR(beam.Shear(x), c.Shear(x), shearTolerance) << x;
        }
    }
}

TEST(BeamMoment, EndsAndJoints) {
    const CBeamMoment beam = FixedBeam();
    EXPECT_NEAR(beam.Moment(0), -40e3, 1e-6);
    EXPECT_NEAR(beam.Moment(8), -40e3, 1e-6);
    // The joint belongs to the sub-span on its left, so the shear changes sign just past it.
    EXPECT_NEAR(beam.Shear(4), 20e3, 1e-6);
    EXPECT_NEAR(beam.Shear(4.001), -20e3, 1e-6);
    EXPECT_EQ(beam.Moment(-0.001), 0);
    EXPECT_EQ(beam.Shear(8.001), 0);
    EXPECT_EQ(CBeamMoment().Moment(0), 0);
}

// In binary 0.1 + 0.2 exceeds 0.3 by about 5.6e-17, so adding up lengths can step past an end.
// Such a position counts as the end, while one that is out by a billionth of the length is off the
// beam and gives 0.
TEST(BeamMoment, APositionWithinRoundingOfAnEndIsThatEnd) {
    CBeamMoment beam(0.3);
    beam.SetSubSpans({0, 0.5, 1});
    beam.SetMoment(0, -2, 30, 2.5, 0);
    beam.SetMoment(1, 2.5, 0, -7, -50);
    EXPECT_GT(0.1 + 0.2, 0.3);
    EXPECT_NEAR(beam.Moment(0.1 + 0.2), -7, 1e-12);
    EXPECT_NEAR(beam.Shear(0.1 + 0.2), -50, 1e-9);
    EXPECT_LT(0.3 - (0.1 + 0.2), 0);
    EXPECT_NEAR(beam.Moment(0.3 - (0.1 + 0.2)), -2, 1e-12);
    EXPECT_EQ(beam.Moment(0.3 * (1 + 1e-9)), 0);
    EXPECT_EQ(beam.Moment(-0.3e-9), 0);
    EXPECT_EQ(beam.Moment(NAN), 0);
}

TEST(BeamMoment, FindsTheSubSpanOfEveryPosition) {
    // Sub-spans of unequal lengths, each with its own constant moment.
    constexpr int kSubSpans = 37;
    std::vector<double> fractions{0};
    for (int i = 1; i <= kSubSpans; ++i) {
        // Sub-span i is 2i + 1 units of 1/1369 long, from 1 to 73, so its index cannot be found by
        // dividing by an average length.
        fractions.push_back(static_cast<double>(i * i) / (kSubSpans * kSubSpans));
    }
    CBeamMoment beam(1);  // so that positions are the fractions themselves
    beam.SetSubSpans(fractions);
    for (int i = 0; i < kSubSpans; ++i) {
        beam.SetMoment(i, i, 0, i, 0);
    }
    for (int i = 0; i < kSubSpans; ++i) {
        EXPECT_NEAR(beam.Moment((fractions[i] + fractions[i + 1]) / 2), i, 1e-12) << i;
        EXPECT_NEAR(beam.Moment(fractions[i + 1]), i, 1e-12) << i;
    }
}

TEST(BeamMoment, NeverAnswersFromAnOldFit) {
    CBeamMoment beam = FixedBeam();
    EXPECT_NEAR(beam.Moment(4), 40e3, 1e-6);
    beam.SetMoment(0, 5, 0, 7, 0);
    EXPECT_NEAR(beam.Moment(4), 7, 1e-9);
    // Position 4 was the right end of the first sub-span and is now its middle. With zero shear at
    // both ends the cubic gives the mean there, (5 + 7) / 2 = 6.
    beam.SetLength(16);
    EXPECT_NEAR(beam.Moment(4), 6, 1e-9);

    const CBeamMoment fitted = FixedBeam();
    fitted.Moment(0);
    beam = fitted;
    EXPECT_NEAR(beam.Moment(4), 40e3, 1e-6);

    // New joints drop the moments set for the old sub-spans, so the beam reads 0.
    beam.SetSubSpans({0, 1});
    EXPECT_EQ(beam.Moment(4), 0);
}

TEST(BeamMoment, Errors) {
    using testing::ThrowsMessage;
    CBeamMoment beam(5);
    beam.SetSubSpans({0, 0.5, 0.5, 1});
    for (const int i : {-1, 3}) {
        EXPECT_THAT([&] { beam.SetMoment(i, 1, 1, 1, 1); },
                    ThrowsMessage<std::runtime_error>("Undefined sub-span"));
        EXPECT_THROW(beam.SubSpan(i), std::out_of_range);
    }
    // Position 1 lies in the first sub-span, 0 to 2.5, yet the zero length between the two joints
    // at 0.5 makes the whole beam refuse to answer.
    EXPECT_THAT([&] { beam.Moment(1); },
                ThrowsMessage<std::runtime_error>("error in calculation of coefficients"));
    EXPECT_THROW(beam.Shear(1), std::runtime_error);

    // Positions that are lengths, or that run backwards, would answer for another beam, or 0.
    beam.SetLength(10);
    for (const std::vector<double>& positions :
         std::vector<std::vector<double>>{{0, 5, 10}, {1, 0.5, 0}, {0, 0.6, 0.4, 1}, {-0.5, 1}}) {
        beam.SetSubSpans(positions);
        for (int i = 0; i < beam.NumSubSpan(); ++i) {
            beam.SetMoment(i, 1, 0, 1, 0);
        }
        EXPECT_THAT([&] { beam.Moment(3); },
                    ThrowsMessage<std::runtime_error>("error in calculation of coefficients"));
    }
}

}  // namespace
}  // namespace Korva
