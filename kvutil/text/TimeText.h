#pragma once

#include <cstdint>

#include "kvutil/Export.h"
#include "kvutil/platform/CString.h"
#include "kvutil/platform/Time.h"

/// Dates and times as text. All of them are in local time, and the system decides about daylight
/// saving.
namespace Korva {

/// The form "2024-03-15T14:30:00Z". Despite the Z this is local time, as stored files expect.
/// Throws `COleException*` with `E_INVALIDARG` for a time that has no calendar form.
KVUTIL_API CString ToISOString(const CTime& time);

/// Reads the form of `ToISOString`; what follows the seconds is ignored. Throws `COleException*`
/// with `E_FAIL` when a number is missing or out of range or the year is before 1970. Any day up to
/// 31 is in range, and carries over into the next month if need be.
KVUTIL_API CTime FromISOString(const CString& text);

/// The form "2024-03-15 14:30:00".
KVUTIL_API CString DateTimeNow();

/// "20240315" as "15 Mar 2024". Month 00 gives "no date", and any other that does not exist is left
/// out together with its blanks.
KVUTIL_API CString FormatDate(const CString& date);

namespace Util {

/// Seconds since 1970 from the form of `ctime`, "Fri Mar 15 14:30:00 2024"; -1 for a text of
/// another form. A month is known by its first letters, and one that is not known is December.
KVUTIL_API std::int64_t ConvertCStrToTick(const CString& text);

}  // namespace Util
}  // namespace Korva
