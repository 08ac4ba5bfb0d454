#pragma once

#include <vector>

#include "kvutil/numerics/Evaluate.h"
#include "kvutil/numerics/private/ExpressionToken.h"

namespace Korva::Util::Expression {

/// Writes out the implied products, then gives the first fault from the left in brackets, runs of
/// operators and numbers of arguments.
CEvaluate::ErrorCode CheckStack(std::vector<Token>& tokens);

}  // namespace Korva::Util::Expression
