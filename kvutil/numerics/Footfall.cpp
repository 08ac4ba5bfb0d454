#include "kvutil/numerics/Footfall.h"

#include <cstddef>
#include <iterator>
#include <span>

#include "kvutil/platform/Characters.h"

namespace Korva::Data {
namespace {

struct Band {
    double frequency;
    double wb;
    double wd;
    double wg;
};

// clang-format off
constexpr Band kBands[] = {
    // Hz   Wb     Wd     Wg
    {0.5,   0.4,   1.0,   0.5},
    {0.63,  0.4,   1.0,   0.5},
    {0.8,   0.4,   1.0,   0.5},
    {1.0,   0.4,   1.0,   0.5},
    {1.25,  0.4,   1.0,   0.559},
    {1.6,   0.4,   1.0,   0.632},
    {2.0,   0.4,   1.0,   0.707},
    {2.5,   0.5,   0.8,   0.791},
    {3.15,  0.63,  0.635, 0.887},
    {4.0,   0.8,   0.5,   1.0},
    {5.0,   1.0,   0.4,   1.0},
    {6.3,   1.0,   0.317, 1.0},
    {8.0,   1.0,   0.25,  1.0},
    {10.0,  1.0,   0.2,   0.8},
    {12.5,  1.0,   0.16,  0.64},
    {16.0,  1.0,   0.125, 0.5},
    {20.0,  0.8,   0.1,   0.4},
    {25.0,  0.64,  0.08,  0.32},
    {31.5,  0.508, 0.063, 0.254},
    {40.0,  0.4,   0.05,  0.2},
    {50.0,  0.32,  0.04,  0.16},
    {63.0,  0.254, 0.032, 0.127},
    {80.0,  0.2,   0.025, 0.1},
};
// clang-format on
static_assert(std::size(kBands) == CFootfallBase::kNumBands);

struct Choice {
    int value;
    const wchar_t* code;
    const wchar_t* name;
};

constexpr Choice kCurves[] = {
    {CFootfallBase::FWC_WB, L"FWC_WB", L"Freq. Weighting (Wb) (BS6472-1:2008)"},
    {CFootfallBase::FWC_WD, L"FWC_WD", L"Freq. Wieghting (Wd) (BS6472-1:2008)"},
    {CFootfallBase::FWC_WG, L"FWC_WG", L"Freq. Weighting (Wg) (BS6472:1992)"},
};

constexpr Choice kWalkingLoads[] = {
    {CFootfallBase::FLOOR_AISC, L"FLOOR_AISC", L"Walking on floor (AISC SDGS11)"},
    {CFootfallBase::FLOOR_AISC_2ND, L"FLOOR_AISC_2ND", L"Walking on floor (AISC SDGS11 2nd ed)"},
    {CFootfallBase::FLOOR_CCIP, L"FLOOR_CCIP", L"Walking on floor (CCIP-016)"},
    {CFootfallBase::FLOOR_SCI, L"FLOOR_SCI", L"Walking on floor (SCI P354)"},
    {CFootfallBase::STAIR_AISC_2ND, L"STAIR_AISC_2ND", L"Walking on stair (AISC SDGS11 2nd ed)"},
    {CFootfallBase::STAIR_VESK, L"STAIR_VESK", L"Walking on stair (Vesk)"},
    {CFootfallBase::STAIR_SCI, L"STAIR_SCI", L"Walking on stair (SCI P354)"},
    {CFootfallBase::RUN_AISC_2ND, L"RUN_AISC_2ND", L"Running on floor (AISC SDGS11 2nd ed)"},
};

constexpr Choice kNoChoice = {0, L"", L""};

const Choice& WithValue(std::span<const Choice> choices, int value) {
    for (const Choice& choice : choices) {
        if (choice.value == value) return choice;
    }
    return kNoChoice;
}

const Choice& WithCode(std::span<const Choice> choices, const CString& code) {
    for (const Choice& choice : choices) {
        if (Platform::EqualsNoCase(choice.code, code)) return choice;
    }
    return kNoChoice;
}

}  // namespace

CFootfallBase::CFootfallBase() {
    for (std::size_t i = 0; i < std::size(kBands); ++i) {
        m_frequency[i] = kBands[i].frequency;
        m_wb[i] = kBands[i].wb;
        m_wd[i] = kBands[i].wd;
        m_wg[i] = kBands[i].wg;
    }
}

int CFootfallBase::NumStdFWC() {
    return std::ssize(kCurves);
}

int CFootfallBase::NumStdWalkOp() {
    return std::ssize(kWalkingLoads);
}

CFootfallBase::FWCurve CFootfallBase::FWCString2Enum(CString code) {
    return static_cast<FWCurve>(WithCode(kCurves, code).value);
}

CString CFootfallBase::FWCEnum2String(FWCurve curve) {
    return WithValue(kCurves, curve).code;
}

CString CFootfallBase::FWCEnum2Name(FWCurve curve) {
    return WithValue(kCurves, curve).name;
}

CFootfallBase::WalkOp CFootfallBase::WalkOpString2Enum(CString code) {
    return static_cast<WalkOp>(WithCode(kWalkingLoads, code).value);
}

CString CFootfallBase::WalkOpEnum2String(WalkOp load) {
    const CString code = WithValue(kWalkingLoads, load).code;
    return code.IsEmpty() ? WithValue(kWalkingLoads, FLOOR_CCIP).code : code;
}

CString CFootfallBase::WalkOpEnum2Name(WalkOp load) {
    return WithValue(kWalkingLoads, load).name;
}

}  // namespace Korva::Data
