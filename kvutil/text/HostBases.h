#pragma once

#include "kvutil/Export.h"
#include "kvutil/platform/CString.h"
#include "kvutil/text/GenValue.h"

// Base classes for a host's own objects. The library itself never calls them.

namespace Korva::Data {

/// An object whose fields are discovered at run time. It cannot be deleted through this interface.
class KVUTIL_API CGenericDynaBase {
public:
    virtual CString TypeName() const = 0;
    virtual int NumField() const = 0;

    /// Fields are numbered from 0.
    virtual CString FieldName(int field) const = 0;
    virtual Util::CGenValue::Type FieldType(int field) const = 0;
    virtual Util::CGenValue Field(int field) const = 0;
    /// False when the field does not take the value.
    virtual bool SetField(int field, const Util::CGenValue& value) = 0;

protected:
    CGenericDynaBase() = default;
    CGenericDynaBase(const CGenericDynaBase&) = default;
    CGenericDynaBase& operator=(const CGenericDynaBase&) = default;
    ~CGenericDynaBase() = default;
};

}  // namespace Korva::Data

/// An empty base that marks a class as one for the host's tests.
class KVUTIL_API CTestable {};
