#include <utility>
#include <vector>

#include "kvutil/markup/ChunkHtml.h"
#include "tests/markup/SampleReport.h"
#include "tests/support/TestSupport.h"

namespace Korva {
namespace {

using Testing::Case;

void ExpectHtml(std::initializer_list<Case> cases) {
    for (const auto& [markup, expected] : cases) {
        EXPECT_EQ(KvtToHtml(markup), expected);
    }
}

std::wstring Table(const std::wstring& rows) {
    return L"<table class=\"table-padded\">\n" + rows + L"</table>\n";
}

TEST(ChunkHtml, SampleReport) {
    EXPECT_EQ(
        KvtToHtml(Testing::SampleReport()),
        L"<p></p>\n<h2>Beam B1</h2><p>&gamma;<sub>M0</sub> = 1.0<br></p>\n" +
            Table(L"<thead><tr><td class='left'>Case</td><td class='left'>Note</td>"
                  L"<td class='left'>kN/m<sup>2</sup></td></tr></thead>\n"
                  L"<tr style=\"background-color: #ededed;\"><td class='left'>G</td>"
                  L"<td class='left'>Slab, screed and services</td>"
                  L"<td class='left'>4.5</td></tr>\n"
                  L"<tr><td colspan=\"2\">Total</td><td class='left'><b>12.25</b></td></tr>\n") +
            L"<svg width=\"40\"height=\"20\">\n<circle r='9'/>\n</svg>\n");
}

TEST(ChunkHtml, ParagraphsAndColours) {
    ExpectHtml({
        {L"", L""},
        {L"12\n34", L"<p>12<br>34</p>\n"},
        {L"<h1>A</h1>\nb\n", L"<h1>A</h1><p>b<br></p>\n"},
        {L"a<grey>b</grey><so>c<red>d",
         L"<p>a<font color=\"gray\">b</font>c<font color=\"red\">d</font></p>\n"},
    });
}

TEST(ChunkHtml, Tables) {
    ExpectHtml({
        {L"<table><tableheader>a\tb\nc\n</tableheader></table>x",
         Table(L"<thead>\n<tr>\n<td class='left'>a</td><td class='left'>b</td></tr>\n"
               L"<tr><td class='left'>c</td></tr></thead>\n") +
             L"<p>x</p>\n"},
        {L"<table><align right>1</align>\t<span=3>a<so>b</so></span>\n",
         Table(L"<tr><td class='right'> 1</td><td colspan=\"3\">ab</td></tr>\n")},
        {L"<table><tablebreak>a", Table(L"<tr><td colspan=\"100\" class=\"left\">a</td></tr>\n")},
        {L"<table><tableheader>a</table>b",
         Table(L"<thead><tr><td class='left'>a</td></tr>\n</thead>\n") + L"<p>b</p>\n"},
    });
}

std::wstring Rows(const std::vector<std::vector<std::pair<std::wstring, int>>>& rows) {
    std::wstring out;
    CKvtFormat::StartTable(out, 0, nullptr, L"");
    for (const auto& row : rows) {
        for (const auto& [text, span] : row) {
            CKvtFormat::AddTableData(out, text, 0, span);
        }
        CKvtFormat::EndTableRow(out);
    }
    CKvtFormat::EndTable(out);
    return out;
}

TEST(ChunkHtml, EveryValueStandsUnderItsHeading) {
    const std::wstring left = L"<td class='left'>";
    ExpectHtml({
        {Rows({{{L"Member", 1}, {L"Shear", 1}, {L"Moment", 1}, {L"Ratio", 1}},
               {{L"B1", 1}, {L"", 2}, {L"0.97", 1}}}),
         Table(L"<tr>" + left + L"Member</td>" + left + L"Shear</td>" + left + L"Moment</td>" +
               left + L"Ratio</td></tr>\n<tr>" + left + L"B1</td><td colspan=\"2\"></td>" + left +
               L"0.97</td></tr>\n")},
        // The row before a spanning cell ends whole.
        {Rows({{{L"B1", 1}, {L"0.97", 1}}, {{L"<b>Level 2</b>", 2}}, {{L"B2", 1}, {L"0.85", 1}}}),
         Table(L"<tr>" + left + L"B1</td>" + left +
               L"0.97</td></tr>\n<tr><td colspan=\"2\">"
               L"<b>Level 2</b></td></tr>\n<tr>" +
               left + L"B2</td>" + left + L"0.85</td></tr>\n")},
        // A row that ends in a TAB ends in an empty cell.
        {L"<table>a\t\nb\tc\n", Table(L"<tr>" + left + L"a</td>" + left + L"</td></tr>\n<tr>" +
                                      left + L"b</td>" + left + L"c</td></tr>\n")},
        // A cell takes its alignment from its own text.
        {L"<table>a\t<align right>1</align>\n",
         Table(L"<tr>" + left + L"a</td><td class='right'> 1</td></tr>\n")},
    });
}

TEST(ChunkHtml, TablesInARowStayApart) {
    // Were they one, a browser would put the titles of the second above the rows of the first.
    std::wstring tables = Rows({{{L"Dead", 1}, {L"1.5", 1}}});
    CKvtFormat::StartTable(tables, 0, nullptr, L"Results");
    CKvtFormat::AddTableHeader(tables, L"Member");
    CKvtFormat::AddTableHeader(tables, L"Ratio");
    CKvtFormat::EndTableRow(tables);
    CKvtFormat::EndTable(tables);
    const std::wstring left = L"<td class='left'>";
    EXPECT_EQ(KvtToHtml(tables), Table(L"<tr>" + left + L"Dead</td>" + left + L"1.5</td></tr>\n") +
                                     Table(L"<thead><tr>" + left + L"Member</td>" + left +
                                           L"Ratio</td></tr></thead>\n"));
}

TEST(ChunkHtml, ColoursStayWhereTheyArePut) {
    const std::wstring left = L"<td class='left'>";
    const std::wstring red = L"<font color=\"red\">";
    ExpectHtml({
        {L"<table>Member\tRatio\n<red>B7\t1.12</red>\nB8\t<red>1.05</red>\n</table>\nend",
         Table(L"<tr>" + left + L"Member</td>" + left + L"Ratio</td></tr>\n<tr>" + left + red +
               L"B7</font></td>" + left + red + L"1.12</font></td></tr>\n<tr>" + left + L"B8</td>" +
               left + red + L"1.05</font></td></tr>\n") +
             L"<p>end</p>\n"},
        {L"<red><h1>T</h1>\nx</red>", red + L"<h1>T</h1></font><p>" + red + L"x</font></p>\n"},
        // Nothing is left open at the end.
        {L"a<red>b", L"<p>a" + red + L"b</font></p>\n"},
        {L"<b>x<i>y</b>z\n<sub>1", L"<p><b>x<i>y</b>z<br><sub>1</sub></i></p>\n"},
        {L"<table><b>a\tb",
         Table(L"<tr>" + left + L"<b>a</td>" + left + L"b</td></tr>\n") + L"</b>"},
        // Nor is a table drawn within them.
        {L"<b>a\n<table>b", L"<p><b>a<br></p>\n</b>" + Table(L"<tr>" + left + L"b</td></tr>\n")},
        {L"<h1>T\n<table>a</h1>", L"<h1>T</h1>" + Table(L"<tr>" + left + L"a</h1></td></tr>\n")},
    });
}

TEST(ChunkHtml, TextStaysText) {
    ExpectHtml({
        {L"Deflection d<L/250 holds for all spans.",
         L"<p>Deflection d&lt;L/250 holds for all spans.</p>\n"},
        {L"<table>B1<img src=x onerror=alert(1)>\t<u>&lt;1</u>\n",
         Table(L"<tr><td class='left'>B1&lt;img src=x onerror=alert(1)></td>"
               L"<td class='left'><u>&lt;1</u></td></tr>\n")},
        {L"R&D &amp; &#60; &copy a<b>b</b",
         L"<p>R&amp;D &amp; &#60; &amp;copy a<b>b&lt;/b</b></p>\n"},
    });
}

TEST(ChunkHtml, EmbeddedContent) {
    ExpectHtml({
        {L"a<html_png>QQ", L"<p>a</p>\n\n<br><img src=\"data:image/png;base64,QQ\">\n"},
        {L"<html_image>a\" b=\"c", L"\n<br><img src=\"a&quot; b=&quot;c\" alt=\"Image\">\n"},
        {L"<math><mathmldata><mi>x</mi></mathmldata></math>y",
         L"<math xmlns=\"http://www.w3.org/1998/Math/MathML\"><mi>x</mi></math>\n<p>y</p>\n"},
    });
}

TEST(ChunkHtml, PicturesStayWholeAndApart) {
    const std::wstring body = L"<svg x='1'><symbol id='s'></symbol><text y='9'>A</text></svg>";
    const std::wstring picture = L"<svg><svgspec>w</svgspec><svgdata>" + body + L"</svgdata></svg>";
    const std::wstring formula = L"<math><mathmldata><mi>x</mi></mathmldata></math>";
    const std::wstring drawn = L"<svg w>\n" + body + L"\n</svg>\n";
    const std::wstring image = L"\n<br><img src=\"data:image/png;base64,QQ\">\n";
    ExpectHtml({
        {picture + picture + L"<text>a</text>", drawn + drawn + L"<p>a</p>\n"},
        {picture + formula + picture, drawn + KvtToHtml(formula) + drawn},
        {picture + L"<html_png>QQ", drawn + image},
        {formula + L"<html_png>QQ", KvtToHtml(formula) + image},
        {L"<svg><svgdata><circle/></svgdata></svg>", L"<svg >\n<circle/>\n</svg>\n"},
        {L"<svg><svgspec>w<so>=</so>1</svgspec></svg>", L"<svg w=1>\n</svg>\n"},
    });
}

}  // namespace
}  // namespace Korva
