/*
 * Checks the conversion between instants and their texts: ISO 8601 with an offset, stamps that
 * start with a weekday, and compact dates. Local time depends on the TZ variable, so tests that
 * rely on it set it through a scoped object first. Most of the work concerns the changes of the
 * clocks, where a local time can occur twice or not at all. Failures show in different ways:
 * FromISOString throws a COleException, and ConvertCStrToTick returns -1.
 */
#include "kvutil/platform/Exception.h"
#include "kvutil/text/TimeText.h"
#include "tests/support/TestSupport.h"

namespace Korva {
namespace {

// The sign in a POSIX zone rule counts westwards, so CET-1 is one hour east of Greenwich. Summer
// time runs from the last Sunday in March to the last Sunday in October, where it ends at 3:00.
constexpr char kCentralEurope[] = "CET-1CEST,M3.5.0,M10.5.0/3";
constexpr std::int64_t kFirstOfJuly = 1'719'828'000;  // 2024, at 10:00 UTC

TEST(TimeText, IsoFormIsLocalTimeWithItsOffset) {
    const Testing::ScopedVariable zone("TZ", kCentralEurope);
    EXPECT_EQ(ToISOString(CTime(kFirstOfJuly)), L"2024-07-01T12:00:00+02:00");
    EXPECT_EQ(FromISOString(L"2024-07-01T12:00:00+02:00").GetTime(), kFirstOfJuly);
    EXPECT_EQ(FromISOString(L"2024-07-01T10:00:00Z").GetTime(), kFirstOfJuly);
    // An offset is subtracted to reach UTC, and its minutes share its sign: 06:30 plus 3:30 is
    // 10:00. The colon and the minutes may be left out.
    EXPECT_EQ(FromISOString(L"2024-07-01T06:30:00-0330").GetTime(), kFirstOfJuly);
    EXPECT_EQ(FromISOString(L"2024-07-01T15:00:00+05").GetTime(), kFirstOfJuly);
    // Without an offset the time is local, and single digits are accepted. Other text after the
    // seconds, such as " local", does not change that.
    EXPECT_EQ(FromISOString(L"2024-7-1T12:0:9").GetTime(), kFirstOfJuly + 9);
    EXPECT_EQ(FromISOString(L"2024-07-01T12:00:00 local").GetTime(), kFirstOfJuly);
    // A fraction of the second is dropped, and the zone after it still counts.
    EXPECT_EQ(FromISOString(L"2024-07-01T10:00:00.750Z").GetTime(), kFirstOfJuly);
    EXPECT_EQ(FromISOString(L"2024-07-01T12:00:00,5+02:00").GetTime(), kFirstOfJuly);
    EXPECT_EQ(FromISOString(L"2024-07-01T12:00:00.25").GetTime(), kFirstOfJuly);

    // The clock may move on during the test, so the current time is held between two readings.
    // Comparing texts works because the fields run from year to second with fixed widths. Left
    // cuts off the offset, which DateTimeNow does not give.
    const CTime before = CTime::GetCurrentTime();
    CString now = DateTimeNow();
    now.Replace(L' ', L'T');
    EXPECT_GE(now, ToISOString(before).Left(now.GetLength()));
    EXPECT_LE(now, ToISOString(CTime::GetCurrentTime()).Left(now.GetLength()));
}

TEST(TimeText, IsoFormTellsTheRepeatedHourApart) {
    // Python's datetime.fromtimestamp(t, ZoneInfo(zone)).isoformat() for each instant.
    const std::tuple<const char*, std::int64_t, const wchar_t*> cases[] = {
        {"Europe/London", 1'729'989'000, L"2024-10-27T01:30:00+01:00"},
        {"Europe/London", 1'729'992'600, L"2024-10-27T01:30:00+00:00"},
        {"Europe/London", 1'719'828'000, L"2024-07-01T11:00:00+01:00"},
        {"Australia/Lord_Howe", 1'712'413'800, L"2024-04-07T01:30:00+11:00"},
        {"Australia/Lord_Howe", 1'712'415'600, L"2024-04-07T01:30:00+10:30"},
        {"Australia/Lord_Howe", 1'712'417'400, L"2024-04-07T02:00:00+10:30"},
    };
    for (const auto& [name, seconds, text] : cases) {
        const Testing::ScopedVariable zone("TZ", name);
        EXPECT_EQ(ToISOString(CTime(seconds)), text) << name;
        EXPECT_EQ(FromISOString(text).GetTime(), seconds) << name;
    }

    // Every quarter of an hour over the days round both changes of the clocks reads back.
    constexpr std::int64_t kQuarter = 900;
    constexpr std::int64_t kDays = 3 * 86'400;
    for (const auto& [name, change] :
         {std::pair{"Europe/London", 1'729'990'800LL}, std::pair{"Europe/London", 1'711'846'800LL},
          std::pair{"Australia/Lord_Howe", 1'712'415'600LL},
          std::pair{"Australia/Lord_Howe", 1'728'142'200LL}}) {
        const Testing::ScopedVariable zone("TZ", name);
        // Steps of a quarter of an hour are fine enough to land inside the half hour that is
        // repeated or skipped.
        for (std::int64_t t = change - kDays; t <= change + kDays; t += kQuarter) {
            ASSERT_EQ(FromISOString(ToISOString(CTime(t))).GetTime(), t) << name << " " << t;
        }
    }
}

TEST(TimeText, BadIsoTextsThrow) {
    // Days are checked against their month, with 2100 not a leap year. The year 4294969320 is 2^32
    // + 2024 and would pass as 2024 if cut to 32 bits. Instants before 1970 are refused after the
    // offset is applied: 18:59:59 at -05:00 is one second too early.
    for (const wchar_t* text :
         {L"1969-12-31T23:59:59Z",      L"2024-13-01T00:00:00Z",       L"2024-01-00T00:00:00Z",
          L"2024-01-01T24:00:00Z",      L"2024-01-01T00:00:60Z",       L"2024-01-01 00:00:00",
          L"2024-01-01T00:00Z",         L"4294969320-01-01T00:00:00Z", L"2023-02-29T00:00:00Z",
          L"2023-04-31T00:00:00Z",      L"2100-02-29T00:00:00Z",       L"2024-06-31T00:00:00Z",
          L"2024-01-01T00:00:00+",      L"2024-01-01T00:00:00+1",      L"2024-01-01T00:00:00+24:00",
          L"2024-01-01T00:00:00+01:60", L"2024-01-01T00:00:00-01:x0",  L"2024-01-01T00:00:00.Z",
          L"1969-12-31T18:59:59-05:00", L"1968-12-31T23:00:00-23:00",  L""}) {
        try {
            FromISOString(text);
            ADD_FAILURE() << text;
        } catch (COleException* error) {
            EXPECT_EQ(error->m_sc, E_FAIL);
            // The exception is thrown as a pointer, so whoever catches it must delete it.
            error->Delete();
        }
    }
}

TEST(TimeText, TheFirstInstantsReadBackWestOfGreenwich) {
    // Python's datetime.fromtimestamp(0, ZoneInfo("America/New_York")).isoformat().
    const Testing::ScopedVariable zone("TZ", "America/New_York");
    EXPECT_EQ(ToISOString(CTime(0)), L"1969-12-31T19:00:00-05:00");
    // New York is five hours, or 18,000 seconds, behind, so up to 17,999 the local year is still
    // 1969. A check on the written year would wrongly refuse these instants.
    for (const std::int64_t t : {0, 1, 17'999, 18'000}) {
        EXPECT_EQ(FromISOString(ToISOString(CTime(t))).GetTime(), t);
    }
}

TEST(TimeText, ALocalTimeThatTheClocksSkipThrows) {
    // In London 2024-03-31 goes from 00:59:59 GMT to 02:00:00 BST.
    const Testing::ScopedVariable zone("TZ", "Europe/London");
    // The local times on either side of the gap are two hours apart, but the instants only 3600
    // seconds.
    EXPECT_EQ(FromISOString(L"2024-03-31T00:30:00").GetTime(), 1'711'845'000);
    EXPECT_EQ(FromISOString(L"2024-03-31T02:30:00").GetTime(), 1'711'848'600);
    try {
        // The C function mktime would move such a time to a neighbouring one without an error, so
        // the skipped hour has to be noticed separately.
        FromISOString(L"2024-03-31T01:30:00");
        ADD_FAILURE();
    } catch (COleException* error) {
        EXPECT_EQ(error->m_sc, E_FAIL);
        error->Delete();
    }
}

TEST(TimeText, ReadsStampsOfEveryMonth) {
    const Testing::ScopedVariable zone("TZ", kCentralEurope);
    for (int month = 1; month <= 12; ++month) {
        const CTime time(2024, month, 5, 14, 30, 59);
        // The day is 5 so that %e pads it with a blank, giving two blanks after the month.
        EXPECT_EQ(Util::ConvertCStrToTick(time.Format(L"%a %b %e %T %Y\n")), time.GetTime());
        EXPECT_EQ(FormatDate(time.Format(L"%Y%m%d")), time.Format(L"%d %b %Y"));
    }
    // The first word is passed over whatever its length, and the month may be written out in full.
    EXPECT_EQ(Util::ConvertCStrToTick(CString(L'M', 5000) + L" July 1 12:00:00 2024"),
              kFirstOfJuly);
    EXPECT_EQ(Util::ConvertCStrToTick(L"Mon Jul 1 12:00:00"), -1);
    // These would be carried over by mktime, 29 February 2023 to 1 March, so a plain conversion
    // would accept them.
    for (const wchar_t* impossible : {L"Wed Feb 29 12:00:00 2023", L"Thu Apr 31 12:00:00 2024",
                                      L"Mon Jul 1 24:00:00 2024", L"Mon Jul 1 12:60:00 2024"}) {
        EXPECT_EQ(Util::ConvertCStrToTick(impossible), -1) << impossible;
    }
    EXPECT_EQ(FormatDate(L"20240015"), L"no date");
    EXPECT_EQ(FormatDate(L"20241399"), L"992024");
}

}  // namespace
}  // namespace Korva
