/*
 * Checks how numbers become text under the Engineering, Scientific, Decimal and General modes, and
 * how the settings of CNumFormat are limited and compared. A format carries a mode, a count of
 * figures or places, a threshold below which values are written as zero, and a flag that forces
 * decimals. Most tests pass such a format to StringFrom through ExpectTexts. The last tests turn
 * to the helpers that strip zeros and count figures in finished text.
 */
#include <cfloat>
#include <cmath>
#include <cwchar>
#include <tuple>

#include "kvutil/units/Figures.h"
#include "kvutil/units/QuantityText.h"
#include "tests/support/TestSupport.h"

namespace Korva::Util {
namespace {

using enum NumFormat;

// Writes each value with the one format and compares the texts; a failure prints the value, which
// tells the cases of a list apart.
void ExpectTexts(const CNumFormat& format,
                 std::initializer_list<std::pair<double, const wchar_t*>> cases) {
    for (const auto& [value, text] : cases) {
        EXPECT_EQ(StringFrom(value, format), CString(text)) << value;
    }
}

TEST(NumberWriting, Engineering) {
    // Exponents move in steps of three and appear from a million up and below 0.001. The power is
    // chosen after rounding: 999960 becomes 1000000 at four figures and so is written 1.000E+6. In
    // the same way 9.9996 carries to 10.00 and still has four figures.
    ExpectTexts({Engineering, 4, 0}, {{12, L"12.00"},
                                      {1234, L"1234."},
                                      {123456, L"123500."},
                                      {999960, L"1.000E+6"},
                                      {12345678, L"12.35E+6"},
                                      {0.00123, L"0.001230"},
                                      {0.000123456, L"123.5E-6"},
                                      {1e-6, L"1.000E-6"},
                                      {9.9996, L"10.00"},
                                      {-0.5, L"-0.5000"},
                                      {0, L"0.0000"},
                                      {DBL_MAX, L"179.8E+306"},
                                      {DBL_TRUE_MIN, L"4.941E-324"}});
    // Digits beyond the count are filled with zeros ahead of the point: 123 at two figures is 120.
    ExpectTexts({Engineering, 2, 0}, {{0.125, L"0.13"}, {123e6, L"120.E+6"}});
}

TEST(NumberWriting, Scientific) {
    // An exponent of zero is left out, as in -1.002. Below one, a value that comes to a power of
    // ten keeps the lower exponent and a mantissa of ten: 0.1 is 10.00E-2, not 1.000E-1. From one
    // upwards it carries as usual, so 9.9996 is 1.000E+1.
    ExpectTexts({Scientific, 4, 0}, {{1234.5, L"1.235E+3"},
                                     {9.9996, L"1.000E+1"},
                                     {-1.002, L"-1.002"},
                                     {0.2, L"2.000E-1"},
                                     {0.1, L"10.00E-2"},
                                     {1e-7, L"10.00E-8"},
                                     {0, L"0.0"},
                                     {-DBL_MAX, L"-1.798E+308"},
                                     {DBL_TRUE_MIN, L"4.941E-324"}});
    ExpectTexts({Scientific, 1, 0}, {{5, L"5."}, {0.1, L"10.E-2"}});
}

TEST(NumberWriting, ScientificHasItsFiguresRoundedFromTheValueAtAnyPower) {
    // Digits from exact decimal expansions of the doubles. Scaling by a power of ten in floating
    // point once rounded some of these the wrong way and wrote one figure too many in others.
    const std::tuple<int, double, const wchar_t*> cases[] = {
        {1, 2.5e21, L"3.E+21"},  // an exact tie goes away from zero
        {2, 8.25e-164, L"8.3E-164"},
        {4, 3.8535e148, L"3.854E+148"},
        {6, 2.502625e76, L"2.50263E+76"},
        {6, -1e306, L"-1.00000E+306"},
        {1, 1.4658255057032614e18, L"1.E+18"},
        {2, 1.0348809208980017e260, L"1.0E+260"},
        {2, 9.950779079031958e-301, L"10.E-301"},
        {4, 1e-320, L"10.00E-321"},
        {4, 1.2345, L"1.234"},              // its double is 1.23449999999999993..., below the tie
        {4, 1.2344999999999997, L"1.234"},  // the double just below it
    };
    // The case 9.95...e-301 rounds up to ten at two figures and, being below one, is written
    // 10.E-301 with its exponent unchanged.
    for (const auto& [figures, value, text] : cases) {
        EXPECT_EQ(StringFrom(value, CNumFormat(Scientific, figures, 0)), CString(text)) << value;
    }
}

TEST(NumberWriting, DecimalTurnsScientificWhenTooWide) {
    // The default width allows ten characters, sign and point included: 1234567.80 just fits,
    // while -1234567.80 needs eleven and turns scientific.
    ExpectTexts({Decimal, 2, 0}, {{1234567.8, L"1234567.80"},
                                  {12345678.9, L"1.235E+7"},
                                  {-123456.7, L"-123456.70"},
                                  {-1234567.8, L"-1.235E+6"},
                                  {0, L"0.00"}});
    // The last argument forces decimals, whatever the width.
    ExpectTexts({Decimal, 2, 0, true}, {{12345678.9, L"12345678.90"}});

    CNumFormat narrow(Decimal, 2, 0);
    narrow.SetWidth(5);
    // The width decides when to switch but does not limit the result: -12.50 is six characters
    // against five allowed, and its replacement has nine.
    ExpectTexts(narrow, {{12.5, L"12.50"}, {-12.5, L"-1.250E+1"}});
}

TEST(NumberWriting, EveryWriterRoundsAnExactTieAwayFromZero) {
    // Python's Decimal(value).quantize(..., ROUND_HALF_UP), which rounds the exact value of the
    // double: 2.5, 0.5 and 0.125 are exact ties, while 1.2345, 1.005 and 2.675 lie below theirs.
    const std::tuple<CNumFormat, double, const wchar_t*> cases[] = {
        {{Decimal, 0, 0}, 2.5, L"3"},
        {{Decimal, 0, 0}, 0.5, L"1"},
        {{Decimal, 0, 0}, -2.5, L"-3"},
        {{Decimal, 2, 0}, 0.125, L"0.13"},
        {{Decimal, 2, 0}, -0.125, L"-0.13"},
        {{Decimal, 2, 0}, 1.005, L"1.00"},
        {{Decimal, 2, 0}, 2.675, L"2.67"},
        {{Decimal, 2, 0, true}, 0.125, L"0.13"},
        {{Decimal, 1, 0, true}, 1e22, L"10000000000000000000000.0"},
        {{Decimal, 2, 0}, 0.005, L"0.01"},
        {{Decimal, 2, 0}, 0.004, L"0.00"},
        {{Engineering, 4, 0}, 1.2345, L"1.234"},
        {{Engineering, 1, 0}, 2.5, L"3."},
        {{Scientific, 4, 0}, 1.2345, L"1.234"},
        {{Scientific, 2, 0}, 0.125, L"1.3E-1"},
        {{General, 0, 0}, 123456789012345.0, L"1.2345678901235e+14"},
        {{General, 0, 0}, 0.5, L"0.5"},
    };
    // General writes at most 14 figures, so the final 5 of 123456789012345 is an exact tie as well
    // and lifts the 4 before it to 5.
    for (const auto& [format, value, text] : cases) {
        EXPECT_EQ(StringFrom(value, format), CString(text)) << value;
    }
}

TEST(NumberWriting, DecimalWidthCountsTheRoundedText) {
    // Width 10: "10000000.00", "-1000000.00" and "0.500000000" would take 11 characters.
    CNumFormat format(Decimal, 2, 0);
    format.SetWidth(10);
    // Counting digits before rounding would go wrong here: 9999999.996 has seven ahead of the
    // point, but its text would have eight.
    ExpectTexts(format, {{9999999.996, L"1.000E+7"},
                         {-999999.996, L"-1.000E+6"},
                         {9999999.994, L"9999999.99"},
                         {-999999.994, L"-999999.99"}});
    CNumFormat places(Decimal, 9, 0);
    places.SetWidth(10);
    ExpectTexts(places, {{0.5, L"5.000E-1"}, {0.25, L"2.500E-1"}});
    places.SetWidth(11);
    // One more character of width is enough for the same value to stay decimal.
    ExpectTexts(places, {{0.5, L"0.500000000"}});
}

TEST(NumberWriting, ZeroHasNoSign) {
    ExpectTexts({Engineering, 4, 0}, {{-0.0, L"0.0000"}});
    ExpectTexts({Scientific, 4, 0}, {{-0.0, L"0.0"}});
    ExpectTexts({Decimal, 2, 0}, {{-0.0, L"0.00"}, {-0.004, L"0.00"}});
    // The sign goes when the rounded text is zero, not when the value is: -0.004 loses it at two
    // places, but -0.005 rounds to -0.01 and keeps it.
    ExpectTexts({Decimal, 2, 0, true}, {{-0.0, L"0.00"}, {-0.001, L"0.00"}, {-0.005, L"-0.01"}});
    ExpectTexts({Decimal, 2, 0.01, true}, {{-0.001, L"0.00"}});
    ExpectTexts({General, 0, 0}, {{-0.0, L"0"}});
    EXPECT_EQ(Vesk::StringFrom(Vesk::CPercent(-0.0), 0.0), L"0.00%");
    EXPECT_EQ(Vesk::StringFrom(Vesk::CPercent(-0.00001), 0.0), L"0.00%");
}

TEST(NumberWriting, BelowTheThresholdIsZeroWithoutASign) {
    // The threshold is compared with the magnitude and is exclusive: -0.49 becomes zero, 0.5
    // itself is written. How zero looks depends on the mode, and Decimal keeps its places.
    ExpectTexts({Engineering, 2, 0.5}, {{-0.49, L"0.0"}, {0.5, L"0.50"}});
    ExpectTexts({Scientific, 2, 0.5}, {{-0.49, L"0.0"}, {0.5, L"5.0E-1"}});
    ExpectTexts({Decimal, 2, 0.5}, {{-0.49, L"0.00"}, {0.5, L"0.50"}});
    ExpectTexts({Decimal, 2, 0.5, true}, {{-0.49, L"0.00"}});
    ExpectTexts({Decimal, 0, 0.5}, {{-0.49, L"0"}});
    // A mode outside the enum must still give readable text, here with 14 figures as in General.
    ExpectTexts({NumFormat{7}, 2, 0.5}, {{-0.49, L"0"}, {2.0 / 3, L"0.66666666666667"}});
}

TEST(NumberWriting, TextIsWithinHalfALastFigureAtEverySize) {
    for (const NumFormat mode : {Engineering, Scientific}) {
        for (const int figures : {1, 2, 4, 6, 9, 12}) {
            // Starts among the subnormal doubles and stops at 307, since 9.9999996e307 is still
            // finite while the next power would overflow.
            for (int exponent = -310; exponent < 308; ++exponent) {
                for (const double mantissa : {1.0, -1.23456789, 9.4, 9.9999996}) {
                    const double value = mantissa * std::pow(10.0, exponent);
                    const CString text = StringFrom(value, CNumFormat(mode, figures, 0));
                    // The last figure is worth 10^(exponent + 1 - figures). For -123.456789 at
                    // four figures that is 0.1, and the text -123.5 is off by 0.043. The bound is
                    // 0.51 and not 0.5 to leave room for rounding in pow and in the product.
                    ASSERT_LE(std::abs(std::wcstod(text.GetString(), nullptr) - value),
                              0.51 * std::pow(10.0, exponent + 1 - figures))
                        << value << " as " << text.str().c_str();
                }
            }
        }
    }
}

TEST(NumberWriting, AnyCountAndAnyValueIsReadable) {
    for (const NumFormat mode : {General, Engineering, Decimal, Scientific}) {
        // Counts far outside the useful range must neither fail nor spoil the text.
        for (const int count : {INT_MIN, 0, 30, INT_MAX}) {
            for (const bool force : {false, true}) {
                const CNumFormat format(mode, count, 0, force);
                ExpectTexts(format,
                            {{NAN, L" "}, {INFINITY, L"Infinity"}, {-INFINITY, L"-Infinity"}});
                // -300 has a single significant figure, so it must read back exactly however few
                // figures are written.
                EXPECT_EQ(std::wcstod(StringFrom(-300.0, format).GetString(), nullptr), -300);
            }
        }
    }
}

TEST(NumberWriting, FollowsTheLocale) {
    {
        // The user's locale changes the list separator but not the decimal point. The braces end
        // this object's life before the process locale is put in its place.
        const Testing::GermanUser user;
        EXPECT_EQ(ListSeparator(), L";");
        EXPECT_EQ(DecimalPoint(), L".");
    }
    const Testing::GermanProcess process;
    // Zero lies below this threshold and takes the short form 0,0. With a threshold of 0,
    // Engineering writes zero with its full places instead, as in 0.0000.
    ExpectTexts({Engineering, 3, 1e-9}, {{1.5, L"1,50"}, {0, L"0,0"}});
    ExpectTexts({Scientific, 3, 1e-9}, {{15, L"1,50E+1"}});
    ExpectTexts({Decimal, 2, 1e-9}, {{1.5, L"1,50"}, {0, L"0,00"}});
    EXPECT_EQ(Vesk::StripZero(L"1,500"), L"1,5");

    // The library's own text of 12.5 to three places counts as "12.500" does.
    const CString text = StringFrom(12.5, CNumFormat(Decimal, 3, 0));
    EXPECT_EQ(text, L"12,500");
    EXPECT_EQ(NumDecPla(text), 1);
    EXPECT_EQ(NumSigFig(text), 3);
    // The counting helpers must accept the comma too, and must not take the exponent's digits for
    // places.
    EXPECT_EQ(NumDecPla(L"1,0500E+10"), 2);
    EXPECT_EQ(NumSigFig(L"0,001230"), 3);
}

TEST(NumFormat, ConstructorKeepsOnlyWhatTheModeUses) {
    // Engineering has no use for the force flag, and FLT_MAX leaves the default threshold in
    // place, so the result equals a default format.
    EXPECT_TRUE(CNumFormat(Engineering, 4, FLT_MAX, true) == CNumFormat());
    // This is 1e-12 held as a float and widened to double, hence the uneven digits.
    EXPECT_EQ(CNumFormat().Zero(), 9.999999960041972e-13);

    CNumFormat format(Scientific, 9, 0, true);
    EXPECT_EQ(format.SciSigFig(), 9);
    // The count goes to the current mode alone; Engineering keeps its default of four.
    EXPECT_EQ(format.EngSigFig(), 4);
    EXPECT_EQ(format.Width(), 15);
    format.SetWidth(15);
    // Width() already gave 15 before the call, yet the format must now differ from a newly made
    // one until Reset().
    EXPECT_TRUE(format != CNumFormat(Scientific, 9, 0));
    format.Reset();
    EXPECT_TRUE(format == CNumFormat());
}

TEST(NumFormat, PrecisionStaysWithinItsLimits) {
    CNumFormat format;
    // The setters cut a count to the limits that the step methods obey. The constructor is wider:
    // the tests above write Engineering numbers with 12 figures.
    format.SetEngSigFig(9);
    format.SetSciSigFig(0);
    format.SetDecDecPla(-3, true);
    EXPECT_FALSE(format.ForceDec());
    EXPECT_FALSE(format.PrecisionInc());
    EXPECT_TRUE(format.PrecisionDec());
    // In Scientific and Decimal the low counts set above already sit at the lower limit, so a step
    // down is refused and a step up works. General has no precision to change and refuses both.
    for (const NumFormat mode : {Scientific, Decimal, General}) {
        format.SetFormat(mode);
        EXPECT_FALSE(format.PrecisionDec());
        EXPECT_EQ(format.PrecisionInc(), mode != General);
    }
    // One step down from the upper limit of 6 gives 5; the other two counts are one step above
    // their lower limits of 1 and 0.
    EXPECT_EQ(format.EngSigFig(), 5);
    EXPECT_EQ(format.SciSigFig(), 2);
    EXPECT_EQ(format.DecDecPla(), 1);
}

TEST(Figures, StrippedAndCounted) {
    const std::tuple<const wchar_t*, const wchar_t*, int, int> cases[] = {
        {L"12.500", L"12.5", 3, 1},      {L"12.000", L"12.0", 2, 0},
        {L"1200.", L"1200.", 2, 0},      {L"100", L"100", 1, 0},
        {L"0.001230", L"0.00123", 3, 5}, {L"1.0500E+10", L"1.05E+10", 3, 2},
        {L"1.000e-3", L"1.0e-3", 1, 0},  {L"10E2.00", L"10E2.00", 1, 0},
        {L"0.00", L"0.0", 0, 0},         {L"", L"", 0, 0},
    };
    // Stripping leaves one place after the point and does not touch the exponent. Trailing zeros
    // do not count as figures or places, even ahead of the point: L"1200." has two figures.
    // Leading zeros count as places but not as figures, so L"0.001230" has three figures and five
    // places.
    for (const auto& [text, stripped, figures, places] : cases) {
        EXPECT_EQ(Vesk::StripZero(text), stripped);
        EXPECT_EQ(NumSigFig(text), figures) << text;
        EXPECT_EQ(NumDecPla(text), places) << text;
    }
}

}  // namespace
}  // namespace Korva::Util
