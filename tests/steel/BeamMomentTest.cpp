#include "kvutil/steel/BeamMoment.h"
#include "tests/support/TestSupport.h"

namespace Korva {
namespace {

/// A beam of 8 m with fixed ends and 40 kN at mid-span.
CBeamMoment FixedBeam() {
    CBeamMoment beam(8);
    beam.SetSubSpans({0, 0.5, 1});
    beam.SetMoment(0, -40e3, 20e3, 40e3, 20e3);
    beam.SetMoment(1, 40e3, -20e3, -40e3, -20e3);
    return beam;
}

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

TEST(BeamMoment, EndsAndJoints) {
    const CBeamMoment beam = FixedBeam();
    EXPECT_NEAR(beam.Moment(0), -40e3, 1e-6);
    EXPECT_NEAR(beam.Moment(8), -40e3, 1e-6);
    EXPECT_NEAR(beam.Shear(4), 20e3, 1e-6);
    EXPECT_NEAR(beam.Shear(4.001), -20e3, 1e-6);
    EXPECT_EQ(beam.Moment(-0.001), 0);
    EXPECT_EQ(beam.Shear(8.001), 0);
    EXPECT_EQ(CBeamMoment().Moment(0), 0);
}

TEST(BeamMoment, NeverAnswersFromAnOldFit) {
    CBeamMoment beam = FixedBeam();
    EXPECT_NEAR(beam.Moment(4), 40e3, 1e-6);
    beam.SetMoment(0, 5, 0, 7, 0);
    EXPECT_NEAR(beam.Moment(4), 7, 1e-9);
    beam.SetLength(16);
    EXPECT_NEAR(beam.Moment(4), 6, 1e-9);

    const CBeamMoment fitted = FixedBeam();
    fitted.Moment(0);
    beam = fitted;
    EXPECT_NEAR(beam.Moment(4), 40e3, 1e-6);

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
    EXPECT_THAT([&] { beam.Moment(1); },
                ThrowsMessage<std::runtime_error>("error in calculation of coefficients"));
    EXPECT_THROW(beam.Shear(1), std::runtime_error);
}

}  // namespace
}  // namespace Korva
