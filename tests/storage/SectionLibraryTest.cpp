/*
 * Checks the answers of `CSectDB` against a small library file written anew for each case. The
 * fixture creates the tables, fills them from `kContents` and opens the library, while `file` acts
 * as a second program that changes, locks, replaces or spoils the same file. `Types` and
 * `Sections` run a search and then read its results by index, which stay those of the latest
 * search. Some cases call `Reopen` after a change, others leave the library open and expect it to
 * notice. The last cases also exchange the process-wide instance, so they come after the one that
 * expects none.
 */
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <thread>

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "kvutil/environment/RegPaths.h"
#include "kvutil/storage/SectionLibrary.h"
#include "tests/storage/Fixtures.h"
#include "tests/storage/SectionSchema.h"

namespace Korva::Testing {
namespace {

using enum CSectDB::Filter;
using testing::ElementsAre;
using testing::IsEmpty;

// `kCurrent` drops superseded records and `kAll` keeps them. For a search of sections the
// section's own mark decides: 31 is still listed as current although its type, Joists, is
// superseded.
constexpr unsigned int kAll = CSectDB::kEverything;
constexpr unsigned int kCurrent = CSectDB::kCurrentOnly;

/// Ends the other program's transaction a moment later, as a program that updates the library
/// does, while the case goes on.
std::jthread EndInAMoment(OtherProgram& file) {
    // The thread holds a reference to `file`, which must outlive it. A `jthread` joins when it is
    // destroyed, so the transaction has ended by the time the caller's variable goes out of scope.
    return std::jthread([&file] {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        file.Run("END");
    });
}

// Digests are compared as compact text, so the order of members counts too. Comparing two
// rapidjson objects directly would ignore that order.
std::string JsonText(const rapidjson::Value& value) {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer writer(buffer);
    value.Accept(writer);
    return buffer.GetString();
}

// Catalogues and types are joined by the catalogue's number (10, 20, 30), not by its id: link (1,
// 20, 2) puts Columns in British. The links list Columns before Beams, and the sections are
// inserted as 13, 11, 12, so that an answer in the wrong order shows. Joists are linked to
// Historic first and to British second, and share the abbreviation UB with Beams. Section 91 has a
// type number without a type record. Quotes, '%', a backslash and a letter beyond 16 bits test the
// handling of text.
constexpr char kContents[] = R"(
    INSERT INTO Catalogues VALUES
        (1, 'British', 20, 'UK'), (2, 'O''Neil 𝛼', 10, 'O''N'), (3, 'Historic', 30, 'OLD');
    INSERT INTO CatalogueData VALUES (1, 20, 2), (2, 20, 1), (3, 10, 4), (4, 30, 3), (5, 20, 3),
        (6, 10, 5);
    INSERT INTO Types (TYPE_NUM, TYPE_NAME, TYPE_ABR, TYPE_SECT_ABR, TYPE_SUPERSEDED,
                       TYPE_SECT_FINISH) VALUES
        (1, 'Beams',   'UB',   'I',    0, 'hot'),
        (2, 'Columns', 'UC',   'i',    0, 'hot'),
        (3, 'Joists',  'UB',   'J,,I', -1, 'old'),
        (4, 'Tubes',   '𝛼''T', 'O,P',  0, 'cold'),
        (5, 'Flats',   'F',    'P',    0, '');
    INSERT INTO Sect (SECT_ID, SECT_TYPE_NUM, SECT_NAME, CIS_ID, SECT_SHAPE, SECT_SUPERSEDED,
                      SECT_AREA, SECT_ZP_YY_C2K6) VALUES
        (13, 1, '457x191', 'B3', 1, 0, 0.00855, 6),
        (11, 1, '457x152', 'B1', 1, 4, 0.00666, NULL),
        (12, 1, '203x133', 'B2', 1, 0, 0.00320, NULL),
        (21, 2, '203x203', 'C1', 2, 0, 0.00587, NULL),
        (31, 3, '76x76',   'J1', 1, 0, NULL,    NULL),
        (41, 4, '6''𝛼',    'T''', 3, 0, 0.001,   NULL),
        (91, 9, 'Orphan',  'X',  0, 0, NULL,    NULL);
    UPDATE Sect SET SECT_DATE_ADDED = '2015-03-05 00:00:00.000';
    INSERT INTO Revit VALUES
        (1, 'UB457', 'M_UB:457', 'UB:18', 'M_Col:457', 'Col:18'),
        (2, 'O''N',  'MxUB:1',   '50%:1', 'a\b''𝛼',    '');
)";

class SectionLibrary : public testing::Test {
protected:
    // A failed `ASSERT_TRUE` here also keeps the body of the case from running. The tables must be
    // filled before `Reopen`, so that the library opens on complete contents.
    void SetUp() override {
        ASSERT_TRUE(CreateSectionTables(file.path));
        file.Run(kContents);
        Reopen();
    }

    // `_GetDatabase` hands over a raw pointer that the caller must delete. It runs before `reset`
    // lets go of the old library, so for a moment both are open, and the old one stays if opening
    // throws.
    void Reopen() { library.reset(CSectDB::_GetDatabase(Platform::ToUtf8(file.path).c_str())); }

    // Runs one search for types and collects the names by index. The count is taken once, and the
    // size of the vector is the next index to read.
    std::vector<CString> Types(const CString& text, CSectDB::Filter kind, unsigned int flags) {
        std::vector<CString> names;
        for (int count = library->NumType(text, kind, flags); std::ssize(names) < count;) {
            names.push_back(library->TypeName(static_cast<int>(names.size())));
        }
        // One index past the last result gives an empty name, not a stale one or an error.
        EXPECT_EQ(library->TypeName(static_cast<int>(names.size())), L"");
        return names;
    }

    // Works as `Types` does, for the ids of sections. The index past the end gives -1, which no
    // section in these cases has as its id.
    std::vector<int> Sections(const CString& text, CSectDB::Filter kind, unsigned int flags) {
        std::vector<int> ids;
        for (int count = library->NumSection(text, kind, flags); std::ssize(ids) < count;) {
            ids.push_back(library->SectID(static_cast<int>(ids.size())));
        }
        EXPECT_EQ(library->SectID(static_cast<int>(ids.size())), -1);
        return ids;
    }

    // Expects what the library says of an id that it does not hold: false, zero or an empty text,
    // with no exception. The four texts are joined, so a single one that is not empty fails the
    // check.
    void ExpectUnknown(int id) {
        double area = -1;
        EXPECT_FALSE(library->SectIDExist(id) || library->Superseded(id, false) ||
                     library->Property(id, &SectName::SECT_AREA, area));
        EXPECT_EQ(library->Flags(id), 0u);
        EXPECT_EQ(library->SecShape(id), 0);
        EXPECT_EQ(library->Name(id) + library->Type(id) + library->Catlg(id) + library->Date(id),
                  L"");
    }

    // Members are destroyed in reverse order, so `library` goes before `file`.
    OtherProgram file;
    std::unique_ptr<CSectDB> library;
};

TEST_F(SectionLibrary, ListsCataloguesAndTheirTypes) {
    ASSERT_EQ(library->NumCatlg(), 3);
    // The letter U+1D6FC is expected as the surrogate pair D835 DEFC, and the doubled quote of the
    // SQL text as a single one.
    EXPECT_EQ(library->CatlgName(1), L"O'Neil \xD835\xDEFC");
    EXPECT_EQ(library->CatlgName(3) + library->CatlgName(-1), L"");

    // With `FreeText` the text plays no part in a search for types: the answer is the three types
    // linked to British, in the order of their links.
    EXPECT_THAT(Types(L"ignored", FreeText, kAll), ElementsAre(L"Columns", L"Beams", L"Joists"));
    // Index 2 is Joists in the search just above, so this line must stay ahead of the next search.
    // Its stored -1 comes back as an unsigned number with all 32 bits set.
    EXPECT_EQ(library->TypeFlags(2), 0xFFFFFFFFu);
    EXPECT_THAT(Types(L"UK", CatalogueAbbreviation, kCurrent), ElementsAre(L"Columns", L"Beams"));
    EXPECT_THAT(Types(library->CatlgName(1), CatalogueName, kAll), ElementsAre(L"Tubes", L"Flats"));
    EXPECT_THAT(Types(L"Martian", CatalogueName, kAll), IsEmpty());
}

TEST_F(SectionLibrary, SearchesForSections) {
    // The ids are expected in ascending order, whatever the order of the records. 91 is absent
    // even for an empty text, as it has no type. Without a '%' the case of a letter counts, so "U"
    // finds UB and UC but "u" nothing, while "ub%457" does find UB. A free text may run on after a
    // complete date, but a date cut to "2015030" finds nothing. The quotes in "' OR ''='" are
    // plain text and don't change the query, and a filter value of 6 lists all current sections.
    const struct {
        const wchar_t* text;
        CSectDB::Filter kind;
        unsigned int flags;
        std::vector<int> ids;
    } cases[] = {
        {L"", FreeText, kAll, {11, 12, 13, 21, 31, 41}},
        {L"U", FreeText, kCurrent, {12, 13, 21, 31}},
        {L"u", FreeText, kAll, {}},
        {L"ub%457", FreeText, kCurrent + 1, {11, 13}},
        {L"ub%457", FreeText, kCurrent, {13}},
        {L"\U0001D6FC't%6'", FreeText, kAll, {41}},
        {L"UB%457x191%20150305 and more", FreeText, kAll, {13}},
        {L"UB%457x191%2015030", FreeText, kAll, {}},
        {L"UK", CatalogueAbbreviation, kCurrent, {12, 13, 21, 31}},
        {L"Martian", CatalogueName, kAll, {}},
        {L"O'N", CatalogueAbbreviation, kAll, {41}},
        {L"' OR ''='", TypeAbbreviation, kAll, {}},
        {L"UB", TypeAbbreviation, kAll, {11, 12, 13, 31}},
        {L"Flats", SectionTypeName, kAll, {}},
        {L"Beams", SectionTypeName, kAll, {11, 12, 13}},
        {L"beams", SectionTypeName, kAll, {}},
        {L"O", SectionAbbreviation, kAll, {41}},
        {L"Z", SectionAbbreviation, kAll, {}},
        {L"ignored", CSectDB::Filter{6}, kCurrent, {12, 13, 21, 31, 41}},
    };
    for (const auto& search : cases) {
        EXPECT_EQ(Sections(search.text, search.kind, search.flags), search.ids)
            << Platform::ToUtf8(search.text);
    }
}

// A type whose whole list is the abbreviation wins over one that has it among others: "p" gives F
// (list "P") and leaves out Tubes ("O,P"). Where no such type exists, the longer lists count, so
// "J" finds UB through "J,,I".
TEST_F(SectionLibrary, PrefersTypesWithASingleSectionAbbreviation) {
    EXPECT_THAT(library->TypesFromSectAbr(L"I"), ElementsAre(L"UB", L"UC"));
    EXPECT_THAT(library->TypesFromSectAbr(L"p"), ElementsAre(L"F"));
    EXPECT_THAT(library->TypesFromSectAbr(L"J"), ElementsAre(L"UB"));
    // Case is ignored for a single abbreviation but not within a list, so "j" finds nothing. The
    // empty entry in "J,,I" does not answer to an empty text either.
    for (const wchar_t* unknown : {L"j", L"%", L"O,P", L""}) {
        EXPECT_THAT(library->TypesFromSectAbr(unknown), IsEmpty());
    }
}

TEST_F(SectionLibrary, DescribesASection) {
    // A name is the type's abbreviation, the section's name and the date, joined by '%'. The date
    // loses its dashes and the midnight time, while `DisplayDate` gives it as stored.
    EXPECT_EQ(library->Name(11), L"UB%457x152%20150305");
    EXPECT_EQ(library->DisplayDate(11), L"2015-03-05 00:00:00.000");
    EXPECT_EQ(library->Flags(11), 4u);
    EXPECT_EQ(library->SecShape(41), 3);
    // Section 11 carries the mark itself, 31 has it from its type alone. Passing true asks about
    // the section alone, so 31 is superseded with false and not with true.
    EXPECT_TRUE(library->Superseded(11, true));
    EXPECT_TRUE(library->Superseded(31, false));
    EXPECT_FALSE(library->Superseded(31, true) || library->Superseded(12, false));

    double value = 0;
    EXPECT_TRUE(library->Property(13, &SectName::SECT_ZP_YY_C2K6, value));
    EXPECT_EQ(value, 6);
    EXPECT_TRUE(library->Property(21, &SectName::SECT_AREA, value));
    // Neither a NULL area nor a null field pointer touches `value`. The check at the end therefore
    // still finds 0.00587, the area read from section 21 before.
    EXPECT_FALSE(library->Property(31, &SectName::SECT_AREA, value));
    EXPECT_FALSE(library->Property(13, nullptr, value));
    EXPECT_EQ(value, 0.00587);
}

TEST_F(SectionLibrary, FindsASectionByItsNames) {
    // Each name and each CIS id must lead back to its own section. Type and name alone are not
    // enough for Beams and Joists, which share UB.
    for (const int id : {11, 12, 13, 21, 31, 41}) {
        EXPECT_EQ(library->SectID(library->Name(id)), id);
        EXPECT_EQ(library->SectIDFromCIS(library->CIS_ID(id)), id);
    }
    // A name needs all three of its parts and the right date, and '%' is a separator here, not a
    // wildcard.
    for (const wchar_t* unknown : {L"UB", L"UB%457x191", L"UB%457x191%20150306", L"%%20150305"}) {
        EXPECT_EQ(library->SectID(unknown), -1);
        EXPECT_EQ(library->SectIDFromCIS(unknown), -1);
    }
}

TEST_F(SectionLibrary, NoAnswerDependsOnTheQuestionBefore) {
    // Section 31 is linked to Historic in row 4 and to British in row 5, and the earlier link
    // gives OLD. Section 91 has no type, hence no finish and no catalogue, which leaves just the
    // two separating spaces.
    const std::pair<int, const wchar_t*> sections[] = {
        {12, L"Beams hot UK"},
        {21, L"Columns hot UK"},
        {31, L"Joists old OLD"},
        {41, L"Tubes cold O'N"},
        {91, L"  "},
    };
    // Takes all 25 pairs, a section with itself included. The search and the look-up of `before`
    // come first, so a type, finish or catalogue kept from them would show up in the answer for
    // `id`.
    for (const auto& before : sections) {
        for (const auto& [id, expected] : sections) {
            library->NumSection(L"British", CatalogueName, kAll);
            library->Catlg(before.first);
            EXPECT_EQ(
                library->Type(id) + L' ' + library->FinishFlag(id) + L' ' + library->CatlgAbr(id),
                expected);
        }
    }
    for (const int unknown : {14, 0, -1}) {
        // Going to a section that exists first makes sure there is something that an unknown id
        // could wrongly repeat.
        library->GoToID(11);
        ExpectUnknown(unknown);
    }
}

TEST_F(SectionLibrary, SearchesThousandsOfTypes) {
    // Adds 2500 types, numbered 100 to 2599, each with a link to Historic and one section.
    // Starting at 100 keeps the new numbers clear of those in `kContents`.
    file.Run(R"(
        CREATE TEMP TABLE N AS WITH RECURSIVE C(n) AS
            (SELECT 100 UNION ALL SELECT n + 1 FROM C WHERE n < 2599) SELECT n FROM C;
        INSERT INTO CatalogueData SELECT n, 30, n FROM N;
        INSERT INTO Types (TYPE_NUM, TYPE_NAME, TYPE_ABR, TYPE_SECT_ABR)
            SELECT n, 'Type ' || n, 'X' || n, 'X' FROM N;
        INSERT INTO Sect (SECT_ID, SECT_TYPE_NUM) SELECT n, n FROM N;)");
    Reopen();
    EXPECT_EQ(library->NumSection(L"X", FreeText, kAll), 2500);
    EXPECT_EQ(library->NumSection(L"X", SectionAbbreviation, kAll), 2500);
    // One more than the added types, because Joists are linked to Historic too and bring section
    // 31.
    EXPECT_EQ(library->NumSection(L"OLD", CatalogueAbbreviation, kAll), 2501);
}

TEST_F(SectionLibrary, TranslatesRevitNames) {
    // The second argument picks the kind: 1 framing, 2 columns, 0 both, and with 3 just a bar is
    // left. The third picks the column of the table: 1 gives "M_UB:457", while 2 and 0 give the
    // other name, as in "Col:18".
    EXPECT_EQ(library->RevitSections(L"UB457", 0, 1), L"||COLUMNS:M_Col:457|FRAMING:M_UB:457");
    EXPECT_EQ(library->RevitSections(L"O'N", 1, 2), L"||FRAMING:50%:1");
    EXPECT_EQ(library->RevitSections(L"UB457", 2, 0), L"||COLUMNS:Col:18");
    EXPECT_EQ(library->RevitSections(L"UB457", 3, 1), L"|");
    // "UB" is only the start of a stored name and so is unknown. The answer then names both kinds
    // as N/A, although framing alone was asked for, and opens with one bar instead of two.
    EXPECT_EQ(library->RevitSections(L"UB", 1, 1), L"|COLUMNS:N/A|FRAMING:N/A");

    // The way back compares the part before the colon without regard to case, so "m_ub" finds
    // "M_UB:457" but "M_UB:1" finds nothing. A stored name without a colon is compared whole. Kind
    // 0 looks among the framing names, which is why "M_Col" gives N/A and "50%" gives O'N. Kind 3
    // ignores the name and gives UB457, from the first row.
    const struct {
        const wchar_t* revitName;
        unsigned long kind;
        int units;
        const wchar_t* section;
    } cases[] = {
        {L"m_ub", 1, 1, L"UB457"},          {L"M_Col", 0, 1, L"N/A"},     {L"Col", 2, 2, L"UB457"},
        {L"M_UB:1", 1, 1, L"N/A"},          {L"%:18", 1, 2, L"N/A"},      {L"50%", 0, 2, L"O'N"},
        {L"a\\b'\U0001D6FC", 2, 1, L"O'N"}, {L"ignored", 3, 1, L"UB457"},
    };
    for (const auto& entry : cases) {
        EXPECT_EQ(library->NameFromRevit(entry.revitName, entry.kind, entry.units), entry.section)
            << Platform::ToUtf8(entry.revitName);
    }
}

TEST_F(SectionLibrary, AnswersOfTheFileAsAnotherProgramHasChangedIt) {
    // The name, area and catalogue of a section as a query of the file gives them.
    const auto expectAsTheFile = [&](int id) {
        // The joins of this query are the rule that the library must follow: a section without a
        // type gives no row, and of several catalogues the one linked first counts. A section that
        // is gone gives an empty text on both sides.
        const std::string row = file.Rows(
            "SELECT TYPE_ABR || '%' || SECT_NAME || '%20150305', ifnull(SECT_AREA, 'none'), "
            "ifnull((SELECT CAT_NAME FROM CatalogueData AS d JOIN Catalogues ON CAT_NUM = "
            "CATDATA_CAT_NUM WHERE CATDATA_TYPE_NUM = TYPE_NUM ORDER BY d.rowid LIMIT 1), '') "
            "FROM Sect JOIN Types ON TYPE_NUM = SECT_TYPE_NUM WHERE SECT_ID = " +
            std::to_string(id));
        std::string answer;
        double area = 0;
        if (library->SectIDExist(id)) {
            char number[32] = "none";
            if (library->Property(id, &SectName::SECT_AREA, area)) {
                // Fifteen digits write 0.00855 as the query does; more could show the rounding of
                // the binary number.
                std::snprintf(number, sizeof number, "%.15g", area);
            }
            answer = Platform::ToUtf8(library->Name(id)) + '|' + number + '|' +
                     Platform::ToUtf8(library->Catlg(id)) + ';';
        }
        EXPECT_EQ(answer, row) << id;
    };
    const int ids[] = {11, 12, 13, 21, 31, 41};
    // Reads every section before the change, so that anything the library keeps from here is out
    // of date afterwards.
    for (const int id : ids) {
        expectAsTheFile(id);
    }

    // The vacuum gives later records other rowids, in every table.
    file.Run(
        "DELETE FROM Sect WHERE SECT_ID = 12; UPDATE Sect SET SECT_TYPE_NUM = 2 WHERE "
        "SECT_TYPE_NUM = 1; DELETE FROM Types WHERE TYPE_NUM = 1; DELETE FROM CatalogueData WHERE "
        "CATDATA_ID = 1; DELETE FROM Catalogues WHERE CAT_NUM = 10; VACUUM");
    // Sections 11 and 13 are now columns, and the link that put Columns in British is deleted, so
    // their names begin with UC and their catalogue is empty. Section 41 loses its catalogue
    // because the record of number 10 is gone. There is no `Reopen` in between.
    for (const int id : ids) {
        expectAsTheFile(id);
    }
    ExpectUnknown(12);
    EXPECT_EQ(library->NumCatlg(), 2);
    EXPECT_EQ(Sections(L"", FreeText, kAll), (std::vector<int>{11, 13, 21, 31, 41}));
    EXPECT_EQ(library->SectID(L"UC%457x152%20150305"), 11);

    // The record last read is read again once the file has changed it, or has dropped it.
    expectAsTheFile(13);
    file.Run("UPDATE Sect SET SECT_AREA = 0.5 WHERE SECT_ID = 13");
    expectAsTheFile(13);
    expectAsTheFile(41);
    file.Run("DELETE FROM Sect WHERE SECT_ID = 41");
    ExpectUnknown(41);
}

TEST_F(SectionLibrary, AnswersOfTheFileAsAnotherProgramWritesItThroughALog) {
    // Once the file is written through a log, commits leave its header as it was.
    double area = 0;
    ASSERT_TRUE(library->Property(13, &SectName::SECT_AREA, area));
    file.Run("PRAGMA journal_mode = WAL");
    // The change of mode itself must not disturb the answers: the area is still the old one.
    EXPECT_TRUE(library->Property(13, &SectName::SECT_AREA, area));
    EXPECT_EQ(area, 0.00855);
    // This commit goes to the log and reaches the main file at a checkpoint, so looking at the
    // main file alone would still give 0.00855.
    file.Run("UPDATE Sect SET SECT_AREA = 0.5 WHERE SECT_ID = 13");
    EXPECT_TRUE(library->Property(13, &SectName::SECT_AREA, area));
    EXPECT_EQ(area, 0.5);
    file.Run("DELETE FROM Sect WHERE SECT_ID = 12");
    ExpectUnknown(12);
}

TEST_F(SectionLibrary, AnswersOfTheFileThatAnotherProgramPutsInItsPlace) {
    // A program that saves the library anew may write another file and rename it over this one.
    double area = 0;
    ASSERT_TRUE(library->Property(13, &SectName::SECT_AREA, area));
    OtherProgram saved(L"saved.db");
    ASSERT_TRUE(CreateSectionTables(saved.path));
    saved.Run(kContents);
    saved.Run(
        "UPDATE Sect SET SECT_AREA = 0.5 WHERE SECT_ID = 13; DELETE FROM Sect WHERE SECT_ID = 12");
    // Renaming replaces the file at the path while the library still has the earlier one open.
    // That one says 0.00855 and holds section 12, so the two checks that follow tell the files
    // apart.
    std::filesystem::rename(Platform::ToNativePath(saved.path), Platform::ToNativePath(file.path));
    EXPECT_TRUE(library->Property(13, &SectName::SECT_AREA, area));
    EXPECT_EQ(area, 0.5);
    ExpectUnknown(12);
    EXPECT_EQ(library->Name(11), L"UB%457x152%20150305");

    // Until another file is at the path, the one open is still the library.
    std::filesystem::remove(Platform::ToNativePath(file.path));
    EXPECT_TRUE(library->Property(13, &SectName::SECT_AREA, area));
    EXPECT_EQ(area, 0.5);
    // One that cannot be read holds no section.
    file.Overwrite();
    ExpectUnknown(13);
}

TEST_F(SectionLibrary, ASearchWhileAnotherProgramWritesListsOnlyWhatMatches) {
    // Sections of columns (type 2) at even rows from 8 on, of beams (type 1) at odd ones.
    file.Run(R"(
        CREATE TEMP TABLE N AS WITH RECURSIVE C(n) AS
            (SELECT 1 UNION ALL SELECT n + 1 FROM C WHERE n < 200) SELECT n FROM C;
        INSERT INTO Sect (SECT_ID, SECT_TYPE_NUM, SECT_NAME) SELECT 1000 + n, 1 + n % 2, 'S'
            FROM N;)");
    Reopen();
    // Tells a beam by its id, which stays put while the rowids change. Of the added sections the
    // even ids are beams: n = 2 gives id 1002 and type 1. That makes 100 of them, and 103 with 11,
    // 12 and 13.
    const auto isBeam = [](int id) { return id == 11 || id == 12 || id == 13 || id % 2 == 0; };
    ASSERT_EQ(std::ranges::count_if(Sections(L"Beams", SectionTypeName, kAll), isBeam), 103);

    // Another program keeps swapping the rows of a beam and a column, and the two Revit rows.
    file.Run("PRAGMA busy_timeout = 10000");
    // Declared before the thread that uses it, so the thread is joined before the flag goes away.
    std::atomic<bool> writing = true;
    std::jthread writer([&] {
        for (int round = 0; round < 300; ++round) {
            // Pairs run from rows 8 and 9 to 206 and 207, three times over. Rowids are unique, so
            // the two are parked as negative numbers first: 8 and 9 become -8 and -9, then -9
            // becomes 8 and -8 becomes 9. The Revit rows turn from 1 and 2 into -1 and -2, and
            // adding 3 makes them 2 and 1. All of it is one transaction, so a reader sees the rows
            // either before or after a swap.
            const std::string a = std::to_string(8 + 2 * (round % 100));
            const std::string b = std::to_string(9 + 2 * (round % 100));
            file.Run(
                "BEGIN; UPDATE Sect SET rowid = -rowid WHERE rowid IN (" + a + ", " + b +
                "); UPDATE Sect SET rowid = " + a + " WHERE rowid = -" + b +
                "; UPDATE Sect SET rowid = " + b + " WHERE rowid = -" + a +
                "; UPDATE Revit SET rowid = -rowid; UPDATE Revit SET rowid = 3 + rowid; COMMIT");
        }
        writing = false;
    });
    int searches = 0;
    std::ptrdiff_t others = 0;
    while (writing) {
        const std::vector<int> beams = Sections(L"Beams", SectionTypeName, kAll);
        // Counts the ids in the answer that are not beams, such as the column that took a beam's
        // row between two steps of a search.
        others += std::ssize(beams) - std::ranges::count_if(beams, isBeam);
        for (int again = 0; again < 10; ++again) {
            others += library->RevitSections(L"UB457", 1, 1) != L"||FRAMING:M_UB:457";
            others += library->NameFromRevit(L"m_ub", 1, 1) != L"UB457";
        }
        ++searches;
    }
    EXPECT_EQ(others, 0) << "in " << searches << " searches";
}

TEST_F(SectionLibrary, FindsASectionByItsNameWhateverTheFormOfItsDate) {
    // Only a time of exactly "00:00:00.000" is dropped from a name. "12:00:00.000" stays, and so
    // does "00:00:00" without the fraction; NULL leaves the name ending in '%', and outer spaces
    // are trimmed.
    const char* const dates[] = {
        "'2015-03-05'",  "'2015-03-05 12:00:00.000'", "'2015-03-05 00:00:00'", "NULL", "20150305",
        "' 2015-03-05 '"};
    for (const char* date : dates) {
        file.Run(std::string("UPDATE Sect SET SECT_DATE_ADDED = ") + date + " WHERE SECT_ID = 12");
        Reopen();
        const CString name = library->Name(12);
        // The name as the file has it.
        EXPECT_EQ(Platform::ToUtf8(name) + ';',
                  file.Rows("SELECT 'UB%203x133%' || trim(replace(replace(ifnull(SECT_DATE_ADDED, "
                            "''), '-', ''), '00:00:00.000', '')) FROM Sect WHERE SECT_ID = 12"))
            << date;
        // Whatever form the date takes, the name that the library gives must find the section
        // again, both as a name and as a free text.
        EXPECT_EQ(library->SectID(name), 12) << date;
        EXPECT_EQ(Sections(name, FreeText, kAll), std::vector<int>{12}) << date;
    }
    // Of two sections of one name, the one of that very date.
    file.Run(
        "UPDATE Sect SET SECT_DATE_ADDED = '2015-03-05 12:00:00.000' WHERE SECT_ID = 12;"
        "INSERT INTO Sect (SECT_ID, SECT_TYPE_NUM, SECT_NAME, SECT_DATE_ADDED) VALUES "
        "(14, 1, '203x133', '2015-03-05 00:00:00.000')");
    Reopen();
    // The midnight date "20150305" is also the start of the noon one, so a comparison by the
    // beginning alone could give 12 for both names.
    EXPECT_EQ(library->SectID(L"UB%203x133%20150305 12:00:00.000"), 12);
    EXPECT_EQ(library->SectID(L"UB%203x133%20150305"), 14);
}

TEST_F(SectionLibrary, WaitsForAWriteAndCountsAMissingTableAsEmpty) {
    // Searches and look-ups wait while another program writes, also where they index anew.
    file.Run("UPDATE Sect SET SECT_NAME = '203x204' WHERE SECT_ID = 21; BEGIN EXCLUSIVE");
    {
        // The block ends the thread, and with it the transaction, before the next `BEGIN` on the
        // same connection, which would fail inside an open one.
        const std::jthread writer = EndInAMoment(file);
        EXPECT_EQ(library->SimpleName(21), L"203x204");
    }
    file.Run("BEGIN EXCLUSIVE");
    {
        const std::jthread writer = EndInAMoment(file);
        EXPECT_EQ(Sections(L"Columns", SectionTypeName, kAll), std::vector<int>{21});
    }

    // The open library must go on answering while a table and a column that it knows disappear.
    file.Run("DROP TABLE Revit; ALTER TABLE Sect DROP COLUMN SECT_AREA");
    EXPECT_TRUE(library->SectIDExist(21));

    Reopen();
    double area = 0;
    // After reopening, the dropped column is a property without a value and the dropped table one
    // without rows; the rest of the library still answers.
    EXPECT_FALSE(library->Property(21, &SectName::SECT_AREA, area));
    EXPECT_EQ(library->SimpleName(21), L"203x204");
    EXPECT_EQ(library->NameFromRevit(L"", 1, 1), L"N/A");
    SectRevit revit;
    // Opening the table on its own fails, and no database is left attached to it.
    EXPECT_FALSE(revit.OpenAndQuery(file.path));
    EXPECT_EQ(revit.GetDB(), nullptr);
}

TEST_F(SectionLibrary, IsSharedFromTheUsersSettingAndDigestedAsJson) {
    constexpr auto kSetting = CRegPaths::SECTION_DATABASE_DB3;
    ASSERT_TRUE(CRegPaths::SetUseDefault(kSetting, false));
    ASSERT_TRUE(CRegPaths::SetUserPath(kSetting, ScratchPath(L"missing.db3")));
    // Must outlive the digest below, whose memory comes from it.
    rapidjson::MemoryPoolAllocator<> allocator;
    EXPECT_THAT([&] { CSectDB::toJson(allocator); },
                FailsWith<std::runtime_error>("section database path not found"));
    // Holds only while no earlier case in the process has set up the shared instance. The failed
    // attempt above must not leave one behind either.
    EXPECT_FALSE(CSectDB::IsInitialised());

    // A lock held for a moment, while the library is being updated, is waited for.
    ASSERT_TRUE(CRegPaths::SetUserPath(kSetting, file.path));
    file.Run("BEGIN EXCLUSIVE");
    const std::jthread writer = EndInAMoment(file);
    const auto first = CSectDB::GetDatabase();
    EXPECT_EQ(CSectDB::GetDatabaseEx(L"ignored"), first);
    // The two are the fixture's own library and the shared one. `GetDatabaseEx` added none, as it
    // ignores its path once an instance exists.
    EXPECT_EQ(CSectDB::num_instances(), 2);
    const rapidjson::Value digest = CSectDB::toJson(allocator);

    // An empty path gives a shared library without contents. Whoever holds the earlier instance,
    // as `first` does, keeps it with its three catalogues.
    CSectDB::ResetDatabase(L"");
    EXPECT_EQ(CSectDB::GetDatabase()->NumCatlg(), 0);
    EXPECT_EQ(first->NumCatlg(), 3);

    rapidjson::Document expected;
    // The digest leaves out what is superseded: section 11, and Joists in both catalogues, so
    // Historic keeps an empty list of types. Flats have no sections but are still listed.
    expected.Parse(R"({
        "British": {"types": {
            "Columns": {"section_names": ["203x203"], "abbreviation": "UC"},
            "Beams": {"section_names": ["203x133", "457x191"], "abbreviation": "UB"}}},
        "O'Neil 𝛼": {"types": {
            "Tubes": {"section_names": ["6'𝛼"], "abbreviation": "𝛼'T"},
            "Flats": {"section_names": [], "abbreviation": "F"}}},
        "Historic": {"types": {}}})");
    EXPECT_EQ(JsonText(digest), JsonText(expected));
}

// The cases below leave a process-wide instance behind.

TEST_F(SectionLibrary, AnswersForEachCatalogueWithItsOwnTypes) {
    // A second type is called Beams too, so the name alone does not tell them apart. The type
    // numbers are odd on purpose: 4294967302 is 2^32 + 6 and would become 6 if cut to 32 bits.
    // Just 6 and 6.0 count as type 6; '6 mm', 6.5 and the large number match no type.
    file.Run(R"(
        INSERT INTO Catalogues VALUES (4, 'BS 1993', 40, 'BS93');
        INSERT INTO CatalogueData VALUES (7, 40, 6);
        INSERT INTO Types (TYPE_NUM, TYPE_NAME, TYPE_ABR, TYPE_SUPERSEDED)
            VALUES (6, 'Beams', 'UB93', NULL);
        INSERT INTO Sect (SECT_ID, SECT_TYPE_NUM, SECT_NAME, SECT_SUPERSEDED, SECT_AREA) VALUES
            (61, 6, '406x140', NULL, 'n/a'), (62, 6, '356x171', 1, '1,5'),
            (63, '6 mm', 'Stray', 0, '12 mm'), (64, 4294967302, 'Wrapped', 0, x'01'),
            (65, 6.0, 'Whole', 0, ' 2.5 '), (66, 6.5, 'Half', 0, ''))");
    Reopen();
    EXPECT_THAT(Types(L"BS 1993", CatalogueName, kCurrent), ElementsAre(L"Beams"));
    // NULL marks read as 0, for the type here and for section 61 below, so both count as current.
    EXPECT_EQ(library->TypeFlags(0), 0u);
    EXPECT_THAT(Sections(L"BS 1993", CatalogueName, kAll), ElementsAre(61, 62, 65));
    EXPECT_THAT(Sections(L"BS 1993", CatalogueName, kCurrent), ElementsAre(61, 65));
    EXPECT_THAT(Sections(L"UK", CatalogueAbbreviation, kAll), ElementsAre(11, 12, 13, 21, 31));
    EXPECT_THAT(Sections(L"Beams", SectionTypeName, kAll), ElementsAre(11, 12, 13, 61, 62, 65));
    EXPECT_EQ(library->Catlg(61), L"BS 1993");
    EXPECT_EQ(library->Flags(61), 0u);
    EXPECT_FALSE(library->Superseded(61, false));

    // A stored value that is not a number is no value.
    double area = -1;
    // A number must fill the whole text: '1,5' is not 1 and '12 mm' is not 12. Spaces around it
    // are allowed, as ' 2.5 ' in section 65 shows.
    for (const int id : {61, 62, 63, 64, 66}) {
        EXPECT_FALSE(library->Property(id, &SectName::SECT_AREA, area)) << id;
    }
    EXPECT_TRUE(library->Property(65, &SectName::SECT_AREA, area));
    EXPECT_EQ(area, 2.5);

    CSectDB::ResetDatabase(file.path);
    rapidjson::MemoryPoolAllocator<> allocator;
    const rapidjson::Value digest = CSectDB::toJson(allocator);
    rapidjson::Document expected;
    expected.Parse(R"({"types": {
        "Beams": {"section_names": ["406x140", "Whole"], "abbreviation": "UB93"}}})");
    EXPECT_EQ(JsonText(digest["BS 1993"]), JsonText(expected));
    EXPECT_EQ(JsonText(digest["British"]["types"]["Beams"]),
              R"({"section_names":["203x133","457x191"],"abbreviation":"UB"})");
}

TEST_F(SectionLibrary, DigestsCataloguesOfOneNameAsOne) {
    file.Run(R"(
        INSERT INTO Catalogues VALUES (4, 'British', 40, 'UK2');
        INSERT INTO CatalogueData VALUES (7, 40, 6), (8, 40, 7), (9, 40, 2);
        INSERT INTO Types (TYPE_NUM, TYPE_NAME, TYPE_ABR) VALUES (6, 'Beams', 'UB2'),
            (7, 'Channels', 'PFC');
        INSERT INTO Sect (SECT_ID, SECT_TYPE_NUM, SECT_NAME) VALUES (61, 6, '610x229'),
            (71, 7, '430x100'))");
    CSectDB::ResetDatabase(file.path);
    rapidjson::MemoryPoolAllocator<> allocator;
    const rapidjson::Value digest = CSectDB::toJson(allocator);
    int british = 0;
    // A JSON object can hold one name twice, and looking it up would show just one of them, so the
    // members are counted.
    for (const auto& member : digest.GetObject()) {
        british += member.name == "British" ? 1 : 0;
    }
    EXPECT_EQ(british, 1);
    // Columns are linked from both, and listed once.
    EXPECT_EQ(JsonText(digest["British"]),
              R"({"types":{"Columns":{"section_names":["203x203"],"abbreviation":"UC"},)"
              R"("Beams":{"section_names":["203x133","457x191","610x229"],"abbreviation":"UB"},)"
              R"("Channels":{"section_names":["430x100"],"abbreviation":"PFC"}}})");
    CSectDB::ResetDatabase(L"");
}

TEST_F(SectionLibrary, AFileThatCannotBeReadIsNoLibrary) {
    CSectDB::ResetDatabase(file.path);
    const auto shared = CSectDB::GetDatabaseEx(L"ignored");
    const auto expectFailure = [&](const CString& path, const std::string& reason) {
        const std::string message =
            "cannot read the section library '" + Platform::ToUtf8(path) + "': " + reason;
        // Deletes the library in case it opens after all; normally the exception comes first.
        EXPECT_THAT([&] { delete CSectDB::_GetDatabase(Platform::ToUtf8(path).c_str()); },
                    FailsWith<std::runtime_error>(message));
        EXPECT_THAT([&] { CSectDB::ResetDatabase(path); }, FailsWith<std::runtime_error>(message));
        // A failed reset must leave the shared instance in place, and the path given here is
        // ignored because that instance exists.
        EXPECT_EQ(CSectDB::GetDatabaseEx(path), shared) << "the instance stays";
    };

    expectFailure(ScratchPath(L"missing.db3"), "unable to open database file");
    expectFailure(ScratchPath(L""), "disk I/O error");
    const CString empty = ScratchPath(L"empty.db3");
    // SQLite takes a file of no bytes for a database without tables, so it opens, and the check
    // for tables is what rejects it.
    WriteFile(Platform::ToNativePath(empty), "");
    expectFailure(empty, "it holds none of the tables of a section library");

    // Held for longer than a write takes.
    file.Run("BEGIN EXCLUSIVE");
    EXPECT_THAT(
        [&] { delete CSectDB::_GetDatabase(Platform::ToUtf8(file.path).c_str()); },
        FailsWith<std::runtime_error>("cannot read the section library '" +
                                      Platform::ToUtf8(file.path) + "': database is locked"));
    // The lock has to go before the file is damaged, or the next failures would be about the lock.
    file.Run("END");
    file.CutShort();
    expectFailure(file.path, "database disk image is malformed");
    file.Overwrite();
    expectFailure(file.path, "file is not a database");

    OtherProgram tables(L"tables.db3");
    // Tables without rows make a valid library, unlike the file without tables above.
    ASSERT_TRUE(CreateSectionTables(tables.path));
    library.reset(CSectDB::_GetDatabase(Platform::ToUtf8(tables.path).c_str()));
    EXPECT_EQ(library->NumCatlg(), 0) << "an empty library";
}

}  // namespace
}  // namespace Korva::Testing
