/*
 * Checks colour names, the reading of colour texts, channel arithmetic and the palette. Colours
 * have red in the lowest byte and blue in the third, so 0x0000FF is red. Names and keywords
 * written by CSpectrum are fed back through Read, which ties the writing and reading sides
 * together.
 */
#include <algorithm>
#include <cmath>

#include "kvutil/refdata/Palette.h"
#include "kvutil/refdata/Spectrum.h"
#include "tests/support/TestSupport.h"

namespace Korva::Data {
namespace {

constexpr COLORREF kFallback = 0xABCDEF;

std::pair<bool, COLORREF> Read(const CString& text) {
    // Starts at a value that is neither the fallback nor an expected result, so an output left
    // unset shows up.
    COLORREF colour = 1;
    const bool accepted = CSpectrum::ColourID(text, colour, kFallback);
    return {accepted, colour};
}

using testing::Pair;

TEST(NamedColours, CaptionsAndKeywords) {
    // 0x01000000 has all three channels at 0 but isn't named black: the top byte counts, and the
    // keyword keeps it.
    const std::tuple<COLORREF, const wchar_t*, const wchar_t*, const wchar_t*> cases[] = {
        {0xFFF8F0, L"Alice blue", L"RGB (240,248,255) Alice blue", L"ALICE_BLUE"},
        {0x0000FF, L"", L"RGB (255,0,0)", L"RGB(0xff)"},
        {0x01000000, L"", L"RGB (0,0,0)", L"RGB(0x1000000)"},
        {0x10000000, L"<undefined>", L"<undefined>", L"NO_RGB"},
    };
    for (const auto& [colour, name, caption, keyword] : cases) {
        EXPECT_EQ(CSpectrum::ColourName(colour, false), name);
        EXPECT_EQ(CSpectrum::ColourName(colour, true), caption);
        EXPECT_EQ(CSpectrum::ColourString(colour), keyword);
    }
}

TEST(NamedColours, TheStandardListReadsBack) {
    std::vector<COLORREF> list;
    CSpectrum::LoadStdColours(list, true, true);
    ASSERT_EQ(list.size(), 139U);
    EXPECT_EQ(list[0], kUndefinedColour);
    EXPECT_EQ(list[1], 0U);
    for (const COLORREF colour : list) {
        EXPECT_THAT(Read(CSpectrum::ColourName(colour, false)), Pair(true, colour));
        // The undefined colour's keyword, NO_RGB, is accepted but stands for the caller's
        // fallback, whereas its name gives the undefined colour itself.
        EXPECT_THAT(Read(CSpectrum::ColourString(colour)),
                    Pair(true, colour == kUndefinedColour ? kFallback : colour));
    }

    CSpectrum::LoadStdColours(list, false, false);
    ASSERT_EQ(list.size(), 137U);
    // Points at the first colour that is smaller than the one before it, which is where the
    // ascending order breaks off.
    const auto blue = std::ranges::is_sorted_until(list);
    EXPECT_EQ(blue[0], 0xDD0000U);
    EXPECT_EQ(blue[1], 0xFF00FFU);
}

TEST(NamedColours, Reading) {
    // A single number is hexadecimal with or without 0x, and three numbers are decimal channels
    // with red first: 1,2,3 gives 0x030201. Brackets may be left out, and an empty text is
    // accepted as the fallback.
    const std::pair<const wchar_t*, COLORREF> accepted[] = {
        {L"light gray", 0xD3D3D3},        {L"Inky blue", 0x701919},
        {L"rgb(0x123456)", 0x123456},     {L"RGB(ff", 0xFF},
        {L"RGB (1,2,3)", 0x030201},       {L"RGB 255,0,0", 0x0000FF},
        {L"RGB(0,0,255)", 0xFF0000},      {L"RGB ffffff", 0xFFFFFF},
        {L"RGB(0xFFFFFFFF)", 0xFFFFFFFF}, {L"", kFallback},
    };
    for (const auto& [text, colour] : accepted) {
        EXPECT_THAT(Read(text), Pair(true, colour)) << text;
    }
    // Refused texts also set the fallback. A channel must lie in 0 to 255 and a single number must
    // fit into 32 bits. A caption with a name after the brackets doesn't read back.
    for (const wchar_t* text :
         {L"123", L" ", L"no_rgb", L"RGB", L"RGB()", L"RGB(1,2)", L"RGB(1,2,3,4)",
          L"RGB (238,0,0) Red", L"RGB(0xZZ)", L"RGB(12G)", L"RGB(0x)", L"RGB(-1)",
          L"RGB(0x100000000)", L"RGB(256,0,0)", L"RGB(-1,0,0)", L"RGB(256,,1)",
          L"RGB(0,0,2147483647)", L"RGB(,,)"}) {
        EXPECT_THAT(Read(text), Pair(false, kFallback)) << text;
    }
}

TEST(ColourArithmetic, WorksChannelByChannel) {
    // Halves are rounded down, FF to 7F and 03 to 01, and the top byte is dropped.
    EXPECT_EQ(CSpectrum::Dark(0xF0FF0103), 0x7F0001U);
    EXPECT_EQ(CSpectrum::Light(0xFF0080), 0xFF7FBFU);
    // Moves each channel 128/255 of the way to white: 100 + 155 * 128 / 255 is 177.8, cut to 177,
    // or B1.
    EXPECT_EQ(CSpectrum::ColourWash(0xFF6400, 128), 0xFFB180U);
    // The change is cut towards zero, so a rising channel stops at 127 and a falling one at 128.
    EXPECT_EQ(CSpectrum::ColourCalc(0x00FF00, 0xFF00FF, 0.5), 0x7F807FU);
    // Beyond 1 a channel wraps within its own byte: red reaches 0x120 and keeps 20, without a
    // carry into green.
    EXPECT_EQ(CSpectrum::ColourCalc(0x001000, 0x000090, 2), 0x00F020U);
    for (const double t : {double{NAN}, double{INFINITY}, 1e300}) {
        EXPECT_EQ(CSpectrum::ColourCalc(0x102030, 0xFFFFFF, t), 0x102030U);
    }
}

TEST(ColourArithmetic, Rainbow) {
    // The range is exactly 0 to 1 without tolerance; a value just outside gives 0.
    const std::pair<double, COLORREF> cases[] = {
        {0, 0xCE0000}, {1e-10, 0xCE0000}, {0.5, 0x72FECD}, {1 - 1e-10, 0x4700CD},
        {1, 0x4700CD}, {1.0000001, 0},    {-1e-11, 0},     {NAN, 0}};
    for (const auto& [t, colour] : cases) {
        EXPECT_EQ(CSpectrum::ColourCalc(t), colour) << t;
    }
}

TEST(Palette, ShadesAreFoundByName) {
    EXPECT_EQ(CKvPalette::Red(5), 0x3643F4U);
    EXPECT_EQ(CKvPalette::Red(0), 0U);
    EXPECT_EQ(CKvPalette::BlueGrey(10), 0U);
    for (int shade = 1; shade <= 9; ++shade) {
        EXPECT_THAT(CKvPalette::Name(CKvPalette::DeepPurple(shade)), Pair(L"Deep Purple", shade));
    }
    EXPECT_THAT(CKvPalette::Name(CKvPalette::White()), Pair(L"White", 0));
    EXPECT_THAT(CKvPalette::Name(1), Pair(L"", 0));
}

TEST(Palette, Captions) {
    EXPECT_EQ(CKvPalette::ColourString(CKvPalette::Red(5), true), L"RGB (244,67,54)  Red");
    // The number is the distance from shade 5, which is written without one: shade 9 gives +4 and
    // shade 1 gives -4.
    EXPECT_EQ(CKvPalette::ColourString(CKvPalette::BlueGrey(9), false), L"Blue Grey (+4)");
    EXPECT_EQ(CKvPalette::ColourString(0, false), L"Black");
    EXPECT_EQ(CKvPalette::ColourString(kUndefinedColour, true), L"RGB undefined");
    EXPECT_EQ(CKvPalette::ColourString(0xF0000001, false), L"RGB (1,0,0)");

    EXPECT_EQ(Util::ColourName(0xF5F5F5, false, true), L"Grey (-4)");
    EXPECT_EQ(Util::ColourName(0xF5F5F5, false, false), L"White smoke");
    // Without a palette shade for this colour, the name comes from the standard list.
    EXPECT_EQ(Util::ColourName(0x0000EE, false, true), L"Red");
    EXPECT_EQ(Util::ColourName(kUndefinedColour, true, true), L"<undefined>");
}

}  // namespace
}  // namespace Korva::Data
