/*
 * Answers colours by swatch and shade, and turns a colour back into a swatch name or a caption.
 * The whole of it rests on one compile-time table written in web order (red in the high byte),
 * which `Shade` turns into COLORREF order (red in the low byte). The accessors pick their row
 * while compiling, so just the shade is worked out at run time. In the other direction `Name`
 * searches the table, `ColourString` builds its caption on that answer, and `ColourName` uses
 * `Name` to choose between the palette and the spectrum.
 */
#include "kvutil/refdata/Palette.h"

#include <algorithm>
#include <string_view>

#include "kvutil/refdata/Spectrum.h"
#include "kvutil/refdata/private/Channels.h"

namespace Korva::Data {
namespace {

// The width of a table row. A row with more values does not compile, but one with fewer is filled
// up with 0 and would show black for its last shades.
constexpr int kNumShades = 9;
// The shade whose caption has no suffix; `ColourString` counts the others from it.
constexpr int kOwnShade = 5;

struct Swatch {
    const wchar_t* name;
    // Lightest first, as 0xRRGGBB. Compare or return these through `Shade` and not directly, as
    // red and blue stand the other way round in a COLORREF.
    COLORREF rrggbb[kNumShades];

    // Shades count from 1 and the array from 0. Red's shade 1 is 0xFFCDD2 in the table and comes
    // out as 0xD2CDFF, that is red 255, green 205, blue 210. The range check keeps a caller's
    // shade from reading outside the row.
    constexpr COLORREF Shade(int shade) const {
        return shade >= 1 && shade <= kNumShades ? FromWeb(rrggbb[shade - 1]) : kBlack;
    }
};

// clang-format off
constexpr Swatch kSwatches[] = {
    {L"Red",
     {0xFFCDD2, 0xEF9A9A, 0xE57373, 0xEF5350, 0xF44336, 0xE53935, 0xD32F2F, 0xC62828, 0xB71C1C}},
    {L"Pink",
     {0xF8BBD0, 0xF48FB1, 0xF06292, 0xEC407A, 0xE91E63, 0xD81B60, 0xC2185B, 0xAD1457, 0x880E4F}},
    {L"Purple",
     {0xE1BEE7, 0xCE93D8, 0xBA68C8, 0xAB47BC, 0x9C27B0, 0x8E24AA, 0x7B1FA2, 0x6A1B9A, 0x4A148C}},
    {L"Deep Purple",
     {0xD1C4E9, 0xB39DDB, 0x9575CD, 0x7E57C2, 0x673AB7, 0x5E35B1, 0x512DA8, 0x4527A0, 0x311B92}},
    {L"Indigo",
     {0xC5CAE9, 0x9FA8DA, 0x7986CB, 0x5C6BC0, 0x3F51B5, 0x3949AB, 0x303F9F, 0x283593, 0x1A237E}},
    {L"Blue",
     {0xBBDEFB, 0x90CAF9, 0x64B5F6, 0x42A5F5, 0x2196F3, 0x1E88E5, 0x1976D2, 0x1565C0, 0x0D47A1}},
    {L"Light Blue",
     {0xB3E5FC, 0x81D4FA, 0x4FC3F7, 0x29B6F6, 0x03A9F4, 0x039BE5, 0x0288D1, 0x0277BD, 0x01579B}},
    {L"Cyan",
     {0xB2EBF2, 0x80DEEA, 0x4DD0E1, 0x26C6DA, 0x00BCD4, 0x00ACC1, 0x0097A7, 0x00838F, 0x006064}},
    {L"Teal",
     {0xB2DFDB, 0x80CBC4, 0x4DB6AC, 0x26A69A, 0x009688, 0x00897B, 0x00796B, 0x00695C, 0x004D40}},
    {L"Green",
     {0xC8E6C9, 0xA5D6A7, 0x81C784, 0x66BB6A, 0x4CAF50, 0x43A047, 0x388E3C, 0x2E7D32, 0x1B5E20}},
    {L"Light Green",
     {0xDCEDC8, 0xC5E1A5, 0xAED581, 0x9CCC65, 0x8BC34A, 0x7CB342, 0x689F38, 0x558B2F, 0x33691E}},
    {L"Lime",
     {0xF0F4C3, 0xE6EE9C, 0xDCE775, 0xD4E157, 0xCDDC39, 0xC0CA33, 0xAFB42B, 0x9E9D24, 0x827717}},
    {L"Yellow",
     {0xFFF9C4, 0xFFF59D, 0xFFF176, 0xFFEE58, 0xFFEB3B, 0xFDD835, 0xFBC02D, 0xF9A825, 0xF57F17}},
    {L"Amber",
     {0xFFECB3, 0xFFE082, 0xFFD54F, 0xFFCA28, 0xFFC107, 0xFFB300, 0xFFA000, 0xFF8F00, 0xFF6F00}},
    {L"Orange",
     {0xFFE0B2, 0xFFCC80, 0xFFB74D, 0xFFA726, 0xFF9800, 0xFB8C00, 0xF57C00, 0xEF6C00, 0xE65100}},
    {L"Deep Orange",
     {0xFFCCBC, 0xFFAB91, 0xFF8A65, 0xFF7043, 0xFF5722, 0xF4511E, 0xE64A19, 0xD84315, 0xBF360C}},
    {L"Brown",
     {0xD7CCC8, 0xBCAAA4, 0xA1887F, 0x8D6E63, 0x795548, 0x6D4C41, 0x5D4037, 0x4E342E, 0x3E2723}},
    {L"Grey",
     {0xF5F5F5, 0xEEEEEE, 0xE0E0E0, 0xBDBDBD, 0x9E9E9E, 0x757575, 0x616161, 0x424242, 0x212121}},
    {L"Blue Grey",
     {0xCFD8DC, 0xB0BEC5, 0x90A4AE, 0x78909C, 0x607D8B, 0x546E7A, 0x455A64, 0x37474F, 0x263238}},
};
// clang-format on

/// A name that is not in the table does not compile.
consteval Swatch Named(std::wstring_view name) {
    // The `wstring_view` makes this a comparison of characters, not of pointers. For an unknown
    // name `find` gives the end of the table, and reading that is an error in constant evaluation,
    // which stops the build.
    return *std::ranges::find(kSwatches, name, &Swatch::name);
}

}  // namespace

// clang-format off
COLORREF CKvPalette::Red(int shade)        { return Named(L"Red").Shade(shade); }
COLORREF CKvPalette::Pink(int shade)       { return Named(L"Pink").Shade(shade); }
COLORREF CKvPalette::Purple(int shade)     { return Named(L"Purple").Shade(shade); }
// The literal must match the table's spelling, with its blank and capitals.
COLORREF CKvPalette::DeepPurple(int shade) { return Named(L"Deep Purple").Shade(shade); }
COLORREF CKvPalette::Indigo(int shade)     { return Named(L"Indigo").Shade(shade); }
COLORREF CKvPalette::Blue(int shade)       { return Named(L"Blue").Shade(shade); }
COLORREF CKvPalette::LightBlue(int shade)  { return Named(L"Light Blue").Shade(shade); }
COLORREF CKvPalette::Cyan(int shade)       { return Named(L"Cyan").Shade(shade); }
COLORREF CKvPalette::Teal(int shade)       { return Named(L"Teal").Shade(shade); }
COLORREF CKvPalette::Green(int shade)      { return Named(L"Green").Shade(shade); }
COLORREF CKvPalette::LightGreen(int shade) { return Named(L"Light Green").Shade(shade); }
COLORREF CKvPalette::Lime(int shade)       { return Named(L"Lime").Shade(shade); }
COLORREF CKvPalette::Yellow(int shade)     { return Named(L"Yellow").Shade(shade); }
COLORREF CKvPalette::Amber(int shade)      { return Named(L"Amber").Shade(shade); }
COLORREF CKvPalette::Orange(int shade)     { return Named(L"Orange").Shade(shade); }
COLORREF CKvPalette::DeepOrange(int shade) { return Named(L"Deep Orange").Shade(shade); }
COLORREF CKvPalette::Brown(int shade)      { return Named(L"Brown").Shade(shade); }
COLORREF CKvPalette::Grey(int shade)       { return Named(L"Grey").Shade(shade); }
COLORREF CKvPalette::BlueGrey(int shade)   { return Named(L"Blue Grey").Shade(shade); }
// clang-format on

COLORREF CKvPalette::Black() {
    return kBlack;
}

COLORREF CKvPalette::White() {
    return kWhite;
}

// Black and white stand in no swatch, so they are answered before the search. The comparison is
// exact over the whole value: a colour one step off in a single channel has no name.
std::pair<CString, int> CKvPalette::Name(COLORREF colour) {
    if (colour == kBlack) return {L"Black", 0};
    if (colour == kWhite) return {L"White", 0};
    for (const Swatch& swatch : kSwatches) {
        for (int shade = 1; shade <= kNumShades; ++shade) {
            if (swatch.Shade(shade) == colour) return {swatch.name, shade};
        }
    }
    return {L"", 0};
}

CString CKvPalette::ColourString(COLORREF colour, bool withRgb) {
    // Must come before the RGB captions, which look at the three colour channels alone and would
    // print numbers for the undefined colour.
    if (colour == kUndefinedColour) return L"RGB undefined";
    const auto [name, shade] = Name(colour);
    if (name.IsEmpty()) return RgbCaption(colour);

    CString caption = withRgb ? RgbCaption(colour) + L"  " + name : name;
    // Shade 0 marks black and white, which have no scale to count on. Otherwise `%+i` writes the
    // sign: shade 7 of red gives "Red (+2)" and shade 1 "Red (-4)".
    if (shade != 0 && shade != kOwnShade) caption.AppendFormat(L" (%+i)", shade - kOwnShade);
    return caption;
}

}  // namespace Korva::Data

// With `palette` false the search is skipped. `ColourString` is reached here just for colours that
// have a name, so its bare RGB caption serves direct callers.
CString Korva::Util::ColourName(COLORREF colour, bool withRgb, bool palette) {
    const bool inPalette = palette && !Data::CKvPalette::Name(colour).first.IsEmpty();
    return inPalette ? Data::CKvPalette::ColourString(colour, withRgb)
                     : Data::CSpectrum::ColourName(colour, withRgb);
}
