#include "kvutil/storage/private/StoredNumbers.h"

#include <cmath>
#include <memory>

namespace Korva::Storage {
namespace {

struct ValueFree {
    void operator()(sqlite3_value* value) const { sqlite3_value_free(value); }
};

/// Beyond these a double has no whole numbers that 64 bits hold.
constexpr double kWholeLimit = 9223372036854775808.0;  // 2^63

/// The text as the engine would store it in a numeric column. A copy, since the engine converts
/// the value that it is given in place.
template <class Visit>
auto WithNumber(sqlite3_value* value, const Visit& visit) -> decltype(visit(0.0)) {
    const std::unique_ptr<sqlite3_value, ValueFree> copy(sqlite3_value_dup(value));
    if (copy == nullptr) return std::nullopt;
    switch (sqlite3_value_numeric_type(copy.get())) {
        case SQLITE_INTEGER:
            return visit(sqlite3_value_int64(copy.get()));
        case SQLITE_FLOAT:
            return visit(sqlite3_value_double(copy.get()));
        default:
            return std::nullopt;
    }
}

}  // namespace

std::optional<std::int64_t> WholeOfReal(double real) {
    // NaN fails the first test.
    if (real != std::trunc(real) || real < -kWholeLimit || real >= kWholeLimit) return std::nullopt;
    return static_cast<std::int64_t>(real);
}

std::optional<double> RealOfText(sqlite3_value* value) {
    return WithNumber(value, [](auto number) { return std::optional<double>(number); });
}

std::optional<std::int64_t> WholeOfText(sqlite3_value* value) {
    return WithNumber(value, [](auto number) -> std::optional<std::int64_t> {
        if constexpr (std::is_same_v<decltype(number), double>) {
            return WholeOfReal(number);
        } else {
            return number;
        }
    });
}

}  // namespace Korva::Storage
