#pragma once

#include <vector>

#include "kvutil/Export.h"
#include "kvutil/algebra/Vector.h"

namespace Korva::Util {

/// A value along a length, such as a load on a beam: from 0 at the start, straight through two key
/// points, to 0 at the end. A key point that lies at its end takes the place of the 0 there.
///
/// Key points closer than 1e-10 to each other or to an end, and than 1e-10 of the length, count
/// as one.
///
/// A linear map runs straight from the first key point's value at the start to the second's at the
/// end, wherever the key points lie.
class KVUTIL_API CMapTrilinear {
public:
    /// Both key points start at (0, 0).
    CMapTrilinear(double length = 0, bool linear = false) : m_linear(linear), m_length(length) {}

    /// The key points stay where they are.
    void SetLength(double length) { m_length = length; }
    void SetLinear(bool linear) { m_linear = linear; }

    /// Index 0 is the first key point, and any other the second.
    void SetKeyPoint(int index, double position, double value);
    /// Puts the first key point at the start, or the second at the end.
    void SetEndValue(int index, double value);

    /// Beyond the ends, the outer lines run on. Throws `std::invalid_argument` for a linear map of
    /// length 0.
    double ValueAtPos(double position) const;

    /// The (position, value) corners of a stretch: its start, the key points strictly inside it,
    /// first then second, and its end.
    std::vector<Vec2<double>> Map(double from, double to) const;

private:
    bool AreApart(double a, double b) const;

    bool m_linear;
    double m_length;
    Vec2<double> m_first;
    Vec2<double> m_second;
};

}  // namespace Korva::Util
