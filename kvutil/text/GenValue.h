#pragma once

#include <variant>

#include "kvutil/Export.h"
#include "kvutil/platform/CString.h"

namespace Korva::Util {

/// A value that is a flag, a number of one of three kinds, a text, or nothing.
class KVUTIL_API CGenValue {
public:
    enum Type : int { TYPE_NONE, TYPE_BOOL, TYPE_INT, TYPE_FLOAT, TYPE_DOUBLE, TYPE_STRING };

    CGenValue() = default;
    CGenValue(bool value) : m_value(value) {}
    CGenValue(int value) : m_value(value) {}
    CGenValue(float value) : m_value(value) {}
    CGenValue(double value) : m_value(value) {}
    /// These trim the text, which `Set` does not.
    CGenValue(CString text) : m_value(text.Trim()) {}
    CGenValue(const wchar_t* text) : CGenValue(CString(text)) {}

    void Set(bool value) { m_value = value; }
    void Set(int value) { m_value = value; }
    void Set(float value) { m_value = value; }
    void Set(double value) { m_value = value; }
    void Set(const CString& text) { m_value = text; }
    void Set(const wchar_t* text) { Set(CString(text)); }

    Type ValueType() const { return static_cast<Type>(m_value.index()); }
    /// A flag does not count as a number.
    bool IsNumeric() const;
    bool IsString() const { return ValueType() == TYPE_STRING; }

    /// The flag or number, converted if it is of another kind; 0 for a text or for nothing. `Int`
    /// drops a fraction, stops at the limits of `int` and takes NaN as 0.
    bool Bool() const;
    int Int() const;
    float Float() const;
    double Double() const;

    /// Empty unless the value is a text.
    CString String() const;

private:
    // In the order of `Type`.
    std::variant<std::monostate, bool, int, float, double, CString> m_value;
};

}  // namespace Korva::Util
