/*
 * Trims and counts the digits of numbers already written as text. StripZero works with the current
 * locale's point, while the counting functions first turn it into '.'. Zeros in an exponent such
 * as "E+10" are kept out of the trimming.
 */
#include "kvutil/units/Figures.h"

#include "kvutil/platform/Locale.h"

namespace {

int MantissaLength(const CString& text) {
    const int exponent = text.FindOneOf(L"eE");
    return exponent >= 0 ? exponent : text.GetLength();
}

}  // namespace

CString DecimalPoint() {
    return Korva::Platform::CurrentDecimalPoint();
}

CString ListSeparator() {
    return CString(Korva::Platform::UserListSeparator());
}

CString Vesk::StripZero(CString text) {
    const CString point = DecimalPoint();
    const int pointAt = text.Find(point);
    if (pointAt < 0) return text;

    const int firstDecimal = pointAt + point.GetLength();
    const int end = MantissaLength(text);
    int keep = end;
    // For "12.500" the first decimal is at 3 and `keep` falls from 6 to 4.
    while (keep - 1 > firstDecimal && text[keep - 1] == L'0') {
        --keep;
    }
    text.Delete(keep, end - keep);
    return text;
}

namespace {

/// The text with the current locale's decimal point, should it be another, as a '.'.
CString WithPlainPoint(CString text) {
    const CString point = DecimalPoint();
    if (point != L".") text.Replace(point, L".");
    return text;
}

}  // namespace

int Korva::NumSigFig(CString text) {
    text = WithPlainPoint(text);
    const int firstFigure = text.FindOneOf(L"123456789");
    if (firstFigure < 0) return 0;
    text = text.Mid(firstFigure);
    text = text.Left(MantissaLength(text));
    // A point left in would shield zeros from the trim: "100.0" must become "1000" to count one
    // figure.
    text.Remove(L'.');
    return text.Trim(L'0').GetLength();
}

int Korva::NumDecPla(CString text) {
    text = WithPlainPoint(text);
    text = text.Left(MantissaLength(text));
    // Trim shortens `text` itself, so "0.50" is now ".5" and the length below gives one place.
    const int pointAt = text.Trim(L'0').Find(L'.');
    return pointAt >= 0 ? text.GetLength() - pointAt - 1 : 0;
}
