#pragma once

#include <string_view>

#include "kvutil/markup/KvtNode.h"

/// The words that the tree parser and its renderer know.
namespace Korva::Markup {

/// What a tag does when it is opened again within itself.
enum class Nesting {
    Settled,    ///< nothing: bold within bold is bold
    Colour,     ///< nothing, unless another colour came between
    Compounds,  ///< it adds up: a subscript within a subscript sits lower still
};

struct InlineTag {
    std::wstring_view word;
    std::wstring_view openingHtml;
    std::wstring_view closingHtml;
    Nesting nesting;
};

/// Null for any other word.
const InlineTag* FindInlineTag(std::wstring_view word);

bool IsStructureTag(std::wstring_view word);

/// These throw `std::out_of_range` for what is no alignment.
Align AlignOfWord(std::wstring_view word);
std::wstring_view AlignName(Align align);

}  // namespace Korva::Markup
