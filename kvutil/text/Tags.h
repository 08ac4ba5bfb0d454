#pragma once

#include "kvutil/Export.h"
#include "kvutil/platform/CString.h"

/// Mark-up tags and HTML entities in short texts.
namespace Korva {

/// `text` between the opening and the closing form of `tag`, which may be given with or without its
/// angle brackets. Nothing is escaped.
KVUTIL_API CString TagString(CString tag, const CString& text);

/// The plain text of mark-up: "&alpha;<sup>2</sup>" gives "α^2".
///
/// Tags are dropped, and text that follows a closing tag gets a blank before it. Superscripts and
/// subscripts leave no trace, but for '^' or '_' directly after an entity. Character references
/// then become the characters they stand for, read as an HTML reader reads them: "&le;" and
/// "&#8804;" are "≤", "&nbsp;" is a no-break space, "&amp" without its ';' is "&", and a name that
/// HTML does not know stays as it is.
KVUTIL_API CString StripTags(CString text);

/// Turns ©, °, ² and ³ into numeric character references.
KVUTIL_API void SpecialToUnicode(CString& text);

/// Turns the entities of the Greek letters and of ©, °, µ, √, ≤ and ≥ into numeric character
/// references.
KVUTIL_API void HtmlToUnicode(CString& text);

}  // namespace Korva
