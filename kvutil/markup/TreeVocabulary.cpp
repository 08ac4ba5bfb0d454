#include "kvutil/markup/private/TreeVocabulary.h"

#include <algorithm>
#include <iterator>
#include <stdexcept>

namespace Korva::Markup {
namespace {

// clang-format off
constexpr InlineTag kKvtTagTable[] = {
    {L"h1",      L"<h1>",                       L"</h1>",   Nesting::Compounds},
    {L"h2",      L"<h2>",                       L"</h2>",   Nesting::Compounds},
    {L"h3",      L"<h3>",                       L"</h3>",   Nesting::Compounds},
    {L"h4",      L"<h4>",                       L"</h4>",   Nesting::Compounds},
    {L"h5",      L"<h5>",                       L"</h5>",   Nesting::Compounds},
    {L"h6",      L"<h6>",                       L"</h6>",   Nesting::Compounds},
    {L"black",   L"<span class='kvt-black'>",   L"</span>", Nesting::Colour},
    {L"grey",    L"<span class='kvt-grey'>",    L"</span>", Nesting::Colour},
    {L"silver",  L"<span class='kvt-silver'>",  L"</span>", Nesting::Colour},
    {L"white",   L"<span class='kvt-white'>",   L"</span>", Nesting::Colour},
    {L"red",     L"<span class='kvt-red'>",     L"</span>", Nesting::Colour},
    {L"green",   L"<span class='kvt-green'>",   L"</span>", Nesting::Colour},
    {L"blue",    L"<span class='kvt-blue'>",    L"</span>", Nesting::Colour},
    {L"yellow",  L"<span class='kvt-yellow'>",  L"</span>", Nesting::Colour},
    {L"magenta", L"<span class='kvt-magenta'>", L"</span>", Nesting::Colour},
    {L"cyan",    L"<span class='kvt-cyan'>",    L"</span>", Nesting::Colour},
    {L"purple",  L"<span class='kvt-purple'>",  L"</span>", Nesting::Colour},
    {L"orange",  L"<span class='kvt-orange'>",  L"</span>", Nesting::Colour},
    {L"b",       L"<span class='kvt-b'>",       L"</span>", Nesting::Settled},
    {L"i",       L"<em>",                       L"</em>",   Nesting::Settled},
    {L"so",      L"<span class='kvt-strike'>",  L"</span>", Nesting::Settled},
    {L"sub",     L"<sub>",                      L"</sub>",  Nesting::Compounds},
    {L"sup",     L"<sup>",                      L"</sup>",  Nesting::Compounds},
    {L"symbol",  L"",                           L"",        Nesting::Settled},
};
// clang-format on

constexpr std::wstring_view kKvtStructureTags[] = {
    L"table", L"tablespec", L"tableheader", L"pagebreak", L"align", L"space", L"span"};

struct AlignWord {
    std::wstring_view word;
    Align align;
};

/// The first word of an alignment is its name.
constexpr AlignWord kAlignWords[] = {
    {L"left", Align::Left},     {L"right", Align::Right},     {L"center", Align::Center},
    {L"centre", Align::Center}, {L"default", Align::Default},
};

template <class Key>
const AlignWord& FindAlignWord(Key AlignWord::*field, Key key) {
    const AlignWord* row = std::ranges::find(kAlignWords, key, field);
    if (row == std::end(kAlignWords)) throw std::out_of_range("invalid unordered_map<K, T> key");
    return *row;
}

}  // namespace

const InlineTag* FindInlineTag(std::wstring_view word) {
    const InlineTag* tag = std::ranges::find(kKvtTagTable, word, &InlineTag::word);
    return tag != std::end(kKvtTagTable) ? tag : nullptr;
}

bool IsStructureTag(std::wstring_view word) {
    return std::ranges::find(kKvtStructureTags, word) != std::end(kKvtStructureTags);
}

Align AlignOfWord(std::wstring_view word) {
    return FindAlignWord(&AlignWord::word, word).align;
}

std::wstring_view AlignName(Align align) {
    return FindAlignWord(&AlignWord::align, align).word;
}

}  // namespace Korva::Markup
