#pragma once

#include "kvutil/Export.h"
#include "kvutil/platform/CString.h"

namespace Korva::Data {

/// A currency, held as its numeric code in ISO 4217 (0 for none), and a table of those that users
/// are offered. The table keeps some that have been withdrawn, since files store their codes. A
/// code outside it gives the empty text.
class KVUTIL_API CCurrency {
public:
    CCurrency() = default;
    explicit CCurrency(int code) : m_code(code) {}

    /// Takes any code, in the table or not.
    void SetCurrency(int code) { m_code = code; }
    int Currency() const { return m_code; }

    int NumCurrency() const;

    /// The code at a position of the table, counted from 0; -1 outside it.
    int CurrencyCode(int position) const;

    /// The `CodeString` of `code` or, unless that is above 0, of this currency.
    CString Label(int code = 0) const;

    /// "Pound" and "United Kingdom" for 826.
    CString Name(int code) const;
    CString Country(int code) const;

    /// "GBP" for 826.
    static CString CodeString(int code);

    /// The reverse, whatever the case and the white space around the letters; 0 when not found.
    static int CodeID(CString letters);

private:
    int m_code = 0;
};

}  // namespace Korva::Data

namespace Korva {

/// The currency symbol of the user's locale; "$" when it has none of at most seven characters.
KVUTIL_API CString GetCurrencySymbol();

/// The numeric code of the currency of the user's locale; -1 unless it is in `CCurrency`'s table.
KVUTIL_API int GetCurrency();

}  // namespace Korva
