/*
 * Looks up currencies in a fixed table by numeric code or by letters, and finds the currency of
 * the user's locale. Every lookup goes through RowWith, which hands back a blank row on a miss;
 * its 0 and empty texts are the "not found" answers of the callers. The two locale functions at
 * the end replace a missing answer with "$" or -1.
 */
#include "kvutil/refdata/Currency.h"

#include <algorithm>
#include <string_view>

#include "kvutil/platform/Locale.h"

namespace Korva::Data {
namespace {

struct CurrencyRow {
    // Rows write this without the leading zeros of ISO 4217: 036 would be an octal literal, which
    // is 30.
    int code = 0;
    // Must be in capitals, because CodeID raises its input to capitals and then compares exactly.
    std::wstring_view letters;
    std::wstring_view name;
    std::wstring_view country;
};

// clang-format off
constexpr CurrencyRow kCurrencies[] = {
    {826, L"GBP", L"Pound",         L"United Kingdom"},
    {840, L"USD", L"Dollar",        L"United States"},
    { 36, L"AUD", L"Dollar",        L"Australia"},
    {344, L"HKD", L"Dollar",        L"Hong Kong"},
    {702, L"SGD", L"Dollar",        L"Singapore"},
    {124, L"CAD", L"Dollar",        L"Canada"},
    {554, L"NZD", L"Dollar",        L"New Zealand"},
    {392, L"JPY", L"Yen",           L"Japan"},
    {978, L"EUR", L"Euro",          L"Europe"},
    {985, L"PLN", L"Zloty",         L"Poland"},
    {756, L"CHF", L"Franc",         L"Switzerland"},
    {208, L"DKK", L"Krone",         L"Denmark"},
    {752, L"SEK", L"Krona",         L"Sweden"},
    {578, L"NOK", L"Krone",         L"Norway"},
    {810, L"RUR", L"Ruble",         L"Russia"},
    {792, L"TRL", L"Lira",          L"Turkey"},
    {196, L"CYP", L"Pound",         L"Cyprus"},
    {608, L"PHP", L"Peso",          L"Philippines"},
    {410, L"KRW", L"Won",           L"Korea"},
    {764, L"THB", L"Baht",          L"Thailand"},
    {598, L"PGK", L"Kina",          L"Papua New Guinea"},
    {156, L"CNY", L"Yuan Renminbi", L"China"},
    {704, L"VND", L"Dong",          L"Vietnam"},
    {710, L"ZAR", L"Rand",          L"South Africa"},
    { 72, L"BWP", L"Pula",          L"Botswana"},
    {716, L"ZWD", L"Dollar",        L"Zimbabwe"},
    {484, L"MXN", L"Peso",          L"Mexico"},
    {458, L"MYR", L"Ringgit",       L"Malaysia"},
    { 96, L"BND", L"Dollar",        L"Brunei"},
    {360, L"IDR", L"Rupiah",        L"Indonesia"},
    {480, L"MUR", L"Rupee",         L"Mauritius"},
    {566, L"NGN", L"Naira",         L"Nigeria"},
    {356, L"INR", L"Rupee",         L"India"},
    {784, L"AED", L"Dirham",        L"United Arab Emirates"},
    {634, L"QAR", L"Rial",          L"Qatar"},
    {946, L"RON", L"Leu",           L"Romania"},
    {941, L"RSD", L"Dinar",         L"Serbia"},
    {980, L"UAH", L"Hryvnia",       L"Ukraine"},
    {398, L"KZT", L"Tenge",         L"Kazakhstan"},
};
// clang-format on

/// An empty row when there is none with that value.
template <class Value>
CurrencyRow RowWith(Value CurrencyRow::*column, const Value& value) {
    // The first match wins, so codes and letters have to be unique in the table. The row is
    // returned by value, but its views stay valid because they refer to string literals.
    const auto* row = std::ranges::find(kCurrencies, value, column);
    return row != std::end(kCurrencies) ? *row : CurrencyRow();
}

}  // namespace

int CCurrency::NumCurrency() const {
    return std::ssize(kCurrencies);
}

// Position follows the order of the rows, so 0 gives 826 and 2 gives 36. A row inserted in the
// middle moves the later positions but leaves the codes alone.
int CCurrency::CurrencyCode(int position) const {
    return position >= 0 && position < NumCurrency() ? kCurrencies[position].code : -1;
}

// A code above 0 that is not in the table gives the empty text; it does not fall back to this
// currency.
CString CCurrency::Label(int code) const {
    return CodeString(code > 0 ? code : m_code);
}

CString CCurrency::Name(int code) const {
    return CString(RowWith(&CurrencyRow::code, code).name);
}

CString CCurrency::Country(int code) const {
    return CString(RowWith(&CurrencyRow::code, code).country);
}

CString CCurrency::CodeString(int code) {
    return CString(RowWith(&CurrencyRow::code, code).letters);
}

int CCurrency::CodeID(CString letters) {
    // The parameter is a copy, so trimming and capitals do not reach the caller's text: " gbp " is
    // sought as "GBP".
    const std::wstring_view normalised = letters.Trim().MakeUpper();
    return RowWith(&CurrencyRow::letters, normalised).code;
}

}  // namespace Korva::Data

CString Korva::GetCurrencySymbol() {
    constexpr int kLongestSymbol = 7;
    const CString symbol = Platform::UserCurrencySymbol();
    return symbol.IsEmpty() || symbol.GetLength() > kLongestSymbol ? L"$" : symbol;
}

int Korva::GetCurrency() {
    // CodeID reports a miss as 0, but this function's callers are promised -1.
    const int code = Data::CCurrency::CodeID(Platform::UserCurrencyCode());
    return code != 0 ? code : -1;
}
