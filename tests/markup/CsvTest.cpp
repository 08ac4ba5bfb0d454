/*
 * Feeds marked-up text to CKvtFormatCsv and compares the delimited text it gives, from its buffer
 * or from a file. The constructor takes the delimiter and a flag that turns on the title block and
 * the table markers. A writer adds to its buffer from call to call, so a case that must start
 * clean makes a new one. The last test reads the output back through ReadCsv, which is therefore
 * tested just before it.
 */
#include "kvutil/markup/KvtFormatCsv.h"
#include "tests/markup/CsvReader.h"
#include "tests/markup/SampleReport.h"
#include "tests/support/TestSupport.h"

namespace Korva {
namespace {

// A cell is quoted as a whole if it holds the delimiter or a quote, so with a comma a,b needs
// quotes and c; does not. The notation for raised and lowered text ends in a semicolon, which
// forces quotes when that is the delimiter. A subscript left open across cells is written anew in
// each.
TEST(Csv, QuotesWholeCells) {
    const struct {
        wchar_t delimiter;
        const wchar_t* markup;
        const wchar_t* expected;
    } cases[] = {
        {L',', L"<table>a,b\t\"hi\"\tc;\n", L"\"a,b\",\"\"\"hi\"\"\",c;\n"},
        {L'\t', L"a,b\t\"hi\"&pi;", L"a,b\t\"\"\"hi\"\"\u03C0\""},
        {L',', L"<b>1,5</b> kN\t<i>x</i>\"", L"\"1,5 kN\",\"x\"\"\""},
        {L',', L"f<sub>y,d</sub>\tm<sup>1203</sup><sub>49</sub>", L"\"f&/y,d;\",m¹²⁰³₄₉"},
        {L';', L"s<sup>-1\n</sup>1,5\t", L"\"s&\\-1;\"\n1,5;"},
        {L'\t', L"<sub><sup>2", L"&\\₂;"},
        {L',', L"<table>f<sub>y\td\t2</sub>\n", L"f&/y;,&/d;,₂\n"},
        {L',', L"<tablespec>wrong</tablespec>\nx", L"wrong\nx"},
    };
    for (const auto& [delimiter, markup, expected] : cases) {
        CKvtFormatCsv csv(delimiter, false);
        csv.OutputString(markup);
        EXPECT_STREQ(csv.Buffer(), expected);
    }
}

TEST(Csv, AFileGetsTitlesAndTableMarkers) {
    CKvtFormatCsv csv(L',', false);
    // The flag is false, yet the file gets titles and markers, so setting a file is enough. This
    // earlier text must not reach it.
    csv.OutputString(L"dropped");
    CStdioFile file(Testing::ScratchPath(L"a.csv"), CFile::modeCreate | CFile::modeWrite);
    csv.SetFile(&file);
    csv.SetTitles(L"1", L"2", L"3", L"4", L"5", L"6", L"7", L"8", L"9", L"10", L"11", L"12");
    csv.OutputString(Testing::SampleReport());

    EXPECT_STREQ(csv.Buffer(), L"");
    // Read back while the writer and the file object still exist, so neither destructor can be
    // what brought the text to disk. The dots stand for a date and time that change with each run.
    EXPECT_THAT(Testing::ReadFile(Testing::ScratchFolder() / "a.csv"),
                testing::MatchesRegex("1\n\n3\n4\n5\n\nFile 10\nExported ../../.. ..:..:..\n\n"
                                      "6 7 8 9\n"
                                      "\nBeam B1\nγ&/M0; = 1.0\n"
                                      "START_TABLE,Engineer's loads\n"
                                      "Case,Note,kN/m²\n"
                                      "G,\"Slab, screed and services\",4.5\n"
                                      "Total,,12.25\n"
                                      "END_TABLE\n.*"));
}

/// The output after the title block.
std::wstring Decorated(const std::wstring& markup) {
    CKvtFormatCsv csv(L',', true);
    csv.OutputString(markup);
    const std::wstring output = csv.Buffer();
    // Titles six to nine share one line with blanks between them, so when all four are empty the
    // line is three blanks. It is the last of the block, and the markup's own output follows.
    constexpr std::wstring_view kLastTitleLine = L"   \n";
    return output.substr(output.find(kLastTitleLine) + kLastTitleLine.size());
}

// Breaks are added around the markers where the markup has none, and a table still open at the end
// of the text is closed. A name holds for one table: the third one after two named ones has an
// empty name field.
TEST(Csv, TableMarkersStandOnLinesOfTheirOwn) {
    std::wstring named;
    CKvtFormat::StartTable(named, 0, nullptr, L"Loads, \"dead\"");
    const Testing::Case cases[] = {
        {L"<table>a\tb\n1\t2</table>", L"START_TABLE,\na,b\n1,2\nEND_TABLE\n"},
        {L"Note:<table>a\t</table>b", L"Note:\nSTART_TABLE,\na,\nEND_TABLE\nb"},
        {named + L"a</tablewrap></table>\n" + named + L"b</tablewrap></table>\n<table>c\n",
         L"START_TABLE,\"Loads, \"\"dead\"\"\"\na\nEND_TABLE\n\n"
         L"START_TABLE,\"Loads, \"\"dead\"\"\"\nb\nEND_TABLE\n\n"
         L"START_TABLE,\nc\nEND_TABLE\n"},
        {L"<table>a\n</table><tablespec> name=\"B\" </tablespec><table>b\n",
         L"START_TABLE,\na\nEND_TABLE\nSTART_TABLE,B\nb\nEND_TABLE\n"},
    };
    for (const auto& [markup, expected] : cases) {
        EXPECT_EQ(Decorated(markup), expected);
    }
}

// A break before the table is added only if the line is not already at its start. A line feed
// after the closing tag is kept too, hence the empty line before y.
TEST(Csv, WithoutMarkersATableStillStandsOnLinesOfItsOwn) {
    const Testing::Case cases[] = {
        {L"Note:<table>Item\tA\n1\t2</table>tail", L"Note:\nItem,A\n1,2\ntail"},
        {L"<table>a\n</table>b", L"a\nb"},
        {L"x\n<table>a</table>\ny", L"x\na\n\ny"},
    };
    for (const auto& [markup, expected] : cases) {
        CKvtFormatCsv csv(L',', false);
        csv.OutputString(markup);
        EXPECT_STREQ(csv.Buffer(), expected.c_str()) << testing::PrintToString(markup);
    }
}

TEST(Csv, EachCallGoesOnWhereTheOneBeforeEnded) {
    CKvtFormatCsv plain(L',', false);
    for (const wchar_t* text : {L"Note: a", L"<table>x\ty", L"b"}) {
        plain.OutputString(text);
    }
    EXPECT_STREQ(plain.Buffer(), L"Note: a\nx,y\nb");

    CKvtFormatCsv decorated(L',', true);
    decorated.SetTitles(L"T", L"", L"", L"", L"", L"", L"", L"", L"", L"", L"", L"");
    decorated.OutputString(L"a");
    decorated.OutputString(L"b");
    // The second call writes the title block again, and first ends the line on which the first
    // call left its a.
    EXPECT_THAT(decorated.Buffer(), testing::HasSubstr(L"\na\nT\n"));
}

TEST(Csv, ACellThatSpansColumnsIsFollowedByEmptyFields) {
    CKvtFormatCsv csv(L',', false);
    // A span of 2 puts one empty field after Total. Bold text cuts the last cell into pieces, but
    // its two empty fields come once, after the whole.
    csv.OutputString(L"<table><span=2>Total</span>\t12.25\na\t<span=3><b>b</b>c</span>\n");
    EXPECT_STREQ(csv.Buffer(), L"Total,,12.25\na,bc,,\n");
}

TEST(Csv, ALongTableAtTheEndIsWholeAndClosed) {
    std::wstring rows;
    for (int row = 0; row < 5000; ++row) {
        rows += L"a\t" + std::to_wstring(row) + L'\n';
    }
    CKvtFormatCsv csv(L'\t', true);
    csv.OutputString(L"<table>" + rows);
    EXPECT_TRUE(std::wstring(csv.Buffer()).ends_with(L"START_TABLE\t\n" + rows + L"END_TABLE\n"));
}

using testing::ElementsAre;
using Testing::ReadCsv;
using Testing::Record;

TEST(CsvReader, ReadsAsPythonsCsvDoes) {
    EXPECT_THAT(ReadCsv(L"\"x\"\"y\",\r\n\"p\rq\",z\rlast"),
                ElementsAre(Record{L"x\"y", L""}, Record{L"p\rq", L"z"}, Record{L"last"}));
    // An empty line has no fields, a lone comma makes two, and a pair of quotes makes one, which
    // only the started flag can tell from an empty line.
    EXPECT_THAT(ReadCsv(L"\n,\n\"\"\n"), ElementsAre(Record{}, Record{L"", L""}, Record{L""}));
    EXPECT_THAT(ReadCsv(L"a\"b,\"c\"d,e\n"), ElementsAre(Record{L"a\"b", L"cd", L"e"}));
    EXPECT_THAT(ReadCsv(L"a\t\"b\tc\"\n\"x\"\n", L'\t'),
                ElementsAre(Record{L"a", L"b\tc"}, Record{L"x"}));
}

TEST(Csv, EveryValueReadsBackUnderItsHeading) {
    using Writer = CKvtFormat;
    std::wstring report;
    Writer::StartTable(report, 0, nullptr, L"Beams, level 2");
    for (const wchar_t* title : {L"Member", L"Shear", L"Moment", L"Ratio"}) {
        Writer::AddTableHeader(report, title);
    }
    Writer::EndTableRow(report);
    // Spans of 1, 2 and 1 fill the four columns, so 0.97 must come back fourth, under Ratio.
    for (const auto& [text, span] : {std::pair{L"B1", 1}, {L"", 2}, {L"0.97", 1}}) {
        Writer::AddTableData(report, text, 0, span);
    }
    Writer::EndTableRow(report);
    for (const auto& [text, span] : {std::pair{L"B2", 1}, {L"<red>12.5</red>", 1}, {L"n/a", 2}}) {
        Writer::AddTableData(report, text, 0, span);
    }
    Writer::EndTableRow(report);
    // The entity &#9; becomes a tab and the unknown &foo; keeps its semicolon, so each delimiter
    // below meets a cell that contains it.
    for (const wchar_t* text :
         {L"Pipe 6\" rack", L"a\rb", L"x &lt;y&gt; &amp; z&#9;", L"&alpha;&#8364;&foo;"}) {
        Writer::AddTableData(report, text);
    }
    Writer::EndTableRow(report);
    Writer::EndTable(report);
    Writer::StartTable(report, 0, nullptr, L"Pipe 6\" rack");
    Writer::AddTableData(report, L"x");
    Writer::EndTable(report);

    for (const wchar_t delimiter : {L',', L'\t', L';'}) {
        CKvtFormatCsv csv(delimiter, true);
        csv.SetTitles(L"\"Issue A", L"", L"Job, 12", L"", L"", L"a", L"b", L"c", L"d", L"x.kvt",
                      L"", L"");
        csv.OutputString(report);
        const std::vector<Record> records = ReadCsv(csv.Buffer(), delimiter);
        // Ten records of titles and nine of tables. A wrong count ends the test here, before the
        // fixed positions below could run past the end.
        ASSERT_EQ(records.size(), 19U) << static_cast<int>(delimiter);
        EXPECT_THAT(std::vector(records.begin(), records.begin() + 7),
                    ElementsAre(Record{L"\"Issue A"}, Record{}, Record{L"Job, 12"}, Record{},
                                Record{}, Record{}, Record{L"File x.kvt"}));
        EXPECT_TRUE(records[7].size() == 1 && records[7][0].starts_with(L"Exported "));
        EXPECT_THAT(
            std::vector(records.begin() + 8, records.end()),
            ElementsAre(Record{}, Record{L"a b c d"}, Record{L"START_TABLE", L"Beams, level 2"},
                        Record{L"Member", L"Shear", L"Moment", L"Ratio"},
                        Record{L"B1", L"", L"", L"0.97"}, Record{L"B2", L"12.5", L"n/a", L""},
                        Record{L"Pipe 6\" rack", L"a\rb", L"x <y> & z\t", L"α€&foo;"},
                        Record{L"END_TABLE"}, Record{L"START_TABLE", L"Pipe 6\" rack"},
                        Record{L"x", L""}, Record{L"END_TABLE"}));
    }
}

}  // namespace
}  // namespace Korva
