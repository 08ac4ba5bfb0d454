#pragma once

#include "kvutil/Export.h"
#include "kvutil/platform/CString.h"
#include "kvutil/text/Direction.h"

namespace Korva {

/// A flag for each of the translations X, Y and Z and the rotations XX, YY and ZZ.
class KVUTIL_API Vbool6 {
public:
    Vbool6() = default;
    Vbool6(bool x, bool y, bool z, bool xx, bool yy, bool zz)
        : m_x(x), m_y(y), m_z(z), m_xx(xx), m_yy(yy), m_zz(zz) {}

    /// Reads lower-case letter codes such as "xyzz", where a doubled letter is a rotation and
    /// other characters are passed over. A word at the end of the text sets all six flags: "free"
    /// or "none" to none, "fix", "enc" or "all" to all, and "pin" to the translations.
    Vbool6(const CString& text);

    bool X() const { return m_x; }
    bool Y() const { return m_y; }
    bool Z() const { return m_z; }
    bool XX() const { return m_xx; }
    bool YY() const { return m_yy; }
    bool ZZ() const { return m_zz; }

    void SetX(bool on) { m_x = on; }
    void SetY(bool on) { m_y = on; }
    void SetZ(bool on) { m_z = on; }
    void SetXX(bool on) { m_xx = on; }
    void SetYY(bool on) { m_yy = on; }
    void SetZZ(bool on) { m_zz = on; }

    /// Bits 0 to 5 are X to ZZ; the rest are ignored.
    void SetFromInt(int bits);

    /// Each of these sets all six flags.
    void SetNone();
    void SetAll();
    void SetXYZ();
    void SetXXYYZZ();

    /// Whether exactly those flags are set.
    bool IsNone() const;
    bool IsAll() const;
    bool IsXYZ() const;
    bool IsXXYYZZ() const;

    /// Whether no flag is set in both.
    bool IsNoneOf(const Vbool6& other) const;

    /// False for `Direction::NONE` and for the planes.
    bool IncludesDirection(Direction direction) const;

    Vbool6 operator&(const Vbool6& other) const;
    Vbool6 operator|(const Vbool6& other) const;
    bool operator==(const Vbool6& other) const = default;

    /// The letter codes, or with `useWords` "free", "fix" or "pin" where one of them fits.
    CString ToString(bool useWords) const;

private:
    int Bits() const;

    bool m_x = false;
    bool m_y = false;
    bool m_z = false;
    bool m_xx = false;
    bool m_yy = false;
    bool m_zz = false;
};

}  // namespace Korva
