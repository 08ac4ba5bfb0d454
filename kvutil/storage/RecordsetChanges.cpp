// How CSQLiteRecordset edits, adds and deletes records.

#include "kvutil/storage/Recordset.h"
#include "kvutil/storage/private/SqlText.h"
#include "kvutil/storage/private/Statement.h"

using Korva::Storage::Join;
using Korva::Storage::Statement;

namespace {

const DB_BLOB& BlobOf(const DB_ITEM& item) {
    return *static_cast<const DB_BLOB*>(item.member);
}

bool IsEmptyBlob(const DB_ITEM* item) {
    return item->type == FieldType::Blob &&
           (BlobOf(*item).data == nullptr || BlobOf(*item).size < 1);
}

/// The items' names, each put into `pattern`, with commas between them.
CString ListItems(const std::vector<DB_ITEM*>& items, const wchar_t* pattern) {
    std::vector<CString> parts;
    for (const DB_ITEM* item : items) {
        parts.push_back(FormatString(pattern, item->name));
    }
    return Join(parts, L",");
}

/// Binds one parameter for each item.
void BindMembers(Statement& statement, const std::vector<DB_ITEM*>& items) {
    for (const DB_ITEM* item : items) {
        switch (item->type) {
            case FieldType::Text:
                statement.Bind(*static_cast<const CString*>(item->member));
                break;
            case FieldType::Integer:
                statement.Bind(std::int64_t{*static_cast<const int*>(item->member)});
                break;
            case FieldType::Real:
                statement.Bind(*static_cast<const double*>(item->member));
                break;
            case FieldType::Blob:
                statement.Bind(BlobOf(*item).data, BlobOf(*item).size);
                break;
        }
    }
}

/// Runs a statement that has one parameter for each item.
bool RunWithMembers(sqlite3* connection, const CString& sql, const std::vector<DB_ITEM*>& items) {
    Statement statement(connection, sql);
    BindMembers(statement, items);
    return statement.Run();
}

/// False where the record has gone since it was read, or a conflict clause or trigger has dropped
/// the change without an error.
bool ChangedARecord(sqlite3* connection) {
    return sqlite3_changes(connection) > 0;
}

}  // namespace

bool CSQLiteRecordset::Edit() {
    if (!IsBrowsing() || !IsOnRecord()) return false;
    // After a failed addition or move the members are not this record's, and would replace it.
    const bool isLoaded = m_loadedRowid == CurrentRowid() && WasRead(CurrentRowid());
    if (!isLoaded && !LoadRecord(CurrentRowid())) return false;
    m_editRowid = CurrentRowid();
    return true;
}

bool CSQLiteRecordset::AddNew() {
    if (!IsBrowsing() || !InitItems()) return false;
    m_adding = true;
    return true;
}

bool CSQLiteRecordset::Update() {
    if (!HasItems()) return false;
    const std::vector<DB_ITEM*> items = BoundItems();
    if (m_adding) return ColumnCount() < m_tableColumnCount ? SlowAdd() : Insert(items);
    if (!InEdit()) return false;

    const int rowid = *m_editRowid;
    m_editRowid.reset();
    if (!WasRead(rowid) || items.empty()) return false;
    const std::vector<DB_ITEM*> changed = ChangedItems();
    // Without a change a column is set to what it holds, so that the file is still written to,
    // as an edit asks.
    const CString assignments =
        changed.empty() ? FormatString(L"[%s] = [%s]", items.front()->name, items.front()->name)
                        : ListItems(changed, L"[%s] = ?");
    Statement update(m_connection, FormatString(L"UPDATE [%s] SET %s WHERE ROWID = %d", TableName(),
                                                assignments, rowid) +
                                       StillAsRead());
    BindMembers(update, changed);
    BindAsRead(update);
    if (!update.Run() || !ChangedARecord(m_connection)) return false;
    ReadAgain(rowid);  // as it now is, for the next change
    KeepLoaded();
    return true;
}

bool CSQLiteRecordset::SlowAdd() {
    if (!m_adding || ColumnCount() >= m_tableColumnCount) return false;
    std::vector<DB_ITEM*> items = BoundItems();
    std::erase_if(items, IsEmptyBlob);
    return Insert(items);
}

bool CSQLiteRecordset::Insert(const std::vector<DB_ITEM*>& items) {
    m_adding = false;
    CString sql = FormatString(L"INSERT INTO [%s] ", TableName());
    if (items.empty()) {
        sql += L"DEFAULT VALUES";
    } else {
        sql.AppendFormat(L"(%s) VALUES(%s)", ListItems(items, L"[%s]"), ListItems(items, L"?"));
    }
    if (!RunWithMembers(m_connection, sql, items) || !ChangedARecord(m_connection)) {
        return false;
    }

    m_loadedRowid = sqlite3_last_insert_rowid(m_connection);
    if (std::in_range<int>(*m_loadedRowid)) {
        AddRowid(static_cast<int>(*m_loadedRowid));
        m_position = m_count;
    }
    return true;
}

bool CSQLiteRecordset::Delete() {
    if (!IsBrowsing() || !IsOnRecord()) return false;
    if (!WasRead(CurrentRowid()) && !ReadAgain(CurrentRowid())) return false;
    Statement remove(m_connection, FormatString(L"DELETE FROM [%s] WHERE ROWID = %d", TableName(),
                                                CurrentRowid()) +
                                       StillAsRead());
    BindAsRead(remove);
    const bool removed = remove.Run() && ChangedARecord(m_connection);
    if (removed) ForgetRead();
    return removed;
}

bool CSQLiteRecordset::SetOneItem(CString column, CString value, int rowid) {
    if (!IsBrowsing() || m_count == 0 || column.Find(L']') >= 0) return false;
    if (rowid < 0) {
        if (!IsOnRecord()) return false;
        rowid = CurrentRowid();
    }
    // The current record, if it was read, is changed only as it was read.
    const bool asRead = WasRead(rowid);
    Statement update(m_connection, FormatString(L"UPDATE [%s] SET [%s] = ? WHERE ROWID = %d",
                                                TableName(), column, rowid) +
                                       (asRead ? StillAsRead() : CString()));
    update.Bind(value);
    if (asRead) BindAsRead(update);
    if (!update.Run() || !ChangedARecord(m_connection)) return false;
    if (asRead) ReadAgain(rowid);
    return true;
}
