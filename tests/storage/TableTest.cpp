/*
 * Checks how a `KvDBTable` keeps the values of its fields and finds them by name, and the SQL text
 * that `KvDB` builds from a table's definition. The `Table` cases assign values and fetch them
 * back, through the map from names to field indexes or through look-ups that a derived table
 * overrides. The `SqlText` cases compare whole statements, so spaces and punctuation count as
 * well. Most of them need no database, since definitions and values live in the table object.
 */
#include "tests/storage/Fixtures.h"

namespace Korva::Testing {
namespace {

using enum KvDBGen::ColumnType;
using KvDBGen::kEssential;
using KvDBGen::kPrimaryKey;

// Gives a new table each time, so a case may change its fields freely. It has one field of each
// type used here, and `Ref` alone must have a value.
AdHocTable Bolts() {
    return {L"Bolts",
            {{L"Ref", Integer, kPrimaryKey},
             {L"Name", Text},
             {L"Size", Real},
             {L"Tight", Boolean},
             {L"Photo", Blob}}};
}

TEST(Table, FetchesWhatWasAssignedWhateverTheCaseOfTheName) {
    AdHocTable table = Bolts();
    // The zero in the middle shows that the bytes are kept by length and not as a text that ends
    // there.
    const Bytes photo = {1, 0, 2};
    table.AssignFieldValue(L"ref", 7);
    table.AssignFieldValue(L"NAME", L"M20");
    table.AssignFieldValue(L"Photo", photo);
    // Assigning to a name that the table lacks is passed over without an error and adds no field,
    // as the last fetch of this case shows.
    table.AssignFieldValue(L"Unknown", 1.5);

    int ref = 0;
    std::wstring name;
    Bytes bytes;
    EXPECT_TRUE(table.FetchInt(L"REF", ref, -1));
    EXPECT_EQ(ref, 7);
    EXPECT_TRUE(table.FetchString(L"Name", name, L"none"));
    EXPECT_EQ(name, L"M20");
    EXPECT_TRUE(table.FetchVBytes(L"Photo", bytes, {}));
    EXPECT_EQ(bytes, photo);

    double real = 0;
    // A value is fetched as the type it was assigned with: the integer 7 is not converted to a
    // double. An unknown name is no error; it gives false and the default.
    EXPECT_THROW(table.FetchDouble(L"Ref", real, 0), boost::bad_get);
    EXPECT_FALSE(table.FetchDouble(L"Unknown", real, 2.5));
    EXPECT_EQ(real, 2.5);
}

TEST(Table, EmptyTextsAndBlobsAreNull) {
    AdHocTable table = Bolts();
    table.AssignFieldValue(L"Name", L"M20");
    // Assigning an empty text clears the M20 set before, so the fetch returns false and hands out
    // the default.
    table.AssignFieldValue(L"Name", CString());
    table.AssignFieldValue(L"Photo", Bytes());

    CString name;
    Bytes bytes;
    EXPECT_FALSE(table.FetchCString(L"Name", name, L"none"));
    EXPECT_EQ(name, L"none");
    EXPECT_FALSE(table.FetchVBytes(L"Photo", bytes, {9}));
    EXPECT_EQ(bytes, Bytes{9});
}

TEST(Table, RequiredFieldsMustHaveValues) {
    const AdHocTable table = Bolts();
    int ref = 0;
    // A key must have a value even though it lacks the flag `kEssential`, so the default of 0 is
    // not used.
    EXPECT_THAT([&] { table.FetchInt(L"Ref", ref, 0); },
                FailsWith("Table Bolts field Ref - NULL in essential field."));
    // The flags that the caller passes in decide here: a field wanted as essential must exist,
    // while in the fetches above an unknown name just gives false.
    KvDBGen::SField wanted{.flags = kEssential};
    EXPECT_THAT([&] { table.FindValidField(L"Grade", wanted); },
                FailsWith("Table Bolts field Grade - not found."));
}

TEST(Table, FetchesThroughTheHostsOwnLookUp) {
    struct Renamed : AdHocTable {
        Renamed() : AdHocTable(Bolts()) {}
        // Sends every look-up to "Name", so fetching "Ref" must give M20 and not the 7 stored
        // there. That proves that the fetch goes through the virtual call.
        bool FindField(const CString& /*name*/, KvDBGen::SField& field) const override {
            return AdHocTable::FindField(L"Name", field);
        }
    } table;
    table.AssignFieldValue(L"Ref", 7);
    table.AssignFieldValue(L"Name", L"M20");
    CString text;
    EXPECT_TRUE(table.FetchCString(L"Ref", text, L""));
    EXPECT_EQ(text, L"M20");
}

/// The names that a host fetches, in its order, as "name=index" with the index that `Column` gives.
std::string Columns(const KvDBTable& table, const std::vector<CString>& names, int rounds = 2) {
    // The same names are asked for in the same order a second time, so an answer kept from the
    // first round must still be right.
    std::string text;
    for (int round = 0; round < rounds; ++round) {
        for (const CString& name : names) {
            text += Platform::ToUtf8(name) + '=' + std::to_string(table.Column(name)) + ' ';
        }
    }
    return text;
}

TEST(Table, LooksUpNamesAsTheMapHasThemWhateverTheOrder) {
    AdHocTable table(L"Twice",
                     {{L"A", Integer}, {L"B", Integer}, {L"a", Integer}, {L"C", Integer}});
    // "A" and "a" are one name, which the later field takes.
    EXPECT_EQ(Columns(table, {L"A", L"B", L"a", L"C"}), "A=2 B=1 a=2 C=3 A=2 B=1 a=2 C=3 ");
    // Another order, another case and an unknown name in between must not shift the answers; the
    // unknown one gives -1.
    EXPECT_EQ(Columns(table, {L"C", L"b", L"D", L"A"}), "C=3 b=1 D=-1 A=2 C=3 b=1 D=-1 A=2 ");

    // A map changed by hand, or fields changed without mapping them again, are taken as they are.
    table.Map()[L"Alias"] = 0;
    table.Map().erase(L"B");
    table.Map()[L"C"] = 1;
    EXPECT_EQ(Columns(table, {L"A", L"B", L"C", L"Alias"}),
              "A=2 B=-1 C=1 Alias=0 A=2 B=-1 C=1 Alias=0 ");
    // The map still has the old names, and "B" was erased from it above, so neither name is found
    // until `MapColumns` runs.
    table.Field(1).name = L"Renamed";
    EXPECT_EQ(Columns(table, {L"B", L"Renamed"}, 1), "B=-1 Renamed=-1 ");
    // Mapping anew builds the map from the fields alone: "Renamed" appears at 1, and the alias
    // added by hand is gone.
    table.MapColumns();
    EXPECT_EQ(Columns(table, {L"B", L"Renamed", L"Alias"}),
              "B=-1 Renamed=1 Alias=-1 B=-1 Renamed=1 Alias=-1 ");

    // A reference to the map kept from before the mapping still changes it.
    AdHocTable kept(L"Kept", {{L"A", Integer}, {L"B", Integer}});
    KvDBTable::ColumnMap& map = kept.Map();
    // Must refill the same map object and not put another in its place, or `map` would refer to
    // one that is no longer used.
    kept.MapColumns();
    EXPECT_EQ(Columns(kept, {L"A", L"B"}), "A=0 B=1 A=0 B=1 ");
    map[L"B"] = 0;
    EXPECT_EQ(Columns(kept, {L"A", L"B"}), "A=0 B=0 A=0 B=0 ");

    // A copy has a map of its own; an assigned table keeps its own.
    AdHocTable copy = kept;
    copy.MapColumns();
    map[L"A"] = 1;
    EXPECT_EQ(Columns(copy, {L"A", L"B"}), "A=0 B=1 A=0 B=1 ");
    copy = table;
    EXPECT_EQ(Columns(copy, {L"Renamed", L"C"}), "Renamed=1 C=3 Renamed=1 C=3 ");
    // Assignment takes over the contents of the other map, but the object that `map` refers to
    // stays, so setting C to 0 through it still works.
    kept = table;
    map[L"C"] = 0;
    EXPECT_EQ(Columns(kept, {L"Renamed", L"C"}), "Renamed=1 C=0 Renamed=1 C=0 ");
}

TEST(Table, FetchesThroughEveryLookUpThatAHostOverrides) {
    // Each finds "Name" under "Label" too, in its own way.
    struct OwnMap : AdHocTable {
        // The base class is built before `own` exists, so the map is filled in the body. "Label"
        // shares index 1 with "Name".
        OwnMap() : AdHocTable(Bolts()) { own = {{L"Ref", 0}, {L"Name", 1}, {L"Label", 1}}; }
        ColumnMap& Map() override { return own; }
        const ColumnMap& Map() const override { return own; }
        ColumnMap own;
    };
    struct OwnColumn : AdHocTable {
        OwnColumn() : AdHocTable(Bolts()) {}
        int Column(const CString& name) const override {
            return name == L"Label" ? 1 : AdHocTable::Column(name);
        }
    };
    /// "Label" and "Label1" to "Label6" each fetch the one below, which is "Name" for "Label1".
    struct OwnField : AdHocTable {
        OwnField() : AdHocTable(Bolts()) {}
        bool FindValidField(const CString& name, KvDBGen::SField& field) const override {
            // "Label" counts as depth 6 and fetches "Label5", which fetches "Label4", and so on to
            // "Label1", which fetches "Name". One fetch thus runs inside another several levels
            // deep, and each must keep its own name and field.
            if (name.Left(5) != L"Label") return AdHocTable::FindValidField(name, field);
            const int depth = name == L"Label" ? 6 : name.GetAt(5) - L'0';
            static const wchar_t* const kBelow[] = {L"Name",   L"Label1", L"Label2", L"Label3",
                                                    L"Label4", L"Label5", L"Label6"};
            CString below;
            if (!FetchCString(kBelow[depth - 1], below, L"")) return false;
            field.value = below.str();
            // The name that was lent to this call stays as it was.
            return name.Left(5) == L"Label";
        }
    };
    OwnMap ownMap;
    OwnColumn ownColumn;
    OwnField ownField;
    // The fetches go through the base class, and the second round repeats them after anything the
    // first may have kept.
    for (KvDBTable* table : std::initializer_list<KvDBTable*>{&ownMap, &ownColumn, &ownField}) {
        table->AssignFieldValue(L"Ref", 7);
        table->AssignFieldValue(L"Name", L"M20");
        for (int round = 0; round < 2; ++round) {
            int ref = 0;
            std::wstring label;
            EXPECT_TRUE(table->FetchInt(L"Ref", ref, 0));
            EXPECT_TRUE(table->FetchString(L"Label", label, L""));
            EXPECT_EQ(ref, 7);
            EXPECT_EQ(label, L"M20");
        }
    }
}

TEST(Table, TakesItsDefinitionFromAQuery) {
    HostDatabase database(L":memory:");
    database.execute("CREATE TABLE T (a boolean, b Integer, c REAL, é text, e BLOB, f INT)");
    AdHocTable table = Bolts();
    // Types are taken from the declared ones, whatever their case. INT is not among the known
    // names and `1 + 1` has no declared type, so both become `None`. The fields and flags of the
    // earlier definition are replaced.
    ASSERT_TRUE(table.DefineFromDB(sqlite3pp::query(database, "SELECT *, 1 + 1 FROM T")));
    // The new names can be looked up once they are mapped; after that "Ref" is unknown.
    table.MapColumns();

    std::vector<KvDBGen::ColumnType> types;
    for (const KvDBGen::SField& field : table.Fields()) {
        types.push_back(field.type);
        EXPECT_EQ(field.flags, 0u);
    }
    EXPECT_THAT(types, testing::ElementsAre(Boolean, Integer, Real, Text, Blob, None, None));
    EXPECT_EQ(table.Column(L"é"), 3);
    EXPECT_EQ(table.Column(L"Ref"), -1);
}

TEST(SqlText, DescribesASplitTable) {
    // A field belongs to the part that its suffix names, without regard to case: "_POINT" goes to
    // "_point". Fields without a suffix go to the first part, while the key fields are repeated in
    // all parts, where they refer back to the first. The constraint of the table appears in the
    // first part alone.
    AdHocTable table(L"Load",
                     {{L"Ref", Integer, kPrimaryKey},
                      {L"Lot", DateTime, kPrimaryKey},
                      {L"Name", Text, kEssential, L"UNIQUE"},
                      {L"Spare", None},
                      {L"Force", Real, 0, L"DEFAULT 0", L"_POINT"}},
                     {{L"_main", L""}, {L"_point", L""}});
    table.Constr() = L"CHECK (Ref > 0)";

    EXPECT_EQ(KvDB::TableCreateSQL(table, 0, false),
              L"CREATE TABLE Load_main ( Ref INTEGER NOT NULL , Lot TEXT NOT NULL , Name TEXT NOT "
              L"NULL UNIQUE, Spare  , PRIMARY KEY(Ref, Lot), CHECK (Ref > 0));");
    EXPECT_EQ(KvDB::TableCreateSQL(table, 1, true),
              L"CREATE TABLE IF NOT EXISTS Load_point ( Ref INTEGER NOT NULL , Lot TEXT NOT NULL , "
              L"Force REAL DEFAULT 0, PRIMARY KEY(Ref, Lot), FOREIGN KEY(Ref) REFERENCES "
              L"Load_main(Ref), FOREIGN KEY(Lot) REFERENCES Load_main(Lot));");
    EXPECT_EQ(KvDB::TableInsertSQL(table, 1),
              L"INSERT INTO Load_point ( Ref, Lot, Force) VALUES ( :Ref, :Lot, :Force);");
    EXPECT_EQ(KvDB::ViewCreateSQL(table, true),
              L"CREATE VIEW IF NOT EXISTS Load AS SELECT * FROM Load_main LEFT OUTER JOIN "
              L"Load_point ON Load_main.Ref = Load_point.Ref AND Load_main.Lot = Load_point.Lot;");
    // A table that is not split needs no view to join its parts.
    EXPECT_EQ(KvDB::ViewCreateSQL(Bolts(), false), L"");
}

TEST(SqlText, SelectsOnTheKeysThatCanBeCompared) {
    AdHocTable table = Bolts();
    for (KvDBGen::SField& field : table.Fields()) {
        field.flags = kPrimaryKey;
    }
    // A real number is not used to find a record, so with `Size` alone there is no condition. The
    // select then takes all records, while the delete gives no statement.
    table.AssignFieldValue(L"Size", 1.5);
    EXPECT_EQ(KvDB::TableSelectFieldsInTableRecSQL(table, L"*"), L"SELECT * FROM Bolts;");
    EXPECT_EQ(KvDB::TableDeleteTableRecSQL(table), L"") << "this would delete every record";

    // Keys without a value, here `Photo`, are left out, and so is `Size`. The quote in the text is
    // doubled and true is written as 1.
    table.AssignFieldValue(L"Ref", -4);
    table.AssignFieldValue(L"Name", L"it's");
    table.AssignFieldValue(L"Tight", true);
    EXPECT_EQ(KvDB::TableDeleteTableRecSQL(table),
              L"DELETE FROM Bolts WHERE Ref = -4 AND Name = 'it''s' AND Tight = 1;");
}

TEST(SqlText, NamesTablesAndRanges) {
    // Both ends of a range belong to it. A range that starts at 0 or ends before it starts adds no
    // condition, so "5 to 4" selects everything and not nothing.
    const std::pair<CString, const wchar_t*> cases[] = {
        {KvDB::TableRemoveSQL(L"a'b", true), L"DROP TABLE IF EXISTS 'a''b'"},
        {KvDB::ViewRemoveSQL(L"V", false), L"DROP VIEW 'V'"},
        {KvDB::TableSelectAllSQL(L"T"), L"SELECT * FROM T;"},
        {KvDB::TableSelectFieldsInRangeSQL(L"T", L"a, b", 3, 7),
         L"SELECT a, b FROM T WHERE Ref >= 3 AND Ref <= 7;"},
        {KvDB::TableSelectFieldsInRangeSQL(L"T", L"*", 0, 10), L"SELECT * FROM T;"},
        {KvDB::TableSelectFieldsInRangeSQL(L"T", L"*", 5, 4), L"SELECT * FROM T;"},
    };
    for (const auto& [actual, expected] : cases) {
        EXPECT_EQ(actual, expected);
    }
}

TEST(SqlText, FindsTheSchemaOfATable) {
    OtherProgram file;
    file.Run("CREATE TABLE T (a UNIQUE); CREATE INDEX I ON T (a); CREATE TEMP TABLE Tmp (b)");
    EXPECT_EQ(file.Rows(Platform::ToUtf8(KvDB::GetTableSchemaSQL(L"t%"))),
              "CREATE TABLE T (a UNIQUE);CREATE TABLE Tmp (b);CREATE INDEX I ON T (a);");
}

}  // namespace
}  // namespace Korva::Testing
