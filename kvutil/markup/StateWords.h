#pragma once

// Report text is plain text in which tags such as "<b>" and "</b>" switch formatting on and off,
// TAB separates cells and LF ends a line. Two words describe the formatting of a run of it. An
// opening tag sets its bits and a closing tag clears them, so values of one field mix: "<red>"
// inside "<blue>" is magenta. Angle brackets round any other word are ordinary text.

/// The bits of the state word, with the tags that set them.
namespace Korva::KvtState {

// clang-format off
inline constexpr int kBold         = 0x1;         ///< b
inline constexpr int kItalic       = 0x2;         ///< i
inline constexpr int kStrikeOut    = 0x4;         ///< so
inline constexpr int kUnderline    = 0x8;         ///< u
inline constexpr int kSuperscript  = 0x10;        ///< sup
inline constexpr int kSubscript    = 0x20;        ///< sub

inline constexpr int kFontField    = 0xC0;        ///< "</fonts>" clears it
inline constexpr int kHeadingFont  = 0x40;        ///< heading
inline constexpr int kTextFont     = 0x80;        ///< text
inline constexpr int kSymbolFont   = 0xC0;        ///< symbol

inline constexpr int kHeadingField = 0x700;       ///< h1 to h6: the level
inline constexpr int kTableSpec    = 0x800;       ///< tablespec: widths and name of later tables
inline constexpr int kSpaceField   = 0x7000;      ///< space, or space=1, 2, 3, 4, 6, 8 or 12
inline constexpr int kTable        = 0x8000;      ///< table
inline constexpr int kSpanField    = 0x70000;     ///< span=2 to span=7; "</span>" clears it
inline constexpr int kTableHeader  = 0x80000;     ///< tableheader

inline constexpr int kAlignField   = 0x300000;
inline constexpr int kAlignLeft    = 0x100000;    ///< align left
inline constexpr int kAlignRight   = 0x200000;    ///< align right
inline constexpr int kAlignCentre  = 0x300000;    ///< align center, or align

inline constexpr int kTableBreak   = 0x400000;    ///< tablebreak: a line outside the grid
inline constexpr int kTableWrap    = 0x800000;    ///< tablewrap: cells may be word-wrapped

/// Two bits each of red, green and blue, and one for black. "</colors>" clears them.
inline constexpr int kColourField  = 0x7F000000;
inline constexpr int kRed          = 0x03000000;
inline constexpr int kOrange       = 0x07000000;
inline constexpr int kGreen        = 0x0C000000;
inline constexpr int kYellow       = 0x0F000000;
inline constexpr int kGrey         = 0x15000000;
inline constexpr int kPurple       = 0x21000000;
inline constexpr int kSilver       = 0x2A000000;
inline constexpr int kBlue         = 0x30000000;
inline constexpr int kMagenta      = 0x33000000;
inline constexpr int kCyan         = 0x3C000000;
inline constexpr int kWhite        = 0x3F000000;
inline constexpr int kBlack        = 0x40000000;
// clang-format on

/// backcolor: the row is shaded. This is the sign bit.
inline constexpr int kBackColour = static_cast<int>(0x80000000);

inline constexpr int kHeadingShift = 8;
inline constexpr int kSpaceShift = 12;
inline constexpr int kSpanShift = 16;

/// The tags whose words are also the names of HTML elements.
inline constexpr int kHtmlCompatible =
    kBold | kItalic | kUnderline | kSuperscript | kSubscript | kHeadingField;

/// What describes a whole line rather than a run of it.
inline constexpr int kLineBits = kHeadingField | kSpaceField | kTable | kTableHeader | kTableBreak;

}  // namespace Korva::KvtState

/// The bits of the HTML-state word, which mark text as embedded content.
namespace Korva::KvtHtmlState {

// clang-format off
inline constexpr int kBmp        = 0x1;    ///< html_bmp: an image in base64
inline constexpr int kJpeg       = 0x2;    ///< html_jpg: the same
inline constexpr int kPng        = 0x4;    ///< html_png: the same
inline constexpr int kSvg        = 0x8;    ///< svg: a picture, which holds the next two
inline constexpr int kSvgSpec    = 0x10;   ///< svgspec: the attributes of its root element
inline constexpr int kSvgData    = 0x20;   ///< svgdata: its body
inline constexpr int kImage      = 0x40;   ///< html_image: the address of an image
inline constexpr int kMath       = 0x80;   ///< math: a formula, which holds the next
inline constexpr int kMathMLData = 0x100;  ///< mathmldata: its body
// clang-format on

}  // namespace Korva::KvtHtmlState
