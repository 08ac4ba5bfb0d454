/*
 * Trims, removes and replaces parts of texts. The narrow forms of the trimming and removing
 * functions convert to wide text, call the wide form and convert back, so the rules stand in one
 * place. Under Util, both Format functions and ReplaceHash fill placeholders, and those that
 * insert a number share WithNumberAt.
 */
#include "kvutil/text/Editing.h"

#include <algorithm>
#include <climits>
#include <string_view>

#include "kvutil/platform/Characters.h"
#include "kvutil/platform/Unicode.h"
#include "kvutil/text/Encoding.h"
#include "kvutil/text/NumberText.h"

namespace Korva {

std::wstring leftTrim(const std::wstring& text) {
    return CString(text).TrimLeft().str();
}

std::string leftTrim(const std::string& text) {
    return to_string(leftTrim(to_wstring(text)));
}

std::wstring rightTrim(const std::wstring& text) {
    return CString(text).TrimRight().str();
}

std::string rightTrim(const std::string& text) {
    return to_string(rightTrim(to_wstring(text)));
}

std::wstring trim(const std::wstring& text) {
    return CString(text).Trim().str();
}

std::string trim(const std::string& text) {
    return to_string(trim(to_wstring(text)));
}

std::wstring remove(const std::wstring& text, const std::wstring& chars, bool whole) {
    if (whole) {
        const std::size_t at = text.find(chars);
        // Empty chars are found at 0 and erase nothing.
        return at == text.npos ? text : std::wstring(text).erase(at, chars.size());
    }
    std::wstring kept;
    for (std::wstring_view rest = text; !rest.empty();) {
        const std::wstring_view character = Platform::TakeCharacter(rest);
        // Looks up the whole piece that TakeCharacter gave, not its single units.
        if (chars.find(character) == chars.npos) kept += character;
    }
    return kept;
}

std::string remove(const std::string& text, const std::string& chars, bool whole) {
    return to_string(remove(to_wstring(text), to_wstring(chars), whole));
}

namespace {

/// Where the exponent of a number such as "1.5E+10" begins; the length when it has none.
std::size_t ExponentStart(std::wstring_view number) {
    const std::size_t e = number.find_last_of(L"eE");
    // An "e" at the very start has no number before it, so it begins no exponent.
    if (e == std::wstring_view::npos || e == 0) return number.size();
    std::wstring_view power = number.substr(e + 1);
    if (power.starts_with(L'+') || power.starts_with(L'-')) power.remove_prefix(1);
    // Needs at least one digit after the optional sign and nothing else, so "1.5E+" and "12em"
    // count as having no exponent.
    const bool isPower = !power.empty() && power.find_first_not_of(L"0123456789") == power.npos;
    return isPower ? e : number.size();
}

}  // namespace

std::wstring removeTrailingZeros(const std::wstring& text, bool onlyWithPoint) {
    // Blanks must go first: one at the end would keep ExponentStart from seeing a power and
    // TrimRight from reaching the zeros.
    const std::wstring trimmed = trim(text);
    const std::size_t exponent = ExponentStart(trimmed);
    CString mantissa = trimmed.substr(0, exponent);
    // Zeros go before points, so "2.000" passes through "2." to "2", while the zero before the
    // point in "0.00" survives.
    if (!onlyWithPoint || mantissa.Find(L'.') >= 0) mantissa.TrimRight(L'0').TrimRight(L'.');
    return mantissa.str() + trimmed.substr(exponent);
}

std::string removeTrailingZeros(const std::string& text, bool onlyWithPoint) {
    return to_string(removeTrailingZeros(to_wstring(text), onlyWithPoint));
}

bool ReplaceAt(CString& text, int pos, int count, const CString& replacement) {
    if (pos >= text.GetLength()) return false;
    // The sum is formed in a wider type, as pos + count may exceed an int; a count of INT_MAX thus
    // replaces all that follows pos.
    const auto end = std::clamp<long long>(static_cast<long long>(pos) + count, 0, INT_MAX);
    text = text.Left(pos) + replacement + text.Mid(static_cast<int>(end));
    return true;
}

namespace Util {
namespace {

constexpr int kPlaceholderLength = 2;

/// `text` with `n` in the place of `length` characters at `at`, which is -1 for nowhere.
CString WithNumberAt(CString text, int at, int length, int n) {
    // A failed search arrives here as -1, which ReplaceAt would not refuse, as it turns down only
    // positions at or past the end.
    if (at >= 0) ReplaceAt(text, at, length, Vesk::StringFrom(n));
    return text;
}

}  // namespace

void TidyString(CString& text) {
    const std::wstring_view view = text.Trim();
    // The size test keeps a lone quote from counting as both ends of a pair. Blanks inside the
    // quotes stay, because the trim comes before they are taken off.
    if (view.size() >= 2 && view.front() == L'"' && view.back() == L'"') {
        text = text.Mid(1, text.GetLength() - 2);
    }
}

void UpperCaseString(std::string& text) {
    // Works byte by byte, which leaves the bytes of longer UTF-8 characters alone.
    std::ranges::transform(text, text.begin(), Platform::ToUpper<char>);
}

CString ReplaceTabsWithSpaces(const CString& text, int tabWidth) {
    const auto width = static_cast<std::size_t>(std::max(tabWidth, 1));
    std::wstring expanded;
    std::size_t lineStart = 0;
    for (const wchar_t c : text) {
        if (c == L'\t') {
            // At column 3 with a width of 4 this adds one blank, at column 4 four, so a tab never
            // vanishes.
            expanded.append(width - (expanded.size() - lineStart) % width, L' ');
        } else {
            expanded += c;
            // Columns count from just after the line feed.
            if (c == L'\n') lineStart = expanded.size();
        }
    }
    return expanded;
}

CString Format(const CString& format, const CString& a, const CString& b, const CString& c,
               const CString& d) {
    CString text;
    int start = 0;
    // The search runs over format alone, so a "%s" inside a filling is not filled in turn.
    // Fillings without a placeholder are dropped.
    for (const CString* filling : {&a, &b, &c, &d}) {
        const int at = format.Find(L"%s", start);
        if (at < 0) break;
        text += format.Mid(start, at - start) + *filling;
        start = at + kPlaceholderLength;
    }
    return text + format.Mid(start);
}

CString Format(const CString& format, int n, const CString& a, const CString& b, const CString& c,
               const CString& d) {
    // A missing placeholder is -1, so the larger position is the one present, or the later of two.
    const int at = std::max(format.Find(L"%i"), format.Find(L"%d"));
    return Format(WithNumberAt(format, at, kPlaceholderLength, n), a, b, c, d);
}

CString ReplaceHash(const CString& text, int n) {
    return WithNumberAt(text, text.Find(L'#'), 1, n);
}

}  // namespace Util
}  // namespace Korva
