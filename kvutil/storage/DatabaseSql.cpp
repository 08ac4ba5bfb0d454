// The SQL texts of KvDB. The engine stores a CREATE statement as it is written, so even the
// blanks are part of the file format.

#include <vector>

#include "kvutil/storage/Database.h"
#include "kvutil/storage/private/SqlText.h"

using Korva::Storage::Identifier;
using Korva::Storage::Join;
using Korva::Storage::Literal;
using KvDBGen::ColumnType;
using KvDBGen::SField;

namespace {

/// As SQL, as every name below.
CString SubtableName(const KvDBTable& table, std::size_t subtable) {
    // Name and suffix are joined before quoting. Quoted one by one, a name that needs quotes would
    // leave its suffix outside them.
    return Identifier(table.Name() + table.Subtable(subtable).first);
}

// The pointers lead into the table's own fields and hold only while that list is unchanged. CREATE
// and INSERT both take their columns from here, in the same order.
std::vector<const SField*> FieldsOf(const KvDBTable& table, std::size_t subtable) {
    std::vector<const SField*> fields;
    for (const SField& field : table.Fields()) {
        if (table.IncludeField(field, subtable)) fields.push_back(&field);
    }
    return fields;
}

std::vector<CString> KeysOf(const KvDBTable& table, std::size_t subtable) {
    std::vector<CString> names;
    for (const SField* field : FieldsOf(table, subtable)) {
        if (field->IsKey()) names.push_back(Identifier(field->name));
    }
    return names;
}

const wchar_t* IfNotExists(bool wanted) {
    return wanted ? L"IF NOT EXISTS " : L"";
}

CString DropSQL(const wchar_t* kind, const CString& name, bool ifExists) {
    // The name is written as a string literal, which SQLite also accepts where a name is expected,
    // as in DROP TABLE IF EXISTS 'Loads'.
    return FormatString(L"DROP %s %s%s", kind, ifExists ? L"IF EXISTS " : L"", Literal(name));
}

/// The key's value as SQL; empty for a type that is not compared.
CString KeyValue(const SField& key) {
    // The value must hold the type that the field declares, or boost::get throws boost::bad_get.
    // Real and blob keys fall to the default and so add no condition.
    switch (key.type) {
        case ColumnType::Boolean:
            return boost::get<bool>(key.value) ? L"1" : L"0";
        case ColumnType::Integer:
            return FormatString(L"%d", boost::get<int>(key.value));
        case ColumnType::Text:
        case ColumnType::DateTime:
            return Literal(boost::get<std::wstring>(key.value));
        default:
            return {};
    }
}

/// The WHERE clause for the current key values; empty when they give no condition.
CString WhereKeysMatch(const KvDBTable& table) {
    std::vector<CString> conditions;
    for (const SField& field : table.Fields()) {
        // A null key is left out because "= NULL" matches no row in SQL. With Id 7 and a null Name
        // the clause is just " WHERE Id = 7", which may match several records.
        if (!field.IsKey() || field.IsNull()) continue;
        const CString value = KeyValue(field);
        if (!value.IsEmpty()) conditions.push_back(Identifier(field.name) + L" = " + value);
    }
    return conditions.empty() ? CString() : L" WHERE " + Join(conditions, L" AND ");
}

}  // namespace

// KvDB::IsCreatedAs compares this text with the statement kept in the file, so a change of a
// single blank here makes it take existing results tables for foreign ones.
CString KvDB::TableCreateSQL(const KvDBTable& table, std::size_t subtable, bool ifNotExists) {
    std::vector<CString> columns;
    for (const SField* field : FieldsOf(table, subtable)) {
        columns.push_back(FormatString(L" %s %s %s%s", Identifier(field->name),
                                       Korva::Storage::WordOfType(field->type),
                                       field->IsRequired() ? L"NOT NULL " : L"", field->extra));
    }
    CString sql = FormatString(L"CREATE TABLE %s%s (%s", IfNotExists(ifNotExists),
                               SubtableName(table, subtable), Join(columns, L","));

    const std::vector<CString> keys = KeysOf(table, subtable);
    if (!keys.empty()) sql.AppendFormat(L", PRIMARY KEY(%s)", Join(keys, L", "));

    if (subtable == 0) {
        // The table's own constraints go into subtable 0 only, whether or not the table is split.
        if (!table.Constr().IsEmpty()) sql += L", " + table.Constr();
    } else if (!table.Subtable(subtable).first.IsEmpty()) {
        for (const CString& key : keys) {
            sql.AppendFormat(L", FOREIGN KEY(%s) REFERENCES %s(%s)", key, SubtableName(table, 0),
                             key);
        }
    }
    return sql + L");";
}

CString KvDB::TableInsertSQL(const KvDBTable& table, std::size_t subtable) {
    std::vector<CString> columns;
    std::vector<CString> parameters;
    // Both lists grow in one loop, so each parameter stands at the place of its column. As the
    // columns are named, their order in the file's table does not matter.
    for (const SField* field : FieldsOf(table, subtable)) {
        columns.push_back(L" " + Identifier(field->name));
        parameters.push_back(L" " + Korva::Storage::Parameter(field->name));
    }
    return FormatString(L"INSERT INTO %s (%s) VALUES (%s);", SubtableName(table, subtable),
                        Join(columns, L","), Join(parameters, L","));
}

// For subtables Loads_A and Loads_B with the key Id the text is: CREATE VIEW Loads AS SELECT *
// FROM Loads_A LEFT OUTER JOIN Loads_B ON Loads_A.Id = Loads_B.Id; The outer join keeps records
// that have no row in Loads_B, and shows nulls for its columns.
CString KvDB::ViewCreateSQL(const KvDBTable& table, bool ifNotExists) {
    if (table.NumSubtable() < 2) return {};

    const CString main = SubtableName(table, 0);
    CString sql = FormatString(L"CREATE VIEW %s%s AS SELECT * FROM %s", IfNotExists(ifNotExists),
                               Identifier(table.Name()), main);
    for (std::size_t subtable = 1; subtable < table.NumSubtable(); ++subtable) {
        const CString joined = SubtableName(table, subtable);
        sql += L" LEFT OUTER JOIN " + joined;
        // The first key of a subtable follows ON and the later ones AND, so the word starts afresh
        // for each join.
        const wchar_t* link = L"ON";
        for (const CString& key : KeysOf(table, subtable)) {
            sql.AppendFormat(L" %s %s.%s = %s.%s", link, main, key, joined, key);
            link = L"AND";
        }
    }
    return sql + L';';
}

CString KvDB::TableRemoveSQL(const CString& name, bool ifExists) {
    return DropSQL(L"TABLE", name, ifExists);
}

CString KvDB::ViewRemoveSQL(const CString& name, bool ifExists) {
    return DropSQL(L"VIEW", name, ifExists);
}

CString KvDB::TableSelectAllSQL(const CString& name) {
    return FormatString(L"SELECT * FROM %s;", Identifier(name));
}

CString KvDB::TableSelectFieldsInRangeSQL(const CString& name, const CString& fields, int first,
                                          int last) {
    // The fields are inserted as they stand, so the caller passes finished SQL such as * or names
    // already quoted.
    CString sql = FormatString(L"SELECT %s FROM %s", fields, Identifier(name));
    // The range 3 to 5 gives "WHERE Ref >= 3 AND Ref <= 5". ReadResSet passes 0 and 0 to get the
    // whole table, which then needs no column Ref.
    if (first > 0 && last >= first) {
        sql.AppendFormat(L" WHERE Ref >= %d AND Ref <= %d", first, last);
    }
    return sql + L';';
}

CString KvDB::TableSelectFieldsInTableRecSQL(const KvDBTable& table, const CString& fields) {
    return FormatString(L"SELECT %s FROM %s%s;", fields, Identifier(table.Name()),
                        WhereKeysMatch(table));
}

CString KvDB::TableDeleteTableRecSQL(const KvDBTable& table) {
    const CString where = WhereKeysMatch(table);
    // Without a condition the statement would empty the whole table, so none is given.
    // RemoveResSet calls this after ReadRecord, and the key values are then those read from the
    // file.
    return where.IsEmpty() ? CString()
                           : FormatString(L"DELETE FROM %s%s;", Identifier(table.Name()), where);
}

// Views do not count, so a split table gives 0 for its own name, which belongs to the view, and 1
// for the name of a subtable.
CString KvDB::TableCountSQL(const CString& name) {
    return FormatString(
        L"SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = %s COLLATE NOCASE;",
        Literal(name));
}

// In LIKE, % and _ are wildcards, so Loads_A also finds LoadsXA. Indexes that the engine makes by
// itself have no SQL and drop out. Sorting by the second letter of the type puts tables (a) before
// views (i), indexes (n) and triggers (r), so that the statements can be run in this order.
CString KvDB::GetTableSchemaSQL(const CString& name) {
    return FormatString(
        L"SELECT sql FROM (SELECT * FROM sqlite_master UNION ALL SELECT * FROM sqlite_temp_master)"
        L" WHERE tbl_name LIKE %s AND type != 'meta' AND sql NOT NULL"
        L" AND name NOT GLOB 'sqlite_*' ORDER BY substr(type, 2, 1), name;",
        Literal(name));
}
