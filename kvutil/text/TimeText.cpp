#include "kvutil/text/TimeText.h"

#include <chrono>
#include <cstdlib>
#include <iterator>
#include <locale>
#include <sstream>

#include "kvutil/platform/Exception.h"

namespace Korva {
namespace {

constexpr const wchar_t* kMonthNames[] = {L"Jan", L"Feb", L"Mar", L"Apr", L"May", L"Jun",
                                          L"Jul", L"Aug", L"Sep", L"Oct", L"Nov", L"Dec"};
constexpr int kFirstYear = 1970;
constexpr std::int64_t kNoTime = -1;
constexpr int kSecondsPerMinute = 60;
constexpr int kSecondsPerHour = 3600;
constexpr int kLastOffsetHour = 23;

struct Calendar {
    int year = 0;
    int month = 0;
    int day = 0;
    int hour = 0;
    int minute = 0;
    int second = 0;

    std::chrono::year_month_day Date() const {
        return {std::chrono::year(year), std::chrono::month(month), std::chrono::day(day)};
    }

    /// A day that the month has, and a time of day without a leap second.
    bool IsCalendarTime() const {
        const auto within = [](int value, int lo, int hi) { return lo <= value && value <= hi; };
        return within(month, 1, 12) && within(day, 1, 31) && Date().ok() && within(hour, 0, 23) &&
               within(minute, 0, 59) && within(second, 0, 59);
    }

    /// The calendar read as local time.
    CTime ToTime() const { return {year, month, day, hour, minute, second}; }

    /// Seconds since 1970 of the calendar read as UTC.
    std::int64_t SecondsAsUtc() const {
        const std::int64_t days = std::chrono::sys_days(Date()).time_since_epoch().count();
        return days * 86400 + hour * kSecondsPerHour + minute * kSecondsPerMinute + second;
    }
};

Calendar FromTm(const std::tm& time) {
    return {time.tm_year + 1900, time.tm_mon + 1, time.tm_mday,
            time.tm_hour,        time.tm_min,     time.tm_sec};
}

std::wistringstream ClassicStream(const CString& text) {
    std::wistringstream in(text.str());
    in.imbue(std::locale::classic());
    return in;
}

/// A manipulator that fails the stream unless `Expected` comes next.
template <wchar_t Expected>
std::wistream& Skip(std::wistream& in) {
    if (in.get() != Expected) in.setstate(std::ios::failbit);
    return in;
}

std::wistream& ReadTimeOfDay(std::wistream& in, Calendar& time) {
    return in >> time.hour >> Skip<L':'> >> time.minute >> Skip<L':'> >> time.second;
}

/// From 1 to 12.
int MonthByLetters(std::wstring word) {
    word.resize(3);
    switch (word[0]) {
        case L'J':
            return word[1] == L'a' ? 1 : word[2] == L'n' ? 6 : 7;
        case L'F':
            return 2;
        case L'M':
            return word[2] == L'r' ? 3 : 5;
        case L'A':
            return word[1] == L'p' ? 4 : 8;
        case L'S':
            return 9;
        case L'O':
            return 10;
        case L'N':
            return 11;
        default:
            return 12;
    }
}

/// Passes over a fraction of the second, ".250" or ",5", which a time in whole seconds drops.
std::wistream& SkipFraction(std::wistream& in) {
    if (in.eof()) return in;  // a peek would fail the stream
    const std::wistream::int_type mark = in.peek();
    if (mark != L'.' && mark != L',') return in;
    in.get();
    const auto isDigit = [](std::wistream::int_type c) { return c >= L'0' && c <= L'9'; };
    int digits = 0;
    for (; !in.eof() && isDigit(in.peek()); ++digits) {
        in.get();
    }
    if (digits == 0) in.setstate(std::ios::failbit);
    return in;
}

/// Reads what may follow the seconds: "Z" for UTC, or an offset from UTC "+hh:mm", "+hhmm" or
/// "+hh" (or with '-'). Sets `offset` in seconds and answers true when there is one; anything else
/// leaves the time local. A sign that starts no offset fails the stream.
bool ReadUtcOffset(std::wistream& in, int& offset) {
    offset = 0;
    if (in.eof()) return false;  // a peek would fail the stream
    const std::wistream::int_type next = in.peek();
    if (next == L'Z' || next == L'z') return true;
    if (next != L'+' && next != L'-') return false;
    const int sign = in.get() == L'-' ? -1 : 1;

    const auto twoDigits = [&in](int& value) {
        value = 0;
        for (int i = 0; i < 2; ++i) {
            const std::wistream::int_type c = in.get();
            if (c < L'0' || c > L'9') return false;
            value = value * 10 + static_cast<int>(c - L'0');
        }
        return true;
    };
    int hours = 0;
    int minutes = 0;
    bool read = twoDigits(hours);
    const std::wistream::int_type separator = read ? in.peek() : L'\0';
    if (separator == L':') in.get();
    if (separator == L':' || (separator >= L'0' && separator <= L'9')) read = twoDigits(minutes);
    if (!read || hours > kLastOffsetHour || minutes >= kSecondsPerMinute) {
        in.setstate(std::ios::failbit);
    }
    offset = sign * (hours * kSecondsPerHour + minutes * kSecondsPerMinute);
    return true;
}

}  // namespace

CString ToISOString(const CTime& time) {
    const std::tm local = time.GetLocalTm();
    const std::int64_t offset = FromTm(local).SecondsAsUtc() - time.GetTime();
    if (offset % kSecondsPerMinute != 0) return time.FormatGmt(L"%Y-%m-%dT%H:%M:%SZ");

    const std::int64_t minutes = std::abs(offset) / kSecondsPerMinute;
    return time.Format(L"%Y-%m-%dT%H:%M:%S") +
           FormatString(L"%c%02d:%02d", offset < 0 ? L'-' : L'+',
                        static_cast<int>(minutes / kSecondsPerMinute),
                        static_cast<int>(minutes % kSecondsPerMinute));
}

CTime FromISOString(const CString& text) {
    Calendar time;
    std::wistringstream in = ClassicStream(text);
    in >> time.year >> Skip<L'-'> >> time.month >> Skip<L'-'> >> time.day >> Skip<L'T'>;
    int offset = 0;
    const bool zoned = ReadTimeOfDay(in, time) && SkipFraction(in) && ReadUtcOffset(in, offset);
    if (!in || time.year < kFirstYear - 1 || !time.IsCalendarTime()) {
        throw new COleException(E_FAIL);
    }
    // West of Greenwich the first hours of 1970 are still 1969 in local time.
    const bool before1970 = time.year < kFirstYear;
    if (zoned) {
        const std::int64_t instant = time.SecondsAsUtc() - offset;
        if (before1970 && instant < 0) throw new COleException(E_FAIL);
        return CTime(instant);
    }
    if (before1970) throw new COleException(E_FAIL);

    // A local time that the clocks skip in spring names no instant.
    const CTime local = time.ToTime();
    const Calendar shown = FromTm(local.GetLocalTm());
    if (shown.hour != time.hour || shown.minute != time.minute || shown.day != time.day) {
        throw new COleException(E_FAIL);
    }
    return local;
}

CString DateTimeNow() {
    return CTime::GetCurrentTime().Format(L"%Y-%m-%d %H:%M:%S");
}

CString FormatDate(const CString& date) {
    const CString month = date.Mid(4, 2);
    if (month == L"00") return L"no date";

    CString text = date.Right(2);
    for (int i = 0; i < std::ssize(kMonthNames); ++i) {
        if (month == FormatString(L"%02d", i + 1)) text.AppendFormat(L" %s ", kMonthNames[i]);
    }
    return text + date.Left(4);
}

std::int64_t Util::ConvertCStrToTick(const CString& text) {
    Calendar time;
    std::wstring weekday;
    std::wstring month;
    std::wistringstream in = ClassicStream(text);
    in >> weekday >> month >> time.day;
    if (!(ReadTimeOfDay(in, time) >> time.year)) return kNoTime;

    time.month = MonthByLetters(month);
    if (!time.IsCalendarTime()) return kNoTime;
    try {
        return time.ToTime().GetTime();
    } catch (CException* error) {
        error->Delete();
        return kNoTime;
    }
}

}  // namespace Korva
