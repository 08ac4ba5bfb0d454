/*
 * Turns a grade or a value into a colour by blending between neighbouring key colours. A
 * constructor or `Init` fills the keys; the grade and value overloads then reduce their input to a
 * fraction from 0 to 1, which `BlendKeys` places among the keys. Grades of the computed rainbow go
 * to a formula instead and ignore the keys.
 */
#include "kvutil/refdata/Spectrum.h"

#include <algorithm>
#include <cmath>
#include <span>

#include "kvutil/refdata/private/Channels.h"

namespace Korva::Data {
namespace {

// Blue first, as in every COLORREF.
constexpr COLORREF kRainbowKeys[] = {0xDD0000, 0xFFFF00, 0x00FF00, 0x00D7FF, 0x0000EE, 0xFF00FF};
constexpr COLORREF kComputedRainbowKeys[] = {0xCF0000, 0xE58000, 0xBADD5B, 0x72FFCD,
                                             0x47DDFF, 0x4680FF, 0x4600CD};
constexpr COLORREF kCategoricalKeys[] = {
    0x990066, 0x669900, 0x660000, 0x00349B, 0xFD00D0, 0xB00088, 0x33CC33, 0xFF4800,
    0x0066FF, 0x00006E, 0x0079E0, 0xFF00FF, 0xFD007A, 0x30B068, 0xFF9900, 0x00C0FF,
    0x0000CF, 0x00A8DB, 0xFF88FF, 0xFF6699, 0x10D1D1, 0xF5E000, 0x31EDFA, 0x0818FF};
constexpr COLORREF kGreyKeys[] = {0x111111, 0xEEEEEE};

std::span<const COLORREF> KeysOf(CSpectrum::Kind kind) {
    switch (kind) {
        case CSpectrum::Kind::Rainbow:
            return kRainbowKeys;
        case CSpectrum::Kind::ComputedRainbow:
            return kComputedRainbowKeys;
        case CSpectrum::Kind::Categorical:
            return kCategoricalKeys;
        default:
            return kGreyKeys;
    }
}

bool IsOverride(COLORREF colour) {
    return colour != kUndefinedColour;
}

double Ratio(int part, int whole) {
    return static_cast<double>(part) / whole;
}

}  // namespace

// The grades are set after `Init`, which resets them to 0.
CSpectrum::CSpectrum(Kind kind, int grades) : m_kind(kind) {
    Init();
    m_grades = grades;
}

// The keys are copied, so the caller may free its array. With a null pointer or no count the
// spectrum has no keys, and `BlendKeys` answers black.
CSpectrum::CSpectrum(Kind kind, int count, const COLORREF* keys, int grades)
    : m_kind(kind), m_grades(grades) {
    if (keys != nullptr && count > 0) m_keys.assign(keys, keys + count);
}

void CSpectrum::Init() {
    const std::span<const COLORREF> keys = KeysOf(m_kind);
    m_keys.assign(keys.begin(), keys.end());
    m_grades = 0;
    SetMinMaxVals(0, 0);
}

void CSpectrum::SetMinMaxVals(double min, double max) {
    m_min = min;
    m_max = max;
}

COLORREF CSpectrum::Colour(int grade, int grades) const {
    if (grade < 0 || grade >= grades) return kBlack;
    const int lastGrade = grades - 1;
    const double fraction = lastGrade > 0 ? Ratio(grade, lastGrade) : 0;
    if (m_kind == Kind::ComputedRainbow) return ColourCalc(fraction);

    const int lastKey = static_cast<int>(m_keys.size()) - 1;
    // Three grades on the six rainbow keys take keys 3, 4 and 5: gold, red and magenta.
    if (lastGrade <= lastKey) return m_keys[lastKey - lastGrade + grade];

    // Where the grades divide evenly among the keys, no rounding may take one off its key.
    if (lastKey > 0 && lastGrade % lastKey == 0) {
        // Eleven grades on six keys give 2 grades per key, so grade 6 is exactly key 3. Grade 7 is
        // blended, halfway between keys 3 and 4.
        const int gradesPerKey = lastGrade / lastKey;
        if (grade % gradesPerKey == 0) return m_keys[grade / gradesPerKey];
    }
    return BlendKeys(fraction);
}

COLORREF CSpectrum::Colour(int grade, int grades, const std::vector<COLORREF>& custom) const {
    const int count = static_cast<int>(custom.size());
    if (grade >= 0 && grade < count && IsOverride(custom[grade])) return custom[grade];

    const bool inner = grade > 0 && grades > 0 && grade < grades - 1;
    if (!inner || std::ranges::none_of(custom, IsOverride)) return Colour(grade, grades);

    // Looks for the nearest override on each side, falling back to grade 0 or the last grade. With
    // 10 grades and an override at 4 alone, grade 2 lies 2/4 of the way from 0 to 4, and grade 6
    // lies 2/5 of the way from 4 to 9.
    int lower = std::min(grade, count) - 1;
    while (lower > 0 && !IsOverride(custom[lower])) {
        --lower;
    }
    int upper = grade + 1;
    while (upper < count && !IsOverride(custom[upper])) {
        ++upper;
    }
    if (upper >= count) upper = grades - 1;

    // Each anchor is an override or an end of the spectrum, so neither is blended in its turn.
    return ColourCalc(Colour(lower, grades, custom), Colour(upper, grades, custom),
                      Ratio(grade - lower, upper - lower));
}

COLORREF CSpectrum::Colour(double value, double min, double max) const {
    if (value < min || value > max || min == max) return kBlack;
    // A range wider than the largest double is measured in halves, which lose nothing there.
    if (std::isfinite(max - min)) return BlendKeys((value - min) / (max - min));
    return BlendKeys((value / 2 - min / 2) / (max / 2 - min / 2));
}

COLORREF CSpectrum::BlendKeys(double fraction) const {
    // Written as a negation so that NaN, for which both comparisons are false, is rejected too.
    if (m_keys.empty() || !(fraction >= 0 && fraction <= 1)) return kBlack;
    const double position = fraction * static_cast<double>(m_keys.size() - 1);
    const auto key = static_cast<std::size_t>(position);
    const double beyond = position - static_cast<double>(key);
    // At fraction 1 `key` is the last one and `beyond` is 0, so the key after it is not read.
    return beyond > 0 ? ColourCalc(m_keys[key], m_keys[key + 1], beyond) : m_keys[key];
}

}  // namespace Korva::Data
