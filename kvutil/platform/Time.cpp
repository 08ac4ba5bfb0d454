#include "kvutil/platform/Time.h"

#include <chrono>
#include <climits>
#include <cwchar>
#include <string>

#include "kvutil/platform/Exception.h"

namespace {

constexpr int kTmFirstYear = 1900;

[[noreturn]] void ThrowInvalidTime() {
    throw new COleException(E_INVALIDARG);
}

CString FormatCalendarTime(const std::tm& time, const wchar_t* format) {
    // The added blank makes a result of 0 mean only that the buffer is too short.
    const std::wstring padded = std::wstring(format) + L' ';
    std::wstring text(64, L'\0');
    std::size_t length = 0;
    while ((length = std::wcsftime(text.data(), text.size(), padded.c_str(), &time)) == 0) {
        text.resize(text.size() * 2);
    }
    text.resize(length - 1);
    return text;
}

}  // namespace

CTime::CTime(int year, int month, int day, int hour, int minute, int second) {
    if (year < INT_MIN + kTmFirstYear || month == INT_MIN) ThrowInvalidTime();
    std::tm time{};
    time.tm_year = year - kTmFirstYear;
    time.tm_mon = month - 1;
    time.tm_mday = day;
    time.tm_hour = hour;
    time.tm_min = minute;
    time.tm_sec = second;
    time.tm_isdst = -1;
    time.tm_wday = -1;  // only a successful mktime fills this in
    m_time = std::mktime(&time);
    if (time.tm_wday < 0) ThrowInvalidTime();
}

CTime CTime::GetCurrentTime() {
    using Clock = std::chrono::system_clock;
    return CTime(Clock::to_time_t(Clock::now()));
}

std::tm CTime::GetLocalTm() const {
    tzset();
    std::tm time{};
    if (localtime_r(&m_time, &time) == nullptr) ThrowInvalidTime();
    return time;
}

std::tm CTime::GetGmtTm() const {
    std::tm time{};
    if (gmtime_r(&m_time, &time) == nullptr) ThrowInvalidTime();
    return time;
}

CString CTime::Format(const wchar_t* format) const {
    return FormatCalendarTime(GetLocalTm(), format);
}

CString CTime::FormatGmt(const wchar_t* format) const {
    return FormatCalendarTime(GetGmtTm(), format);
}
