/*
 * Compiles tokens in one pass over two stacks: operators, functions and brackets that still wait,
 * and the cells of values not yet used. `Compile` feeds each token to `Take`, which adds a program
 * step as soon as an operation has its operands and nothing tighter can follow, and `Finish`
 * applies what is left and names the result. Brackets must already balance, since closing a group
 * pops its opening bracket unchecked.
 */
#include "kvutil/numerics/private/ExpressionCompiler.h"

#include <utility>

namespace Korva::Util::Expression {
namespace {

constexpr int kLoosest = 0;

int Precedence(Code operation) {
    if (operation == Code::Power) return kLoosest + 3;
    if (operation == Code::Multiply || operation == Code::Divide) return kLoosest + 2;
    if (operation == Code::Add || operation == Code::Subtract) return kLoosest + 1;
    return kLoosest;
}

using Waiting = Compiler::Waiting;

/// Dijkstra's shunting yard. The whole expression counts as one outermost group.
class ShuntingYard {
public:
    ShuntingYard(const std::vector<CSymbol>& symbols, std::size_t tokens, Program& program,
                 std::vector<Waiting>& waiting, std::vector<Program::Cell>& operands)
        : m_program(program), m_waiting(waiting), m_operands(operands) {
        m_program.Reset(symbols, tokens);
        m_waiting.clear();
        m_operands.clear();
        // Stands for the outermost group, so the stack has a last element to look at and
        // `ApplyOperators` has somewhere to stop.
        m_waiting.push_back({Code::Open});
    }

    /// False when the token cannot stand here.
    bool Take(const Token& token) {
        const bool startsGroup = std::exchange(m_atGroupStart, token.code == Code::Open);
        if (token.code == Code::Close) return CloseGroup(startsGroup);
        if (IsArith(token.code)) {
            // A plus that opens a group is dropped, but an operand must still follow: "(+)" fails
            // in `CloseGroup`.
            return (startsGroup && token.code == Code::Add) || TakeOperator(token.code);
        }
        if (!m_needsOperand) return false;

        if (token.code == Code::Number) {
            TakeOperand(m_program.AddConstant(token.value));
        } else if (token.code == Code::Symbol) {
            // A symbol's token holds its cell number, as `Reset` gives the symbols the first cells
            // in order.
            TakeOperand(static_cast<Program::Cell>(token.value));
        } else {
            m_waiting.push_back({token.code, IsFunction(token.code) ? NumArg(token.code) : 0});
        }
        return true;
    }

    bool Finish() {
        if (m_needsOperand) return false;
        ApplyOperators(kLoosest);
        m_program.SetResult(PopOperand());
        return true;
    }

private:
    bool TakeOperator(Code operation) {
        if (m_needsOperand) return false;
        // Equal precedence is applied first, so operators group from the left: 8-2-1 is 5 and
        // 2^3^2 is 64. In 2+3*4 the sum waits for the product.
        ApplyOperators(Precedence(operation));
        m_waiting.push_back({operation});
        m_needsOperand = true;
        return true;
    }

    bool CloseGroup(bool empty) {
        if (m_needsOperand && !empty) return false;
        ApplyOperators(kLoosest);
        // The bracket goes before the value is taken, so that a function under it receives the
        // value as an argument. An empty group counts as 0.
        m_waiting.pop_back();
        TakeOperand(empty ? m_program.AddConstant(0) : PopOperand());
        return true;
    }

    void TakeOperand(Program::Cell cell) {
        m_operands.push_back(cell);
        m_needsOperand = false;
        if (!IsFunction(m_waiting.back().code)) return;
        // For max(3)(5) the count goes from 2 to 1, which lets the second group in, and then to 0,
        // which applies the function at once. Hence sin(1)^2 squares the sine.
        m_needsOperand = --m_waiting.back().missingArguments > 0;
        if (!m_needsOperand) ApplyLast();
    }

    /// Applies the current group's operators that bind at least as tightly as `precedence`.
    void ApplyOperators(int precedence) {
        while (IsArith(m_waiting.back().code) && Precedence(m_waiting.back().code) >= precedence) {
            ApplyLast();
        }
    }

    void ApplyLast() {
        const Code operation = m_waiting.back().code;
        m_waiting.pop_back();
        const Program::Cell b = PopOperand();
        // The right operand is on top, so 7-2 pops 2 first. A function of one argument gets the
        // same cell twice.
        const Program::Cell a = IsFunction(operation) && NumArg(operation) == 1 ? b : PopOperand();
        m_operands.push_back(m_program.AddStep(operation, a, b));
    }

    Program::Cell PopOperand() {
        const Program::Cell cell = m_operands.back();
        m_operands.pop_back();
        return cell;
    }

    Program& m_program;
    std::vector<Waiting>& m_waiting;  ///< the outermost group first
    std::vector<Program::Cell>& m_operands;
    bool m_needsOperand = true;
    bool m_atGroupStart = true;
};

}  // namespace

bool Compiler::Compile(const std::vector<Token>& tokens, const std::vector<CSymbol>& symbols,
                       Program& program) {
    ShuntingYard yard(symbols, tokens.size(), program, m_waiting, m_operands);
    for (const Token& token : tokens) {
        if (!yard.Take(token)) return false;
    }
    return yard.Finish();
}

}  // namespace Korva::Util::Expression
