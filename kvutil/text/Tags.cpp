#include "kvutil/text/Tags.h"

#include <algorithm>
#include <span>
#include <string_view>
#include <utility>

#include "kvutil/text/private/HtmlEntities.h"

namespace Korva {
namespace {

struct Entity {
    std::wstring_view name;
    wchar_t character;
};

struct Replacement {
    std::wstring_view from;
    std::wstring_view to;
};

// clang-format off
constexpr Entity kGreekLetters[] = {
    {L"&Alpha;",   L'Α'}, {L"&alpha;",   L'α'}, {L"&Beta;",    L'Β'}, {L"&beta;",    L'β'},
    {L"&Gamma;",   L'Γ'}, {L"&gamma;",   L'γ'}, {L"&Delta;",   L'Δ'}, {L"&delta;",   L'δ'},
    {L"&Epsilon;", L'Ε'}, {L"&epsilon;", L'ε'}, {L"&Zeta;",    L'Ζ'}, {L"&zeta;",    L'ζ'},
    {L"&Eta;",     L'Η'}, {L"&eta;",     L'η'}, {L"&Theta;",   L'Θ'}, {L"&theta;",   L'θ'},
    {L"&Iota;",    L'Ι'}, {L"&iota;",    L'ι'}, {L"&Kappa;",   L'Κ'}, {L"&kappa;",   L'κ'},
    {L"&Lambda;",  L'Λ'}, {L"&lambda;",  L'λ'}, {L"&Mu;",      L'Μ'}, {L"&mu;",      L'μ'},
    {L"&Nu;",      L'Ν'}, {L"&nu;",      L'ν'}, {L"&Xi;",      L'Ξ'}, {L"&xi;",      L'ξ'},
    {L"&Omicron;", L'Ο'}, {L"&omicron;", L'ο'}, {L"&Pi;",      L'Π'}, {L"&pi;",      L'π'},
    {L"&Rho;",     L'Ρ'}, {L"&rho;",     L'ρ'}, {L"&Sigma;",   L'Σ'}, {L"&sigma;",   L'σ'},
    {L"&Tau;",     L'Τ'}, {L"&tau;",     L'τ'}, {L"&Upsilon;", L'Υ'}, {L"&upsilon;", L'υ'},
    {L"&Phi;",     L'Φ'}, {L"&phi;",     L'φ'}, {L"&Chi;",     L'Χ'}, {L"&chi;",     L'χ'},
    {L"&Psi;",     L'Ψ'}, {L"&psi;",     L'ψ'}, {L"&Omega;",   L'Ω'}, {L"&omega;",   L'ω'},
};

constexpr Entity kSymbols[] = {
    {L"&copy;",  L'©'}, {L"&deg;", L'°'}, {L"&micro;", L'µ'},
    {L"&radic;", L'√'}, {L"&le;",  L'≤'}, {L"&ge;",    L'≥'},
};

constexpr Replacement kScripts[] = {
    {L";<sup>", L";^"}, {L"<sup>", L""}, {L"</sup>", L""},
    {L";<sub>", L";_"}, {L"<sub>", L""}, {L"</sub>", L""},
};

// clang-format on

CString NumericReference(wchar_t character) {
    return FormatString(L"&#%d;", static_cast<int>(character));
}

void ReplaceInTurn(CString& text, std::span<const Replacement> replacements) {
    for (const Replacement& replacement : replacements) {
        text.Replace(replacement.from, replacement.to);
    }
}

void ReplaceByNumbers(CString& text, std::span<const Entity> entities) {
    for (const Entity& entity : entities) {
        text.Replace(entity.name, NumericReference(entity.character));
    }
}

CString OutsideTags(const CString& text) {
    CString plain;
    int depth = 0;
    bool afterClosingTag = false;
    for (const wchar_t c : text) {
        if (c == L'<') {
            ++depth;
        } else if (c == L'>') {
            depth = std::max(depth - 1, 0);
        } else if (depth > 0) {
            afterClosingTag |= c == L'/';
        } else {
            if (std::exchange(afterClosingTag, false)) plain += L' ';
            plain += c;
        }
    }
    return plain;
}

/// Appends one code point to UTF-16 text.
void AppendCodePoint(CString& text, char32_t code) {
    constexpr char32_t kFirstAstral = 0x10000;
    if (code < kFirstAstral) {
        text += static_cast<wchar_t>(code);
        return;
    }
    code -= kFirstAstral;
    text += static_cast<wchar_t>(0xD800 + (code >> 10));
    text += static_cast<wchar_t>(0xDC00 + (code & 0x3FF));
}

/// What the numeric reference to `code` stands for: HTML reads the C1 controls as the characters
/// of Windows-1252, writes U+FFFD for what is no character and drops the non-characters.
void AppendNumericReference(CString& plain, char32_t code) {
    constexpr char32_t kReplacement = 0xFFFD;
    constexpr char32_t kLastCodePoint = 0x10FFFF;
    // The characters of Windows-1252 at 0x80 to 0x9F; a 0 keeps the control itself.
    constexpr char16_t kWindows1252[] = {
        0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
        0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
        0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
    };
    if (code >= 0x80 && code <= 0x9F) {
        const char16_t mapped = kWindows1252[code - 0x80];
        AppendCodePoint(plain, mapped != 0 ? mapped : code);
    } else if (code == 0 || (code >= 0xD800 && code <= 0xDFFF) || code > kLastCodePoint) {
        AppendCodePoint(plain, kReplacement);
    } else if (code == 0x0D) {
        plain += L'\r';
    } else {
        const bool control = (code >= 0x01 && code <= 0x08) || code == 0x0B ||
                             (code >= 0x0E && code <= 0x1F) || code == 0x7F;
        const bool nonCharacter = (code >= 0xFDD0 && code <= 0xFDEF) || (code & 0xFFFE) == 0xFFFE;
        if (!control && !nonCharacter) AppendCodePoint(plain, code);
    }
}

bool IsDigitIn(wchar_t c, int base) {
    if (c >= L'0' && c <= L'9') return true;
    return base == 16 && ((c >= L'a' && c <= L'f') || (c >= L'A' && c <= L'F'));
}

int DigitValue(wchar_t c) {
    if (c <= L'9') return c - L'0';
    return (c | 0x20) - L'a' + 10;
}

/// Reads the numeric reference at the start of `text` ("#38;", "#x26" ...), whose ';' may be
/// missing. Returns the characters taken, or 0 when there is no number.
std::size_t ReadNumericReference(std::wstring_view text, CString& plain) {
    constexpr char32_t kBeyondAll = 0x110000;
    std::size_t at = 1;
    int base = 10;
    if (at < text.size() && (text[at] == L'x' || text[at] == L'X')) {
        base = 16;
        ++at;
    }
    const std::size_t digits = at;
    char32_t code = 0;
    for (; at < text.size() && IsDigitIn(text[at], base); ++at) {
        code = std::min<char32_t>(code * base + DigitValue(text[at]), kBeyondAll);
    }
    if (at == digits) return 0;
    if (at < text.size() && text[at] == L';') ++at;
    AppendNumericReference(plain, code);
    return at;
}

void AppendEntity(CString& plain, const Html::NamedEntity& entity) {
    AppendCodePoint(plain, entity.first);
    if (entity.second != 0) AppendCodePoint(plain, entity.second);
}

/// Reads the named reference at the start of `text` ("amp;", "notin;" ...). A name that HTML
/// does not know whole gives the longest known name at its start that HTML reads without its ';'
/// ("&notit;" is "¬it;"). Returns the characters taken, or 0 when no name is known.
std::size_t ReadNamedReference(std::wstring_view text, CString& plain) {
    constexpr std::size_t kLongestName = 32;
    constexpr std::wstring_view kNameEnds = L"\t\n\f <&#;";
    std::size_t end = 0;
    while (end < text.size() && end < kLongestName && kNameEnds.find(text[end]) == text.npos) {
        ++end;
    }
    if (end == 0) return 0;
    if (end < text.size() && text[end] == L';') ++end;
    for (std::size_t length = end; length >= 2; --length) {
        if (const Html::NamedEntity* entity = Html::FindEntity(text.substr(0, length))) {
            AppendEntity(plain, *entity);
            return length;
        }
    }
    return 0;
}

/// Turns character references into the characters they stand for, as an HTML reader does.
CString PlainEntities(const CString& text) {
    const std::wstring_view source = text;
    CString plain;
    std::size_t copied = 0;
    for (std::size_t at = source.find(L'&'); at != source.npos; at = source.find(L'&', at + 1)) {
        plain += source.substr(copied, at - copied);
        copied = at;
        const std::wstring_view rest = source.substr(at + 1);
        const std::size_t taken = rest.starts_with(L'#') ? ReadNumericReference(rest, plain)
                                                         : ReadNamedReference(rest, plain);
        if (taken == 0) continue;
        copied = at + 1 + taken;
        at = copied - 1;
    }
    plain += source.substr(copied);
    return plain;
}

}  // namespace

CString TagString(CString tag, const CString& text) {
    tag.TrimLeft(L'<').TrimRight(L'>');
    return L"<" + tag + L">" + text + L"</" + tag + L">";
}

CString StripTags(CString text) {
    ReplaceInTurn(text, kScripts);
    return PlainEntities(OutsideTags(text));
}

void SpecialToUnicode(CString& text) {
    for (const wchar_t character : {L'©', L'°', L'²', L'³'}) {
        text.Replace(CString(character), NumericReference(character));
    }
}

void HtmlToUnicode(CString& text) {
    ReplaceByNumbers(text, kGreekLetters);
    ReplaceByNumbers(text, kSymbols);
}

}  // namespace Korva
