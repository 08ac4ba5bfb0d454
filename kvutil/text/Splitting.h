#pragma once

#include <string>
#include <vector>

#include "kvutil/Export.h"
#include "kvutil/platform/CString.h"

// Cutting text into tokens, fields and lines.

/// The runs of characters between any of the `delimiters`; no token is empty. A null `input` and an
/// empty set of delimiters fail an assertion, and count as empty texts.
KVUTIL_API std::vector<CString> SplitTokens(const wchar_t* input, const wchar_t* delimiters);

namespace Korva {

KVUTIL_API std::vector<CString> SplitTokens(const CString& text, const CString& delimiters);

/// The pieces between occurrences of the whole `delimiter`. Empty pieces are kept, except at the
/// end: "a,,b," gives "a", "" and "b". An empty delimiter never occurs. The last two forms throw
/// `std::range_error` on malformed text.
KVUTIL_API std::vector<std::wstring> split(const std::wstring& text, const std::wstring& delimiter);
KVUTIL_API std::vector<std::string> split(const std::string& text, const std::string& delimiter);
KVUTIL_API std::vector<CString> split(const CString& text, const CString& delimiter);

namespace Util {

/// `Korva::SplitTokens`, with `TidyString` applied to each token.
KVUTIL_API std::vector<CString> SplitTokens(const CString& text, const CString& delimiters);

/// Takes the first field and the separator after it off the front of `text`. Past the last field
/// the result is empty.
KVUTIL_API CString NextChunk(CString& text, const wchar_t* separators);

/// `NextChunk` at a comma.
KVUTIL_API CString GetSubString(CString& text);

/// The number with which the `GetSubString` field starts, or 0.
KVUTIL_API int GetValueInt(CString& text);
KVUTIL_API float GetValueFloat(CString& text);
KVUTIL_API double GetValueDouble(CString& text);

/// The first line of `source`, or with null the next line of the text that this thread gave last,
/// which must stay alive and unchanged meanwhile. Lines lose their trailing white space and blank
/// ones are skipped, so an empty result means the end. A line feed that is the very first character
/// stays at the front of the first line.
KVUTIL_API CString GetLine(const CString* source);

}  // namespace Util
}  // namespace Korva
