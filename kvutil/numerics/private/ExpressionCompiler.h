#pragma once

#include <optional>
#include <vector>

#include "kvutil/numerics/Evaluate.h"
#include "kvutil/numerics/private/ExpressionProgram.h"
#include "kvutil/numerics/private/ExpressionToken.h"

namespace Korva::Util::Expression {

/// The program of tokens that have passed `CheckStack`. None when an operator lacks an operand or
/// two operands stand side by side. It does not recurse, so any depth of brackets will do.
std::optional<Program> Compile(const std::vector<Token>& tokens,
                               const std::vector<CSymbol>& symbols);

}  // namespace Korva::Util::Expression
