/*
 * Combines sub-spans into envelopes and turns them into CSV lines and report text. The CSV writer
 * and reader go through the four end vectors in the same order as the title line, so a change to
 * one needs the same change in the others.
 */
#include "kvutil/steel/SubSpan.h"

#include <algorithm>

#include "kvutil/steel/MemberResult.h"
#include "kvutil/steel/private/CsvFields.h"
#include "kvutil/text/NumberText.h"

namespace Korva::Steel {
namespace {

using VectorChoice = Vec3<double> (*)(const Vec3<double>&, const Vec3<double>&);

// Each component is chosen by itself, so the result may mix values of `a` and `b` and need not be
// a state of load that occurs in either.
CSubSpan Envelope(const CSubSpan& a, const CSubSpan& b, VectorChoice choose) {
    CSubSpan envelope;
    envelope.SetForcesLeft(choose(a.GetForcesLeft(), b.GetForcesLeft()));
    envelope.SetForcesRight(choose(a.GetForcesRight(), b.GetForcesRight()));
    envelope.SetMomentsLeft(choose(a.GetMomentsLeft(), b.GetMomentsLeft()));
    envelope.SetMomentsRight(choose(a.GetMomentsRight(), b.GetMomentsRight()));
    return envelope;
}

CString EndText(const Vec3<double>& forces, const Vec3<double>& moments,
                const Util::CDesFormat& format) {
    return FormatString(
        L"\tForce <i>(x,y,z in XOB element axes):</i>\n\t%s,\t%s,\t%s\n"
        L"\tMoment <i>(xx,yy,zz in XOB element axes):</i>\n\t%s,\t%s,\t%s\n",
        format.Force(forces.x), format.Force(forces.y), format.Force(forces.z),
        format.Moment(moments.x), format.Moment(moments.y), format.Moment(moments.z));
}

}  // namespace

void CSubSpan::SetForcesAll(const Vec3<double>& left, const Vec3<double>& right) {
    m_forcesLeft = left;
    m_forcesRight = right;
}

void CSubSpan::SetMomentsAll(const Vec3<double>& left, const Vec3<double>& right) {
    m_momentsLeft = left;
    m_momentsRight = right;
}

// `std::max` and `std::min` return their first argument when the comparison is false, as it is
// with a NaN, so the order of `a` and `b` matters.
Vec3<double> CSubSpan::Max(const Vec3<double>& a, const Vec3<double>& b) {
    return {std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z)};
}

// The signs count: of -50 and 30 this takes -50, which for My is the sagging moment.
Vec3<double> CSubSpan::Min(const Vec3<double>& a, const Vec3<double>& b) {
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z)};
}

// The parameter type of `Envelope` selects the `Max` that takes vectors, not this one.
CSubSpan CSubSpan::Max(const CSubSpan& a, const CSubSpan& b) {
    return Envelope(a, b, Max);
}

CSubSpan CSubSpan::Min(const CSubSpan& a, const CSubSpan& b) {
    return Envelope(a, b, Min);
}

CString CSubSpan::CSVTitleLine() {
    return L"Index,Fx-L,Fy-L,Fz-L,Fx-R,Fy-R,Fz-R,Mx-L,My-L,Mz-L,Mx-R,My-R,Mz-R,"
           L"Restraint,Load height\n";
}

CString CSubSpan::CSVLineOut() const {
    CString line = Csv::NumberField(m_number);
    for (const Vec3<double>& v : {m_forcesLeft, m_forcesRight, m_momentsLeft, m_momentsRight}) {
        line += Csv::RealField(v.x) + Csv::RealField(v.y) + Csv::RealField(v.z);
    }
    return line + Csv::RestraintFields(m_restraint);
}

// The line is taken by value, so the fields taken off its front are not lost to the caller.
bool CSubSpan::CSVLineIn(CString line) {
    // Fields are read into a copy, which replaces this sub-span only once all of them fit.
    // Starting from the present values also keeps the present number when its field is no integer.
    CSubSpan read = *this;
    bool fits = Csv::ReadNumber(line, read.m_number);
    for (Vec3<double>* v :
         {&read.m_forcesLeft, &read.m_forcesRight, &read.m_momentsLeft, &read.m_momentsRight}) {
        v->x = Csv::ReadReal(line);
        v->y = Csv::ReadReal(line);
        v->z = Csv::ReadReal(line);
    }
    fits = Csv::ReadRestraint(line, read.m_restraint) && fits;
    if (fits) *this = read;
    return fits;
}

CString CSubSpan::GetString(const Util::CDesFormat& format) const {
    CString body = L"LH end:" + EndText(m_forcesLeft, m_momentsLeft, format);
    body += L"RH end:" + EndText(m_forcesRight, m_momentsRight, format);
    body += L"Span Restraint:\n" + m_restraint.GetString(format, true);
    return L"SubSpan " + StringFrom(m_number) + L'\n' + CMemberResult::Tabify(body, 1, true);
}

}  // namespace Korva::Steel
