#pragma once

#include "kvutil/Export.h"

/// An object that can copy itself. It cannot be deleted through this interface.
class KVUTIL_API CCloneable {
public:
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Woverloaded-virtual"  // CDesign hides it on purpose
    /// A new copy of the whole object, which the caller owns.
    virtual CCloneable* Clone() = 0;
#pragma GCC diagnostic pop

protected:
    CCloneable() = default;
    CCloneable(const CCloneable&) = default;
    CCloneable& operator=(const CCloneable&) = default;
    ~CCloneable() = default;
};
