#include "kvutil/storage/private/StoredNumbers.h"

#include <cmath>
#include <limits>
#include <memory>
#include <utility>
#include <variant>

namespace Korva::Storage {
namespace {

using Number = std::variant<std::monostate, std::int64_t, double>;

struct ValueFree {
    void operator()(sqlite3_value* value) const { sqlite3_value_free(value); }
};

Number NumberOf(sqlite3_value* value) {
    switch (sqlite3_value_type(value)) {
        case SQLITE_INTEGER:
            return std::int64_t{sqlite3_value_int64(value)};
        case SQLITE_FLOAT:
            return sqlite3_value_double(value);
        case SQLITE_TEXT: {
            // A copy, since the engine converts the value that it is given in place.
            const std::unique_ptr<sqlite3_value, ValueFree> copy(sqlite3_value_dup(value));
            if (copy == nullptr) return {};
            switch (sqlite3_value_numeric_type(copy.get())) {
                case SQLITE_INTEGER:
                    return std::int64_t{sqlite3_value_int64(copy.get())};
                case SQLITE_FLOAT:
                    return sqlite3_value_double(copy.get());
                default:
                    return {};
            }
        }
        default:
            return {};
    }
}

/// Beyond these a double has no whole numbers that 64 bits hold.
constexpr double kWholeLimit = 9223372036854775808.0;  // 2^63

}  // namespace

std::optional<double> RealOf(sqlite3_value* value) {
    const Number number = NumberOf(value);
    if (const auto* whole = std::get_if<std::int64_t>(&number)) return static_cast<double>(*whole);
    if (const auto* real = std::get_if<double>(&number)) return *real;
    return std::nullopt;
}

std::optional<std::int64_t> WholeOf(sqlite3_value* value) {
    const Number number = NumberOf(value);
    if (const auto* whole = std::get_if<std::int64_t>(&number)) return *whole;
    const auto* real = std::get_if<double>(&number);
    if (real == nullptr || *real != std::trunc(*real) || *real < -kWholeLimit ||
        *real >= kWholeLimit) {
        return std::nullopt;  // NaN fails the first test
    }
    return static_cast<std::int64_t>(*real);
}

std::optional<int> IntOf(sqlite3_value* value) {
    const std::optional<std::int64_t> whole = WholeOf(value);
    if (!whole || !std::in_range<int>(*whole)) return std::nullopt;
    return static_cast<int>(*whole);
}

std::optional<int> Int32BitsOf(sqlite3_value* value) {
    const std::optional<std::int64_t> whole = WholeOf(value);
    if (!whole || *whole < std::numeric_limits<std::int32_t>::min() ||
        *whole > std::numeric_limits<std::uint32_t>::max()) {
        return std::nullopt;
    }
    return static_cast<int>(static_cast<std::uint32_t>(*whole));
}

}  // namespace Korva::Storage
