#pragma once

#include <string>
#include <string_view>

namespace Korva::Markup {

/// What `CFormattedString::ProcessSpecialCharacters` makes of the text.
std::wstring WithEntitiesReplaced(std::wstring_view text);

}  // namespace Korva::Markup
