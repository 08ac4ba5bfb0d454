/*
 * Checks footfall weightings, response spectra, modal correlation and rainflow counting. Spectra
 * are compared with `Oscillator`, a separate numerical integration driven by the same record, and
 * cycle counts with counts made by hand. Other tests pin down limits, bad input and independence
 * of the unit. The tests share helpers but no state, so their order does not matter.
 */
#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <numbers>
#include <stdexcept>
#include <vector>

#include "kvutil/algebra/Scalar.h"
#include "kvutil/algebra/Vector.h"
#include "kvutil/numerics/Footfall.h"
#include "kvutil/numerics/ModalCorrelation.h"
#include "kvutil/numerics/Rainflow.h"
#include "kvutil/numerics/ResponseSpectrum.h"
#include "tests/support/TestSupport.h"

namespace Korva {
namespace {

using Data::CFootfallBase;
using std::numbers::pi;
using testing::ElementsAre;
using testing::FieldsAre;

TEST(Footfall, WeightsFollowThePublishedCurves) {
    // Deriving from the base lets `Check` read the tables as its own members.
    struct Analysis : CFootfallBase {
        void Check(std::size_t band) const {
            const double f = m_frequency[band];
            // Ten bands make a decade, with band 3 at 1 and band 13 at 10. The tolerance on the
            // logarithm admits nominal frequencies about 1% off the exact series.
            EXPECT_NEAR(std::log10(f), (static_cast<double>(band) - 3) / 10, 0.005);
            // The curve is 0.4 up to a frequency of 2, rises to 1 at 5, stays there until 16 and
            // then falls: at 20 it is 16 / 20 = 0.8. The tolerance leaves room for table values
            // rounded to three decimals.
            EXPECT_NEAR(m_wb[band], std::min(std::clamp(f / 5, 0.4, 1.0), 16 / f), 0.0006);
            EXPECT_NEAR(m_wd[band], std::min(1.0, 2 / f), 0.0006);
            // The curve rises with the square root from 0.5 at 1 to 1 at 4, and falls beyond 8.
            EXPECT_NEAR(m_wg[band], std::min(std::clamp(std::sqrt(f / 4), 0.5, 1.0), 8 / f),
                        0.0006);
        }
    };
    for (std::size_t band = 0; band < CFootfallBase::kNumBands; ++band) {
        Analysis().Check(band);
    }
}

TEST(Footfall, CodesAndNames) {
    ASSERT_EQ(CFootfallBase::NumStdWalkOp(), 8);
    // The codes are the negative values from -8 to -1. Lower-casing the text before reading it
    // back shows that case does not matter.
    for (int value = -8; value < 0; ++value) {
        CString code = CFootfallBase::WalkOpEnum2String(static_cast<CFootfallBase::WalkOp>(value));
        EXPECT_EQ(CFootfallBase::WalkOpString2Enum(code.MakeLower()), value);
    }
    // The value for none still gets a code, but its name is empty.
    EXPECT_EQ(CFootfallBase::WalkOpEnum2String(CFootfallBase::WALK_NONE), L"FLOOR_CCIP");
    EXPECT_EQ(CFootfallBase::WalkOpEnum2Name(CFootfallBase::WALK_NONE), L"");
    EXPECT_EQ(CFootfallBase::FWCString2Enum(L"fwc_wd"), -2);
    // The prefix is part of the code; without it the text is unknown and gives 0.
    EXPECT_EQ(CFootfallBase::FWCString2Enum(L"WD"), 0);
    EXPECT_EQ(CFootfallBase::FWCEnum2String(CFootfallBase::FWC_NONE), L"");
    EXPECT_EQ(CFootfallBase::FWCEnum2Name(CFootfallBase::FWC_WG),
              L"Freq. Weighting (Wg) (BS6472:1992)");
}

TEST(Spectrum, OutputCodes) {
    SpecOutput output{};
    EXPECT_TRUE(SpecID(L"pseudo_accel", output, SpecOutput::VELOCITY));
    EXPECT_EQ(SpecLabel(output), L"Pseudo acceleration");
    // An unknown code returns false yet still sets the output to the fallback in the last
    // argument. Empty text also takes the fallback but counts as success.
    EXPECT_FALSE(SpecID(L"SPEED", output, SpecOutput::VELOCITY));
    EXPECT_EQ(SpecName(output), L"VELOCITY");
    EXPECT_TRUE(SpecID(L"", output, SpecOutput::ACCELERATION));
    EXPECT_EQ(output, SpecOutput::ACCELERATION);
    // A value outside the enumeration gives an empty name.
    EXPECT_EQ(SpecName(static_cast<SpecOutput>(5)), L"");
}

/// An oscillator integrated by the classical Runge-Kutta rule.
struct Oscillator {
    double omega;
    double zeta;
    Vec2<double> state = {};  // displacement and velocity

    // Returns the derivative of the state, velocity and acceleration, where the motion is relative
    // to the ground and `ground` is the acceleration of the ground.
    Vec2<double> Rate(Vec2<double> s, double ground) const {
        return {s.y, -ground - 2 * zeta * omega * s.y - omega * omega * s.x};
    }
    // The ground acceleration runs in a straight line from `from` to `to` over the step, so the
    // two middle stages use the average.
    void Step(double h, double from, double to) {
        const Vec2<double> k1 = Rate(state, from);
        const Vec2<double> k2 = Rate(state + h / 2 * k1, (from + to) / 2);
        const Vec2<double> k3 = Rate(state + h / 2 * k2, (from + to) / 2);
        const Vec2<double> k4 = Rate(state + h * k3, to);
        state += h / 6 * (k1 + 2.0 * k2 + 2.0 * k3 + k4);
    }
    std::array<double, 3> Sizes() const {
        // Leaving the ground out of the rate gives the total acceleration, since the relative
        // acceleration plus that of the ground is just the damping and spring terms.
        return {std::abs(state.x), std::abs(state.y), std::abs(Rate(state, 0).y)};
    }
    void Read(std::array<double, 3>& peaks) const {
        // Keeps the larger of the old peak and the present size for each quantity separately.
        std::ranges::transform(peaks, Sizes(), peaks.begin(), std::ranges::max);
    }
    /// Reads each size only while it grows, so that a starting value that falls does not count.
    void RingDown(std::array<double, 3>& peaks) {
        // Ten thousand steps of 0.001 / omega cover 10 radians, about one and a half undamped
        // periods.
        for (int i = 0; i < 10000; ++i) {
            const std::array<double, 3> before = Sizes();
            Step(1e-3 / omega, 0, 0);
            for (std::size_t k = 0; k < 3; ++k) {
                if (Sizes()[k] > before[k]) peaks[k] = std::max(peaks[k], Sizes()[k]);
            }
        }
    }
};

TEST(Spectrum, FreeResponseAgreesWithIntegration) {
    for (const double zeta : {0.0, 0.05, 0.2, 0.7}) {
        for (const Vec2<double> start : {Vec2{0., 1.}, {1, 2}, {1, -0.5}, {-0.3, 4}}) {
            std::array<double, 3> expected{}, peaks{};
            // The integration adds to `expected`, which starts at zero, so a quantity that never
            // grows would stay at 0.
            Oscillator{3, zeta, start}.RingDown(expected);
            MaxFreeResponse(3, zeta, start.x, start.y, peaks[0], peaks[1], peaks[2]);
            EXPECT_THAT(peaks, testing::Pointwise(testing::DoubleNear(1e-5), expected)) << zeta;
        }
    }
}

// At zero velocity the displacement is already at a turning point, and with damping below critical
// later swings do not exceed it. So the starting value of 2 must be returned as the peak, although
// `RingDown` would not count it.
TEST(Spectrum, AReleaseFromRestPeaksAtTheStart) {
    for (int percent = 0; percent < 100; ++percent) {
        double displacement, velocity, acceleration;
        MaxFreeResponse(7, percent / 100.0, 2, 0, displacement, velocity, acceleration);
        EXPECT_NEAR(displacement, 2, 1e-12) << percent;
    }
}

TEST(Spectrum, AgreesWithIntegration) {
    constexpr double kTimeStep = 0.02;
    constexpr double kZeta = 0.05;
    std::vector<double> record;
    for (int i = 0; i < 60; ++i) {
        // Samples 30 to 39 are exactly zero, a quiet stretch in the middle of the shaking.
        record.push_back(i / 10 == 3 ? 0 : 0.3 + std::sin(0.9 * i) + std::cos(0.02 * i * i));
    }

    // The longest period peaks only after the record has ended.
    const std::map<double, int> readingsPerSample = {{0.03, 7}, {0.1, 2}, {0.5, 1}, {8, 1}};
    for (const auto& [period, readings] : readingsPerSample) {
        SCOPED_TRACE(period);
        const double omega = 2 * pi / period;
        Oscillator oscillator{omega, kZeta};
        std::array<double, 3> expected{};
        // Fifty integration steps lie between readings, which keeps the integration error far
        // below the tolerance.
        const int steps = 50 * readings;
        for (std::size_t i = 1; i < record.size(); ++i) {
            const double rise = (record[i] - record[i - 1]) / steps;
            for (int j = 1; j <= steps; ++j) {
                const double ground = record[i - 1] + j * rise;
                // `ground` is the value at the end of the step, so `ground - rise` is the value at
                // its start.
                oscillator.Step(kTimeStep / steps, ground - rise, ground);
                if (j % 50 == 0) oscillator.Read(expected);
            }
        }
        // The record lasts 59 * 0.02 = 1.18, a fraction of the period of 8, so the search for
        // peaks goes on in free vibration.
        oscillator.RingDown(expected);

        double d, v, pv, a, pa;
        SpectralValues(record.data(), kTimeStep, 60, &period, 1, kZeta, &d, &v, &pv, &a, &pa);
        EXPECT_NEAR(d / expected[0], 1, 1e-6);
        EXPECT_NEAR(v / expected[1], 1, 1e-6);
        EXPECT_NEAR(a / expected[2], 1, 1e-6);
        // The pseudo values are derived from the peak displacement, not read from the motion.
        EXPECT_DOUBLE_EQ(pv, d * omega);
        EXPECT_DOUBLE_EQ(pa, d * omega * omega);
    }
}

TEST(Spectrum, ScalesWithItsRecord) {
    constexpr double kTimeStep = 0.01;
    constexpr double kZeta = 0.05;
    // A pulse with quiet stretches of exact zeros in it and after it.
    std::vector<double> record(400, 0.0);
    for (int i = 0; i < 150; ++i) {
        // The pulse fills samples 0 to 49 and 150 to 249, which leaves a hundred zeros between its
        // parts and 150 after it.
        record[i < 50 ? i : i + 100] = std::sin(0.3 * i) * std::exp(-0.02 * i);
    }
    const std::vector<double> periods = {0.02, 0.1, 0.5, 2, 8};
    // Returns the five outputs in one list, divided by the scale again. The response is linear in
    // the record, so the list should not change; a fixed threshold for silence would show at
    // 1e-12.
    const auto spectrum = [&](double scale) {
        std::vector<double> scaled;
        for (const double sample : record) {
            scaled.push_back(scale * sample);
        }
        std::vector<double> d(periods.size()), v(d), pv(d), a(d), pa(d);
        SpectralValues(scaled.data(), kTimeStep, static_cast<int>(scaled.size()), periods.data(),
                       static_cast<int>(periods.size()), kZeta, d.data(), v.data(), pv.data(),
                       a.data(), pa.data());
        std::vector<double> all;
        for (const auto* output : {&d, &v, &pv, &a, &pa}) {
            for (const double value : *output) {
                all.push_back(value / scale);
            }
        }
        return all;
    };

    const std::vector<double> unscaled = spectrum(1);
    for (const double scale : {1e-12, 3e-8, 3e-5, 7e-3, 3e4, 1e12}) {
        SCOPED_TRACE(scale);
        const std::vector<double> scaled = spectrum(scale);
        for (std::size_t i = 0; i < unscaled.size(); ++i) {
            EXPECT_NEAR(scaled[i], unscaled[i], 1e-9 * unscaled[i]) << i;
        }
    }
}

TEST(Spectrum, NeverPassesBadInputOffAsAResult) {
    const double record[] = {1, 2, NaNQuiet(), 1};
    // The value -1 cannot be a peak, so it shows whether a call wrote anything.
    std::array<double, 2> out = {-1, -1};
    const auto run = [&](int samples, double timeStep, double secondPeriod, double zeta) {
        const double periods[] = {1, secondPeriod};
        // Null pointers stand for the outputs not wanted. The first period is valid, so a bad
        // second one must be found before any result is written.
        SpectralValues(record, timeStep, samples, periods, 2, zeta, out.data(), nullptr, nullptr,
                       nullptr, nullptr);
    };
    EXPECT_THROW(run(0, 0.01, 1, 0.05), std::invalid_argument);
    EXPECT_THROW(run(2, 0, 1, 0.05), std::invalid_argument);
    EXPECT_THROW(run(2, 0.01, 0, 0.05), std::invalid_argument);
    EXPECT_THROW(run(2, 0.01, 1e-20, 0.05), std::invalid_argument);
    // Critical damping is refused as well.
    EXPECT_THROW(run(2, 0.01, 1, 1), std::invalid_argument);
    EXPECT_THAT(out, ElementsAre(-1, -1));
    // A single sample spans no time and gives zero peaks.
    run(1, 0.01, 1, 0.05);
    EXPECT_THAT(out, ElementsAre(0, 0));
    // The third sample is NaN and must reach the results of both periods instead of being lost in
    // a comparison.
    run(4, 0.01, 1, 0.05);
    EXPECT_THAT(out, testing::Each(testing::IsNan()));
}

TEST(ModalCorrelation, KnownValuesAndLimits) {
    // Each damping belongs to the frequency in the same position: exchanging the dampings alone
    // changes the result, while exchanging both pairs, as below, does not.
    EXPECT_NEAR(CQC(10, 12, 0.02, 0.05), 0.119831, 1e-6);
    EXPECT_NEAR(CQC(10, 12, 0.05, 0.02), 0.110843, 1e-6);
    EXPECT_NEAR(Rosenbluth(10, 12, 0.02, 0.05), 0.124622, 1e-6);
    EXPECT_EQ(CQC(0, 12, 0.05, 0.05), 0);
    for (const auto correlation : {CQC, Rosenbluth}) {
        EXPECT_DOUBLE_EQ(correlation(12, 10, 0.05, 0.02), correlation(10, 12, 0.02, 0.05));
        EXPECT_DOUBLE_EQ(correlation(10, 10, 0.05, 0.05), 1);
        EXPECT_DOUBLE_EQ(correlation(0, 0, 0.05, 0.05), 1);
        // If either mode is undamped, the correlation is 1 for frequencies that agree and 0
        // otherwise. The test is relative: 1e-7 in 10 counts as equal, 1e-5 in 10 as distinct.
        EXPECT_EQ(correlation(10, 10 + 1e-7, 0, 0.05), 1);
        EXPECT_EQ(correlation(10, 10 + 1e-5, 0.05, 0), 0);
        // Low frequencies, or those in a slow unit, are as distinct.
        EXPECT_EQ(correlation(1e-7, 2e-7, 0, 0.05), 0);
        EXPECT_EQ(correlation(1e-7, 1e-7 * (1 + 1e-8), 0, 0.05), 1);
        // A rigid-body mode, undamped, with itself.
        EXPECT_EQ(correlation(0, 0, 0, 0), 1);
        EXPECT_EQ(correlation(0, 0, 0.05, 0), 1);
    }
}

// Adds up the counts of cycles of equal range, which is twice the amplitude, so the order of the
// cycles and their split into halves do not matter. The keys are compared exactly, which suits
// histories whose values subtract without rounding.
std::map<double, double> CountByRange(const std::vector<double>& history) {
    std::vector<Util::CCycle3> cycles;
    Util::Rainflow3(history, cycles);
    std::map<double, double> countByRange;
    for (const Util::CCycle3& cycle : cycles) {
        countByRange[2 * cycle.amplitude] += cycle.count;
    }
    return countByRange;
}

/// The history with `between` points on each straight stretch and every turning point repeated,
/// as a sampled signal has them.
std::vector<double> Sampled(const std::vector<double>& turningPoints, int between) {
    std::vector<double> samples;
    for (std::size_t i = 0; i + 1 < turningPoints.size(); ++i) {
        const double from = turningPoints[i];
        const double to = turningPoints[i + 1];
        samples.insert(samples.end(), {from, from});
        for (int k = 1; k <= between; ++k) {
            // With three points between, the steps are quarters of whole numbers, which a double
            // holds exactly.
            samples.push_back(from + (to - from) * k / (between + 1));
        }
    }
    samples.push_back(turningPoints.back());
    return samples;
}

// The hand count of the worked example of ASTM E1049, sampled or not.
TEST(Rainflow, CountsTheWorkedExampleOfAstmE1049) {
    const std::vector<double> history = {-2, 1, -3, 5, -1, 3, -4, 4, -2};
    const std::map<double, double> byHand = {{3, 0.5}, {4, 1.5}, {6, 0.5}, {8, 1}, {9, 0.5}};
    EXPECT_EQ(CountByRange(history), byHand);
    EXPECT_EQ(CountByRange(Sampled(history, 3)), byHand);
}

TEST(Rainflow, CountsTheTurningPointsOfASampledHistory) {
    std::vector<Util::CCycle3> cycles;
    Util::Rainflow3({0, 0, 1, 2, 0}, cycles);
    // The fields are amplitude, mean and count. The turning points are 0, 2, 0, so the rise and
    // the fall each count as half a cycle.
    EXPECT_THAT(cycles, ElementsAre(FieldsAre(1, 1, 0.5), FieldsAre(1, 1, 0.5)));
    Util::Rainflow3({0, 2, 2, 0}, cycles);
    EXPECT_THAT(cycles, ElementsAre(FieldsAre(1, 1, 0.5), FieldsAre(1, 1, 0.5)));
    // The swing from 2 to 8 lies within the larger one and closes as a full cycle of amplitude 3;
    // what remains, 0 to 10 and back, gives two halves.
    Util::Rainflow3({0, 10, 10, 2, 8, 8, 0}, cycles);
    EXPECT_THAT(cycles,
                ElementsAre(FieldsAre(3, 5, 1), FieldsAre(5, 5, 0.5), FieldsAre(5, 5, 0.5)));
    Util::Rainflow3({4, 4}, cycles);
    // A constant history has no cycles, and the results of the previous call are gone.
    EXPECT_TRUE(cycles.empty());

    // Ten periods of a sine of amplitude 5, twenty samples a period: the turning points are 0, 5,
    // -5, ... 5, -5, 0, which count as 19 half cycles of amplitude 5 and two of 2.5.
    std::vector<double> sine;
    for (int k = 0; k <= 200; ++k) {
        sine.push_back(5 * std::sin(pi * k / 10));
    }
    Util::Rainflow3(sine, cycles);
    double atFive = 0;
    double atHalf = 0;
    for (const Util::CCycle3& cycle : cycles) {
        // Samples of the sine carry rounding errors, so the amplitudes are compared with a
        // tolerance. The counts are halves, which add up exactly.
        if (std::abs(cycle.amplitude - 5) < 1e-9) atFive += cycle.count;
        if (std::abs(cycle.amplitude - 2.5) < 1e-9) atHalf += cycle.count;
    }
    EXPECT_EQ(atFive, 9.5);
    EXPECT_EQ(atHalf, 1);
    EXPECT_EQ(cycles.size(), 21U);
}

// A missing value between the extremes must show in the result, since a count that skipped it
// would look complete.
TEST(Rainflow, NeverHidesAGapInTheHistory) {
    std::vector<Util::CCycle3> cycles;
    Util::Rainflow3({0, 100, NaNQuiet(), -100, 0}, cycles);
    EXPECT_THAT(cycles,
                testing::Contains(testing::Field(&Util::CCycle3::amplitude, testing::IsNan())));
}

TEST(Rainflow, CarriesTheTimesAlong) {
    // The vector starts with one entry to show that the call replaces what it is given.
    std::vector<Util::CCycle5> cycles(1);
    Util::Rainflow5({0, 2, 1, 3, 0}, {10, 11, 13, 16, 20}, cycles);
    // After amplitude, mean and count come the start time and the period, which is twice the time
    // between the two turning points. The swing from 2 to 1 runs from 11 to 13, which gives 4; the
    // rise from 0 to 3 runs from 10 to 16, which gives 12.
    EXPECT_THAT(cycles, ElementsAre(FieldsAre(0.5, 1.5, 1, 11, 4), FieldsAre(1.5, 1.5, 0.5, 10, 12),
                                    FieldsAre(1.5, 1.5, 0.5, 16, 8)));
    // Values and times must be equal in number.
    EXPECT_THROW(Util::Rainflow5({0, 1}, {0}, cycles), std::invalid_argument);

    // A turning point keeps its own time; of a run of equal points, that of the first.
    Util::Rainflow5({0, 1, 2, 2, 0, 0}, {0, 1, 2, 3, 4, 5}, cycles);
    EXPECT_THAT(cycles, ElementsAre(FieldsAre(1, 1, 0.5, 0, 4), FieldsAre(1, 1, 0.5, 2, 4)));
}

}  // namespace
}  // namespace Korva
