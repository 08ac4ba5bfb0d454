#pragma once

#include <cstddef>
#include <memory>

#include "kvutil/Export.h"
#include "kvutil/platform/CString.h"
#include "kvutil/storage/ResultTables.h"
#include "kvutil/storage/Table.h"
#include "kvutil/storage/sqlite3pp.h"

/// One of the host's data files, open for reading and writing. Use it from one thread at a time.
///
/// Operations on whole tables and result sets report a failure by giving false and adding to
/// `Message()`; one that was writing leaves the file as it found it. An exception from the host's
/// own code, or `boost::bad_get` for a value of the wrong type, also rolls back, and passes on.
/// Operations on records and versions throw `sqlite3pp::database_error`. A file that could not be
/// opened shows itself in the first operation.
class KVUTIL_API KvDB : public sqlite3pp::database {
public:
    KvDB& operator=(const KvDB&) = delete;

    // The process-wide instance. Nothing here takes a lock.

    /// The instance, which is opened on `path` only if there is none yet. Throws
    /// `std::runtime_error` if there is then no such file.
    static std::shared_ptr<KvDB> GetDatabase(CString path);
    /// The same, but a missing file is created.
    static std::shared_ptr<KvDB> GetDatabaseEx(CString path);
    /// Throws `std::runtime_error` if there is no instance.
    static std::shared_ptr<KvDB> GetDatabase();
    /// These replace or let go of the instance, which lives on while others hold it.
    static void ResetDatabase(CString path);
    static void CloseDatabase();
    static bool IsInitialised();
    /// The number of owners of the instance, the library included.
    static int num_instances();

    /// A new instance of the caller's own, to be deleted by it.
    static KvDB* _GetDatabase(const char* utf8Path);

    /// The reports so far. Only the host clears them.
    CString& Message() { return m_message; }
    const CString& Message() const { return m_message; }

    // Versions. Those that read throw for a file that has no register yet. Names compare in any
    // case of A to Z, as the engine compares the names of tables: "Loads" and "loads" are one
    // table, with one row in the register. Of several rows that a file may have from before, the
    // one in the name's own case holds.

    /// Whether `TableVersion` is above 0.
    bool TableExist(const CString& name);
    /// 0 for a table that neither exists nor is registered. Throws when only one of the two holds,
    /// as it does for the view of a split table: ask `ReadTableVersion` about those.
    int TableVersion(const CString& name);
    /// Creates the register if need be. Gives true.
    bool WriteTableVersion(const CString& name, int version);
    /// False, with `version` 0, for a name that is not registered. Throws for a version that is
    /// not a whole number that `int` holds.
    bool ReadTableVersion(const CString& name, int& version);

    // Tables and records.

    /// Replaces the table by the host's records `first` to `last`, counted from 1, also where the
    /// file has it in the other layout (plain, or split and joined by a view). An empty range
    /// drops the table, but leaves its row in the register.
    bool WriteTable(KvDBTable& table, int first, int last);

    /// Inserts the current field values into one subtable.
    void WriteRecord(KvDBTable& table, std::size_t subtable);

    /// Hands each record whose column "Ref" lies from `first` to `last`, or for an empty range
    /// every record, to `Set` of a clone of `table`. The clone has the file's version and columns,
    /// and its blobs are valid only during that call.
    bool ReadTable(KvDBTable& table, int first, int last);

    /// Reads the record that has the current key values into the fields of the same names, and sets
    /// the table's version to the file's. With `check`, a record counts only if `Set` accepts it.
    /// False without a record; throws for several, and for a null in an essential field.
    bool ReadRecord(KvDBTable& table, bool check);

    /// Reads column i of the row into field i, as `KvDBTable::DefineFromDB` pairs them. Empty texts
    /// and blobs become null, and so does a value that is not a number of the field's kind: a text
    /// that spells no number, a blob, a fraction or a whole number beyond `int` in an integer
    /// field. Blobs are valid until the query moves on.
    void GetRecordValues(KvDBTable& table, sqlite3pp::query& query,
                         sqlite3pp::query::query_iterator& row);

    // SQL texts. Values are quoted as literals. Names are written as they stand where the engine
    // reads them so, and otherwise in double quotes, so that any name can be written and read.

    static CString TableCreateSQL(const KvDBTable& table, std::size_t subtable, bool ifNotExists);
    /// Each parameter is named ":" and the field's name.
    static CString TableInsertSQL(const KvDBTable& table, std::size_t subtable);
    /// The view that joins the subtables; empty for a table that is not split.
    static CString ViewCreateSQL(const KvDBTable& table, bool ifNotExists);
    static CString TableRemoveSQL(const CString& name, bool ifExists);
    static CString ViewRemoveSQL(const CString& name, bool ifExists);
    static CString TableSelectAllSQL(const CString& name);
    /// Selects on the column "Ref", unless `first` is below 1 or above `last`.
    static CString TableSelectFieldsInRangeSQL(const CString& name, const CString& fields,
                                               int first, int last);
    /// Selects on the current key values. Null, real and blob keys take no part.
    static CString TableSelectFieldsInTableRecSQL(const KvDBTable& table, const CString& fields);
    /// Deletes on the same condition; empty when there is none.
    static CString TableDeleteTableRecSQL(const KvDBTable& table);
    /// Counts the tables of that name.
    static CString TableCountSQL(const CString& name);
    /// Selects the statements that made the tables whose names are LIKE `name`, and their indexes.
    static CString GetTableSchemaSQL(const CString& name);

protected:
    explicit KvDB(CString path);
    /// Copies nothing: the new instance is not connected.
    KvDB(const KvDB& /*other*/) : sqlite3pp::database() {}

    // Result sets. A directory record and the results table that it names change together or not
    // at all. Each sets the version of `resultSet` to the file's, which is 0 if a read or deletion
    // finds no directory.

    /// Replaces the set. If `PrepareHeader(false)` declines, the earlier set is only deleted.
    /// Creates the register and the directory where they are missing, also after the directory
    /// was dropped by writing it with an empty range. A results table of the set's name that no
    /// directory record names, and that was created as the results would be, is replaced. Any
    /// other table of that name makes the write fail and stays: one that another record names (in
    /// any column of any table), or one that the host made.
    bool WriteResSet(KvDBResultSets& resultSet);
    /// Also false, without a report, when the file has no such set.
    bool ReadResSet(KvDBResultSets& resultSet);
    /// True also when the directory has no such set. A results table that another record also
    /// names stays.
    bool DeleteResSet(KvDBResultSets& resultSet);

private:
    void Execute(const CString& sql);
    void WriteRecords(KvDBTable& table, int first, int last);
    /// Drops what the file has of that name, table or view.
    void DropTableOrView(const CString& name);
    /// The first column of the first row of a query that counts.
    int CountOf(const CString& sql);
    bool HasTable(const CString& name);
    int RecordsNaming(const CString& field, const CString& table);
    int RecordsNamingAnywhere(const CString& table);
    bool IsCreatedAs(const KvDBTable& definition, const CString& table);
    void DropOrphanedResults(const KvDBGenericResults& results);
    void WriteResults(KvDBGenericResults& results);
    bool RemoveResSet(KvDBResultSets& resultSet);

    CString m_message;
};
