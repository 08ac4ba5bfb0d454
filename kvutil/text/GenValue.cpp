/*
 * Gives a variant's content as the kind the caller asks for. Bool, Int and Float all start from
 * Double, which alone looks into the variant for a number.
 */
#include "kvutil/text/GenValue.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <type_traits>

namespace Korva::Util {

bool CGenValue::IsNumeric() const {
    const Type type = ValueType();
    return type == TYPE_INT || type == TYPE_FLOAT || type == TYPE_DOUBLE;
}

// A double holds every other kind exactly, so all readings go through it.

bool CGenValue::Bool() const {
    return Double() != 0;
}

int CGenValue::Int() const {
    const double value = Double();
    // The clamp comes before the cast, whose result is undefined outside the range of int: 3e9
    // becomes INT_MAX. NaN has no place in that range.
    return std::isnan(value) ? 0 : static_cast<int>(std::clamp<double>(value, INT_MIN, INT_MAX));
}

float CGenValue::Float() const {
    return static_cast<float>(Double());
}

double CGenValue::Double() const {
    return std::visit(
        []<class Kind>(const Kind& value) -> double {
            if constexpr (std::is_arithmetic_v<Kind>) {
                return value;
            } else {
                return 0;
            }
        },
        m_value);
}

CString CGenValue::String() const {
    return IsString() ? std::get<CString>(m_value) : CString();
}

}  // namespace Korva::Util
