// CEvaluate::Value against muParser on the same expressions. The ratio should stay below 1, and
// the allocations at 0. Then CEvaluate::Parse of a short text against one Value of it: a text
// is parsed once and evaluated often, but parsing must still be cheap enough for a table of
// expressions to be parsed as the user types; the ratio should stay below 50.

#include <cmath>
#include <cstdlib>
#include <new>

#include <muParser.h>

#include "Ratio.h"
#include "kvutil/numerics/Evaluate.h"
#include "kvutil/platform/Unicode.h"

namespace {

using namespace Korva;

thread_local int allocations = 0;

void Value(benchmark::State& state, const char* expression, double x = 0.83) {
    constexpr int kEvaluations = 20000;
    struct {
        const char* name;
        double value;
    } symbols[] = {{"a", 1.7}, {"b", 0.31}, {"c", 12.9}, {"x", x}};

    Util::CEvaluate ours;
    CString text = Platform::FromUtf8(expression);
    ours.Parse(text);
    mu::Parser baseline;
    for (auto& symbol : symbols) {
        ours.AddSymbol(Platform::FromUtf8(symbol.name), symbol.value);
        baseline.DefineVar(symbol.name, &symbol.value);
    }
    baseline.SetExpr(expression);

    allocations = 0;
    const double value = ours.Value();
    const int allocationsOfValue = allocations;
    state.counters["allocations"] = allocationsOfValue;
    if (std::abs(value / baseline.Eval() - 1) > 1e-13) {
        return state.SkipWithError("the values differ");
    }

    const auto repeated = [](auto evaluate) {
        return [evaluate] {
            for (int i = 0; i < kEvaluations; ++i) {
                benchmark::DoNotOptimize(evaluate());
            }
        };
    };
    Benchmarks::ReportRatio(state, repeated([&] { return ours.Value(); }),
                            repeated([&] { return baseline.Eval(); }));
}

void ParseOverValue(benchmark::State& state, const char* expression) {
    constexpr int kParses = 20000;
    const CString text = Platform::FromUtf8(expression);
    Util::CEvaluate parsed;
    CString copy = text;
    parsed.Parse(copy);
    parsed.AddSymbol(L"x", 0.83);

    Util::CEvaluate parser;
    Benchmarks::ReportRatio(
        state,
        [&] {
            for (int i = 0; i < kParses; ++i) {
                CString input = text;
                benchmark::DoNotOptimize(parser.Parse(input));
            }
        },
        [&] {
            for (int i = 0; i < kParses; ++i) {
                benchmark::DoNotOptimize(parsed.Value());
            }
        });
}

BENCHMARK_CAPTURE(ParseOverValue, increment, "x+1");
BENCHMARK_CAPTURE(Value, linear, "2*x+1");
// Unlike the baseline's x*x*x, our cube is rounded once: with a fused multiply-add it is checked
// in a few steps, and some 13% of bases, those whose cube lies near a midpoint between two
// doubles, take a slower way, most of them `std::pow`.
BENCHMARK_CAPTURE(Value, bare_cube, "x^3");
BENCHMARK_CAPTURE(Value, bare_cube_near_a_midpoint, "x^3", 0x1.ff78e7fd797bep+0);
BENCHMARK_CAPTURE(Value, arithmetic, "(a+b)*(c-x)/(a*b+c)-x/a");
BENCHMARK_CAPTURE(Value, functions, "2*sin(x)+max(a,b)^2");
BENCHMARK_CAPTURE(Value, decay, "exp(-a*x)*cos(c*x)+sqrt(a^2+b^2)");
BENCHMARK_CAPTURE(Value, polynomial, "3*x^4-2*x^3+5*x^2-7*x+1");
BENCHMARK_CAPTURE(Value, second_moment, "b*c^3/12");
BENCHMARK_CAPTURE(Value, deflection, "5*a*c^4/(384*b*x)");
BENCHMARK_CAPTURE(Value, real_power, "0.3*c^(2/3)");

}  // namespace

[[gnu::noinline]] void* operator new(std::size_t size) {
    ++allocations;
    if (void* memory = std::malloc(size)) return memory;
    throw std::bad_alloc();
}

[[gnu::noinline]] void operator delete(void* memory) noexcept {
    std::free(memory);
}

void operator delete(void* memory, std::size_t) noexcept {
    operator delete(memory);
}
