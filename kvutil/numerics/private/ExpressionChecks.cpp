/*
 * Readies a token list for compiling and reports structural faults in it. `CheckStack` works in
 * place: implied products go in first, because the group counts are indexed by final positions,
 * and then one pass from the left tests each token against the one before it. On success the list
 * may have grown, and an atan in it may have become atan2.
 */
#include "kvutil/numerics/private/ExpressionChecks.h"

#include <algorithm>
#include <cstddef>
#include <utility>

namespace Korva::Util::Expression {
namespace {

// A value after a function gives no product, so "sin 2" keeps its argument, while "2 sin" gets
// one.
bool ImpliesProduct(Code left, Code right) {
    if (left == Code::Close && right == Code::Open) return false;  // two arguments
    return (IsValue(left) || left == Code::Close) &&
           (IsValue(right) || IsFunction(right) || right == Code::Open);
}

void InsertProducts(std::vector<Token>& tokens) {
    const auto implied = std::ranges::adjacent_find(
        tokens, [](const Token& a, const Token& b) { return ImpliesProduct(a.code, b.code); });
    if (implied == tokens.end()) return;
    std::vector<Token> written;
    written.reserve(2 * tokens.size());
    for (const Token& token : tokens) {
        if (!written.empty() && ImpliesProduct(written.back().code, token.code)) {
            written.push_back({Code::Multiply});
        }
        written.push_back(token);
    }
    tokens = std::move(written);
}

/// For each position, and the one past the end, how many groups follow back to back from there.
std::vector<int> CountGroups(const std::vector<Token>& tokens) {
    std::vector<int> counts(tokens.size() + 1);
    std::vector<std::size_t> closings;
    for (std::size_t i = tokens.size(); i-- > 0;) {
        if (tokens[i].code == Code::Close) closings.push_back(i);
        if (tokens[i].code != Code::Open) continue;
        counts[i] = 1;
        if (closings.empty()) continue;
        // Going from the right, the last closing noted is this bracket's partner, and what follows
        // it is already counted. In max(1)(2) the second bracket gets 1 and the first 1 + 1 = 2.
        counts[i] += counts[closings.back() + 1];
        closings.pop_back();
    }
    return counts;
}

/// Whether `function` takes that many arguments. atan with two becomes atan2.
bool CheckArgs(Code& function, int count) {
    if (function == Code::Atan && count == NumArg(Code::Atan2)) function = Code::Atan2;
    return count == NumArg(function);
}

}  // namespace

CEvaluate::ErrorCode CheckStack(std::vector<Token>& tokens) {
    if (tokens.empty()) return CEvaluate::kEmptyExpression;
    InsertProducts(tokens);

    // Only the arguments of a function are counted.
    const bool hasFunction =
        std::ranges::any_of(tokens, [](const Token& t) { return IsFunction(t.code); });
    const std::vector<int> groups = hasFunction ? CountGroups(tokens) : std::vector<int>();
    int depth = 0;
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        const Code code = tokens[i].code;
        if (code == Code::Open) ++depth;
        // Tested at each token, because ")(" would be back at 0 by the end.
        if (code == Code::Close && --depth < 0) return CEvaluate::kUnbalancedParentheses;
        if (i == 0) continue;

        // A reference, so that a change to atan2 stays in the list.
        Code& previous = tokens[i - 1].code;
        if (IsArith(previous) && IsArith(code)) return CEvaluate::kMultipleOperators;
        if (IsFunction(previous) && !CheckArgs(previous, IsValue(code) ? 1 : groups[i])) {
            return CEvaluate::kWrongArgumentCount;
        }
    }
    if (depth != 0) return CEvaluate::kUnbalancedParentheses;
    // A function in last place has no next token at which the loop could test it.
    return IsFunction(tokens.back().code) ? CEvaluate::kWrongArgumentCount : CEvaluate::kNoError;
}

}  // namespace Korva::Util::Expression
