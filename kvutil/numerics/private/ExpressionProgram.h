#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "kvutil/numerics/Evaluate.h"
#include "kvutil/numerics/private/ExpressionToken.h"

namespace Korva::Util::Expression {

/// An expression as a flat list of steps over numbered cells, which runs without recursion or
/// allocation. The first cells hold the symbols; the others hold constants and the steps' results.
class Program {
public:
    using Cell = std::uint32_t;

    explicit Program(const std::vector<CSymbol>& symbols);

    Cell AddConstant(double value);

    /// Gives the cell of the result. A function of one argument takes it as both `a` and `b`.
    /// What depends on no symbol is worked out at once.
    Cell AddStep(Code operation, Cell a, Cell b);

    void SetResult(Cell cell) { m_result = cell; }

    /// Symbols that are newer than the program play no part in it and are ignored.
    void SetSymbol(std::size_t index, double value);

    /// Sets `outsideDomain` when a function's argument is; never clears it.
    double Run(bool& outsideDomain) {
        double* const cells = m_cells.data();
        for (const Step& step : m_steps) {
            const double a = cells[step.a];
            const double b = cells[step.b];
            double& result = cells[step.result];
            // Most steps are one of these four, which cost less than a call.
            if (step.operation == Code::Multiply) {
                result = a * b;
            } else if (step.operation == Code::Add) {
                result = a + b;
            } else if (step.operation == Code::Subtract) {
                result = a - b;
            } else if (step.operation == Code::Divide) {
                result = a / b;
            } else {
                result = Apply(step.operation, a, b, outsideDomain);
            }
        }
        return cells[m_result];
    }

private:
    struct Step {
        Code operation;
        Cell a;
        Cell b;
        Cell result;
    };

    static double Apply(Code operation, double a, double b, bool& outsideDomain);

    Cell AddCell(double value, bool constant);

    std::size_t m_symbolCount;
    std::vector<double> m_cells;
    std::vector<bool> m_isConstant;
    std::vector<Step> m_steps;
    Cell m_result = 0;
};

}  // namespace Korva::Util::Expression
