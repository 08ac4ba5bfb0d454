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

void CMemberPoint::CSVLineIn(CString& line) {
    Csv::ReadNumber(line, m_number);
    m_position = Csv::ReadReal(line);
    Csv::ReadRestraint(line, m_restraint);
}

CString CMemberPoint::GetString(const Util::CDesFormat& format) const {
    const CString body = L"Position: " + format.Length(m_position) + L"\nPoint Restraint:\n" +
                         m_restraint.GetString(format, true);
    return L"MemberPoint " + StringFrom(m_number) + L'\n' + CMemberResult::Tabify(body, 1, true);
}

}  // namespace Korva::Steel
