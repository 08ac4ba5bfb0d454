#pragma once

#include <compare>
#include <cstdint>
#include <ctime>

#include "kvutil/Export.h"
#include "kvutil/platform/CString.h"

/// A moment, to the second. What cannot be put into or taken out of calendar form throws
/// `COleException*` with `E_INVALIDARG`.
class KVUTIL_API CTime {
public:
    CTime() = default;
    explicit CTime(std::int64_t secondsSince1970) : m_time(secondsSince1970) {}

    /// From local time, with the month counted from 1. The system decides about daylight saving,
    /// and a field beyond its range carries over into the next.
    CTime(int year, int month, int day, int hour, int minute, int second);

    static CTime GetCurrentTime();

    /// Seconds since the start of 1970 in UTC.
    std::int64_t GetTime() const { return m_time; }
    std::tm GetLocalTm() const;
    std::tm GetGmtTm() const;

    /// Local time or UTC, written by the codes of `strftime`.
    CString Format(const wchar_t* format) const;
    CString FormatGmt(const wchar_t* format) const;

    auto operator<=>(const CTime&) const = default;

private:
    std::int64_t m_time = 0;
};
