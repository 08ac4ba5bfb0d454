#include "kvutil/markup/private/Vocabulary.h"

#include <algorithm>
#include <unordered_map>

#include "kvutil/markup/FormattedString.h"
#include "kvutil/markup/private/TextPieces.h"

namespace Korva {
namespace {

using namespace KvtState;
using namespace KvtHtmlState;

struct Word {
    std::wstring_view text;
    int state;
    int htmlState = 0;
};

// clang-format off
constexpr Word kWords[] = {
    {L"b",            kBold},
    {L"i",            kItalic},
    {L"so",           kStrikeOut},
    {L"u",            kUnderline},
    {L"sup",          kSuperscript},
    {L"sub",          kSubscript},
    {L"heading",      kHeadingFont},
    {L"text",         kTextFont},
    {L"symbol",       kSymbolFont},
    {L"h1",           1 << kHeadingShift},
    {L"h2",           2 << kHeadingShift},
    {L"h3",           3 << kHeadingShift},
    {L"h4",           4 << kHeadingShift},
    {L"h5",           5 << kHeadingShift},
    {L"h6",           6 << kHeadingShift},
    {L"space",        4 << kSpaceShift},
    {L"space=1",      1 << kSpaceShift},
    {L"space=2",      2 << kSpaceShift},
    {L"space=3",      3 << kSpaceShift},
    {L"space=4",      4 << kSpaceShift},
    {L"space=6",      5 << kSpaceShift},
    {L"space=8",      6 << kSpaceShift},
    {L"space=12",     7 << kSpaceShift},
    {L"table",        kTable},
    {L"tableheader",  kTableHeader},
    {L"tablebreak",   kTableBreak},
    {L"tablewrap",    kTableWrap},
    {L"span=2",       2 << kSpanShift},
    {L"span=3",       3 << kSpanShift},
    {L"span=4",       4 << kSpanShift},
    {L"span=5",       5 << kSpanShift},
    {L"span=6",       6 << kSpanShift},
    {L"span=7",       7 << kSpanShift},
    {L"align",        kAlignCentre},
    {L"align left",   kAlignLeft},
    {L"align right",  kAlignRight},
    {L"align center", kAlignCentre},
    {L"red",          kRed},
    {L"orange",       kOrange},
    {L"green",        kGreen},
    {L"yellow",       kYellow},
    {L"grey",         kGrey},
    {L"purple",       kPurple},
    {L"silver",       kSilver},
    {L"blue",         kBlue},
    {L"magenta",      kMagenta},
    {L"cyan",         kCyan},
    {L"white",        kWhite},
    {L"black",        kBlack},
    {L"backcolor",    kBackColour},
    {L"html_bmp",     0, kBmp},
    {L"html_jpg",     0, kJpeg},
    {L"html_png",     0, kPng},
    {L"svg",          0, kSvg},
    {L"svgspec",      0, kSvgSpec},
    {L"svgdata",      0, kSvgData},
    {L"html_image",   0, kImage},
    {L"math",         0, kMath},
    {L"mathmldata",   0, kMathMLData},
};

/// As closing tags these clear a whole field, whichever of its values is in force.
constexpr Word kFieldClosers[] = {
    {L"space",  kSpaceField},
    {L"span",   kSpanField},
    {L"fonts",  kFontField},
    {L"colors", kColourField},
};
// clang-format on

constexpr int kTabSpacingOfCode[] = {4, 1, 2, 3, 4, 6, 8, 12};

const Word* FindWord(std::wstring_view text) {
    static const auto index = [] {
        std::unordered_map<std::wstring_view, const Word*> words;
        for (const Word& word : kWords) {
            words.emplace(word.text, &word);
        }
        return words;
    }();
    const auto found = index.find(text);
    return found != index.end() ? found->second : nullptr;
}

}  // namespace

Markup::Tag Markup::DecodeTag(std::wstring_view word) {
    const bool opens = !TakePrefix(word, L"/");
    if (word.starts_with(L"tablespec")) return {kTableSpec, 0, opens};
    if (!opens) {
        for (const Word& closer : kFieldClosers) {
            if (closer.text == word) return {closer.state, 0, opens};
        }
    }
    const Word* known = FindWord(word);
    return known != nullptr ? Tag{known->state, known->htmlState, opens} : Tag{0, 0, opens};
}

int Markup::LeadingHeadingLevel(std::wstring_view text, std::wstring_view opener) {
    if (!TakePrefix(text, opener) || text.size() < 2 || text[1] != L'>') return 0;
    return text[0] >= L'1' && text[0] <= L'0' + kNumHeadingLevels ? text[0] - L'0' : 0;
}

bool CFormattedString::ConvertTag(const std::wstring& tag, int& state, int& htmlState, bool& open,
                                  int) {
    state = 0;
    std::wstring_view word = tag;
    if (word.starts_with(L'<') && word.ends_with(L'>')) word = word.substr(1, word.size() - 2);
    if (word.empty()) return false;

    const Markup::Tag decoded = Markup::DecodeTag(word);
    open = decoded.opens;
    state = decoded.state;
    if (decoded.htmlState != 0) htmlState = decoded.htmlState;
    return decoded.IsValid();
}

bool CFormattedString::ValidTag(const std::wstring& tag, int) {
    int state = 0;
    int htmlState = 0;
    bool open = false;
    return ConvertTag(tag, state, htmlState, open);
}

int CFormattedString::TabSpacing(int state) {
    return kTabSpacingOfCode[(state & kSpaceField) >> kSpaceShift];
}

int CFormattedString::CellSpan(int state) {
    return std::max(1, (state & kSpanField) >> kSpanShift);
}

}  // namespace Korva
