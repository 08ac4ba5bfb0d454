#include "kvutil/steel/private/CsvFields.h"

#include <optional>

#include "kvutil/platform/Locale.h"
#include "kvutil/text/NumberText.h"
#include "kvutil/text/Splitting.h"

namespace Korva::Steel::Csv {
namespace {

using Data::CRestraint;

/// Six figures where they read back exactly, as most values do; else as many as it takes.
CString RealText(double value) {
    constexpr int kShortest = 6;
    constexpr int kExact = 17;  // enough for any double
    const Platform::ScopedClassicLocale classic;
    CString text;
    for (int digits = kShortest; digits <= kExact; ++digits) {
        text = FormatString(L"%.*G", digits, value);
        if (double read = 0; StringTo(text, read) && read == value) break;
    }
    return text;
}

/// Nothing for a field that is no integer. False for one that does not fit in 32 bits, which must
/// not pass for the nearest that does: "99999999999" as restraint bits would be "Fixed".
bool ReadInteger(const CString& field, std::optional<int>& value) {
    // Blanks round a number, as a hand-edited file has them, do not hide it.
    const CString text = CString(field).Trim();
    if (int read = 0; StringTo(text, read)) {
        value = read;
        return true;
    }
    // The reader refuses a whole number that does not fit as it refuses a word.
    CString digits = text;
    if (!digits.IsEmpty() && (digits[0] == L'-' || digits[0] == L'+')) digits.Delete(0);
    return !StringIsInteger(digits);
}

}  // namespace

CString NumberField(int number) {
    return StringFrom(number) + L',';
}

CString RealField(double value) {
    return RealText(value) + L',';
}

CString RestraintFields(const CRestraint& restraint) {
    return restraint.Description(true) + L',' + RealText(restraint.LoadHeight()) + L'\n';
}

bool ReadNumber(CString& line, int& number) {
    std::optional<int> read;
    if (!ReadInteger(Util::GetSubString(line), read)) return false;
    number = read.value_or(number);
    return true;
}

double ReadReal(CString& line) {
    const Platform::ScopedClassicLocale classic;
    return Util::GetValueDouble(line);
}

bool ReadRestraint(CString& line, CRestraint& restraint) {
    const CString code = Util::GetSubString(line);
    if (!restraint.SetDescription(code)) {
        // Older files hold the bits as an integer.
        std::optional<int> flags;
        if (!ReadInteger(code, flags)) return false;
        if (flags) restraint.SetRestFlag(*flags);
    }
    restraint.SetLoadHeight(ReadReal(line));
    return true;
}

}  // namespace Korva::Steel::Csv
