#pragma once

#include "kvutil/Export.h"
#include "kvutil/platform/CString.h"

/// A sid is a text of tags side by side, each of the form "{tag:value}". A value may hold braces
/// in pairs, and a tag inside a value is found like any other. Case matters.
namespace Korva::Util {

/// The value of the first tag of that name; empty when there is none. A tag that is never closed
/// gives the rest of the text less its last character.
KVUTIL_API CString SidTagValue(const CString& sid, const CString& tag);

/// Removes that tag and gives its value.
KVUTIL_API CString DeleteSidTagValue(CString& sid, const CString& tag);

/// Removes that tag, adds it anew at the end and gives the value that it had.
KVUTIL_API CString SetSidTagValue(CString& sid, const CString& tag, const CString& value);

}  // namespace Korva::Util
