/*
 * Bundles a number format with units, a dimension and label options, and keeps the resulting
 * conversion factor and label ready for each value written. Setters that touch the units, the
 * dimension or the label options end in Refresh, which works out both again; a change of number
 * format does not need it. WithDim and WithLabel change a copy and leave the original alone.
 */
#include "kvutil/units/Format.h"

namespace Korva::Util {
namespace {

CNumFormat EngineeringFormat(int figures, double zero) {
    CNumFormat format;
    format.SetEngSigFig(figures);
    format.SetZero(zero);
    return format;
}

}  // namespace

CFormat::CFormat(int figures, double zero) : CFormat(EngineeringFormat(figures, zero)) {}

// No Refresh is needed here: the member defaults, a factor of 1 and an empty label, already stand
// for no dimension.
CFormat::CFormat(const CNumFormat& numFormat) : m_numFormat(numFormat) {}

CFormat::CFormat(Dimension dimension) : CFormat() {
    SetDim(dimension);
}

CFormat::CFormat(const Data::CUnit& units, Dimension dimension, bool includeUnit)
    : CFormat(kDefaultFigures, units, dimension, includeUnit) {}

CFormat::CFormat(int figures, const Data::CUnit& units, Dimension dimension, bool includeUnit)
    : CFormat(EngineeringFormat(figures, kDefaultZero), units, dimension, includeUnit) {}

CFormat::CFormat(const CNumFormat& numFormat, const Data::CUnit& units, Dimension dimension,
                 bool includeUnit)
    : m_numFormat(numFormat), m_units(units), m_dimension(dimension), m_includeUnit(includeUnit) {
    Refresh();
}

void CFormat::SetSigFig(int figures) {
    m_numFormat.SetFormat(Util::NumFormat::Engineering);
    m_numFormat.SetEngSigFig(figures);
}

void CFormat::SetUnits(const Data::CUnit& units, Dimension dimension) {
    m_units = units;
    m_dimension = dimension;
    Refresh();
}

void CFormat::SetDim(Dimension dimension) {
    m_dimension = dimension;
    Refresh();
}

// Overwrites all three flags, so a bracket choice made earlier through SetBracket is lost unless
// it is passed again.
void CFormat::SetIncludeUnit(bool include, bool bracket, bool html) {
    m_includeUnit = include;
    m_bracket = bracket;
    m_html = html;
    Refresh();
}

void CFormat::SetBracket(bool bracket) {
    m_bracket = bracket;
    Refresh();
}

void CFormat::SetHtml(bool html) {
    m_html = html;
    Refresh();
}

// While the unit is not included the label stays empty, but the bracket and html flags are still
// remembered.
void CFormat::Refresh() {
    m_conversion = m_units.Conversion(m_dimension);
    m_label = m_includeUnit ? m_units.Label(m_dimension, m_bracket, m_html) : CString();
}

CFormat CFormat::WithDim(Dimension dimension) const {
    CFormat format = *this;
    format.SetDim(dimension);
    return format;
}

CFormat CFormat::WithLabel(bool bracket, bool html) const {
    CFormat format = *this;
    format.SetIncludeUnit(true, bracket, html);
    return format;
}

}  // namespace Korva::Util
