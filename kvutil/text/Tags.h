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
/// subscripts leave no trace, but for '^' or '_' directly after an entity. Greek letters and
/// comparison signs are spelt out, any other named entity leaves its name, and numeric ones stay.
KVUTIL_API CString StripTags(CString text);

/// Turns ©, °, ² and ³ into numeric character references.
KVUTIL_API void SpecialToUnicode(CString& text);

/// Turns the entities of the Greek letters and of ©, °, µ, √, ≤ and ≥ into numeric character
/// references.
KVUTIL_API void HtmlToUnicode(CString& text);

}  // namespace Korva
