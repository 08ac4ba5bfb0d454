// The file, the query and the cursor of CSQLiteRecordset.

#include "kvutil/storage/Recordset.h"

#include <algorithm>
#include <optional>

#include "kvutil/platform/Path.h"
#include "kvutil/platform/Unicode.h"
#include "kvutil/storage/private/SqlText.h"
#include "kvutil/storage/private/Statement.h"

using Korva::Storage::Statement;

namespace {

/// The room for added records that the list of rowids gets at a time.
constexpr std::size_t kSpareRowids = 5000;

/// How a file gives back the pages that it no longer needs.
enum class AutoVacuum { None = 0, Full = 1, Incremental = 2 };

/// An identifier in double quotes, in which a quote is doubled.
CString Quoted(const CString& name) {
    CString quoted = name;
    quoted.Replace(L"\"", L"\"\"");
    return L'"' + quoted + L'"';
}

/// A name by which the engine gives a table's rowid, unless its columns take all of them.
std::optional<CString> RowidName(sqlite3* connection, const CString& table) {
    for (const wchar_t* name : {L"_rowid_", L"rowid", L"oid"}) {
        Statement column(connection, FormatString(L"SELECT 1 FROM pragma_table_info(%s) WHERE "
                                                  L"name = '%s' COLLATE NOCASE",
                                                  Korva::Storage::Literal(table), name));
        if (!column.NextRow() && !column.Failed()) return CString(name);
    }
    return std::nullopt;
}

/// Whether a table's rowids run from 1 without a gap, as a vacuum would number them afresh.
bool RowidsRunFromOne(sqlite3* connection, const CString& table) {
    const std::optional<CString> rowid = RowidName(connection, table);
    if (!rowid) return false;
    Statement check(connection, FormatString(L"SELECT count(*) = 0 OR (min(%s) = 1 AND max(%s) = "
                                             L"count(*)) FROM %s",
                                             *rowid, *rowid, Quoted(table)));
    return check.NextRow() && sqlite3_column_int(check.Handle(), 0) == 1;
}

/// Whether a vacuum would keep the rowid of every record of the file. It numbers the records of
/// a table afresh unless they have a key of their own.
bool VacuumKeepsRowids(sqlite3* connection) {
    Statement tables(connection,
                     L"SELECT name FROM pragma_table_list WHERE schema = 'main' AND type IN "
                     L"('table', 'shadow') AND NOT wr AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\'");
    std::vector<CString> names;
    while (tables.NextRow()) {
        names.push_back(Korva::Storage::ColumnText(tables.Handle(), 0));
    }
    if (tables.Failed()) return false;
    return std::ranges::all_of(
        names, [&](const CString& table) { return RowidsRunFromOne(connection, table); });
}

std::optional<AutoVacuum> AutoVacuumOf(sqlite3* connection) {
    Statement mode(connection, L"PRAGMA auto_vacuum");
    if (!mode.NextRow()) return std::nullopt;
    return static_cast<AutoVacuum>(sqlite3_column_int(mode.Handle(), 0));
}

/// Runs a statement to its end.
bool RunAll(sqlite3* connection, const wchar_t* sql) {
    Statement statement(connection, sql);
    while (statement.NextRow()) {
    }
    return !statement.Failed();
}

}  // namespace

struct CSQLiteRecordset::ReadRecord {
    struct Free {
        void operator()(sqlite3_value* value) const { sqlite3_value_free(value); }
    };
    std::int64_t rowid = 0;
    std::vector<CString> columns;
    std::vector<std::unique_ptr<sqlite3_value, Free>> values;
};

CSQLiteRecordset::CSQLiteRecordset() = default;

CSQLiteRecordset::~CSQLiteRecordset() {
    Close();
}

bool CSQLiteRecordset::Connect(const CString& path, int flags) {
    if (m_connection != nullptr) return false;
    const auto file = Korva::Platform::ToNativePath(path);
    if (sqlite3_open_v2(file.c_str(), &m_connection, flags, nullptr) != SQLITE_OK) return false;

    m_open = true;
    m_path = path;
    ExeSQL(L"PRAGMA auto_vacuum=1");
    return true;
}

bool CSQLiteRecordset::Open(CString path, bool readOnly) {
    return Connect(path, readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE);
}

bool CSQLiteRecordset::Create(CString path) {
    return Connect(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE) && InsertTable() && Query();
}

bool CSQLiteRecordset::Close() {
    m_selectRecord.reset();
    sqlite3_close_v2(std::exchange(m_connection, nullptr));
    m_open = false;
    m_columnsMapped = false;
    m_path.Empty();

    // An edit must not carry over to the next file.
    m_editRowid.reset();
    m_adding = false;
    m_loadedRowid.reset();
    return true;
}

bool CSQLiteRecordset::Compact() {
    if (!IsBrowsing()) return false;
    switch (AutoVacuumOf(m_connection).value_or(AutoVacuum::None)) {
        case AutoVacuum::Full:
            return true;  // it gives its pages back at every change
        case AutoVacuum::Incremental:
            return RunAll(m_connection, L"PRAGMA incremental_vacuum");
        case AutoVacuum::None:
            // Opening the file asked for auto-vacuum, which the vacuum brings in.
            return VacuumKeepsRowids(m_connection) && ExeSQL(L"VACUUM");
    }
    return false;
}

bool CSQLiteRecordset::ExeSQL(CString sql) {
    return m_open && Statement(m_connection, sql).Run();
}

CString CSQLiteRecordset::WhereClause() const {
    return m_filter.IsEmpty() ? CString() : L" WHERE " + m_filter;
}

CString CSQLiteRecordset::GetSQL(bool rowidOnly, bool withFilter, bool withSort) {
    CString sql = FormatString(L"SELECT %s FROM [%s]", rowidOnly ? L"ROWID" : L"*", TableName());
    if (withFilter) sql += WhereClause();
    if (withSort && !m_sort.IsEmpty()) sql += L" ORDER BY " + m_sort;
    return sql;
}

std::optional<int> CSQLiteRecordset::CountRecords() {
    if (!m_open) return std::nullopt;
    Statement count(m_connection,
                    FormatString(L"SELECT COUNT (*) FROM [%s]", TableName()) + WhereClause());
    if (!count.Run()) return std::nullopt;
    const std::int64_t records = sqlite3_column_int64(count.Handle(), 0);
    if (!std::in_range<int>(records)) return std::nullopt;
    return static_cast<int>(records);
}

int CSQLiteRecordset::ReadCount() {
    return CountRecords().value_or(0);
}

bool CSQLiteRecordset::ReadRowids() {
    const std::optional<int> count = CountRecords();
    m_count = count.value_or(0);
    m_rowids.assign(static_cast<std::size_t>(m_count) + kSpareRowids, 0);
    if (!count) return false;

    Statement select(m_connection, GetSQL(true, true, true));
    while (m_queryCount < m_count && select.NextRow()) {
        const std::int64_t rowid = sqlite3_column_int64(select.Handle(), 0);
        if (!std::in_range<int>(rowid)) return false;  // cut short, it would name another record
        m_rowids[static_cast<std::size_t>(m_queryCount++)] = static_cast<int>(rowid);
    }
    return !select.Failed();
}

bool CSQLiteRecordset::Query() {
    if (!m_open) return false;
    m_queryCount = 0;
    m_selectRecord.reset();  // the host may be naming another table by now
    if (!LoadColumnNumbers()) {
        m_count = 0;
        return false;
    }

    m_position = 1;
    if (!ReadRowids()) {
        m_count = 0;
        m_queryCount = 0;
        return false;
    }
    return !IsBrowsing() || Move(1);
}

void CSQLiteRecordset::AddRowid(int rowid) {
    const auto index = static_cast<std::size_t>(m_count);
    if (index + 1 >= m_rowids.size()) m_rowids.resize(m_rowids.size() + kSpareRowids);
    m_rowids[index] = rowid;
    ++m_count;
}

void CSQLiteRecordset::KeepRead(sqlite3_stmt* statement, std::int64_t rowid) {
    auto read = std::make_unique<ReadRecord>();
    read->rowid = rowid;
    for (int column = 0; column < sqlite3_column_count(statement); ++column) {
        std::unique_ptr<sqlite3_value, ReadRecord::Free> value(
            sqlite3_value_dup(sqlite3_column_value(statement, column)));
        if (!value) return m_read.reset();  // out of memory: no change can be made sure of
        read->columns.push_back(Korva::Platform::FromUtf8(sqlite3_column_name(statement, column)));
        read->values.push_back(std::move(value));
    }
    m_read = std::move(read);
}

void CSQLiteRecordset::ForgetRead() {
    m_read.reset();
}

bool CSQLiteRecordset::WasRead(std::int64_t rowid) const {
    return m_read && m_read->rowid == rowid;
}

CString CSQLiteRecordset::StillAsRead() const {
    CString test;
    for (const CString& column : m_read->columns) {
        // Compared byte for byte, whatever the column's own collation calls equal.
        test += L" AND " + Quoted(column) + L" IS ? COLLATE BINARY";
    }
    return test;
}

void CSQLiteRecordset::BindAsRead(Statement& statement) const {
    for (const auto& value : m_read->values) {
        statement.Bind(value.get());
    }
}

bool CSQLiteRecordset::ReadAgain(std::int64_t rowid) {
    Statement select(m_connection, GetSQL(false, false, false) + L" WHERE ROWID = ?");
    select.Bind(rowid);
    if (!select.Run()) return false;
    KeepRead(select.Handle(), rowid);
    return WasRead(rowid);
}

bool CSQLiteRecordset::LoadRecord(std::int64_t rowid) {
    if (!m_open) return false;
    if (!m_selectRecord) {
        m_selectRecord = std::make_unique<Statement>(
            m_connection, GetSQL(false, false, false) + L" WHERE ROWID = ?");
        m_checkedStatement = nullptr;  // the new one may have the old one's address
    }
    m_selectRecord->Bind(rowid);
    const bool read = m_selectRecord->Run();
    // Another program may have changed the columns since the query, and the engine has then
    // prepared the statement again.
    if (read && !IsMappedTo(m_selectRecord->Handle())) MapColumns(m_selectRecord->Handle());
    if (read) {
        // Before the members convert them.
        KeepRead(m_selectRecord->Handle(), rowid);
    } else {
        ForgetRead();
    }
    LoadItems(m_selectRecord->Handle());

    if (read) {
        m_selectRecord->Reset();
        m_loadedRowid = rowid;
    } else {
        m_selectRecord.reset();
    }
    return read;
}

bool CSQLiteRecordset::Move(int position) {
    if (!IsBrowsing() || m_rowids.empty() || position < 1) return false;
    if (m_count == 0) return true;
    m_position = position;
    return IsEOF() || LoadRecord(CurrentRowid());
}

/// As `Move`, but having no records to move over is not a failure.
bool CSQLiteRecordset::MoveIfAny(int position) {
    return m_count == 0 || position < 1 || Move(position);
}

bool CSQLiteRecordset::MoveFirst() {
    return IsBrowsing() && MoveIfAny(1);
}

bool CSQLiteRecordset::MoveLast() {
    return IsBrowsing() && MoveIfAny(m_count);
}

bool CSQLiteRecordset::MoveNext() {
    return IsBrowsing() && m_position <= m_count && MoveIfAny(++m_position);
}

bool CSQLiteRecordset::MovePrev() {
    return IsBrowsing() && m_position >= 2 && MoveIfAny(--m_position);
}
