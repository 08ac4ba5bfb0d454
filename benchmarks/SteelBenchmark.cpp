// Sampling a beam's moment at every sub-span should cost n log n, not n², so that a beam divided
// four times as finely costs little more than four times as much.

#include <vector>

#include "Ratio.h"
#include "kvutil/steel/BeamMoment.h"

namespace {

using namespace Korva;

constexpr int kSubSpans = 16'000;
constexpr double kLength = 12;  // m

/// A beam with the moment of a uniform load, divided into `n` equal sub-spans.
CBeamMoment UniformlyLoaded(int n) {
    constexpr double w = 10e3;  // N/m
    const auto moment = [](double x) { return w * x * (kLength - x) / 2; };
    const auto shear = [](double x) { return w * (kLength / 2 - x); };
    std::vector<double> fractions;
    for (int i = 0; i <= n; ++i) {
        fractions.push_back(static_cast<double>(i) / n);
    }
    CBeamMoment beam(kLength);
    beam.SetSubSpans(fractions);
    for (int i = 0; i < n; ++i) {
        const double a = kLength * fractions[i];
        const double b = kLength * fractions[i + 1];
        beam.SetMoment(i, moment(a), shear(a), moment(b), shear(b));
    }
    beam.Moment(0);  // fits it
    return beam;
}

/// The moment at the middle of each sub-span.
double SampleEverySubSpan(const CBeamMoment& beam) {
    const int n = beam.NumSubSpan();
    double sum = 0;
    for (int i = 0; i < n; ++i) {
        sum += beam.Moment(kLength * (i + 0.5) / n);
    }
    return sum;
}

/// The ratio is the time for 4n sub-spans over that for n: about 4 where a query costs log n, 16
/// where it costs n.
void MomentAlongAFinerBeam(benchmark::State& state) {
    const CBeamMoment coarse = UniformlyLoaded(kSubSpans);
    const CBeamMoment fine = UniformlyLoaded(4 * kSubSpans);
    Benchmarks::ReportRatio(
        state, [&] { benchmark::DoNotOptimize(SampleEverySubSpan(fine)); },
        [&] { benchmark::DoNotOptimize(SampleEverySubSpan(coarse)); });
}
BENCHMARK(MomentAlongAFinerBeam)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
