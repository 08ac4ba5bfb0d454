/*
 * Derives new colours from given ones, and plot colours from a number, working on red, green and
 * blue separately. The shading functions split a colour with ChannelsOf, change each channel in
 * whole numbers and join the results with ColourOf, while the last function takes its channels
 * from sine curves.
 */
#include <algorithm>
#include <cmath>

#include "kvutil/refdata/Spectrum.h"
#include "kvutil/refdata/private/Channels.h"

namespace Korva::Data {
namespace {

constexpr int kFull = 255;

template <class Change>
COLORREF ChangeChannels(COLORREF colour, Change change) {
    const auto [red, green, blue] = ChannelsOf(colour);
    return ColourOf(change(red), change(green), change(blue));
}

// For t from 0 to 1 the remainder changes nothing: 200 to 100 at 0.5 gives 150. For other t it
// keeps the step within the range of int for the cast.
int BlendChannel(int from, int to, double t) {
    const double step = (to - from) * t;
    return std::isfinite(step) ? from + static_cast<int>(std::fmod(step, kFull + 1)) : from;
}

int SineChannel(int middle, double amplitude, double angle) {
    return std::clamp(middle + static_cast<int>(amplitude * std::sin(angle)), 0, kFull);
}

}  // namespace

COLORREF CSpectrum::Dark(COLORREF colour) {
    return ChangeChannels(colour, [](int x) { return x / 2; });
}

COLORREF CSpectrum::Light(COLORREF colour) {
    return ChangeChannels(colour, [](int x) { return x + (kFull - x) / 2; });
}

// A wash of 0 changes nothing and 255 gives white; a channel of 100 under a wash of 51 becomes 80
// + 51 = 131.
COLORREF CSpectrum::ColourWash(COLORREF colour, unsigned char wash) {
    return ChangeChannels(colour, [wash](int x) { return x * (kFull - wash) / kFull + wash; });
}

COLORREF CSpectrum::ColourCalc(COLORREF from, COLORREF to, double t) {
    const Channels a = ChannelsOf(from);
    const Channels b = ChannelsOf(to);
    return ColourOf(BlendChannel(a.red, b.red, t), BlendChannel(a.green, b.green, t),
                    BlendChannel(a.blue, b.blue, t));
}

COLORREF CSpectrum::ColourCalc(double t) {
    // Negated so that NaN gives black too.
    if (!(t >= 0 && t <= 1)) return kBlack;

    // Better values of these angles would change the colours of existing plots.
    constexpr double kTurn = 6.2832;
    constexpr double kQuarterTurn = 1.571;
    constexpr double kThreeQuarterTurns = 4.712;
    constexpr double kBlueLead = 0.872;
    const double angle = kTurn * t;
    return ColourOf(SineChannel(25, 255, 0.5 * (angle - kQuarterTurn)),
                    SineChannel(0, 255, 0.5 * angle),
                    SineChannel(150, 80, std::min(0.9 * (angle + kBlueLead), kThreeQuarterTurns)));
}

}  // namespace Korva::Data
