/*
 * Creates, copies and destroys the object behind a steel grade. Each constructor allocates its own
 * `CSteelGradeImp`, so no two grades share state.
 */
#include "kvutil/steel/SteelGrade.h"

namespace Korva::Steel {

CSteelGrade::CSteelGrade() : m_imp(std::make_unique<CSteelGradeImp>()) {}

CSteelGrade::CSteelGrade(const CString& name, double userPy, double userPu, double userE,
                         double matFactor)
    : m_imp(std::make_unique<CSteelGradeImp>(name, userPy, userPu, userE, matFactor)) {}

CSteelGrade::CSteelGrade(int index, double userPy, double userPu, double userE, double matFactor)
    : m_imp(std::make_unique<CSteelGradeImp>(index, userPy, userPu, userE, matFactor)) {}

CSteelGrade::CSteelGrade(const CSteelGrade& other)
    : m_imp(std::make_unique<CSteelGradeImp>(*other.m_imp)) {}

// Assigns into the object already held, without allocating a new one, so `m_imp` keeps its
// address.
CSteelGrade& CSteelGrade::operator=(const CSteelGrade& other) {
    *m_imp = *other.m_imp;
    return *this;
}

CSteelGrade::~CSteelGrade() = default;

}  // namespace Korva::Steel
