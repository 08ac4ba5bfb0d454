#pragma once

#include <cstdint>
#include <optional>

#include <sqlite3.h>

/// What a stored value is as a number. A text counts only where it spells a number whole (blanks
/// around it allowed), as the engine decides when it stores a text in a numeric column: "12 mm",
/// "1,5", "n/a" and "" are none. Blobs and nulls are none.
namespace Korva::Storage {

std::optional<double> RealOf(sqlite3_value* value);

/// A whole number; none for one with a fraction, or beyond what 64 bits hold.
std::optional<std::int64_t> WholeOf(sqlite3_value* value);

/// A whole number that `int` holds.
std::optional<int> IntOf(sqlite3_value* value);

/// A whole number that 32 bits hold, signed or not; those above the largest `int` give the same
/// bits, as a word of flags does.
std::optional<int> Int32BitsOf(sqlite3_value* value);

}  // namespace Korva::Storage
