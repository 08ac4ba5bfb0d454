#pragma once

#include "kvutil/Export.h"
#include "kvutil/platform/CString.h"
#include "kvutil/units/Dimension.h"
#include "kvutil/units/Unit.h"

namespace Korva {

/// Replaces each unit tag by the `CUnit::Label` of the dimension that it names: "M <moment>"
/// becomes "M [kNm]". Names are read by `CUnit::DimensionID`, and a tag with any other name is
/// removed. "\<" gives a plain "<". With null `units` the text comes back as it is.
KVUTIL_API CString UnitText(const Data::CUnit* units, const CString& text, bool bracket, bool html);

/// The same for a text about one quantity: "<label>" becomes the display name of its dimension, and
/// a tag that names no dimension, such as "<unit>", its unit.
KVUTIL_API CString UnitText(Dimension dimension, const Data::CUnit* units, const CString& text,
                            bool bracket, bool html);

}  // namespace Korva
