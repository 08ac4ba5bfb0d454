#pragma once

#include "kvutil/steel/Restraint.h"

namespace Korva::Data {

/// The restraint bits of one flange, and the character that names it in a restraint code.
struct Flange {
    wchar_t symbol;
    int lateral;
    int warping;
    int partWarping;
};

// clang-format off
inline constexpr Flange kTopFlange         {L'1', CRestraint::F1L, CRestraint::F1W, CRestraint::F1P};
inline constexpr Flange kBottomFlange      {L'2', CRestraint::F2L, CRestraint::F2W, CRestraint::F2P};
inline constexpr Flange kCompressionFlange {L'C', CRestraint::FCL, CRestraint::FCW, CRestraint::FCP};
inline constexpr Flange kTensionFlange     {L'T', CRestraint::FTL, CRestraint::FTW, CRestraint::FTP};
// clang-format on

inline constexpr Flange kFlanges[] = {kTopFlange, kBottomFlange, kCompressionFlange,
                                      kTensionFlange};

inline constexpr int Flange::*kFlangeRestraints[] = {&Flange::lateral, &Flange::warping,
                                                     &Flange::partWarping};

}  // namespace Korva::Data
