#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace Korva::Markup {

/// What `CFormattedString::ProcessSpecialCharacters` makes of the text.
std::wstring WithEntitiesReplaced(std::wstring_view text);

/// The length of the character reference with which `text` starts: "&" and a name, "&#" and
/// decimal digits, or "&#x" and hexadecimal ones, then ";". Zero when it starts with none.
std::size_t ReferenceLength(std::wstring_view text);

/// The text with the entities of report text, and numeric references, turned into the characters
/// that they stand for in Unicode: "&alpha;" into "α", "&lt;" into "<", "&#8364;" into "€". Any
/// other entity stays as it is.
std::wstring WithEntitiesDecoded(std::wstring_view text);

/// Appends text to HTML as text: a '<' that starts no tag of report text, and a '&' that starts
/// no character reference, are escaped. The tags that pass are those that a renderer leaves in
/// the text of its own accord.
void AppendHtmlText(std::wstring& html, std::wstring_view text);

}  // namespace Korva::Markup
