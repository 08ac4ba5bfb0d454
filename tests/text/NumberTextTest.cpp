/*
 * Checks the conversion between numbers and wide text, and the tests that say whether a text has
 * the form of a number. Read starts from a target of 7, so each case shows both the answer and
 * what became of the target. Integers and reals differ here: a refused integer leaves its target
 * alone, while a real is written even on failure. The locale matters too, and the German helpers
 * are scoped objects so that one setting does not reach the next check.
 */
#include <climits>
#include <cmath>
#include <cstdlib>

#include "kvutil/text/NumberText.h"
#include "tests/support/TestSupport.h"

namespace Korva {
namespace {

/// What `StringTo` answers, and what a target that held 7 holds afterwards.
template <class T>
std::pair<bool, T> Read(const CString& text) {
    T value = 7;
    const bool accepted = StringTo(text, value);
    return {accepted, value};
}

using testing::Pair;

TEST(NumberText, Writes) {
    EXPECT_EQ(StringFrom(INT_MIN), L"-2147483648");
    EXPECT_EQ(StringFrom(UINT_MAX), L"4294967295");
    EXPECT_EQ(StringFrom(1L << 40), L"1099511627776");
    EXPECT_EQ(StringFrom(ULONG_MAX), L"18446744073709551615");
    // Reals are written with fourteen significant figures. A float is widened to double first,
    // which is why 0.1F shows the digits of its own rounding error.
    EXPECT_EQ(StringFrom(1.0 / 3), L"0.33333333333333");
    EXPECT_EQ(StringFrom(0.1F), L"0.10000000149012");
    EXPECT_EQ(StringFrom(1e20), L"1e+20");
    // An exact tie at the fifteenth figure goes away from zero, and zero has no sign.
    EXPECT_EQ(StringFrom(123456789012345.0), L"1.2345678901235e+14");
    EXPECT_EQ(StringFrom(-0.0), L"0");
}

TEST(NumberText, ReadsIntegers) {
    EXPECT_THAT(Read<int>(L" +42"), Pair(true, 42));
    // An empty text counts as 0, but a text of blanks does not. Blanks may lead a number and may
    // not follow it.
    EXPECT_THAT(Read<int>(L""), Pair(true, 0));
    for (const wchar_t* text : {L"42 ", L" ", L"-", L"1.0", L"0x10"}) {
        EXPECT_THAT(Read<int>(text), Pair(false, 7)) << text;
    }
    EXPECT_THAT(Read<long>(L"99999999999"), Pair(true, 99999999999));
    EXPECT_THAT(Read<int>(L"-2147483648"), Pair(true, INT_MIN));
    EXPECT_THAT(Read<unsigned>(L"4294967295"), Pair(true, UINT_MAX));
    // A minus sign is accepted for an unsigned target as long as the value is 0; "-1" is refused
    // rather than wrapped round to the largest value.
    EXPECT_THAT(Read<unsigned long>(L" -0"), Pair(true, 0));
    EXPECT_THAT(Read<short>(L"-32768"), Pair(true, -32768));
}

TEST(NumberText, AnIntegerThatDoesNotFitIsRefused) {
    EXPECT_THAT(Read<int>(L"99999999999"), Pair(false, 7));
    EXPECT_THAT(Read<int>(L"2147483648"), Pair(false, 7));
    EXPECT_THAT(Read<int>(L"-99999999999999999999999"), Pair(false, 7));
    EXPECT_THAT(Read<long>(L"9223372036854775808"), Pair(false, 7));
    // Cut to sixteen bits, 70000 would give 4464, so the range must be checked before the value is
    // narrowed.
    EXPECT_THAT(Read<short>(L"70000"), Pair(false, 7));
    EXPECT_THAT(Read<unsigned>(L"-1"), Pair(false, 7U));
    EXPECT_THAT(Read<unsigned>(L"4294967296"), Pair(false, 7U));
    EXPECT_THAT(Read<unsigned long>(L"-1"), Pair(false, 7UL));
    EXPECT_THAT(Read<unsigned long>(L"18446744073709551616"), Pair(false, 7UL));
}

TEST(NumberText, WritesTheRealTargetEvenOnFailure) {
    EXPECT_THAT(Read<double>(L" -1.5e3"), Pair(true, -1500));
    // The target receives what could be read before the failure: 1.5 from "1.5x", and 0 where no
    // number starts.
    EXPECT_THAT(Read<double>(L"1.5x"), Pair(false, 1.5));
    EXPECT_THAT(Read<double>(L""), Pair(false, 0));
    EXPECT_THAT(Read<float>(L"abc"), Pair(false, 0));
    EXPECT_THAT(Read<float>(L"0.1"), Pair(true, 0.1F));

    const double huge = HUGE_VAL;
    EXPECT_THAT(Read<double>(L"1e999"), Pair(false, huge));
    EXPECT_THAT(Read<double>(L"-1e999"), Pair(false, -huge));
    // 1e39 fits a double but not a float, whose largest value is about 3.4e38.
    EXPECT_THAT(Read<float>(L"1e39"), Pair(false, HUGE_VALF));
    // An infinity that is spelled out is accepted, while one that comes from overflow is reported
    // as a failure with the same value.
    EXPECT_THAT(Read<double>(L"inf"), Pair(true, huge));
    EXPECT_THAT(Read<float>(L"-inf"), Pair(true, -HUGE_VALF));
    // This value is subnormal. The C library may set ERANGE for it just as for an overflow, so the
    // error number alone cannot decide.
    EXPECT_THAT(Read<double>(L"1e-320"), Pair(true, 1e-320));
}

TEST(NumberText, RealsFollowTheProcessLocaleNotTheUsers) {
    {
        // The user's settings say decimal comma here, but the process locale still has a point,
        // and reading follows the latter.
        const Testing::GermanUser german;
        EXPECT_THAT(Read<double>(L"1.5"), Pair(true, 1.5));
    }
    const Testing::GermanProcess german;
    EXPECT_THAT(Read<double>(L"1,5"), Pair(true, 1.5));
    EXPECT_EQ(StringFrom(1.5), L"1,5");
}

TEST(NumberText, TakesOffQuotes) {
    CString value;
    EXPECT_TRUE(Vesk::StringTo(L"\"a b\"", value) && value == L"a b");
    EXPECT_TRUE(Vesk::StringTo(L"\"\"", value) && value == L"");
    // Only a matching pair of quotes comes off, so an unclosed quote stays in the value. A single
    // quote character is refused but still written to the target.
    EXPECT_TRUE(Vesk::StringTo(L"\"abc", value) && value == L"\"abc");
    EXPECT_TRUE(!Vesk::StringTo(L"\"", value) && value == L"\"");
}

TEST(NumberText, RangesIncludeTheirEnds) {
    // The type of the bounds decides how the text is read. Empty text is the integer 0, inside 0
    // to 10 and outside 1 to 10, and "1.5" cannot be read at all with int bounds.
    EXPECT_TRUE(Vesk::IsInRange(L"", 0, 10));
    EXPECT_FALSE(Vesk::IsInRange(L"", 1, 10));
    EXPECT_FALSE(Vesk::IsInRange(L"1.5", 1, 10));
    EXPECT_TRUE(Vesk::IsInRange(L"1.5", 1.0, 1.5));
    // Every comparison with NaN is false, so a check that only looked for values below or above
    // the range would let it through.
    EXPECT_FALSE(Vesk::IsInRange(L"nan", -1e9, 1e9));
    EXPECT_TRUE(Vesk::IsInteger(L"") && !Vesk::IsNumeric(L""));
}

TEST(NumberText, RecognisesTheFormOfANumber) {
    // A matcher that recursed for each character could exhaust the stack on two million digits.
    const CString manyDigits(L'9', 2'000'000);
    // The form is judged more strictly than StringTo reads: a leading plus or blank is refused. An
    // exponent must have digits, yet an empty text, "-" and "." all pass as floats.
    const struct {
        CString text;
        bool isInteger;
        bool isFloat;
    } cases[] = {
        {L"-0012", true, true},  {L"+5", false, false},    {L" 5", false, false},
        {L"5 ", false, false},   {L"12.0", false, true},   {L"", false, true},
        {L"-", false, true},     {L".", false, true},      {L"-1.5E+3", false, true},
        {L"1.5e", false, false}, {L"1e+", false, false},   {L"1.2.3", false, false},
        {L"1,5", false, false},  {manyDigits, true, true}, {manyDigits + L"x", false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(StringIsInteger(c.text), c.isInteger) << c.text.Left(9).GetString();
        EXPECT_EQ(StringIsFloat(c.text), c.isFloat) << c.text.Left(9).GetString();
    }
}

// The point is read only once in a process, so this runs in a child that has not read it yet.
TEST(NumberTextDeathTest, AFloatHasTheUsersDecimalPoint) {
    const Testing::GermanUser german;
    // The child ends with 0 only when the comma is accepted and the point refused.
    EXPECT_EXIT(std::_Exit(StringIsFloat(L"1,5") && !StringIsFloat(L"1.5") ? 0 : 1),
                testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace Korva
