#pragma once

#include "kvutil/Export.h"
#include "kvutil/platform/CString.h"

namespace Korva::Platform {

/// What the processor says of itself.
struct Processor {
    CString vendor;
    CString brand;  ///< empty when it has none; it may start with blanks
    bool hasAvx = false;
    bool hasAvx2 = false;
};

KVUTIL_API Processor IdentifyProcessor();

}  // namespace Korva::Platform
