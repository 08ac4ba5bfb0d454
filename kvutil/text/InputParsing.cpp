/*
 * Reads short typed inputs by cutting the text at a separator or stripping its parentheses and
 * passing the pieces to the StringTo functions. Several readers trim or shorten the caller's own
 * text as they go, so a caller can take word after word from one string. GetCoor and GetCover
 * share ReadReal, while GetNumBar uses ReadCount.
 */
#include "kvutil/text/InputParsing.h"

#include <array>
#include <cmath>
#include <limits>
#include <string_view>
#include <utility>

#include "kvutil/platform/Locale.h"
#include "kvutil/text/NumberText.h"
#include "kvutil/text/Splitting.h"

namespace Korva {
namespace {

constexpr std::wstring_view kOpeners = L"({<";
constexpr std::wstring_view kClosers = L")}>";
constexpr int kShortestNumBar = 3;

bool IsInParentheses(const CString& text) {
    return text.str().starts_with(L'(') && text.str().ends_with(L')');
}

CString Inside(const CString& text) {
    return text.Mid(1, text.GetLength() - 2);
}

/// An empty part is no number, though the integer reader takes it for 0.
bool ReadCount(const CString& part, int& value) {
    return !part.IsEmpty() && Vesk::StringTo(part, value);
}

/// Reads a float, refusing a number that it cannot hold: one too large, one so small that it would
/// lose figures or become zero ("1e-50"), and "inf" or "nan", which are no quantities.
bool ReadReal(CString text, float& value) {
    const Platform::ScopedClassicLocale classic;
    double number = 0;
    // The text is read twice: the float is what would be kept, and the double tells whether a
    // small number was really zero. For "1e-40" the double is not 0 and the float lies below the
    // smallest normal one, so it is refused, while "0" passes.
    const bool read = Vesk::StringTo(text.Trim(), value) && Vesk::StringTo(text, number);
    return read && std::isfinite(value) &&
           (number == 0 || std::abs(value) >= std::numeric_limits<float>::min());
}

}  // namespace

int FindSeparator(const CString& text, char separator) {
    using Depths = std::array<int, kOpeners.size()>;
    const wchar_t wanted = static_cast<unsigned char>(separator);
    Depths depths{};
    bool inQuotes = false;
    for (int at = 0; at < text.GetLength(); ++at) {
        const wchar_t c = text[at];
        // This test comes before quotes and brackets are counted, so a separator that is itself an
        // opener is found: '(' in "a(b" gives 1. With ',' the text "f(a,b),c" gives 6.
        if (c == wanted && !inQuotes && depths == Depths{}) return at;

        if (c == L'"') inQuotes = !inQuotes;
        for (std::size_t kind = 0; kind < depths.size() && !inQuotes; ++kind) {
            if (c == kOpeners[kind]) ++depths[kind];
            // A closer without an opener is ignored, since a negative depth would hide the
            // separators after it.
            if (c == kClosers[kind] && depths[kind] > 0) --depths[kind];
        }
    }
    return -1;
}

CString GetWord(CString& text, char separator) {
    if (text.Trim()[0] == L'\'') {
        text.Delete(0);
        return Util::NextChunk(text, L"'");
    }
    const int end = FindSeparator(text, separator);
    if (end < 0) return std::exchange(text, {});
    CString word = text.Left(end);
    text.Delete(0, end + 1);
    return word;
}

bool GetCoor(CString& text, Vec2<float>& xy) {
    xy = {};
    if (!IsInParentheses(text.Trim())) return false;
    const CString pair = Inside(text);
    // A comma wins over a semicolon wherever they stand: "(1,5;2)" is cut into "1" and "5;2" and
    // fails.
    const int comma = pair.Find(L',');
    const int separator = comma >= 0 ? comma : pair.Find(L';');
    return separator >= 0 && ReadReal(pair.Left(separator), xy.x) &&
           ReadReal(pair.Mid(separator + 1), xy.y);
}

bool GetCover(CString& text, float& cover) {
    cover = 0;
    if (IsInParentheses(text.Trim())) return ReadReal(Inside(text), cover);
    return !text.str().ends_with(L')') && ReadReal(text, cover);
}

bool GetNumBar(CString& text, int& num, int& bar) {
    num = 0;
    bar = 1;
    if (text.GetLength() < kShortestNumBar) return false;
    if (IsInParentheses(text)) text.TrimLeft(L'(').TrimRight(L')');

    const int slash = text.Find(L'/');
    if (slash < 0) return ReadCount(text, num);
    // For "12/" this gives false with num at 12 and bar still 1.
    return ReadCount(text.Left(slash), num) && ReadCount(text.Mid(slash + 1), bar);
}

}  // namespace Korva
