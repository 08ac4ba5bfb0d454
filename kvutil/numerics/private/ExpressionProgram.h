#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

#include "kvutil/numerics/Evaluate.h"
#include "kvutil/numerics/private/ExpressionToken.h"

namespace Korva::Util::Expression {

/// The powers of which engineering formulae are made, correctly rounded and several times faster
/// than by `std::pow`. False for those that it leaves to `std::pow`.
[[gnu::always_inline]] inline bool SmallPower(double base, double exponent, double& result) {
    if (exponent == 2) {
        result = base * base;
        return true;
    }
    if (std::numeric_limits<long double>::digits < 64 || (exponent != 3 && exponent != 4)) {
        return false;
    }
    const long double square = static_cast<long double>(base) * base;
    const long double power = square * (exponent == 3 ? base : square);
    result = static_cast<double>(power);
    // Away from a tie between two doubles, `std::pow` is sure to round the same way.
    constexpr long double kMargin = 1.125;
    return static_cast<double>(result + (power - result) * kMargin) == result;
}

/// An expression as a flat list of steps over numbered cells, which runs without recursion or
/// allocation. The first cells hold the symbols; the others hold constants and the steps' results.
class Program {
public:
    using Cell = std::uint32_t;

    /// Starts again with only the symbols, keeping the memory, and makes room for `tokens`
    /// constants and steps.
    void Reset(const std::vector<CSymbol>& symbols, std::size_t tokens);

    Cell AddConstant(double value);

    /// Gives the cell of the result. A function of one argument takes it as both `a` and `b`.
    /// What depends on no symbol is worked out at once.
    Cell AddStep(Code operation, Cell a, Cell b);

    void SetResult(Cell cell) {
        m_result = cell;
        m_resultIsLastStep = !m_steps.empty() && m_steps.back().result == cell;
    }

    /// Symbols that are newer than the program play no part in it and are ignored.
    void SetSymbol(std::size_t index, double value);

    /// Sets `error` when a function's argument is outside its domain; never clears it.
    double Run(CEvaluate::ErrorCode& error) {
        // This loop calls nothing, so no registers need saving, which would be a large part of a
        // short expression's time.
        double value = 0;
        for (const Step& step : m_steps) {
            if (!RunQuickly(step, value)) [[unlikely]] {
                return RunFrom(&step, error);
            }
        }
        // Not read back from memory, which would wait for the store just made.
        return m_resultIsLastStep ? value : m_cells[m_result];
    }

private:
    /// One operation, or two: the second, if any, takes the first's value, which never leaves a
    /// register, and the cell `c` (left or right of it as the expression has them). Each is
    /// rounded to double as it would be on its own, so a pair gives exactly what two steps give.
    struct Step {
        Code operation;
        Cell a;
        Cell b;
        Cell result;
        Code then = kNoOperation;
        Cell c = 0;
        bool valueOnLeft = true;
    };

    static constexpr Code kNoOperation = Code::Number;

    static constexpr bool IsBasic(Code operation) {
        return operation == Code::Multiply || operation == Code::Add ||
               operation == Code::Subtract || operation == Code::Divide;
    }

    [[gnu::always_inline]] static double Basic(Code operation, double a, double b) {
        if (operation == Code::Multiply) return a * b;
        if (operation == Code::Add) return a + b;
        if (operation == Code::Subtract) return a - b;
        return a / b;
    }

    /// The value of the second operation of `step`, given that of the first.
    [[gnu::always_inline]] double Then(const Step& step, double value) const {
        if (step.then == kNoOperation) return value;
        const double c = m_cells[step.c];
        return step.valueOnLeft ? Basic(step.then, value, c) : Basic(step.then, c, value);
    }

    /// False for a step that needs `Apply`.
    [[gnu::always_inline]] bool RunQuickly(const Step& step, double& result) {
        const double a = m_cells[step.a];
        const double b = m_cells[step.b];
        double value;
        if (IsBasic(step.operation)) {
            value = Basic(step.operation, a, b);
        } else if (step.operation != Code::Power || !SmallPower(a, b, value)) {
            return false;
        }
        result = Then(step, value);
        m_cells[step.result] = result;
        return true;
    }

    double RunFrom(const Step* first, CEvaluate::ErrorCode& error);
    void RunStep(const Step& step, CEvaluate::ErrorCode& error);
    static double Apply(Code operation, double a, double b, CEvaluate::ErrorCode& error);

    Cell AddCell(double value, bool constant);

    std::size_t m_symbolCount = 0;
    std::vector<double> m_cells;
    std::vector<std::uint8_t> m_isConstant;  // not `bool`, whose vector is slow to grow
    std::vector<Step> m_steps;
    Cell m_result = 0;
    bool m_resultIsLastStep = false;
};

}  // namespace Korva::Util::Expression
