#include <algorithm>
#include <random>
#include <span>
#include <string>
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

}  // namespace
}  // namespace Korva
