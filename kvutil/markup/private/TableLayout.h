#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "kvutil/markup/FormattedString.h"

/// The parts of the fixed-width layout.
namespace Korva::Markup {

using ChunkData = CFormattedString::ChunkData;
using TableSpec = CFormattedString::TableSpec;

/// A line, or a cell of one; never empty.
using Chunks = std::span<ChunkData>;

/// A number of characters, wide enough for sums of any widths that a specification may give.
using Width = std::int64_t;

/// The blanks between neighbouring cells, as many as the specification asks, up to its bound.
inline Width CellSpacing(const TableSpec& spec) {
    return std::min(spec.cellSpacing, TableSpec::kMostAsked);
}

/// The bits that any of the chunks has.
int State(Chunks chunks);

/// The columns that the text of the chunks takes in a monospace terminal.
Width TextLength(Chunks chunks);

/// A cell starts at the first chunk and after each TAB.
std::vector<Chunks> CellsInLine(Chunks line);

/// Whether a line stands outside the grid of its table.
inline bool IsTableBreak(Chunks line) {
    return (line.front().state & KvtState::kTableBreak) != 0;
}

/// The columns of one table: as wide as the specification asks, and as their cells need.
class ColumnWidths {
public:
    /// Measures `lines`, whose chunks must all carry the bits of their line. Keeps a reference to
    /// `spec`.
    ColumnWidths(const TableSpec& spec, std::span<const Chunks> lines);

    /// The room of a cell that starts in `column` and covers `span` columns.
    Width Room(std::size_t column, int span = 1) const;

    /// False when no cell needs to be wrapped.
    bool NeedWrap() const { return m_needWrap; }

private:
    struct SpanningCell {
        std::size_t column;
        int span;
        Width width;
    };

    void MeasureRow(Chunks row, std::vector<SpanningCell>& spanningCells);
    void Widen(std::size_t column, Width width);
    Width WidthOf(std::size_t column) const;

    const TableSpec& m_spec;
    Width m_minWidth;
    std::vector<Width> m_measured;
    bool m_needWrap = false;
};

/// Whether the text of any cell of one column is longer than that column is wide.
bool Overflows(const ColumnWidths& columns, Chunks row);

/// Appends a row as several lines, with its cells broken at blanks to fit their columns.
void Wrap(const ColumnWidths& columns, Chunks row, std::vector<ChunkData>& out);

}  // namespace Korva::Markup
