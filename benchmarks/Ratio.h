#pragma once

#include <algorithm>
#include <chrono>
#include <limits>

#include <benchmark/benchmark.h>

namespace Korva::Benchmarks {

/// The wall-clock seconds that one call of `work` takes.
template <class Work>
double Seconds(Work&& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

/// Runs `subject` and `baseline` in turn and reports the counter "ratio": the subject's best time
/// over the baseline's. Taking turns keeps the figure steady on a busy machine.
template <class Subject, class Baseline>
void ReportRatio(benchmark::State& state, Subject&& subject, Baseline&& baseline) {
    double subjectSeconds = std::numeric_limits<double>::infinity();
    double baselineSeconds = subjectSeconds;
    for ([[maybe_unused]] auto iteration : state) {
        subjectSeconds = std::min(subjectSeconds, Seconds(subject));
        baselineSeconds = std::min(baselineSeconds, Seconds(baseline));
    }
    state.counters["ratio"] = subjectSeconds / baselineSeconds;
    state.counters["subject_s"] = subjectSeconds;
    state.counters["baseline_s"] = baselineSeconds;
}

}  // namespace Korva::Benchmarks
