/*
 * Keeps three axis vectors and finds local components by projecting onto them.
 */
#include "kvutil/algebra/DirCos.h"

namespace Korva::Util {

CDirCos::CDirCos(const Vec3<double>& a, const Vec3<double>& b, const Vec3<double>& c,
                 bool unitLength)
    : m_axes{a, b, c} {
    // The caller's word is taken unchecked: an axis of length 2 would double its component in
    // GtoL.
    if (unitLength) return;
    for (Vec3<double>& axis : m_axes) {
        axis = axis / Norm(axis);
    }
}

Vec3<double> CDirCos::GtoL(const Vec3<double>& v) const {
    return {Dot(m_axes[0], v), Dot(m_axes[1], v), Dot(m_axes[2], v)};
}

}  // namespace Korva::Util
