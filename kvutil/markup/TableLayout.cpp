#include "kvutil/markup/private/TableLayout.h"

#include <algorithm>
#include <iterator>
#include <utility>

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

/// Lays a line out as ordinary text. Tab stops count characters only, not earlier pads.
void ReplaceTabsInLine(Chunks line) {
    const int spacing = CFormattedString::TabSpacing(line.front().state);
    Width column = 0;
    for (ChunkData& chunk : line) {
        chunk.state &= ~kTable;
        if (std::exchange(chunk.afterTab, false)) {
            AddBlanks(chunk.padLeft, spacing - column % spacing);
        }
        column += std::ssize(chunk.text);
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

/// A row, and the lines that are to take its place.
struct WrappedRow {
    Chunks row;
    std::vector<ChunkData> lines;
};

void AlignTable(const TableSpec& spec, std::span<const Chunks> lines,
                std::vector<WrappedRow>& wrappedRows) {
    const ColumnWidths columns(spec, lines);
    const auto pad = [&](Chunks line) { Pad(spec, columns, line); };
    std::vector<ChunkData> wrapped;
    for (const Chunks line : lines) {
        if (IsTableBreak(line)) {
            ReplaceTabsInLine(line);
        } else if (columns.NeedWrap() && Overflows(columns, line)) {
            wrapped.clear();
            Wrap(columns, line, wrapped);
            ForEachLine(wrapped, pad);
            wrappedRows.push_back({line, wrapped});
        } else {
            pad(line);
        }
    }
}

/// Puts all wrapped rows in at once, so that no chunk is moved more than once.
std::vector<ChunkData> WithWrappedRows(Chunks chunks, std::vector<WrappedRow> wrappedRows) {
    std::size_t count = chunks.size();
    for (const auto& [row, lines] : wrappedRows) {
        count = count - row.size() + lines.size();
    }

    std::vector<ChunkData> result;
    result.reserve(count);
    auto next = chunks.begin();
    for (auto& [row, lines] : wrappedRows) {
        std::move(next, row.begin(), std::back_inserter(result));
        std::ranges::move(lines, std::back_inserter(result));
        next = row.end();
    }
    std::move(next, chunks.end(), std::back_inserter(result));
    return result;
}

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
        length += std::ssize(chunk.text);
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

    TableSpec spec;  // stays in force until the next one
    std::vector<WrappedRow> wrappedRows;
    for (auto line = lines.begin(); line != lines.end();) {
        for (const ChunkData& chunk : *line) {
            if (chunk.state & KvtState::kTableSpec) StringToTableSpec(chunk.text, spec);
        }
        if (IsInTable(*line)) {
            const auto end = std::find_if_not(line, lines.end(), IsInTable);
            AlignTable(spec, {line, end}, wrappedRows);
            line = end;
        } else {
            ReplaceTabsInLine(*line++);
        }
    }

    if (wrappedRows.empty()) return;
    m_chunks = WithWrappedRows(m_chunks, std::move(wrappedRows));
    FlagLineEnds();
}

}  // namespace Korva
