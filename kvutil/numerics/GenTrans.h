#pragma once

#include <array>

#include "kvutil/Export.h"
#include "kvutil/algebra/Vector.h"

namespace Korva::Util {

/// An affine transformation of space, built up step by step. It starts as the identity, and each
/// step acts after all the earlier ones:
///
///     CGenTrans move;
///     move.Shift({1, 0, 0}, 2);
///     move.Rotate(std::numbers::pi / 2, {0, 0, 1}, {0, 0, 0});
///     move.Transform({0, 0, 0});  // (0, 2, 0)
///
/// An axis or normal may have any length; one of length zero stands for the z axis.
class KVUTIL_API CGenTrans {
public:
    CGenTrans();
    CGenTrans(const CGenTrans&) = default;
    CGenTrans& operator=(const CGenTrans&) = default;
    virtual ~CGenTrans() = default;

    /// Back to the identity.
    void Reset();

    /// Moves by `factor` times `vector`.
    void Shift(Vec3<double> vector, double factor);

    /// Turns by `angle` radians, right-handed, about the line through `point` along `axis`.
    void Rotate(double angle, Vec3<double> axis, Vec3<double> point);

    /// Mirrors in the plane through `point`.
    void Reflect(Vec3<double> normal, Vec3<double> point);

    /// Scales evenly about `point`.
    void Scale(double factor, Vec3<double> point);

    /// Scales about `origin` along local axes: x towards `xPoint`, and y on the side of
    /// `planePoint`. When the three points lie on one line, the axes are the global ones.
    void Scale(Vec3<double> factors, Vec3<double> xPoint, Vec3<double> planePoint,
               Vec3<double> origin);

    Vec3<double> Transform(Vec3<double> point) const;

protected:
    /// An element of the homogeneous matrix, which acts on columns. Throws `std::out_of_range`
    /// unless both indices are from 0 to 3.
    double GetAt(int row, int column) const;
    void SetAt(int row, int column, double value);

    // Each of these adds one step.
    void Update(CGenTrans next);
    /// About the z axis.
    void LocalRotate(double angle);
    /// In the xy plane.
    void LocalReflect();
    void LocalScale(Vec3<double> factors);
    /// The rows of `dc` are the local axes.
    void ToLocal(const double dc[3][3]);
    void ToGlobal(const double dc[3][3]);

    /// A unit vector perpendicular to `normal`; zero when that is zero.
    static Vec3<double> CreateXAxis(Vec3<double> normal);

    /// Fills the rows of `dc` with the axes whose first lies along `x` and whose second is on the
    /// side of `inPlane`; with the global axes when either vector is zero.
    static void CreateDirCos(Vec3<double> x, Vec3<double> inPlane, double dc[3][3]);

private:
    /// Adds `local`, as it acts in the frame at `origin` that `x` and `inPlane` define.
    void UpdateInFrame(const CGenTrans& local, Vec3<double> x, Vec3<double> inPlane,
                       Vec3<double> origin);
    /// The same in a frame whose z lies along `axis`.
    void UpdateAboutAxis(const CGenTrans& local, Vec3<double> axis, Vec3<double> origin);

    std::array<std::array<double, 4>, 4> m_matrix;
};

}  // namespace Korva::Util
