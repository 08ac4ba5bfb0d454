#include "kvutil/numerics/private/ExpressionProgram.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <numbers>
#include <utility>

namespace Korva::Util::Expression {
namespace {

using First = Program::First;
using Then = Program::Then;

constexpr double kRightAngle = std::numbers::pi / 2;
constexpr double kRightAngleInDegrees = 90;

double FromDecibels(double level) {
    return std::pow(10.0, level / 10);
}

double ToDecibels(double power) {
    return 10 * std::log10(power);
}

/// x^3 or x^4 in the 64 bits of `long double`, and false where that may round otherwise than
/// `std::pow`, or where the type has fewer bits.
[[gnu::always_inline]] inline bool ExtendedPower(double base, bool cube, double& result) {
    if (std::numeric_limits<long double>::digits < 64) return false;
    const long double square = static_cast<long double>(base) * base;
    const long double power = square * (cube ? base : square);
    result = static_cast<double>(power);
    // Away from a tie between two doubles, `std::pow` is sure to round the same way.
    constexpr long double kMargin = 1.125;
    return static_cast<double>(result + (power - result) * kMargin) == result;
}

// The fused powers. With p = fl(x * x) and h = fl(p * x), the exact cube is h + e, where
// e = (x * x - p) * x + (p * x - h): the two rounding errors are exact by fused multiply-adds, and
// e is rounded once, within 2^-53 of itself. The fourth power is alike, with h = fl(p * p) and
// e = 2p (x * x - p) + (p * p - h), leaving out (x * x - p)^2, which is below 2^-105 of h.
//
// So the exact power lies within [h + kNarrow * e, h + kWide * e]. Where both ends of that span
// round to one double, no midpoint between doubles lies in it, and that double is the correctly
// rounded power. The span also keeps the exact power at least 1/8 of its distance from that
// double away from the midpoint, with room to spare: kWide is above 1.125 for a double that is
// h, and kNarrow below 0.9 for one that is h's neighbour. The extended power, whose error is
// below 2^-9 of the gap between doubles, then accepts the same double, so both ways give the
// same bits. The extended way, or `std::pow`, takes the rest, some 13%.
constexpr double kNarrow = 0.89;
constexpr double kWide = 1.15;

/// Bases whose powers and rounding errors are all normal doubles.
constexpr double kLeastFusedBase = 0x1p-200;
constexpr double kGreatestFusedBase = 0x1p200;

[[gnu::always_inline]] inline bool CanFuse(double base) {
    const double magnitude = std::abs(base);
    return magnitude > kLeastFusedBase && magnitude < kGreatestFusedBase;  // false for NaN
}

/// Rounds `power` + `error`, as found above, if it can be sure how.
[[gnu::always_inline]] inline bool RoundFused(double power, double error, double& rounded) {
    rounded = std::fma(error, kWide, power);
    return rounded == std::fma(error, kNarrow, power);
}

// Only for functions that are built for the fused multiply-add.
[[gnu::always_inline]] inline bool InlineFusedCube(double base, double& power) {
    if (!CanFuse(base)) return false;
    const double square = base * base;
    const double squareError = std::fma(base, base, -square);
    const double cube = square * base;
    return RoundFused(cube, std::fma(squareError, base, std::fma(square, base, -cube)), power);
}

[[gnu::always_inline]] inline bool InlineFusedFourthPower(double base, double& power) {
    if (!CanFuse(base)) return false;
    const double square = base * base;
    const double squareError = std::fma(base, base, -square);
    const double fourth = square * square;
    const double error = std::fma(square + square, squareError, std::fma(square, square, -fourth));
    return RoundFused(fourth, error, power);
}

First FirstOf(Code operation) {
    // clang-format off
    switch (operation) {
        case Code::Add:      return First::Add;
        case Code::Subtract: return First::Subtract;
        case Code::Multiply: return First::Multiply;
        case Code::Divide:   return First::Divide;
        case Code::Power:    return First::Power;
        default:             return First::Function;
    }
    // clang-format on
}

/// The power by an exponent that the program knows.
First PowerBy(double exponent) {
    if (exponent == 2) return First::Square;
    if (exponent == 3) return First::Cube;
    if (exponent == 4) return First::FourthPower;
    return First::Power;
}

/// The second operation of a pair, which takes the value of the first on its left or its right.
/// A sum or a product takes it first either way, as the evaluator has always done.
Then ThenOf(Code operation, bool valueOnLeft) {
    // clang-format off
    switch (operation) {
        case Code::Add:      return Then::Add;
        case Code::Subtract: return valueOnLeft ? Then::Subtract : Then::SubtractFrom;
        case Code::Multiply: return Then::Multiply;
        case Code::Divide:   return valueOnLeft ? Then::Divide : Then::DivideInto;
        default:             return Then::Nothing;
    }
    // clang-format on
}

// The domain tests are written to let NaN through, and no function hides one: sign, min and max
// of a NaN are NaN, as the rest are.
double Apply(Code operation, double a, double b, CEvaluate::ErrorCode& error) {
    const auto outside = [&error] {
        error = CEvaluate::kOutsideDomain;
        return 0.0;
    };
    // clang-format off
    switch (operation) {
        case Code::LogAdd:      return ToDecibels(FromDecibels(a) + FromDecibels(b));
        case Code::LogSubtract: return ToDecibels(FromDecibels(a) - FromDecibels(b));
        case Code::Sqrt:        return a < 0 ? outside() : std::sqrt(a);
        case Code::Abs:         return std::abs(a);
        case Code::Exp:         return std::exp(a);
        case Code::Ln:          return a <= 0 ? outside() : std::log(a);
        case Code::Log:         return a <= 0 ? outside() : std::log10(a);
        case Code::Sin:         return std::sin(a);
        case Code::Cos:         return std::cos(a);
        case Code::Tan:         return std::tan(a);
        case Code::Asin:        return std::abs(a) > 1 ? outside() : std::asin(a);
        case Code::Acos:        return std::abs(a) > 1 ? outside() : std::acos(a);
        case Code::Atan:        return std::atan(a);
        case Code::Sinh:        return std::sinh(a);
        case Code::Cosh:        return std::cosh(a);
        case Code::Tanh:        return std::tanh(a);
        case Code::Asinh:       return std::asinh(a);
        case Code::Acosh:       return a < 1 ? outside() : std::acosh(a);
        case Code::Atanh:       return std::abs(a) >= 1 ? outside() : std::atanh(a);
        case Code::Radians:     return a * kRightAngle / kRightAngleInDegrees;
        case Code::Degrees:     return a * kRightAngleInDegrees / kRightAngle;
        case Code::Floor:       return std::floor(a);
        case Code::Ceil:        return std::ceil(a);
        case Code::Sign:        return std::isnan(a) ? a : (a > 0) - (a < 0);
        case Code::Min:         return std::isnan(b) || b < a ? b : a;
        case Code::Max:         return std::isnan(b) || b > a ? b : a;
        case Code::Atan2:       return std::atan2(a, b);
        default:                return 0;  // the arithmetic has a `First` of its own
    }
    // clang-format on
}

}  // namespace

[[gnu::noinline]] double ExactCube(double base) {
    double power;
    return ExtendedPower(base, true, power) ? power : std::pow(base, 3.0);
}

[[gnu::noinline]] double ExactFourthPower(double base) {
    double power;
    return ExtendedPower(base, false, power) ? power : std::pow(base, 4.0);
}

[[gnu::target("fma")]] bool FusedCube(double base, double& power) {
    return InlineFusedCube(base, power);
}

[[gnu::target("fma")]] bool FusedFourthPower(double base, double& power) {
    return InlineFusedFourthPower(base, power);
}

namespace {

using Step = Program::Step;
using Kernel = Program::Kernel;

template <Then kThen>
[[gnu::always_inline]] inline double Combine(double value, double c) {
    // clang-format off
    if constexpr (kThen == Then::Nothing)           return value;
    else if constexpr (kThen == Then::Add)          return value + c;
    else if constexpr (kThen == Then::Subtract)     return value - c;
    else if constexpr (kThen == Then::Multiply)     return value * c;
    else if constexpr (kThen == Then::Divide)       return value / c;
    else if constexpr (kThen == Then::SubtractFrom) return c - value;
    else                                            return c / value;
    // clang-format on
}

template <bool kFused>
[[gnu::always_inline]] inline double Cube(double base) {
    double power;
    if constexpr (kFused) {
        if (InlineFusedCube(base, power)) [[likely]] {
            return power;
        }
    } else {
        if (ExtendedPower(base, true, power)) return power;
    }
    return ExactCube(base);
}

template <bool kFused>
[[gnu::always_inline]] inline double FourthPower(double base) {
    double power;
    if constexpr (kFused) {
        if (InlineFusedFourthPower(base, power)) [[likely]] {
            return power;
        }
    } else {
        if (ExtendedPower(base, false, power)) return power;
    }
    return ExactFourthPower(base);
}

/// a^b as `std::pow` gives it, faster for the powers of which formulae are made.
template <bool kFused>
[[gnu::always_inline]] inline double Power(double base, double exponent) {
    if (exponent == 2) return base * base;
    if (exponent == 3) return Cube<kFused>(base);
    if (exponent == 4) return FourthPower<kFused>(base);
    return std::pow(base, exponent);
}

template <First kFirst, bool kFused>
[[gnu::always_inline]] inline double FirstValue(const double* cells, const Step& step,
                                                CEvaluate::ErrorCode& error) {
    const double a = cells[step.a];
    // clang-format off
    if constexpr (kFirst == First::Add)              return a + cells[step.b];
    else if constexpr (kFirst == First::Subtract)    return a - cells[step.b];
    else if constexpr (kFirst == First::Multiply)    return a * cells[step.b];
    else if constexpr (kFirst == First::Divide)      return a / cells[step.b];
    else if constexpr (kFirst == First::Square)      return a * a;
    else if constexpr (kFirst == First::Cube)        return Cube<kFused>(a);
    else if constexpr (kFirst == First::FourthPower) return FourthPower<kFused>(a);
    else if constexpr (kFirst == First::Power)       return Power<kFused>(a, cells[step.b]);
    else                                     return Apply(step.operation, a, cells[step.b], error);
    // clang-format on
}

template <First kFirst, Then kThen>
double RunStep(const double* cells, const Step& step, CEvaluate::ErrorCode& error) {
    return Combine<kThen>(FirstValue<kFirst, false>(cells, step, error), cells[step.c]);
}

template <First kFirst, Then kThen>
[[gnu::target("fma")]] double RunFusedStep(const double* cells, const Step& step,
                                           CEvaluate::ErrorCode& error) {
    return Combine<kThen>(FirstValue<kFirst, true>(cells, step, error), cells[step.c]);
}

constexpr std::size_t kFirstCount = static_cast<std::size_t>(First::Function) + 1;
constexpr std::size_t kThenCount = static_cast<std::size_t>(Then::DivideInto) + 1;

constexpr std::size_t KernelIndex(First first, Then then) {
    return static_cast<std::size_t>(first) * kThenCount + static_cast<std::size_t>(then);
}

template <bool kFused, std::size_t kIndex>
constexpr Kernel KernelAt() {
    constexpr First first = static_cast<First>(kIndex / kThenCount);
    constexpr Then then = static_cast<Then>(kIndex % kThenCount);
    constexpr bool powers =
        first == First::Cube || first == First::FourthPower || first == First::Power;
    if constexpr (kFused && powers) return &RunFusedStep<first, then>;
    return &RunStep<first, then>;
}

/// The kernels by `KernelIndex`, with the fused powers where `kFused`.
template <bool kFused, std::size_t... kIndex>
constexpr std::array<Kernel, sizeof...(kIndex)> MakeKernels(std::index_sequence<kIndex...>) {
    return {KernelAt<kFused, kIndex>()...};
}

constexpr auto kPlainKernels =
    MakeKernels<false>(std::make_index_sequence<kFirstCount * kThenCount>());
constexpr auto kFusedKernels =
    MakeKernels<true>(std::make_index_sequence<kFirstCount * kThenCount>());

}  // namespace

void Program::SetKernel(Step& step) const {
    step.kernel = (m_fused ? kFusedKernels : kPlainKernels)[KernelIndex(step.first, step.then)];
}

double Program::RunSteps(CEvaluate::ErrorCode& error) {
    double* const cells = m_cells.data();
    double value = 0;
    for (const Step& step : m_steps) {
        value = step.kernel(cells, step, error);
        cells[step.result] = value;
    }
    // Not read back from memory, which would wait for the store just made.
    return m_resultIsLastStep ? value : cells[m_result];
}

void Program::Reset(const std::vector<CSymbol>& symbols, std::size_t tokens) {
    m_symbolCount = symbols.size();
    m_steps.clear();
    m_result = 0;
    m_resultIsLastStep = false;
    m_fused = __builtin_cpu_supports("fma") != 0;
    // No token adds more than one cell.
    m_cellCount = 0;
    m_cells.resize(std::max(m_cells.size(), symbols.size() + tokens));
    m_isConstant.resize(m_cells.size());
    m_steps.reserve(tokens);
    for (const CSymbol& symbol : symbols) {
        AddCell(symbol.value, false);
    }
}

Program::Cell Program::AddStep(Code operation, Cell a, Cell b) {
    Step step{nullptr, a, b, 0, AddCell(0, false), operation, FirstOf(operation), Then::Nothing};
    if (step.first == First::Power && m_isConstant[b]) step.first = PowerBy(m_cells[b]);
    SetKernel(step);
    if (m_isConstant[a] && m_isConstant[b]) {
        CEvaluate::ErrorCode error = CEvaluate::kNoError;
        m_cells[step.result] = step.kernel(m_cells.data(), step, error);
        m_isConstant[step.result] = error == CEvaluate::kNoError;  // else every run must report it
    }
    if (m_isConstant[step.result]) return step.result;

    // Each step's value is an operand of one later step alone, so when that is the next, the two
    // can be one.
    if (!m_steps.empty() && ThenOf(operation, true) != Then::Nothing && a != b) {
        Step& last = m_steps.back();
        if (last.then == Then::Nothing && (a == last.result || b == last.result)) {
            const bool valueOnLeft = a == last.result;
            last.then = ThenOf(operation, valueOnLeft);
            last.c = valueOnLeft ? b : a;
            last.result = step.result;
            SetKernel(last);
            return step.result;
        }
    }
    m_steps.push_back(step);
    return step.result;
}

void Program::SetSymbol(std::size_t index, double value) {
    if (index < m_symbolCount) m_cells[index] = value;
}

}  // namespace Korva::Util::Expression
