#pragma once

#include <limits>

#include "kvutil/steel/SteelGradeImp.h"

namespace Korva::Steel {

/// What the grades of one family of standards have in common.
struct GradeFamily {
    double pascalsPerUnit;  ///< of the strengths in the bands
    bool bandsIncludeLimit;
    double youngsModulus;
    const wchar_t* designSymbol;
    const wchar_t* tensileSymbol;
};

/// A strength and the thickness, in millimetres, at which it ends.
struct StrengthBand {
    static constexpr double kNoLimit = std::numeric_limits<double>::infinity();

    double strength = 0;
    double limit = kNoLimit;
};

/// Thinnest first. The first band that a row leaves out gives 0 for every greater thickness.
using StrengthBands = StrengthBand[8];

struct GradeRow {
    CSteelGradeImp::SteelGrade grade;
    const wchar_t* name;
    const GradeFamily& family;
    StrengthBands design;
    StrengthBands tensile;
    const wchar_t* displayName = nullptr;  ///< where it is not `name`
};

/// Null for an invalid grade.
const GradeRow* FindGrade(CSteelGradeImp::SteelGrade grade);

}  // namespace Korva::Steel
