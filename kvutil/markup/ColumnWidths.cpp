#include <algorithm>

#include "kvutil/markup/private/DisplayWidth.h"
#include "kvutil/markup/private/TableLayout.h"

namespace Korva::Markup {
namespace {

struct CellSize {
    Width width = 0;      ///< the least that it can do with: its longest word, if it may be wrapped
    Width wrappable = 0;  ///< the number of characters that may be wrapped
    int span = 1;
};

CellSize Measure(Chunks cell) {
    CellSize size;
    Width word = 0;
    for (const ChunkData& chunk : cell) {
        size.span = std::max(size.span, CFormattedString::CellSpan(chunk.state));
        if (!(chunk.state & KvtState::kTableWrap) || (chunk.state & KvtState::kSpanField)) {
            size.width += Columns(chunk.text);
            continue;
        }
        size.wrappable += Columns(chunk.text);
        for (std::wstring_view rest = chunk.text; !rest.empty();
             rest.remove_prefix(CodePointLength(rest))) {
            const char32_t c = FirstCodePoint(rest);
            word = c == L' ' ? 0 : word + Columns(c);
            size.width = std::max(size.width, word);
        }
    }
    return size;
}

int SharedState(std::span<const Chunks> lines) {
    int state = ~0;
    for (const Chunks line : lines) {
        for (const ChunkData& chunk : line) {
            state &= chunk.state;
        }
    }
    return state;
}

}  // namespace

ColumnWidths::ColumnWidths(const TableSpec& spec, std::span<const Chunks> lines)
    : m_spec(spec), m_minWidth(CFormattedString::TabSpacing(SharedState(lines))) {
    std::vector<SpanningCell> spanningCells;
    for (const Chunks line : lines) {
        if (!IsTableBreak(line)) MeasureRow(line, spanningCells);
    }
    for (const auto& [column, span, width] : spanningCells) {
        const std::size_t last = column + span - 1;
        Widen(last, WidthOf(last) + width - Room(column, span));
    }
}

Width ColumnWidths::Room(std::size_t column, int span) const {
    Width room = WidthOf(column);
    for (int i = 1; i < span; ++i) {
        room += CellSpacing(m_spec) + WidthOf(column + i);
    }
    return room;
}

void ColumnWidths::MeasureRow(Chunks row, std::vector<SpanningCell>& spanningCells) {
    const std::vector<Chunks> cells = CellsInLine(row);

    std::size_t column = 0;
    for (const Chunks cell : cells) {
        const CellSize size = Measure(cell);
        if (size.span == 1) {
            Widen(column, size.width);
        } else {
            spanningCells.push_back({column, size.span, size.width});
        }
        column += size.span;
        if (WidthOf(column - 1) < size.wrappable) m_needWrap = true;
    }
}

void ColumnWidths::Widen(std::size_t column, Width width) {
    if (column >= m_measured.size()) m_measured.resize(column + 1);
    m_measured[column] = std::max(m_measured[column], width);
}

Width ColumnWidths::WidthOf(std::size_t column) const {
    const Width asked =
        column < m_spec.widths.size() ? std::min(m_spec.widths[column], TableSpec::kMostAsked) : 0;
    const Width measured = column < m_measured.size() ? m_measured[column] : 0;
    return std::max({m_minWidth, asked, measured});
}

}  // namespace Korva::Markup
