/*
 * Compares the markup that report writers append to a caller's string, and the HTML fragments
 * returned by free functions, with literal text. Each writer test shares one string between its
 * steps and empties it through Take, so an expectation covers just the calls made since the one
 * before. One test goes the other way: it reads a written table specification back through
 * CFormattedString and through the CSV writer, to show that the table's name survives both.
 */
#include <stdexcept>

#include "kvutil/markup/FormattedString.h"
#include "kvutil/markup/HtmlFragments.h"
#include "kvutil/markup/KvtFormat.h"
#include "kvutil/markup/KvtFormatCsv.h"
#include "kvutil/refdata/Palette.h"
#include "tests/markup/CsvReader.h"
#include "tests/support/TestSupport.h"

namespace Korva::Util {
namespace {

using Writer = CKvtFormat;

/// Gives what has been written so far and starts afresh.
std::wstring Take(std::wstring& out) {
    // The exchange hands over the old text and leaves an empty string, so a step does not see the
    // output of an earlier one.
    return std::exchange(out, {});
}

TEST(Writers, Text) {
    std::wstring out;
    Writer::AddHeader(out, L"Loads", 0, 2);
    // Four flag bits are set and four tags come out, closed in the reverse of the order in which
    // they were opened.
    Writer::AddString(out, L"x", 0xF);
    EXPECT_EQ(Take(out), L"\n<h2>Loads</h2>\n<b><i><so><u>x</u></so></i></b>");

    Writer::AddHorzLine(out);
    CFormattedString::ProcessSpecialCharacters(out);
    EXPECT_EQ(Take(out), std::wstring(72, L'—') + L'\n');

    Writer::AddHtmlImage_Base64(out, L"QQ", 3);
    EXPECT_EQ(Take(out), L"<html_bmp><html_jpg>QQ</html_bmp></html_jpg>");

    Writer::StartMathML(out);
    Writer::AddMathMLData(out, L"m");
    Writer::EndMathML(out);
    Writer::AddHtmlImage(out, L"a");
    EXPECT_EQ(Take(out), L"<math><mathmldata>m</mathmldata></math><html_image>a</html_image>");
}

TEST(Writers, Tables) {
    std::wstring out;
    constexpr int kWidths[] = {10, 20};
    constexpr int kAligns[] = {0x400000, 0x300000};
    Writer::StartTable(out, 2, kWidths, 2, kAligns, L"");
    EXPECT_EQ(Take(out),
              L"<tablespec> width=10 width=20 align=center align=default </tablespec>\n"
              L"<table><tablewrap>");

    // Each line break or tab within a cell becomes a space, since tabs and newlines separate cells
    // and rows here. The space already standing before the second break is not doubled. The flags
    // come out as left alignment and bold.
    Writer::AddTableData(out, L"a\nb \nc\td", 0x300001, 7, 0, false);
    EXPECT_EQ(Take(out), L"<span=7><align left><b>a b c d</b></align></span>");

    Writer::AddTableHeader(out, L"Load", 0x400000, 8, 0);
    Writer::AddTableHorzLine(out);
    Writer::AddTableData(out, L"", 0, 1, 0, true);
    Writer::EndTableRow(out);
    EXPECT_EQ(Take(out),
              L"<tableheader><span=7><align center>Load</align></span>\t</tableheader>\t"
              L"――――――――――\t\n");
}

TEST(Writers, ATableNameReadsBackWhole) {
    // Neither a quote nor a tag of report text within the name cuts the specification short.
    for (const wchar_t* name : {L"12\" pipes", L"Loads <b>ULS</b> &amp; &#60;SLS&gt;"}) {
        std::wstring out;
        const int widths[] = {7};
        Writer::StartTable(out, 1, widths, name);
        CFormattedString chunks;
        // The specification has to be the whole of the first chunk; a name that ended it early
        // would come back shorter or fail to parse.
        chunks.SetFormattedString(out, 0);
        CFormattedString::TableSpec spec;
        EXPECT_TRUE(CFormattedString::StringToTableSpec(chunks.ChunkString(0), spec)) << out;
        EXPECT_EQ(spec.name, name);
        EXPECT_THAT(spec.widths, testing::ElementsAre(7));

        CKvtFormatCsv csv(L',', true);
        // A cell and a newline follow the specification, so the CSV writer has a row to finish.
        csv.OutputString(out + L"a\n");
        // Parsing the CSV, rather than comparing its raw text, shows that the name stays one field
        // whatever quotes it holds.
        EXPECT_THAT(Testing::ReadCsv(csv.Buffer()),
                    testing::Contains(Testing::Record{L"START_TABLE", name}));
    }
}

TEST(HtmlFragments, Cells) {
    // Cell text may itself be markup and passes through unescaped, while a quote in a class name
    // is escaped below.
    EXPECT_EQ(AddTableCell(L"<b>5</b>", L""), L"<td><b>5</b></td>");
    EXPECT_EQ(AddTableCell(L"5", 3, L"num"), L"<td class='num ' colspan=3>5</td>");
    EXPECT_EQ(AddTableCell(-7, L"a' b='c"), L"<td class='a&#39; b=&#39;c '>-7</td>");
    EXPECT_EQ(AddTableCell(Direction::ZX, L""), L"<td>zx</td>");
    EXPECT_EQ(AddTableCell(Direction::NONE, L""), L"<td>&lt;none&gt;</td>");
    EXPECT_THROW(AddTableCell(Direction{10}, L""), std::runtime_error);
    EXPECT_THROW(AddTableCell(Direction{-1}, L""), std::runtime_error);
}

TEST(HtmlFragments, Quantities) {
    Data::CUnit units;
    units.SetUnitkNm();
    // The 2 acts as significant digits: 2500 gives 2.5 kN and 1000 gives 1.0. An empty vector
    // leaves out the unit too.
    const CFormat force(2, units, Dimension::FORCE);
    EXPECT_EQ(AddTableCell(2500.0, force, true, L""), L"<td>2.5 kN</td>");
    EXPECT_EQ(AddTableCell(std::vector{1e3, 2e3}, force, true, L""), L"<td>1.0, 2.0 kN</td>");
    EXPECT_EQ(AddTableCell(std::vector<double>(), force, true, L""), L"<td></td>");
    EXPECT_EQ(AddTableCell(Vec2<double>{1e3, 2e3}, force, false, L""), L"<td>(1.0,2.0)</td>");
    EXPECT_EQ(AddTableCell(Vec3<double>{1e3, 2e3, 3e3}, force, true, L""),
              L"<td>(1.0,2.0,3.0) kN</td>");
    EXPECT_EQ(AddTableCell(L"A", force.For(Dimension::AREA), 2, L""),
              L"<td colspan=2>A [m<sup>2</sup>]</td>");
    EXPECT_EQ(AddTableCell(L"n", CFormat(), 1, L""), L"<td>n</td>");
}

TEST(HtmlFragments, Colours) {
    EXPECT_EQ(AddTableCellColour(0x10000000, 2, L""), L"<td colspan=2>&lt;undefined&gt;</td>");
    // Red is the low byte. The background is paler than the colour given: 255, 128 and 1 become
    // 255, 207 and 160.
    EXPECT_EQ(AddTableCellColour(0x0180FF, 1, L""),
              L"<td style=\"background-color: rgb(255,207,160)\"></td>");
    EXPECT_TRUE(AddTableCellColour(Data::CKvPalette::Red(1)).str().ends_with(L">Red (-4)</td>"));
    EXPECT_TRUE(AddTableCellColour(0xFFF8F0).str().ends_with(L">Alice blue</td>"));
    EXPECT_EQ(AddColour(L"x", 0xF0030201), L"<span style=\"color: rgb(1,2,3)\">x</span>");
}

TEST(HtmlFragments, Text) {
    EXPECT_EQ(AddHeader(AddItalic(AddBold(L"x")), 3), L"<h3><i><b>x</b></i></h3>\n");
    // Zero days adds no text, so the sum equals the text for one day.
    EXPECT_EQ(AddTimeInDays(0) + AddTimeInDays(1), L"1 days");
    EXPECT_EQ(AddName(L"Beam", 3, L"Edge"), L"Beam 3 \"Edge\"");
    EXPECT_EQ(AddName(L"Beam", 0, L""), L"Beam");
    EXPECT_EQ(
        AddWarning(L"a", true) + AddWarning(L"b", false) + AddError(L"c"),
        LR"(<div class="severe">a</div><div class="warning">b</div><div class="error">c</div>)");
}

}  // namespace
}  // namespace Korva::Util
