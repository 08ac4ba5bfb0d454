#pragma once

#include <cstdint>

#include "kvutil/Export.h"
#include "kvutil/platform/CString.h"

namespace Korva::Data {

/// A country, a region of the world or one of three special values. The codes are stored in files,
/// so the list keeps countries and spellings that have since changed. A code outside the list gives
/// the empty text, 0, `kUndefined` or false.
class KVUTIL_API CCountry {
public:
    /// One of the constants below, or a country: from `FirstCountry()` up to, but without,
    /// `NumCountry()`, in the alphabetical order of their names.
    using Code = std::int32_t;

    static constexpr Code kGlobal = -3;
    static constexpr Code kNotApplicable = -2;
    static constexpr Code kUndefined = -1;
    static constexpr Code kAfrica = 0;
    static constexpr Code kAsia = 1;
    static constexpr Code kEuropeanUnion = 2;
    static constexpr Code kEurope = 3;
    static constexpr Code kNorthAmerica = 4;
    static constexpr Code kOceania = 5;
    static constexpr Code kSouthAmerica = 6;
    static constexpr Code kAntarctica = 7;

    CCountry() = default;
    explicit CCountry(Code code) : m_code(code) {}

    bool operator==(const CCountry&) const = default;

    void SetCountry(Code code) { m_code = code; }
    Code GetCode() const { return m_code; }
    CString Name() const { return Name(m_code); }
    CString Abbrev() const { return Abbrev(m_code); }
    int LocaleCode() const { return LocaleCode(m_code); }

    static CString Name(const Code& code);

    /// For a country, its two letters in ISO 3166-1.
    static CString Abbrev(const Code& code);

    /// The code of an abbreviation, exactly as `Abbrev` writes it; also of "UK", "Global" and
    /// "global". Anything else gives `kUndefined`.
    static Code GetCode(const CString& abbreviation);

    /// The country's number in a locale: mostly its dialling code, but 2 for Canada. Most countries
    /// have none, which is 0.
    static int LocaleCode(const Code& code);

    /// The country of the user's locale: the one that its country letters name, or else the
    /// first with its number; `kUndefined` when there is none. The letters decide between
    /// countries that share a dialling code, such as the United States and the Dominican Republic.
    static Code LocaleCountry();

    /// The region in which a country lies, which is never `kEuropeanUnion`; else `kUndefined`.
    static Code Continent(Code code);

    /// True for `kEurope` and its countries, and also Cyprus, Greenland, Turkey and Yugoslavia.
    static bool IsEurope(Code code);

    /// Whether a country is a member of the European Committee for Standardization.
    static bool IsCEN(Code code);

    static int FirstCountry();
    /// One more than the last code.
    static int NumCountry();
    /// The number of regions.
    static int NumContinent();

private:
    Code m_code = kUndefined;
};

}  // namespace Korva::Data
