#pragma once

#include "kvutil/platform/CString.h"
#include "kvutil/platform/ColourRef.h"

namespace Korva::Data {

inline constexpr COLORREF kBlack = 0;
inline constexpr COLORREF kWhite = 0xFFFFFF;

struct Channels {
    int red;
    int green;
    int blue;
};

constexpr Channels ChannelsOf(COLORREF colour) {
    const auto byte = [colour](int index) { return static_cast<int>(colour >> 8 * index & 0xFF); };
    return {byte(0), byte(1), byte(2)};
}

/// Keeps the low eight bits of each channel.
constexpr COLORREF ColourOf(int red, int green, int blue) {
    return static_cast<COLORREF>((red & 0xFF) | (green & 0xFF) << 8 | (blue & 0xFF) << 16);
}

/// The colour that a web page writes as #RRGGBB.
constexpr COLORREF FromWeb(COLORREF rrggbb) {
    const Channels reversed = ChannelsOf(rrggbb);
    return ColourOf(reversed.blue, reversed.green, reversed.red);
}

inline CString RgbCaption(COLORREF colour) {
    const auto [red, green, blue] = ChannelsOf(colour);
    return FormatString(L"RGB (%i,%i,%i)", red, green, blue);
}

}  // namespace Korva::Data
