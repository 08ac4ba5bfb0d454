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
/// A cell takes its alignment from the TAB before it. The alignments that `CKvtFormat` writes
/// therefore show in the first column only: align the others in the style sheet.
///
/// Text is NOT escaped, so that hosts can pass HTML through: escape whatever comes from outside
/// before putting it in a report. Only a double quote in the address or data of an image is
/// escaped.
KVUTIL_API std::wstring KvtToHtml(const std::wstring& text);

}  // namespace Korva
