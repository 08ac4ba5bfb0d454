/*
 * Tests the tree that the parser builds from mark-up and the HTML that is made of it. Parsed gives
 * a tree to inspect or to pass to HtmlFromKvtTree, while KvtToHtml2 goes from the text to the HTML
 * in one call, and one test holds the two ways to the same result. Expected HTML is kept short by
 * TextTable, which adds the frame around prose, and by Body, which cuts a table down to its rows.
 * The last tests cover very deep nesting, nodes defined outside the library and trees that pass
 * from one thread to another.
 */
#include <cstdint>
#include <sstream>
#include <stdexcept>
#include <thread>
#include <vector>

#include "kvutil/markup/KvtParser.h"
#include "kvutil/markup/TreeHtml.h"
#include "tests/markup/SampleReport.h"
#include "tests/support/TestSupport.h"

namespace Korva {
namespace {

using Testing::Case;
using testing::ElementsAre;
using testing::StrEq;
using testing::ThrowsMessage;

// The stream is gone when this returns, so the tree must hold whatever it needs of the text.
CKvtTree Parsed(const std::wstring& text) {
    std::wistringstream in(text);
    return ParseKvtStream(in);
}

// Prose is drawn as a table with a row for each line, so an expected text of several lines carries
// the row breaks inside `html`.
std::wstring TextTable(const std::wstring& html) {
    return L"<table class='kvt-text'><tr><td>" + html + L"</td></tr></table>";
}

/// The HTML of the body of a table, with the classes of its cells cut down to the alignment.
CString Body(const std::wstring& markup) {
    // Only the first table body of the output is kept, so the heading row and any prose around the
    // table are not compared.
    CString html = KvtToHtml2(markup);
    html = html.Left(html.Find(L"</tbody>"))
               .Mid(html.Find(L"<tbody>") + CString(L"<tbody>").GetLength());
    // The default class has to go first. After the general replacement below it would no longer be
    // found, and a plain cell would read td 'default' instead of td.
    html.Replace(L" class='kvt-align-default'", L"");
    html.Replace(L"class='kvt-align-", L"'");
    return html;
}

std::wstring Repeated(const std::wstring& text, int count) {
    std::wstring repeated;
    // A count of zero or less gives an empty text, which the first round of the thread test relies
    // on.
    while (count-- > 0) {
        repeated += text;
    }
    return repeated;
}

TEST(Tree, HoldsElementsAndTheirValues) {
    CRootKvtNode root;
    std::wistringstream in(L"abc<span=3>x</u><align left>");
    // The parser returns the element that is still open at the end of the text, here the align
    // element. The closing u tag ends the span although the names differ, which is why align
    // becomes a child of the root and not of the span.
    const CKvtNode* open = ParseKvtString(in, &root);

    // The move must keep the nodes where they are, because `open` was taken before it, and must
    // make the new root their parent, as the last check shows.
    const CRootKvtNode moved(std::move(root));
    ASSERT_EQ(moved.Children().size(), 3U);
    const auto& span = dynamic_cast<const CElementKvtNode&>(*moved.Children()[1]);
    EXPECT_EQ(span.Name() + L'|' + span.Value(), L"span|3");
    EXPECT_EQ(dynamic_cast<const CTextKvtNode&>(*span.Children().at(0)).Value(), L"x");
    EXPECT_EQ(dynamic_cast<const CElementKvtNode&>(*open).Value(), L"left");
    EXPECT_EQ(open->Parent(), &moved);
}

TEST(Tree, ReadsTableSpecifications) {
    // The quoted name contains width=x, which would be refused as a wrong number if it were read
    // as a setting. The value 20px counts as 20, and the name comes out in lower case with hyphens
    // for its blanks.
    const CKvtTree tree =
        Parsed(LR"(<tablespec> width=10 name="A width=x B" width=20px align=centre </tablespec>)");
    const CTableSpec& spec =
        dynamic_cast<CTableKvtNode&>(*tree.Root()->Children().at(0)).TableSpec();
    EXPECT_THAT(spec.widths, ElementsAre(10, 20));
    EXPECT_THAT(spec.alignments, ElementsAre(Align::Center));
    EXPECT_EQ(spec.name, L"a-width=x-b");
}

TEST(Tree, RefusesWrongNumbersAndAlignments) {
    // Wraps the call in a function without arguments, because ThrowsMessage has to make the call
    // itself to catch what it throws.
    const auto parsing = [](const wchar_t* text) { return [=] { KvtToHtml2(text); }; };
    // The whole message is compared, so a different wording fails the test even if the type of the
    // exception stays the same.
    const auto wrongNumber = ThrowsMessage<std::invalid_argument>(StrEq("invalid stoi argument"));
    const auto wrongKey =
        ThrowsMessage<std::out_of_range>(StrEq("invalid unordered_map<K, T> key"));
    EXPECT_THAT(parsing(L"<tablespec>width=x"), wrongNumber);
    // A span without a value is refused like one that is no number.
    EXPECT_THAT(parsing(L"<table><span>a</span>"), wrongNumber);
    // This is one more than the largest 32-bit int.
    EXPECT_THAT(parsing(L"<tablespec>width=2147483648"),
                ThrowsMessage<std::out_of_range>(StrEq("stoi argument out of range")));
    EXPECT_THAT(parsing(L"<tablespec>align=middle"), wrongKey);
    // The names of alignments are case-sensitive: left is known, Left is not.
    EXPECT_THAT(parsing(L"<table><align Left>a"), wrongKey);

    CKvtTree tree;
    // A tree put together by hand can carry an alignment that no mark-up names, so here the
    // refusal comes from rendering and not from parsing.
    tree.Root()->Append(std::make_unique<CTableDataKvtNode>(Align{4}, 1));
    EXPECT_THAT([&] { HtmlFromKvtTree(tree); }, wrongKey);
}

TEST(TreeHtml, Text) {
    // Each expected text is the inside of the frame that TextTable adds. At a line break the open
    // inline tags are closed in reverse order, the row ends, and the tags are opened again in the
    // next row.
    const Case cases[] = {
        {L"", L""},
        {L"a<b>x</b><symbol>y</symbol>", L"a<span class='kvt-b'>x</span>y"},
        // A '<' or '&' that starts no tag or reference is text.
        {L"<u>x</u><foo bar><><B>&mdash;<ab", L"<u>x&lt;foo bar>&lt;>&lt;B>&mdash;&lt;ab"},
        {L"Deflection d<L/250 holds for all spans.", L"Deflection d&lt;L/250 holds for all spans."},
        {L"R&D &amp; &#60; &copy &x; &#xZ;", L"R&amp;D &amp; &#60; &amp;copy &x; &amp;#xZ;"},
        {L"<i><sub>a\nb", L"<em><sub>a</sub></em></td></tr><tr><td><em><sub>b</sub></em>"},
        {L"a\n", L"a</td></tr><tr><td></td></tr><tr><td>"},
        // A tag that is already in force is not opened again.
        {L"<b>a<i><b>b\nc",
         L"<span class='kvt-b'>a<em>b</em></span></td></tr><tr><td>"
         L"<span class='kvt-b'><em>c</em></span>"},
        {L"<red>a<b><red>b</red><blue><red>c",
         L"<span class='kvt-red'>a<span class='kvt-b'>b<span class='kvt-blue'>"
         L"<span class='kvt-red'>c</span></span></span></span>"},
        {L"<sub><sub>2", L"<sub><sub>2</sub></sub>"},
        {L"<i>p<1.0<b>bold</b>q</script></ x</i>y",
         L"<em>p&lt;1.0<span class='kvt-b'>bold</span>q&lt;/script>&lt;/ x</em>y"},
    };
    for (const auto& [markup, expected] : cases) {
        EXPECT_EQ(KvtToHtml2(markup), TextTable(expected));
    }
    // A page break ends the table of the prose and starts another, so the divider stands between
    // two complete tables.
    EXPECT_EQ(KvtToHtml2(L"a<pagebreak>b"),
              TextTable(L"a") + L"<div class='page-break'></div>" + TextTable(L"b"));

    CKvtTree tree = Parsed(L"a");
    const CKvtTree heir(std::move(tree));
    // A tree that has been moved from must still be usable and render like an empty text.
    EXPECT_EQ(HtmlFromKvtTree(tree) + HtmlFromKvtTree(heir), TextTable(L"") + TextTable(L"a"));
}

TEST(TreeHtml, SampleReport) {
    const std::wstring report = Testing::SampleReport();
    // Body drops the heading row, so it is checked here on the full output. The name stands in
    // single quotes, so the apostrophe of the title has to be escaped.
    EXPECT_THAT(Platform::ToUtf8(KvtToHtml2(report)),
                testing::HasSubstr("<table class='kvt-table' name='engineer&#39;s-loads'>"
                                   "<thead><tr><td class='kvt-align-default'>Case</td>"));
    // The background colour opens in the first cell and closes in the last, yet it becomes a class
    // of the row. The last row, with its one empty cell, comes from the line that closes the
    // table.
    EXPECT_EQ(
        Body(report),
        L"<tr class='kvt-backcolor'><td>G</td><td>Slab, screed and services</td>"
        L"<td 'right'>4.5</td></tr>"
        L"<tr><td colspan='2'>Total</td><td 'right'><span class='kvt-b'>12.25</span></td></tr>"
        L"<tr><td></td></tr>");
}

TEST(TreeHtml, Cells) {
    // The expected rows are in the short form of Body: td 'right' stands for the class of right
    // alignment and a bare td for the default one.
    const Case cases[] = {
        {L"<table>1.5\t\t\tx",
         L"<tr><td 'right'>1.5</td><td 'right'></td><td></td><td>x</td></tr>"},
        {L"<table><align center>a\tb</align>\tc",
         L"<tr><td 'center'>a</td><td 'center'>b</td><td>c</td></tr>"},
        {L"<table><span=2><align left>a</align></span>", L"<tr><td 'left' colspan='2'>a</td></tr>"},
        {L"<table>B1<img src=x onerror=alert(1)>\t&lt;1",
         L"<tr><td>B1&lt;img src=x onerror=alert(1)></td><td>&lt;1</td></tr>"},
        {L"<table><tablebreak>a", L"<tr><td colspan='100'><tablebreak>a</td></tr>"},
        {L"<table>a\n<b><u>b</u></b>\tc\n<tablebreak>d</tablebreak>\n<red>e</colors>f",
         L"<tr><td>a</td></tr><tr><td><span class='kvt-b'><u>b</span></td><td>c</td></tr>"
         L"<tr><td colspan='100'><tablebreak>d</td></tr>"
         L"<tr><td><span class='kvt-red'>e</span>f</td></tr>"},
        {L"<table>\n<tableheader><span=2>a</span></tableheader>\t<tableheader><span b>c</b></b>",
         L"<tr><td></td></tr><tr><td colspan='2'>a</td><td>c</td></tr>"},
        {L"<table><backcolor>a\nb\n</backcolor>c",
         L"<tr class='kvt-backcolor'><td>a</td></tr><tr class='kvt-backcolor'><td>b</td></tr>"
         L"<tr><td>c</td></tr>"},
        // A row that does not start with the TABs of the indentation keeps its cells.
        {L"\n\t\t<table>a\n\t\tb\nc", L"<tr><td>a</td></tr><tr><td>b</td></tr><tr><td>c</td></tr>"},
        // A '<' that starts no tag, and a closing tag of another language, are text: they close
        // nothing, so a span or a colour ends where the text says.
        {L"<table><span=2><align center><</align></span>\tx",
         L"<tr><td 'center' colspan='2'>&lt;</td><td>x</td></tr>"},
        {L"<table><span=2>a</td>b</span>\t<red><1.0</red>\tc",
         L"<tr><td colspan='2'>a&lt;/td>b</td><td><span class='kvt-red'>&lt;1.0</span></td>"
         L"<td>c</td></tr>"},
        // Inline tags open across a TAB are closed with the cell and opened again in the next.
        {L"<table><b>Total\t12.25</b>\t3",
         L"<tr><td><span class='kvt-b'>Total</span></td>"
         L"<td 'right'><span class='kvt-b'>12.25</span></td><td 'right'>3</td></tr>"},
        {L"<table><red><i>a\t<blue>b</blue>\tc</i></red>d",
         L"<tr><td><span class='kvt-red'><em>a</em></span></td>"
         L"<td><span class='kvt-red'><em><span class='kvt-blue'>b</span></em></span></td>"
         L"<td><span class='kvt-red'><em>c</em></span>d</td></tr>"},
        // Only a decimal number makes a cell numeric.
        {L"<table>Information\tnancy\t0x1A\t- 1\t-1.5e3\t .5 m\t+2\t0xy",
         L"<tr><td>Information</td><td>nancy</td><td>0x1A</td><td>- 1</td><td 'right'>-1.5e3</td>"
         L"<td 'right'> .5 m</td><td 'right'>+2</td><td 'right'>0xy</td></tr>"},
    };
    for (const auto& [markup, expected] : cases) {
        EXPECT_EQ(Body(markup), expected);
    }
}

TEST(TreeHtml, EveryValueStandsUnderItsHeading) {
    using Writer = CKvtFormat;
    // Writes the titles as ordinary data cells, so they land in the table body and Body returns
    // them along with the values.
    const auto table = [](std::wstring& out, const std::vector<std::vector<std::wstring>>& rows) {
        Writer::StartTable(out, 0, nullptr, L"");
        for (const auto& row : rows) {
            for (const std::wstring& cell : row) {
                Writer::AddTableData(out, cell);
            }
            Writer::EndTableRow(out);
        }
        Writer::EndTable(out);
    };

    // An aligned cell keeps its span.
    std::wstring aligned;
    Writer::StartTable(aligned, 0, nullptr, L"");
    for (const wchar_t* title : {L"N", L"M", L"Ratio"}) {
        Writer::AddTableHeader(aligned, title);
    }
    Writer::EndTableRow(aligned);
    // The cell covers N and M, so 0.97 must come third, under Ratio. These titles are written as
    // headers and are therefore absent from the expected body.
    Writer::AddTableData(aligned, L"not checked", Writer::kAlignCentre, 2);
    Writer::AddTableData(aligned, L"0.97");
    Writer::EndTableRow(aligned);
    Writer::EndTable(aligned);
    EXPECT_EQ(Body(aligned),
              L"<tr><td 'center' colspan='2'>not checked</td><td 'right'>0.97</td></tr>"
              L"<tr><td></td></tr>");

    // TABs that start the prose before a table do not indent the table.
    std::wstring report;
    Writer::AddString(report, L"Results", Writer::kBold);
    report += L"\n\tAll members pass except B2.\n";
    table(report, {{L"Member", L"Ratio"}, {L"B1", L"0.97"}, {L"B2", L"1.05"}});
    const std::wstring rows =
        L"<tr><td>Member</td><td>Ratio</td></tr><tr><td>B1</td><td 'right'>0.97</td></tr>"
        L"<tr><td>B2</td><td 'right'>1.05</td></tr>";
    EXPECT_EQ(Body(report), rows + L"<tr><td></td></tr>");

    // Nor do TABs that lead into a table whose rows do not start with them; only the empty cell
    // of the line that ends the table is dropped.
    std::wstring indented = L"Summary:\n\t";
    table(indented, {{L"Member", L"Ratio"}, {L"B1", L"0.97"}, {L"B2", L"1.05"}});
    EXPECT_EQ(Body(indented), rows + L"<tr></tr>");
}

TEST(TreeHtml, OpensInlineTagsOnlySoDeep) {
    // These eight tags fill the permitted depth. The further sub and b are dropped in both rows,
    // although a sub inside a sub is opened where there is room.
    const std::wstring tags = L"<h1><h2><h3><h4><h5><h6><sub><sup>";
    const std::wstring opened = L"<h1><h2><h3><h4><h5><h6><sub><sup>";
    const std::wstring closed = L"</sup></sub></h6></h5></h4></h3></h2></h1>";
    EXPECT_EQ(KvtToHtml2(tags + L"<sub><b>a\nb"),
              TextTable(opened + L"a" + closed + L"</td></tr><tr><td>" + opened + L"b" + closed));
}

TEST(TreeHtml, IsTheSameWhetherOrNotTheTreeIsKept) {
    // Both texts keep formatting open across rows, and the second also indents its rows and opens
    // a table while another is still open.
    for (const std::wstring& markup : {
             L"<red>" + Testing::SampleReport() + L"a\nb</red>" + Testing::SampleReport(),
             std::wstring(L"\n\t<table><b>a\n\tb</b>\n\t1\t\n\t<table>c</table>d"),
         }) {
        EXPECT_EQ(KvtToHtml2(markup), HtmlFromKvtTree(Parsed(markup)));
    }
}

TEST(TreeHtml, SurvivesAnyDepth) {
    // Parsing, rendering or freeing with one nested call for each level could exhaust the stack at
    // this depth. The repeated tag is opened just once in the HTML.
    constexpr int kDepth = 100'000;
    EXPECT_EQ(KvtToHtml2(Repeated(L"<i>", kDepth) + L"a"), TextTable(L"<em>a</em>"));

    // More closing tags than there are open elements, so the parser has to cope with having
    // nothing left to close.
    const std::wstring strays = Repeated(L"</b>", 6);
    const std::wstring hostile[] = {
        Repeated(L"<table>", kDepth / 4) + L"last",
        L"<table>" + Repeated(L"<i>", kDepth / 4) + Repeated(L"\t</i>", kDepth / 4) + L"last",
        L"<table>a" + strays + L"\tb\nlast",
        L"<table><tableheader>a" + strays + L"\n<tableheader>b" + strays + L"\nlast",
        L"<b><table><table>" + strays + L"\n</table>last",
    };
    for (const std::wstring& markup : hostile) {
        // Only the survival of the final text is checked, not the exact HTML of such input.
        EXPECT_NE(KvtToHtml2(markup).find(L"last"), std::wstring::npos);
    }
}

/// A host's own node, of a size and alignment that the library's nodes do not have.
template <std::size_t kBytes, std::size_t kAlignment>
class HostNode : public CKvtNode {
public:
    // The brackets make the order of the visits readable in the output: what is written between
    // them comes from the children.
    void PreOrderAccept(CKvtNodeVisitor& visitor) const override { visitor.Write(L"("); }
    void PostOrderAccept(CKvtNodeVisitor& visitor) const override { visitor.Write(L")"); }

private:
    // The array sets the least size of the node and its alignment, and is not used otherwise.
    alignas(kAlignment) char m_data[kBytes]{};
};

TEST(Tree, NodesMayBeFreedOnAnyThreadAndBeOfAnySize) {
    const std::wstring report = Testing::SampleReport();
    const std::wstring html = KvtToHtml2(report);

    // Each tree is made on a thread that ends before the tree is rendered and freed.
    std::vector<CKvtTree> trees(8);
    // Each thread works on its own element, and the vector must keep its size while they run,
    // since they hold references into it.
    std::vector<std::thread> makers;
    for (CKvtTree& tree : trees) {
        makers.emplace_back([&] {
            for (int i = 0; i < 100; ++i) {
                // Every assignment frees the tree before it on the same thread, so nodes are made
                // and freed many times over, in trees that grow with `i`.
                tree = Parsed(report + Repeated(L"<b>a\tb\n", i));
            }
            tree = Parsed(report);
        });
    }
    for (std::thread& maker : makers) {
        // All the makers must have ended before a tree is touched again; this also puts the
        // freeing on other threads than the making.
        maker.join();
    }
    std::vector<std::thread> freers;
    for (CKvtTree& tree : trees) {
        freers.emplace_back([&] {
            EXPECT_EQ(HtmlFromKvtTree(tree), html);
            // The local takes over the nodes and frees them when this function ends. Without it
            // they would be freed with the vector, on the main thread.
            CKvtTree gone = std::move(tree);
        });
    }
    for (std::thread& freer : freers) {
        freer.join();
    }

    CKvtTree tree;
    // Append returns the node as it stands in the tree, so the second node can be put inside the
    // first and the address checked below is the real one.
    CKvtNode& aligned = tree.Root()->Append(std::make_unique<HostNode<8, 64>>());
    aligned.Append(std::make_unique<HostNode<5000, 8>>());
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(&aligned) % 64, 0U);
    // The outer node opens, the inner one opens and closes, and then the outer one closes.
    EXPECT_EQ(HtmlFromKvtTree(tree), TextTable(L"(())"));
}

}  // namespace
}  // namespace Korva
