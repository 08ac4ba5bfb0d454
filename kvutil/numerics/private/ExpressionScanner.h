#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "kvutil/numerics/Evaluate.h"
#include "kvutil/numerics/private/ExpressionToken.h"

/// From the user's text to tokens.
namespace Korva::Util::Expression {

/// The index of the symbol called `name` in any case, which is added with value 0 if it is new.
std::size_t FindOrAddSymbol(std::vector<CSymbol>& symbols, std::wstring_view name);

/// Normalises `text` and appends its tokens, and its new names to `symbols`. False when an operand
/// is neither a number nor a name.
bool CreateStack(CString& text, std::vector<CSymbol>& symbols, std::vector<Token>& tokens);

}  // namespace Korva::Util::Expression
