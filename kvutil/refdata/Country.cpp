/*
 * Answers questions about countries from one table, whose rows must follow the codes without a
 * gap, starting at kGlobal. Lookups by code index the table directly through RowOf, while lookups
 * by abbreviation or locale number search it from the top. Codes off either end get a blank row,
 * so callers need no check of their own.
 */
#include "kvutil/refdata/Country.h"

#include <algorithm>
#include <string_view>

#include "kvutil/platform/Locale.h"
#include "kvutil/refdata/private/CountryTable.h"

namespace Korva::Data {
namespace {

constexpr CountryRow kNoCountry{CCountry::kUndefined, L"", CCountry::kUndefined, 0,
                                CountryRow::kNeither, L""};

// The table starts at -3, so kAfrica, code 0, is at index 3. NumCountry takes its limit from the
// last row.
const CountryRow& RowOf(CCountry::Code code) {
    if (code < CCountry::kGlobal || code >= CCountry::NumCountry()) return kNoCountry;
    return CountryTable()[code - CCountry::kGlobal];
}

template <class Value, class Column>
CCountry::Code FirstCodeWith(const Value& value, Column column) {
    const auto table = CountryTable();
    const auto row = std::ranges::find(table, value, column);
    return row != table.end() ? row->code : CCountry::kUndefined;
}

}  // namespace

CString CCountry::Name(const Code& code) {
    return RowOf(code).name;
}

CString CCountry::Abbrev(const Code& code) {
    return RowOf(code).abbreviation;
}

CCountry::Code CCountry::GetCode(const CString& abbreviation) {
    if (abbreviation == L"global" || abbreviation == L"Global") return kGlobal;
    const std::wstring_view text = abbreviation;
    // The view points into the argument, which outlives the search.
    return FirstCodeWith(text == L"UK" ? L"GB" : text, &CountryRow::abbreviation);
}

int CCountry::LocaleCode(const Code& code) {
    return RowOf(code).localeNumber;
}

CCountry::Code CCountry::LocaleCountry() {
    // The locale's letters name its country. A dialling code may stand for several: 1 for the
    // United States, Canada and much of the Caribbean, 7 for Russia and Kazakhstan.
    if (const Code named = GetCode(Platform::UserCountryLetters()); named >= FirstCountry()) {
        return named;
    }
    // Rows without a number hold 0, so a search for 0 would return the first of them as the user's
    // country.
    const int number = Platform::UserCountryDiallingCode();
    return number != 0 ? FirstCodeWith(number, &CountryRow::localeNumber) : kUndefined;
}

CCountry::Code CCountry::Continent(Code code) {
    return RowOf(code).continent;
}

// Every CEN member counts as European here, whatever its continent.
bool CCountry::IsEurope(Code code) {
    return RowOf(code).membership != CountryRow::kNeither;
}

bool CCountry::IsCEN(Code code) {
    return RowOf(code).membership == CountryRow::kCen;
}

int CCountry::FirstCountry() {
    return NumContinent();
}

int CCountry::NumCountry() {
    return CountryTable().back().code + 1;
}

int CCountry::NumContinent() {
    return kAntarctica + 1;
}

}  // namespace Korva::Data
