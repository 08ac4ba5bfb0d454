#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "kvutil/numerics/Evaluate.h"
#include "kvutil/numerics/private/ExpressionToken.h"

namespace Korva::Util::Expression {

/// x^3 and x^4 correctly rounded, as engineering formulae use them, several times faster than by
/// `std::pow`; for a power too close to the midpoint between two doubles to be sure of quickly,
/// the value of `std::pow`, which may round it either way.
double ExactCube(double base);
double ExactFourthPower(double base);

/// The same with the processor's fused multiply-add, for a processor that has one, and false where
/// they leave the base to the functions above, which give the same value: zero, infinity, NaN, a
/// base whose power would overflow or come near the least normal number, and a power that lies too
/// close to the midpoint between two doubles for this quick way to be sure of its rounding.
bool FusedCube(double base, double& power);
bool FusedFourthPower(double base, double& power);

/// An expression as a flat list of steps over numbered cells, which runs without recursion or
/// allocation. The first cells hold the symbols; the others hold constants and the steps' results.
class Program {
public:
    using Cell = std::uint32_t;

    /// Starts again with only the symbols, keeping the memory, and makes room for `tokens`
    /// constants and steps.
    void Reset(const std::vector<CSymbol>& symbols, std::size_t tokens);

    Cell AddConstant(double value) { return AddCell(value, true); }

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
        // Many formulae are one step, which needs no loop and no registers saved for it.
        if (m_steps.size() == 1 && m_resultIsLastStep) {
            return m_steps.front().kernel(m_cells.data(), m_steps.front(), error);
        }
        return RunSteps(error);
    }

    /// What a step does first.
    enum class First : std::uint8_t {
        Add,
        Subtract,
        Multiply,
        Divide,
        Square,       ///< a^2
        Cube,         ///< a^3
        FourthPower,  ///< a^4
        Power,        ///< a^b, where b is known only when the program runs
        Function,     ///< any other operation
    };

    /// What a step does then, with the value of `First` and the cell `c`, on the left of it or on
    /// the right as the expression has them. A sum or a product takes the value first either way,
    /// which gives the same number, and where both are NaN, the NaN of the value.
    enum class Then : std::uint8_t {
        Nothing,
        Add,           ///< value + c
        Subtract,      ///< value - c
        Multiply,      ///< value * c
        Divide,        ///< value / c
        SubtractFrom,  ///< c - value
        DivideInto,    ///< c / value
    };

    struct Step;
    /// Works out one step, each kind by code of its own, so that a step costs one call.
    using Kernel = double (*)(const double* cells, const Step& step, CEvaluate::ErrorCode& error);

    /// One operation, or two: the second, if any, takes the first's value, which never leaves a
    /// register. Each is rounded to double as it would be on its own, so a pair gives exactly
    /// what two steps give.
    struct Step {
        Kernel kernel;
        Cell a;
        Cell b;
        Cell c;
        Cell result;
        Code operation;  ///< that of `First::Function`
        First first;
        Then then;
    };

private:
    double RunSteps(CEvaluate::ErrorCode& error);
    void SetKernel(Step& step) const;

    Cell AddCell(double value, bool constant) {
        if (m_cellCount == m_cells.size()) {
            m_cells.push_back(value);
            m_isConstant.push_back(constant);
        } else {
            m_cells[m_cellCount] = value;
            m_isConstant[m_cellCount] = constant;
        }
        return static_cast<Cell>(m_cellCount++);
    }

    std::size_t m_symbolCount = 0;
    std::size_t m_cellCount = 0;  ///< of the program; the vectors may hold more
    std::vector<double> m_cells;
    std::vector<std::uint8_t> m_isConstant;  // not `bool`, whose vector is slow to grow
    std::vector<Step> m_steps;
    Cell m_result = 0;
    bool m_resultIsLastStep = false;
    bool m_fused = false;  ///< whether the processor has a fused multiply-add
};

}  // namespace Korva::Util::Expression
