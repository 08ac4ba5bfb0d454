#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <type_traits>
#include <vector>

#include "kvutil/platform/CString.h"
#include "kvutil/storage/private/Statement.h"

namespace Korva::Storage {

using Rowid = std::int64_t;
using Rowids = std::vector<Rowid>;

/// The rows that hold each value of a column, in the file's order.
template <class Key, class Less = std::less<Key>>
class RowIndex {
public:
    void Add(const Key& key, Rowid row) { m_rows[key].push_back(row); }

    const Rowids& Rows(const Key& key) const {
        static const Rowids none;
        const auto found = m_rows.find(key);
        return found != m_rows.end() ? found->second : none;
    }

    Rowids RowsOfAny(const std::vector<Key>& keys) const {
        Rowids rows;
        for (const Key& key : keys) {
            const Rowids& more = Rows(key);
            rows.insert(rows.end(), more.begin(), more.end());
        }
        return rows;
    }

private:
    std::map<Key, Rowids, Less> m_rows;
};

/// One table of the section library, read by rowid through its recordset. Conditions are SQL, and
/// the empty one holds for every row. A table that is missing or cannot be read has no rows.
template <class Recordset>
class LibraryTable : private Recordset {
public:
    explicit LibraryTable(const CString& path) {
        if (!path.IsEmpty()) Recordset::OpenAndQuery(path);
    }

    /// The record, valid until another of this table is loaded; null if it cannot be read.
    const Recordset* Load(Rowid row) {
        return this->LoadedRowid() == row || this->LoadRecord(row) ? this : nullptr;
    }

    const Recordset* LoadFirst(const Rowids& rows) {
        return rows.empty() ? nullptr : Load(rows.front());
    }

    Rowids Find(const CString& condition) { return Select<Rowid>(L"ROWID", condition); }

    /// One column of the rows that meet the condition, in the file's order.
    template <class Value>
    std::vector<Value> Select(const wchar_t* column, const CString& condition) {
        std::vector<Value> values;
        const auto keep = [&](const Value& value, Rowid) { values.push_back(value); };
        return Scan<Value>(column, condition, keep) ? values : std::vector<Value>();
    }

    /// Null values are left out, since they equal nothing.
    template <class Key, class Less = std::less<Key>>
    RowIndex<Key, Less> IndexBy(const wchar_t* column) {
        RowIndex<Key, Less> index;
        const auto keep = [&](const Key& key, Rowid row) { index.Add(key, row); };
        if (!Scan<Key>(column, FormatString(L"[%s] NOT NULL", column), keep)) return {};
        return index;
    }

private:
    template <class Value, class Visit>
    bool Scan(const wchar_t* column, const CString& condition, const Visit& visit) {
        if (!this->IsOpen()) return false;
        Statement select(
            this->GetDB(),
            FormatString(L"SELECT [%s], ROWID FROM [%s] WHERE %s ORDER BY ROWID", column,
                         this->TableName(), condition.IsEmpty() ? L"1" : condition.GetString()));
        while (select.NextRow()) {
            const Rowid row = sqlite3_column_int64(select.Handle(), 1);
            if constexpr (std::is_same_v<Value, CString>) {
                visit(ColumnText(select.Handle(), 0), row);
            } else {
                visit(static_cast<Value>(sqlite3_column_int64(select.Handle(), 0)), row);
            }
        }
        return !select.Failed();
    }
};

}  // namespace Korva::Storage
