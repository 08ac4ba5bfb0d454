#pragma once

#include <vector>

#include "kvutil/Export.h"
#include "kvutil/algebra/Vector.h"
#include "kvutil/platform/CString.h"
#include "kvutil/platform/ColourRef.h"
#include "kvutil/text/Direction.h"
#include "kvutil/units/Format.h"

/// Ready-made pieces of HTML for reports.
///
/// Texts are NOT escaped, so that fragments can be nested: escape whatever comes from outside
/// before passing it in. Only an apostrophe in a CSS class is escaped. An empty class is left out,
/// and so is a column span below 2.
namespace Korva::Util {

/// "<h2>Loads</h2>" and a line feed.
KVUTIL_API CString AddHeader(const CString& text, int level);

/// "<td class='num ' colspan=3>5</td>".
KVUTIL_API CString AddTableCell(const CString& text, const CString& cssClass = {});
KVUTIL_API CString AddTableCell(const CString& text, int colspan, const CString& cssClass = {});
KVUTIL_API CString AddTableCell(int value, const CString& cssClass = {});

/// A column title: the text and, if the format has a dimension, its unit in brackets.
KVUTIL_API CString AddTableCell(const CString& text, const CFormat& format, int colspan,
                                const CString& cssClass = {});

/// Quantities in SI units, written in the format's units as "1", "1, 2, 3", "(1,2)" or "(1,2,3)".
/// `withLabel` adds a blank and the unit once, at the end.
KVUTIL_API CString AddTableCell(double value, const CFormat& format, bool withLabel,
                                const CString& cssClass = {});
KVUTIL_API CString AddTableCell(const std::vector<double>& values, const CFormat& format,
                                bool withLabel, const CString& cssClass = {});
KVUTIL_API CString AddTableCell(const Vec2<double>& v, const CFormat& format, bool withLabel,
                                const CString& cssClass = {});
KVUTIL_API CString AddTableCell(const Vec3<double>& v, const CFormat& format, bool withLabel,
                                const CString& cssClass = {});

/// "x" to "zx", or "<none>" (written "&lt;none&gt;", so that it shows). Throws `std::runtime_error`
/// for a value that is no direction.
KVUTIL_API CString AddTableCell(Direction direction, const CString& cssClass = {});

/// A cell with the colour's name, if it has one, on a light tint of it.
KVUTIL_API CString AddTableCellColour(COLORREF colour, int colspan = 1,
                                      const CString& cssClass = {});

/// "28 days"; empty below one day.
KVUTIL_API CString AddTimeInDays(int days);

/// `Beam 3 "Edge"`. A number below 1 and an empty text are left out.
KVUTIL_API CString AddName(const CString& name, int number, const CString& text);

KVUTIL_API CString AddBold(const CString& text);
KVUTIL_API CString AddItalic(const CString& text);
KVUTIL_API CString AddColour(const CString& text, COLORREF colour);

/// A block of the class "warning", "severe" or "error".
KVUTIL_API CString AddWarning(const CString& text, bool severe);
KVUTIL_API CString AddError(const CString& text);

}  // namespace Korva::Util
