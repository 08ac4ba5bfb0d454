#pragma once

#include <string>

#include "kvutil/Export.h"

namespace Korva {

/// Report text as an HTML fragment of paragraphs, headings, tables, images, SVG pictures and MathML
/// formulas. The host's style sheet supplies the classes "table-padded", "left", "center" and
/// "right". Strike-out, fonts, tab stops and alignment outside tables leave no trace, and entities
/// are left to the browser. `KvtToHtml2` is the other renderer, and writes different HTML.
///
/// A picture or formula ends where anything else begins, an image included; a picture whose
/// attributes are missing still gets a whole start tag.
///
/// A table ends where the specification of the next one begins, so that two tables in a row stay
/// apart with their own titles. Each cell of a table is one "td", a spanning one with its colspan
/// even when it is empty, and a row that ends in a TAB ends in an empty cell, so every value stands
/// under its heading. A cell takes its alignment and span from its own text. A colour is written as
/// "font" elements within each paragraph, heading or cell that it covers, and nothing is left open
/// at the end: the tags b, i, u, sup, sub and h1 to h6 that the text leaves open are closed there,
/// and before a table, so that the table is not drawn within them.
///
/// Text stays text: a '<' that starts no tag of report text is written "&lt;", and a '&' that
/// starts no character reference "&amp;", so that "d<L/250" or a member named "B1<img ...>" show
/// as they stand. Entities are left to the browser. Pictures and formulas pass as they are; a
/// double quote in the address or data of an image is escaped.
KVUTIL_API std::wstring KvtToHtml(const std::wstring& text);

}  // namespace Korva
