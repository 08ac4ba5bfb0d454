#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace Korva::Markup {

inline bool Contains(std::wstring_view text, std::wstring_view what) {
    return text.find(what) != std::wstring_view::npos;
}

/// Takes `prefix` off the front of `text`, if it stands there.
bool TakePrefix(std::wstring_view& text, std::wstring_view prefix);

/// Takes everything up to and including `terminator` off the front of `text`, or all of it when
/// there is none, and gives what stood before the terminator.
std::wstring_view TakeUntil(std::wstring_view& text, std::wstring_view terminator);

/// One piece more than there are separators; pieces may be empty.
std::vector<std::wstring_view> SplitAt(std::wstring_view text, wchar_t separator);

/// A generous guess at the length of a report as HTML. Room that stays unused costs no memory,
/// whereas outgrowing it means copying everything.
std::size_t RoomForHtml(std::wstring_view markup);

/// The value of an attribute between its quotes, which are ' or ". That quote is escaped within it;
/// nothing else is.
std::wstring QuotedAttribute(std::wstring_view value, wchar_t quote);

/// A table's name in double quotes, as the writers put it in a table specification: a double
/// quote, '<' and '&' in it are written as references, so that neither a quote nor a tag of report
/// text within the name cuts the specification short.
std::wstring QuotedName(std::wstring_view name);

/// Undoes the references of `QuotedName`, and only those.
std::wstring UnescapedName(std::wstring_view value);

}  // namespace Korva::Markup
