#pragma once

#include "kvutil/Export.h"
#include "kvutil/platform/CString.h"
#include "kvutil/platform/StringTable.h"

/// Short texts for the user to read.
namespace Korva {

KVUTIL_API CString All();               ///< "all"
KVUTIL_API CString None();              ///< "none"
KVUTIL_API CString Auto();              ///< "auto"
KVUTIL_API CString CurrentSelection();  ///< "<current selection>"
KVUTIL_API CString Null();              ///< "<null>"
KVUTIL_API CString Undefined();         ///< "<undefined>"
KVUTIL_API CString SteelGeneric();      ///< "<steel generic>"
KVUTIL_API CString Compound();          ///< "<compound>"
KVUTIL_API CString NotApplicable();     ///< "<not applicable>"
KVUTIL_API CString Default();           ///< "<default>"
KVUTIL_API CString WholeModel();        ///< "Whole model"
KVUTIL_API CString FromGrade();         ///< "from Grade"
KVUTIL_API CString Dummy();             ///< "Dummy"

/// Texts of the host's or the library's string table, up to the first id of 0, joined by blanks.
/// Empty if one of them is missing.
KVUTIL_API CString MakeString(UINT id1, UINT id2 = 0, UINT id3 = 0, UINT id4 = 0);

/// The text, a blank and `n`; empty when the text is empty or missing.
KVUTIL_API CString MakeNumString(UINT id, int n);
KVUTIL_API CString MakeNumString(const CString& text, int n);

/// "an" before a, e, i, o or u in either case, else "a".
KVUTIL_API CString IndefiniteArticle(const CString& word);

/// Wraps the text with line feeds, at a blank or tab where there is one and else within a word. A
/// tab counts as ten columns, and a width below 1 as 1.
KVUTIL_API CString SplitString(const CString& text, int width);

/// The text without its blanks; other white space stays.
KVUTIL_API CString StripBlanks(CString text);

/// Removes all white space in place.
KVUTIL_API void StripBlanks(char* text);

/// Puts `n` in the place of the first run of digits; false when there is none. The second argument
/// has no effect.
KVUTIL_API bool CheckReplace(CString& text, int, int n);

}  // namespace Korva
