#include "kvutil/numerics/CondEvaluate.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <optional>
#include <string_view>
#include <utility>

#include "kvutil/numerics/private/NameSlots.h"
#include "kvutil/platform/Characters.h"

namespace Korva::Util {
namespace {

using View = std::wstring_view;

/// The symbols that a text may use.
struct Known {
    const std::vector<CSymbol>& symbols;
    const Expression::NameSlots& lastOf;  ///< of each name

    auto NameOf() const {
        return [this](std::size_t i) -> View { return symbols[i].name; };
    }

    const CSymbol* Find(View name) const {
        const std::optional<std::size_t> last = Expression::FindName(lastOf, name, NameOf());
        return last ? &symbols[*last] : nullptr;
    }
};

constexpr View kIf = L"if(";
/// Of the larger magnitude, and of 1 for values smaller than that, so that a == b and a - b == 0
/// agree: rounding leaves a difference of equal values near zero, not at it.
constexpr double kEqualityTolerance = 1e-10;

bool AreEqual(double a, double b) {
    const double scale = std::max({1.0, std::abs(a), std::abs(b)});
    return a == b || std::abs(a - b) < kEqualityTolerance * scale;
}

struct Relation {
    View spelling;
    View otherSpelling;  ///< Of the same length, if there is one.
    bool (*holds)(double, double);
};

// The first of these that a comparison holds anywhere is its operator. The ordered ones count
// values that are equal as equal, so that of a < b, a == b and a > b exactly one holds: a value
// that rounding leaves a little above its limit is still at it, not beyond it.
constexpr Relation kRelations[] = {
    {L"<=", {}, [](double a, double b) { return a <= b || AreEqual(a, b); }},
    {L">=", {}, [](double a, double b) { return a >= b || AreEqual(a, b); }},
    {L"!=", L"<>", [](double a, double b) { return !AreEqual(a, b); }},
    {L"<", {}, [](double a, double b) { return a < b && !AreEqual(a, b); }},
    {L">", {}, [](double a, double b) { return a > b && !AreEqual(a, b); }},
    {L"==", {}, AreEqual},
    {L"=", {}, AreEqual},
};

struct Comparison {
    View left;
    View right;
    bool (*holds)(double, double);
};

std::optional<Comparison> SplitComparison(View text) {
    for (const Relation& relation : kRelations) {
        std::size_t at = text.find(relation.spelling);
        if (!relation.otherSpelling.empty()) {
            const std::size_t other = text.find(relation.otherSpelling);
            if (other != View::npos && (at == View::npos || other > at)) at = other;
        }
        if (at == View::npos) continue;
        return Comparison{text.substr(0, at), text.substr(at + relation.spelling.size()),
                          relation.holds};
    }
    return std::nullopt;
}

/// One comparison of a condition, and how it joins those before it.
struct Clause {
    CCondEvaluate::Compare join;
    View text;
};

/// The first clause is joined by "or", as if to a false start.
std::vector<Clause> SplitConditions(View condition) {
    constexpr std::size_t kJoinLength = 2;
    std::vector<Clause> clauses;
    CCondEvaluate::Compare join = CCondEvaluate::kOr;
    std::size_t start = 0;
    for (std::size_t at = 0; at < condition.size(); at = std::max(at + 1, start)) {
        const View pair = condition.substr(at, kJoinLength);
        if (pair != L"&&" && pair != L"||") continue;
        clauses.push_back({join, condition.substr(start, at - start)});
        join = pair == L"&&" ? CCondEvaluate::kAnd : CCondEvaluate::kOr;
        start = at + kJoinLength;
    }
    clauses.push_back({join, condition.substr(start)});
    return clauses;
}

struct Conditional {
    View condition;
    View whenTrue;
    View whenFalse;
};

/// Cuts a text that starts with "if(". None unless its last character closes that bracket.
std::optional<Conditional> SplitConditional(View text) {
    std::vector<std::size_t> commas;
    int depth = 1;
    std::size_t at = kIf.size();
    for (; at < text.size() && depth > 0; ++at) {
        if (text[at] == L'(') ++depth;
        if (text[at] == L')') --depth;
        if (text[at] == L',' && depth == 1) commas.push_back(at);
    }
    if (depth != 0 || at != text.size()) return std::nullopt;

    const auto slice = [text](std::size_t from, std::size_t to) {
        return text.substr(from, to - from);
    };
    // With a comma missing, neither branch is valid: one is empty and the other unclosed.
    Conditional pieces{{}, {}, slice(0, text.size() - 1)};
    if (!commas.empty()) pieces.condition = slice(kIf.size(), commas[0]);
    if (commas.size() >= 2) {
        pieces.whenTrue = slice(commas[0] + 1, commas[1]);
        pieces.whenFalse = slice(commas[1] + 1, text.size() - 1);
    }
    return pieces;
}

View Trimmed(View text) {
    while (!text.empty() && Platform::IsSpace(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && Platform::IsSpace(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

struct Outcome {
    int error = CEvaluate::kNoError;
    double value = 0;
    CString errorText = {};
};

Outcome Parse(View text, CEvaluate& arithmetic) {
    CString normalised(text);
    if (const int error = arithmetic.Parse(normalised)) return {error, 0, std::move(normalised)};
    return {};
}

Outcome CheckPlain(View text) {
    CEvaluate arithmetic;
    return Parse(text, arithmetic);
}

/// `nesting` is the number of conditionals round `text`.
Outcome Check(View text, int nesting) {
    text = Trimmed(text);
    if (!text.starts_with(kIf)) return CheckPlain(text);
    const std::optional<Conditional> pieces = SplitConditional(text);
    if (!pieces || nesting == CCondEvaluate::kMaxNesting) return {CEvaluate::kSyntaxError};

    const auto checkBoth = [nesting](View first, View second) {
        const Outcome outcome = Check(first, nesting + 1);
        return outcome.error ? outcome : Check(second, nesting + 1);
    };
    for (const Clause& clause : SplitConditions(pieces->condition)) {
        const std::optional<Comparison> comparison = SplitComparison(clause.text);
        if (!comparison) return {CCondEvaluate::kNoComparison};
        Outcome sides = checkBoth(comparison->left, comparison->right);
        if (sides.error) return sides;
    }
    return checkBoth(pieces->whenTrue, pieces->whenFalse);
}

Outcome EvaluatePlain(View text, const Known& known) {
    CEvaluate arithmetic;
    if (Outcome parsed = Parse(text, arithmetic); parsed.error) return parsed;

    for (int i = 0; i < arithmetic.NumSymbol(); ++i) {
        const CString name = arithmetic.SymbolKey(i);
        const CSymbol* last = known.Find(name);
        if (last == nullptr) return {CCondEvaluate::kUnknownSymbol};
        arithmetic.AddSymbol(name, last->value);
    }
    Outcome outcome;
    if (!arithmetic.Value(outcome.value)) outcome.error = CCondEvaluate::kEvaluationError;
    return outcome;
}

Outcome Evaluate(View text, const Known& known, int nesting);

/// The truth of a comparison, or of comparisons joined, where one with NaN on a side is unknown.
enum class Truth { False, True, Unknown };

Truth Compared(const Comparison& comparison, double left, double right) {
    if (std::isnan(left) || std::isnan(right)) return Truth::Unknown;
    return comparison.holds(left, right) ? Truth::True : Truth::False;
}

/// An unknown side decides nothing, but the other may decide alone: false && unknown is false and
/// true || unknown is true.
Truth Joined(CCondEvaluate::Compare join, Truth a, Truth b) {
    const Truth decisive = join == CCondEvaluate::kAnd ? Truth::False : Truth::True;
    if (a == decisive || b == decisive) return decisive;
    if (a == Truth::Unknown || b == Truth::Unknown) return Truth::Unknown;
    return a;
}

/// Gives the error code, and without an error the `truth` of the condition.
int Decide(View condition, const Known& known, int nesting, Truth& truth) {
    truth = Truth::False;
    bool skipping = false;  // after a false "&&", until the next "||"
    for (const Clause& clause : SplitConditions(condition)) {
        const bool isAnd = clause.join == CCondEvaluate::kAnd;
        if (isAnd && skipping) continue;

        const std::optional<Comparison> comparison = SplitComparison(clause.text);
        if (!comparison) return CCondEvaluate::kNoComparison;
        const Outcome left = Evaluate(comparison->left, known, nesting);
        if (left.error) return left.error;
        const Outcome right = Evaluate(comparison->right, known, nesting);
        if (right.error) return right.error;
        truth = Joined(clause.join, truth, Compared(*comparison, left.value, right.value));
        skipping = isAnd && truth == Truth::False;
    }
    return CEvaluate::kNoError;
}

Outcome Evaluate(View text, const Known& known, int nesting) {
    text = Trimmed(text);
    if (!text.starts_with(kIf)) return EvaluatePlain(text, known);
    const std::optional<Conditional> pieces = SplitConditional(text);
    if (!pieces || nesting == CCondEvaluate::kMaxNesting) return {CEvaluate::kSyntaxError};

    Truth truth = Truth::Unknown;
    if (const int error = Decide(pieces->condition, known, nesting + 1, truth)) return {error};
    // Either branch would pass off a guess for the answer.
    if (truth == Truth::Unknown)
        return {CEvaluate::kNoError, std::numeric_limits<double>::quiet_NaN()};
    const View chosen = truth == Truth::True ? pieces->whenTrue : pieces->whenFalse;
    Outcome outcome = Evaluate(chosen, known, nesting + 1);
    if (outcome.error) outcome.errorText = CString(chosen);
    return outcome;
}

}  // namespace

void CCondEvaluate::ClearSymbols() {
    m_symbols.clear();
    m_lastOf.clear();
}

void CCondEvaluate::AddSymbol(const CString& name, double value) {
    AddSymbol({name, value});
}

void CCondEvaluate::AddSymbol(const CSymbol& symbol) {
    m_symbols.push_back(symbol);
    Index(m_symbols.size() - 1);
}

void CCondEvaluate::AddSymbols(const std::vector<CSymbol>& symbols) {
    m_symbols = symbols;
    m_lastOf.clear();
    for (std::size_t i = 0; i < m_symbols.size(); ++i) {
        Index(i);
    }
}

void CCondEvaluate::Index(std::size_t symbol) {
    const Known known{m_symbols, m_lastOf};
    Expression::SetName(m_lastOf, m_symbols[symbol].name, symbol, m_symbols.size(), known.NameOf());
}

int CCondEvaluate::EvalExpression(CString text, double& result, bool checkOnly) {
    text.MakeLower().Remove(L' ');
    Outcome outcome = checkOnly ? Check(text, 0) : Evaluate(text, {m_symbols, m_lastOf}, 0);
    result = outcome.value;
    m_errorText = std::move(outcome.errorText);
    return outcome.error;
}

CString CCondEvaluate::ErrorString(int code) {
    // clang-format off
    switch (code) {
        case kNoComparison:    return L"Invalid comparison operator";
        case kEvaluationError: return L"Evaluation error";
        case kUnknownSymbol:   return L"Invalid symbol in expression";
        default:               return CEvaluate::ErrorString(code);
    }
    // clang-format on
}

CString CCondEvaluate::HelpString() {
    return CEvaluate::HelpString() +
           L"\n"
           L"Conditional expressions can be specified in the form:\n"
           L"\tif(condition,true_expression,false_expression)\n"
           L"The conditional operators are >,<,!=(or <>),>=,<=,==(or=)\n"
           L"and the logical operators are && (and) and || (or)\n"
           L"Conditional expressions can be nested.\n";
}

}  // namespace Korva::Util
