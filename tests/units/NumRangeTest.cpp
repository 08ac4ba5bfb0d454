/*
 * Checks how CNumRange reads a typed list of numbers and ranges, expands it and writes it back.
 * SetString converts from display units to SI and sorts the values, while the typed form is kept
 * separately for UserString. Its two flags allow an empty text and the word none, in that order. A
 * refused text leaves the range empty.
 */
#include "kvutil/text/NumberText.h"
#include "kvutil/units/NumRange.h"
#include "tests/support/TestSupport.h"

namespace Korva::Data {
namespace {

TEST(NumRange, ExpandsRangesTowardsTheirEnds) {
    const std::tuple<const wchar_t*, const wchar_t*, const wchar_t*> cases[] = {
        {L" 5, 1  2 ", L"1, 2, 5", L"5 1 2"},
        {L"0 TO 4 STEP -2 2", L"0, 2, 2, 4", L"0 to 4 step -2 2"},
        {L"4 to 0 step 2", L"0, 2, 4", L"4 to 0 step 2"},
        {L"0 to 0.3 step 0.1", L"0, 0.1, 0.2, 0.3", L"0 to 0.3 step 0.1"},
        {L"0 to 1.995 step 1", L"0, 1, 2", L"0 to 1.995 step 1"},
        {L"0 to 1.98 step 1", L"0, 1", L"0 to 1.98 step 1"},
        {L"3 to 3 step -1", L"3", L"3 to 3 step -1"},
        {L"1 to 5 step 1 to 10 step 2", L"1, 2, 3, 4, 5, 7, 9", L"1 to 5 step 1 to 10 step 2"},
        {L"5 to 1 step 2 to 9 step 2", L"1, 3, 3, 5, 5, 7, 9", L"5 to 1 step 2 to 9 step 2"},
        {L"-0 -1 to 0 step 1", L"-1, 0, 0", L"0 -1 to 0 step 1"},
    };
    // The sign of a step is ignored and duplicates are kept. A range may pass its end by a small
    // part of a step: 1.995 is reached by 2, but 1.98 is not. A further "to" carries on from the
    // last end, so 5 to 1 step 2 to 9 step 2 gives 5, 3, 1 and then 3, 5, 7, 9, sorted afterwards.
    for (const auto& [typed, values, writtenBack] : cases) {
        CNumRange range;
        EXPECT_TRUE(range.SetString(typed, false, false)) << typed;
        EXPECT_EQ(range.String(), values);
        EXPECT_EQ(range.UserString(CUnit(), false), writtenBack);
    }
}

TEST(NumRange, ARangeKeepsItsEndWhateverTheRounding) {
    for (int tenths = 1; tenths <= 40; ++tenths) {
        const CString end = FormatString(L"%d.%d", tenths / 10, tenths % 10);
        CNumRange range;
        ASSERT_TRUE(range.SetString(L"0 to " + end + L" step 0.1", false, false)) << tenths;
        // Cutting the quotient to a whole number would lose the end: 0.3 / 0.1 is just below 3 in
        // doubles.
        ASSERT_EQ(range.NumValue(), tenths + 1) << tenths;
        EXPECT_EQ(range.Value(tenths), tenths / 10.0) << tenths;
        for (int i = 0; i <= tenths; ++i) {
            EXPECT_NEAR(range.Value(i), i / 10.0, 1e-15) << tenths;
        }
    }
}

TEST(NumRange, WritesBackWhatReadsAsTheSameValues) {
    CUnit units;
    units.SetUnitkNm();
    CNumRange range(Dimension::DISP);
    const CString typed = L"1234567.5 to 1234570 step 0.5 0.1 1e-7";
    ASSERT_TRUE(range.SetString(units, typed, false, false));
    // Six values from the range, 1234567.5 to 1234570 in halves, and the two single numbers.
    EXPECT_EQ(range.NumValue(), 8);
    EXPECT_EQ(range.UserString(units, false), L"1234567.5 to 1234570 step 0.5 0.1 1e-07");

    CNumRange readBack(Dimension::DISP);
    ASSERT_TRUE(readBack.SetString(units, range.UserString(units, false), false, false));
    ASSERT_EQ(readBack.NumValue(), range.NumValue());
    for (int i = 0; i < range.NumValue(); ++i) {
        // Equality is exact, so the text must carry enough digits to restore each double.
        EXPECT_EQ(readBack.Value(i), range.Value(i)) << i;
    }

    // Written in other units, each number takes the digits that it needs there.
    EXPECT_EQ(range.UserString(CUnit(), false),
              L"1234.5675 to 1234.57 step 0.0005 0.0001 9.999999999999999e-11");
}

TEST(NumRange, HoldsSiAndShowsDisplayUnits) {
    CUnit units;
    units.SetUnitkNm();
    CNumRange range(Dimension::DISP);
    ASSERT_TRUE(range.SetString(units, L"1e3 to 2e3 step 500", false, false));
    range.AddValue(0.25);
    EXPECT_EQ(range.Value(1), 1.5);
    // AddValue appends without sorting, so the 250 stays last. The typed form does not take it up,
    // as the next check shows.
    EXPECT_EQ(range.String(units), L"1000, 1500, 2000, 250");
    EXPECT_EQ(range.UserString(units, true), L"1000 to 2000 step 500");
    EXPECT_EQ(range.UserString(CUnit(), true), L"1 to 2 step 0.5");

    units.SetUnitFactor(Dimension::DISP, 0);
    // Reading divides by the display factor, so a factor of 0 must be refused even for the number
    // 0.
    EXPECT_FALSE(range.SetString(units, L"0", false, false));
}

TEST(NumRange, NoneAndNothingOnlyWhereAllowed) {
    CNumRange range;
    EXPECT_TRUE(range.SetString(L" None", false, true));
    EXPECT_EQ(range.UserString(CUnit(), true), L"none");
    // Without the flag, the same state is written as the number 0.
    EXPECT_EQ(range.UserString(CUnit(), false), L"0");
    EXPECT_TRUE(range.SetString(L" ", true, false));
    EXPECT_EQ(range.NumValue(), 0);
}

TEST(NumRange, ARefusedTextLeavesItEmpty) {
    for (const wchar_t* text :
         {L"", L"none", L"1 abc", L"to 5 step 1", L"1 to 5", L"1 to 5 step", L"1 step 5 to 2",
          L"1 nan", L"1 to inf step 1", L"1 to 5 step 0", L"1e20 to 2e20 step 1",
          L"0 to 1e7 step 1", L"inf", L"1 -inf", L"Infinity 2"}) {
        CNumRange range;
        // Fills the range first, so that a refusal which kept the old value would be noticed.
        ASSERT_TRUE(range.SetString(L"7", false, false));
        // Besides broken wording and infinities, this covers ranges that cannot be expanded
        // sensibly: 1 is lost beside 1e20, and 0 to 1e7 step 1 would make ten million and one
        // values.
        EXPECT_FALSE(range.SetString(text, false, false)) << text;
        EXPECT_EQ(range.String() + range.UserString(CUnit(), false), L"") << text;
    }

    // Finite as typed, but beyond the doubles in SI units.
    CUnit units;
    units.SetUnitFactor(Dimension::DISP, 1e-10);
    CNumRange range(Dimension::DISP);
    // Reading divides by 1e-10, so 1e300 would become 1e310 and overflow, whereas 1e290 becomes
    // 1e300 and is accepted below.
    EXPECT_FALSE(range.SetString(units, L"1 1e300", false, false));
    EXPECT_FALSE(range.SetString(units, L"1e299 to 1e300 step 3e299", false, false));
    EXPECT_TRUE(range.SetString(units, L"1 1e290", false, false));
}

TEST(NumRange, StepsAreTheTypedDecimalsInTheUnitsTyped) {
    // i / 10.0 is the double nearest to i tenths, and dividing by 1000 rounds once more.
    CUnit units;
    units.SetUnitkNm();
    CNumRange range(Dimension::DISP);
    ASSERT_TRUE(range.SetString(units, L"0 to 1 step 0.1", false, false));
    ASSERT_EQ(range.NumValue(), 11);
    for (int i = 0; i <= 10; ++i) {
        // Each value is formed in millimetres and divided once. Converting the step first and
        // adding it up in metres would round elsewhere and miss this exact match.
        EXPECT_EQ(range.Value(i), i / 10.0 / 1000) << i;
    }
    ASSERT_TRUE(range.SetString(L"1 to 0 step 0.1", false, false));
    for (int i = 0; i <= 10; ++i) {
        // The range was typed downwards, but its values are held in ascending order.
        EXPECT_EQ(range.Value(i), i / 10.0) << i;
    }
}

}  // namespace
}  // namespace Korva::Data
