/*
 * Turns a member point into a comma-separated line, reads one back and formats it for a report,
 * leaving each field's text to the `Csv` helpers.
 */
#include "kvutil/steel/MemberPoint.h"

#include "kvutil/steel/MemberResult.h"
#include "kvutil/steel/private/CsvFields.h"
#include "kvutil/text/NumberText.h"

namespace Korva::Steel {

CString CMemberPoint::CSVTitleLine() {
    return L"Index,Position,Restraint int, Load height\n";
}

CString CMemberPoint::CSVLineOut() const {
    return Csv::NumberField(m_number) + Csv::RealField(m_position) +
           Csv::RestraintFields(m_restraint);
}

bool CMemberPoint::CSVLineIn(CString& line) {
    // The fields are read into copies, and both copies are stored only after every read, which is
    // what leaves the point and `line` untouched on failure.
    CMemberPoint read = *this;
    CString rest = line;
    bool fits = Csv::ReadNumber(rest, read.m_number);
    read.m_position = Csv::ReadReal(rest);
    fits = Csv::ReadRestraint(rest, read.m_restraint) && fits;
    if (!fits) return false;
    *this = read;
    line = rest;
    return true;
}

CString CMemberPoint::GetString(const Util::CDesFormat& format) const {
    const CString body = L"Position: " + format.Length(m_position) + L"\nPoint Restraint:\n" +
                         m_restraint.GetString(format, true);
    return L"MemberPoint " + StringFrom(m_number) + L'\n' + CMemberResult::Tabify(body, 1, true);
}

}  // namespace Korva::Steel
