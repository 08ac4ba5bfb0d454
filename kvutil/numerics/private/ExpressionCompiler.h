#pragma once

#include <vector>

#include "kvutil/numerics/Evaluate.h"
#include "kvutil/numerics/private/ExpressionProgram.h"
#include "kvutil/numerics/private/ExpressionToken.h"

namespace Korva::Util::Expression {

/// Turns tokens that have passed `CheckStack` into programs. It keeps its stacks from one program
/// to the next, so that it allocates nothing once they are large enough.
class Compiler {
public:
    /// Makes `program` that of the tokens, reusing its memory. False when an operator lacks an
    /// operand or two operands stand side by side. It does not recurse, so any depth of brackets
    /// will do.
    bool Compile(const std::vector<Token>& tokens, const std::vector<CSymbol>& symbols,
                 Program& program);

    /// An operator, a function or an opening bracket.
    struct Waiting {
        Code code;
        int missingArguments = 0;
    };

private:
    std::vector<Waiting> m_waiting;
    std::vector<Program::Cell> m_operands;
};

}  // namespace Korva::Util::Expression
