#include <algorithm>
#include <random>
#include <span>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "kvutil/markup/ChunkHtml.h"
#include "kvutil/markup/FormattedString.h"
#include "kvutil/markup/KvtFormat.h"
#include "kvutil/markup/KvtFormatCsv.h"
#include "kvutil/markup/TreeHtml.h"
#include "tests/markup/CsvReader.h"
#include "tests/markup/HtmlCells.h"
#include "tests/support/TestSupport.h"

namespace Korva {
namespace {

using Rows = std::vector<std::vector<std::wstring>>;

/// What a cell holds in the mark-up, and what a reader sees of it.
struct Value {
    const wchar_t* markup;
    const wchar_t* shown;
};

constexpr Value kValues[] = {
    {L"", L""},
    {L"B1", L"B1"},
    {L"0.97", L"0.97"},
    {L"Slab, screed", L"Slab, screed"},
    {L"Pipe 6\" rack", L"Pipe 6\" rack"},
    {L"x &lt; y &amp; z", L"x < y & z"},
    {L"d<L/250 holds", L"d<L/250 holds"},
    {L"<red>1.05</red>", L"1.05"},
    {L"<b>Total</b>", L"Total"},
    {L"R&D", L"R&D"},
};

constexpr int kAlignments[] = {0, CKvtFormat::kAlignLeft, CKvtFormat::kAlignRight,
                               CKvtFormat::kAlignCentre};

/// A table as the writers make it, and the rows that a reader of any output must see: each value
/// in the column where its cell starts, and "<-" in the others that it spans.
struct WriterTable {
    std::wstring markup;
    Rows cells;
};

WriterTable RandomTable(std::mt19937& random, std::span<const Value> values = kValues) {
    const auto pick = [&](int count) {
        return std::uniform_int_distribution<int>(0, count - 1)(random);
    };
    const int columns = 2 + pick(5);
    WriterTable table;
    CKvtFormat::StartTable(table.markup, 0, nullptr, L"");
    auto& titles = table.cells.emplace_back();
    for (int column = 0; column < columns; ++column) {
        titles.push_back(L"H" + std::to_wstring(column));
        CKvtFormat::AddTableHeader(table.markup, titles.back().c_str());
    }
    CKvtFormat::EndTableRow(table.markup);

    for (int row = 1 + pick(5); row > 0; --row) {
        auto& cells = table.cells.emplace_back();
        for (int column = 0; column < columns;) {
            const int span = 1 + pick(std::min(3, columns - column));
            const Value& value = values[pick(static_cast<int>(values.size()))];
            CKvtFormat::AddTableData(table.markup, value.markup, kAlignments[pick(4)], span);
            cells.push_back(value.shown);
            cells.insert(cells.end(), span - 1, L"<-");
            column += span;
        }
        CKvtFormat::EndTableRow(table.markup);
    }
    CKvtFormat::EndTable(table.markup);
    return table;
}

/// In CSV a spanning cell is followed by empty fields.
Rows AsCsv(Rows rows) {
    for (auto& row : rows) {
        for (std::wstring& cell : row) {
            if (cell == L"<-") cell.clear();
        }
    }
    return rows;
}

TEST(RoundTrip, EveryValueStandsUnderItsHeadingInEveryOutput) {
    std::mt19937 random(23);
    for (int trial = 0; trial < 300; ++trial) {
        const WriterTable table = RandomTable(random);
        const std::string context = Platform::ToUtf8(table.markup);

        for (const wchar_t delimiter : {L',', L'\t'}) {
            CKvtFormatCsv csv(delimiter, false);
            csv.OutputString(table.markup);
            EXPECT_EQ(Testing::ReadCsv(csv.Buffer(), delimiter), AsCsv(table.cells)) << context;
        }

        EXPECT_EQ(Testing::TableCells(KvtToHtml(table.markup), L"<table class=\"table-padded\">"),
                  table.cells)
            << context;

        // The tree also makes a row of the line that closes the table.
        Rows tree = table.cells;
        tree.push_back({L""});
        EXPECT_EQ(Testing::TableCells(KvtToHtml2(table.markup), L"<table class='kvt-table'>"), tree)
            << context;
    }
}

/// Values without blanks, which no column is too narrow for, in scripts of every width.
const Value kWideValues[] = {
    {L"", L""},
    {L"B1", L"B1"},
    {L"12345678", L"12345678"},
    {L"主梁", L"主梁"},
    {L"x\u0304yz", L"x\u0304yz"},
    {L"\xD835\xDF0E\u03C3", L"\xD835\xDF0E\u03C3"},
    {L"R&amp;D", L"R&D"},
};

/// The columns of a character of `kWideValues` in a terminal, worked out apart from the library.
int TerminalColumns(wchar_t c) {
    if (c >= 0xDC00 && c <= 0xDFFF) return 0;  // the second half of a surrogate pair
    if (c >= 0x300 && c <= 0x36F) return 0;    // a combining mark
    return c >= 0x4E00 && c <= 0x9FFF ? 2 : 1;
}

/// Each line of the laid-out text as the column in which each of its characters starts, and the
/// columns of the whole line.
struct DrawnLine {
    std::wstring text;
    std::vector<int> starts;
    int columns = 0;
};

std::vector<DrawnLine> Drawn(const CFormattedString& chunks) {
    std::vector<DrawnLine> lines(1);
    for (int i = 0; i < chunks.NumChunks(); ++i) {
        DrawnLine& line = lines.back();
        line.columns += chunks.ChunkPadL(i);
        for (const wchar_t c : chunks.ChunkString(i)) {
            line.text += c;
            line.starts.push_back(line.columns);
            line.columns += TerminalColumns(c);
        }
        line.columns += chunks.ChunkPadR(i);
        if (chunks.IsChunkSuffixCRLF(i)) lines.emplace_back();
    }
    return lines;
}

TEST(RoundTrip, FixedWidthCellsStayInTheirColumns) {
    std::mt19937 random(5);
    for (int trial = 0; trial < 300; ++trial) {
        const WriterTable table = RandomTable(random, kWideValues);
        CFormattedString chunks(true);
        chunks.SetFormattedString(table.markup);
        const std::vector<DrawnLine> lines = Drawn(chunks);
        ASSERT_GE(lines.size(), table.cells.size());
        const std::string context = Platform::ToUtf8(table.markup);

        // The titles are short and aligned left, so each starts its column, one blank after the
        // column before.
        const DrawnLine& titles = lines.front();
        std::vector<int> firsts;
        for (std::size_t column = 0; column < table.cells.front().size(); ++column) {
            firsts.push_back(titles.starts[titles.text.find(L"H" + std::to_wstring(column))]);
        }
        firsts.push_back(titles.columns + 1);

        for (std::size_t row = 1; row < table.cells.size(); ++row) {
            const DrawnLine& line = lines[row];
            EXPECT_EQ(line.columns, titles.columns) << context;
            std::size_t at = 0;  // in the text of the line, which is the values one after another
            const auto& cells = table.cells[row];
            for (std::size_t column = 0; column < cells.size(); ++column) {
                if (cells[column] == L"<-" || cells[column].empty()) continue;
                std::size_t span = 1;
                while (column + span < cells.size() && cells[column + span] == L"<-")
                    ++span;
                ASSERT_EQ(line.text.substr(at, cells[column].size()), cells[column]) << context;
                const int first = line.starts[at];
                int end = first;
                for (const std::size_t last = at + cells[column].size(); at < last; ++at) {
                    end = std::max(end, line.starts[at] + TerminalColumns(line.text[at]));
                }
                EXPECT_GE(first, firsts[column]) << context;
                EXPECT_LE(end, firsts[column + span] - 1) << context;
            }
        }
    }
}

/// The column in which `value` starts on the line, or -1.
int StartOf(const DrawnLine& line, const std::wstring& value) {
    const std::size_t at = line.text.find(value);
    return at == std::wstring::npos ? -1 : line.starts[at];
}

TEST(RoundTrip, FixedWidthCellsStayInColumnsWiderThanAPad) {
    // A path wider than a chunk's pad holds, so that every cell of its column, and of the columns
    // after it, needs a wider pad: on the left of a number, on the right of text and at the end of
    // a short row.
    const std::wstring path = L"D:/models/" + std::wstring(290, L'x');
    std::wstring markup;
    CKvtFormat::StartTable(markup, 0, nullptr, L"");
    for (const wchar_t* title : {L"Member", L"Path", L"Ratio"}) {
        CKvtFormat::AddTableHeader(markup, title);
    }
    CKvtFormat::EndTableRow(markup);
    for (const auto& [member, where, ratio] :
         {std::tuple<std::wstring, std::wstring, std::wstring>{L"B1", path, L"0.97"},
          {L"B2", L"12", L"1.05"}}) {
        CKvtFormat::AddTableData(markup, member.c_str());
        CKvtFormat::AddTableData(markup, where.c_str());
        CKvtFormat::AddTableData(markup, ratio.c_str());
        CKvtFormat::EndTableRow(markup);
    }
    CKvtFormat::AddTableData(markup, L"Total", 0, 2);
    CKvtFormat::AddTableData(markup, L"2.02");
    CKvtFormat::EndTableRow(markup);
    CKvtFormat::AddTableData(markup, L"B4");
    CKvtFormat::AddTableData(markup, L"short");
    CKvtFormat::EndTableRow(markup);
    CKvtFormat::EndTable(markup);

    CFormattedString chunks(true);
    chunks.SetFormattedString(markup);
    const std::vector<DrawnLine> lines = Drawn(chunks);
    ASSERT_GE(lines.size(), 5u);

    // Columns 6, 300 and 5 wide with a blank between them: Member, Path and Ratio start at 0, 7
    // and 308; numbers end at the right of their column, 307 and 313.
    struct Expected {
        std::size_t line;
        std::wstring value;
        int start;
    };
    const Expected expected[] = {
        {0, L"Member", 0}, {0, L"Path", 7}, {0, L"Ratio", 308}, {1, L"B1", 0},     {1, path, 7},
        {1, L"0.97", 309}, {2, L"B2", 0},   {2, L"12", 305},    {2, L"1.05", 309}, {3, L"Total", 0},
        {3, L"2.02", 309}, {4, L"B4", 0},   {4, L"short", 7},
    };
    for (const auto& [line, value, start] : expected) {
        EXPECT_EQ(StartOf(lines[line], value), start) << Platform::ToUtf8(value);
    }
    for (const std::size_t full : {0, 1, 2, 3}) {
        EXPECT_EQ(lines[full].columns, 313) << full;
    }
    EXPECT_EQ(lines[4].columns, 307);
    // A line ends at the chunk that ends it on the page, after the pads of the one before.
    std::vector<int> breaks;
    for (int i = 0; i < chunks.NumChunks(); ++i) {
        if (chunks.IsChunkSuffixCRLF(i)) breaks.push_back(i);
    }
    std::vector<int> lineEnds;
    for (int line = 0; line < chunks.NumLines(); ++line) {
        lineEnds.push_back(chunks.LineEndChunkIndex(line));
    }
    EXPECT_TRUE(std::ranges::includes(lineEnds, breaks));
}

TEST(RoundTrip, ACellSpanningMoreColumnsThanACellCoversKeepsTheNextInPlace) {
    // One cell of report text spans at most 7 columns; one of 10 must still leave 0.97 under H10.
    WriterTable table;
    CKvtFormat::StartTable(table.markup, 0, nullptr, L"");
    auto& titles = table.cells.emplace_back();
    for (int column = 0; column < 11; ++column) {
        titles.push_back(L"H" + std::to_wstring(column));
        CKvtFormat::AddTableHeader(table.markup, titles.back().c_str());
    }
    CKvtFormat::EndTableRow(table.markup);
    CKvtFormat::AddTableData(table.markup, L"Notes", 0, 10);
    CKvtFormat::AddTableData(table.markup, L"0.97");
    CKvtFormat::EndTableRow(table.markup);
    CKvtFormat::AddTableData(table.markup, L"Total", 0, 17, 0, false);
    CKvtFormat::EndTableRow(table.markup);
    CKvtFormat::EndTable(table.markup);
    const std::string context = Platform::ToUtf8(table.markup);

    Rows csv = {titles, {L"Notes"}, {L"Total"}};
    csv[1].resize(10);
    csv[1].push_back(L"0.97");
    csv[2].resize(17);
    CKvtFormatCsv writer(L',', false);
    writer.OutputString(table.markup);
    EXPECT_EQ(Testing::ReadCsv(writer.Buffer(), L','), csv) << context;

    // In HTML the cells after the first 7 columns are empty ones of their own.
    for (const auto& [html, opener] :
         {std::pair{KvtToHtml(table.markup), L"<table class=\"table-padded\">"},
          std::pair{KvtToHtml2(table.markup), L"<table class='kvt-table'>"}}) {
        const Rows rows = Testing::TableCells(html, opener);
        ASSERT_GE(rows.size(), 3u) << context;
        ASSERT_EQ(rows[1].size(), 11u) << context;
        EXPECT_EQ(rows[1][0], L"Notes");
        EXPECT_EQ(rows[1][10], L"0.97");
        EXPECT_EQ(rows[2].size(), 17u) << context;
    }

    // Fixed width: 0.97 is as wide as its column, so it starts where its heading does.
    CFormattedString chunks(true);
    chunks.SetFormattedString(table.markup);
    const std::vector<DrawnLine> lines = Drawn(chunks);
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(StartOf(lines[1], L"0.97"), StartOf(lines[0], L"H10")) << context;
    EXPECT_EQ(lines[1].columns, lines[0].columns) << context;
}

}  // namespace
}  // namespace Korva
