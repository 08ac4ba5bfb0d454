#pragma once

#include "kvutil/Export.h"
#include "kvutil/platform/CString.h"

/// Plain numbers as text and back. Reals are read and written with the decimal point of the C
/// library's current locale, which is '.' unless the host has changed it.
namespace Vesk {

KVUTIL_API CString StringFrom(int value);
KVUTIL_API CString StringFrom(long value);
KVUTIL_API CString StringFrom(long long value);
KVUTIL_API CString StringFrom(unsigned int value);
KVUTIL_API CString StringFrom(unsigned long value);

/// Fourteen significant digits in the form of "%.14g", rounded from the exact value with an exact
/// tie away from zero; zero has no sign. A float is widened first, so 0.1f gives
/// "0.10000000149012".
KVUTIL_API CString StringFrom(float value);
KVUTIL_API CString StringFrom(double value);

/// Reads a decimal integer. White space and a sign may come before it, but nothing after it; on
/// failure `value` is left alone. A number that does not fit in the target fails, and so does a
/// negative number for an unsigned target. Beware that the empty text counts as success, and is 0.
KVUTIL_API bool StringTo(const wchar_t* text, short& value);
KVUTIL_API bool StringTo(const wchar_t* text, int& value);
KVUTIL_API bool StringTo(const wchar_t* text, long& value);
KVUTIL_API bool StringTo(const wchar_t* text, unsigned int& value);
KVUTIL_API bool StringTo(const wchar_t* text, unsigned long& value);

/// Reads a real number; true when it is the whole text, but for leading white space, and it is
/// within the target's range ("inf" itself is read). `value` is written even on failure: with the
/// number that the text starts with, or 0; beyond the range that is infinity.
KVUTIL_API bool StringTo(const wchar_t* text, float& value);
KVUTIL_API bool StringTo(const wchar_t* text, double& value);

/// Takes the text without the double quotes round it, if it has them. False for a lone quote.
KVUTIL_API bool StringTo(const wchar_t* text, CString& value);

template <class T>
bool StringTo(const CString& text, T& value) {
    return StringTo(text.GetString(), value);
}

/// Whether `StringTo` reads the text as an `int` (so the empty text is one) or as a `double`.
KVUTIL_API bool IsInteger(const CString& text);
KVUTIL_API bool IsNumeric(const CString& text);

/// Whether `StringTo` reads the text, and its value lies from `lo` to `hi` inclusive.
KVUTIL_API bool IsInRange(const CString& text, int lo, int hi);
KVUTIL_API bool IsInRange(const CString& text, double lo, double hi);

}  // namespace Vesk

namespace Korva {

using Vesk::StringFrom;
using Vesk::StringTo;

/// An optional minus sign and one or more digits, and nothing else.
KVUTIL_API bool StringIsInteger(const CString& text);

/// Whether the text has the form `-digits.digitsE+digits`, where the point is that of the user's
/// locale, which is read once. Every part may be missing, so "", "-" and "." pass; an exponent must
/// have digits.
KVUTIL_API bool StringIsFloat(const CString& text);

}  // namespace Korva
