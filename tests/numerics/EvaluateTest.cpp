/*
 * Feeds formulas to CEvaluate and checks the value, the error code, the rewritten text and the
 * tokens that come back. Most tests go through Parsed, which sets a fixed list of symbols and then
 * parses, so x is 3, y is 0.5 and t is 0 unless a test changes them. Parse rewrites the string it
 * is given, which is why the texts are handed over as copies or named variables. A fault in the
 * text shows in Error() straight after Parse, while a function outside its domain shows only once
 * Value() has run.
 */
#include <cmath>
#include <cstdlib>
#include <numbers>
#include <random>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "kvutil/algebra/Scalar.h"
#include "kvutil/numerics/Evaluate.h"
#include "tests/support/TestSupport.h"

namespace Korva::Util {
namespace {

using std::numbers::pi;

struct Case {
    const wchar_t* text;
    double value;
};

// The result of Parse is dropped here, so a caller that expects a fault must ask Error(). The text
// is taken by value because Parse writes to it.
CEvaluate Parsed(CString text) {
    CEvaluate evaluator;
    evaluator.SetSymbolValues(L"x=3, y=0.5, t=0, rate=5, x_1=7, a.b=8");
    evaluator.Parse(text);
    return evaluator;
}

/// Each text has its value alone, in brackets and as an argument.
void ExpectValues(std::initializer_list<Case> cases) {
    for (const Case& c : cases) {
        // The lower bound of -1e99 is below each expected value, so max returns its second
        // argument unchanged.
        for (const wchar_t* form : {L"%s", L"(%s)", L"max(-1e99,%s)"}) {
            const CString text = FormatString(form, c.text);
            SCOPED_TRACE(Platform::ToUtf8(text));
            // A NaN equals nothing, so a Value() that leaves its argument untouched fails the
            // comparison below.
            double value = NaNQuiet();
            EXPECT_TRUE(Parsed(text).Value(value));
            EXPECT_DOUBLE_EQ(value, c.value);
        }
    }
}

// clang-format off
TEST(Evaluate, OperatorsBindByRankAndFromTheLeft) {
    // Equal ranks group from the left: 2^3^2 is (2^3)^2 = 64, not 2^9 = 512. The operators log+
    // and log- add and subtract levels in decibels: 60log+60 is 10*log10(10^6 + 10^6), about
    // 63.01, and 20log-10 is 10*log10(100 - 10). They rank below '+', so 60 log+ 57+3 adds 57 and
    // 3 first.
    ExpectValues({
        {L"1+2*x^2", 19},  {L"10-x-2", 5},  {L"12/x/2", 2},  {L"2^3^2", 64},  {L"(1+2)*x", 9},
        {L"60log+60", 60 + 10 * std::log10(2)},  {L"60 log+ 57+3", 60 + 10 * std::log10(2)},
        {L"20log-10", 10 * std::log10(90)},      {L"1/0", Infinity()},  {L"()", 0},
    });
}

// A sign binds less tightly than '^' wherever it stands.
TEST(Evaluate, Signs) {
    // After '^' a sign takes the whole power that follows: 2^-x^2 is 2^-(3^2) = 1/512, and 2^-2^-1
    // is 2^-(2^-1) = 2^-0.5. A function written without brackets takes just the next operand, so
    // -sinx^2 is -(sin 3)^2 and not -sin 9.
    ExpectValues({
        {L"-x^2", -9},   {L"-2^2", -4},   {L"2*-x^2", -18}, {L"x/-x^2", -1.0 / 3}, {L"1*-x^2", -9},
        {L"4^-y", 0.5},  {L"6/-x", -2},   {L"2^-x^2", 1.0 / 512},   {L"2^-2^-1", std::pow(2, -0.5)},
        {L"-(x)^2", -9}, {L"(-x)^2", 9},  {L"-abs(x)", -3}, {L"2*-abs(x)^2", -18}, {L"+x", 3},
        {L"--x", 3},     {L"1+-x", -2},   {L"1--x", 4},     {L"-.5", -0.5},   {L"2*-3", -6},
        {L"2*-(3)", -6}, {L"2*-pi", -2 * pi},  {L"exp(-x^2)", std::exp(-9)},  {L"-x*-x", 9},
        {L"2*-1e-1^2", -0.02},  {L"-sinx^2", -std::pow(std::sin(3), 2)},
    });
}

TEST(Evaluate, ShowsHowASignWasRead) {
    // A minus becomes a factor of -1, in brackets when it follows an operator, so that the power
    // after it stays inside. Before a plain number it remains part of the number, as in 2^-3,
    // unless a '^' follows: -2^2 turns into -1*2^2. The separator between arguments is shown as
    // ")(".
    const std::pair<CString, CString> cases[] = {
        {L"-x^2", L"-1*x^2"},       {L"-2^2", L"-1*2^2"},        {L"-2", L"-2"},
        {L"2*-x^2", L"2*(-1*x^2)"}, {L"x/-x^2", L"x/(-1*x^2)"},  {L"2^-x", L"2^(-1*x)"},
        {L"2^-3", L"2^-3"},         {L"max(-20,-x^2)", L"max(-20)(-1*x^2)"},
        {L"2*-x(4)", L"2*(-1*x)*(4)"}, {L"2^-x^-y", L"2^(-1*x^(-1*y))"},
    };
    // The pair is copied out of the const array, since Parse needs a text that it can change.
    for (auto [text, read] : cases) {
        CEvaluate evaluator;
        EXPECT_EQ(evaluator.Parse(text), 0);
        EXPECT_EQ(text, read);
    }

    // However deep the signs nest, in linear time.
    constexpr int kDepth = 50000;
    CString powers = L"1";
    for (int i = 0; i < kDepth; ++i) {
        powers += L"^-1";
    }
    // Each power of 1 is 1, so the value holds however the chain is grouped; what is tested is the
    // depth.
    EXPECT_EQ(Parsed(powers).Value(), 1);
    CString negations;
    for (int i = 0; i < kDepth; ++i) {
        negations += L"-(";
    }
    // kDepth is even, so the signs cancel in pairs and x comes back as 3.
    EXPECT_EQ(Parsed(negations + L'x' + CString(L')', kDepth)).Value(), 3);
}

TEST(Evaluate, NumbersAndNames) {
    // A name may hold digits, '_' and '.', so X_1 + a.b is 7 + 8. The text "cost" is no symbol but
    // cos followed by t, and cos(0) is 1. A name that was never given a value counts as 0 without
    // an error.
    ExpectValues({
        {L"1E-3", 0.001},  {L"2*-2.5e+3", -5000},  {L"rate-1", 4},  {L"X_1 + a.b", 15},
        {L"PI", pi},       {L"g", 9.80665},        {L"cost", 1},    {L"unset", 0},
    });
}

TEST(Evaluate, ImpliedProducts) {
    // Brackets after a symbol multiply and do not call, so x(2) is 6. The implied product ranks
    // below '^' and below a function without brackets: 2^x(3) is 2^3 * 3 = 24 and sqrt4(3) is 2 *
    // 3 = 6. In xabs(2) the letters split into x and abs.
    ExpectValues({
        {L"2(3)", 6},  {L"(2)3", 6},  {L"x(2)", 6},  {L"(2)x", 6},  {L"(1+2)(3+4)", 21},
        {L"2cos(0)+3", 5},  {L"xabs(2)", 6},  {L"(2)abs(x)", 6},  {L"abs(2)(3)", 6},
        {L"2*-x(4)", -24},  {L"2^x(3)", 24},  {L"sqrt4(3)", 6},
    });
}

TEST(Evaluate, Functions) {
    // atan takes one argument or two, and with two it gives the same as atan2. The text sqrtx^2 is
    // (sqrt 3)^2 = 3.
    ExpectValues({
        {L"sqrt(x)", std::sqrt(3)},     {L"abs(-x)", 3},                {L"exp(x)", std::exp(3)},
        {L"ln(x)", std::log(3)},        {L"log(1000)", 3},              {L"sin(y)", std::sin(0.5)},
        {L"cos(y)", std::cos(0.5)},     {L"tan(y)", std::tan(0.5)},     {L"asin(y)", pi / 6},
        {L"acos(-1)", pi},              {L"atan(1)", pi / 4},           {L"sinh(x)", std::sinh(3)},
        {L"cosh(x)", std::cosh(3)},     {L"tanh(x)", std::tanh(3)},     {L"radians(30)", pi / 6},
        {L"asinh(x)", std::asinh(3)},   {L"acosh(x)", std::acosh(3)},   {L"degrees(pi)", 180},
        {L"atanh(y)", std::atanh(0.5)}, {L"floor(-y)", -1},             {L"ceil(y)", 1},
        {L"sign(-x)", -1},              {L"sign(t)", 0},                {L"min(2,-x)", -3},
        {L"atan2(1,-1)", 0.75 * pi},    {L"atan(1,-1)", 0.75 * pi},     {L"sqrtx^2", 3},
        {L"cos(0)*max(min(1,2),(x))", 3},
    });
}

TEST(Evaluate, AFailedParseHasNoValue) {
    // The code tells which rule was broken: -2 for operators that cannot follow each other, -3 for
    // brackets or separators that do not match up, -4 for a function with the wrong arguments, and
    // -7 for other texts that make no formula. Some texts break two rules and fix which one wins:
    // "(2**" gives -2 although its bracket is open, and "max(1" gives -4 where "max(1,2" gives -3.
    // The last text has an explicit length of 4, so the null character is inside it and must not
    // end the reading after "1".
    const std::pair<int, std::vector<CString>> faults[] = {
        {-2, {L"2**3", L"2*+3", L"(2**"}},
        {-3, {L"(", L"(2", L"2)", L")2(", L"1,2", L"max(1,2", L"(2+"}},
        {-4, {L"max(1)", L"max(1", L"sin(1,2)", L"atan(1,2,3)", L"sin", L"2+sin", L"sin-x",
              L"sincos(x)", L"(sin)", L"max((1,2))"}},
        {-7, {L"", L"  ", L"2x", L"_x", L"0x10", L"1e", L"-", L"+", L"*2", L"2*", L"(2+)3", L"(+)",
              L"(1,2)", L"2(1,2)", CString(L"1\0+2", 4)}},
    };
    // clang-format on
    for (const auto& [error, texts] : faults) {
        for (CString text : texts) {
            SCOPED_TRACE(Platform::ToUtf8(text));
            // The evaluator starts with a good formula, so the failed parse has to discard the old
            // value of 42 too.
            CEvaluate evaluator = Parsed(L"42");
            EXPECT_EQ(evaluator.Parse(text), error);
            // Starting from 1 shows that a failing Value() writes 0 itself.
            double value = 1;
            EXPECT_FALSE(evaluator.Value(value));
            EXPECT_EQ(value, 0);
            EXPECT_EQ(evaluator.Error(), error);
        }
    }

    CEvaluate unused;
    EXPECT_EQ(unused.Value(), 0);
    EXPECT_EQ(unused.Error(), -1);
}

TEST(Evaluate, AFunctionOutsideItsDomainCountsAsZero) {
    for (const CString call :
         {L"sqrt(-1)", L"ln(t)", L"log(-x)", L"asin(x)", L"acos(-x)", L"acosh(y)", L"atanh(1)"}) {
        CEvaluate evaluator = Parsed(call + L"+7");
        // This has to be asked before Value(): the text is well formed, and -6 appears only when
        // the function is computed. The failed call adds 0, so the sum is 7.
        EXPECT_EQ(evaluator.Error(), 0);
        EXPECT_EQ(evaluator.Value(), 7) << Platform::ToUtf8(call);
        EXPECT_EQ(evaluator.Error(), -6);
    }

    CEvaluate logarithm = Parsed(L"ln(t)");
    double value = 0;
    EXPECT_FALSE(logarithm.Value(value));
    // A NaN argument is not a domain fault. The same parse now succeeds with NaN, so the earlier
    // failure does not stick either.
    logarithm.AddSymbol(L"t", NaNQuiet());
    EXPECT_TRUE(logarithm.Value(value));
    EXPECT_TRUE(std::isnan(value));
}

/// A NaN, whether the host passes it or a power of a negative number makes it, must reach the
/// result: a number in its place would pass for an answer.
TEST(Evaluate, NoFunctionHidesANaN) {
    // The NaNs come from different places: t itself, a negative base with a fractional exponent
    // such as (-8)^(1/3), and 5log-6, which takes the logarithm of 10^0.5 - 10^0.6, about -0.82.
    // Both argument orders of min and max are tried because a plain comparison with NaN is false
    // and would pick a side by position.
    for (const CString text :
         {L"sign(t)", L"min(1,t)", L"min(t,1)", L"max(1,t)", L"max(t,1)", L"max(0,(-8)^(1/3))",
          L"min((-8)^y,5)", L"sign(x^y-x^y+(-x)^y)", L"abs(sign(5log-6))+1"}) {
        CEvaluate evaluator = Parsed(text);
        evaluator.AddSymbol(L"t", NaNQuiet());
        double value = 0;
        EXPECT_TRUE(evaluator.Value(value)) << Platform::ToUtf8(text);
        EXPECT_TRUE(std::isnan(value)) << Platform::ToUtf8(text) << " gives " << value;
    }
    // Infinities are ordinary values and must still be compared.
    EXPECT_EQ(Parsed(L"min(-1/0,x)").Value(), -Infinity());
    EXPECT_EQ(Parsed(L"max(1/0,x)").Value(), Infinity());
    EXPECT_EQ(Parsed(L"sign(-1/0)").Value(), -1);
}

TEST(Evaluate, CubesAndFourthPowersAreExactlyThoseOfPow) {
    // The first bases reach the ends of the range: the cube of 1e-105 and the fourth power of
    // 1e-80 are subnormal, and both powers of 1e200 overflow to infinity. The comparison does not
    // tell 0 from -0.
    std::vector<double> bases = {0.0, -0.0, 1e-105, 1e-80, 1e200, -Infinity()};
    std::mt19937 random;
    while (bases.size() < 20000) {
        bases.push_back(std::uniform_real_distribution(-100.0, 100.0)(random));
    }
    CEvaluate power = Parsed(L"x^y");
    for (const double exponent : {3, 4}) {
        power.AddSymbol(L"y", exponent);
        for (const double base : bases) {
            power.AddSymbol(L"x", base);
            ASSERT_EQ(power.Value(), std::pow(base, exponent)) << base;
        }
    }
}

// However the steps are combined, each operation is rounded as it would be on its own.
TEST(Evaluate, EachOperationIsRoundedOnItsOwn) {
    // The lambdas state the operations one by one, each with its own rounding. A multiply and add
    // fused into one step rounds once and can differ in the last bit, which the exact comparison
    // below would catch.
    const std::pair<const wchar_t*, double (*)(double, double)> cases[] = {
        {L"2*x+y", [](double x, double y) { return 2 * x + y; }},
        {L"y-x*3", [](double x, double y) { return y - x * 3; }},
        {L"(x+y)/3", [](double x, double y) { return (x + y) / 3; }},
        {L"x*x-y/7", [](double x, double y) { return x * x - y / 7; }},
        {L"x^2*y+1", [](double x, double y) { return x * x * y + 1; }},
        {L"sqrt(x)*y", [](double x, double y) { return std::sqrt(x) * y; }},
        {L"7/(x-y)", [](double x, double y) { return 7 / (x - y); }},
        {L"y-x^3", [](double x, double y) { return y - std::pow(x, 3); }},
        {L"y/x^4*2", [](double x, double y) { return y / std::pow(x, 4) * 2; }},
        {L"3*x^3+y^4", [](double x, double y) { return 3 * std::pow(x, 3) + std::pow(y, 4); }},
    };
    std::mt19937 random(3);
    // Positive operands keep sqrt(x) inside its domain.
    std::uniform_real_distribution<double> any(0.001, 1000);
    for (const auto& [text, expected] : cases) {
        CEvaluate evaluator = Parsed(text);
        for (int i = 0; i < 2000; ++i) {
            const double x = any(random);
            const double y = any(random);
            evaluator.AddSymbol(L"x", x);
            evaluator.AddSymbol(L"y", y);
            ASSERT_EQ(evaluator.Value(), expected(x, y)) << Platform::ToUtf8(text);
        }
    }
}

TEST(Evaluate, SymbolsOutliveParsesAndCopiesAreIndependent) {
    CEvaluate evaluator;
    CString text = L"b*A+c+b";
    ASSERT_EQ(evaluator.Parse(text), 0);
    // Symbols are numbered by first appearance and b counts once: b is 0, a is 1, c is 2. Names
    // are kept in lower case.
    ASSERT_EQ(evaluator.NumSymbol(), 3);
    EXPECT_EQ(evaluator.SymbolKey(1), L"a");

    // The unit after 2 is ignored, "c=x" gives c the value 0 and the trailing comma does no harm,
    // so b*a+c+b is 2*1.5 + 0 + 2 = 5. A name that the formula lacks is added at the end, as index
    // 3.
    EXPECT_EQ(evaluator.SetSymbolValues(L"A = 1.5, b=2kN,c=x,Later=9,"), 0);
    EXPECT_EQ(evaluator.Value(), 5);
    EXPECT_EQ(evaluator.Symbol(3).name, L"later");
    EXPECT_EQ(evaluator.SymbolValue(3), 9);
    EXPECT_THROW(evaluator.Symbol(4), std::out_of_range);

    CEvaluate copy;
    copy = evaluator;
    copy.AddSymbol(L"C", 10);
    text = L"later-c";
    ASSERT_EQ(evaluator.Parse(text), 0);
    EXPECT_EQ(evaluator.Value(), 9);
    // The copy keeps both the old formula and its own c: 3 + 10 + 2 = 15.
    EXPECT_EQ(copy.Value(), 15);
}

// Beyond a few names they are found through a table, in any case, and a copy keeps its own.
TEST(Evaluate, FindsEachOfManyNames) {
    constexpr int kNames = 1000;
    CEvaluate evaluator;
    CString sum;
    for (int i = 0; i < kNames; ++i) {
        evaluator.AddSymbol(FormatString(L"Name%d", i), i);
        sum += FormatString(i == 0 ? L"name%d" : L"+NAME%d", i);
    }
    ASSERT_EQ(evaluator.Parse(sum), 0);
    EXPECT_EQ(evaluator.NumSymbol(), kNames);
    EXPECT_EQ(evaluator.Value(), kNames * (kNames - 1) / 2);

    CEvaluate copy = evaluator;
    copy.AddSymbol(L"nAmE999", 0);
    evaluator.AddSymbol(L"name0", 1);
    // The full sum is 499500. The copy loses the 999 of its last name and the original gains 1
    // from its first, so a table shared between them would show in either value.
    EXPECT_EQ(copy.Value(), kNames * (kNames - 1) / 2 - 999);
    EXPECT_EQ(evaluator.Value(), kNames * (kNames - 1) / 2 + 1);
    EXPECT_EQ(evaluator.NumSymbol(), kNames);
    EXPECT_EQ(evaluator.SymbolKey(999), L"name999");
}

TEST(Evaluate, ShowsTheTextAndTokensAsRead) {
    CEvaluate evaluator = Parsed(L"1");
    CString text = L"2 Max(3/-y, -4)";
    ASSERT_EQ(evaluator.Parse(text), 0);
    // The tokens are read after an evaluation, which must therefore leave them as they were
    // parsed.
    evaluator.Value();
    EXPECT_EQ(text, L"2max(3/(-1*y))(-4)");

    std::vector<int> codes;
    std::vector<double> values;
    for (int i = 0; i < evaluator.NumStack(); ++i) {
        codes.push_back(evaluator.StackOption(i));
        values.push_back(evaluator.StackValue(i));
    }
    // Code 1 carries a number and code 2 a symbol, whose value is its index: y is 1, after x at 0.
    // The product implied between 2 and max has a token, 21, although the text shows no '*'.
    EXPECT_EQ(codes,
              (std::vector{1, 21, 202, 1000, 1, 22, 1000, 1, 21, 2, 1001, 1001, 1000, 1, 1001}));
    EXPECT_EQ(values, (std::vector<double>{2, 0, 0, 0, 3, 0, 0, -1, 0, 1, 0, 0, 0, -4, 0}));
    EXPECT_THROW(evaluator.StackOption(-1), std::out_of_range);
}

// The separator is read once in a process, so these run in children that have not read it yet.
TEST(EvaluateDeathTest, TakesTheListSeparatorButNotTheDecimalPointFromTheLocale) {
    // The sum is 1.5 + 0.5 = 2 only if y was read as 0.5, so the symbol list in Parsed keeps its
    // commas and points under this locale too. "1,5" is neither one number nor two arguments.
    const auto german = [] {
        const Testing::GermanProcess process;
        return Parsed(L"max(1.5;y)+y").Value() == 2 && Parsed(L"1,5").Error() == -7;
    };
    // The child can report only through its exit code, and _Exit ends it without running exit
    // handlers or destructors.
    EXPECT_EXIT(std::_Exit(german() ? 0 : 1), testing::ExitedWithCode(0), "");

    const auto readOnce = [] {
        // This first parse fixes the comma as separator, so the later change of locale must have
        // no effect.
        Parsed(L"1");
        const Testing::GermanProcess process;
        return Parsed(L"max(1,y)").Value() == 1;
    };
    EXPECT_EXIT(std::_Exit(readOnce() ? 0 : 1), testing::ExitedWithCode(0), "");
}

TEST(Evaluate, NestsToAnyDepth) {
    constexpr int kDepth = 50000;
    CString text;
    for (int i = 0; i < kDepth; ++i) {
        text += L"x+abs(";
    }
    // Each of the 50000 levels adds 3 to the innermost 3, which gives 150003 exactly.
    EXPECT_EQ(Parsed(text + L'x' + CString(L')', kDepth)).Value(), 3 * (kDepth + 1));
}

}  // namespace
}  // namespace Korva::Util
