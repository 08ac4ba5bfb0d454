/*
 * Evaluates a line of up to three straight stretches, fixed by two key points and a length, and
 * lists its corners between two positions. The setters only store; each query works out the shape
 * anew, with ValueAtPos picking the stretch and AreApart ruling out those too short to divide by.
 */
#include "kvutil/numerics/MapTrilinear.h"

#include <algorithm>
#include <cmath>

#include "kvutil/numerics/private/Require.h"

namespace Korva::Util {

/// 1e-10 apart, or 1e-10 of the map's size apart, so that a map in a large unit keeps its
/// stretches.
bool CMapTrilinear::AreApart(double a, double b) const {
    constexpr double kShortestStretch = 1e-10;
    const double size = std::max({std::abs(m_length), std::abs(m_first.x), std::abs(m_second.x)});
    const double apart = std::abs(a - b);
    // With the length and both key points at 0 the threshold is 0 as well, and only the first test
    // keeps ValueAtPos from dividing by zero.
    return apart > 0 && apart >= kShortestStretch * std::min(1.0, size);
}

void CMapTrilinear::SetKeyPoint(int index, double position, double value) {
    (index == 0 ? m_first : m_second) = {position, value};
}

void CMapTrilinear::SetEndValue(int index, double value) {
    SetKeyPoint(index, index == 0 ? 0 : m_length, value);
}

double CMapTrilinear::ValueAtPos(double position) const {
    const auto [x1, f1] = m_first;
    const auto [x2, f2] = m_second;
    if (m_linear) {
        Numerics::Require(m_length != 0, "CMapTrilinear: a linear map needs a length");
        return f1 + (f2 - f1) * position / m_length;
    }
    if (position <= x1 && AreApart(x1, 0)) return position * f1 / x1;
    if (position >= x2 && AreApart(x2, m_length)) {
        return (m_length - position) * f2 / (m_length - x2);
    }
    if (AreApart(x1, x2)) return f1 + (position - x1) * (f2 - f1) / (x2 - x1);
    // Reached when the key points count as one and no outer line applies, as with both at 0 and a
    // negative position.
    return (f1 + f2) / 2;
}

std::vector<Vec2<double>> CMapTrilinear::Map(double from, double to) const {
    std::vector<Vec2<double>> corners{{from, ValueAtPos(from)}};
    for (const Vec2<double>& key : {m_first, m_second}) {
        if (!m_linear && from < key.x && key.x < to) corners.push_back(key);
    }
    corners.push_back({to, ValueAtPos(to)});
    return corners;
}

}  // namespace Korva::Util
