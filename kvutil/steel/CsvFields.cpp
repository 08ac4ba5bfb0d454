#include "kvutil/steel/private/CsvFields.h"

#include "kvutil/platform/Locale.h"
#include "kvutil/text/NumberText.h"
#include "kvutil/text/Splitting.h"

namespace Korva::Steel::Csv {
namespace {

using Data::CRestraint;

CString RealText(double value) {
    const Platform::ScopedClassicLocale classic;
    return FormatString(L"%G", value);
}

/// A description names only the strongest torsional restraint. `TP` does not imply `TF`, so a line
/// has to name both or lose one.
CString LosslessCode(const CRestraint& restraint) {
    CString code = L' ' + restraint.Description(true);
    if (restraint.IsRestrained(CRestraint::TF, false)) code.Replace(L" TP", L" TP TF");
    return code.TrimLeft();
}

}  // namespace

CString NumberField(int number) {
    return StringFrom(number) + L',';
}

CString RealField(double value) {
    return RealText(value) + L',';
}

CString RestraintFields(const CRestraint& restraint) {
    return LosslessCode(restraint) + L',' + RealText(restraint.LoadHeight()) + L'\n';
}

void ReadNumber(CString& line, int& number) {
    StringTo(Util::GetSubString(line), number);
}

double ReadReal(CString& line) {
    const Platform::ScopedClassicLocale classic;
    return Util::GetValueDouble(line);
}

void ReadRestraint(CString& line, CRestraint& restraint) {
    const CString code = Util::GetSubString(line);
    if (!restraint.SetDescription(code)) {
        // Older files hold the bits as an integer.
        if (int flags = 0; StringTo(code, flags)) restraint.SetRestFlag(flags);
    }
    restraint.SetLoadHeight(static_cast<float>(ReadReal(line)));
}

}  // namespace Korva::Steel::Csv
