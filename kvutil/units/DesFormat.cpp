/*
 * Writes design results as text: a quantity is converted to display units, formatted to four
 * figures by `FormatDesValue` and followed by its label, while ratios and plain numbers skip the
 * conversion.
 */
#include "kvutil/units/DesFormat.h"

#include <cmath>

#include "kvutil/algebra/Scalar.h"
#include "kvutil/text/NumberText.h"
#include "kvutil/units/Figures.h"
#include "kvutil/units/private/NumberWriters.h"

namespace {

constexpr int kDesignFigures = 4;
constexpr double kQuantityZero = 1e-30;
constexpr double kRatioZero = 1e-10;

}  // namespace

CString FormatDesValue(double value, double zero) {
    Korva::Util::CNumFormat format;
    format.SetEngSigFig(kDesignFigures);
    format.SetZero(zero);
    return NumberToText(value, format);
}

namespace Korva::Util {

CString CDesFormat::GetPalette() const {
    constexpr const wchar_t* kNames[] = {L"EURO", L"SI", L"US", L"NONE"};
    // Indexed by the value of `Palette`, so the names must keep the order of its enumerators.
    return kNames[static_cast<int>(m_palette)];
}

CString CDesFormat::NoDim(const double& value) const {
    return Vesk::StripZero(FormatDesValue(value, kRatioZero));
}

CString CDesFormat::Util(const double& ratio) const {
    CString text = FormatDesValue(ratio, kRatioZero);
    if (ratio != Infinity()) text = L"<b>" + text + L"</b>";
    // NaN fails this comparison and so is not red; -Infinity passes it and is both bold and red.
    return std::abs(ratio) >= 1 ? L"<red>" + text + L"(!)</red>" : text;
}

CString CDesFormat::Int(int value) const {
    return Vesk::StringFrom(value);
}

CString CDesFormat::Quantity(double value, Dimension dimension) const {
    // The zero limit applies after the conversion, to the displayed number.
    return FormatDesValue(m_units.Conversion(dimension) * value, kQuantityZero) +
           m_units.Label(dimension);
}

}  // namespace Korva::Util
