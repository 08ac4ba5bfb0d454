#include "kvutil/markup/private/TextPieces.h"

#include <algorithm>

#include "kvutil/platform/CString.h"

namespace Korva::Markup {
namespace {

constexpr std::wstring_view kEscapedDoubleQuote = L"&quot;";
constexpr std::wstring_view kEscapedApostrophe = L"&#39;";

struct NameEscape {
    wchar_t character;
    std::wstring_view reference;
};

/// Numeric references for '<' and '&', which entity substitution leaves as they are.
constexpr NameEscape kNameEscapes[] = {
    {L'"', kEscapedDoubleQuote},
    {L'<', L"&#60;"},
    {L'&', L"&#38;"},
};

}  // namespace

bool TakePrefix(std::wstring_view& text, std::wstring_view prefix) {
    if (!text.starts_with(prefix)) return false;
    text.remove_prefix(prefix.size());
    return true;
}

std::wstring_view TakeUntil(std::wstring_view& text, std::wstring_view terminator) {
    const std::wstring_view before = text.substr(0, text.find(terminator));
    text.remove_prefix(std::min(text.size(), before.size() + terminator.size()));
    return before;
}

std::vector<std::wstring_view> SplitAt(std::wstring_view text, wchar_t separator) {
    std::vector<std::wstring_view> pieces;
    for (std::size_t at; (at = text.find(separator)) != std::wstring_view::npos;) {
        pieces.push_back(text.substr(0, at));
        text.remove_prefix(at + 1);
    }
    pieces.push_back(text);
    return pieces;
}

std::size_t RoomForHtml(std::wstring_view markup) {
    constexpr std::size_t kCellTagsLength = 40;
    const auto endsCell = [](wchar_t c) { return c == L'\t' || c == L'\n'; };
    return 2 * markup.size() + kCellTagsLength * std::ranges::count_if(markup, endsCell);
}

std::wstring QuotedAttribute(std::wstring_view value, wchar_t quote) {
    CString escaped(value);
    escaped.Replace({&quote, 1}, quote == L'"' ? kEscapedDoubleQuote : kEscapedApostrophe);
    return quote + escaped.str() + quote;
}

std::wstring QuotedName(std::wstring_view name) {
    std::wstring quoted = L"\"";
    for (const wchar_t c : name) {
        const auto* escape = std::ranges::find(kNameEscapes, c, &NameEscape::character);
        if (escape != std::end(kNameEscapes)) {
            quoted += escape->reference;
        } else {
            quoted += c;
        }
    }
    return quoted += L'"';
}

std::wstring UnescapedName(std::wstring_view value) {
    std::wstring plain;
    plain.reserve(value.size());
    while (!value.empty()) {
        const auto* escape = std::ranges::find_if(
            kNameEscapes, [&](const NameEscape& e) { return value.starts_with(e.reference); });
        if (escape != std::end(kNameEscapes)) {
            plain += escape->character;
            value.remove_prefix(escape->reference.size());
        } else {
            plain += value.front();
            value.remove_prefix(1);
        }
    }
    return plain;
}

}  // namespace Korva::Markup
