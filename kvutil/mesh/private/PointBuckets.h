/*
 * Files the indices of vertices by the cell of a uniform grid that their position falls in, and
 * hands out those from the cells round a polygon. The constructor sizes the grid from the extent
 * of the vertices, and the lookup turns coordinates into cells by the same two functions, so both
 * agree on the border cells. Only indices are kept, so a vertex that moves later is still found
 * where it was. Distances are left to the visitor, which also gets vertices out of reach.
 */
#pragma once

#include <algorithm>
#include <cmath>
#include <vector>

#include "kvutil/mesh/Vertex.h"
#include "kvutil/mesh/private/Grid.h"

namespace Korva::Util::Mesh {

/// The positions of vertices in the cells of a uniform grid, to find those near a polygon without
/// looking at all of them.
class PointBuckets {
public:
    /// Of the first `count` of `vertices`, which must not move meanwhile.
    PointBuckets(const std::vector<Vertex_2D>& vertices, std::size_t count) {
        count = std::min(count, vertices.size());
        double left = 0;
        double bottom = 0;
        double right = 0;
        double top = 0;
        for (std::size_t i = 0; i < count; ++i) {
            const Vec2<double> p = ToVec2(vertices[i].position);
            // The first vertex sets the box, so that the initial zeros do not stretch it to the
            // origin.
            left = i ? std::min(left, p.x) : p.x;
            bottom = i ? std::min(bottom, p.y) : p.y;
            right = i ? std::max(right, p.x) : p.x;
            top = i ? std::max(top, p.y) : p.y;
        }
        const double width = right - left;
        const double height = top - bottom;
        const auto n = static_cast<double>(std::max<std::size_t>(count, 1));
        m_left = left;
        m_bottom = bottom;
        // The first size gives about one vertex to a cell, the second bounds the cells of a thin
        // extent, and 1 avoids a division by zero. 100 vertices along a line of 1000 give max(0,
        // 10, 1) = 10, so 101 columns and one row.
        m_cellSize = std::max({std::sqrt(width * height / n), std::max(width, height) / n, 1.0});
        m_columns = static_cast<int>(width / m_cellSize) + 1;
        m_rows = static_cast<int>(height / m_cellSize) + 1;
        m_cells.resize(static_cast<std::size_t>(m_columns) * static_cast<std::size_t>(m_rows));
        for (std::size_t i = 0; i < count; ++i) {
            const Vec2<double> p = ToVec2(vertices[i].position);
            m_cells[Row(p.y) * m_columns + Column(p.x)].push_back(static_cast<int>(i));
        }
    }

    /// Visits the index of each vertex, once, that may lie within `reach` of a point of `polygon`.
    template <class Visit>
    void VisitNear(const std::vector<Vertex_2D>& polygon, double reach, const Visit& visit) const {
        if (polygon.empty()) return;
        const Vec2<double> first = ToVec2(polygon.front().position);
        double left = first.x;
        double bottom = first.y;
        double right = first.x;
        double top = first.y;
        for (const Vertex_2D& corner : polygon) {
            const Vec2<double> p = ToVec2(corner.position);
            left = std::min(left, p.x);
            bottom = std::min(bottom, p.y);
            right = std::max(right, p.x);
            top = std::max(top, p.y);
        }
        reach += kMargin;
        const int lastColumn = Column(right + reach);
        const int lastRow = Row(top + reach);
        // Both ends are clamped to the grid, so a polygon wholly outside it still visits border
        // cells.
        for (int row = Row(bottom - reach); row <= lastRow; ++row) {
            for (int column = Column(left - reach); column <= lastColumn; ++column) {
                for (const int index : m_cells[row * m_columns + column]) {
                    visit(index);
                }
            }
        }
    }

private:
    static constexpr double kMargin = 2;  ///< For the rounding of the cells' bounds.

    int Column(double x) const { return Clamped(std::floor((x - m_left) / m_cellSize), m_columns); }
    int Row(double y) const { return Clamped(std::floor((y - m_bottom) / m_cellSize), m_rows); }
    static int Clamped(double cell, int count) {
        // Written so that NaN goes to cell 0 too. The bounds are compared as doubles, before a
        // large value could overflow the int.
        if (!(cell > 0)) return 0;
        return cell < count - 1 ? static_cast<int>(cell) : count - 1;
    }

    double m_left = 0;
    double m_bottom = 0;
    double m_cellSize = 1;
    int m_columns = 1;
    int m_rows = 1;
    std::vector<std::vector<int>> m_cells;
};

}  // namespace Korva::Util::Mesh
