#pragma once

#include <string>

#include "kvutil/Export.h"
#include "kvutil/platform/CString.h"

/// Searches, all exact as to case. A position that is not found is -1.
namespace Korva {

/// Whether any character of `what` occurs in `text`, or with `whole` whether all of it occurs as
/// one text. The UTF-8 form throws `std::range_error` on malformed text.
KVUTIL_API bool find(const std::wstring& text, const std::wstring& what, bool whole);
KVUTIL_API bool find(const std::string& text, const std::string& what, bool whole);

/// The first character at or after `start` that is, or is not, one of `set`.
KVUTIL_API int FindFirstOf(const CString& text, const CString& set, int start);
KVUTIL_API int FindFirstNotOf(const CString& text, const CString& set, int start);

/// The last occurrence of `what`. A `start` outside the text searches all of it. Beware that
/// otherwise the search leaves out the character just before `start` as well as those from `start`
/// on: `RFind(L"abab", L"ab", 2)` finds nothing.
KVUTIL_API int RFind(const CString& text, const CString& what, int start);

/// Whether the text is one or more digits and nothing else, so "0" passes. Throws
/// `std::range_error` on malformed text.
KVUTIL_API bool is_positive_integer(const CString& text);

}  // namespace Korva
