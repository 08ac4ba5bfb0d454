#pragma once

#include <memory>

#include "kvutil/Export.h"
#include "kvutil/platform/CString.h"

namespace Korva::Util {

/// A named value of an expression.
struct CSymbol {
    CString name;
    double value = 0;
};

/// Evaluates arithmetic that a user has typed. Parse once, then evaluate as often as you like:
///
///     CEvaluate moment;
///     CString text = L"w * L^2 / 8";
///     if (moment.Parse(text) != 0) Report(CEvaluate::ErrorString(moment.Error()));
///     moment.SetSymbolValues(L"w=10, L=6");
///     moment.Value();  // 45
///
/// Blanks and case do not matter. Numbers are decimal, with '.' in every locale; arguments are
/// separated by the user's list separator, as the locale had it when the process first parsed an
/// expression (it is read once, as the decimal point is). `pi` and `g` (9.80665) are constants, and
/// `HelpString` lists the functions. From tightest to loosest the operators are `^`, then `*` and
/// `/`, then `+` and `-`, then `log+` and `log-`, which add and subtract decibels. A bracket or a
/// function multiplies what stands next to it: 2(x), x(2), (2)x and 2sin(x), but 2x is an error.
///
/// Stored expressions rely on these rules, which may surprise:
/// - Powers group from the left: 2^3^2 is 64.
/// - A sign binds less tightly than `^`, wherever it stands: with x = 3, -x^2, (-x^2) and
///   max(-20,-x^2) are -9, 2*-x^2 is -18, x/-x^2 is -1/3, exp(-x^2) is e⁻⁹, -2^2 is -4, and
///   2^-x^2 is 2^(-(x^2)).
///   `Parse` shows it in the text: a sign that starts the text or a bracket becomes "-1*" (-x^2
///   reads -1*x^2), one after an operator is bracketed with its term (2*-x^2 reads 2*(-1*x^2),
///   2^-x reads 2^(-1*x)), and one before a plain number stays with it (2^-3, max(2)(-3)).
/// - Function names are found inside other names: cost is cos(t), log10(x) is log(10)*x, and xmax
///   is an error.
/// - Empty brackets are 0.
///
/// An object serves one thread at a time. An index out of range throws `std::out_of_range`.
class KVUTIL_API CEvaluate {
public:
    enum ErrorCode : int {
        kNoError = 0,
        kEmptyExpression = -1,
        kMultipleOperators = -2,
        kUnbalancedParentheses = -3,
        kWrongArgumentCount = -4,
        kBadVariables = -5,   ///< For hosts; the evaluator never gives it.
        kOutsideDomain = -6,  ///< Such as sqrt(-1). It has no text.
        kSyntaxError = -7,
    };

    CEvaluate();
    CEvaluate(const CEvaluate& other);
    CEvaluate& operator=(const CEvaluate& other);
    ~CEvaluate();

    /// Replaces the expression and gives an `ErrorCode`. New names become symbols of value 0;
    /// symbols are never removed.
    ///
    /// `text` is left as it was read: "Max(2, -3)" becomes "max(2)(-3)". That form is for showing
    /// only. Parsing it again would multiply the arguments, so keep what the user typed.
    int Parse(CString& text);

    /// The value with the symbols as they are now; allocates nothing. A function outside its domain
    /// counts as 0 and sets `kOutsideDomain`. Overflow and division by zero are no errors: they
    /// give infinity or NaN, and no function hides a NaN: sign, min and max of one are NaN. After a
    /// failed `Parse` the value is 0 and that error stays; before
    /// any `Parse` the error becomes `kEmptyExpression`.
    double Value();
    /// The same; true when there is no error.
    bool Value(double& value);

    /// The `ErrorCode` of the last `Parse` or `Value`.
    int Error() const;

    /// Sets a symbol, adding it if it is new. Names are kept in lower case. A symbol called pi or
    /// g is never read: the constant wins.
    void AddSymbol(const CString& name, double value);
    /// Sets symbols from a text such as "a=1.5, b=2", with commas in every locale. A value that is
    /// not wholly a number counts as the number it starts with, or 0. Always gives 0.
    int SetSymbolValues(CString definitions);

    /// The symbols, in order of first appearance.
    int NumSymbol() const;
    CString SymbolKey(int index) const;
    double SymbolValue(int index) const;
    CSymbol Symbol(int index) const;

    /// The tokens of the last `Parse`, implied products included. The codes are:
    ///
    ///     1 number, 2 symbol        11 +, 12 -, 13 log+, 14 log-, 21 *, 22 /, 31 ^
    ///     101 to 122                sqrt abs exp ln log sin cos tan asin acos atan sinh cosh tanh
    ///                               asinh acosh atanh radians degrees floor ceil sign
    ///     201 to 203                min max atan2 (also atan with two arguments)
    ///     1000 (, 1001 )
    int NumStack() const;
    int StackOption(int index) const;
    /// The number of a number token, the index of a symbol token, otherwise 0.
    double StackValue(int index) const;

    /// Empty for a code that has no text.
    static CString ErrorString(int code);
    static CString HelpString();

private:
    struct State;
    std::unique_ptr<State> m_state;
};

}  // namespace Korva::Util
