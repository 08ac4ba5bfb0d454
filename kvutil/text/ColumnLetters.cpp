/*
 * Converts between numbers and one or two letters, in one scheme that counts from 0 and in another
 * that counts from 1.
 */
#include "kvutil/text/ColumnLetters.h"

#include "kvutil/platform/Characters.h"

namespace Korva {
namespace {

constexpr int kLetters = 26;
constexpr int kColumns = kLetters + kLetters * kLetters;

CString Letter(int index) {
    return CString(static_cast<wchar_t>(L'A' + index));
}

}  // namespace

CString CompString(int n) {
    if (n < 0) return {};
    if (n >= kColumns) return L"**";
    return n < kLetters ? Letter(n) : Letter(n / kLetters) + Letter(n % kLetters);
}

CString Util::ColString(int n) {
    if (n < 1 || n > kColumns) return L"??";
    const int index = n - 1;
    // The first letter has no zero, hence the 1 taken off: 28 has index 27, which gives 0 and 1,
    // "AB".
    return index < kLetters ? Letter(index)
                            : Letter(index / kLetters - 1) + Letter(index % kLetters);
}

int Util::ColNumber(const CString& text) {
    if (text.GetLength() > 2) return 0;
    int number = 0;
    for (const wchar_t c : text) {
        // "AB" gives 1, then 1 * 26 + 2 = 28.
        number = number * kLetters + (Platform::ToUpper(c) - L'A' + 1);
    }
    return number;
}

}  // namespace Korva
