// How KvDB moves records between the host's tables and the file.

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "kvutil/platform/Unicode.h"
#include "kvutil/storage/Database.h"
#include "kvutil/storage/private/Errors.h"
#include "kvutil/storage/private/FieldValues.h"
#include "kvutil/storage/private/RecordWriter.h"
#include "kvutil/storage/private/SqlText.h"
#include "kvutil/storage/private/StoredNumbers.h"

using Korva::Platform::FromUtf8;
using Korva::Platform::ToUtf8;
using Korva::Storage::IntOf;
using Korva::Storage::RealOf;
using Korva::Storage::RecordWriter;
using Korva::Storage::Store;
using Korva::Storage::ThrowDatabaseError;
using KvDBGen::ColumnType;
using KvDBGen::SField;
using Row = sqlite3pp::query::row;

namespace {

// The blob pointer and size are cleared apart from the value, so that no field still points into
// the row that was read before.
void ClearRecord(KvDBTable& table) {
    table.NullFieldValues();
    for (SField& field : table.Fields()) {
        field.blobData = nullptr;
        field.blobSize = 0;
    }
}

/// A text or blob of no bytes counts as null.
bool IsNullOrEmpty(sqlite3_value* stored, int type) {
    // Asking for the length of a number would turn it into text, which is slow.
    return type == SQLITE_NULL ||
           (type != SQLITE_INTEGER && type != SQLITE_FLOAT && sqlite3_value_bytes(stored) == 0);
}

/// Reads a column into a cleared field. What is not a number of the field's kind stays null: a
/// text that is no number, a whole number beyond `int`, a fraction in an integer field.
void ReadValue(const Row& row, int column, SField& field) {
    // The type is asked before anything else, because the later calls for text, blob or length may
    // convert the value in place, and SQLite leaves the type undefined after a conversion.
    sqlite3_value* stored = row.get_value(column);
    if (IsNullOrEmpty(stored, sqlite3_value_type(stored))) return;
    switch (field.type) {
        case ColumnType::Boolean:
            // A stored 2 or 0.5 gives true and 0 gives false. Without a number the field stays
            // null, which is not the same as false.
            if (const auto number = RealOf(stored)) Store(field.value, *number != 0);
            break;
        case ColumnType::Integer:
            if (const auto number = IntOf(stored)) Store(field.value, *number);
            break;
        case ColumnType::Real:
            if (const auto number = RealOf(stored)) Store(field.value, *number);
            break;
        case ColumnType::Text:
        case ColumnType::DateTime: {
            const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(stored));
            // A text can have bytes and still begin with a zero byte, which passes the length
            // check above but reads as empty. The pointer is null when the engine has no memory
            // for the conversion.
            if (text != nullptr && *text != '\0') Store(field.value, FromUtf8(text));
            break;
        }
        case ColumnType::Blob:
            // The pointer is fetched before the size, since fetching it may convert the value and
            // so change its length. No bytes are copied: the field borrows them from the current
            // row.
            field.blobData = static_cast<const unsigned char*>(sqlite3_value_blob(stored));
            field.blobSize = sqlite3_value_bytes(stored);
            break;
        case ColumnType::None:
            break;
    }
}

/// Moves the field's blob out of the engine's row, which is about to go.
void KeepBlob(SField& field) {
    // Fields of other types leave here too, as ReadValue gives them no blob. The size needs no
    // change below, because the copy has the same length.
    const auto bytes = field.Blob();
    if (bytes.empty()) return;
    field.blobCopy = std::make_shared<std::vector<unsigned char>>(bytes.begin(), bytes.end());
    field.blobData = field.blobCopy->data();
}

// Columns are paired by name, so their order in the file does not matter. A column without a field
// is skipped, and a field without a column stays null, to be caught by RequireEssentialValues if
// it is required.
void ReadRowByName(const sqlite3pp::query& query, const Row& row, KvDBTable& table) {
    ClearRecord(table);
    for (int column = 0; column < query.column_count(); ++column) {
        const int index = table.Column(FromUtf8(query.column_name(column)));
        if (index < 0) continue;
        SField& field = table.Field(static_cast<std::size_t>(index));
        ReadValue(row, column, field);
        KeepBlob(field);
    }
}

/// Whether the current record has a row in the subtable.
bool HasRowIn(const KvDBTable& table, std::size_t subtable) {
    const auto& [suffix, dependentField] = table.Subtable(subtable);
    bool hasRow = true;
    // Without a dependent field the subtable gets a row for each record. With one, that Boolean
    // decides record by record, and a missing or non-Boolean field ends the write instead of
    // dropping rows unnoticed.
    if (!dependentField.IsEmpty() && !table.FetchBool(dependentField, hasRow, false)) {
        ThrowDatabaseError(L"Table %s subtable %s dependentfield %s - not found or not bool.",
                           table.Name(), suffix, dependentField);
    }
    return hasRow;
}

// Compares the host's definition with the columns found in the file, before a row is read, so a
// missing essential column is reported even for a table without rows.
void RequireEssentialColumns(const KvDBTable& definition, const KvDBTable& stored) {
    for (const SField& field : definition.Fields()) {
        if (field.IsRequired() && stored.Column(field.name) < 0) {
            ThrowDatabaseError(L"ERROR while reading '%s' table: essential field '%s' not found.",
                               definition.Name(), field.name);
        }
    }
}

void RequireEssentialValues(const KvDBTable& table) {
    for (const SField& field : table.Fields()) {
        if (field.IsRequired() && field.IsNull()) {
            ThrowDatabaseError(
                L"ERROR while reading '%s' table: null value in essential field '%s'.",
                table.Name(), field.name);
        }
    }
}

}  // namespace

void KvDB::DropTableOrView(const CString& name) {
    // The kinds are collected first and the query ends with its block, because SQLite refuses to
    // drop a table while a SELECT is still running on the connection.
    std::vector<CString> kinds;
    {
        sqlite3pp::query found(
            *this, ToUtf8(FormatString(L"SELECT type FROM sqlite_master WHERE name = %s COLLATE "
                                       L"NOCASE AND type IN ('table', 'view');",
                                       Korva::Storage::Literal(name))));
        for (const Row row : found) {
            kinds.emplace_back(FromUtf8(row.get_text(0)));
        }
    }
    for (const CString& kind : kinds) {
        // The kind has to be known, as DROP TABLE fails on a view and DROP VIEW on a table.
        Execute(kind == L"view" ? ViewRemoveSQL(name, true) : TableRemoveSQL(name, true));
    }
}

void KvDB::WriteRecord(KvDBTable& table, std::size_t subtable) {
    RecordWriter(*this, table, subtable).Write();
}

void KvDB::WriteRecords(KvDBTable& table, int first, int last) {
    std::vector<RecordWriter> writers;
    for (std::size_t subtable = 0; subtable < table.NumSubtable(); ++subtable) {
        // The table comes before its writer, since SQLite can prepare an INSERT only for a table
        // that exists. IF NOT EXISTS is left out: WriteTable has just dropped these names, so one
        // that is still taken is an error.
        Execute(TableCreateSQL(table, subtable, false));
        writers.emplace_back(*this, table, subtable);
    }
    // The counter is wide so that `last` may be the largest int.
    for (std::int64_t record = first; record <= last; ++record) {
        // Get loads the host's record into the fields that the writers read. A record that it
        // declines is skipped and the loop goes on.
        if (!table.Get(static_cast<int>(record))) continue;
        // Subtable 0 is written first, so the row that the foreign keys of the others refer to is
        // there before them.
        for (std::size_t subtable = 0; subtable < writers.size(); ++subtable) {
            if (HasRowIn(table, subtable)) writers[subtable].Write();
        }
    }
}

bool KvDB::WriteTable(KvDBTable& table, int first, int last) {
    try {
        sqlite3pp::transaction transaction(*this);
        // The table may have been written in the other layout: plain, or split and joined by a
        // view of its name.
        for (const KvDBTable::SubtableEntry& subtable : table.Subtables()) {
            DropTableOrView(table.Name() + subtable.first);
        }
        DropTableOrView(table.Name());

        // A range that starts below 1 counts as empty as well: 0 to 5 drops the table and writes
        // nothing, just as 1 to 0 does.
        if (first >= 1 && last >= first) {
            // The version is written in the same transaction as the records, so a rollback takes
            // back both.
            WriteTableVersion(table.Name(), table.Version());
            WriteRecords(table, first, last);
            Execute(ViewCreateSQL(table, false));
        }
        transaction.commit();
        return true;
    } catch (const sqlite3pp::database_error& error) {
        m_message.AppendFormat(L"ERROR: while writing '%s' table:\n\t\"%hs\"\n", table.Name(),
                               error.what());
        return false;
    }
}

void KvDB::GetRecordValues(KvDBTable& table, sqlite3pp::query& query,
                           sqlite3pp::query::query_iterator& row) {
    ClearRecord(table);
    std::vector<SField>& fields = table.Fields();
    // Pairing is by position, so the shorter side sets the limit: with 5 columns and 3 fields the
    // last 2 columns are ignored, and with 3 columns and 5 fields the last 2 fields stay null.
    const int count = std::min(query.column_count(), static_cast<int>(fields.size()));
    for (int column = 0; column < count; ++column) {
        ReadValue(*row, column, fields[static_cast<std::size_t>(column)]);
    }
}

bool KvDB::ReadRecord(KvDBTable& table, bool check) {
    int version = 0;
    ReadTableVersion(table.Name(), version);
    table.SetVersion(version);
    table.MapColumns();

    // The key values go into the SQL text here, before ReadRowByName clears the fields they come
    // from. Null keys do not narrow the search, so with only null keys each row of the table is
    // selected.
    sqlite3pp::query query(*this, ToUtf8(TableSelectFieldsInTableRecSQL(table, L"*")));
    int count = 0;
    // The loop does not stop at the first match, as only a full pass shows whether the key values
    // are ambiguous.
    for (const Row row : query) {
        ReadRowByName(query, row, table);
        if (!check || table.Set()) ++count;
    }
    if (count == 0) return false;
    if (count > 1) {
        ThrowDatabaseError(L"ERROR while reading '%s' table: duplication of primary key values.",
                           table.Name());
    }
    RequireEssentialValues(table);
    return true;
}

bool KvDB::ReadTable(KvDBTable& table, int first, int last) {
    try {
        // The clone takes on the file's columns below, while the host's table keeps its own
        // definition, against which the essential columns are checked.
        const std::unique_ptr<KvDBTable> stored(table.Clone());
        int version = 0;
        ReadTableVersion(table.Name(), version);
        stored->SetVersion(version);

        sqlite3pp::query query(
            *this, ToUtf8(TableSelectFieldsInRangeSQL(table.Name(), L"*", first, last)));
        // The first step comes first: only then does the engine notice that another connection
        // has changed the columns.
        auto row = query.begin();
        stored->DefineFromDB(query);
        stored->MapColumns();
        RequireEssentialColumns(table, *stored);

        // The iterator already stands on the first row, so the loop must not begin the query
        // again. Records handed to Set before a failure are not taken back.
        for (; row != query.end(); ++row) {
            GetRecordValues(*stored, query, row);
            stored->Set();
        }
        // Messages that the clone gathered are passed on as a report, but the read still counts as
        // successful.
        if (!stored->Message().IsEmpty()) {
            m_message += L"The following data are not recognised and have not been read:\n" +
                         stored->Message() +
                         L"Use the 'Tidy Database' command to delete unrecognised data.\n";
        }
        return true;
    } catch (const sqlite3pp::database_error& error) {
        m_message.AppendFormat(L"ERROR: while reading '%s' table:\n\t\"%hs\"\n", table.Name(),
                               error.what());
        return false;
    }
}
