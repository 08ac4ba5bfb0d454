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

/// Dijkstra's shunting yard. The whole expression counts as one outermost group.
class Compiler {
public:
    explicit Compiler(const std::vector<CSymbol>& symbols) : m_program(symbols) {}

    /// False when the token cannot stand here.
    bool Take(const Token& token) {
        const bool startsGroup = std::exchange(m_atGroupStart, token.code == Code::Open);
        if (token.code == Code::Close) return CloseGroup(startsGroup);
        if (IsArith(token.code)) {
            return (startsGroup && token.code == Code::Add) || TakeOperator(token.code);
        }
        if (!m_needsOperand) return false;

        if (token.code == Code::Number) {
            TakeOperand(m_program.AddConstant(token.value));
        } else if (token.code == Code::Symbol) {
            TakeOperand(static_cast<Program::Cell>(token.value));
        } else {
            m_waiting.push_back({token.code, IsFunction(token.code) ? NumArg(token.code) : 0});
        }
        return true;
    }

    std::optional<Program> Finish() {
        if (m_needsOperand) return std::nullopt;
        ApplyOperators(kLoosest);
        m_program.SetResult(PopOperand());
        return std::move(m_program);
    }

private:
    /// An operator, a function or an opening bracket.
    struct Waiting {
        Code code;
        int missingArguments = 0;
    };

    bool TakeOperator(Code operation) {
        if (m_needsOperand) return false;
        ApplyOperators(Precedence(operation));
        m_waiting.push_back({operation});
        m_needsOperand = true;
        return true;
    }

    bool CloseGroup(bool empty) {
        if (m_needsOperand && !empty) return false;
        ApplyOperators(kLoosest);
        m_waiting.pop_back();
        TakeOperand(empty ? m_program.AddConstant(0) : PopOperand());
        return true;
    }

    void TakeOperand(Program::Cell cell) {
        m_operands.push_back(cell);
        m_needsOperand = false;
        if (!IsFunction(m_waiting.back().code)) return;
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
        const Program::Cell a = IsFunction(operation) && NumArg(operation) == 1 ? b : PopOperand();
        m_operands.push_back(m_program.AddStep(operation, a, b));
    }

    Program::Cell PopOperand() {
        const Program::Cell cell = m_operands.back();
        m_operands.pop_back();
        return cell;
    }

    Program m_program;
    std::vector<Waiting> m_waiting{Waiting{Code::Open}};
    std::vector<Program::Cell> m_operands;
    bool m_needsOperand = true;
    bool m_atGroupStart = true;
};

}  // namespace

std::optional<Program> Compile(const std::vector<Token>& tokens,
                               const std::vector<CSymbol>& symbols) {
    Compiler compiler(symbols);
    for (const Token& token : tokens) {
        if (!compiler.Take(token)) return std::nullopt;
    }
    return compiler.Finish();
}

}  // namespace Korva::Util::Expression
