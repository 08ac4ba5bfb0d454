#include "kvutil/platform/Unicode.h"

#include <iterator>
#include <stdexcept>

#include <utf8.h>

namespace Korva::Platform {
namespace {

constexpr char32_t kReplacement = 0xFFFD;
constexpr char32_t kFirstLead = 0xD800;
constexpr char32_t kFirstTrail = 0xDC00;
constexpr char32_t kLastTrail = 0xDFFF;
constexpr char32_t kFirstPaired = 0x10000;
constexpr char32_t kLastCodePoint = 0x10FFFF;
constexpr char32_t kSurrogatesPerHalf = 0x400;

bool IsLead(char32_t unit) {
    return unit >= kFirstLead && unit < kFirstTrail;
}

bool IsTrail(char32_t unit) {
    return unit >= kFirstTrail && unit <= kLastTrail;
}

void ThrowIfStrict(OnMalformed policy) {
    if (policy == OnMalformed::Throw) throw std::range_error("bad conversion");
}

/// Reads the code point at `at` and moves past it.
char32_t NextCodePoint(std::wstring_view text, std::size_t& at, OnMalformed policy) {
    const auto unit = static_cast<char32_t>(text[at++]);
    if (IsLead(unit) && at < text.size() && IsTrail(static_cast<char32_t>(text[at]))) {
        const auto trail = static_cast<char32_t>(text[at++]);
        return kFirstPaired + (unit - kFirstLead) * kSurrogatesPerHalf + (trail - kFirstTrail);
    }
    if (IsLead(unit) || IsTrail(unit) || unit > kLastCodePoint) {
        ThrowIfStrict(policy);
        return kReplacement;
    }
    return unit;
}

template <class Text>
void AppendUtf16(Text& text, char32_t codePoint) {
    using Unit = typename Text::value_type;
    if (codePoint < kFirstPaired) {
        text += static_cast<Unit>(codePoint);
        return;
    }
    text += static_cast<Unit>(kFirstLead + (codePoint - kFirstPaired) / kSurrogatesPerHalf);
    text += static_cast<Unit>(kFirstTrail + (codePoint - kFirstPaired) % kSurrogatesPerHalf);
}

}  // namespace

std::string ToUtf8(std::wstring_view text, OnMalformed policy) {
    std::string bytes;
    bytes.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        utf8::unchecked::append(NextCodePoint(text, at, policy), std::back_inserter(bytes));
    }
    return bytes;
}

std::wstring FromUtf8(std::string_view text, OnMalformed policy) {
    std::wstring wide;
    wide.reserve(text.size());
    const char* at = text.data();
    const char* const end = at + text.size();
    while (at != end) {
        const char* const malformed = utf8::find_invalid(at, end);
        while (at != malformed) {
            AppendUtf16(wide, utf8::unchecked::next(at));
        }
        if (at == end) break;

        ThrowIfStrict(policy);
        AppendUtf16(wide, kReplacement);
        do {
            ++at;
        } while (at != end && IsContinuationByte(*at));
    }
    return wide;
}

std::u16string ToUtf16(std::wstring_view text) {
    std::u16string units;
    units.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        AppendUtf16(units, NextCodePoint(text, at, OnMalformed::Replace));
    }
    return units;
}

std::wstring_view TakeCharacter(std::wstring_view& text) {
    std::size_t length = 0;
    NextCodePoint(text, length, OnMalformed::Replace);
    const std::wstring_view character = text.substr(0, length);
    text.remove_prefix(length);
    return character;
}

void AppendCodePoint(std::wstring& text, char32_t codePoint) {
    AppendUtf16(text, codePoint);
}

std::string ToUtf16Bytes(std::wstring_view text) {
    std::string bytes;
    for (const char16_t unit : ToUtf16(text)) {
        bytes += static_cast<char>(unit & 0xFF);
        bytes += static_cast<char>(unit >> 8);
    }
    return bytes;
}

}  // namespace Korva::Platform
