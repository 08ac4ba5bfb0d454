#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace Korva::Markup {

/// A run of text with the words in force for it.
struct TextRun {
    std::wstring_view text;
    int state = 0;
    int htmlState = 0;
};

/// Delivers report text run by run. It keeps a view of the source.
class TagScanner {
public:
    TagScanner() = default;

    /// `flags` are those of `CFormattedString`.
    TagScanner(std::wstring_view source, int flags) : m_source(source), m_flags(flags) {}

    /// Nothing at the end of the source. A run is empty only before a span tag.
    std::optional<TextRun> Next();

private:
    std::wstring_view m_source;
    std::size_t m_position = 0;
    int m_flags = 0;
    int m_state = 0;
    int m_htmlState = 0;
};

}  // namespace Korva::Markup
