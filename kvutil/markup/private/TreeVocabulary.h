#pragma once

#include <string_view>

#include "kvutil/markup/KvtNode.h"

/// The words that the tree parser and its renderer know.
namespace Korva::Markup {

struct InlineTag {
    std::wstring_view word;
    std::wstring_view openingHtml;
    std::wstring_view closingHtml;
};

/// Null for any other word.
const InlineTag* FindInlineTag(std::wstring_view word);

bool IsStructureTag(std::wstring_view word);

/// These throw `std::out_of_range` for what is no alignment.
Align AlignOfWord(std::wstring_view word);
std::wstring_view AlignName(Align align);

}  // namespace Korva::Markup
