#include "kvutil/numerics/private/ExpressionProgram.h"

#include <cmath>
#include <limits>
#include <numbers>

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

/// `std::pow`, but several times faster for the powers of which engineering formulae are made.
double Power(double base, double exponent) {
    if (exponent == 2) return base * base;
    if (std::numeric_limits<long double>::digits >= 64 && (exponent == 3 || exponent == 4)) {
        const long double square = static_cast<long double>(base) * base;
        const long double power = square * (exponent == 3 ? base : square);
        // Away from a tie between two doubles, `std::pow` is sure to round the same way.
        constexpr long double kMargin = 1.125;
        const auto rounded = static_cast<double>(power);
        if (static_cast<double>(rounded + (power - rounded) * kMargin) == rounded) return rounded;
    }
    return std::pow(base, exponent);
}

}  // namespace

// The domain tests are written to let NaN through.
double Program::Apply(Code operation, double a, double b, bool& outsideDomain) {
    const auto outside = [&outsideDomain] {
        outsideDomain = true;
        return 0.0;
    };
    // clang-format off
    switch (operation) {
        case Code::Add:         return a + b;
        case Code::Subtract:    return a - b;
        case Code::LogAdd:      return ToDecibels(FromDecibels(a) + FromDecibels(b));
        case Code::LogSubtract: return ToDecibels(FromDecibels(a) - FromDecibels(b));
        case Code::Multiply:    return a * b;
        case Code::Divide:      return a / b;
        case Code::Power:       return Power(a, b);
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
        case Code::Sign:        return (a > 0) - (a < 0);
        case Code::Min:         return b < a ? b : a;
        case Code::Max:         return b > a ? b : a;
        case Code::Atan2:       return std::atan2(a, b);
        case Code::Number:
        case Code::Symbol:
        case Code::Open:
        case Code::Close:       break;
    }
    // clang-format on
    return 0;
}

Program::Program(const std::vector<CSymbol>& symbols) : m_symbolCount(symbols.size()) {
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
    if (m_isConstant[a] && m_isConstant[b]) {
        bool outsideDomain = false;
        const double value = Apply(operation, m_cells[a], m_cells[b], outsideDomain);
        if (!outsideDomain) return AddConstant(value);  // else every run must report it
    }
    const Cell result = AddCell(0, false);
    m_steps.push_back({operation, a, b, result});
    return result;
}

void Program::SetSymbol(std::size_t index, double value) {
    if (index < m_symbolCount) m_cells[index] = value;
}

}  // namespace Korva::Util::Expression
