#include "kvutil/platform/Exception.h"
#include "kvutil/text/TimeText.h"
#include "tests/support/TestSupport.h"

namespace Korva {
namespace {

constexpr char kCentralEurope[] = "CET-1CEST,M3.5.0,M10.5.0/3";
constexpr std::int64_t kFirstOfJuly = 1'719'828'000;  // 2024, at 10:00 UTC

TEST(TimeText, IsoFormIsLocalTime) {
    const Testing::ScopedVariable zone("TZ", kCentralEurope);
    EXPECT_EQ(ToISOString(CTime(kFirstOfJuly)), L"2024-07-01T12:00:00Z");
    EXPECT_EQ(FromISOString(L"2024-07-01T12:00:00Z").GetTime(), kFirstOfJuly);
    EXPECT_EQ(FromISOString(L"2024-7-1T12:0:9").GetTime(), kFirstOfJuly + 9);

    const CTime before = CTime::GetCurrentTime();
    CString now = DateTimeNow();
    now.Replace(L' ', L'T');
    EXPECT_GE(now, ToISOString(before).TrimRight(L'Z'));
    EXPECT_LE(now, ToISOString(CTime::GetCurrentTime()));
}

TEST(TimeText, BadIsoTextsThrow) {
    for (const wchar_t* text :
         {L"", L"1969-12-31T23:59:59Z", L"2024-13-01T00:00:00Z", L"2024-01-00T00:00:00Z",
          L"2024-01-01T24:00:00Z", L"2024-01-01T00:00:60Z", L"2024-01-01 00:00:00",
          L"2024-01-01T00:00Z", L"4294969320-01-01T00:00:00Z"}) {
        try {
            FromISOString(text);
            ADD_FAILURE() << text;
        } catch (COleException* error) {
            EXPECT_EQ(error->m_sc, E_FAIL);
            error->Delete();
        }
    }
}

TEST(TimeText, ReadsStampsOfEveryMonth) {
    const Testing::ScopedVariable zone("TZ", kCentralEurope);
    for (int month = 1; month <= 12; ++month) {
        const CTime time(2024, month, 5, 14, 30, 59);
        EXPECT_EQ(Util::ConvertCStrToTick(time.Format(L"%a %b %e %T %Y\n")), time.GetTime());
        EXPECT_EQ(FormatDate(time.Format(L"%Y%m%d")), time.Format(L"%d %b %Y"));
    }
    EXPECT_EQ(Util::ConvertCStrToTick(CString(L'M', 5000) + L" July 1 12:00:00 2024"),
              kFirstOfJuly);
    EXPECT_EQ(Util::ConvertCStrToTick(L"Mon Jul 1 12:00:00"), -1);
    EXPECT_EQ(FormatDate(L"20240015"), L"no date");
    EXPECT_EQ(FormatDate(L"20241399"), L"992024");
}

}  // namespace
}  // namespace Korva
