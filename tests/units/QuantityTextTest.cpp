/*
 * Checks how quantities held in SI are written as text and how typed text is read back into SI.
 * The writing tests compare exact strings, so digits, blanks and labels all count. The reading
 * tests call Value for both double and float, because the two leave different results behind when
 * a text is refused.
 */
#include <cmath>
#include <cwchar>

#include "kvutil/units/QuantityText.h"
#include "tests/support/TestSupport.h"

namespace Korva::Util {
namespace {

using enum Dimension;

TEST(QuantityText, ConvertsAndLabels) {
    Data::CUnit units;
    units.SetUnitkNm();
    const CFormat force(units, FORCE, true);
    EXPECT_EQ(StringFrom(2500.0, force), L"2.50000kN");
    EXPECT_EQ(StringFrom(2500.0F, force.For(NONE)), L"2500.00");
    // Not a number is written as a single blank, and the label is dropped with it.
    EXPECT_EQ(StringFrom(NAN, force), L" ");

    CFormat pressure(CNumFormat(NumFormat::Decimal, 1, 0.1), units, PRESSURE, false);
    EXPECT_EQ(StringFrom(2500.0, pressure), L"2.5");
    // 99 Pa becomes 0.099 kN/m², which is under the format's limit of 0.1 and so is written as
    // zero; rounding alone would give 0.1.
    EXPECT_EQ(StringFrom(99.0, pressure), L"0.0");
    pressure.SetSigFig(3);
    EXPECT_EQ(StringFrom(2500.0, pressure.WithLabel(true, true)), L"2.50[kN/m<sup>2</sup>]");
}

TEST(QuantityText, Defaults) {
    EXPECT_EQ(StringFrom(2e-30, CFormat()), L"2.00000E-30");
    EXPECT_EQ(StringFrom(9e-31, CFormat()), L"0.0");
    EXPECT_EQ(StringFrom(0.25, CFormat(PERCENT)), L"25.0000");
    // An int sets the significant figures, as the 1 in the next test does, but 99 ends up with the
    // same six digits as the default.
    EXPECT_EQ(StringFrom(0.25, CFormat(99)), L"0.250000");
}

TEST(QuantityText, VectorsAndTensors) {
    const CFormat format(1);
    EXPECT_EQ(StringFrom(Vec2<double>{NAN, 1}, format), L"( ,1.)");
    EXPECT_EQ(StringFrom(Vec3<float>{1, 2, 3}, format.For(LENGTH).WithLabel()), L"(1.m,2.m,3.m)");
    // Text order is not initialiser order: here the first and fourth values lead, the second
    // follows after a space and the third is not written.
    EXPECT_EQ(StringFrom(Tens2<double>{1, 2, 3, 4}, format), L"(1.,4., 2.)");
    EXPECT_EQ(StringFrom(TensSym3<double>{1, 2, 3, 4, 5, 6}, format), L"(1.,3.,6., 2.,5.,4.)");
}

TEST(QuantityText, Percentages) {
    // A positive value is a plain quantity, while a negative one is a fraction, written as a
    // percentage without its sign. Values within the tolerance give 0.00%, and the limit itself
    // counts as within, as 0.0 against 0.0 shows.
    EXPECT_EQ(StringFrom(Vesk::CPercent(0.5), 1e-6), L"0.5");
    EXPECT_EQ(StringFrom(Vesk::CPercent(-0.125F), 1e-6F), L"12.50%");
    EXPECT_EQ(StringFrom(Vesk::CPercent(1e-7), 1e-6), L"0.00%");
    EXPECT_EQ(StringFrom(Vesk::CPercent(0.0), 0.0), L"0.00%");
    // A hundred times the exact double, rounded with an exact tie away from zero (Python's
    // Decimal(v) * 100 quantized ROUND_HALF_UP): 0.00065 lies below 0.065 %, 0.00125 above.
    EXPECT_EQ(StringFrom(Vesk::CPercent(-0.00065), 0.0), L"0.06%");
    EXPECT_EQ(StringFrom(Vesk::CPercent(-0.00125), 0.0), L"0.13%");
    EXPECT_EQ(StringFrom(Vesk::CPercent(-0.00075), 0.0), L"0.08%");
    EXPECT_EQ(StringFrom(Vesk::CPercent(-12.345), 0.0), L"1234.50%");
    // An infinite fraction has no digits to round, but is written as the quantity is.
    EXPECT_EQ(StringFrom(Vesk::CPercent(-HUGE_VAL), 0.0), L"inf%");
    EXPECT_EQ(StringFrom(Vesk::CPercent(-HUGE_VALF), 0.0F), L"inf%");
    EXPECT_EQ(StringFrom(Vesk::CPercent(HUGE_VAL), 0.0), L"inf");
}

TEST(QuantityText, QuotesATextWithBlanks) {
    EXPECT_EQ(StringFrom(L"a\tb"), L"\"a\tb\"");
    // A quote mark alone neither causes quoting nor is escaped.
    EXPECT_EQ(StringFrom(L"a\"b"), L"a\"b");
}

TEST(QuantityText, ReadsIntoSi) {
    const std::tuple<const wchar_t*, Dimension, bool, double> cases[] = {
        {L"1 2 kN", FORCE, true, 12000},  {L"12kn", FORCE, false, 12},
        {L"7", MOMENT, true, 7},          {L"7kNm", MOMENT, false, 7},
        {L"7m", NONE, false, 7},          {L"2 tonne", MASS, false, 2},
        {L"45°", DEGREE, true, 45},       {L"45rad", DEGREE, false, 45},
        {L"50%", PERCENT, true, 0.5},     {L"50", PERCENT, true, 50},
        {L"50pc", PERCENT, false, 0.5},   {L"", FORCE, false, 0},
        {L"  ", NONE, false, 0},          {L"kN", FORCE, false, 0},
        {L"%", PERCENT, false, 0},        {L"°", DEGREE, false, 0},
        {L"50%abc", PERCENT, false, 0.5}, {L"45°C", DEGREE, false, 45},
        {L"12 kN x", FORCE, false, 12},   {L"nan", NONE, false, 0},
        {L"1e999", NONE, false, 0},       {L"-inf kN", FORCE, false, 0},
    };
    for (const auto& [text, dimension, accepted, expected] : cases) {
        // No case expects -1, so an output that Value left untouched would show up, even for a
        // refused text.
        double wide = -1;
        float narrow = -1;
        EXPECT_EQ(Value(text, dimension, wide), accepted) << text;
        EXPECT_EQ(Value(text, dimension, narrow), accepted) << text;
        EXPECT_EQ(wide, expected) << text;
        // On refusal the float is zeroed, whereas the double keeps the number read, such as 12 for
        // "12kn". Accepted values must be exact in float, since they are compared with a double
        // here.
        EXPECT_EQ(narrow, accepted ? expected : 0) << text;
    }

    float narrow = -1;
    // 1e36 fits a float but 1e42 N does not, so the range is judged after conversion.
    EXPECT_FALSE(Value(L"1e36 MN", FORCE, narrow));
    EXPECT_EQ(narrow, 0);
}

TEST(QuantityText, AQuantityBeyondItsTypeFails) {
    // FLT_MIN is 1.1754944e-38 and DBL_MIN 2.2250738585072014e-308.
    const std::tuple<const wchar_t*, Dimension, bool, bool> cases[] = {
        {L"1e-50", NONE, true, false},      {L"-1e-39", NONE, true, false},
        {L"1.2e-38", NONE, true, true},     {L"1e-400", NONE, false, false},
        {L"1e-310", NONE, false, false},    {L"0", NONE, true, true},
        {L"1e308 kN", FORCE, false, false}, {L"1e-306 mm", LENGTH, false, false},
        {L"1e-36 mm", LENGTH, true, false}, {L"1e-306 %", PERCENT, false, false},
    };
    // The lower limit is the smallest normal number: a float could hold -1e-39 as a subnormal, yet
    // it is refused. Scaling counts too, as 1e-306 % is 1e-308 and falls below DBL_MIN.
    for (const auto& [text, dimension, wideRead, narrowRead] : cases) {
        double wide = -1;
        float narrow = -1;
        EXPECT_EQ(Value(text, dimension, wide), wideRead) << text;
        EXPECT_EQ(Value(text, dimension, narrow), narrowRead) << text;
        // Zero must mean either a failure or a typed zero. wcstod stops at the unit, so it yields
        // the bare number.
        EXPECT_EQ(narrow == 0, !narrowRead || std::wcstod(text, nullptr) == 0) << text;
        EXPECT_EQ(wide == 0, !wideRead || std::wcstod(text, nullptr) == 0) << text;
    }
}

}  // namespace
}  // namespace Korva::Util
