#include <random>
#include <string>
#include <vector>

#include "kvutil/markup/ChunkHtml.h"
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

WriterTable RandomTable(std::mt19937& random) {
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
            const Value& value = kValues[pick(std::size(kValues))];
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

}  // namespace
}  // namespace Korva
