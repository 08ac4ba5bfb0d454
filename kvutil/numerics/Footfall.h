#pragma once

#include <array>

#include "kvutil/Export.h"
#include "kvutil/platform/CString.h"

namespace Korva::Data {

/// The base of a host's footfall analyses: the standard frequency weightings, and the codes and
/// names of the weighting curves and walking loads. The host's classes declare the operations of
/// an analysis. They cannot be deleted through a pointer to this class.
class KVUTIL_API CFootfallBase {
public:
    /// The standard frequency-weighting curves. An enumerator's name is also its code.
    enum FWCurve : int { FWC_NONE = 0, FWC_WB = -1, FWC_WD = -2, FWC_WG = -3 };

    /// The standard walking loads. An enumerator's name is also its code.
    enum WalkOp : int {
        WALK_NONE = 0,
        FLOOR_AISC = -1,
        FLOOR_AISC_2ND = -2,
        FLOOR_CCIP = -3,
        FLOOR_SCI = -4,
        STAIR_AISC_2ND = -5,
        STAIR_VESK = -6,
        STAIR_SCI = -7,
        RUN_AISC_2ND = -8,
    };

    /// The one-third-octave bands from 0.5 Hz to 80 Hz.
    static constexpr int kNumBands = 23;

    CFootfallBase();

    static int NumStdFWC();
    static int NumStdWalkOp();

    /// Ignores case; `FWC_NONE` for an unknown code.
    static FWCurve FWCString2Enum(CString code);
    /// The code and the display name; empty unless the curve is a standard one.
    static CString FWCEnum2String(FWCurve curve);
    static CString FWCEnum2Name(FWCurve curve);

    /// Ignores case; `WALK_NONE` for an unknown code.
    static WalkOp WalkOpString2Enum(CString code);
    /// The code; "FLOOR_CCIP" unless the load is a standard one.
    static CString WalkOpEnum2String(WalkOp load);
    /// The display name; empty unless the load is a standard one.
    static CString WalkOpEnum2Name(WalkOp load);

protected:
    CFootfallBase(const CFootfallBase&) = default;
    CFootfallBase& operator=(const CFootfallBase&) = default;
    ~CFootfallBase() = default;

    /// The centre frequency of each band in Hz, and the three curves' weights there.
    std::array<double, kNumBands> m_frequency;
    std::array<double, kNumBands> m_wb;
    std::array<double, kNumBands> m_wd;
    std::array<double, kNumBands> m_wg;
};

}  // namespace Korva::Data
