#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "kvutil/platform/CString.h"
#include "kvutil/platform/Unicode.h"
#include "kvutil/storage/private/Statement.h"
#include "kvutil/storage/private/StoredNumbers.h"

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

/// How long a read waits for another program to finish writing the file, which it locks meanwhile.
inline constexpr int kBusyWaitMilliseconds = 3000;

/// The failure to read a library file, with what the engine said.
inline std::runtime_error UnreadableLibrary(const CString& path, std::string_view reason) {
    return std::runtime_error("cannot read the section library '" + Platform::ToUtf8(path) +
                              "': " + std::string(reason));
}

/// Where a file's header tells how it is written, and where the bytes that its commits change
/// lie.
inline constexpr int kWriteVersion = 18;
inline constexpr int kReadVersion = 19;
inline constexpr unsigned char kRollbackJournal = 1;
inline constexpr int kStampStart = 24;
inline constexpr int kStampEnd = 40;
using CommitStamp = std::array<unsigned char, kStampEnd - kStampStart>;

/// One table of the section library, read by rowid through its recordset. Conditions are SQL, and
/// the empty one holds for every row. A table that the file lacks has no rows. One that cannot be
/// read throws `UnreadableLibrary` while the table is opened and indexed; later it has no rows.
template <class Recordset>
class LibraryTable : private Recordset {
public:
    /// `tables` are those of the file, in which the names' case does not matter.
    LibraryTable(const CString& path, const std::vector<CString>& tables) : m_file(path) {
        Connect(tables);
    }

    /// Whether the file has the table.
    bool IsPresent() const { return this->IsOpen(); }

    /// Whether the file open is no longer the one at the path, which another program has since
    /// replaced or removed.
    bool IsReplaced() {
        int moved = 0;
        return this->IsOpen() &&
               sqlite3_file_control(this->GetDB(), "main", SQLITE_FCNTL_HAS_MOVED, &moved) ==
                   SQLITE_OK &&
               moved != 0;
    }

    /// Lets go of the file open, and opens the one now at the path, whose tables are `tables`.
    /// Throws as the constructor does, and then has no rows.
    void Reopen(const std::vector<CString>& tables) {
        m_dataVersion.reset();
        this->Close();
        Connect(tables);
    }

    /// What the engine counts of the changes that other connections have made to the file; none
    /// without the table. It may be asked before every answer, so its statement is prepared once;
    /// each step still begins a read of the file, as only a read sees another's commit.
    std::optional<std::int64_t> DataVersion() {
        if (!this->IsOpen()) return std::nullopt;
        if (!m_dataVersion || m_dataVersion->Handle() == nullptr) {
            m_dataVersion.emplace(this->GetDB(), L"PRAGMA data_version");
        }
        std::optional<std::int64_t> version;
        if (m_dataVersion->NextRow()) version = sqlite3_column_int64(m_dataVersion->Handle(), 0);
        m_dataVersion->Reset();  // lets go of the file, which others may then write
        return version;
    }

    /// The bytes of the file's header that every commit of another program changes, read without
    /// taking a lock on the file: the change counter, which is raised whenever a writer lets go of
    /// the file after changing it, and the sizes beside it. A reader that takes a lock compares the
    /// same bytes to tell whether to read afresh. A commit not yet visible in them has not
    /// finished, so that what was read before is still the file. None where they tell nothing:
    /// without the table, where the header cannot be read, and for a file with a write-ahead log,
    /// whose commits leave the header as it was.
    std::optional<CommitStamp> Stamp() {
        if (!this->IsOpen()) return std::nullopt;
        sqlite3_file* file = nullptr;
        if (sqlite3_file_control(this->GetDB(), "main", SQLITE_FCNTL_FILE_POINTER, &file) !=
                SQLITE_OK ||
            file == nullptr || file->pMethods == nullptr) {
            return std::nullopt;
        }
        std::array<unsigned char, kStampEnd> header{};
        if (file->pMethods->xRead(file, header.data(), kStampEnd, 0) != SQLITE_OK ||
            header[kWriteVersion] != kRollbackJournal || header[kReadVersion] != kRollbackJournal) {
            return std::nullopt;
        }
        CommitStamp stamp{};
        std::copy(header.begin() + kStampStart, header.end(), stamp.begin());
        return stamp;
    }

    /// Forgets the record loaded, so that the next `Load` reads the file.
    void Forget() { this->InitItems(); }

    /// The record, valid until another of this table is loaded; null if it cannot be read.
    const Recordset* Load(Rowid row) {
        return this->LoadedRowid() == row || this->LoadRecord(row) ? this : nullptr;
    }

    const Recordset* LoadFirst(const Rowids& rows) {
        return rows.empty() ? nullptr : Load(rows.front());
    }

    Rowids Find(const CString& condition) { return Select<Rowid>(L"ROWID", condition); }

    /// The first record that meets the condition. It is found and read in one transaction, so that
    /// no change of another program comes between, and read afresh.
    const Recordset* LoadFirstWhere(const CString& condition) {
        const bool together = this->ExeSQL(L"BEGIN");
        const Rowids rows = Find(condition);
        const bool read = !rows.empty() && this->LoadRecord(rows.front());
        if (together) this->ExeSQL(L"COMMIT");
        return read ? this : nullptr;
    }

    /// One column of the rows that meet the condition, in the file's order. With `unlessSet`, rows
    /// whose column of that name is a number other than 0 are left out; null counts as 0.
    template <class Value>
    std::vector<Value> Select(const wchar_t* column, const CString& condition,
                              const wchar_t* unlessSet = nullptr) {
        std::vector<Value> values;
        const auto keep = [&](const Value& value, Rowid) { values.push_back(value); };
        return Scan<Value>(column, condition, keep, unlessSet) ? values : std::vector<Value>();
    }

    /// Null values are left out, since they equal nothing. Throws `UnreadableLibrary` if the table
    /// cannot be read.
    template <class Key, class Less = std::less<Key>>
    RowIndex<Key, Less> IndexBy(const wchar_t* column) {
        RowIndex<Key, Less> index;
        const auto keep = [&](const Key& key, Rowid row) { index.Add(key, row); };
        if (this->IsOpen() && !Scan<Key>(column, FormatString(L"[%s] NOT NULL", column), keep)) {
            Fail();
        }
        return index;
    }

    /// A column of every row, in the file's order; throws as `IndexBy` does.
    template <class Value>
    std::vector<Value> Column(const wchar_t* column) {
        std::vector<Value> values;
        const auto keep = [&](const Value& value, Rowid) { values.push_back(value); };
        if (this->IsOpen() && !Scan<Value>(column, {}, keep)) Fail();
        return values;
    }

private:
    void Connect(const std::vector<CString>& tables) {
        const auto present = [&](const CString& table) {
            return table.CompareNoCase(this->TableName()) == 0;
        };
        if (m_file.IsEmpty() || std::ranges::none_of(tables, present)) return;
        if (!this->Open(m_file, true)) Fail();
        sqlite3_busy_timeout(this->GetDB(), kBusyWaitMilliseconds);
        if (!this->Query()) Fail();
    }

    [[noreturn]] void Fail() {
        const std::string reason =
            this->GetDB() != nullptr ? sqlite3_errmsg(this->GetDB()) : "out of memory";
        throw UnreadableLibrary(m_file, reason);
    }

    template <class Value, class Visit>
    bool Scan(const wchar_t* column, const CString& condition, const Visit& visit,
              const wchar_t* unlessSet = nullptr) {
        if (!this->IsOpen()) return false;
        const CString flag = unlessSet != nullptr ? FormatString(L"[%s]", unlessSet) : L"0";
        Statement select(
            this->GetDB(),
            FormatString(L"SELECT [%s], ROWID, %s FROM [%s] WHERE %s ORDER BY ROWID", column, flag,
                         this->TableName(), condition.IsEmpty() ? L"1" : condition.GetString()));
        while (select.NextRow()) {
            // The flag as the member loads it.
            if (Int32BitsOf(sqlite3_column_value(select.Handle(), 2)).value_or(0) != 0) continue;
            const Rowid row = sqlite3_column_int64(select.Handle(), 1);
            if constexpr (std::is_same_v<Value, CString>) {
                visit(ColumnText(select.Handle(), 0), row);
            } else if constexpr (std::is_same_v<Value, Rowid>) {
                visit(sqlite3_column_int64(select.Handle(), 0), row);
            } else if (const auto key = Int32BitsOf(sqlite3_column_value(select.Handle(), 0))) {
                visit(static_cast<Value>(*key), row);  // as the member loads it
            }
        }
        return !select.Failed();
    }

    CString m_file;
    /// Prepared on first use, and again after that failed. Finalized before the connection closes,
    /// as members go before bases.
    std::optional<Statement> m_dataVersion;
};

}  // namespace Korva::Storage
