#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include <boost/blank.hpp>
#include <boost/variant/get.hpp>
#include <boost/variant/variant.hpp>

#include "kvutil/platform/CString.h"
#include "kvutil/platform/Characters.h"

/// The types that the table persistence shares with the host's tables.
namespace KvDBGen {

/// A number of the host's choosing, which a table keeps for it.
using DataFormat = std::int32_t;

enum class ColumnType : std::int32_t {
    None = 0,  ///< always written and read as null
    Boolean = 1,
    Integer = 2,
    Real = 3,
    Text = 4,
    DateTime = 5,  ///< stored as text
    Blob = 6,
};

/// Null, or a value of one of the column types but blob. Asking `boost::get` for an alternative
/// that is not held throws `boost::bad_get`. Beware that a string literal converts to `bool`.
using FieldValue = boost::variant<boost::blank, bool, int, double, std::wstring>;

/// Field flag: the column is NOT NULL, and a file that lacks it cannot be read.
inline constexpr std::uint32_t kEssential = 1;
/// Field flag: the column is essential, part of the primary key, and present in every subtable.
inline constexpr std::uint32_t kPrimaryKey = 2;

/// One column of a table, with its value in the current record.
struct SField {
    CString name{};
    ColumnType type = ColumnType::None;
    std::uint32_t flags = 0;
    CString extra{};     ///< SQL that follows the column's definition in CREATE TABLE
    CString subtable{};  ///< the suffix of the subtable that holds it; empty for the main table
    FieldValue value{};
    const unsigned char* blobData = nullptr;  ///< not owned
    std::int32_t blobSize = 0;
    /// Keeps the bytes of `blobData` alive where they came from `KvDB::ReadRecord`.
    std::shared_ptr<const std::vector<unsigned char>> blobCopy{};

    bool IsKey() const { return (flags & kPrimaryKey) != 0; }
    bool IsRequired() const { return (flags & (kEssential | kPrimaryKey)) != 0; }

    /// An empty blob counts as null.
    bool IsNull() const { return type == ColumnType::Blob ? Blob().empty() : value.which() == 0; }

    std::span<const unsigned char> Blob() const {
        if (blobData == nullptr || blobSize <= 0) return {};
        return {blobData, static_cast<std::size_t>(blobSize)};
    }
};

/// Orders texts without regard to the case of A to Z, as SQLite compares names.
struct CString_iless {
    bool operator()(const CString& a, const CString& b) const {
        const auto common = static_cast<std::size_t>(std::min(a.GetLength(), b.GetLength()));
        const wchar_t* x = a.GetString();
        const wchar_t* y = b.GetString();
        for (std::size_t at = 0; at < common; ++at) {
            if (x[at] == y[at]) continue;
            const wchar_t lowerX = Korva::Platform::ToLower(x[at]);
            const wchar_t lowerY = Korva::Platform::ToLower(y[at]);
            if (lowerX != lowerY) return lowerX < lowerY;
        }
        return a.GetLength() < b.GetLength();
    }
};

struct SResSet {
    enum Status : std::int32_t {
        Unwritten = -1,  ///< not written yet, being written, or rolled back
        Deleted = 0,
        Complete = 1,  ///< written or read
    };
};

}  // namespace KvDBGen
