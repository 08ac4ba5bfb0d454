/*
 * Checks the conversion between doubles and decimal text in both directions. SignificantDigits is
 * tried on edge cases, GeneralNumberText is measured against printf-style output, and strtod2 must
 * read a point while the process uses a decimal comma.
 */
#include <cerrno>
#include <cfloat>
#include <cmath>
#include <random>

#include "kvutil/platform/Digits.h"
#include "tests/support/TestSupport.h"

namespace Korva::Platform {
namespace {

TEST(Digits, OnlyAnExactTieRoundsAwayFromZero) {
    // The value is 0.DIGITS times ten to the power pointPosition. 999.5 rounds up to 1000 and so
    // gives 100 with position 4. 2.675 gives 267 because the nearest double lies just below the
    // tie.
    const struct {
        double value;
        int count;
        const char* digits;
        int pointPosition;
    } cases[] = {
        {0.125, 2, "13", 0},     {-2.5, 1, "3", 1},    {1.2349, 3, "123", 1},
        {2.675, 3, "267", 1},    {999.5, 3, "100", 4}, {0.000999996, 3, "100", -2},
        {DBL_MAX, 2, "18", 309}, {0.0, 3, "000", 0},   {DBL_TRUE_MIN, 2, "49", -323},
    };
    for (const auto& c : cases) {
        const Digits number = SignificantDigits(c.value, c.count);
        EXPECT_EQ(number.digits, c.digits) << c.value;
        EXPECT_EQ(number.pointPosition, c.pointPosition) << c.value;
        EXPECT_EQ(number.negative, c.value < 0) << c.value;
    }
    EXPECT_EQ(SignificantDigits(0.5, 1000).digits, "5" + std::string(999, '0'));
    EXPECT_THROW(SignificantDigits(NAN, 3), std::domain_error);
}

TEST(Digits, GeneralTextIsThatOfPrintfButForTies) {
    // The fixed seed gives the same values in every run, with alternating signs and 1 to 9 digits.
    std::mt19937 random(1);
    std::uniform_real_distribution<double> exponent(-12, 12);
    for (int i = 0; i < 2000; ++i) {
        const double value = (i % 2 != 0 ? -1 : 1) * std::pow(10, exponent(random));
        ASSERT_EQ(GeneralNumberText(value, 1 + i % 9), FormatString(L"%.*g", 1 + i % 9, value));
    }
    // An exact tie: rounding half to even would give 1234566 here.
    EXPECT_EQ(GeneralNumberText(1234566.5, 7), L"1234567");
    EXPECT_EQ(GeneralNumberText(100, 7), L"100");
    EXPECT_EQ(GeneralNumberText(0, 7), L"0");
}

TEST(Strtod2, ReadsWithAPointInAnyLocale) {
    const Testing::GermanProcess german;
    // The length counts the characters read, leading blank included, and is 0 when there is no
    // number. The value near 2.2e-308 is subnormal but still no range error, unlike 100e-400,
    // which becomes 0.
    const struct {
        const char* text;
        double value;
        int length;
        int error = 0;
    } cases[] = {
        {" +1.5e2x", 150, 7},
        {"-.5,3", -0.5, 3},
        {"1e", 1, 1},
        {"2.2250738585072011e-308", 2.2250738585072011e-308, 23},
        {"-inf", -HUGE_VAL, 4},
        {"+-1", 0, 0},
        {" x", 0, 0},
        {"-0.01e400", -HUGE_VAL, 9, ERANGE},
        {"100e-400", 0, 8, ERANGE},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        char* end = nullptr;
        // A successful conversion needn't reset errno, so a value left by an earlier case would
        // spoil the comparison.
        errno = 0;
        const double value = strtod2(c.text, &end);
        EXPECT_EQ(errno, c.error);
        EXPECT_EQ(value, c.value);
        EXPECT_EQ(end - c.text, c.length);
    }
}

}  // namespace
}  // namespace Korva::Platform
