/*
 * Finds the peak response of damped oscillators, one per period, to a ground acceleration record,
 * and looks up the names of the result kinds in a table. SpectralValues checks its input, then has
 * PeakResponse march an ExactStep through the record from rest. The motion left at the last sample
 * goes to MaxFreeResponse, which takes the ground as still from then on, so an oscillator that
 * peaks after the record ends is still caught.
 */
#include "kvutil/numerics/ResponseSpectrum.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <limits>
#include <numbers>
#include <span>
#include <string_view>

#include "kvutil/numerics/private/Require.h"
#include "kvutil/platform/Characters.h"

namespace Korva {
namespace {

using Numerics::Require;
using std::numbers::pi;

struct OutputTexts {
    SpecOutput output;
    const wchar_t* name;
    const wchar_t* label;
    std::array<std::wstring_view, 2> shortNames;
};

// clang-format off
constexpr OutputTexts kOutputs[] = {
    {SpecOutput::DISPLACEMENT,    L"DISPLACEMENT",    L"Displacement",    {L"DISP"}},
    {SpecOutput::VELOCITY,        L"VELOCITY",        L"Velocity",        {L"VEL"}},
    {SpecOutput::PSEUDO_VELOCITY, L"PSEUDO_VELOCITY", L"Pseudo velocity", {L"PSEUDO_VEL"}},
    {SpecOutput::ACCELERATION,    L"ACCELERATION",    L"Acceleration",    {L"ACC", L"ACCEL"}},
    {SpecOutput::PSEUDO_ACCELERATION, L"PSEUDO_ACCELERATION", L"Pseudo acceleration",
                                                                {L"PSEUDO_ACC", L"PSEUDO_ACCEL"}},
};
// clang-format on

OutputTexts TextsOf(SpecOutput output) {
    const OutputTexts* row = std::ranges::find(kOutputs, output, &OutputTexts::output);
    return row != std::end(kOutputs) ? *row : OutputTexts{output, L"", L"", {}};
}

struct Motion {
    double displacement = 0;
    double velocity = 0;
};

struct Peaks {
    double displacement = 0;
    double velocity = 0;
    double acceleration = 0;

    void Include(const Peaks& other) {
        Raise(displacement, other.displacement);
        Raise(velocity, other.velocity);
        Raise(acceleration, other.acceleration);
    }

    /// Unlike `std::max`, this never hides a NaN behind an earlier peak.
    static void Raise(double& peak, double value) {
        // Comparisons with NaN are false, so the negated test lets it through: after a peak of 3,
        // NaN replaces the 3, where a test for value > peak would keep it.
        if (!(std::abs(value) <= peak)) peak = std::abs(value);
    }
};

/// The exact solution of x" + 2ζωx' + ω²x = -a(t) over a step of length h in which a(t) is linear
/// (Nigam and Jennings, 1968).
class ExactStep {
public:
    // Needs omega and h above 0 and zeta in [0, 1), since omega, h and s are divisors. The
    // coefficients depend on nothing else, so one object serves every sub-step of a period.
    ExactStep(double omega, double zeta, double h) {
        const double s = std::sqrt(1 - zeta * zeta);
        const double dampedOmega = omega * s;
        const double decay = std::exp(-zeta * omega * h);
        const double sine = std::sin(dampedOmega * h);
        const double cosine = std::cos(dampedOmega * h);
        m_a11 = decay * (cosine + zeta / s * sine);
        m_a12 = decay * sine / dampedOmega;
        m_a21 = -omega * omega * m_a12;
        m_a22 = decay * (cosine - zeta / s * sine);

        const double p = 1 / (omega * omega);
        const double q = 1 / (omega * omega * h);
        const double r = 2 * zeta / (omega * omega * omega * h);
        const double f = (2 * zeta * zeta - 1) * q;
        const double g = zeta / omega + f;
        const double c = zeta * omega * decay * cosine + dampedOmega * decay * sine;
        // The b terms weigh the ground acceleration at the two ends of the step. Under a constant
        // a they add up to the static answer: m_b11 + m_b12 equals -(1 - m_a11) / ω², so a damped
        // displacement settles at -a / ω².
        m_b11 = m_a12 * g + (r + p) * decay * cosine - r;
        m_b12 = -m_a12 * f - decay * cosine * r + r - p;
        m_b21 = m_a22 * g - c * (r + p) + q;
        m_b22 = c * r - m_a22 * f - q;
    }

    /// The ground acceleration runs from `a0` to `a1`.
    Motion Advance(Motion from, double a0, double a1) const {
        return {m_a11 * from.displacement + m_a12 * from.velocity + m_b11 * a0 + m_b12 * a1,
                m_a21 * from.displacement + m_a22 * from.velocity + m_b21 * a0 + m_b22 * a1};
    }

private:
    double m_a11, m_a12, m_a21, m_a22;
    double m_b11, m_b12, m_b21, m_b22;
};

void RequireDamping(double damping) {
    Require(0 <= damping && damping < 1, "the damping ratio must lie in [0, 1)");
}

bool IsPositiveAndFinite(double value) {
    return value > 0 && std::isfinite(value);
}

// ExactStep is exact at any length; sub-steps are there to catch peaks between samples. A time
// step of 0.02 and a period of 0.06 give trunc(3.33) + 1 = 4 sub-steps of 0.005. The count stays a
// double so that SpectralValues can compare it with the largest int before the cast.
double SubStepCount(double timeStep, double period) {
    constexpr double kLongestStep = 0.1;  // periods
    return std::trunc(timeStep / (kLongestStep * period)) + 1;
}

Peaks PeakResponse(std::span<const double> record, double timeStep, int subSteps, double omega,
                   double damping) {
    const ExactStep step(omega, damping, timeStep / subSteps);
    Peaks peaks;
    Motion motion;
    // Nothing is rounded to zero, however small: the response is linear in the record, so a record
    // scaled by any factor gives peaks scaled by the same factor.
    double previous = record.front();
    for (const double sample : record.subspan(1)) {
        double ground = previous;
        for (int i = 1; i <= subSteps; ++i) {
            // Each sub-step's end from the sample, not from a running sum, so the last is the
            // sample.
            const double next =
                i == subSteps ? sample : previous + (sample - previous) * i / subSteps;
            motion = step.Advance(motion, ground, next);
            ground = next;
            // By the equation of motion this is the absolute acceleration, ground included, with
            // its sign turned, which Include drops. It has no ground term, so it does not jump
            // when the record stops.
            const double acceleration =
                2 * damping * omega * motion.velocity + omega * omega * motion.displacement;
            peaks.Include({motion.displacement, motion.velocity, acceleration});
        }
        previous = sample;
    }

    Peaks afterwards;
    MaxFreeResponse(omega, damping, motion.displacement, motion.velocity, afterwards.displacement,
                    afterwards.velocity, afterwards.acceleration);
    peaks.Include(afterwards);
    return peaks;
}

/// The first of the turning points that lie every π from `phase`. One at the very start must not
/// be lost to rounding.
double FirstTurningPoint(double phase) {
    constexpr double kRounding = 1e-14;
    const double first = std::fmod(phase, pi);
    // An oscillator let go from rest turns at the very start, where the phase is π and fmod may
    // give a hair less than π. Used as it is, that would pick the next peak, which at 5% damping
    // is only 0.85 of the first.
    return first > pi - kRounding ? 0 : first;
}

}  // namespace

CString SpecName(SpecOutput output) {
    return TextsOf(output).name;
}

CString SpecLabel(SpecOutput output) {
    return TextsOf(output).label;
}

bool SpecID(const CString& text, SpecOutput& output, const SpecOutput& fallback) {
    output = fallback;
    // Empty text means the fallback and succeeds. The test has to precede the loop, because rows
    // with one short name hold an empty second one that it could match.
    if (text.IsEmpty()) return true;
    const auto matches = [&text](std::wstring_view name) {
        return Platform::EqualsNoCase(text, name);
    };
    for (const OutputTexts& row : kOutputs) {
        if (matches(row.name) || std::ranges::any_of(row.shortNames, matches)) {
            output = row.output;
            return true;
        }
    }
    return false;
}

void SpectralValues(const double* record, double timeStep, int numSamples, const double* periods,
                    int numPeriods, double damping, double* displacement, double* velocity,
                    double* pseudoVelocity, double* acceleration, double* pseudoAcceleration) {
    if (numPeriods < 1) return;
    Require(record != nullptr && numSamples >= 1, "the record must hold a sample");
    Require(IsPositiveAndFinite(timeStep), "the time step must be positive");
    RequireDamping(damping);
    Require(periods != nullptr, "the periods are missing");
    // All periods are checked before the first result is written, so a bad one late in the list
    // does not leave the arrays half filled.
    for (int j = 0; j < numPeriods; ++j) {
        Require(IsPositiveAndFinite(periods[j]), "every period must be positive");
        Require(SubStepCount(timeStep, periods[j]) <= std::numeric_limits<int>::max(),
                "a period is too short for the time step");
    }

    const std::span samples(record, static_cast<std::size_t>(numSamples));
    for (int j = 0; j < numPeriods; ++j) {
        const double omega = 2 * pi / periods[j];
        const int subSteps = static_cast<int>(SubStepCount(timeStep, periods[j]));
        const Peaks peaks = PeakResponse(samples, timeStep, subSteps, omega, damping);
        if (displacement) displacement[j] = peaks.displacement;
        if (velocity) velocity[j] = peaks.velocity;
        // The pseudo values are the displacement peak times ω and ω², not peaks of their own: a
        // period of 0.5 makes ω 12.57, so a displacement of 0.01 gives 0.126 and 1.58.
        if (pseudoVelocity) pseudoVelocity[j] = peaks.displacement * omega;
        if (acceleration) acceleration[j] = peaks.acceleration;
        if (pseudoAcceleration) pseudoAcceleration[j] = peaks.displacement * omega * omega;
    }
}

void MaxFreeResponse(double omega, double damping, double initialDisplacement,
                     double initialVelocity, double& displacement, double& velocity,
                     double& acceleration) {
    Require(IsPositiveAndFinite(omega), "the circular frequency must be positive");
    RequireDamping(damping);

    // With θ = ωd·t, the displacement is ±amplitude · exp(-θ·ζ/s) · cos(θ - φ). Each derivative
    // multiplies it by ω and moves its turning points on by ψ.
    const double s = std::sqrt(1 - damping * damping);
    const double sinePart = (damping * omega * initialDisplacement + initialVelocity) / (s * omega);
    const double amplitude = std::hypot(sinePart, initialDisplacement);
    // Only magnitudes are returned, so atan may lose the quadrant: half a turn in φ just flips the
    // sign. With no displacement there is no quotient to take, and φ is a quarter turn.
    const double phi =
        initialDisplacement != 0 ? std::atan(sinePart / initialDisplacement) : pi / 2;
    const double psi = std::atan2(s, damping);

    const auto peak = [&](int derivative) {
        const double theta = FirstTurningPoint(phi + pi / 2 + (derivative + 1) * psi);
        // The decay makes the first turning point the highest, and there the cosine has the
        // magnitude sin ψ = s. The starting values are not considered, though an initial velocity
        // can exceed the peak found here; PeakResponse has them already from its last sub-step.
        return amplitude * s * std::exp(-theta * damping / s);
    };
    displacement = peak(0);
    velocity = peak(1) * omega;
    acceleration = peak(2) * omega * omega;
}

}  // namespace Korva
