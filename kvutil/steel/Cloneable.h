#pragma once

#include "kvutil/Export.h"

/// An object that can copy itself. It cannot be deleted through this interface.
class KVUTIL_API CCloneable {
public:
    /// A new copy of the whole object, which the caller owns.
    virtual CCloneable* Clone() = 0;

protected:
    CCloneable() = default;
    CCloneable(const CCloneable&) = default;
    CCloneable& operator=(const CCloneable&) = default;
    ~CCloneable() = default;
};
