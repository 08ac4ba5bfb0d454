#pragma once

#include "kvutil/Export.h"
#include "kvutil/platform/CString.h"

/// Tables of material grades. Grades are numbered from 1 to `NumGrade()`; any other number gives
/// 0.0 and the empty name.
namespace Korva::Util {

/// Membrane fabrics, by their makers' product names. No unit is attached to the figures.
class KVUTIL_API CFabric {
public:
    static int NumGrade();
    static CString Name(int grade);
    static double Ewarp(int grade);    ///< stiffness along the warp
    static double Efill(int grade);    ///< stiffness along the fill
    static double Nu_fw(int grade);    ///< Poisson's ratio, fill-warp
    static double Nu_wf(int grade);    ///< Poisson's ratio, warp-fill
    static double G(int grade);        ///< shear stiffness, a twentieth of `Ewarp`
    static double Density(int grade);  ///< 0.0 where it is not known
};

class KVUTIL_API CGlass {
public:
    static int NumGrade();
    static CString Name(int grade);
    static double E(int grade);      ///< Young's modulus in Pa
    static double Nu(int grade);     ///< Poisson's ratio
    static double G(int grade);      ///< shear modulus in Pa
    static double Rho(int grade);    ///< density in kg/m³
    static double Alpha(int grade);  ///< thermal expansion per K
};

/// The strength classes of structural timber in EN 338.
class KVUTIL_API CTimber {
public:
    static int NumGrade();
    static CString Name(int grade);
    static double E(int grade);      ///< mean modulus of elasticity along the grain in Pa
    static double G(int grade);      ///< mean shear modulus in Pa
    static double Rho(int grade);    ///< mean density in kg/m³
    static double Fmk(int grade);    ///< characteristic bending strength in Pa
    static double Alpha(int grade);  ///< thermal expansion per K: the same for any number at all
};

}  // namespace Korva::Util
