#pragma once

#include <istream>

#include "kvutil/Export.h"
#include "kvutil/markup/KvtNode.h"

/// Reads report text to the end of `in` and appends it to `node`, which must not be null. Gives the
/// node that is open at the end: `node` itself when every tag was closed.
///
/// This parser knows fewer tags than `Korva::CFormattedString`: h1 to h6, the colours, b, i, so,
/// sub, sup, symbol, align, space, span, table, tablespec, tableheader and, within tables,
/// tablewrap and backcolor; it also knows pagebreak. Any other opening tag is text, and so are
/// entities. A closing tag of any word of report text closes the innermost node, but never
/// the root or a row of a table; one of any other word, such as "</td>", is text, and so is a '<'
/// that another '<' follows before any '>'. A tag that is left open at the end of a cell takes the
/// next cells into it. A cell keeps its span with its alignment. A table is indented by the TABs
/// that stand on a line of their own right before it: as many empty cells as there are of them
/// are dropped from the start of each of its rows, and a row that does not start with them keeps
/// its cells. Tables nest up to 32 deep; beyond that their tags are text.
///
/// Throws `std::invalid_argument` or `std::out_of_range` for a width or a span that is no `int`,
/// and `std::out_of_range` for an unknown alignment.
KVUTIL_API CKvtNode* ParseKvtString(std::wistream& in, CKvtNode* node);

/// The same into a new tree.
KVUTIL_API CKvtTree ParseKvtStream(std::wistream& in);
