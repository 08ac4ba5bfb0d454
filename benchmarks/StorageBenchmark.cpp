/*
 * Times a database library against the same work done straight on SQLite, and against itself on a
 * smaller file, so that the results are ratios and not bare times. The table benchmarks share a
 * fixture that holds a hundred thousand records in memory and opens one file for each side; the
 * section benchmarks generate their library with SQL first. Each benchmark sets up its data
 * untimed, then hands two callables to `ReportRatio`, the subject first and the baseline second.
 * Both check their results with `Require` where they can fail, so that a broken run stops and does
 * not report a fast time.
 */
#include <filesystem>
#include <iterator>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "benchmarks/Ratio.h"
#include "kvutil/platform/Path.h"
#include "kvutil/platform/Unicode.h"
#include "kvutil/storage/Database.h"
#include "kvutil/storage/SectionLibrary.h"
#include "tests/storage/SectionSchema.h"

namespace {

using Korva::CSectDB;
using Korva::Benchmarks::ReportRatio;
using Korva::Platform::FromNativePath;
using KvDBGen::ColumnType;

// Throws where an assert would vanish under NDEBUG: callers put the work itself inside the
// argument, so it has to be evaluated in every build.
void Require(bool succeeded) {
    if (!succeeded) throw std::runtime_error("a database operation failed");
}

/// A new folder for one benchmark's files.
class Scratch {
public:
    // `create_directory` returns false for a folder that already exists, so a clash of names
    // throws. The destructor does not run after that, and the other folder keeps its files.
    Scratch() { Require(std::filesystem::create_directory(m_folder)); }
    ~Scratch() { std::filesystem::remove_all(m_folder); }

    std::string File(const std::string& name) const { return m_folder / name; }

private:
    // Initialised before the constructor's body, which creates the folder by this name. The random
    // suffix keeps runs at the same time apart.
    std::filesystem::path m_folder = std::filesystem::temp_directory_path() /
                                     ("kvutil-bench-" + std::to_string(std::random_device()()));
};

// Tables.

constexpr int kRecords = 100'000;

// The order of the members matters: several places fill a node by position, in the order of the
// table's columns.
struct Node {
    int ref = 0;
    std::wstring name;
    double x = 0;
    double y = 0;
    bool fixed = false;
};

// References run from 1 without gaps, which lets `NodeTable::Get` turn a record number into an
// index. Values depend on the reference alone, so every run stores the same data: reference 3
// gives x = 1.11, y = 333.33 and fixed = true.
std::vector<Node> MakeNodes() {
    std::vector<Node> nodes;
    for (int ref = 1; ref <= kRecords; ++ref) {
        nodes.push_back(
            {ref, L"Grid node " + std::to_wstring(ref), ref * 0.37, 1e3 / ref, ref % 3 == 0});
    }
    return nodes;
}

// Connects the vector of nodes to the library: `Get` fills the fields from a node when a table is
// written, and `Set` appends a node from the fields when one is read. The vector belongs to the
// caller and must outlive the table.
class NodeTable : public KvDBTable {
public:
    explicit NodeTable(std::vector<Node>& nodes) : m_nodes(&nodes) { NodeTable::Define(); }

    // The copy takes over the pointer and not the nodes, so a clone appends to the same vector as
    // the table it came from.
    KvDBTable* Clone() const override { return new NodeTable(*this); }

    void Define() override {
        m_name = L"Nodes";
        m_version = 1;
        // The names here are the ones that `Get` and `Set` use, and the order is the one that
        // `InPlace` relies on when it takes fields by index.
        m_fields = {{L"Ref", ColumnType::Integer, KvDBGen::kPrimaryKey},
                    {L"Name", ColumnType::Text},
                    {L"X", ColumnType::Real},
                    {L"Y", ColumnType::Real},
                    {L"Fixed", ColumnType::Boolean}};
        m_subtables = {{L"", L""}};
        MapColumns();
    }

    bool Get(int record) override {
        // Record numbers start at 1 and the vector at 0, so record 1 is node 0. Nothing checks the
        // range: the caller must ask for no more records than there are nodes.
        const Node& node = (*m_nodes)[static_cast<std::size_t>(record - 1)];
        AssignFieldValue(L"Ref", node.ref);
        AssignFieldValue(L"Name", node.name);
        AssignFieldValue(L"X", node.x);
        AssignFieldValue(L"Y", node.y);
        AssignFieldValue(L"Fixed", node.fixed);
        return true;
    }

    bool Set() override {
        // Appends first and then fetches straight into the new element, so no node is copied. The
        // last argument of each fetch is the same value that the member starts with.
        Node& node = m_nodes->emplace_back();
        FetchInt(L"Ref", node.ref, 0);
        FetchString(L"Name", node.name, L"");
        FetchDouble(L"X", node.x, 0);
        FetchDouble(L"Y", node.y, 0);
        FetchBool(L"Fixed", node.fixed, false);
        return true;
    }

private:
    std::vector<Node>* m_nodes;
};

/// The same work straight on the C interface.
class HandWritten {
public:
    explicit HandWritten(const std::string& file) {
        Require(sqlite3_open(file.c_str(), &m_database) == SQLITE_OK);
    }
    ~HandWritten() { sqlite3_close(m_database); }

    void Run(const std::string& sql) {
        Require(sqlite3_exec(m_database, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK);
    }

    // Replaces the whole table in one transaction, so it can be called again and again on the same
    // file. Without the BEGIN, SQLite would commit after every INSERT, and the baseline would
    // mostly measure commits.
    void Write(const std::vector<Node>& nodes) {
        Run("BEGIN; DROP TABLE IF EXISTS Nodes; CREATE TABLE Nodes (Ref INTEGER NOT NULL, Name "
            "TEXT, X REAL, Y REAL, Fixed BOOLEAN, PRIMARY KEY(Ref))");
        sqlite3_stmt* insert = Prepare("INSERT INTO Nodes VALUES (?, ?, ?, ?, ?)");
        for (const Node& node : nodes) {
            const std::string name = Korva::Platform::ToUtf8(node.name);
            sqlite3_bind_int(insert, 1, node.ref);
            // SQLITE_STATIC makes SQLite use the bytes of `name` without a copy. That holds
            // because the statement is stepped and reset before `name` goes out of scope at the
            // end of the pass.
            sqlite3_bind_text(insert, 2, name.data(), static_cast<int>(name.size()), SQLITE_STATIC);
            sqlite3_bind_double(insert, 3, node.x);
            sqlite3_bind_double(insert, 4, node.y);
            sqlite3_bind_int(insert, 5, node.fixed);
            Require(sqlite3_step(insert) == SQLITE_DONE);
            // A statement that has been stepped must be reset before new values can be bound to
            // it. The old bindings survive the reset, but the next pass replaces all five.
            sqlite3_reset(insert);
        }
        sqlite3_finalize(insert);
        Run("COMMIT");
    }

    // Appends to what the vector already holds, so callers clear it first. The columns are taken
    // by position, in the order of the CREATE TABLE in `Write`.
    void Read(std::vector<Node>& nodes) {
        sqlite3_stmt* select = Prepare("SELECT * FROM Nodes");
        while (sqlite3_step(select) == SQLITE_ROW) {
            // The text belongs to SQLite and lasts only until the next step or finalize, so it is
            // converted at once.
            const auto* name = reinterpret_cast<const char*>(sqlite3_column_text(select, 1));
            nodes.push_back({sqlite3_column_int(select, 0), Korva::Platform::FromUtf8(name),
                             sqlite3_column_double(select, 2), sqlite3_column_double(select, 3),
                             sqlite3_column_int(select, 4) != 0});
        }
        sqlite3_finalize(select);
    }

private:
    // The caller owns the statement and has to finalize it before the connection closes, because
    // `sqlite3_close` refuses to close one that still has statements. The -1 tells SQLite to read
    // up to the terminating zero.
    sqlite3_stmt* Prepare(const char* sql) {
        sqlite3_stmt* statement = nullptr;
        Require(sqlite3_prepare_v2(m_database, sql, -1, &statement, nullptr) == SQLITE_OK);
        return statement;
    }

    sqlite3* m_database = nullptr;
};

/// The most that the engine holds during `work`, over what it held before, in MiB. Its page cache
/// is limited to 2, whatever the number of records.
template <class Work>
double EngineMemory(Work work) {
    const sqlite3_int64 before = sqlite3_memory_used();
    // Resets the high-water mark to the present use, so that an earlier peak is not counted as
    // part of `work`. The counts cover the whole process, which is why the use beforehand is
    // subtracted: 3 MiB before and a peak of 5 MiB give 2.
    sqlite3_memory_highwater(true);
    work();
    return static_cast<double>(sqlite3_memory_highwater(false) - before) / (1 << 20);
}

// The order of the members matters. The table points at `nodes`, and both databases lie in the
// folder of `scratch`; as members are destroyed in reverse, both are closed before the folder is
// removed.
struct NodeFiles {
    NodeFiles() {
        // Waiting for the disk would hide the difference.
        database->execute("PRAGMA synchronous = OFF");
        byHand.Run("PRAGMA synchronous = OFF");
    }

    Scratch scratch;
    std::vector<Node> nodes = MakeNodes();
    NodeTable table{nodes};
    std::unique_ptr<KvDB> database{KvDB::_GetDatabase(scratch.File("library.db").c_str())};
    HandWritten byHand{scratch.File("hand.db")};
};

void WriteTableOverHandWritten(benchmark::State& state) {
    NodeFiles files;
    const auto write = [&] { Require(files.database->WriteTable(files.table, 1, kRecords)); };
    // Runs the write once before the timed comparison, so the memory calls are not part of the
    // time.
    state.counters["engine_MiB"] = EngineMemory(write);
    ReportRatio(state, write, [&] { files.byHand.Write(files.nodes); });
}
BENCHMARK(WriteTableOverHandWritten)->Iterations(15)->Unit(benchmark::kMillisecond);

/// What `WriteTable` costs with little of the host's work: its `Get` leaves the fields as they
/// are, but for the key.
void WriteTableWithoutAssignmentsOverHandWritten(benchmark::State& state) {
    class Repeating : public NodeTable {
    public:
        using NodeTable::NodeTable;
        bool Get(int record) override {
            AssignFieldValue(L"Ref", record);
            return true;
        }
    };
    NodeFiles files;
    Repeating repeating(files.nodes);
    // The qualified call goes past the override and fills all five fields once, from the last
    // node. After that only the key changes, as it must: a primary key cannot repeat.
    repeating.NodeTable::Get(kRecords);
    ReportRatio(
        state, [&] { Require(files.database->WriteTable(repeating, 1, kRecords)); },
        [&] { files.byHand.Write(files.nodes); });
}
BENCHMARK(WriteTableWithoutAssignmentsOverHandWritten)
    ->Iterations(15)
    ->Unit(benchmark::kMillisecond);

void ReadTableOverHandWritten(benchmark::State& state) {
    NodeFiles files;
    // Both files are filled before anything is timed, each by its own side's writer.
    Require(files.database->WriteTable(files.table, 1, kRecords));
    files.byHand.Write(files.nodes);
    const auto read = [&] {
        // Both sides append to this one vector, so each has to empty it first. Clearing keeps the
        // capacity, so neither side pays for growing it again.
        files.nodes.clear();
        // The count shows that a call with 0 and 0 has brought every record, and not just an empty
        // range.
        Require(files.database->ReadTable(files.table, 0, 0) && files.nodes.size() == kRecords);
    };
    state.counters["engine_MiB"] = EngineMemory(read);
    ReportRatio(state, read, [&] {
        files.nodes.clear();
        files.byHand.Read(files.nodes);
    });
}
BENCHMARK(ReadTableOverHandWritten)->Iterations(30)->Unit(benchmark::kMillisecond);

/// What `ReadTable` costs without the host's work: its `Set` takes nothing from the fields.
void ReadTableWithoutFetchesOverHandWritten(benchmark::State& state) {
    class Ignoring : public NodeTable {
    public:
        using NodeTable::NodeTable;
        KvDBTable* Clone() const override { return new Ignoring(*this); }
        bool Set() override { return true; }
    };
    NodeFiles files;
    Require(files.database->WriteTable(files.table, 1, kRecords));
    files.byHand.Write(files.nodes);
    Ignoring ignoring(files.nodes);
    ReportRatio(
        state, [&] { Require(files.database->ReadTable(ignoring, 0, 0)); },
        [&] {
            files.nodes.clear();
            files.byHand.Read(files.nodes);
        });
}
BENCHMARK(ReadTableWithoutFetchesOverHandWritten)->Iterations(30)->Unit(benchmark::kMillisecond);

/// What `ReadTable` costs where the host takes the values in place, by position, as no host that
/// fetches by name can: the least that its fetches could cost.
void ReadTableTakingValuesInPlaceOverHandWritten(benchmark::State& state) {
    class InPlace : public NodeTable {
    public:
        // The base keeps its pointer private, so this class holds a second one to the same vector.
        explicit InPlace(std::vector<Node>& nodes) : NodeTable(nodes), m_nodes(&nodes) {}
        KvDBTable* Clone() const override { return new InPlace(*this); }
        bool Set() override {
            // `boost::get` on a reference throws if the field holds another type, so a change to
            // the column types in `Define` stops the benchmark here.
            m_nodes->push_back(
                {boost::get<int>(Field(0).value), boost::get<std::wstring>(Field(1).value),
                 boost::get<double>(Field(2).value), boost::get<double>(Field(3).value),
                 boost::get<bool>(Field(4).value)});
            return true;
        }

    private:
        std::vector<Node>* m_nodes;
    };
    NodeFiles files;
    Require(files.database->WriteTable(files.table, 1, kRecords));
    files.byHand.Write(files.nodes);
    InPlace inPlace(files.nodes);
    ReportRatio(
        state,
        [&] {
            files.nodes.clear();
            Require(files.database->ReadTable(inPlace, 0, 0) && files.nodes.size() == kRecords);
        },
        [&] {
            files.nodes.clear();
            files.byHand.Read(files.nodes);
        });
}
BENCHMARK(ReadTableTakingValuesInPlaceOverHandWritten)
    ->Iterations(30)
    ->Unit(benchmark::kMillisecond);

/// The host's own part of `ReadTable`: its `Set`, which fetches the five fields by name.
void FetchesByNameOverHandWritten(benchmark::State& state) {
    NodeFiles files;
    files.byHand.Write(files.nodes);
    std::vector<Node> fetched;
    NodeTable record(fetched);
    NodeTable source(files.nodes);
    source.Get(kRecords);
    // Gives `record` one filled set of fields, so that the subject fetches the same values a
    // hundred thousand times and touches no database. Its nodes go to `fetched`, apart from the
    // vector that the baseline clears.
    record.Fields() = source.Fields();
    ReportRatio(
        state,
        [&] {
            fetched.clear();
            for (int count = 0; count < kRecords; ++count) {
                record.Set();
            }
        },
        [&] {
            files.nodes.clear();
            files.byHand.Read(files.nodes);
        });
}
BENCHMARK(FetchesByNameOverHandWritten)->Iterations(30)->Unit(benchmark::kMillisecond);

// The section library.

constexpr int kSmallLibrary = 1'000;
constexpr int kLargeLibrary = 20'000;

/// Twenty sections to a type and ten types to a catalogue, with every property filled.
std::string MakeLibrary(const Scratch& scratch, int sections) {
    const std::string file = scratch.File(std::to_string(sections) + ".db3");
    Require(Korva::Testing::CreateSectionTables(FromNativePath(file)));

    std::string properties;
    SectName columns;
    for (int index = 0; index < columns.ColumnCount(); ++index) {
        // Adds one expression for each real column. The INSERT into Sect names no columns, so the
        // number of values has to match the table exactly.
        if (columns.Items()[index].type == FieldType::Real) properties += "n + 0.25, ";
    }
    // The temporary object closes its connection at the end of this statement, which also drops
    // the temporary table N. N holds 0 up to `sections` - 1, and the integer divisions group it:
    // section 123 is item 3 of type 6 in catalogue 0.
    HandWritten(file).Run(
        "CREATE TEMP TABLE N AS WITH RECURSIVE C(n) AS (SELECT 0 UNION ALL SELECT n + 1 FROM C "
        "LIMIT " +
        std::to_string(sections) +
        ") SELECT n FROM C;"
        "INSERT INTO Catalogues SELECT DISTINCT n / 200, 'Cat' || (n / 200), n / 200, 'C' FROM N;"
        "INSERT INTO CatalogueData SELECT DISTINCT n / 20, n / 200, n / 20 FROM N;"
        "INSERT INTO Types (TYPE_NUM, TYPE_NAME, TYPE_ABR, TYPE_SUPERSEDED)"
        " SELECT DISTINCT n / 20, 'Type' || (n / 20), 'T', 0 FROM N;"
        "INSERT INTO Sect SELECT n, 'Section' || n, n, n / 20, n % 20, 1, 0, " +
        properties + "'2015-03-05 00:00:00.000' FROM N");
    return file;
}

/// The same number of look-ups, of random ids, in each library.
void SectionByIdLargeOverSmall(benchmark::State& state) {
    const Scratch scratch;
    const auto lookUpsIn = [&](int sections) {
        // Shared and not unique, because the lambda that captures it can then be copied.
        const std::shared_ptr<CSectDB> library(
            CSectDB::_GetDatabase(MakeLibrary(scratch, sections).c_str()));
        return [library, sections, random = std::minstd_rand()]() mutable {
            for (int count = 0; count < 2'000; ++count) {
                // The generator starts from its default seed, so the ids repeat from run to run,
                // and the remainder keeps each one inside the library.
                const int id = static_cast<int>(random() % static_cast<unsigned>(sections));
                double area = 0;
                // An exact comparison is right here: a whole number plus 0.25 has an exact double
                // at this size.
                Require(library->Property(id, &SectName::SECT_AREA, area) && area == id + 0.25 &&
                        !library->Catlg(id).IsEmpty());
            }
        };
    };
    ReportRatio(state, lookUpsIn(kLargeLibrary), lookUpsIn(kSmallLibrary));
}
BENCHMARK(SectionByIdLargeOverSmall)->Iterations(15)->Unit(benchmark::kMillisecond);

/// A host that reads many properties of one section, one call each, over reading the same values
/// by hand, each with its own prepared SELECT of the row. The library looks at the file once a
/// call, to see whether another program has changed it; the hand reads the value.
void PropertiesOfOneSectionOverPreparedSelect(benchmark::State& state) {
    constexpr int kCalls = 200'000;
    constexpr int kSection = 123;
    struct Read {
        double SectName::*member;
        const char* column;
    };
    constexpr Read kReads[] = {
        {&SectName::SECT_AREA, "SECT_AREA"},     {&SectName::SECT_DEPTH_DIAM, "SECT_DEPTH_DIAM"},
        {&SectName::SECT_WIDTH, "SECT_WIDTH"},   {&SectName::SECT_I_XX, "SECT_I_XX"},
        {&SectName::SECT_I_YY, "SECT_I_YY"},     {&SectName::SECT_Z_XX, "SECT_Z_XX"},
        {&SectName::SECT_TORS_J, "SECT_TORS_J"}, {&SectName::SECT_WARP_CONST, "SECT_WARP_CONST"}};
    constexpr double kStored = kSection + 0.25;

    const Scratch scratch;
    const std::string file = MakeLibrary(scratch, kSmallLibrary);
    const std::unique_ptr<CSectDB> library(CSectDB::_GetDatabase(file.c_str()));
    sqlite3* byHand = nullptr;
    Require(sqlite3_open_v2(file.c_str(), &byHand, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK);
    std::vector<sqlite3_stmt*> selects;
    for (const Read& read : kReads) {
        // The row id takes SQLite straight to the row, so the baseline does not pay for a search
        // by SECT_ID. It is looked up once below.
        const std::string sql =
            std::string("SELECT ") + read.column + " FROM Sect WHERE SECT_ID = ? AND ROWID = ?";
        sqlite3_stmt* select = nullptr;
        Require(sqlite3_prepare_v2(byHand, sql.c_str(), -1, &select, nullptr) == SQLITE_OK);
        selects.push_back(select);
    }
    sqlite3_stmt* row = nullptr;
    Require(sqlite3_prepare_v2(byHand, "SELECT ROWID FROM Sect WHERE SECT_ID = ?", -1, &row,
                               nullptr) == SQLITE_OK);
    sqlite3_bind_int(row, 1, kSection);
    Require(sqlite3_step(row) == SQLITE_ROW);
    const sqlite3_int64 rowid = sqlite3_column_int64(row, 0);
    sqlite3_finalize(row);

    constexpr int kKinds = static_cast<int>(std::size(kReads));
    ReportRatio(
        state,
        [&] {
            for (int call = 0; call < kCalls; ++call) {
                double value = 0;
                // Calls go round the eight properties in turn, 25,000 calls to each, so call 9
                // reads SECT_DEPTH_DIAM.
                Require(library->Property(kSection, kReads[call % kKinds].member, value) &&
                        value == kStored);
            }
        },
        [&] {
            for (int call = 0; call < kCalls; ++call) {
                sqlite3_stmt* select = selects[static_cast<std::size_t>(call % kKinds)];
                sqlite3_bind_int(select, 1, kSection);
                sqlite3_bind_int64(select, 2, rowid);
                Require(sqlite3_step(select) == SQLITE_ROW &&
                        sqlite3_column_double(select, 0) == kStored);
                sqlite3_reset(select);
            }
        });
    // These read what `ReportRatio` has stored, so they have to follow it. Seconds for all calls
    // become microseconds for one: 0.2 s over 200,000 calls is 1.
    state.counters["call_us"] = state.counters["subject_s"] / kCalls * 1e6;
    state.counters["baseline_call_us"] = state.counters["baseline_s"] / kCalls * 1e6;
    for (sqlite3_stmt* select : selects) {
        sqlite3_finalize(select);
    }
    sqlite3_close(byHand);
}
BENCHMARK(PropertiesOfOneSectionOverPreparedSelect)->Iterations(5)->Unit(benchmark::kMillisecond);

/// One digest of the large library over as many of the small one as cover the same number of
/// sections, opening included. 1 means growth in proportion.
void JsonDigestPerSectionLargeOverSmall(benchmark::State& state) {
    const Scratch scratch;
    const auto digestsOf = [&](int sections) {
        return [path = FromNativePath(MakeLibrary(scratch, sections)), sections] {
            // Runs once for 20,000 sections and twenty times for 1,000, so both sides digest
            // 20,000 in all.
            for (int done = 0; done < kLargeLibrary; done += sections) {
                CSectDB::ResetDatabase(path);
                rapidjson::MemoryPoolAllocator<> allocator;
                // There is one member for each catalogue of 200 sections: 100 in the large library
                // and 5 in the small one.
                Require(static_cast<int>(CSectDB::toJson(allocator).MemberCount()) ==
                        sections / 200);
            }
        };
    };
    ReportRatio(state, digestsOf(kLargeLibrary), digestsOf(kSmallLibrary));
}
BENCHMARK(JsonDigestPerSectionLargeOverSmall)->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace
