// A report writes every cell through `Vesk::StringFrom`, so it should cost little more than printf.

#include <cmath>
#include <cwchar>
#include <random>
#include <vector>

#include "Ratio.h"
#include "kvutil/units/QuantityText.h"

namespace {

using namespace Korva;

constexpr int kNumValues = 20'000;

/// Moments as an analysis gives them: of either sign, over twelve orders of magnitude.
std::vector<double> ComputedValues() {
    std::mt19937 random(1);
    std::uniform_real_distribution<double> mantissa(-10, 10);
    std::vector<double> values;
    for (int i = 0; i < kNumValues; ++i) {
        values.push_back(mantissa(random) * std::pow(10.0, i % 12 - 3));
    }
    return values;
}

/// Round figures as a user types them, many of which lie on a tie.
std::vector<double> TypedValues() {
    std::vector<double> values;
    for (int i = 1; i <= kNumValues; ++i) {
        values.push_back(i * 12.5);
    }
    return values;
}

void EngineeringTextAgainstSwprintf(benchmark::State& state, const std::vector<double>& values,
                                    bool labelled) {
    Data::CUnit units;
    units.SetUnitkNm();
    const Util::CFormat format(units, Dimension::MOMENT, labelled);
    Benchmarks::ReportRatio(
        state,
        [&] {
            for (const double value : values) {
                benchmark::DoNotOptimize(Vesk::StringFrom(value, format));
            }
        },
        [&] {
            wchar_t text[32];
            for (const double value : values) {
                benchmark::DoNotOptimize(std::swprintf(text, std::size(text), L"%.6g", value));
            }
        });
}

BENCHMARK_CAPTURE(EngineeringTextAgainstSwprintf, computed, ComputedValues(), false);
BENCHMARK_CAPTURE(EngineeringTextAgainstSwprintf, typed, TypedValues(), false);
BENCHMARK_CAPTURE(EngineeringTextAgainstSwprintf, labelled, ComputedValues(), true);

}  // namespace
