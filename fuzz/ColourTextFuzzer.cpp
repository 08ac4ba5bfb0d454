// Reads any text as a colour. What is read must survive being stored and read again.

#include <cstdint>
#include <cstdlib>

#include "kvutil/platform/Unicode.h"
#include "kvutil/refdata/Spectrum.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace Korva;
    using Data::CSpectrum;
    constexpr COLORREF kFallback = 0x123456;

    const CString text = Platform::FromUtf8({reinterpret_cast<const char*>(data), size});
    COLORREF colour = 0;
    if (!CSpectrum::ColourID(text, colour, kFallback) && colour != kFallback) std::abort();

    const COLORREF expected = (colour & kUndefinedColour) != 0 ? kUndefinedColour : colour;
    COLORREF again = 0;
    if (!CSpectrum::ColourID(CSpectrum::ColourString(colour), again, kUndefinedColour) ||
        again != expected) {
        std::abort();
    }
    return 0;
}
