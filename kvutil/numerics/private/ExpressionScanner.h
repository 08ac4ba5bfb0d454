#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "kvutil/numerics/Evaluate.h"
#include "kvutil/numerics/private/ExpressionToken.h"
#include "kvutil/numerics/private/SymbolTable.h"

/// From the user's text to tokens.
namespace Korva::Util::Expression {

/// Normalises `text` and appends its tokens, and its new names to `symbols`. False when an operand
/// is neither a number nor a name.
bool CreateStack(CString& text, SymbolTable& symbols, std::vector<Token>& tokens);

}  // namespace Korva::Util::Expression
