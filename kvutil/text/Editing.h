#pragma once

#include <string>

#include "kvutil/Export.h"
#include "kvutil/platform/CString.h"

/// Trimming, removing and replacing. White space is that of the "C" locale. The functions that
/// give a `std::string` take UTF-8, and throw `std::range_error` if it is malformed.
namespace Korva {

KVUTIL_API std::wstring leftTrim(const std::wstring& text);
KVUTIL_API std::string leftTrim(const std::string& text);
KVUTIL_API std::wstring rightTrim(const std::wstring& text);
KVUTIL_API std::string rightTrim(const std::string& text);
KVUTIL_API std::wstring trim(const std::wstring& text);
KVUTIL_API std::string trim(const std::string& text);

/// The text without any of `chars`, or with `whole` without the first occurrence of `chars` as one
/// text.
KVUTIL_API std::wstring remove(const std::wstring& text, const std::wstring& chars, bool whole);
KVUTIL_API std::string remove(const std::string& text, const std::string& chars, bool whole);

/// The trimmed text without its trailing zeros and then without trailing points: "2.000" gives "2".
/// With `onlyWithPoint` a text without a '.' keeps its zeros; otherwise "100" gives "1". An
/// exponent stays as it is: ("2.50E+10", true) gives "2.5E+10".
KVUTIL_API std::wstring removeTrailingZeros(const std::wstring& text, bool onlyWithPoint);
KVUTIL_API std::string removeTrailingZeros(const std::string& text, bool onlyWithPoint);

/// Replaces `count` characters from `pos` on. False, with no change, when `pos` is not below the
/// length.
KVUTIL_API bool ReplaceAt(CString& text, int pos, int count, const CString& replacement);

namespace Util {

/// Trims the text and then takes off a pair of double quotes round it.
KVUTIL_API void TidyString(CString& text);

/// Changes a to z only.
KVUTIL_API void UpperCaseString(std::string& text);

/// Fills each tab with blanks up to the next multiple of `tabWidth` in its line. A width below 1
/// counts as 1.
KVUTIL_API CString ReplaceTabsWithSpaces(const CString& text, int tabWidth);

/// Puts the texts in the place of the first four "%s". Nothing else in `format` is special.
KVUTIL_API CString Format(const CString& format, const CString& a, const CString& b,
                          const CString& c, const CString& d);

/// The same, after putting `n` in the place of the first "%i" or the first "%d", whichever comes
/// later.
KVUTIL_API CString Format(const CString& format, int n, const CString& a, const CString& b,
                          const CString& c, const CString& d);

/// Puts `n` in the place of the first '#'.
KVUTIL_API CString ReplaceHash(const CString& text, int n);

}  // namespace Util
}  // namespace Korva
