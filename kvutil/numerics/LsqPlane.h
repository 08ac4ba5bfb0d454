#pragma once

#include <vector>

#include "kvutil/Export.h"
#include "kvutil/algebra/Vector.h"
#include "kvutil/text/Direction.h"

namespace Korva::Util {

/// Fits a plane w = a + b·u + c·v through numbered nodes by least squares, and moves them onto it.
/// w is one of the global coordinates and u and v are the other two. Distances are measured, and
/// nodes moved, along w and not along the plane's normal.
class KVUTIL_API CLsqPlane {
public:
    CLsqPlane() = default;
    CLsqPlane(const CLsqPlane&) = default;
    CLsqPlane& operator=(const CLsqPlane&) = default;
    virtual ~CLsqPlane() = default;

    /// Removes the nodes; the coefficients stay.
    void Reset();
    /// Ids may repeat.
    void AddNode(int id, const Vec3<double>& position);

    int NumNode() const;
    /// The id and position of a node, counted from 0 as they were added. Throw `std::out_of_range`.
    int Node(int index) const;
    const Vec3<double>& Coor(int index) const;

    /// (a, b, c) of the last fit that succeeded; zero before any.
    const Vec3<double>& Coefficient() const { return m_coefficients; }

    /// Fits with (u, v, w) = (y, z, x) for X, (z, x, y) for Y and (x, y, z) for Z. Any other
    /// direction leaves the choice to `FitToPlane()`.
    ///
    /// False, with nothing changed, for fewer than three nodes, or when they lie on one line as
    /// seen along w: when their width across that line is below 1e-13 of their largest u or v,
    /// as rounding could make it. Any other nodes fix a plane, however long and narrow the strip
    /// they cover, and get the least-squares one.
    bool FitToPlane(Direction dependent);

    /// Fits with the coordinate in which the nodes spread most as u, and least as w. Three equal
    /// spreads give the fit for Z, or failing that for X.
    bool FitToPlane();

private:
    struct NumberedNode {
        int id;
        Vec3<double> position;
    };

    using Axis = double Vec3<double>::*;

    Vec3<double> Spread() const;
    Vec3<double> Centroid() const;
    bool FitToPlane(Axis u, Axis v, Axis w);

    std::vector<NumberedNode> m_nodes;
    Vec3<double> m_coefficients;
};

}  // namespace Korva::Util
