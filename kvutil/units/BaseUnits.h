#pragma once

#include "kvutil/Export.h"
#include "kvutil/platform/CString.h"
#include "kvutil/units/Dimension.h"

namespace Korva::Data {

/// The catalogue of the units that a user may choose for each base dimension; other dimensions have
/// none. Unit 0 is the SI unit. A factor is the number of display units in one SI unit. Labels are
/// case-sensitive.
class KVUTIL_API CBaseUnits {
public:
    int NumUnits(Dimension dimension) const;

    /// Empty when there is no such unit.
    CString String(Dimension dimension, int index) const;

    /// Zero when there is no such unit.
    double Factor(Dimension dimension, int index) const;

    /// The factor of a label or of another spelling of it, such as "N/mm2", "tonne" or "deg". Zero
    /// when there is no such unit.
    double Factor(Dimension dimension, const CString& label) const;

    /// Whether a label may be used for the dimension. One that is known only for other dimensions
    /// may not; one that is not known at all may, unless `strict`; the empty label never may.
    ///
    /// This differs from what `Factor` accepts in three places: "g" is no mass, "radian" is known
    /// in place of "Radian", and one blank in place of the strain "-".
    bool ValidString(Dimension dimension, const CString& label, bool strict) const;
};

}  // namespace Korva::Data
