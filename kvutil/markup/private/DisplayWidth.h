#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

/// How many columns text takes in a monospace terminal.
namespace Korva::Markup {

/// None for a combining mark, two for an East Asian wide or full-width character, one for any
/// other code point.
int Columns(char32_t c);

/// The sum over the code points of wide text; a surrogate pair is one code point.
std::int64_t Columns(std::wstring_view text);

/// The number of units of the first code point: 2 for a surrogate pair, else 1; 0 for no text.
std::size_t CodePointLength(std::wstring_view text);

char32_t FirstCodePoint(std::wstring_view text);

/// The length of the longest start of `text` that fits in `columns`, whole code points only. Marks
/// that take no column stay with the character before them.
std::size_t FittingLength(std::wstring_view text, std::int64_t columns);

}  // namespace Korva::Markup
