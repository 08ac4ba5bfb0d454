/*
 * Translates between colour values and text, and lists the standard colours. Writing searches the
 * standard table by value and falls back to a hexadecimal form for a colour without a name.
 * Reading first reduces the text to capitals without blanks or underscores, then takes it as a
 * name or as the numbers after "RGB". Names are found in a map that is filled from both tables at
 * the first such lookup and not changed afterwards. The undefined colour has two texts of its own,
 * which are handled before the tables are consulted.
 */
#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>
#include <string_view>
#include <unordered_map>

#include "kvutil/refdata/Spectrum.h"
#include "kvutil/refdata/private/Channels.h"
#include "kvutil/text/NumberText.h"

namespace Korva::Data {
namespace {

struct NamedColour {
    // Red is in the lowest byte and blue in the third, the reverse of the usual web notation:
    // Maroon, 0x000080, has red 128 and no blue.
    COLORREF value;
    const wchar_t* name;
};

// clang-format off
/// In the order of the standard list, which is that of the values but for Blue.
constexpr NamedColour kNamedColours[] = {
    {0x000000, L"Black"},
    {0x000080, L"Maroon"},
    {0x00008B, L"Dark red"},
    {0x0000EE, L"Red"},
    {0x0045FF, L"Orange red"},
    {0x006400, L"Dark green"},
    {0x008000, L"Green"},
    {0x008080, L"Olive"},
    {0x008CFF, L"Dark orange"},
    {0x00A5FF, L"Orange"},
    {0x00D7FF, L"Gold"},
    {0x00FC7C, L"Lawn green"},
    {0x00FF00, L"Lime"},
    {0x00FF7F, L"Chartreuse"},
    {0x00FFFF, L"Yellow"},
    {0x0B86B8, L"Dark goldenrod"},
    {0x13458B, L"Saddle brown"},
    {0x1E69D2, L"Chocolate"},
    {0x20A5DA, L"Goldenrod"},
    {0x2222B2, L"Firebrick"},
    {0x228B22, L"Forest green"},
    {0x238E6B, L"Olive drab"},
    {0x2A2AA5, L"Brown"},
    {0x2D52A0, L"Sienna"},
    {0x2F6B55, L"Dark olive green"},
    {0x2FFFAD, L"Green yellow"},
    {0x32CD32, L"Limegreen"},
    {0x32CD9A, L"Yellow green"},
    {0x3C14DC, L"Crimson"},
    {0x3F85CD, L"Peru"},
    {0x4763FF, L"Tomato"},
    {0x4F4F2F, L"Dark slate grey"},
    {0x507FFF, L"Coral"},
    {0x578B2E, L"Sea green"},
    {0x5C5CCD, L"Indian red"},
    {0x60A4F4, L"Sandy brown"},
    {0x696969, L"Dim grey"},
    {0x6BB7BD, L"Dark khaki"},
    {0x701919, L"Midnight blue"},
    {0x71B33C, L"Medium sea green"},
    {0x7280FA, L"Salmon"},
    {0x7A96E9, L"Dark salmon"},
    {0x7AA0FF, L"Light salmon"},
    {0x7FFF00, L"Spring green"},
    {0x800000, L"Navy"},
    {0x800080, L"Purple"},
    {0x808000, L"Teal"},
    {0x808080, L"Grey"},
    {0x8080F0, L"Light coral"},
    {0x82004B, L"Indigo"},
    {0x8515C7, L"Medium violet red"},
    {0x87B8DE, L"Burlywood"},
    {0x8B0000, L"Dark blue"},
    {0x8B008B, L"Dark magenta"},
    {0x8B3D48, L"Dark slate blue"},
    {0x8B8B00, L"Dark cyan"},
    {0x8CB4D2, L"Tan"},
    {0x8CE6F0, L"Khaki"},
    {0x8F8FBC, L"Rosy brown"},
    {0x8FBC8F, L"Dark sea green"},
    {0x908070, L"Slate grey"},
    {0x90EE90, L"Light green"},
    {0x9314FF, L"Deep pink"},
    {0x9370DB, L"Pale violet red"},
    {0x98FB98, L"Pale green"},
    {0x998877, L"Light slate grey"},
    {0x9AFA00, L"Medium spring green"},
    {0xA09E5F, L"Cadet blue"},
    {0xA9A9A9, L"Dark grey"},
    {0xAAB220, L"Light sea green"},
    {0xAACD66, L"Medium aquamarine"},
    {0xAAE8EE, L"Pale goldenrod"},
    {0xADDEFF, L"Navajo white"},
    {0xB3DEF5, L"Wheat"},
    {0xB469FF, L"Hot pink"},
    {0xB48246, L"Steel blue"},
    {0xB5E4FF, L"Moccasin"},
    {0xB9DAFF, L"Peach puff"},
    {0xC0C0C0, L"Silver"},
    {0xC1B6FF, L"Light pink"},
    {0xC4E4FF, L"Bisque"},
    {0xCBC0FF, L"Pink"},
    {0xCC3299, L"Dark orchid"},
    {0xCCD148, L"Medium turquoise"},
    {0xCD0000, L"Medium blue"},
    {0xCD5A6A, L"Slate blue"},
    {0xCDEBFF, L"Blanched almond"},
    {0xCDFAFF, L"Lemon chiffon"},
    {0xD0E040, L"Turquoise"},
    {0xD1CE00, L"Dark turquoise"},
    {0xD2FAFA, L"Light goldenrod yellow"},
    {0xD30094, L"Dark violet"},
    {0xD355BA, L"Medium orchid"},
    {0xD3D3D3, L"Light grey"},
    {0xD4FF7F, L"Aquamarine"},
    {0xD5EFFF, L"Papaya whip"},
    {0xD670DA, L"Orchid"},
    {0xD7EBFA, L"Antique white"},
    {0xD8BFD8, L"Thistle"},
    {0xDB7093, L"Medium purple"},
    {0xDCDCDC, L"Gainsboro"},
    {0xDCF5F5, L"Beige"},
    {0xDCF8FF, L"Cornsilk"},
    {0xDDA0DD, L"Plum"},
    {0xDEC4B0, L"Light steel blue"},
    {0xE0FFFF, L"Light yellow"},
    {0xE16941, L"Royal blue"},
    {0xE1E4FF, L"Misty rose"},
    {0xE22B8A, L"Blue violet"},
    {0xE6D8AD, L"Light blue"},
    {0xE6E0B0, L"Powderblue"},
    {0xE6F0FA, L"Linen"},
    {0xE6F5FD, L"Oldlace"},
    {0xEBCE87, L"Skyblue"},
    {0xED9564, L"Cornflower blue"},
    {0xEE687B, L"Medium slate blue"},
    {0xEE82EE, L"Violet"},
    {0xEEEEAF, L"Pale turquoise"},
    {0xEEF5FF, L"Seashell"},
    {0xF0FAFF, L"Floral white"},
    {0xF0FFF0, L"Honeydew"},
    {0xF0FFFF, L"Ivory"},
    {0xF5F0FF, L"Lavender blush"},
    {0xF5F5F5, L"White smoke"},
    {0xFACE87, L"Light sky blue"},
    {0xFAE6E6, L"Lavender"},
    {0xFAFAFF, L"Snow"},
    {0xFAFFF5, L"Mint cream"},
    {0xDD0000, L"Blue"},
    {0xFF00FF, L"Magenta"},
    {0xFF901E, L"Dodger blue"},
    {0xFFBF00, L"Deep sky blue"},
    {0xFFF8F0, L"Alice blue"},
    {0xFFF8F8, L"Ghost white"},
    {0xFFFF00, L"Cyan"},
    {0xFFFFE0, L"Light cyan"},
    {0xFFFFF0, L"Azure"},
    {0xFFFFFF, L"White"},
};

/// Further names that are read but never written.
constexpr NamedColour kSynonyms[] = {
    {0xFFFF00, L"AQUA"},            // Cyan
    {0xFF00FF, L"FUCHSIA"},         // Magenta
    {0x8B3D48, L"BLUEGREY"},        // Dark slate blue
    {0x2D52A0, L"DARKYELLOW"},      // Sienna
    {0x701919, L"INKY_BLUE"},       // Midnight blue
    {0x808080, L"MIDGREY"},         // Grey
    {0x00D7FF, L"MIDYELLOW"},       // Gold
    {0xF5F5F5, L"OFF_WHITE"},       // White smoke
    {0xC0C0C0, L"PALEGREY"},        // Silver
    {0xED9564, L"PASTEL_BLUE"},     // Cornflower blue
    {0xB9DAFF, L"PEACHYPINK"},      // Peach puff
    {0x800000, L"VERYDARKBLUE"},    // Navy
    {0xDCDCDC, L"VERYLIGHTGREY"},   // Gainsboro
};
// clang-format on

constexpr const wchar_t* kUndefinedCaption = L"<undefined>";
// Compared as it stands, before normalising, which would take out the underscore.
constexpr const wchar_t* kUndefinedKeyword = L"NO_RGB";

// Any bit shared with kUndefinedColour is enough; the value need not be equal to it.
bool IsUndefined(COLORREF colour) {
    return (colour & kUndefinedColour) != 0;
}

// Only an exact value has a name, with no search for the nearest. Synonyms are not looked at, so
// 0xFFFF00 is written as Cyan and never as AQUA.
CString NameOf(COLORREF colour) {
    const auto* row = std::ranges::find(kNamedColours, colour, &NamedColour::value);
    return row != std::end(kNamedColours) ? row->name : L"";
}

/// The form in which texts are compared: "Light gray" and "LIGHT_GREY" both give "LIGHTGREY".
CString Normalised(CString text) {
    text.Remove(L'_');
    text.Remove(L' ');
    // Capitals must come first, because Replace looks for "GRAY" in capitals only and would miss
    // "Gray".
    text.MakeUpper().Replace(L"GRAY", L"GREY");
    return text;
}

// Expects text that has been through Normalised, as the keys have; "Light grey" itself would not
// be found. Initialisation of a local static happens once, even when several threads make the
// first call together.
std::optional<COLORREF> ReadName(const CString& text) {
    // Never destroyed, so that a host's static objects may still read colours as they go.
    static const auto& byName = *[] {
        auto* colours = new std::unordered_map<CString, COLORREF>;
        for (const NamedColour& row : kNamedColours) {
            // emplace keeps an entry that is already there. As the standard names go in first, a
            // synonym that normalises to the same key cannot change what a standard name means.
            colours->emplace(Normalised(row.name), row.value);
        }
        for (const NamedColour& row : kSynonyms) {
            colours->emplace(Normalised(row.name), row.value);
        }
        return colours;
    }();
    const auto found = byName.find(text);
    return found != byName.end() ? std::optional(found->second) : std::nullopt;
}

/// One channel of "r,g,b": a whole number from 0 to 255.
bool ReadChannel(const CString& text, int& channel) {
    constexpr int kLargestChannel = 255;
    // The empty text is refused before StringTo is asked, so "1,,3" fails and does not depend on
    // how that call treats it.
    return !text.IsEmpty() && StringTo(text, channel) && channel >= 0 && channel <= kLargestChannel;
}

/// Reads "r,g,b".
std::optional<COLORREF> ReadChannels(const CString& text) {
    const int first = text.Find(L',');
    // Without any comma first is -1, so this search starts at 0 and fails as well. The single test
    // of second below therefore covers both no comma and one comma, before the positions are used
    // to cut the text.
    const int second = text.Find(L',', first + 1);
    int red = 0, green = 0, blue = 0;
    if (second < 0 || !ReadChannel(text.Left(first), red) ||
        !ReadChannel(text.Mid(first + 1, second - first - 1), green) ||
        !ReadChannel(text.Mid(second + 1), blue)) {
        return std::nullopt;
    }
    // "255,128,0" gives 255 + 0x8000 = 0x0080FF. The sum cannot run from one byte into the next
    // because each channel is at most 255.
    return static_cast<COLORREF>(red + 0x100 * green + 0x10000 * blue);
}

/// Reads hexadecimal digits, after "0X" if need be, all of them and no more than a colour holds.
std::optional<COLORREF> ReadHexadecimal(const CString& text) {
    // Capitals suffice, and the prefix is sought as "0X", because the text has been normalised.
    constexpr std::wstring_view kDigits = L"0123456789ABCDEF";
    constexpr std::uint64_t kLargest = std::numeric_limits<COLORREF>::max();
    std::wstring_view digits = text;
    if (digits.starts_with(L"0X")) digits.remove_prefix(2);
    // "RGB", "RGB()" and "RGB(0x)" all end here, as they have no digit; without this test they
    // would read as black.
    if (digits.empty()) return std::nullopt;
    std::uint64_t value = 0;
    for (const wchar_t digit : digits) {
        const std::size_t at = kDigits.find(digit);
        if (at == kDigits.npos) return std::nullopt;
        value = value * kDigits.size() + at;
        // Tested after each digit, so value is at most 32 bits wide before the next multiplication
        // by 16 and cannot overflow 64 bits, however long the text. Leading zeros do no harm;
        // "1FFFFFFFF" is refused at its ninth digit.
        if (value > kLargest) return std::nullopt;
    }
    return static_cast<COLORREF>(value);
}

/// Reads a name, "RGB(r,g,b)" or "RGB(0xhex)", with or without the parenthesis.
std::optional<COLORREF> ReadColour(CString text) {
    constexpr std::wstring_view kRgb = L"RGB";
    // Any text that starts with RGB is taken as numbers, so a name added to the tables must not
    // start that way: it could be written but not read back.
    if (!text.str().starts_with(kRgb)) return ReadName(text);
    text.Delete(0, static_cast<int>(kRgb.size()));
    if (text.str().starts_with(L'(')) text.Delete(0);
    const CString numbers = text.TrimRight(L')');
    // The comma alone decides the base: "RGB(16,0,0)" is decimal and gives 16, while "RGB(16)" is
    // hexadecimal and gives 22, even without "0x".
    return numbers.Find(L',') >= 0 ? ReadChannels(numbers) : ReadHexadecimal(numbers);
}

}  // namespace

CString CSpectrum::ColourName(COLORREF colour, bool withRgb) {
    if (IsUndefined(colour)) return kUndefinedCaption;
    if (!withRgb) return NameOf(colour);
    // Trimming removes the separating blank when the colour has no name.
    return (RgbCaption(colour) + L' ' + NameOf(colour)).TrimRight();
}

// Gives text that ColourID can read back: 0x00008B becomes "DARK_RED", and 0x123456, which has no
// name, becomes "RGB(0x123456)". The undefined colour is the exception, as its keyword reads back
// as the caller's fallback.
CString CSpectrum::ColourString(COLORREF colour) {
    if (IsUndefined(colour)) return kUndefinedKeyword;
    CString keyword = NameOf(colour);
    if (keyword.IsEmpty()) return FormatString(L"RGB(%#x)", colour);
    // The underscores are for the written form only; Normalised drops them again on reading.
    keyword.MakeUpper().Replace(L' ', L'_');
    return keyword;
}

bool CSpectrum::ColourID(const CString& text, COLORREF& colour, COLORREF fallback) {
    // Set before anything can fail, so colour holds the fallback when the result is false. The
    // fallback is passed by value, so a caller can pass the variable's present value to keep it.
    colour = fallback;
    // The empty text and "NO_RGB" are valid ways of asking for the fallback. The caption
    // "<undefined>" differs: it gives the undefined colour itself, whatever the fallback.
    if (text.IsEmpty() || text == kUndefinedKeyword) return true;

    const std::optional<COLORREF> read =
        text == kUndefinedCaption ? kUndefinedColour : ReadColour(Normalised(text));
    if (read) colour = *read;
    return read.has_value();
}

// Replaces what the list held. The undefined colour, if wanted, comes first and the rest follow in
// table order, so both flags shift the positions of the colours after them.
void CSpectrum::LoadStdColours(std::vector<COLORREF>& list, bool black, bool undefined) {
    list.clear();
    if (undefined) list.push_back(kUndefinedColour);
    for (const NamedColour& row : kNamedColours) {
        if (black || row.value != kBlack) list.push_back(row.value);
    }
}

}  // namespace Korva::Data
