#pragma once

#include <string_view>

namespace Korva::Markup {

/// The bits that a tag sets or clears.
struct Tag {
    int state = 0;
    int htmlState = 0;
    bool opens = true;

    bool IsValid() const { return state != 0 || htmlState != 0; }
};

/// Decodes what stands between the angle brackets.
Tag DecodeTag(std::wstring_view word);

/// The level of the tag "<h1>" to "<h6>" with which `text` starts, or 0. The closing tags are
/// found with the `opener` "</h".
int LeadingHeadingLevel(std::wstring_view text, std::wstring_view opener = L"<h");

inline constexpr int kNumHeadingLevels = 6;

}  // namespace Korva::Markup
