#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace Korva::Util {

/// The text of an XML file in UTF-8. A byte-order mark says whether the file is UTF-8 or UTF-16;
/// without one, the declaration names the encoding: UTF-8 (also where there is none), US-ASCII,
/// ISO-8859-1 or windows-1252. None for another encoding, or for bytes that are not of the one
/// named.
std::optional<std::string> XmlAsUtf8(std::string_view bytes);

/// Whether no element lies deeper than `maxDepth`, as the XML reader sees them: comments, CDATA,
/// processing instructions and the document type are skipped whole, and an attribute's value runs
/// to its closing quote. Text that is not XML may pass; the reader refuses it.
bool IsNestedWithin(std::string_view xml, int maxDepth);

}  // namespace Korva::Util
