#include <stdexcept>

#include "tests/storage/Fixtures.h"

namespace Korva::Testing {
namespace {

using enum KvDBGen::ColumnType;
using KvDBGen::SResSet;

class Displacements : public KvDBGenericResults {
public:
    Displacements(std::vector<int>& nodes, CString name) : m_nodes(&nodes) {
        Displacements::Define();
        m_name = std::move(name);
    }

    KvDBTable* Clone() const override { return new Displacements(*this); }
    void Define() override {
        m_name = L"Disp1";
        m_version = 1;
        m_fields = {{L"Node", Integer, KvDBGen::kPrimaryKey}};
        m_subtables = {{L"", L""}};
        MapColumns();
    }
    bool Set() override { return FetchInt(L"Node", m_nodes->emplace_back(), 0); }
    void StartRows() override { m_next = 0; }
    bool NextRow() override {
        if (m_next == m_nodes->size()) return false;
        const int node = (*m_nodes)[m_next++];
        if (node < 0) throw std::domain_error("no such node");
        AssignFieldValue(L"Node", node);
        return true;
    }

private:
    std::vector<int>* m_nodes;
    std::size_t m_next = 0;
};

class Analysis : public KvDBResultSets {
public:
    explicit Analysis(std::vector<int>& nodes, CString resultsTable = L"Disp1")
        : m_nodes(&nodes), m_results(nodes, std::move(resultsTable)) {
        Analysis::Define();
    }

    KvDBTable* Clone() const override { return new Analysis(*this); }
    void Define() override {
        m_name = L"Analyses";
        m_version = 2;
        m_fields = {{L"Title", Text, KvDBGen::kPrimaryKey}, {L"Results", Text}};
        m_subtables = {{L"", L""}};
        MapColumns();
    }
    bool Set() override { return true; }
    bool PrepareHeader(bool select) override {
        AssignFieldValue(L"Title", title);
        AssignFieldValue(L"Results", !select && HasResults() ? m_results.Name() : L"");
        return select || wanted;
    }
    CString ResultsTableField() override { return L"Results"; }
    KvDBGenericResults* ResultsTable() override { return &m_results; }
    bool HasResults() override { return !m_nodes->empty(); }
    CString ResSetLabel() override { return L"Wind"; }

    CString title = kAwkward;
    bool wanted = true;

private:
    std::vector<int>* m_nodes;
    Displacements m_results;
};

class ResultSet : public testing::Test {
protected:
    void SetUp() override {
        database.WriteTableVersion(L"Model", 1);
        ASSERT_TRUE(database.WriteResSet(analysis)) << database.TakeMessage();
    }

    std::vector<int> Read() {
        nodes.clear();
        analysis.SetResSetStatus(SResSet::Unwritten);
        EXPECT_TRUE(database.ReadResSet(analysis)) << database.TakeMessage();
        EXPECT_EQ(analysis.ResSetStatus(), SResSet::Complete);
        return nodes;
    }

    void ExpectDeleted() {
        EXPECT_EQ(analysis.ResSetStatus(), SResSet::Deleted);
        EXPECT_EQ(file.Rows("SELECT name FROM sqlite_master WHERE name = 'Disp1'"), "");
        EXPECT_FALSE(database.ReadResSet(analysis));
        EXPECT_EQ(database.TakeMessage(), "");
    }

    OtherProgram file;
    HostDatabase database{file.path};
    std::vector<int> nodes = {1, 2, 3};
    Analysis analysis{nodes};
};

TEST_F(ResultSet, IsReplacedAsAUnit) {
    EXPECT_THAT(Read(), testing::ElementsAre(1, 2, 3));
    for (const std::vector<int>& replacement : {std::vector{7, 8}, std::vector<int>()}) {
        nodes = replacement;
        ASSERT_TRUE(database.WriteResSet(analysis));
        EXPECT_EQ(analysis.ResSetStatus(), SResSet::Complete);
        EXPECT_EQ(Read(), replacement);
    }
}

TEST_F(ResultSet, StaysWritableAfterAReadThatFoundNoDirectory) {
    file.Run("DROP TABLE Analyses; DROP TABLE Disp1; DELETE FROM register");
    EXPECT_FALSE(database.ReadResSet(analysis));
    EXPECT_TRUE(database.WriteResSet(analysis));
    EXPECT_TRUE(database.WriteResSet(analysis)) << database.TakeMessage();
    EXPECT_THAT(Read(), testing::ElementsAre(1, 2, 3));
}

TEST_F(ResultSet, IsWrittenOnAFileWithoutARegister) {
    OtherProgram fresh(L"fresh.db");
    HostDatabase other(fresh.path);
    ASSERT_TRUE(other.WriteResSet(analysis)) << other.TakeMessage();
    EXPECT_EQ(fresh.Rows("SELECT Module, Version FROM register ORDER BY Module"),
              "Analyses|2;Disp1|1;");
    EXPECT_EQ(analysis.ResSetStatus(), SResSet::Complete);
}

TEST_F(ResultSet, IsWrittenAfterItsDirectoryWasDropped) {
    ASSERT_TRUE(database.WriteTable(analysis, 0, 0));
    ASSERT_TRUE(database.WriteResSet(analysis)) << database.TakeMessage();
    EXPECT_THAT(Read(), testing::ElementsAre(1, 2, 3));

    // A results table that the directory names for another set is not taken over.
    std::vector<int> others = {9};
    Analysis second(others);
    second.title = L"Second";
    EXPECT_FALSE(database.WriteResSet(second));
    EXPECT_EQ(database.TakeMessage(),
              "ERROR: while writing 'Analyses' table for 'Wind':\n\t"
              "\"table Disp1 already exists\"\n");
    EXPECT_THAT(Read(), testing::ElementsAre(1, 2, 3));
}

TEST_F(ResultSet, NeverDropsATableThatItDoesNotOwn) {
    // Another directory, which another program wrote, and a table of the host's own.
    file.Run(
        "CREATE TABLE Linear (Title TEXT PRIMARY KEY, Results TEXT);"
        "INSERT INTO Linear VALUES ('Case', 'disp9'), ('Shared', 'Disp1');"
        "CREATE TABLE Disp9 (Node INTEGER NOT NULL, PRIMARY KEY(Node));"
        "INSERT INTO Disp9 VALUES (15), (25), (35);"
        "CREATE TABLE Loads (Node INTEGER); INSERT INTO Loads VALUES (7)");
    const auto expectUnchanged = [&] {
        EXPECT_EQ(file.Rows("SELECT Node FROM Disp9"), "15;25;35;");
        EXPECT_EQ(file.Rows("SELECT Node FROM Loads"), "7;");
        EXPECT_EQ(file.Rows("SELECT Title, Results FROM Analyses"),
                  kAwkwardUtf8 + std::string("|Disp1;"));
        EXPECT_THAT(Read(), testing::ElementsAre(1, 2, 3));
    };
    std::vector<int> others = {99};
    for (const wchar_t* taken : {L"Disp9", L"Loads"}) {
        Analysis modal(others, taken);
        modal.title = L"Modal";
        EXPECT_FALSE(database.WriteResSet(modal)) << taken;
        EXPECT_THAT(database.TakeMessage(), testing::HasSubstr("already exists")) << taken;
        expectUnchanged();
    }

    // The set's own results table is named by another record too: it stays, and so the set
    // cannot be written over it, and is deleted without it.
    nodes = {4};
    EXPECT_FALSE(database.WriteResSet(analysis));
    database.TakeMessage();
    nodes = {1, 2, 3};
    expectUnchanged();
    EXPECT_TRUE(database.DeleteResSet(analysis));
    EXPECT_EQ(file.Rows("SELECT Node FROM Disp1"), "1;2;3;");
    EXPECT_EQ(file.Rows("SELECT count(*) FROM Analyses"), "0;");
}

TEST_F(ResultSet, NeverTakesOverWhatADirectoryOfOtherFieldsNames) {
    // Created just as these results would be, and named under a field of another name.
    file.Run(
        "CREATE TABLE Modal (Title TEXT PRIMARY KEY, Stored TEXT);"
        "INSERT INTO Modal VALUES ('Case', 'DISP9');"
        "CREATE TABLE Disp9 ( Node INTEGER NOT NULL , PRIMARY KEY(Node));"
        "INSERT INTO Disp9 VALUES (15), (25)");
    std::vector<int> others = {99};
    Analysis modal(others, L"Disp9");
    modal.title = L"Modal";
    EXPECT_FALSE(database.WriteResSet(modal));
    EXPECT_THAT(database.TakeMessage(), testing::HasSubstr("already exists"));
    EXPECT_EQ(file.Rows("SELECT Node FROM Disp9"), "15;25;");

    // Once nothing names it, it is taken for one left over.
    file.Run("DELETE FROM Modal");
    EXPECT_TRUE(database.WriteResSet(modal)) << database.TakeMessage();
    EXPECT_EQ(file.Rows("SELECT Node FROM Disp9"), "99;");
}

TEST_F(ResultSet, IsDeletedWithoutTouchingOthers) {
    file.Run("INSERT INTO Analyses VALUES ('Other', NULL)");
    for (int again = 0; again < 2; ++again) {
        EXPECT_TRUE(database.DeleteResSet(analysis));
        ExpectDeleted();
    }
    EXPECT_EQ(file.Rows("SELECT Title FROM Analyses"), "Other;");
}

TEST_F(ResultSet, ADeclinedHeaderOnlyDeletes) {
    analysis.wanted = false;
    EXPECT_TRUE(database.WriteResSet(analysis));
    ExpectDeleted();
}

TEST_F(ResultSet, AFailedChangeKeepsTheSetAndClaimsNothing) {
    const auto expectRolledBack = [&] {
        EXPECT_EQ(analysis.ResSetStatus(), SResSet::Unwritten);
        EXPECT_THAT(Read(), testing::ElementsAre(1, 2, 3));
    };
    nodes = {4, 4};
    EXPECT_FALSE(database.WriteResSet(analysis));
    EXPECT_EQ(database.TakeMessage(),
              "ERROR: while writing 'Analyses' table for 'Wind':\n\t"
              "\"UNIQUE constraint failed: Disp1.Node\"\n");
    expectRolledBack();

    nodes = {4, -1};
    EXPECT_THROW(database.WriteResSet(analysis), std::domain_error);
    expectRolledBack();

    file.Run("BEGIN; SELECT * FROM Analyses");  // only the commits fail
    EXPECT_FALSE(database.DeleteResSet(analysis));
    EXPECT_EQ(database.TakeMessage(),
              "ERROR: while deleting 'Analyses' table for 'Wind':\n\t\"database is locked\"\n");
    expectRolledBack();
    EXPECT_FALSE(database.WriteResSet(analysis));
    expectRolledBack();
}

TEST_F(ResultSet, ReportsMissingTables) {
    file.Run("DROP TABLE Disp1");
    EXPECT_FALSE(database.ReadResSet(analysis));
    EXPECT_EQ(database.TakeMessage(),
              "ERROR: while reading 'Disp1' table:\n\t\"no such table: Disp1\"\n");
    file.Run("DROP TABLE Analyses");
    EXPECT_FALSE(database.ReadResSet(analysis));
    EXPECT_EQ(database.TakeMessage(),
              "ERROR: while reading 'Analyses' table for 'Wind':\n\t\"no such table: Analyses\"\n");
}

}  // namespace
}  // namespace Korva::Testing
