#pragma once

#include <utility>

#include "kvutil/Export.h"
#include "kvutil/platform/CString.h"
#include "kvutil/platform/ColourRef.h"

namespace Korva::Data {

/// Nineteen swatches of the Material Design palette, each in nine shades.
struct KVUTIL_API CKvPalette {
    /// Shade 1 is the lightest, 5 the swatch's own and 9 the darkest. Any other shade gives 0.
    static COLORREF Red(int shade);
    static COLORREF Pink(int shade);
    static COLORREF Purple(int shade);
    static COLORREF DeepPurple(int shade);
    static COLORREF Indigo(int shade);
    static COLORREF Blue(int shade);
    static COLORREF LightBlue(int shade);
    static COLORREF Cyan(int shade);
    static COLORREF Teal(int shade);
    static COLORREF Green(int shade);
    static COLORREF LightGreen(int shade);
    static COLORREF Lime(int shade);
    static COLORREF Yellow(int shade);
    static COLORREF Amber(int shade);
    static COLORREF Orange(int shade);
    static COLORREF DeepOrange(int shade);
    static COLORREF Brown(int shade);
    static COLORREF Grey(int shade);
    static COLORREF BlueGrey(int shade);

    static COLORREF Black();
    static COLORREF White();

    /// The swatch and the shade of a colour, such as {"Deep Purple", 3}. "Black" and "White" have
    /// shade 0; a colour outside the palette gives {"", 0}.
    static std::pair<CString, int> Name(COLORREF colour);

    /// A caption that counts shades from the fifth: "Red", "Red (-4)", or `withRgb`
    /// "RGB (255,205,210)  Red (-4)". A colour outside the palette is always "RGB (r,g,b)", and the
    /// undefined colour "RGB undefined".
    static CString ColourString(COLORREF colour, bool withRgb);
};

}  // namespace Korva::Data

namespace Korva::Util {

/// `CKvPalette::ColourString` if `palette` is set and the colour is in it, else
/// `CSpectrum::ColourName`.
KVUTIL_API CString ColourName(COLORREF colour, bool withRgb, bool palette);

}  // namespace Korva::Util
