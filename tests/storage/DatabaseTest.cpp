/*
 * Exercises the database layer on a real SQLite file, from plain round trips to failed writes. The
 * fixture's table supplies records through its get callback and collects them through set, while a
 * second connection, file, runs SQL on the same path to show what is really stored or to play
 * another program. The rollback tests first write the loads, then start a large rewrite that fails
 * in some way, and check that contents and version are the earlier ones. The last test follows the
 * shared instance from opening to closing and uses no fixture.
 */
#include <bit>
#include <csignal>
#include <cstdint>
#include <limits>
#include <memory>
#include <stdexcept>

#include "tests/storage/Fixtures.h"

namespace Korva::Testing {
namespace {

using enum KvDBGen::ColumnType;
using KvDBGen::kEssential;
using KvDBGen::kPrimaryKey;
using testing::HasSubstr;

// A member left at its default reads back the same, because Fetch falls back on equal values for
// null: Load{2} is stored with a null Name and Sketch and still compares equal.
struct Load {
    int ref = 0;
    CString name{};
    double force = 0;
    bool live = false;
    Bytes sketch{};

    bool operator==(const Load&) const = default;
};

class Database : public testing::Test {
protected:
    Database() {
        // Record numbers start at 1. A ref of 0 makes the callback decline, and WriteTable then
        // leaves that record out.
        table.get = [this](KvDBTable& record, int number) {
            const Load& load = loads.at(static_cast<std::size_t>(number - 1));
            record.AssignFieldValue(L"Ref", load.ref);
            record.AssignFieldValue(L"Name", load.name);
            record.AssignFieldValue(L"Force", load.force);
            record.AssignFieldValue(L"Live", load.live);
            record.AssignFieldValue(L"Sketch", load.sketch);
            return load.ref != 0;
        };
        table.set = [this](KvDBTable& record) {
            read.push_back(Fetch(record));
            return true;
        };
    }

    static Load Fetch(const KvDBTable& record) {
        Load load;
        record.FetchInt(L"Ref", load.ref, 0);
        record.FetchCString(L"Name", load.name, L"");
        record.FetchDouble(L"Force", load.force, 0);
        record.FetchBool(L"Live", load.live, false);
        record.FetchVBytes(L"Sketch", load.sketch, {});
        return load;
    }

    bool Write() { return database.WriteTable(table, 1, static_cast<int>(loads.size())); }

    // The bounds are primary key values, not record numbers: Read(2, 4) finds just the load with
    // Ref 2, and 0, 0 reads the whole table.
    std::vector<Load> Read(int first = 0, int last = 0) {
        EXPECT_TRUE(database.ReadTable(table, first, last)) << database.TakeMessage();
        // Empties the member while returning its contents, or the next Read would add to the loads
        // of this one.
        return std::exchange(read, {});
    }

    /// Writes the loads, then prepares a newer version whose thousands of records outgrow the
    /// engine's cache, and so reach the file before they are committed.
    void PrepareLargeRewrite(std::function<void(KvDBTable&)> nearTheEnd) {
        // This write leaves version 3 in the register, so a version 4 seen afterwards betrays a
        // rollback that missed the register.
        ASSERT_TRUE(Write());
        table.SetVersion(4);
        // 2000 bytes a record make about 6 MB over 3000 records. The lambda owns its captures
        // because it runs after this method has returned.
        table.get = [nearTheEnd, bulk = Bytes(2000, 7)](KvDBTable& record, int number) {
            record.AssignFieldValue(L"Ref", number);
            record.AssignFieldValue(L"Sketch", bulk);
            if (number == kLarge - 1) nearTheEnd(record);
            return true;
        };
    }

    void ExpectEarlierContents() {
        EXPECT_EQ(Read(), loads);
        EXPECT_EQ(database.TableVersion(L"Loads"), 3);
        EXPECT_EQ(file.Rows("PRAGMA integrity_check"), "ok;");
    }

    static constexpr int kLarge = 3000;

    // Must be declared before database, which takes its path: members are built in this order and
    // destroyed in reverse.
    OtherProgram file;
    HostDatabase database{file.path};
    std::vector<Load> loads = {{1, kAwkward, 0.1, true, {0, 255, 0}}, {2}, {5, L"Snow", -1e300}};
    std::vector<Load> read;
    AdHocTable table{L"Loads",
                     {{L"Ref", Integer, kPrimaryKey},
                      {L"Name", Text},
                      {L"Force", Real},
                      {L"Live", Boolean},
                      {L"Sketch", Blob}}};
};

TEST_F(Database, WritesAnOrdinaryFileAndReadsItBack) {
    ASSERT_TRUE(Write());
    EXPECT_EQ(Read(), loads);
    EXPECT_THAT(Read(2, 4), testing::ElementsAre(loads[1]));

    // An empty text and an empty blob are stored as null, so the second load shows NULL for its
    // name and null as the blob's type; its live flag is a stored 0.
    EXPECT_EQ(file.Rows("SELECT Name, Live, hex(Sketch), typeof(Sketch) FROM Loads WHERE Ref < 3"),
              kAwkwardUtf8 + std::string("|1|00FF00|blob;NULL|0||null;"));
    EXPECT_EQ(file.Rows("SELECT sql FROM sqlite_master WHERE name = 'register'"),
              "CREATE TABLE register ( Module TEXT NOT NULL , DateWritten TEXT , Version INTEGER "
              "NOT NULL , PRIMARY KEY(Module));");
    // datetime() rewrites a time in SQLite's own format, so the comparison yields 1 only if the
    // stamp was already written that way.
    EXPECT_EQ(
        file.Rows("SELECT Module, Version, DateWritten = datetime(DateWritten) FROM register"),
        "Loads|3|1;");
}

TEST_F(Database, ReplacesTheContentsAndSkipsDeclinedRecords) {
    ASSERT_TRUE(Write());
    loads = {{8}, {0}, {9}};
    ASSERT_TRUE(Write());
    EXPECT_EQ(file.Rows("SELECT Ref FROM Loads"), "8;9;");

    // With both bounds at the largest int, a counter stepped past the last record would overflow;
    // the write has to stop after this one.
    constexpr int kLargest = std::numeric_limits<int>::max();
    table.get = [](KvDBTable&, int) { return true; };
    EXPECT_TRUE(database.WriteTable(table, kLargest, kLargest));
}

TEST_F(Database, SplitsRecordsOverSubtablesAndJoinsThemAgain) {
    // _live depends on the Live field: a record gets a row there when the flag is set. Load 1
    // therefore stores its force, while the force of load 5 is dropped and reads back as 0.
    table.Subtables() = {{L"_main", L""}, {L"_live", L"Live"}};
    table.Field(2).subtable = L"_live";
    ASSERT_TRUE(Write());
    // The second write has to replace the two tables and the view that the first one made.
    ASSERT_TRUE(Write());
    EXPECT_EQ(file.Rows("SELECT * FROM Loads_live"), "1|0.1;");
    loads[2].force = 0;
    EXPECT_EQ(Read(), loads);

    // The view has the key twice, and the columns in another order than the fields.
    table.AssignFieldValue(L"Ref", 1);
    ASSERT_TRUE(database.ReadRecord(table, false));
    EXPECT_EQ(Fetch(table), loads[0]);

    table.Subtable(1).second = L"Dead";
    EXPECT_FALSE(Write());
    EXPECT_THAT(
        database.TakeMessage(),
        HasSubstr("Table Loads subtable _live dependentfield Dead - not found or not bool."));
}

TEST_F(Database, ChangesBetweenAPlainAndASplitLayout) {
    const std::vector<KvDBTable::SubtableEntry> plain = {{L"", L""}};
    const std::vector<KvDBTable::SubtableEntry> split = {{L"_main", L""}, {L"_live", L"Live"}};
    // Going back to plain matters as much as splitting: Loads is a table in one layout and a view
    // in the other, and SQLite refuses to drop a view with DROP TABLE or a table with DROP VIEW.
    for (const auto* layout : {&plain, &split, &plain}) {
        table.Subtables() = *layout;
        table.Field(2).subtable = layout == &split ? L"_live" : L"";
        ASSERT_TRUE(Write()) << database.TakeMessage();
        // Only live loads have a force in the split layout.
        std::vector<Load> expected = loads;
        if (layout == &split) expected[2].force = 0;
        EXPECT_EQ(Read(), expected);
        EXPECT_EQ(file.Rows("SELECT type FROM sqlite_master WHERE name = 'Loads'"),
                  layout == &split ? "view;" : "table;");
    }
}

TEST_F(Database, NamesThatDifferOnlyInCaseAreOneTable) {
    AdHocTable lower(L"loads", {{L"Ref", Integer, kPrimaryKey}});
    lower.get = [](KvDBTable& record, int number) {
        record.AssignFieldValue(L"Ref", number);
        return true;
    };
    ASSERT_TRUE(database.WriteTable(lower, 1, 2));
    EXPECT_EQ(database.TableVersion(L"Loads"), 3);
    EXPECT_TRUE(database.TableExist(L"LOADS"));

    ASSERT_TRUE(Write());
    EXPECT_EQ(file.Rows("SELECT Module, Version FROM register"), "Loads|3;");
    EXPECT_EQ(database.TableVersion(L"loads"), 3);

    // A file that has a row for each spelling: the name's own one holds.
    file.Run("INSERT INTO register VALUES ('LOADS', NULL, 7)");
    int version = 0;
    EXPECT_TRUE(database.ReadTableVersion(L"LOADS", version));
    EXPECT_EQ(version, 7);
    // Neither Loads nor LOADS is an exact match for lOADS, so nothing decides between the two rows
    // and the call throws.
    EXPECT_THAT([&] { database.ReadTableVersion(L"lOADS", version); },
                FailsWith("Table 'lOADS' is represented 2 times in register."));
}

TEST_F(Database, AnyNameCanBeWrittenAgainAndRead) {
    const char* const names[] = {"[Load Cases]", "Load \"Cases\"", "O'Neil", "Order", "1st", "a]b"};
    for (const char* name : names) {
        const CString wide = Platform::FromUtf8(name);
        // Subtable names are appended to the table's own, so Order is stored as "Order main" and
        // "Order [more]", joined under the name Order. The text field goes to the second.
        AdHocTable odd(wide, {{L"Ref [-]", Integer, kPrimaryKey}, {L"Name \"x\" 'y'", Text}},
                       {{L" main", L""}, {L" [more]", L""}});
        odd.Field(1).subtable = L" [more]";
        odd.get = [&](KvDBTable& record, int number) {
            record.AssignFieldValue(L"Ref [-]", number);
            record.AssignFieldValue(L"Name \"x\" 'y'", CString(L"n") + wide);
            return true;
        };
        std::vector<CString> texts;
        odd.set = [&](KvDBTable& record) {
            CString text;
            record.FetchCString(L"Name \"x\" 'y'", text, L"");
            texts.push_back(text);
            return true;
        };
        for (int again = 0; again < 2; ++again) {
            ASSERT_TRUE(database.WriteTable(odd, 1, 2)) << name << database.TakeMessage();
        }
        int version = 0;
        EXPECT_TRUE(database.ReadTableVersion(wide, version)) << name;
        EXPECT_EQ(version, 3) << name;
        ASSERT_TRUE(database.ReadTable(odd, 0, 0)) << name << database.TakeMessage();
        EXPECT_THAT(texts, testing::ElementsAre(L"n" + wide, L"n" + wide)) << name;

        odd.AssignFieldValue(L"Ref [-]", 2);
        ASSERT_TRUE(database.ReadRecord(odd, false)) << name;
        int ref = 0;
        EXPECT_TRUE(odd.FetchInt(L"Ref [-]", ref, 0));
        EXPECT_EQ(ref, 2);
    }
    // A keyword that the engine takes for a name stays as it was written, and so do statements
    // that files hold already.
    AdHocTable plain(L"Desc", {{L"Key", Integer, kPrimaryKey}});
    plain.get = [](KvDBTable& record, int) {
        record.AssignFieldValue(L"Key", 1);
        return true;
    };
    ASSERT_TRUE(database.WriteTable(plain, 1, 1));
    EXPECT_EQ(
        file.Rows(
            "SELECT sql FROM sqlite_master WHERE name IN ('Desc', 'Order main') ORDER BY name"),
        "CREATE TABLE Desc ( Key INTEGER NOT NULL , PRIMARY KEY(Key));"
        "CREATE TABLE \"Order main\" ( \"Ref [-]\" INTEGER NOT NULL , PRIMARY "
        "KEY(\"Ref [-]\"));");

    // As another program sees them.
    EXPECT_EQ(file.Rows("SELECT count(*) FROM \"[Load Cases]\"; "), "2;");
    EXPECT_EQ(file.Rows("SELECT \"Name \"\"x\"\" 'y'\" FROM \"a]b [more]\" WHERE \"Ref [-]\" = 1"),
              "na]b;");
}

TEST_F(Database, ReadsAnotherProgramsLayout) {
    // Differs from the fields in order, case, encoding and columns: Colour is extra and Sketch is
    // absent. The encoding has to be set before the first table exists, as SQLite fixes it then.
    file.Run(
        "PRAGMA encoding = 'UTF-16le'; CREATE TABLE register (Module, Version);"
        "INSERT INTO register VALUES ('Loads', 2);"
        "CREATE TABLE Loads (Colour TEXT, name TEXT, Live BOOLEAN, Force REAL, REF INTEGER);"
        "INSERT INTO Loads VALUES ('red', 'é\U0001D6FC', 5, '', 4)");
    // The pair D835 DEFC is U+1D6FC, the character inserted above. The empty text in Force reads
    // as 0, and the 5 in Live as true.
    const Load expected{4, L"é\xD835\xDEFC", 0, true};
    table.set = [&](KvDBTable& record) {
        EXPECT_EQ(record.Version(), 2);
        read.push_back(Fetch(record));
        record.Message() += L"Colour\n";
        return true;
    };
    EXPECT_THAT(Read(), testing::ElementsAre(expected));
    EXPECT_EQ(database.TakeMessage(),
              "The following data are not recognised and have not been read:\nColour\n"
              "Use the 'Tidy Database' command to delete unrecognised data.\n");

    // Leaves a blob in the record. The file has no Sketch column to overwrite it, so the read
    // itself must clear the field.
    table.AssignFieldValue(L"Sketch", loads[0].sketch);
    ASSERT_TRUE(database.ReadRecord(table, true));
    EXPECT_EQ(Fetch(table), expected) << "the blob of the earlier record must go";

    table.Field(4).flags = kEssential;
    EXPECT_FALSE(database.ReadTable(table, 0, 0));
    EXPECT_EQ(database.TakeMessage(),
              "ERROR: while reading 'Loads' table:\n\t\"ERROR while reading 'Loads' table: "
              "essential field 'Sketch' not found.\"\n");
}

/// One record of a column of every type, compared to the bit.
struct Sample {
    int whole = 0;
    double real = 0;
    bool flag = false;
    std::wstring text{};
    CString when{};
    Bytes bytes{};
    bool spare = false;  ///< whether the untyped column came back with a value

    // With == a lost sign of zero would go unnoticed, since -0.0 == 0.0, and a NaN would not even
    // equal itself; comparing the 64 bits avoids both.
    bool operator==(const Sample& other) const {
        return whole == other.whole &&
               std::bit_cast<std::uint64_t>(real) == std::bit_cast<std::uint64_t>(other.real) &&
               flag == other.flag && text == other.text && when == other.when &&
               bytes == other.bytes && spare == other.spare;
    }
};

TEST_F(Database, EveryColumnTypeReadsBackAsItWasWritten) {
    constexpr double kLargest = std::numeric_limits<double>::max();
    constexpr double kTiniest = std::numeric_limits<double>::denorm_min();
    // The texts " 007 " and "1e3" look like numbers but must come back unchanged, blanks included.
    // The reals reach from the smallest denormal to the largest finite value and an infinity,
    // where a detour through decimal text could lose bits.
    const std::vector<Sample> samples = {
        {std::numeric_limits<int>::min(), -1e-300, true, kAwkward, L"2026-12-29 15:46:00", {0}},
        {std::numeric_limits<int>::max(), kTiniest, false, L" 007 ", L"x", Bytes(100'000, 0)},
        {-1, kLargest, true, std::wstring(10'000, L'\xFFFD'), L"\xD83D\xDE00", {255, 0, 1}},
        {0, 1.0 / 3, false, L"1e3", L"", {}},
        {2, -std::numeric_limits<double>::infinity(), true, L"\n\t", L"NULL", {7}},
    };
    AdHocTable all(L"Samples", {{L"Ref", Integer, kPrimaryKey},
                                {L"Whole", Integer},
                                {L"Real", Real},
                                {L"Flag", Boolean},
                                {L"Text", Text},
                                {L"Stamp", DateTime},
                                {L"Bytes", Blob},
                                {L"Spare", None}});
    all.get = [&](KvDBTable& record, int number) {
        const Sample& sample = samples.at(static_cast<std::size_t>(number - 1));
        record.AssignFieldValue(L"Ref", number);
        record.AssignFieldValue(L"Whole", sample.whole);
        record.AssignFieldValue(L"Real", sample.real);
        record.AssignFieldValue(L"Flag", sample.flag);
        record.AssignFieldValue(L"Text", sample.text);
        record.AssignFieldValue(L"Stamp", sample.when);
        record.AssignFieldValue(L"Bytes", sample.bytes);
        // A field of type None is not stored, which is why the samples expect spare to stay false
        // although a number is assigned.
        record.AssignFieldValue(L"Spare", number);
        return true;
    };
    std::vector<Sample> read;
    const auto fetch = [](const KvDBTable& record) {
        Sample sample;
        std::wstring spare;
        // The fallbacks here differ from sample values, so a field that came back null shows: -7
        // occurs in no sample, and a fallback of true exposes a lost false.
        record.FetchInt(L"Whole", sample.whole, -7);
        record.FetchDouble(L"Real", sample.real, -7);
        record.FetchBool(L"Flag", sample.flag, true);
        record.FetchString(L"Text", sample.text, L"");
        record.FetchCString(L"Stamp", sample.when, L"");
        record.FetchVBytes(L"Bytes", sample.bytes, {});
        sample.spare = record.FetchString(L"Spare", spare, L"");
        return sample;
    };
    all.set = [&](KvDBTable& record) {
        read.push_back(fetch(record));
        return true;
    };
    ASSERT_TRUE(database.WriteTable(all, 1, static_cast<int>(samples.size())))
        << database.TakeMessage();
    ASSERT_TRUE(database.ReadTable(all, 0, 0)) << database.TakeMessage();
    EXPECT_EQ(read, samples);

    all.AssignFieldValue(L"Ref", 3);
    ASSERT_TRUE(database.ReadRecord(all, false));
    EXPECT_EQ(fetch(all), samples[2]);
}

TEST_F(Database, AValueThatIsNotANumberOfTheFieldsKindIsNull) {
    // Rows pair with the expected text in order. 4294967297 is 2^32 + 1 and would turn into 1 if
    // cut to 32 bits; it must be null, as must 2.5 and '5 mm'. For Live a nonzero number is true,
    // so 0.5 and 2 both give 1, while the text 'yes' is null.
    file.Run(R"(CREATE TABLE register (Module, Version); INSERT INTO register VALUES ('Loads', 3);
        CREATE TABLE Loads (Ref INTEGER, Name TEXT, Force REAL, Live BOOLEAN, Sketch BLOB);
        INSERT INTO Loads (Ref, Force, Live) VALUES
            (1, 'n/a', 'yes'), (2, '1,5', 0.5), (3, '12 mm', ''), (4.0, ' 2.5 ', '1'),
            (4294967297, x'01', 2), (2.5, 7, NULL), ('5 mm', 1e400, -0.0), ('-6', '-1e-3', 0))");
    std::string text;
    table.set = [&](KvDBTable& record) {
        int ref = 0;
        double force = 0;
        bool live = false;
        text += (record.FetchInt(L"Ref", ref, 0) ? std::to_string(ref) : "null") + '|';
        text += (record.FetchDouble(L"Force", force, 0) ? std::to_string(force) : "null") + '|';
        text += (record.FetchBool(L"Live", live, false) ? std::to_string(live) : "null") + ';';
        return true;
    };
    ASSERT_TRUE(database.ReadTable(table, 0, 0)) << database.TakeMessage();
    EXPECT_EQ(text,
              "1|null|null;2|null|1;3|null|null;4|2.500000|1;null|null|1;null|7.000000|null;"
              "null|inf|0;-6|-0.001000|0;");
}

TEST_F(Database, SeesColumnsThatAnotherProgramHasChanged) {
    ASSERT_TRUE(Write());
    // Done through the other connection after this one has used the table, so a remembered list of
    // columns would be out of date.
    file.Run("ALTER TABLE Loads DROP COLUMN Name");
    EXPECT_THAT(Read(5, 5), testing::ElementsAre(Load{5, L"", -1e300}));
}

TEST_F(Database, ReadRecordWantsExactlyOneWholeRecord) {
    ASSERT_TRUE(Write());
    const auto readRecord = [&] { return database.ReadRecord(table, false); };
    // No load has Ref 3. A missing record is an ordinary false, whereas a null in an essential
    // field and an ambiguous key throw.
    table.AssignFieldValue(L"Ref", 3);
    EXPECT_FALSE(readRecord());

    table.AssignFieldValue(L"Ref", 2);
    table.set = [](KvDBTable&) { return false; };
    EXPECT_FALSE(database.ReadRecord(table, true));

    table.Field(1).flags = kEssential;
    EXPECT_THAT(readRecord, FailsWith("ERROR while reading 'Loads' table: null value in essential "
                                      "field 'Name'."));
    // A null key cannot single out one of the three loads, and the call throws rather than settle
    // for the first.
    table.NullFieldValues();
    EXPECT_THAT(readRecord,
                FailsWith("ERROR while reading 'Loads' table: duplication of primary key values."));
}

TEST_F(Database, ABlobOutlivesItsQueryAndItsTable) {
    ASSERT_TRUE(Write());
    auto first = std::make_unique<AdHocTable>(table);
    first->AssignFieldValue(L"Ref", 1);
    ASSERT_TRUE(database.ReadRecord(*first, false));
    const AdHocTable copy = *first;
    // The blob's bytes must belong to the record: by the time copy is read, the table object that
    // fetched them and the rows in the file are both gone.
    first.reset();
    ASSERT_TRUE(database.WriteTable(table, 0, 0));
    EXPECT_EQ(Fetch(copy), loads[0]);
}

TEST_F(Database, RegisterAndTablesMustAgree) {
    EXPECT_THAT([&] { database.TableExist(L"Loads"); }, FailsWith("no such table: register"));
    ASSERT_TRUE(Write());
    EXPECT_TRUE(database.TableExist(L"Loads"));
    EXPECT_FALSE(database.TableExist(kAwkward));

    int version = 0;
    database.WriteTableVersion(kAwkward, 9);
    EXPECT_TRUE(database.ReadTableVersion(kAwkward, version));
    EXPECT_EQ(version, 9);

    const auto loadsVersion = [&] { database.TableVersion(L"Loads"); };
    // Bounds of 0 and 0 remove the table but leave its register row, which is the mismatch checked
    // next.
    ASSERT_TRUE(database.WriteTable(table, 0, 0));
    EXPECT_THAT(loadsVersion, FailsWith("Version set in register for non-existent table 'Loads'."));
    file.Run(
        "CREATE TABLE Loads (a); DROP TABLE register; CREATE TABLE register (Module, Version)");
    EXPECT_THAT(loadsVersion, FailsWith("Version not set in register for table 'Loads'."));
    file.Run("INSERT INTO register VALUES ('Loads', 1), ('Loads', 2)");
    EXPECT_THAT(loadsVersion, FailsWith("Table 'Loads' is represented 2 times in register."));
    for (const char* version : {"'2 beta'", "2.5", "4294967298", "NULL"}) {
        file.Run(std::string("DELETE FROM register; INSERT INTO register VALUES ('Loads', ") +
                 version + ")");
        EXPECT_THAT(loadsVersion,
                    FailsWith("Version of table 'Loads' in register is not a whole number."))
            << version;
    }
}

TEST_F(Database, ABrokenConstraintRollsBack) {
    PrepareLargeRewrite([](KvDBTable& record) { record.AssignFieldValue(L"Ref", 1); });
    EXPECT_FALSE(database.WriteTable(table, 1, kLarge));
    EXPECT_EQ(database.TakeMessage(),
              "ERROR: while writing 'Loads' table:\n\t\"UNIQUE constraint failed: Loads.Ref\"\n");
    ExpectEarlierContents();
}

TEST_F(Database, AFullDatabaseRollsBack) {
    PrepareLargeRewrite([](KvDBTable&) {});
    // With pages of 4096 bytes this allows about 0.4 MB, well short of the 6 MB to be written.
    database.execute("PRAGMA max_page_count = 100");
    EXPECT_FALSE(database.WriteTable(table, 1, kLarge));
    EXPECT_THAT(database.TakeMessage(), HasSubstr("database or disk is full"));
    ExpectEarlierContents();
}

TEST_F(Database, AHostExceptionRollsBackAndPassesOn) {
    // A text in a Real field makes boost::bad_get pass through WriteTable instead of becoming a
    // message, so the rollback has to happen while the exception unwinds.
    PrepareLargeRewrite([](KvDBTable& record) { record.AssignFieldValue(L"Force", L"heavy"); });
    EXPECT_THROW(database.WriteTable(table, 1, kLarge), boost::bad_get);
    ExpectEarlierContents();
}

TEST_F(Database, AKilledProcessLosesNothing) {
    PrepareLargeRewrite([](KvDBTable&) { std::raise(SIGKILL); });
    // The write runs in a child process with its own connection. SIGKILL cannot be caught, so no
    // destructor rolls back there; the next reader has to do it from the journal left on disk.
    EXPECT_EXIT(HostDatabase(file.path).WriteTable(table, 1, kLarge),
                testing::KilledBySignal(SIGKILL), "");
    // Shows that uncommitted pages did reach the file, without which the test would prove little.
    // It comes before the next read, which undoes them and shortens the file again.
    ASSERT_GT(std::filesystem::file_size(Platform::ToNativePath(file.path)), 1'000'000u);
    ExpectEarlierContents();
}

TEST_F(Database, AReaderThatBlocksTheCommitRollsItBack) {
    PrepareLargeRewrite([](KvDBTable&) {});
    // Inside a transaction the SELECT keeps its shared lock until END. Two records fit the cache,
    // so the writer meets that lock at its commit.
    file.Run("BEGIN; SELECT * FROM Loads");
    EXPECT_FALSE(database.WriteTable(table, 1, 2));
    EXPECT_THAT(database.TakeMessage(), HasSubstr("database is locked"));
    file.Run("END");
    ExpectEarlierContents();
}

TEST_F(Database, ReportsAFileThatCannotBeUsed) {
    // Takes the host by value, so passing database hands over an unconnected copy, while a
    // temporary is constructed in place and keeps its connection. Messages of both failures pile
    // up until TakeMessage returns them together.
    const auto expectFailure = [&](HostDatabase host, const std::string& why) {
        EXPECT_FALSE(host.WriteTable(table, 1, 3));
        EXPECT_FALSE(host.ReadTable(table, 0, 0));
        EXPECT_EQ(host.TakeMessage(), "ERROR: while writing 'Loads' table:\n\t\"" + why +
                                          "\"\nERROR: while reading 'Loads' table:\n\t\"" + why +
                                          "\"\n");
    };
    ASSERT_TRUE(Write());
    expectFailure(database, "no database is connected");  // a copy
    expectFailure(HostDatabase(ScratchPath(L"no folder/data.db")), "unable to open database file");

    file.Run("BEGIN EXCLUSIVE");
    expectFailure(HostDatabase(file.path), "database is locked");
    file.Run("END");

    // From here on the file is changed in ways that are not undone, so the checks that need it
    // whole come first.
    file.MakeReadOnly();
    HostDatabase readOnly(file.path);
    EXPECT_TRUE(readOnly.ReadTable(table, 0, 0));
    EXPECT_FALSE(readOnly.WriteTable(table, 1, 3));
    EXPECT_THAT(readOnly.TakeMessage(), HasSubstr("attempt to write a readonly database"));

    file.CutShort();
    expectFailure(HostDatabase(file.path), "database disk image is malformed");
    file.Overwrite();
    expectFailure(HostDatabase(file.path), "file is not a database");
}

TEST(SharedDatabase, LivesFromOpeningToClosing) {
    const CString path = ScratchPath(L"é.db");
    const auto notInitialised = FailsWith<std::runtime_error>("ERROR: database not initialised");
    EXPECT_THAT([] { KvDB::GetDatabase(); }, notInitialised);
    EXPECT_THAT([&] { KvDB::GetDatabase(path); },
                FailsWith<std::runtime_error>(Platform::ToUtf8(path) + " not found"));
    const std::unique_ptr<KvDB> own(KvDB::_GetDatabase(":memory:"));
    EXPECT_FALSE(KvDB::IsInitialised());

    const auto first = KvDB::GetDatabaseEx(path);
    EXPECT_EQ(KvDB::GetDatabase(L"ignored"), first);
    EXPECT_EQ(KvDB::num_instances(), 2);

    KvDB::ResetDatabase(path);
    EXPECT_NE(KvDB::GetDatabase(), first);
    KvDB::CloseDatabase();
    // Closing brings the count to 0 although own and first are still held, and first can still be
    // written to afterwards.
    EXPECT_EQ(KvDB::num_instances(), 0);
    EXPECT_THAT([] { KvDB::GetDatabase(); }, notInitialised);
    EXPECT_TRUE(first->WriteTableVersion(L"Loads", 1));

    // This call wants an existing file; GetDatabaseEx has created it by now, so what failed at the
    // start succeeds.
    EXPECT_NE(KvDB::GetDatabase(path), nullptr);
    KvDB::CloseDatabase();
}

}  // namespace
}  // namespace Korva::Testing
