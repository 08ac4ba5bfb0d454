#pragma once

#include <vector>

#include "kvutil/Export.h"
#include "kvutil/platform/CString.h"
#include "kvutil/text/RecordBase.h"

namespace Korva {

/// Trims `name` and, if another entry of `names` is exactly the same, numbers it one above the
/// highest of its kind: among "Beam" and "Beam [3]", "Beam" becomes "Beam [4]". `position` is the
/// name's own entry, counted from 1, or 0 for a new name. With no `names` it is not even trimmed.
KVUTIL_API void SetUniqueString(const std::vector<CString>& names, CString& name, int position);

/// Splits "Beam [3]" into "Beam" and 3. A name without a number is given back trimmed, with 0.
KVUTIL_API CString BaseOfUniqueName(const CString& name, int& number);

}  // namespace Korva

/// `Korva::SetUniqueString` among the names of records. It always trims.
KVUTIL_API void MakeNameUnique(const std::vector<_KorvaBase<1, 1, 1, 1>>& records, CString& name,
                               int position);
