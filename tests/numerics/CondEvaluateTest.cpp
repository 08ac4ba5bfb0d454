/*
 * Pins down what CCondEvaluate returns for arithmetic and if(condition, yes, no) texts: the error
 * code, the value and the text of the failing piece. Expect runs a table of cases on one evaluator
 * with a = 1 and b = 2. Tests that need NaN symbols, changing symbols or deep nesting set up their
 * own evaluator. With checkOnly a text is read but not calculated, so different errors come to
 * light.
 */
#include <cmath>
#include <utility>

#include "kvutil/algebra/Scalar.h"
#include "kvutil/numerics/CondEvaluate.h"
#include "tests/support/TestSupport.h"

namespace Korva::Util {
namespace {

// The defaults describe a failure that leaves the value at 0 and names no piece of the text.
struct Case {
    CString text;
    int error;
    double value = 0;
    const wchar_t* errorText = L"";
};

// The cases share one evaluator, so an error text left over from one case makes the next fail.
void Expect(bool checkOnly, std::initializer_list<Case> cases) {
    CCondEvaluate evaluator;
    // Defined as B but used as b in the cases, so the names must match without regard to case.
    evaluator.AddSymbols({{L"a", 1}, {L"B", 2}});
    for (const Case& c : cases) {
        SCOPED_TRACE(Platform::ToUtf8(c.text.Left(60)));
        // A value that no case expects, which shows when the evaluator fails to write its result.
        double value = 99;
        EXPECT_EQ(evaluator.EvalExpression(c.text, value, checkOnly), c.error);
        EXPECT_EQ(value, c.value);
        EXPECT_EQ(evaluator.Error(), c.errorText);
    }
}

TEST(CondEvaluate, ComparesAndChooses) {
    // In the last case min(a,b) is 1, so the condition is false and the unknown name in the other
    // branch must not raise an error.
    Expect(false, {{L"a*b+1", 0, 3},
                   {L"\tIF (a >= b, 10, 20)\n", 0, 20},
                   {L"if(a<=1,1,2)", 0, 1},
                   {L"if(a<1,1,2)", 0, 2},
                   {L"if(a==1+1e-11,1,2)", 0, 1},
                   {L"if(a=1+1e-9,1,2)", 0, 2},
                   {L"if(a<>b,1,2)", 0, 1},
                   {L"if(a!=1,1,2)", 0, 2},
                   {L"if(a>b,if(a>0,3,4),if(b>0,5,6))", 0, 5},
                   {L"if(min(a,b)>1,unknown,max(a,b))", 0, 2}});
}

// Equality is relative to the larger value, or to 1 below that, so that rounding makes no
// difference, and a == b agrees with a - b == 0.
TEST(CondEvaluate, EqualityAllowsForRounding) {
    // The cases around 1e12 bracket the tolerance: a difference of 50 (5e-11 of the value) is
    // equal, one of 200 (2e-10) is not. Two infinities have to be equal although their difference
    // is NaN.
    Expect(false, {{L"if(sin(pi)==0,1,2)", 0, 1},
                   {L"if(cos(pi/2)==0,1,2)", 0, 1},
                   {L"if(0.1+0.2-0.3==0,1,2)", 0, 1},
                   {L"if(0.1+0.2-0.3!=0,1,2)", 0, 2},
                   {L"if(0.1+0.2<>0.3,1,2)", 0, 2},
                   {L"if(0.3==0.30000000000000004,1,2)", 0, 1},
                   {L"if(0.3-0.30000000000000004==0,1,2)", 0, 1},
                   {L"if(0.30000000000000004-0.3=0,1,2)", 0, 1},
                   {L"if(1e-300==0,1,2)", 0, 1},
                   {L"if(1e-9==2e-9,1,2)", 0, 2},
                   {L"if(a*1e-9!=2e-9,1,2)", 0, 1},
                   {L"if(1e6==1e6+1e-5,1,2)", 0, 1},
                   {L"if(1e6!=1e6+1e-3,1,2)", 0, 1},
                   {L"if(1e12==1e12+50,1,2)", 0, 1},
                   {L"if(1e12==1e12+200,1,2)", 0, 2},
                   {L"if(1/0==1/0,1,2)", 0, 1}});
}

// The ordered comparisons agree with equality: a value that rounding leaves just beyond its limit
// is at the limit, as == says, and not beyond it.
TEST(CondEvaluate, OrderedComparisonsAgreeWithEquality) {
    // 3*0.1 comes out as 0.30000000000000004, which must count as 0.3 on both sides of each
    // comparison. In the last case infinity must still exceed 1e308, so a tolerance that grows
    // with the larger side may not swallow it.
    Expect(false, {{L"if(3*0.1<=0.3,1,2)", 0, 1},
                   {L"if(3*0.1>0.3,1,2)", 0, 2},
                   {L"if(0.3>=3*0.1,1,2)", 0, 1},
                   {L"if(0.3<3*0.1,1,2)", 0, 2},
                   {L"if(1-1e-11<a,1,2)", 0, 2},
                   {L"if(1e6+1e-5>1e6,1,2)", 0, 2},
                   {L"if(sin(pi)>0,1,2)", 0, 2},
                   {L"if(sin(pi)<=0,1,2)", 0, 1},
                   {L"if(1+1e-9>a,1,2)", 0, 1},
                   {L"if(1+1e-9<=a,1,2)", 0, 2},
                   {L"if(1e12+200>1e12,1,2)", 0, 1},
                   {L"if(1/0>1e308,1,2)", 0, 1}});
}

/// A comparison with NaN on a side holds no way, so neither branch is the answer: a limit check
/// such as if(u>1,0,1) must not pass a utilisation that could not be worked out.
TEST(CondEvaluate, ANaNDecidesNothing) {
    CCondEvaluate evaluator;
    evaluator.AddSymbols({{L"a", 1}, {L"u", NaNQuiet()}});
    // NaN comes in as a symbol, from 0/0, from a root of NaN and from a fractional power of a
    // negative number. The error code stays 0, so the value alone carries the news.
    for (const CString text :
         {L"if(u>1,0,1)", L"if(u<=1,1,0)", L"if(u!=a,1,2)", L"if(u==u,1,2)", L"if(0/0<>0/0,1,2)",
          L"if(a>0&&u<1,1,2)", L"if(u<1&&a>0,1,2)", L"if(a<0||u<1,1,2)", L"if(a<u,1,2)",
          L"if(a>0,if(sqrt(-1+u)<1,3,4),5)", L"if((-8)^(1/3)<0,1,2)"}) {
        // Reset for each text, so that a NaN from the one before cannot pass for a result.
        double value = 0;
        EXPECT_EQ(evaluator.EvalExpression(text, value, false), 0) << Platform::ToUtf8(text);
        EXPECT_TRUE(std::isnan(value)) << Platform::ToUtf8(text) << " gives " << value;
    }
    // What is never evaluated decides nothing either way.
    double value = 0;
    // a<0 is false and settles the whole chain, so the comparison with u has no say.
    EXPECT_EQ(evaluator.EvalExpression(L"if(a<0&&a>0&&u<1,1,2)", value, false), 0);
    EXPECT_EQ(value, 2);
    EXPECT_EQ(evaluator.EvalExpression(L"if(a>0,3,if(u<1,1,2))", value, false), 0);
    EXPECT_EQ(value, 3);
}

// A false && or a true || is decided whatever the other side is.
TEST(CondEvaluate, ADecidedJoinIgnoresAnUnknownSide) {
    CCondEvaluate evaluator;
    evaluator.AddSymbols({{L"a", 1}, {L"b", 2}, {L"u", NaNQuiet()}});
    // Joins run from the left without precedence. In the last text u<1||a<b is true, and joining
    // b<a with && makes it false, hence 2. If && bound tighter, the unknown u<1 would be left to
    // decide.
    for (const auto& [text, expected] : {std::pair{L"if(a<b||0/0<1,1,2)", 1},
                                         {L"if(u<1||a<b,1,2)", 1},
                                         {L"if(a>0||u<1,1,2)", 1},
                                         {L"if(a<0&&u<1,1,2)", 2},
                                         {L"if(u<1&&a<0,1,2)", 2},
                                         {L"if(u<1&&a<0||b>a,1,2)", 1},
                                         {L"if(u<1||a<b&&b<a,1,2)", 2}}) {
        double value = 0;
        EXPECT_EQ(evaluator.EvalExpression(text, value, false), 0) << Platform::ToUtf8(text);
        EXPECT_EQ(value, expected) << Platform::ToUtf8(text);
    }
}

TEST(CondEvaluate, JoinsFromTheLeft) {
    // The fourth text tells the order: (a<b||a<b)&&b<a is false and gives 2, whereas binding &&
    // first would give 1. In the sixth the chain is already false, so the unknown name raises no
    // error.
    Expect(false, {{L"if(a<b&&b<a,1,2)", 0, 2},
                   {L"if(b<a||a<b,1,2)", 0, 1},
                   {L"if(a<b&&b>1&&a>0,1,2)", 0, 1},
                   {L"if(a<b||a<b&&b<a,1,2)", 0, 2},
                   {L"if(a<b&&b<a||a<b,1,2)", 0, 1},
                   {L"if(a<b&&b<a&&unknown>0,1,2)", 0, 2},
                   {L"if(a<b&&b<a||a<b&&b<a,1,2)", 0, 2}});
}

TEST(CondEvaluate, ReportsFailures) {
    // A failing branch is named in the error text, but a failing condition is not. With -9 the
    // value is still worked out: sqrt(-a)+4 gives 4, as the failed root adds nothing, while in a
    // condition the value stays 0.
    Expect(false, {{L"2 ** 3", -2, 0, L"2**3"},
                   {L"a*c", -10},
                   {L"sqrt(-a)+4", -9, 4},
                   {L"if(a<b,sqrt(-a)+4,1)", -9, 4, L"sqrt(-a)+4"},
                   {L"if(sqrt(-a)+4<b,1,2)", -9},
                   {L"if(a<b,max(a,c),1)", -10, 0, L"max(a,c)"},
                   {L"if(a<,1,2)", -7},
                   {L"if(a,1,2)", -8},
                   {L"if(a<b)", -8},
                   {L"if(a<b,1)", -7},
                   {L"if(a>b,1)", -7, 0, L"if(a>b,1"},
                   {L"if(a<b,1,2", -7},
                   {L"if(a<b,1,2)+3", -7}});
}

TEST(CondEvaluate, CheckOnlyReadsEveryPieceAndEvaluatesNone) {
    // The failing root and the unknown c pass because nothing is calculated, and the value is set
    // to 0. In return the branch not chosen is read too, so 2**3 is found there. The comma in
    // sin(1,2) shows up as )( in the error text.
    Expect(true, {{L"sqrt(-1)*c", 0},
                  {L"if(a>b,if(c>0,3,4),if(b>0,5,6))", 0},
                  {L"if(a<b,1,2**3)", -2, 0, L"2**3"},
                  {L"if(a>b&&a>b&&b<<a,1,2)", -7, 0, L"<a"},
                  {L"if(a<b,1,if(a<b,sin(1,2),3))", -4, 0, L"sin(1)(2)"},
                  {L"if(a<b,1,if(a,2,3))", -8},
                  {L"if(a<b,1,2)+3", -7}});
}

TEST(CondEvaluate, RefusesNestingBeyondTheLimit) {
    // Each step wraps the text into the branch for a false condition: depth 1 is if(1>2,0,7).
    // Evaluating therefore has to go down to the innermost 7.
    const auto nested = [](int depth) {
        CString text = L"7";
        for (int i = 0; i < depth; ++i) {
            text = L"if(1>2,0," + text + L')';
        }
        return text;
    };
    CCondEvaluate evaluator;
    double value = 0;
    // The order matters: the last call evaluates at the limit itself, so the check after the loop
    // sees 7. Coming after a refusal, it also shows that the evaluator still works.
    for (const bool checkOnly : {true, false}) {
        constexpr int kLimit = CCondEvaluate::kMaxNesting;
        EXPECT_EQ(evaluator.EvalExpression(nested(kLimit + 1), value, checkOnly), -7);
        EXPECT_EQ(evaluator.EvalExpression(nested(kLimit), value, checkOnly), 0);
    }
    EXPECT_EQ(value, 7);
}

TEST(CondEvaluate, TheLastSymbolOfANameCounts) {
    CCondEvaluate evaluator;
    double value = 0;
    evaluator.AddSymbol(L"a", 1);
    // Adding A replaces the meaning of a, because case is ignored and the later entry wins.
    evaluator.AddSymbol({L"A", 2});
    EXPECT_EQ(evaluator.EvalExpression(L"a", value, false), 0);
    EXPECT_EQ(value, 2);

    // Unlike AddSymbol, this drops the symbols given before, so a is unknown afterwards.
    evaluator.AddSymbols({{L"b", 3}});
    EXPECT_EQ(evaluator.EvalExpression(L"a", value, false), -10);
    evaluator.ClearSymbols();
    EXPECT_EQ(evaluator.EvalExpression(L"b", value, false), -10);
}

TEST(CondEvaluate, FindsTheLastOfManySymbols) {
    constexpr int kNames = 500;
    CCondEvaluate evaluator;
    CString sum = L"0";
    for (int i = 0; i < kNames; ++i) {
        // Each name is first given as -1 in capitals. If a lookup found that earlier entry, the
        // sum would come out too small.
        evaluator.AddSymbol(FormatString(L"N%d", i), -1);
        evaluator.AddSymbol(FormatString(L"n%d", i), i);
        sum += FormatString(L"+n%d", i);
    }
    double value = 0;
    // The sum stands in the condition and in the branch, so each name is looked up twice: 500 *
    // 499 / 2 = 124750.
    EXPECT_EQ(evaluator.EvalExpression(L"if(" + sum + L">0," + sum + L",0)", value, false), 0);
    EXPECT_EQ(value, kNames * (kNames - 1) / 2);
    EXPECT_EQ(evaluator.EvalExpression(sum + L"+n500", value, false), -10);

    // A copy has its own symbols: n1 changes to 1001 in the copy and remains 1 in the evaluator it
    // came from.
    CCondEvaluate copy = evaluator;
    copy.AddSymbol(L"N1", 1001);
    EXPECT_EQ(copy.EvalExpression(L"n1", value, false), 0);
    EXPECT_EQ(value, 1001);
    EXPECT_EQ(evaluator.EvalExpression(L"n1", value, false), 0);
    EXPECT_EQ(value, 1);
}

TEST(CondEvaluate, TextsExtendThoseOfTheArithmetic) {
    EXPECT_EQ(CCondEvaluate::ErrorString(-3), L"Unbalanced parenthesis in expression");
    EXPECT_EQ(CCondEvaluate::ErrorString(-6), L"");
    EXPECT_EQ(CCondEvaluate::ErrorString(-10), L"Invalid symbol in expression");
    // The plain arithmetic has no text for -10, so this code belongs to the conditional evaluator.
    EXPECT_EQ(CEvaluate::ErrorString(-10), L"");
    // The help starts with the whole arithmetic help of 1116 characters and adds 251 of its own.
    // Rewording either part means changing these numbers.
    EXPECT_EQ(CCondEvaluate::HelpString().Left(1116), CEvaluate::HelpString());
    EXPECT_EQ(CCondEvaluate::HelpString().GetLength(), 1116 + 251);
}

}  // namespace
}  // namespace Korva::Util
