#pragma once

#include <cstdint>
#include <limits>
#include <optional>
#include <utility>

#include <sqlite3.h>

/// What a stored value is as a number. A text counts only where it spells a number whole (blanks
/// around it allowed), as the engine decides when it stores a text in a numeric column: "12 mm",
/// "1,5", "n/a" and "" are none. Blobs and nulls are none.
namespace Korva::Storage {

/// The number that a text spells, as above; called for texts only.
std::optional<double> RealOfText(sqlite3_value* value);
std::optional<std::int64_t> WholeOfText(sqlite3_value* value);

/// A whole number of a double; none for one with a fraction, or beyond what 64 bits hold.
std::optional<std::int64_t> WholeOfReal(double real);

// Inline, since they run for each number of each record read.

inline std::optional<double> RealOf(sqlite3_value* value) {
    switch (sqlite3_value_type(value)) {
        case SQLITE_FLOAT:
            return sqlite3_value_double(value);
        case SQLITE_INTEGER:
            return static_cast<double>(sqlite3_value_int64(value));
        case SQLITE_TEXT:
            return RealOfText(value);
        default:
            return std::nullopt;
    }
}

/// A whole number; none for one with a fraction, or beyond what 64 bits hold.
inline std::optional<std::int64_t> WholeOf(sqlite3_value* value) {
    switch (sqlite3_value_type(value)) {
        case SQLITE_INTEGER:
            return sqlite3_value_int64(value);
        case SQLITE_FLOAT:
            return WholeOfReal(sqlite3_value_double(value));
        case SQLITE_TEXT:
            return WholeOfText(value);
        default:
            return std::nullopt;
    }
}

/// A whole number that `int` holds.
inline std::optional<int> IntOf(sqlite3_value* value) {
    const std::optional<std::int64_t> whole = WholeOf(value);
    if (!whole || !std::in_range<int>(*whole)) return std::nullopt;
    return static_cast<int>(*whole);
}

/// A whole number that 32 bits hold, signed or not; those above the largest `int` give the same
/// bits, as a word of flags does.
inline std::optional<int> Int32BitsOf(sqlite3_value* value) {
    const std::optional<std::int64_t> whole = WholeOf(value);
    if (!whole || *whole < std::numeric_limits<std::int32_t>::min() ||
        *whole > std::numeric_limits<std::uint32_t>::max()) {
        return std::nullopt;
    }
    return static_cast<int>(static_cast<std::uint32_t>(*whole));
}

}  // namespace Korva::Storage
