// How the evaluators grow with the number of names: parsing, setting and evaluating 4n names
// against doing so four times with n. Each name is found in constant time, so the ratio should
// stay near 1; a search through the names would make it 4.

#include <string>

#include "Ratio.h"
#include "kvutil/numerics/CondEvaluate.h"
#include "kvutil/numerics/Evaluate.h"

namespace {

using namespace Korva;

constexpr int kFewNames = 16000;
constexpr int kManyNames = 4 * kFewNames;

CString Name(const wchar_t* prefix, int i) {
    return prefix + CString(std::to_wstring(i));
}

/// "v0+v1+...", which has `count` names.
CString SumOfNames(int count) {
    CString text;
    for (int i = 0; i < count; ++i) {
        if (i > 0) text += L'+';
        text += Name(L"v", i);
    }
    return text;
}

/// Times `work(kManyNames)` against four of `work(kFewNames)`.
template <class Work>
void Growth(benchmark::State& state, Work work) {
    Benchmarks::ReportRatio(
        state, [&] { work(kManyNames); },
        [&] {
            for (int i = 0; i < kManyNames / kFewNames; ++i) {
                work(kFewNames);
            }
        });
}

void Parse(benchmark::State& state) {
    Growth(state, [](int count) {
        Util::CEvaluate evaluator;
        CString text = SumOfNames(count);
        benchmark::DoNotOptimize(evaluator.Parse(text));
    });
}

void AddSymbol(benchmark::State& state) {
    Growth(state, [](int count) {
        Util::CEvaluate evaluator;
        for (int i = 0; i < count; ++i) {
            evaluator.AddSymbol(Name(L"V", i), i);
        }
        benchmark::DoNotOptimize(evaluator.NumSymbol());
    });
}

void Conditional(benchmark::State& state) {
    Growth(state, [](int count) {
        Util::CCondEvaluate evaluator;
        for (int i = 0; i < count; ++i) {
            evaluator.AddSymbol(Name(L"v", i), 1);
        }
        const CString sum = SumOfNames(count);
        double value = 0;
        evaluator.EvalExpression(L"if(" + sum + L">0," + sum + L",0)", value, false);
        benchmark::DoNotOptimize(value);
    });
}

BENCHMARK(Parse)->Unit(benchmark::kMillisecond);
BENCHMARK(AddSymbol)->Unit(benchmark::kMillisecond);
BENCHMARK(Conditional)->Unit(benchmark::kMillisecond);

}  // namespace
