#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <span>
#include <string_view>

#include "kvutil/units/Unit.h"
#include "kvutil/units/private/Catalogue.h"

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
                return Unit(FORCE) + Then(Unit(FORCE), FORCE, LENGTH) + Term(LENGTH, -1);
            case MOMENT_PER_ROTATION:
                return Unit(FORCE) + Then(Unit(FORCE), FORCE, LENGTH) + L"/rad";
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
                return Unit(FORCE) + Then(Unit(FORCE), FORCE, TIME) + Term(LENGTH, -1);
            case IMPULSE_PER_AREA:
                return Unit(FORCE) + Then(Unit(FORCE), FORCE, TIME) + Term(LENGTH, -2);
            case ANG_DAMPING: {
                const CString moment = Unit(FORCE) + Then(Unit(FORCE), FORCE, LENGTH);
                return moment + Then(moment, LENGTH, TIME) + L"/rad";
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
        const auto powerOf = [&exponents](Dimension base) {
            return exponents[static_cast<int>(base)];
        };
        CString product;
        Dimension last = NONE;
        for (auto base = std::begin(kTermOrder); base != std::end(kTermOrder); ++base) {
            const int power = powerOf(*base);
            if (power == 0) continue;
            const bool isFactor = power > 0 && !product.IsEmpty();
            const CString joiner = isFactor ? Joiner(product, last, *base) : m_separator;
            const bool factorFollows = std::any_of(
                base + 1, std::end(kTermOrder), [&](Dimension next) { return powerOf(next) > 0; });
            product += UnitPowerLabel(power, Shown(*base, power, factorFollows), joiner, m_html);
            last = *base;
        }
        return product;
    }

    /// The unit of `base` as a term: a unit that is itself a quotient ("kip.s²/in") is bracketed
    /// where its denominator would take in more, that is under a power, as a divisor or before a
    /// factor.
    CString Shown(Dimension base, int power, bool factorFollows) const {
        const CString& unit = Unit(base);
        const bool isQuotient = unit.Find(L'/') >= 0;
        return isQuotient && (power != 1 || factorFollows) ? L'(' + unit + L')' : unit;
    }

    /// Whether the unit chosen for `base` is one of the catalogue's metric units.
    bool IsMetric(Dimension base) const {
        const auto units = CatalogueOf(base);
        const auto unit =
            std::ranges::find(units, std::wstring_view(Unit(base).str()), &CatalogueUnit::label);
        return unit != units.end() && unit->metric;
    }

    CString Frequency() const {
        const double perSecond = m_units.Conversion(TIME);
        if (perSecond == 1) return L"Hz";
        if (perSecond == 1000) return L"kHz";
        return Term(TIME, -1);
    }

    const CString& Unit(Dimension base) const { return m_baseLabels[static_cast<int>(base) - 1]; }
    /// What joins the unit of `base`, as a factor, to `left`, whose last unit is that of
    /// `leftBase`. Two metric units stand side by side ("kNm"), but not where the two would read
    /// as another unit: after a metre ("kNm-s", not "kNms") and before a time in milliseconds or
    /// minutes ("kN-ms", not "kNms"). Any other unit is set apart: "t-ft²", not "tft²", which
    /// reads as tf·t².
    CString Joiner(const CString& left, Dimension leftBase, Dimension base) const {
        const bool isTime = base == TIME || base == TIME_MED || base == TIME_LONG;
        const bool fuses = left.str().ends_with(L'm') ||
                           (isTime && Unit(base).str().starts_with(L'm')) || !IsMetric(leftBase) ||
                           !IsMetric(base);
        return m_separator.IsEmpty() && fuses ? CString(L"-") : m_separator;
    }
    CString Then(const CString& left, Dimension leftBase, Dimension base) const {
        return Joiner(left, leftBase, base) + Unit(base);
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
