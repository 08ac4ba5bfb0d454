/*
 * Checks CTime against a fixed time zone rule, so the results don't depend on the machine's own
 * zone.
 */
#include "kvutil/platform/Exception.h"
#include "kvutil/platform/Time.h"
#include "tests/support/TestSupport.h"

namespace {

TEST(CTime, LocalTimeFollowsDaylightSaving) {
    // One hour ahead of UTC in winter and two in summer, so noon is 11 in January and 10 in July.
    const Korva::Testing::ScopedVariable zone("TZ", "CET-1CEST,M3.5.0,M10.5.0/3");
    const CTime summer(2024, 7, 1, 12, 0, 0);
    EXPECT_EQ(summer.GetTime(), 1719828000);
    EXPECT_EQ(summer.Format(L"%Y-%m-%d %H:%M"), L"2024-07-01 12:00");
    EXPECT_EQ(summer.FormatGmt(L"%H"), L"10");
    EXPECT_EQ(CTime(2024, 1, 1, 12, 0, 0).FormatGmt(L"%H"), L"11");
    EXPECT_EQ(summer.Format(L""), L"");
}

TEST(CTime, AMomentBeyondTheCalendarThrows) {
    try {
        // So many seconds lead to a year that doesn't fit into an int.
        CTime(INT64_MAX).Format(L"%Y");
        FAIL();
    } catch (COleException* error) {
        EXPECT_EQ(error->m_sc, E_INVALIDARG);
        error->Delete();
    }
}

}  // namespace
