#pragma once

#include <array>

#include "kvutil/Export.h"
#include "kvutil/algebra/Vector.h"

namespace Korva::Util {

/// A set of local axes, held as their direction cosines.
class KVUTIL_API CDirCos {
public:
    /// The axes lie along three perpendicular vectors. Unless `unitLength` says that there is no
    /// need, each is scaled to length 1.
    CDirCos(const Vec3<double>& a, const Vec3<double>& b, const Vec3<double>& c, bool unitLength);
    virtual ~CDirCos() = default;

    /// Global to local: the components of `v` along the first, second and third axis.
    virtual Vec3<double> GtoL(const Vec3<double>& v) const;

private:
    std::array<Vec3<double>, 3> m_axes;
};

}  // namespace Korva::Util
