#pragma once

#include <string>

#include "kvutil/Export.h"
#include "kvutil/platform/CString.h"

/// Conversions between the text forms: `CString` and `std::wstring` hold UTF-16, `CStringA` and
/// `std::string` UTF-8.
namespace Korva {

/// These throw `std::range_error("bad conversion")` on malformed text.
KVUTIL_API std::string to_string(const std::wstring& text);
KVUTIL_API std::wstring to_wstring(const std::string& text);
/// Stops at the first NUL.
KVUTIL_API CString cstr(const std::string& text);

/// The characters up to the first NUL.
KVUTIL_API std::wstring to_wstring(const CString& text);

namespace Util {

/// These put U+FFFD in the place of what is malformed.
KVUTIL_API CStringA ConvertUnicodeToUTF8(const CString& text);
KVUTIL_API CString ConvertUTF8ToUnicode(const CStringA& text);
KVUTIL_API CStringA ConvertUTF8NoRangeException(const CString& text);

}  // namespace Util
}  // namespace Korva
