#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include <sqlite3.h>

#include "kvutil/Export.h"
#include "kvutil/platform/CString.h"

namespace Korva::Storage {
class Statement;

/// A member as it was last loaded; only the part of its kind is used.
struct LoadedMember {
    CString text;
    int integer = 0;
    double real = 0;
    std::vector<unsigned char> bytes;
};
}  // namespace Korva::Storage

/// The kind of a bound column, and so the type of its member. A stored value that is not a number
/// of the member's kind loads as null does: a text that spells no number ("n/a", "1,5", "12 mm"),
/// a blob, a fraction or a whole number beyond 32 bits into an `int`. A whole number up to
/// 2^32 - 1 loads into an `int` with the same 32 bits, as a word of flags does.
enum class FieldType : std::int32_t {
    Text = 1,     ///< `CString`; null loads as the empty text
    Integer = 2,  ///< `int`; null loads as 0
    Real = 3,     ///< `double`; null loads as NaN, and NaN is written as null
    Blob = 4,     ///< `DB_BLOB`; null loads as no bytes, and no bytes are written as null
};

/// The member for a blob column. It owns `data`, which comes from `new[]`.
struct KVUTIL_API DB_BLOB {
    DB_BLOB() = default;
    DB_BLOB(const DB_BLOB&) = delete;
    DB_BLOB& operator=(const DB_BLOB&) = delete;
    ~DB_BLOB() { delete[] data; }

    /// Replaces the contents by a copy of `bytes`.
    void Assign(std::span<const unsigned char> bytes);

    unsigned char* data = nullptr;
    std::int32_t size = 0;
};

/// A column bound to a member.
struct DB_ITEM {
    static constexpr int kNameCapacity = 100;

    FieldType type{};
    void* member = nullptr;  ///< null in a slot that nothing is bound to
    int column = -1;         ///< the place among the table's columns; -1 while not mapped
    wchar_t name[kNameCapacity]{};
};

/// A cursor over one table of an SQLite file. A derived class names the table and, in its
/// constructor, binds a member to each column with `SetItem`. Then:
///
///     if (bolts.Open(path, true) && bolts.Query()) {
///         for (; !bolts.IsEOF(); bolts.MoveNext()) Use(bolts.diameter);
///     }
///
/// Nothing throws: an operation that fails, or does not suit the state, gives false. The filter,
/// the sort and the names go into SQL as they stand. Use a recordset from one thread at a time.
class KVUTIL_API CSQLiteRecordset {
public:
    CSQLiteRecordset();
    CSQLiteRecordset(const CSQLiteRecordset&) = delete;
    CSQLiteRecordset& operator=(const CSQLiteRecordset&) = delete;
    virtual ~CSQLiteRecordset();

    virtual const wchar_t* TableName() = 0;
    /// The number of slots for `SetItem`.
    virtual int ColumnCount() = 0;

    // The file.

    /// Opens a file that exists. Even after a failure, `Close` must come before the next attempt.
    virtual bool Open(CString path, bool readOnly);
    /// Opens the file, creates it and the table if they are missing, and queries.
    bool Create(CString path);
    /// Drops an unfinished edit or addition. Gives true.
    bool Close();
    /// Gives the file's free space back, and never changes a rowid, so that every recordset on the
    /// file, of this process or another, goes on editing the records that it read. A file that
    /// compacts itself (auto-vacuum, which files made by `Create` have) needs nothing more, or its
    /// incremental vacuum. A file without it is vacuumed only where that renumbers no record: when
    /// every table either has no rowids or has them from 1 without a gap; after that it compacts
    /// itself. Otherwise gives false and changes nothing.
    bool Compact();
    /// Runs the first statement of the text.
    bool ExeSQL(CString sql);

    bool IsOpen() const { return m_open; }
    const CString& Path() const { return m_path; }
    sqlite3* GetDB() const { return m_connection; }

    // The query.

    /// What follows WHERE and ORDER BY in the next query.
    void SetFilter(CString filter) { m_filter = std::move(filter); }
    void SetSort(CString sort) { m_sort = std::move(sort); }
    const CString& GetFilter() const { return m_filter; }
    const CString& GetSort() const { return m_sort; }
    CString GetSQL(bool rowidOnly, bool withFilter, bool withSort);

    /// Lists the records that pass the filter and loads the first. Each query finds the bound
    /// columns by name, as another program may have changed the table's columns, and adds those
    /// that the table lacks; if it cannot, they load as null. So does every load of a record after
    /// the engine has seen the columns change. Fails on a rowid beyond 32 bits.
    bool Query();
    /// The number of records in the file that pass the filter; 0 on failure.
    int ReadCount();

    /// The length of the list: what the query counted, and the records added since.
    int GetCount() const { return m_count; }
    /// The number of rowids that the last query read.
    int GetQueryCount() const { return m_queryCount; }
    /// The list; null while there has been none.
    const int* GetRowids() const { return m_rowids.empty() ? nullptr : m_rowids.data(); }
    DB_ITEM* Items() { return m_items.empty() ? nullptr : m_items.data(); }
    const DB_ITEM* Items() const { return m_items.empty() ? nullptr : m_items.data(); }

    // The cursor. Positions count from 1, and past the end the members keep their values. No move
    // is made while editing or adding. A record that has been deleted loads as nulls; so does one
    // that cannot be read, and then the move is made but gives false.

    bool Move(int position);
    bool MoveFirst();
    bool MoveLast();
    bool MoveNext();
    bool MovePrev();
    bool IsBOF() const { return m_count == 0 || m_position < 1; }
    bool IsEOF() const { return m_count == 0 || m_position > m_count; }
    /// -1 before the first query.
    int CurrentPos() const { return m_position; }

    // Changes.

    /// Starts editing the current record, and loads it first if the members hold another's values.
    bool Edit();
    /// Starts adding a record, with the members cleared.
    bool AddNew();
    /// Writes the members, and ends the edit or addition even if that fails. An added record
    /// becomes the last and current one. An edit writes only the members that the host changed
    /// since they were loaded: every other column keeps what it holds, exactly, also a value that
    /// loaded as null because it is no number of the member's kind. False also where the edited
    /// record has gone or is no longer as it was read: another program may have changed it, or
    /// deleted it and given its rowid to a new record, which is never written over.
    bool Update();
    /// Ends an edit, but not an addition, without writing.
    void EditCancel() { m_editRowid.reset(); }
    bool InEdit() const { return m_editRowid.has_value(); }

    /// Deletes the current record. Its entry stays in the list until the next query. False where
    /// the record has gone or is no longer as it was read, as for `Update`.
    bool Delete();
    /// Writes one column of a record, or for a negative `rowid` of the current one, and leaves
    /// the members as they are. False where there is no such record, or the current one is no
    /// longer as it was read.
    bool SetOneItem(CString column, CString value, int rowid);

protected:
    /// Binds a slot to a member of the type that `type` calls for. Does nothing for an index
    /// outside the slots or a name that does not fit.
    void SetItem(int index, CString name, FieldType type, void* member);

    /// Creates the table, and gives whether it then exists.
    bool InsertTable();
    /// Finds the items among the table's columns, and adds the columns that are missing. Every
    /// query does this, so that another program may change the table's columns between queries.
    bool LoadColumnNumbers();
    /// Clears the members.
    bool InitItems();
    /// Loads the members from the current row of a "SELECT *", and ends an edit or addition.
    bool LoadItems(sqlite3_stmt* statement);
    /// Loads the members from any record of the table, without moving the cursor.
    bool LoadRecord(std::int64_t rowid);
    /// The record that the members were last loaded from or added as, unless cleared since.
    std::optional<std::int64_t> LoadedRowid() const { return m_loadedRowid; }
    /// Appends to the list.
    void AddRowid(int rowid);
    /// What `Update` does to add to a table that has more columns than items: those columns, and
    /// those of empty blobs, take their defaults.
    bool SlowAdd();

private:
    bool Connect(const CString& path, int flags);
    CString WhereClause() const;
    std::optional<int> CountRecords();
    bool ReadRowids();
    void AddColumn(DB_ITEM& item);
    std::vector<DB_ITEM*> BoundItems();
    bool Insert(const std::vector<DB_ITEM*>& items);
    bool MoveIfAny(int position);
    /// Finds the items among the columns of a "SELECT *". One that is missing loads as null.
    void MapColumns(sqlite3_stmt* statement);
    /// Whether the columns of a "SELECT *" are still those that the items were mapped to.
    bool IsMappedTo(sqlite3_stmt* statement);
    /// The items whose members differ from what they were loaded with.
    std::vector<DB_ITEM*> ChangedItems();
    void KeepLoaded();

    bool HasItems() const { return m_open && !m_items.empty(); }
    bool IsBrowsing() const { return m_open && !InEdit() && !m_adding; }
    bool IsOnRecord() const { return !IsBOF() && !IsEOF(); }
    int CurrentRowid() const { return m_rowids[static_cast<std::size_t>(m_position - 1)]; }

    sqlite3* m_connection = nullptr;
    std::vector<DB_ITEM> m_items;
    bool m_open = false;
    CString m_path;
    CString m_filter;
    CString m_sort;
    int m_count = 0;
    int m_position = -1;
    int m_tableColumnCount = 0;
    bool m_columnsMapped = false;
    /// The table's columns, as the items were mapped to them.
    std::vector<std::string> m_columnNames;
    /// The statement last found to have those columns, and how often it had been prepared then.
    sqlite3_stmt* m_checkedStatement = nullptr;
    int m_checkedPreparations = 0;
    std::vector<int> m_rowids;  ///< `m_count` entries and room for more; empty without a list
    int m_queryCount = 0;
    std::optional<int> m_editRowid;
    bool m_adding = false;
    std::optional<std::int64_t> m_loadedRowid;
    /// Kept between moves, since preparing it costs more than running it.
    std::unique_ptr<Korva::Storage::Statement> m_selectRecord;

    /// The record as it was last read, so that a change can make sure that it still meets it.
    struct ReadRecord;
    std::unique_ptr<ReadRecord> m_read;
    /// One for each bound item, in their order; empty while the members are not a record's.
    std::vector<Korva::Storage::LoadedMember> m_loadedMembers;
    void KeepRead(sqlite3_stmt* statement, std::int64_t rowid);
    bool WasRead(std::int64_t rowid) const;
    /// " AND" a test that each column still holds what was read, with a parameter for each.
    CString StillAsRead() const;
    void BindAsRead(Korva::Storage::Statement& statement) const;
    bool ReadAgain(std::int64_t rowid);
    void ForgetRead();
};
