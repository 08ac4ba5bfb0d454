#pragma once

#include <string>
#include <string_view>

#include "kvutil/Export.h"

/// The one place where text changes its encoding. Wide text holds UTF-16 code units, although
/// `wchar_t` is 32 bits wide; narrow text is UTF-8. Conversions out of wide text also accept a
/// whole code point above U+FFFF, which is what an `L""` literal gives. The locale plays no part.
namespace Korva::Platform {

/// What a conversion does with an unpaired surrogate or with bytes that are not UTF-8.
enum class OnMalformed {
    Replace,  ///< writes U+FFFD in its place
    Throw,    ///< throws `std::range_error("bad conversion")`
};

KVUTIL_API std::string ToUtf8(std::wstring_view text, OnMalformed policy = OnMalformed::Replace);
KVUTIL_API std::wstring FromUtf8(std::string_view text, OnMalformed policy = OnMalformed::Replace);

/// Wide text as 16-bit units, for files and interfaces that hold UTF-16. Malformed text is
/// replaced.
KVUTIL_API std::u16string ToUtf16(std::wstring_view text);

/// Takes the first character off a text that is not empty: a surrogate pair, or else one unit.
KVUTIL_API std::wstring_view TakeCharacter(std::wstring_view& text);

/// The bytes of `ToUtf16`, the low one of each unit first.
KVUTIL_API std::string ToUtf16Bytes(std::wstring_view text);

/// Whether a byte of UTF-8 is any but the first of its character.
constexpr bool IsContinuationByte(char byte) {
    return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}

/// Appends a code point to wide text: one unit, or a surrogate pair above U+FFFF.
KVUTIL_API void AppendCodePoint(std::wstring& text, char32_t codePoint);

}  // namespace Korva::Platform
