#include "kvutil/numerics/private/ExpressionProgram.h"

#include <cmath>
#include <memory>
#include <numbers>
#include <span>

namespace Korva::Util::Expression {
namespace {

constexpr double kRightAngle = std::numbers::pi / 2;
constexpr double kRightAngleInDegrees = 90;

double FromDecibels(double level) {
    return std::pow(10.0, level / 10);
}

double ToDecibels(double power) {
    return 10 * std::log10(power);
}

}  // namespace

// The domain tests are written to let NaN through, and no function hides one: sign, min and max
// of a NaN are NaN, as the rest are.
double Program::Apply(Code operation, double a, double b, CEvaluate::ErrorCode& error) {
    const auto outside = [&error] {
        error = CEvaluate::kOutsideDomain;
        return 0.0;
    };
    // clang-format off
    switch (operation) {
        case Code::LogAdd:      return ToDecibels(FromDecibels(a) + FromDecibels(b));
        case Code::LogSubtract: return ToDecibels(FromDecibels(a) - FromDecibels(b));
        case Code::Power:       return std::pow(a, b);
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
        default:                return 0;  // `RunQuickly` has done the rest
    }
    // clang-format on
}

inline void Program::RunStep(const Step& step, CEvaluate::ErrorCode& error) {
    if (double value = 0; RunQuickly(step, value)) return;
    m_cells[step.result] =
        Then(step, Apply(step.operation, m_cells[step.a], m_cells[step.b], error));
}

double Program::RunFrom(const Step* first, CEvaluate::ErrorCode& error) {
    for (const Step& step : std::span(first, std::to_address(m_steps.cend()))) {
        RunStep(step, error);
    }
    return m_cells[m_result];
}

void Program::Reset(const std::vector<CSymbol>& symbols, std::size_t tokens) {
    m_symbolCount = symbols.size();
    m_cells.clear();
    m_isConstant.clear();
    m_steps.clear();
    m_result = 0;
    m_resultIsLastStep = false;
    m_cells.reserve(symbols.size() + tokens);
    m_isConstant.reserve(symbols.size() + tokens);
    m_steps.reserve(tokens);
    for (const CSymbol& symbol : symbols) {
        AddCell(symbol.value, false);
    }
}

Program::Cell Program::AddCell(double value, bool constant) {
    m_cells.push_back(value);
    m_isConstant.push_back(constant);
    return static_cast<Cell>(m_cells.size() - 1);
}

Program::Cell Program::AddConstant(double value) {
    return AddCell(value, true);
}

Program::Cell Program::AddStep(Code operation, Cell a, Cell b) {
    const Step step{operation, a, b, AddCell(0, false)};
    if (m_isConstant[a] && m_isConstant[b]) {
        CEvaluate::ErrorCode error = CEvaluate::kNoError;
        RunStep(step, error);
        m_isConstant[step.result] = error == CEvaluate::kNoError;  // else every run must report it
    }
    if (m_isConstant[step.result]) return step.result;

    // Each step's value is an operand of one later step alone, so when that is the next, the two
    // can be one.
    if (!m_steps.empty() && IsBasic(operation) && a != b) {
        Step& last = m_steps.back();
        if (last.then == kNoOperation && (a == last.result || b == last.result)) {
            last.then = operation;
            last.valueOnLeft = a == last.result;
            last.c = last.valueOnLeft ? b : a;
            last.result = step.result;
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
