/*
 * Supplies fixed words for display, builds texts from string table ids and numbers, and reshapes
 * texts by wrapping, stripping or replacing digits. The fixed words are literals and do not pass
 * through the string table. SplitString takes one line at a time from FirstBreak until the rest
 * fits.
 */
#include "kvutil/text/DisplayText.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <string_view>

#include "kvutil/platform/Characters.h"
#include "kvutil/platform/Unicode.h"
#include "kvutil/text/NumberText.h"
#include "kvutil/text/Searching.h"

namespace Korva {
namespace {

constexpr int kTabColumns = 10;

struct LineBreak {
    std::size_t end;   ///< of the text before the break
    std::size_t next;  ///< where the text after it starts
};

/// Nothing when all the text fits.
std::optional<LineBreak> FirstBreak(std::wstring_view text, int width) {
    std::optional<LineBreak> atBlank;
    std::wstring_view rest = text;
    for (long long column = 0; column < width && !rest.empty();) {
        // The offset of the character about to be taken, found from what is left.
        const std::size_t at = text.size() - rest.size();
        const wchar_t c = Platform::TakeCharacter(rest).front();
        // The latest blank wins, and next skips it. "ab cd" at width 4 stops before the "d" and
        // breaks at {2, 3}, giving "ab" and "cd".
        if (c == L' ' || c == L'\t') atBlank = LineBreak{at, at + 1};
        // A line feed already in the text starts the count afresh.
        column = c == L'\n' ? 0 : column + (c == L'\t' ? kTabColumns : 1);
    }
    if (rest.empty()) return std::nullopt;
    // Without a blank the text is cut where the width ran out, and no character is dropped.
    const std::size_t cut = text.size() - rest.size();
    return atBlank.value_or(LineBreak{cut, cut});
}

}  // namespace

CString All() {
    return L"all";
}

CString None() {
    return L"none";
}

CString Auto() {
    return L"auto";
}

CString CurrentSelection() {
    return L"<current selection>";
}

CString Null() {
    return L"<null>";
}

CString Undefined() {
    return L"<undefined>";
}

CString SteelGeneric() {
    return L"<steel generic>";
}

CString Compound() {
    return L"<compound>";
}

CString NotApplicable() {
    return L"<not applicable>";
}

CString Default() {
    return L"<default>";
}

CString WholeModel() {
    return L"Whole model";
}

CString FromGrade() {
    return L"from Grade";
}

CString Dummy() {
    return L"Dummy";
}

CString MakeString(UINT id1, UINT id2, UINT id3, UINT id4) {
    CString joined;
    const wchar_t* separator = L"";
    for (const UINT id : {id1, id2, id3, id4}) {
        if (id == 0) break;
        const std::optional<CString> text = Platform::LoadString(id);
        // One missing text discards those already joined, so a caller never gets half a phrase.
        if (!text) return {};
        joined += separator + *text;
        separator = L" ";
    }
    return joined;
}

CString MakeNumString(UINT id, int n) {
    return MakeNumString(MakeString(id), n);
}

CString MakeNumString(const CString& text, int n) {
    // An empty text gets no number, which also covers an id whose text is missing.
    return text.IsEmpty() ? text : text + L' ' + Vesk::StringFrom(n);
}

CString IndefiniteArticle(const CString& word) {
    // The search must hit position 0; an empty word has no hit and gets "a".
    return word.FindOneOf(L"AEIOUaeiou") == 0 ? L"an" : L"a";
}

CString SplitString(const CString& text, int width) {
    CString wrapped;
    std::wstring_view rest = text;
    // At least one column is needed for the loop to advance: with 0, FirstBreak would cut at 0 for
    // ever.
    while (const auto lineBreak = FirstBreak(rest, std::max(width, 1))) {
        wrapped += rest.substr(0, lineBreak->end);
        // Trimming before the line feed is added also takes off an earlier one that only blanks
        // followed, so a run of blanks at a break does not make empty lines.
        wrapped.TrimRight() += L'\n';
        rest.remove_prefix(lineBreak->next);
    }
    wrapped += rest;
    return wrapped.TrimRight();
}

CString StripBlanks(CString text) {
    text.Remove(L' ');
    return text;
}

void StripBlanks(char* text) {
    // A null pointer is accepted and left alone. Otherwise the kept characters move forward and a
    // new terminator follows them, so the buffer never has to grow.
    if (text == nullptr) return;
    *std::remove_if(text, text + std::strlen(text), Platform::IsSpace<char>) = '\0';
}

bool CheckReplace(CString& text, int, int n) {
    const CString digits = L"0123456789";
    const int first = FindFirstOf(text, digits, 0);
    if (first < 0) return false;
    // "M12x30" with 8 becomes "M8x30": TrimLeft takes the digits up to the "x" and the later run
    // stays.
    text = text.Left(first) + Vesk::StringFrom(n) + text.Mid(first).TrimLeft(digits);
    return true;
}

}  // namespace Korva
