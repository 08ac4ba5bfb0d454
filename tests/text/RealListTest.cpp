/*
 * Checks a list of doubles that is filled from text holding single values and ranges of the form
 * "a to b step c". SetString reads the text, expands the ranges and sorts the result, and String
 * writes it so that it reads back to the same doubles. Failures come in two kinds: malformed text
 * empties the list, while a range that cannot be expanded leaves values behind.
 * ValueList::AppendSteps is also checked directly, including its limit on the size of a list.
 */
#include <algorithm>
#include <string>
#include <vector>

#include "kvutil/text/NumberText.h"
#include "kvutil/text/RealList.h"
#include "kvutil/text/ValueList.h"
#include "tests/support/TestSupport.h"

namespace Korva::Data {
namespace {

TEST(RealList, ExpandsRangesAndSorts) {
    // A range may pass its end by a small part of a step: with step 1, an end of 1.995 still takes
    // in 2, and 1.98 does not. A further "to" goes on from the last end, so "0 to 4 step 2 to 9
    // step 5" gives 0, 2, 4 and then 4 + 5 = 9. A step that leads away from the end leaves just
    // the start, as in "10 to 0 step 2". Duplicates are kept.
    const std::pair<const wchar_t*, const wchar_t*> cases[] = {
        {L" 3   1,  2 , 1 ", L"1, 1, 2, 3"},
        {L"20 0 TO 10 Step 5 -1", L"-1, 0, 5, 10, 20"},
        {L"0 to 0.3 step 0.1", L"0, 0.1, 0.2, 0.3"},
        {L"10 to 0 step -2", L"0, 2, 4, 6, 8, 10"},
        {L"10 to 0 step 2", L"10"},
        {L"0 to 1.995 step 1", L"0, 1, 2"},
        {L"0 to 1.98 step 1", L"0, 1"},
        {L"0 to 4 step 2 to 9 step 5", L"0, 2, 4, 9"},
        {L"1 to 5 step 1 to 10 step 2", L"1, 2, 3, 4, 5, 7, 9"},
        {L"0 to 1e-9 step 5e-10", L"0, 5e-10, 1e-09"},
        {L"1.23456789 1e7", L"1.23456789, 1e+07"},
        {L"-0 to 1 step 0.5", L"0, 0.5, 1"},
        // Ranges at the end of the doubles, where the end and its allowance may overflow.
        {L"1.7976931348623157e308 to 1.7976931348623157e308 step 1e308",
         L"1.7976931348623157e+308"},
        {L"1e308 to 1.79e308 step 1e308", L"1e+308"},
        {L"-1e308 to 1e308 step 5e307", L"-1e+308, -5e+307, 0, 5e+307, 1e+308"},
    };
    for (const auto& [text, values] : cases) {
        CRealList list;
        EXPECT_TRUE(list.SetString(text)) << text;
        EXPECT_EQ(list.String(), values);
    }
}

TEST(RealList, ARangeHoldsTheDoublesOfItsDecimals) {
    // i / 10.0 rounds once, so it is the double nearest to i tenths. A running sum loses the end
    // of most of these ranges, and i * 0.1 gives 0.30000000000000004 for 3.
    for (int tenths = 1; tenths <= 40; ++tenths) {
        // The end is put together from integers, 37 giving "3.7", so no rounding of a double gets
        // into the text.
        const CString end = FormatString(L"%d.%d", tenths / 10, tenths % 10);
        CRealList list;
        ASSERT_TRUE(list.SetString(L"0 to " + end + L" step 0.1")) << tenths;
        // Both ends belong to the range, hence one value more than there are steps.
        ASSERT_EQ(list.NumValue(), tenths + 1) << tenths;
        EXPECT_EQ(list.Value(tenths), tenths / 10.0) << tenths;
        for (int i = 0; i <= tenths; ++i) {
            EXPECT_EQ(list.Value(i), i / 10.0) << tenths << " " << i;
        }
    }

    // Python: [float(Decimal(a) + i * Decimal(c)) for i in range(n)], which stod gives again from
    // the decimal texts.
    const std::pair<const wchar_t*, std::vector<const char*>> cases[] = {
        {L"1.1 to 1.6 step 0.11", {"1.1", "1.21", "1.32", "1.43", "1.54"}},
        {L"-0.3 to 0.3 step 0.15", {"-0.3", "-0.15", "0", "0.15", "0.3"}},
        {L"2.2 to 1.5 step -0.35", {"1.5", "1.85", "2.2"}},
        {L"1e-5 to 5e-5 step 1e-5", {"1e-5", "2e-5", "3e-5", "4e-5", "5e-5"}},
        {L"1000.7 to 1001 step 0.1", {"1000.7", "1000.8", "1000.9", "1001"}},
    };
    // In the first case the values are 1.1 + i * 0.11; i = 4 gives 1.54, and the next, 1.65, lies
    // past 1.6. The falling range from 2.2 is expected in rising order because the list is sorted.
    for (const auto& [text, decimals] : cases) {
        CRealList list;
        ASSERT_TRUE(list.SetString(text)) << text;
        ASSERT_EQ(list.NumValue(), std::ssize(decimals)) << text;
        for (int i = 0; i < list.NumValue(); ++i) {
            // The comparison is exact on purpose: a value one rounding step away from its decimal
            // must fail.
            EXPECT_EQ(list.Value(i), std::stod(decimals[static_cast<std::size_t>(i)])) << text;
        }
    }
    CRealList list;
    ASSERT_TRUE(list.SetString(L"0 to 1 step 0.1"));
    EXPECT_EQ(list.String(), L"0, 0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 0.7, 0.8, 0.9, 1");
}

TEST(RealList, ItsTextReadsBackAsTheSameList) {
    CRealList list;
    // 0.1 + 0.2 needs seventeen figures to be told from 0.3, so a text with a fixed fourteen or
    // fifteen would not read back as the same list.
    for (const double value : {1.0 / 3, 0.1 + 0.2, 1234567.5, -0.000123456789, 6.02214076e23}) {
        list.AddValue(value);
    }
    CRealList readBack;
    ASSERT_TRUE(readBack.SetString(list.String())) << testing::PrintToString(list.String());
    ASSERT_EQ(readBack.NumValue(), list.NumValue());
    std::vector<double> sorted;
    for (int i = 0; i < list.NumValue(); ++i) {
        sorted.push_back(list.Value(i));
    }
    // SetString sorts what it reads, so the values added by hand are sorted before the two lists
    // are compared.
    std::ranges::sort(sorted);
    for (int i = 0; i < list.NumValue(); ++i) {
        EXPECT_EQ(readBack.Value(i), sorted[static_cast<std::size_t>(i)])
            << testing::PrintToString(list.String());
    }
    EXPECT_EQ(readBack.String(),
              L"-0.000123456789, 0.30000000000000004, 0.3333333333333333, 1234567.5, "
              L"6.02214076e+23");
}

TEST(RealList, MalformedTextLeavesItEmpty) {
    for (const wchar_t* text :
         {L" ", L"to 5 step 1", L"1 to 5", L"1 to 5 step", L"1 step 5 to 2", L"1 to 5 by 1", L"1 x",
          L"1,2", L"1, 2,", L"2 nan 1", L"inf 1", L"1 -INF", L"0 to inf step 1",
          L"-inf to 0 step 1", L"0 to 1 step inf", L"0 to -inf step -1", L"1e400"}) {
        CRealList list;
        // The value put in beforehand shows that a failure also clears what the list held. Good
        // values ahead of the fault, such as the 1 in "1 x", are not kept either.
        list.AddValue(1);
        EXPECT_FALSE(list.SetString(text)) << text;
        EXPECT_EQ(list.NumValue(), 0) << text;
    }
}

TEST(RealList, ARangeThatCannotEndIsRefused) {
    // These ranges are well formed, but a loop over them would not end or would give too many
    // values. At 1e16 neighbouring doubles are 2 apart, so adding 0.5 changes nothing, and 0 to
    // 1e7 by 1 would need 10,000,001 values.
    for (const wchar_t* range :
         {L"0 to 1 step 0", L"0 to 1 step -0", L"1e20 to 2e20 step 1", L"0 to 1e7 step 1",
          L"1e16 to 1.00000000000001e16 step 0.5", L"5 to 5 step 6e-315"}) {
        CRealList list;
        EXPECT_FALSE(list.SetString(CString(L"7 ") + range)) << range;
        // Unlike malformed text, such a range does not empty the list, and the 7 read before it
        // stays in front.
        ASSERT_EQ(list.NumValue(), 2) << range;
        EXPECT_EQ(list.Value(0), 7);
    }
}

TEST(RealList, ZeroCountsAsPositive) {
    CRealList list;
    list.AddValue(0);
    EXPECT_TRUE(list.AllValuesPositive());
    // Even the tiniest negative value counts, so no tolerance may be applied round zero.
    list.AddValue(-1e-300);
    EXPECT_FALSE(list.AllValuesPositive());
}

TEST(ValueList, StepsGoEitherWayUpToTheLargestList) {
    std::vector<double> values;
    // The start itself is not added: from 1 to -3 by -2 gives -1 and -3.
    EXPECT_TRUE(ValueList::AppendSteps(values, 1, -3, -2));
    EXPECT_THAT(values, testing::ElementsAre(-1, -3));

    // Room is left for two values. Three steps are refused, and the two that follow fit only if
    // the refused call took up none of that room.
    values.resize(ValueList::kMaxValues - 2);
    EXPECT_FALSE(ValueList::AppendSteps(values, 0, 3, 1));
    EXPECT_TRUE(ValueList::AppendSteps(values, 0, 2, 1));
}

}  // namespace
}  // namespace Korva::Data
