#pragma once

#include <string_view>

/// The named character references of HTML.
namespace Korva::Html {

struct NamedEntity {
    std::wstring_view name;  ///< without the '&', with the ';' where HTML asks for it
    char32_t first;          ///< the code point that the name stands for
    char32_t second;         ///< a second code point, or 0
};

/// The entity named exactly `name` (without the '&'), or null.
const NamedEntity* FindEntity(std::wstring_view name);

}  // namespace Korva::Html
