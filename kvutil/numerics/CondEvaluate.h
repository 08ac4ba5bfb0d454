#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "kvutil/Export.h"
#include "kvutil/numerics/Evaluate.h"
#include "kvutil/platform/CString.h"

namespace Korva::Util {

/// Evaluates either an expression of `CEvaluate` or a conditional, with the symbols it was given:
///
///     if(t <= 16 && grade = 355, 355, if(t <= 40, 345, 335))
///
/// A conditional is the whole text or a whole branch, never a term: if(a<b,1,2)+3 is an error. Its
/// three pieces are separated by commas in every locale. Only the chosen branch is evaluated.
///
/// The comparisons are <, <=, >, >=, == (or =) and != (or <>). Values are equal when they differ
/// by less than 1e-10 of the larger, or of 1 where both are smaller than 1, so that a == b and
/// a - b == 0 agree and rounding is no difference: sin(pi) == 0 and 0.1 + 0.2 == 0.3 hold, 1e6 and
/// 1e6 + 1e-5 are equal, and so are 1e-12 and 2e-12: compare values that small in a smaller unit.
/// The ordered comparisons count equal values as equal, so that exactly one of a < b, a == b and
/// a > b holds: 3 * 0.1 <= 0.3 holds, and 3 * 0.1 > 0.3 does not. Comparisons cannot be bracketed,
/// and && and || rank alike and combine from the left: 1<2 || 1<2 && 2<1 is false. Once an && has
/// come out false, nothing more is evaluated until the next ||. A comparison with NaN on either
/// side is unknown, and so is a condition that it leaves open, which makes the conditional NaN
/// rather than either branch; but a false && or a true || decides alone: with a < b, a<b || 0/0<1
/// is true.
///
/// An object serves one thread at a time.
class KVUTIL_API CCondEvaluate {
public:
    /// These follow on from `CEvaluate::ErrorCode`.
    enum ErrorCode : int {
        kNoComparison = -8,
        kEvaluationError = -9,  ///< A function's argument is outside its domain.
        kUnknownSymbol = -10,
    };

    /// How two comparisons are joined.
    enum Compare : int { kAnd = 11, kOr = 12 };

    /// Conditionals that are nested deeper than this are a syntax error.
    static constexpr int kMaxNesting = 256;

    void ClearSymbols();
    /// Case does not matter. Of two symbols with one name, the later counts.
    void AddSymbol(const CString& name, double value);
    void AddSymbol(const CSymbol& symbol);
    /// Replaces all the symbols.
    void AddSymbols(const std::vector<CSymbol>& symbols);

    /// Gives 0 or an error code. On failure `result` is 0, except that after `kEvaluationError` in
    /// a plain text or the chosen branch it is what `CEvaluate::Value` gave.
    ///
    /// With `checkOnly`, the syntax of every comparison and both branches is checked, but no name
    /// is looked up and nothing is evaluated.
    int EvalExpression(CString text, double& result, bool checkOnly);

    /// The piece at fault in the last call: an expression with bad syntax, or the chosen branch if
    /// it failed in any way. Empty for other failures, and for any in evaluating a condition.
    const CString& Error() const { return m_errorText; }

    /// Also knows the codes of `CEvaluate`. Empty for a code that has no text.
    static CString ErrorString(int code);
    static CString HelpString();

private:
    void Index(std::size_t symbol);

    std::vector<CSymbol> m_symbols;
    /// A table of the last symbol of each name, in any case.
    std::vector<std::uint64_t> m_lastOf;
    CString m_errorText;
};

}  // namespace Korva::Util
