#pragma once

#include <cstdint>

#include "kvutil/Export.h"
#include "kvutil/platform/CString.h"
#include "kvutil/platform/Time.h"

/// Dates and times as text. They are in local time, and the system decides about daylight saving;
/// the ISO form also names its offset from UTC, so that it stands for one instant.
namespace Korva {

/// The local time with its offset from UTC, "2024-03-15T14:30:00+01:00", which every ISO 8601
/// reader takes for the same instant, in the hour that autumn repeats too. Where the zone's offset
/// is not a whole number of minutes the form is UTC, "2024-03-15T13:29:21Z". Throws
/// `COleException*` with `E_INVALIDARG` for a time that has no calendar form.
KVUTIL_API CString ToISOString(const CTime& time);

/// Reads "2024-03-15T14:30:00" followed by "Z" (UTC), by an offset from UTC ("+01:00", "-0330",
/// "+05"), or by anything else, which is ignored and leaves the time local. A fraction of the
/// second before the zone, "14:30:00.250Z", is dropped. Throws `COleException*` with `E_FAIL` when
/// a number is missing or out of range, the day is not one of the month's ("2023-02-29"), the time
/// is before 1970 (a local time before 1970 by the calendar), an offset is malformed or a local
/// time is one that the clocks skip in spring.
KVUTIL_API CTime FromISOString(const CString& text);

/// The form "2024-03-15 14:30:00".
KVUTIL_API CString DateTimeNow();

/// "20240315" as "15 Mar 2024". Month 00 gives "no date", and any other that does not exist is left
/// out together with its blanks.
KVUTIL_API CString FormatDate(const CString& date);

namespace Util {

/// Seconds since 1970 from the form of `ctime`, "Fri Mar 15 14:30:00 2024"; -1 for a text of
/// another form, or for a day that the month lacks or a time of day out of range. A month is known
/// by its first letters, and one that is not known is December.
KVUTIL_API std::int64_t ConvertCStrToTick(const CString& text);

}  // namespace Util
}  // namespace Korva
