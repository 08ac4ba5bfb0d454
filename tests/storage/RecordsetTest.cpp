#include <cmath>
#include <type_traits>

#include "kvutil/storage/Recordset.h"
#include "tests/storage/Fixtures.h"

namespace Korva::Testing {
namespace {

class Bolts : public CSQLiteRecordset {
public:
    Bolts() {
        SetItem(0, L"Name", FieldType::Text, &name);
        SetItem(1, L"Count", FieldType::Integer, &count);
        SetItem(3, L"Size", FieldType::Real, &size);  // slot 2 stays unbound
        SetItem(4, L"Photo", FieldType::Blob, &photo);
        SetItem(5, L"Beyond", FieldType::Integer, &count);
        SetItem(2, CString(L'x', 100), FieldType::Integer, &count);
    }
    const wchar_t* TableName() override { return table; }
    int ColumnCount() override { return 5; }

    bool Add(const CString& newName, int newCount) {
        EXPECT_TRUE(AddNew());
        name = newName;
        count = newCount;
        size = 0.5;
        return Update();
    }

    const wchar_t* table = L"Bolt list";
    CString name;
    int count = 0;
    double size = 0;
    DB_BLOB photo;
};

static_assert(!std::is_copy_constructible_v<Bolts> && !std::is_copy_assignable_v<Bolts>);

class Recordset : public testing::Test {
protected:
    void OpenWith(const std::string& columns, const std::string& rows, bool readOnly = false) {
        file.Run("CREATE TABLE [Bolt list] (" + columns + "); INSERT INTO [Bolt list] VALUES " +
                 rows);
        ASSERT_TRUE(bolts.Open(file.path, readOnly));
        ASSERT_TRUE(bolts.Query());
    }

    void OpenThree() {
        OpenWith("Name UNIQUE, Count, Size, Photo",
                 "('a', 1, 1.5, x'01'), ('b', 2, NULL, NULL), ('c', 3, 3.5, NULL)");
    }

    std::string Rows(const std::string& columns) {
        return file.Rows("SELECT " + columns + " FROM [Bolt list] ORDER BY ROWID");
    }

    OtherProgram file;
    Bolts bolts;
};

TEST_F(Recordset, CreatesATableAndKeepsEveryKindOfValue) {
    ASSERT_TRUE(bolts.Create(file.path));
    EXPECT_TRUE(bolts.IsBOF() && bolts.IsEOF());
    EXPECT_EQ(bolts.CurrentPos(), 1);
    EXPECT_EQ(file.Rows("SELECT sql FROM sqlite_master"),
              "CREATE TABLE [Bolt list] ( [Name] TEXT,[Count] INT,[Size] DOUBLE,[Photo] "
              "LongBinary);");

    ASSERT_TRUE(bolts.Add(L"", 0));
    ASSERT_TRUE(bolts.Add(kAwkward, -7));
    EXPECT_EQ(bolts.CurrentPos(), 2);
    ASSERT_TRUE(bolts.Edit());
    bolts.photo.Assign(Bytes{0, 200});
    ASSERT_TRUE(bolts.Update());
    EXPECT_EQ(Rows("Name, Count, Size, quote(Photo)"),
              std::string("|0|0.5|NULL;") + kAwkwardUtf8 + "|-7|0.5|X'00C8';");
    EXPECT_TRUE(bolts.Compact());

    Bolts again;
    ASSERT_TRUE(again.Create(file.path)) << "the table is there already";
    ASSERT_TRUE(again.MoveLast());
    EXPECT_EQ(again.name, kAwkward);
    EXPECT_EQ(Bytes(again.photo.data, again.photo.data + again.photo.size), (Bytes{0, 200}));
}

TEST_F(Recordset, WalksTheFilteredRecordsInOrder) {
    OpenThree();
    bolts.SetFilter(L"Count > 1");
    bolts.SetSort(L"Name DESC");
    EXPECT_EQ(bolts.GetSQL(true, true, true),
              L"SELECT ROWID FROM [Bolt list] WHERE Count > 1 ORDER BY Name DESC");
    ASSERT_TRUE(bolts.Query());
    EXPECT_EQ(bolts.GetQueryCount(), 2);
    EXPECT_EQ(bolts.name, L"c");
    EXPECT_EQ(bolts.photo.data, nullptr);
    EXPECT_FALSE(bolts.MovePrev());
    EXPECT_FALSE(bolts.Move(0));

    EXPECT_TRUE(bolts.MoveNext());
    EXPECT_TRUE(std::isnan(bolts.size));
    EXPECT_TRUE(bolts.MoveNext());
    EXPECT_TRUE(bolts.IsEOF());
    EXPECT_EQ(bolts.name, L"b");
    EXPECT_FALSE(bolts.MoveNext() || bolts.Edit() || bolts.Delete());
    EXPECT_TRUE(bolts.MovePrev());
    EXPECT_EQ(bolts.CurrentPos(), 2);
}

TEST_F(Recordset, DeletesAndSetsSingleItems) {
    OpenThree();
    EXPECT_TRUE(bolts.SetOneItem(L"Name", kAwkward, 3));
    EXPECT_TRUE(bolts.SetOneItem(L"Count", L"9", -1));
    EXPECT_FALSE(bolts.SetOneItem(L"Count] = 0, [Name", L"x", 1));
    EXPECT_FALSE(bolts.SetOneItem(L"Grade", L"x", 1));
    EXPECT_FALSE(bolts.SetOneItem(L"Name", L"b", 1)) << "the name is taken";

    ASSERT_TRUE(bolts.Move(2) && bolts.Delete() && bolts.Move(2));
    EXPECT_EQ(bolts.name, L"");
    EXPECT_EQ(bolts.GetCount(), 3);
    EXPECT_EQ(bolts.ReadCount(), 2);
    EXPECT_EQ(Rows("Name, Count"), std::string("a|9;") + kAwkwardUtf8 + "|3;");
}

TEST_F(Recordset, AChangeToARecordThatIsGoneFails) {
    OpenThree();
    ASSERT_TRUE(bolts.Move(2) && bolts.Edit());
    file.Run("DELETE FROM [Bolt list] WHERE Name = 'b'");
    bolts.count = 20;
    EXPECT_FALSE(bolts.Update());
    EXPECT_FALSE(bolts.SetOneItem(L"Count", L"9", -1));
    EXPECT_FALSE(bolts.Delete());
    EXPECT_EQ(Rows("Name, Count"), "a|1;c|3;");
}

TEST_F(Recordset, ARecordWhoseRowidWentToAnotherIsNeverWrittenOver) {
    OpenThree();
    ASSERT_TRUE(bolts.Move(3));
    // Another connection deletes the last record, and a new one takes its rowid.
    file.Run("DELETE FROM [Bolt list] WHERE Name = 'c'");
    file.Run("INSERT INTO [Bolt list] (Name, Count) VALUES ('new', 99)");
    ASSERT_TRUE(bolts.Edit());
    bolts.count = 20;
    EXPECT_FALSE(bolts.Update());
    EXPECT_FALSE(bolts.SetOneItem(L"Count", L"9", -1));
    EXPECT_FALSE(bolts.Delete());
    EXPECT_EQ(Rows("Name, Count"), "a|1;b|2;new|99;");

    // A record changed by another connection is not written over either, until it is read again.
    ASSERT_TRUE(bolts.Move(2));
    file.Run("UPDATE [Bolt list] SET Count = 7 WHERE Name = 'b'");
    ASSERT_TRUE(bolts.Edit());
    EXPECT_FALSE(bolts.Update());
    ASSERT_TRUE(bolts.Move(2) && bolts.Edit());
    bolts.count = 8;
    EXPECT_TRUE(bolts.Update());
    EXPECT_TRUE(bolts.SetOneItem(L"Count", L"9", -1));
    EXPECT_TRUE(bolts.Delete());
    EXPECT_EQ(Rows("Name, Count"), "a|1;new|99;");
}

TEST_F(Recordset, StaysPutWhileEditingOrAdding) {
    OpenThree();
    ASSERT_TRUE(bolts.Move(2));
    for (const auto start : {&Bolts::Edit, &Bolts::AddNew}) {
        ASSERT_TRUE((bolts.*start)());
        EXPECT_FALSE(bolts.MoveNext() || bolts.MovePrev() || bolts.MoveFirst() ||
                     bolts.MoveLast() || bolts.Move(1));
        EXPECT_FALSE(bolts.Edit() || bolts.AddNew() || bolts.Delete() || bolts.Compact());
        EXPECT_EQ(bolts.CurrentPos(), 2);
        bolts.EditCancel();
    }
    EXPECT_TRUE(bolts.Update()) << "EditCancel does not end an addition";
    EXPECT_FALSE(bolts.Update());
}

TEST_F(Recordset, NeverWritesOneRecordOverAnother) {
    OpenThree();
    EXPECT_FALSE(bolts.Add(L"b", 50));
    EXPECT_EQ(bolts.GetCount(), 3);
    ASSERT_TRUE(bolts.Edit() && bolts.Update());

    ASSERT_TRUE(bolts.Move(3) && bolts.Edit() && bolts.Query() && bolts.Update());
    ASSERT_TRUE(bolts.Edit() && bolts.Update());

    file.Run("BEGIN EXCLUSIVE");
    EXPECT_FALSE(bolts.MoveNext());
    EXPECT_FALSE(bolts.Edit());
    file.Run("END");
    ASSERT_TRUE(bolts.Edit() && bolts.Update());
    EXPECT_EQ(Rows("Name, Count"), "a|1;b|2;c|3;");
}

/// Two tables of bolts and nuts, with gaps among the rowids of both.
class Compacting : public Recordset {
protected:
    void Fill(const std::string& autoVacuum) {
        file.Run("PRAGMA auto_vacuum = " + autoVacuum + R"(;
            CREATE TABLE [Bolt list] (Name, Count, Size, Photo);
            CREATE TABLE [Nut list] (Name, Count, Size, Photo);
            INSERT INTO [Bolt list] (Name, Photo) VALUES ('a', randomblob(50000)), ('b', NULL);
            INSERT INTO [Nut list] (Name, Count)
                VALUES ('n1', 1), ('n2', 2), ('n3', 3), ('n4', 4), ('n5', 5);
            DELETE FROM [Nut list] WHERE Count = 2;
            DELETE FROM [Bolt list] WHERE Name = 'a')");
        nuts.table = L"Nut list";
        ASSERT_TRUE(bolts.Open(file.path, false) && bolts.Query());
        ASSERT_TRUE(nuts.Open(file.path, false) && nuts.Query() && nuts.Move(3));
        ASSERT_EQ(nuts.name, L"n4");
    }

    /// Edits nut 4 through the list that was read before compacting.
    void ExpectNut4Edited() {
        ASSERT_TRUE(nuts.Edit());
        nuts.count = 40;
        ASSERT_TRUE(nuts.Update());
        EXPECT_EQ(file.Rows("SELECT ROWID, Name, Count FROM [Nut list] ORDER BY ROWID"),
                  "1|n1|1;3|n3|3;4|n4|40;5|n5|5;");
        EXPECT_EQ(file.Rows("SELECT ROWID, Name FROM [Bolt list]"), "2|b;");
    }

    std::string FreePages() { return file.Rows("PRAGMA freelist_count"); }

    Bolts nuts;
};

TEST_F(Compacting, KeepsEveryRowidOfAFileThatCompactsItself) {
    for (const char* mode : {"INCREMENTAL", "FULL"}) {
        SCOPED_TRACE(mode);
        Fill(mode);
        EXPECT_TRUE(bolts.Compact());
        EXPECT_EQ(FreePages(), "0;");
        ExpectNut4Edited();
        bolts.Close();
        nuts.Close();
        file.Run("DROP TABLE [Bolt list]; DROP TABLE [Nut list]; VACUUM");
    }
}

TEST_F(Compacting, RefusesToRenumberAFileWithoutAutoVacuum) {
    Fill("NONE");
    const std::string freePages = FreePages();
    ASSERT_NE(freePages, "0;");
    EXPECT_FALSE(bolts.Compact());
    EXPECT_EQ(FreePages(), freePages);
    ExpectNut4Edited();
}

TEST_F(Compacting, VacuumsAFileWithoutAutoVacuumWhenNoRowidChanges) {
    file.Run(R"(CREATE TABLE Spares (Id INTEGER PRIMARY KEY, Photo);
        INSERT INTO Spares VALUES (1, NULL), (2, randomblob(50000));
        CREATE TABLE Pairs (Left, Right, PRIMARY KEY (Left, Right)) WITHOUT ROWID;
        INSERT INTO Pairs VALUES (2, 1), (5, 1);
        DELETE FROM Pairs WHERE Left = 2;
        UPDATE Spares SET Photo = NULL WHERE Id = 2)");
    OpenWith("Name, Count, Size, Photo", "('a', 1, 0, 0), ('b', 2, 0, 0)");
    ASSERT_NE(FreePages(), "0;");
    file.Run("CREATE TABLE Shadowed (oid, rowid, _rowid_); INSERT INTO Shadowed VALUES (1, 1, 1)");
    EXPECT_FALSE(bolts.Compact()) << "its rowids cannot be seen";
    file.Run("DROP TABLE Shadowed");

    EXPECT_TRUE(bolts.Compact());
    EXPECT_EQ(FreePages(), "0;");
    EXPECT_EQ(file.Rows("PRAGMA auto_vacuum"), "1;") << "it now compacts itself";
    EXPECT_EQ(file.Rows("SELECT Id FROM Spares"), "1;2;");
    EXPECT_EQ(Rows("ROWID, Name"), "1|a;2|b;");
}

TEST_F(Recordset, FollowsAHostThatNamesAnotherTable) {
    OpenThree();
    file.Run("CREATE TABLE Spares AS SELECT 'z' Name, Count, Size, Photo FROM [Bolt list]");
    bolts.table = L"Spares";
    ASSERT_TRUE(bolts.Query());
    EXPECT_EQ(bolts.name, L"z");
}

TEST_F(Recordset, InsertsByNameIntoATableOfAnotherShape) {
    OpenWith("Photo, Size NOT NULL, Count, Name UNIQUE ON CONFLICT IGNORE", "(NULL, 1, 1, 'a')");
    ASSERT_TRUE(bolts.Add(L"b", 2));
    EXPECT_FALSE(bolts.Add(L"b", 3));

    bolts.Close();
    file.Run("ALTER TABLE [Bolt list] ADD Grade DEFAULT 8.8; ALTER TABLE [Bolt list] ADD Maker");
    ASSERT_TRUE(bolts.Open(file.path, false) && bolts.Query());
    ASSERT_TRUE(bolts.Add(L"c", 3));
    EXPECT_FALSE(bolts.Add(L"c", 4));
    EXPECT_EQ(bolts.GetCount(), 3);
    EXPECT_EQ(Rows("Name, Count, Size, Grade"), "a|1|1|8.8;b|2|0.5|8.8;c|3|0.5|8.8;");
}

TEST_F(Recordset, AddsMissingColumnsAndUsesThemAtOnce) {
    OpenWith("COUNT", "(4), (5)");
    EXPECT_EQ(bolts.count, 4) << "a column in another case is not missing";
    ASSERT_TRUE(bolts.Edit());
    bolts.size = 2.5;
    ASSERT_TRUE(bolts.Update() && bolts.Move(1));
    EXPECT_EQ(bolts.size, 2.5);
    EXPECT_EQ(Rows("*"), "4||2.5|NULL;5||0.0|NULL;");
}

TEST_F(Recordset, AnEditWritesOnlyWhatTheHostChanged) {
    // Values that load as something else: beyond 32 bits, a fraction, a text, a blob, a flag word
    // above the largest int, an empty text in a blob column.
    OpenWith("Name TEXT, Count INT, Size DOUBLE, Photo LongBinary",
             "('p', 1099511627776, 'n/a', x'0102'), ('q', 2.5, x'ff', NULL),"
             "('r', 'n/a', 1.5, NULL), ('s', 3000000000, 2.0, '')");
    const std::string stored =
        "'p'|1099511627776|'n/a'|X'0102';'q'|2.5|X'FF'|NULL;'r'|'n/a'|1.5|NULL;"
        "'s'|3000000000|2.0|'';";
    for (; !bolts.IsEOF(); bolts.MoveNext()) {
        ASSERT_TRUE(bolts.Edit());
        EXPECT_TRUE(bolts.Update());
    }
    EXPECT_EQ(Rows("quote(Name), quote(Count), quote(Size), quote(Photo)"), stored);

    for (bolts.MoveFirst(); !bolts.IsEOF(); bolts.MoveNext()) {
        ASSERT_TRUE(bolts.Edit());
        bolts.name = L"changed";
        EXPECT_TRUE(bolts.Update());
        // A second edit starts from what the first wrote.
        ASSERT_TRUE(bolts.Edit());
        EXPECT_TRUE(bolts.Update());
    }
    EXPECT_EQ(Rows("quote(Name), quote(Count), quote(Size), quote(Photo)"),
              "'changed'|1099511627776|'n/a'|X'0102';'changed'|2.5|X'FF'|NULL;"
              "'changed'|'n/a'|1.5|NULL;'changed'|3000000000|2.0|'';");

    ASSERT_TRUE(bolts.MoveFirst() && bolts.Edit());
    bolts.size = 4.5;
    bolts.photo.Assign({});
    ASSERT_TRUE(bolts.Update());
    EXPECT_EQ(Rows("quote(Count), quote(Size), quote(Photo)").substr(0, 25),
              "1099511627776|4.5|NULL;2.");
}

TEST_F(Recordset, ARecordIsComparedAsStoredNotAsLoaded) {
    // A text column that holds a blob, and a number column that holds a text.
    OpenWith("Name TEXT, Count INT, Size, Photo",
             "(x'41ff00', '7 mm', 1.5, NULL), ('b', 2, 2.5, 1)");
    ASSERT_TRUE(bolts.Edit());
    bolts.count = 5;
    ASSERT_TRUE(bolts.Update());
    EXPECT_EQ(Rows("quote(Name), quote(Count)"), "X'41FF00'|5;'b'|2;");
    EXPECT_TRUE(bolts.SetOneItem(L"Size", L"3", -1));
    EXPECT_TRUE(bolts.Delete());
    EXPECT_EQ(Rows("quote(Name), quote(Photo)"), "'b'|1;");
}

TEST_F(Recordset, NoticesAChangeThatTheColumnsCollationCallsEqual) {
    OpenWith("Name TEXT COLLATE NOCASE, Count, Size COLLATE RTRIM, Photo", "('a', 1, 'b', NULL)");
    ASSERT_TRUE(bolts.Edit());
    file.Run("UPDATE [Bolt list] SET Name = 'A', Size = 'b '");
    bolts.name = L"host";
    EXPECT_FALSE(bolts.Update());
    EXPECT_FALSE(bolts.Delete());
    EXPECT_EQ(Rows("Name, quote(Size)"), "A|'b ';");
}

TEST_F(Recordset, FindsItsColumnsAgainAfterAnotherProgramChangesThem) {
    OpenWith("Extra, Name, Count, Size, Photo",
             "('e', 'n1', 4, 12.5, NULL), ('f', 'n2', 5, 13.5, NULL)");
    EXPECT_EQ(bolts.name, L"n1");
    file.Run("ALTER TABLE [Bolt list] DROP COLUMN Extra");
    const auto expectSecond = [&] {
        EXPECT_EQ(bolts.name, L"n2");
        EXPECT_EQ(bolts.count, 5);
        EXPECT_EQ(bolts.size, 13.5);
    };
    // Moving without a query, and querying again.
    ASSERT_TRUE(bolts.Move(2));
    expectSecond();
    ASSERT_TRUE(bolts.Query() && bolts.MoveNext());
    expectSecond();
    ASSERT_TRUE(bolts.Edit() && bolts.Update());
    EXPECT_EQ(Rows("*"), "n1|4|12.5|NULL;n2|5|13.5|NULL;");

    // The same columns in another order, in a table made again.
    file.Run(
        "CREATE TABLE Other (Size, Photo, Count, Name); INSERT INTO Other SELECT Size, Photo, "
        "Count, Name FROM [Bolt list] ORDER BY ROWID; DROP TABLE [Bolt list]; "
        "ALTER TABLE Other RENAME TO [Bolt list]");
    ASSERT_TRUE(bolts.Move(2));
    expectSecond();
    ASSERT_TRUE(bolts.Edit());
    bolts.count = 6;
    ASSERT_TRUE(bolts.Update());
    EXPECT_EQ(Rows("*"), "12.5|NULL|4|n1;13.5|NULL|6|n2;");
}

TEST_F(Recordset, MapsColumnsAddedByOthersSinceItWasOpened) {
    file.Run("CREATE TABLE [Bolt list] (Name); INSERT INTO [Bolt list] VALUES ('a')");
    ASSERT_TRUE(bolts.Open(file.path, false) && bolts.ReadCount() == 1);
    file.Run("ALTER TABLE [Bolt list] ADD Size DEFAULT 2.5");
    ASSERT_TRUE(bolts.Query());
    EXPECT_EQ(bolts.size, 2.5);
    EXPECT_EQ(bolts.count, 0);
}

TEST_F(Recordset, AReadOnlyFileRefusesEveryChange) {
    OpenWith("Count", "(4)", true);
    EXPECT_EQ(bolts.count, 4);
    EXPECT_TRUE(std::isnan(bolts.size));
    ASSERT_TRUE(bolts.Edit());
    EXPECT_FALSE(bolts.Update() || bolts.Add(L"a", 1) || bolts.Delete() || bolts.Compact());
    EXPECT_EQ(Rows("*"), "4;");
}

TEST_F(Recordset, LoadsOnlyNumbersIntoNumbers) {
    OpenWith("Name, Count, Size, Photo", R"(
        ('', 'n/a', 'n/a', 0), ('', '12 mm', '12 mm', 0), ('', ' -3 ', ' 2.5e1 ', 0),
        ('', 4294967297, '1,5', 0), ('', 4294967295, '', 0), ('', 7.0, x'01', 0),
        ('', 7.5, 7, 0), ('', -2147483648, 1e400, 0))");
    std::string loaded;
    for (; !bolts.IsEOF(); bolts.MoveNext()) {
        loaded += std::to_string(bolts.count) + ' ' + std::to_string(bolts.size) + ';';
    }
    EXPECT_EQ(loaded, "0 nan;0 nan;-3 25.000000;0 nan;-1 nan;7 nan;0 7.000000;-2147483648 inf;");
}

TEST_F(Recordset, KeepsItsRowidsAsTheListGrows) {
    ASSERT_TRUE(bolts.Create(L":memory:"));
    constexpr int kMany = 5003;
    for (int count = 1; count <= kMany; ++count) {
        ASSERT_TRUE(bolts.Add(L"", count));
    }
    for (const int position : {1, 4999, 5000, kMany}) {
        ASSERT_TRUE(bolts.Move(position));
        EXPECT_EQ(bolts.count, position);
    }
}

TEST_F(Recordset, AFailedQueryListsNothing) {
    OpenThree();
    const auto expectFailure = [&](const wchar_t* filter, const wchar_t* sort) {
        bolts.SetFilter(filter);
        bolts.SetSort(sort);
        EXPECT_FALSE(bolts.Query());
        EXPECT_EQ(bolts.GetCount(), 0);
    };
    expectFailure(L"Grade = 1", L"");
    expectFailure(L"", L"Grade");
    file.Run("INSERT INTO [Bolt list] (ROWID) VALUES (4294967297)");
    expectFailure(L"", L"");
    file.CutShort();
    expectFailure(L"Count = 1", L"");
}

TEST_F(Recordset, RefusesAFileThatCannotBeUsed) {
    const CString missing = ScratchPath(L"missing.db");
    EXPECT_FALSE(bolts.Open(missing, false));
    EXPECT_FALSE(std::filesystem::exists(Platform::ToNativePath(missing)));
    EXPECT_FALSE(bolts.Create(file.path)) << "not until it is closed";
    EXPECT_FALSE(bolts.Query() || bolts.MoveFirst() || bolts.AddNew() || bolts.ExeSQL(L"SELECT 1"));

    EXPECT_TRUE(bolts.Close());
    file.Overwrite();
    EXPECT_FALSE(bolts.Create(file.path));
    EXPECT_FALSE(bolts.Query());
}

}  // namespace
}  // namespace Korva::Testing
