#include <cstdlib>
#include <span>
#include <string_view>

#include "kvutil/units/Unit.h"

namespace Korva::Data {
namespace {

using enum Dimension;

/// The order in which the base dimensions stand in a label.
constexpr Dimension kTermOrder[kNumBaseDimensions] = {
    FORCE,     ENERGY,      STRAIN, MASS,  DISP,     LENGTH, TIME, TIME_MED,
    TIME_LONG, TEMPERATURE, STRESS, ACCEL, PROP_LEN, VEL,    ANGLE};

/// One term of a label, with what joins it to the term before: "-ft", "/m²".
CString UnitPowerLabel(int power, std::wstring_view unit, std::wstring_view separator, bool html) {
    constexpr std::wstring_view kSuperscripts = L"⁰¹²³⁴⁵⁶⁷⁸⁹";
    CString term;
    if (power == 0) return term;

    if (power < 0) separator = L"/";
    if (html && unit == L"micro") unit = L"με";
    if (!separator.empty()) term += separator;
    term += unit;

    const int magnitude = std::abs(power);
    if (magnitude > 1 && html) term.AppendFormat(L"<sup>%i</sup>", magnitude);
    if (magnitude > 1 && !html) term += kSuperscripts[magnitude];
    return term;
}

void DropLeadingHyphen(CString& label) {
    if (label.str().starts_with(L'-')) label.Delete(0);
}

/// Puts together the terms of labels for one choice of units.
class LabelBuilder {
public:
    LabelBuilder(const CUnit& units, std::span<const CString> baseLabels, bool html)
        : m_units(units), m_baseLabels(baseLabels), m_html(html) {
        const CString& force = Unit(FORCE);
        if (force == L"kip" || force == L"lbf") m_separator = L"-";
    }

    CString Body(Dimension dimension) const {
        CString body = Terms(dimension);
        if (!m_separator.IsEmpty()) DropLeadingHyphen(body);
        return body;
    }

private:
    /// The dimensions named here are not written as the plain product of their bases.
    CString Terms(Dimension dimension) const {
        switch (dimension) {
            case FORCE_PER_LENGTH:
                return Unit(FORCE) + Term(LENGTH, -1);
            case MOMENT_PER_LENGTH:
                return Unit(FORCE) + Then(Unit(FORCE), LENGTH) + Term(LENGTH, -1);
            case MOMENT_PER_ROTATION:
                return Unit(FORCE) + Then(Unit(FORCE), LENGTH) + L"/rad";
            case CURV:
            case CURV_IO:
            case ROTATION:
            case ANG_VELOCITY:
            case ANG_ACCELERATION:
            case ANG_FREQUENCY:
                return L"rad" + Product(dimension);
            case INV_VEL:
                return m_units.Label(TIME, false, m_html) + L'/' +
                       m_units.Label(LENGTH, false, m_html);
            case FREQUENCY:
                return Frequency();
            case TEMPERATURE_GRAD:
                return Unit(TEMPERATURE) + Term(LENGTH, -1);
            case DAMPING:
            case IMPULSE_PER_LENGTH:
                return Unit(FORCE) + Then(Unit(FORCE), TIME) + Term(LENGTH, -1);
            case IMPULSE_PER_AREA:
                return Unit(FORCE) + Then(Unit(FORCE), TIME) + Term(LENGTH, -2);
            case ANG_DAMPING: {
                const CString moment = Unit(FORCE) + Then(Unit(FORCE), LENGTH);
                return moment + Then(moment, TIME) + L"/rad";
            }
            case COMPLIANCE:
                return Term(LENGTH, 2) + Term(FORCE, -1);
            case I_PER_LENGTH:
                return Term(PROP_LEN, 4) + Term(LENGTH, -1);
            case VOLUME_PER_AREA:
                return Term(PROP_LEN, 3) + Term(LENGTH, -2);
            case VOLUME_PER_LENGTH:
                return Term(PROP_LEN, 3) + Term(LENGTH, -1);
            case DEGREE:
                return L"°";
            case PERCENT:
                return L"%";
            default:
                return Product(dimension);
        }
    }

    CString Product(Dimension dimension) const {
        int exponents[kNumBaseDimensions + 1];
        UnitFactor(dimension, exponents);
        CString product;
        for (const Dimension base : kTermOrder) {
            const int power = exponents[static_cast<int>(base)];
            const bool isFactor = power > 0 && !product.IsEmpty();
            const CString joiner = isFactor ? Joiner(product, base) : m_separator;
            if (power != 0) product += UnitPowerLabel(power, Unit(base), joiner, m_html);
        }
        return product;
    }

    CString Frequency() const {
        const double perSecond = m_units.Conversion(TIME);
        if (perSecond == 1) return L"Hz";
        if (perSecond == 1000) return L"kHz";
        return Term(TIME, -1);
    }

    const CString& Unit(Dimension base) const { return m_baseLabels[static_cast<int>(base) - 1]; }
    /// What joins the unit of `base`, as a factor, to `left`. Metric units stand side by side
    /// ("kNm"), but not where the two would read as another unit: after a metre ("kNm-s", not
    /// "kNms") and before a time in milliseconds or minutes ("kN-ms", not "kNms").
    CString Joiner(const CString& left, Dimension base) const {
        const bool isTime = base == TIME || base == TIME_MED || base == TIME_LONG;
        const bool fuses =
            left.str().ends_with(L'm') || (isTime && Unit(base).str().starts_with(L'm'));
        return m_separator.IsEmpty() && fuses ? CString(L"-") : m_separator;
    }
    CString Then(const CString& left, Dimension base) const {
        return Joiner(left, base) + Unit(base);
    }
    CString Term(Dimension base, int power) const {
        return UnitPowerLabel(power, Unit(base), m_separator, m_html);
    }

    const CUnit& m_units;
    std::span<const CString> m_baseLabels;
    bool m_html;
    CString m_separator;
};

}  // namespace

CString CUnit::Label(Dimension dimension, bool bracket, bool html) const {
    CString label = LabelBuilder(*this, m_csUnitString, html).Body(dimension);
    if (bracket) label = L'[' + label + L']';
    if (label == L"[]" || label == L"[ ]") return {};
    DropLeadingHyphen(label);
    return label;
}

}  // namespace Korva::Data
