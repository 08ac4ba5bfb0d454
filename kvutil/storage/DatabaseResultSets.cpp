// How KvDB writes, reads and deletes a directory record together with its results table.

#include <vector>

#include "kvutil/platform/Unicode.h"
#include "kvutil/storage/Database.h"
#include "kvutil/storage/Register.h"
#include "kvutil/storage/private/Errors.h"
#include "kvutil/storage/private/RecordWriter.h"
#include "kvutil/storage/private/SqlText.h"

using Korva::Platform::FromUtf8;
using Korva::Platform::ToUtf8;
using Korva::Storage::Identifier;
using Korva::Storage::Literal;
using KvDBGen::SResSet;

namespace {

CString FailureReport(const wchar_t* action, KvDBResultSets& resultSet,
                      const sqlite3pp::database_error& error) {
    return FormatString(L"ERROR: while %s '%s' table for '%s':\n\t\"%hs\"\n", action,
                        resultSet.Name(), resultSet.ResSetLabel(), error.what());
}

/// Runs `change` in a transaction. The status that it sets stands only if that is committed.
template <class Change>
bool Transact(KvDB& database, KvDBResultSets& resultSet, const wchar_t* action, Change change) {
    try {
        sqlite3pp::transaction transaction(database);
        change();
        transaction.commit();
        return true;
    } catch (const sqlite3pp::database_error& error) {
        resultSet.SetResSetStatus(SResSet::Unwritten);
        database.Message() += FailureReport(action, resultSet, error);
        return false;
    } catch (...) {
        resultSet.SetResSetStatus(SResSet::Unwritten);
        throw;
    }
}

/// The table that the directory record names; empty for a set without results.
CString StoredResultsTableName(KvDBResultSets& resultSet) {
    CString name;
    resultSet.FetchCString(resultSet.ResultsTableField(), name, CString());
    return name;
}

KvDBGenericResults& ResultsOf(KvDBResultSets& resultSet) {
    KvDBGenericResults* results = resultSet.ResultsTable();
    if (results == nullptr) {
        Korva::Storage::ThrowDatabaseError(L"Table %s - no results table.", resultSet.Name());
    }
    return *results;
}

}  // namespace

/// Gives whether the file had the set. Its results table goes with it unless another record
/// names that table too.
bool KvDB::RemoveResSet(KvDBResultSets& resultSet) {
    resultSet.PrepareHeader(true);
    if (!ReadRecord(resultSet, false)) return false;

    const CString resultsTable = StoredResultsTableName(resultSet);
    Execute(TableDeleteTableRecSQL(resultSet));
    if (!resultsTable.IsEmpty() &&
        RecordsNaming(resultSet.ResultsTableField(), resultsTable) == 0) {
        Execute(TableRemoveSQL(resultsTable, true));
    }
    return true;
}

/// Every directory record of the file that names the table: the rows of each table with a column
/// of the directory's field name. Names compare as the engine compares them.
int KvDB::RecordsNaming(const CString& field, const CString& table) {
    std::vector<CString> directories;
    {
        sqlite3pp::query withField(
            *this, ToUtf8(FormatString(L"SELECT m.name FROM sqlite_master AS m, "
                                       L"pragma_table_info(m.name) AS c WHERE m.type = 'table' "
                                       L"AND c.name = %s COLLATE NOCASE;",
                                       Literal(field))));
        for (const sqlite3pp::query::row row : withField) {
            directories.push_back(FromUtf8(row.get_text(0)));
        }
    }
    int count = 0;
    for (const CString& directory : directories) {
        count += CountOf(FormatString(L"SELECT count(*) FROM %s WHERE %s = %s COLLATE NOCASE;",
                                      Identifier(directory), Identifier(field), Literal(table)));
    }
    return count;
}

/// Every record of the file that names the table in any column: the rows of each table but the
/// register, the engine's own and the table itself. Another program's directory may keep the name
/// in a column of any name.
int KvDB::RecordsNamingAnywhere(const CString& table) {
    struct Column {
        CString table;
        CString name;
    };
    std::vector<Column> columns;
    {
        sqlite3pp::query all(
            *this, ToUtf8(FormatString(
                       L"SELECT m.name, c.name FROM sqlite_master AS m, pragma_table_info(m.name) "
                       L"AS c WHERE m.type = 'table' AND m.name NOT LIKE 'sqlite\\_%%' ESCAPE "
                       L"'\\' AND m.name != %s COLLATE NOCASE AND m.name != %s COLLATE NOCASE;",
                       Literal(KvDBRegister().Name()), Literal(table))));
        for (const sqlite3pp::query::row row : all) {
            columns.push_back({FromUtf8(row.get_text(0)), FromUtf8(row.get_text(1))});
        }
    }
    int count = 0;
    for (const Column& column : columns) {
        count += CountOf(FormatString(L"SELECT count(*) FROM %s WHERE %s = %s COLLATE NOCASE;",
                                      Identifier(column.table), Identifier(column.name),
                                      Literal(table)));
    }
    return count;
}

/// Whether the file's table of that name is as the definition creates it. The engine keeps the
/// statement that created a table, without IF NOT EXISTS and the closing semicolon.
bool KvDB::IsCreatedAs(const KvDBTable& definition, const CString& table) {
    CString created = TableCreateSQL(definition, 0, false);
    created.TrimRight(L';');
    const CString count = FormatString(
        L"SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = %s COLLATE NOCASE "
        L"AND sql = %s;",
        Literal(table), Literal(created));
    return CountOf(count) > 0;
}

/// A results table that no directory record names, and that was created as these results are, is
/// left over from a directory that was dropped, and makes way for the set that is written now.
/// Any other table of that name stays, another record's or the host's own, and the write fails.
void KvDB::DropOrphanedResults(const KvDBGenericResults& results) {
    const CString& name = results.Name();
    if (HasTable(name) && IsCreatedAs(results, name) && RecordsNamingAnywhere(name) == 0) {
        Execute(TableRemoveSQL(name, true));
    }
}

void KvDB::WriteResults(KvDBGenericResults& results) {
    WriteTableVersion(results.Name(), results.Version());
    Execute(TableCreateSQL(results, 0, false));

    Korva::Storage::RecordWriter writer(*this, results, 0);
    results.StartRows();
    while (results.NextRow()) {
        writer.Write();
    }
}

bool KvDB::WriteResSet(KvDBResultSets& resultSet) {
    resultSet.SetResSetStatus(SResSet::Unwritten);
    return Transact(*this, resultSet, L"writing", [&] {
        // The register may be missing, and may name a directory that has been dropped.
        Execute(TableCreateSQL(KvDBRegister(), 0, true));
        if (!HasTable(resultSet.Name())) {
            WriteTableVersion(resultSet.Name(), resultSet.Version());
            Execute(TableCreateSQL(resultSet, 0, false));
        }
        if (RemoveResSet(resultSet)) resultSet.SetResSetStatus(SResSet::Deleted);
        if (!resultSet.PrepareHeader(false)) return;

        KvDBGenericResults* results = resultSet.HasResults() ? &ResultsOf(resultSet) : nullptr;
        if (results != nullptr) DropOrphanedResults(*results);
        WriteRecord(resultSet, 0);
        if (results != nullptr) WriteResults(*results);
        resultSet.SetResSetStatus(SResSet::Complete);
    });
}

bool KvDB::ReadResSet(KvDBResultSets& resultSet) {
    try {
        int version = 0;
        ReadTableVersion(resultSet.Name(), version);
        resultSet.SetVersion(version);
        if (!resultSet.PrepareHeader(true) || !ReadRecord(resultSet, true)) return false;

        const bool hasResults = !StoredResultsTableName(resultSet).IsEmpty();
        if (hasResults && !ReadTable(ResultsOf(resultSet), 0, 0)) return false;
        resultSet.SetResSetStatus(SResSet::Complete);
        return true;
    } catch (const sqlite3pp::database_error& error) {
        m_message += FailureReport(L"reading", resultSet, error);
        return false;
    }
}

bool KvDB::DeleteResSet(KvDBResultSets& resultSet) {
    return Transact(*this, resultSet, L"deleting", [&] {
        RemoveResSet(resultSet);
        resultSet.SetResSetStatus(SResSet::Deleted);
    });
}
