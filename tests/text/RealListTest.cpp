#include "kvutil/text/RealList.h"
#include "kvutil/text/ValueList.h"
#include "tests/support/TestSupport.h"

namespace Korva::Data {
namespace {

TEST(RealList, ExpandsRangesAndSorts) {
    const std::pair<const wchar_t*, const wchar_t*> cases[] = {
        {L" 3   1,  2 , 1 ", L"1, 1, 2, 3"},
        {L"20 0 TO 10 Step 5 -1", L"-1, 0, 5, 10, 20"},
        {L"0 to 0.3 step 0.1", L"0, 0.1, 0.2"},
        {L"10 to 0 step -2", L"10"},
        {L"10 to 0 step 2", L"10"},
        {L"0 to 4 step 2 to 9 step 5", L"0, 2, 4, 7"},
        {L"1.23456789 1e7", L"1.234568, 1e+07"},
    };
    for (const auto& [text, values] : cases) {
        CRealList list;
        EXPECT_TRUE(list.SetString(text)) << text;
        EXPECT_EQ(list.String(), values);
    }
}

TEST(RealList, MalformedTextLeavesItEmpty) {
    for (const wchar_t* text : {L" ", L"to 5 step 1", L"1 to 5", L"1 to 5 step", L"1 step 5 to 2",
                                L"1 to 5 by 1", L"1 x", L"1,2", L"1, 2,", L"2 nan 1"}) {
        CRealList list;
        list.AddValue(1);
        EXPECT_FALSE(list.SetString(text)) << text;
        EXPECT_EQ(list.NumValue(), 0) << text;
    }
}

TEST(RealList, ARangeThatCannotEndIsRefused) {
    for (const wchar_t* range :
         {L"0 to 1 step 0", L"0 to 1 step -1e-11", L"0 to inf step 1", L"-inf to 0 step 1",
          L"0 to 1 step inf", L"0 to -inf step -1", L"1e20 to 2e20 step 1", L"0 to 1e7 step 1"}) {
        CRealList list;
        EXPECT_FALSE(list.SetString(CString(L"7 ") + range)) << range;
        ASSERT_EQ(list.NumValue(), 2) << range;
        EXPECT_EQ(list.Value(0), 7);
    }
}

TEST(RealList, ZeroCountsAsPositive) {
    CRealList list;
    list.AddValue(0);
    EXPECT_TRUE(list.AllValuesPositive());
    list.AddValue(-1e-300);
    EXPECT_FALSE(list.AllValuesPositive());
}

TEST(ValueList, StepsGoEitherWayUpToTheLargestList) {
    std::vector<double> values;
    EXPECT_TRUE(ValueList::AppendSteps(values, 1, -3, -2));
    EXPECT_THAT(values, testing::ElementsAre(-1, -3));

    values.resize(ValueList::kMaxValues - 2);
    EXPECT_FALSE(ValueList::AppendSteps(values, 0, 3, 1));
    EXPECT_TRUE(ValueList::AppendSteps(values, 0, 2, 1));
}

}  // namespace
}  // namespace Korva::Data
