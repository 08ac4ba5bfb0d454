// How KvDB writes, reads and deletes a directory record together with its results table.

#include "kvutil/platform/Unicode.h"
#include "kvutil/storage/Database.h"
#include "kvutil/storage/Register.h"
#include "kvutil/storage/private/Errors.h"
#include "kvutil/storage/private/RecordWriter.h"
#include "kvutil/storage/private/SqlText.h"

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

/// Gives whether the file had the set.
bool KvDB::RemoveResSet(KvDBResultSets& resultSet) {
    resultSet.PrepareHeader(true);
    if (!ReadRecord(resultSet, false)) return false;

    const CString resultsTable = StoredResultsTableName(resultSet);
    if (!resultsTable.IsEmpty()) Execute(TableRemoveSQL(resultsTable, true));
    Execute(TableDeleteTableRecSQL(resultSet));
    return true;
}

/// A results table that no directory record names is left over from a directory that was dropped,
/// and makes way for the set that is written now. One that another record names stays, and the
/// write fails.
void KvDB::DropOrphanedResults(KvDBResultSets& resultSet, const CString& resultsTable) {
    if (!HasTable(resultsTable)) return;
    const CString namedBy =
        FormatString(L"SELECT count(*) FROM %s WHERE %s = %s;", resultSet.Name(),
                     resultSet.ResultsTableField(), Korva::Storage::Literal(resultsTable));
    if (CountOf(namedBy) == 0) Execute(TableRemoveSQL(resultsTable, true));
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
        if (results != nullptr) DropOrphanedResults(resultSet, results->Name());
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
