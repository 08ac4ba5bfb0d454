#include "kvutil/text/TimeText.h"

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

struct Calendar {
    int year = 0;
    int month = 0;
    int day = 0;
    int hour = 0;
    int minute = 0;
    int second = 0;

    bool IsInRange() const {
        const auto within = [](int value, int lo, int hi) { return lo <= value && value <= hi; };
        return year >= kFirstYear && within(month, 1, 12) && within(day, 1, 31) &&
               within(hour, 0, 23) && within(minute, 0, 59) && within(second, 0, 59);
    }

    CTime ToTime() const { return {year, month, day, hour, minute, second}; }
};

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

}  // namespace

CString ToISOString(const CTime& time) {
    return time.Format(L"%Y-%m-%dT%H:%M:%SZ");
}

CTime FromISOString(const CString& text) {
    Calendar time;
    std::wistringstream in = ClassicStream(text);
    in >> time.year >> Skip<L'-'> >> time.month >> Skip<L'-'> >> time.day >> Skip<L'T'>;
    if (!ReadTimeOfDay(in, time) || !time.IsInRange()) throw new COleException(E_FAIL);
    return time.ToTime();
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
    try {
        return time.ToTime().GetTime();
    } catch (CException* error) {
        error->Delete();
        return kNoTime;
    }
}

}  // namespace Korva
