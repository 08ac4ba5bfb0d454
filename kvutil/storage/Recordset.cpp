// The file, the query and the cursor of CSQLiteRecordset.

#include "kvutil/storage/Recordset.h"

#include <algorithm>

#include "kvutil/platform/Path.h"
#include "kvutil/storage/private/Statement.h"

using Korva::Storage::Statement;

namespace {

/// The room for added records that the list of rowids gets at a time.
constexpr std::size_t kSpareRowids = 5000;

/// In ascending order; none if they cannot all be read.
std::vector<std::int64_t> AllRowids(sqlite3* connection, const wchar_t* table) {
    Statement select(connection, FormatString(L"SELECT ROWID FROM [%s] ORDER BY ROWID", table));
    std::vector<std::int64_t> rowids;
    while (select.NextRow()) {
        rowids.push_back(sqlite3_column_int64(select.Handle(), 0));
    }
    if (select.Failed()) rowids.clear();
    return rowids;
}

}  // namespace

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
    const std::vector<std::int64_t> before = AllRowids(m_connection, TableName());
    if (!ExeSQL(L"VACUUM")) return false;
    Renumber(before, AllRowids(m_connection, TableName()));
    return true;
}

/// The engine closes the gaps between rowids when it compacts, and keeps their order. A list that
/// did not follow would make the next edit write one record over another.
void CSQLiteRecordset::Renumber(const std::vector<std::int64_t>& before,
                                const std::vector<std::int64_t>& after) {
    if (before == after) return;
    if (before.size() != after.size()) {
        m_count = 0;  // another connection has been writing, so the list cannot be trusted
        m_loadedRowid.reset();
        return;
    }
    const auto renumbered = [&](std::int64_t rowid) -> std::int64_t {
        constexpr int kDeleted = 0;  // the new numbers start at 1
        const auto found = std::ranges::lower_bound(before, rowid);
        if (found == before.end() || *found != rowid) return kDeleted;
        return after[static_cast<std::size_t>(found - before.begin())];
    };
    for (int& rowid : std::span(m_rowids).first(static_cast<std::size_t>(m_count))) {
        rowid = static_cast<int>(renumbered(rowid));
    }
    if (m_loadedRowid) m_loadedRowid = renumbered(*m_loadedRowid);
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
    if (!m_columnsMapped && !LoadColumnNumbers()) return false;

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

bool CSQLiteRecordset::LoadRecord(std::int64_t rowid) {
    if (!m_open) return false;
    if (!m_selectRecord) {
        m_selectRecord = std::make_unique<Statement>(
            m_connection, GetSQL(false, false, false) + L" WHERE ROWID = ?");
    }
    m_selectRecord->Bind(rowid);
    const bool read = m_selectRecord->Run();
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
