#include "kvutil/markup/private/TableLayout.h"

#include <algorithm>
#include <iterator>
#include <memory>
#include <utility>

#include "kvutil/markup/private/DisplayWidth.h"
#include "kvutil/platform/private/LargeBuffer.h"
#include "kvutil/text/NumberText.h"

namespace Korva {
namespace Markup {
namespace {

using namespace KvtState;

/// In the order of `TableSpec::Alignment`.
constexpr int kAlignmentBits[] = {0, kAlignLeft, kAlignRight, kAlignCentre};

void AddBlanks(std::uint8_t& pad, Width blanks) {
    if (blanks > 0) pad = static_cast<std::uint8_t>(std::min<Width>(pad + blanks, UINT8_MAX));
}

void SpreadLineBits(Chunks line) {
    const int lineBits = State(line) & kLineBits;
    for (ChunkData& chunk : line) {
        chunk.state |= lineBits;
    }
}

bool IsInTable(Chunks line) {
    return (line.front().state & kTable) != 0;
}

/// Lays a line out as ordinary text. A tab stop is counted from the start of the line as it is
/// shown, with the blanks of the stops before it.
void ReplaceTabsInLine(Chunks line) {
    const int spacing = CFormattedString::TabSpacing(line.front().state);
    Width column = 0;
    for (ChunkData& chunk : line) {
        chunk.state &= ~kTable;
        if (std::exchange(chunk.afterTab, false)) {
            AddBlanks(chunk.padLeft, spacing - column % spacing);
        }
        column += chunk.padLeft + Columns(chunk.text) + chunk.padRight;
    }
}

bool IsNumber(Chunks cell) {
    CString text;
    for (const ChunkData& chunk : cell) {
        text += chunk.text;
    }
    return Vesk::IsNumeric(text);
}

int AlignmentOf(Chunks cell, const TableSpec& spec, std::size_t column) {
    if (const int own = State(cell) & kAlignField) return own;
    if (column < spec.alignments.size() && spec.alignments[column] != TableSpec::kDefault) {
        return kAlignmentBits[spec.alignments[column]];
    }
    return IsNumber(cell) ? kAlignRight : kAlignLeft;
}

void Pad(const TableSpec& spec, const ColumnWidths& columns, Chunks line) {
    std::size_t column = 0;
    for (const Chunks cell : CellsInLine(line)) {
        const int span = CFormattedString::CellSpan(State(cell));
        const int alignment = AlignmentOf(cell, spec, column);
        const Width free = columns.Room(column, span) - TextLength(cell);
        const Width left = alignment == kAlignRight    ? free
                           : alignment == kAlignCentre ? free / 2
                                                       : 0;
        AddBlanks(cell.front().padLeft, left);
        AddBlanks(cell.back().padRight, free - left);
        if (column > 0) AddBlanks(cell.front().padLeft, spec.cellSpacing);
        column += span;
    }
}

/// Calls `visit` for each line of `chunks`.
template <class Visit>
void ForEachLine(Chunks chunks, Visit visit) {
    std::size_t first = 0;
    for (std::size_t end = 1; end <= chunks.size(); ++end) {
        if (!chunks[end - 1].endsLine && end < chunks.size()) continue;
        visit(chunks.subspan(first, end - first));
        first = end;
    }
}

/// Pads lines in place. Rows that have to be wrapped are set aside and put in all at once at the
/// end, so that no chunk is moved more than once.
class Layout {
public:
    void AlignLines(std::span<const Chunks> lines) {
        auto spec = std::make_shared<TableSpec>();  // stays in force until the next one
        for (auto line = lines.begin(); line != lines.end();) {
            for (const ChunkData& chunk : *line) {
                if (!(chunk.state & kTableSpec)) continue;
                spec = std::make_shared<TableSpec>();
                CFormattedString::StringToTableSpec(chunk.text, *spec);
            }
            if (IsInTable(*line)) {
                const auto end = std::find_if_not(line, lines.end(), IsInTable);
                AlignTable(spec, {line, end});
                line = end;
            } else {
                ReplaceTabsInLine(*line++);
            }
        }
    }

    bool HasRowsToWrap() const { return !m_wrappedTables.empty(); }

    /// Moves `chunks`, to which the lines belong, into a list in which those rows are wrapped.
    std::vector<ChunkData> WithWrappedRows(Chunks chunks) const {
        std::vector<ChunkData> result;
        Platform::ReserveLarge(result, chunks.size() + m_charactersToWrap);
        auto next = chunks.begin();
        for (const WrappedTable& table : m_wrappedTables) {
            for (const Chunks row : table.rows) {
                std::move(next, row.begin(), std::back_inserter(result));
                next = row.end();

                const std::size_t first = result.size();
                Wrap(table.columns, row, result);
                ForEachLine(Chunks(result).subspan(first),
                            [&](Chunks line) { Pad(*table.spec, table.columns, line); });
            }
        }
        std::move(next, chunks.end(), std::back_inserter(result));
        return result;
    }

private:
    struct WrappedTable {
        std::shared_ptr<const TableSpec> spec;
        ColumnWidths columns;
        std::vector<Chunks> rows;  ///< those that overflow
    };

    void AlignTable(const std::shared_ptr<const TableSpec>& spec, std::span<const Chunks> lines) {
        WrappedTable table{spec, ColumnWidths(*spec, lines), {}};
        for (const Chunks line : lines) {
            if (IsTableBreak(line)) {
                ReplaceTabsInLine(line);
            } else if (table.columns.NeedWrap() && Overflows(table.columns, line)) {
                table.rows.push_back(line);
                m_charactersToWrap += TextLength(line);
            } else {
                Pad(*spec, table.columns, line);
            }
        }
        if (!table.rows.empty()) m_wrappedTables.push_back(std::move(table));
    }

    std::vector<WrappedTable> m_wrappedTables;
    std::size_t m_charactersToWrap = 0;
};

}  // namespace

int State(Chunks chunks) {
    int state = 0;
    for (const ChunkData& chunk : chunks) {
        state |= chunk.state;
    }
    return state;
}

Width TextLength(Chunks chunks) {
    Width length = 0;
    for (const ChunkData& chunk : chunks) {
        length += Columns(chunk.text);
    }
    return length;
}

std::vector<Chunks> CellsInLine(Chunks line) {
    std::vector<Chunks> cells;
    for (auto start = line.begin(); start != line.end();) {
        const auto end = std::ranges::find_if(start + 1, line.end(), &ChunkData::afterTab);
        cells.emplace_back(start, end);
        start = end;
    }
    return cells;
}

}  // namespace Markup

void CFormattedString::Align() {
    using namespace Markup;

    std::vector<Chunks> lines;
    lines.reserve(m_lineEnds.size());
    ForEachLine(m_chunks, [&](Chunks line) { SpreadLineBits(lines.emplace_back(line)); });

    Layout layout;
    layout.AlignLines(lines);
    if (!layout.HasRowsToWrap()) return;
    m_chunks = layout.WithWrappedRows(m_chunks);
    FlagLineEnds();
}

}  // namespace Korva
