/*
 * Gives the fixed colours of curves, dimensions and materials by looking them up in constant
 * tables, without using the state of any spectrum object. The curve and dimension tables are in
 * web order and pass through `FromWeb` on the way out, while the material table is already in
 * COLORREF order and is returned as it stands. A new row must follow the order of its own table,
 * or red and blue change places.
 */
#include <algorithm>

#include "kvutil/refdata/Spectrum.h"
#include "kvutil/refdata/private/Channels.h"

namespace Korva::Data {
namespace {

using enum Dimension;

// Some rows borrow an entry of `kCurveColours` by index, so reordering or editing the curve
// colours changes those dimensions too.
struct DimensionColour {
    Dimension dimension;
    COLORREF rrggbb;
};

struct MaterialColour {
    MatType material;
    COLORREF colour;
};

// clang-format off
/// Red first.
constexpr COLORREF kCurveColours[] = {
    0x3366CC, 0xDC3912, 0xFF9900, 0x4A4C4A, 0x990099, 0x0099C6, 0xDD4477, 0x66AA00,
    0xB82E2E, 0x316395, 0x994499, 0x22AA99, 0xAAAA11, 0x6633CC, 0xE67300, 0x743411,
    0x0C5922, 0xBEA413, 0x668D1C, 0x2A778D, 0xA9C413, 0x9C5935, 0xF4359E, 0xB91383,
    0x16D620, 0xB77322, 0x3B3EAC, 0x5574A6, 0x329262, 0x651067, 0x8B0707,
};

constexpr DimensionColour kDimensionColours[] = {
    {NONE,              kCurveColours[16]},
    {FORCE,             0x990099},
    {LENGTH,            0x16D620},
    {DISP,              0x16D620},
    {TEMPERATURE,       0xDC3912},
    {TEMPERATURE_GRAD,  0xDC3912},
    {STRESS,            0x0099C6},
    {PRESSURE,          0x0099C6},
    {ACCEL,             kCurveColours[10]},
    {VEL,               kCurveColours[12]},
    {ANGLE,             0xB82E2E},
    {ROTATION,          0xB82E2E},
    {STRAIN,            0x109618},
    {MOMENT,            0xFF9900},
    {FORCE_PER_LENGTH,  0xF4359E},
    {MOMENT_PER_LENGTH, 0x3366CC},
    {ANG_VELOCITY,      kCurveColours[13]},
    {ANG_ACCELERATION,  kCurveColours[11]},
    {FREQUENCY,         kCurveColours[14]},
    {ANG_FREQUENCY,     kCurveColours[15]},
};

/// Blue first.
constexpr MaterialColour kMaterialColours[] = {
    {MatType{1},    0xFACE87},  // light sky blue
    {MatType{2},    0x98FB98},  // pale green
    {MatType{3},    0xD3D3D3},  // light grey
    {MatType{4},    0xD8BFD8},  // thistle
    {MatType{5},    0x9314FF},  // deep pink
    {MatType{6},    0xB48246},  // steel blue
    {MatType{7},    0x8CB4D2},  // tan
    {MatType{4096}, 0xB48246},  // steel blue
    {MatType{4352}, 0x0000EE},  // red
    {MatType{4864}, 0xFF00FF},  // magenta
    {MatType{5120}, 0xD30094},  // dark violet
    {MatType{5376}, 0xD670DA},  // orchid
    {MatType{5632}, 0xD30094},  // dark violet
};
// clang-format on

constexpr COLORREF kSilver = 0xC0C0C0;

}  // namespace

// The sign is tested first because `%` keeps it, and a negative index would leave the table. With
// 31 colours, curve 31 gets the colour of curve 0 again.
COLORREF CSpectrum::CurveColor(int curve) {
    return curve >= 0 ? FromWeb(kCurveColours[curve % NumCurveColor()]) : kBlack;
}

int CSpectrum::NumCurveColor() {
    return std::ssize(kCurveColours);
}

// A dimension without a row is black, whereas `NONE` has a row and a colour of its own.
COLORREF CSpectrum::UnitColor(Dimension dimension) {
    const auto* row = std::ranges::find(kDimensionColours, dimension, &DimensionColour::dimension);
    return row != std::end(kDimensionColours) ? FromWeb(row->rrggbb) : kBlack;
}

// The silver fallback has three equal channels, so byte order makes no difference to it.
COLORREF CSpectrum::Colour(MatType material) {
    const auto* row = std::ranges::find(kMaterialColours, material, &MaterialColour::material);
    return row != std::end(kMaterialColours) ? row->colour : kSilver;
}

}  // namespace Korva::Data
