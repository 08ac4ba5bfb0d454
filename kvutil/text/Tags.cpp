#include "kvutil/text/Tags.h"

#include <algorithm>
#include <span>
#include <string_view>
#include <utility>

#include "kvutil/platform/Characters.h"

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

constexpr Replacement kComparisons[] = {
    {L"&lt;", L"<"}, {L"&le;", L"<="},
    {L"&gt;", L">"}, {L"&ge;", L">="},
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

/// The text that the named entity `name` (without its '&' and ';') stands for in plain text: a
/// comparison sign or a Greek letter, or else the name itself.
CString PlainEntity(std::wstring_view name) {
    for (const Replacement& comparison : kComparisons) {
        if (comparison.from.substr(1, comparison.from.size() - 2) == name)
            return CString(comparison.to);
    }
    for (const Entity& letter : kGreekLetters) {
        if (letter.name.substr(1, letter.name.size() - 2) == name) return CString(letter.character);
    }
    return CString(name);
}

/// Turns named entities into plain text in one pass: "&alpha;" into "α", "&nbsp;" into "nbsp".
/// Numeric references, and an '&' that starts no name, stay as they are.
CString PlainEntities(const CString& text) {
    const std::wstring_view source = text;
    CString plain;
    std::size_t copied = 0;
    for (std::size_t at = source.find(L'&'); at != source.npos; at = source.find(L'&', at + 1)) {
        std::size_t end = at + 1;
        while (end < source.size() && Platform::IsLetter(source[end])) {
            ++end;
        }
        if (end == source.size() || source[end] != L';') continue;
        plain += source.substr(copied, at - copied);
        plain += PlainEntity(source.substr(at + 1, end - at - 1));
        copied = end + 1;
        at = end;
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
