/*
 * Checks that the different routes through the transform give equal results, with no tolerance.
 * UseWideVectors switches the vector width for the calls that follow, so each test sets it before
 * transforming and the fixture sets it back afterwards. One test compares the public CFft calls at
 * both widths, the other compares the kernels' direct route with the one that reorders first.
 */
#include <cstddef>
#include <random>
#include <vector>

#include "kvutil/numerics/Fft.h"
#include "kvutil/numerics/private/FftKernels.h"
#include "tests/support/TestSupport.h"

namespace Korva::Numerics {
namespace {

using Reals = std::vector<double>;

// The count is the seed, so two calls with the same count give the same samples.
Reals Noise(std::size_t count) {
    std::mt19937 random(static_cast<unsigned>(count));
    Reals noise(count);
    for (double& value : noise)
        value = std::uniform_real_distribution(-1., 1.)(random);
    return noise;
}

struct Spectrum {
    Reals re;
    Reals im;
    bool operator==(const Spectrum&) const = default;
};

Spectrum Forward(const Reals& samples) {
    Spectrum spectrum;
    Util::CFft::FFT(static_cast<int>(samples.size()), samples, spectrum.re, spectrum.im);
    return spectrum;
}

// Every size of transform takes one of a few ways: two or four doubles at a time, the samples read
// straight into place or reordered first. All are the same arithmetic, so all agree to the bit.
class FftKernels : public testing::Test {
protected:
    // The switch outlasts a test, so it is restored here even when a test fails or is skipped.
    void TearDown() override { UseWideVectors(true); }
};

TEST_F(FftKernels, NarrowAndWideVectorsGiveTheSameBits) {
    for (std::size_t count = 2; count <= (std::size_t{1} << 17); count *= 2) {
        SCOPED_TRACE(count);
        const Reals samples = Noise(count);
        UseWideVectors(false);
        const Spectrum narrow = Forward(samples);
        Reals back;
        Util::CFft::InverseFFT(static_cast<int>(narrow.re.size()), narrow.re, narrow.im, back);
        // The narrow results are computed first because this call both switches the width and
        // tells whether the processor can follow.
        if (!UseWideVectors(true)) GTEST_SKIP() << "this processor has no vectors of four doubles";
        EXPECT_TRUE(Forward(samples) == narrow);
        Reals wideBack;
        Util::CFft::InverseFFT(static_cast<int>(narrow.re.size()), narrow.re, narrow.im, wideBack);
        EXPECT_EQ(wideBack, back);
    }
}

TEST_F(FftKernels, ReadingTheSamplesInPlaceIsReorderingThemFirst) {
    for (bool wide : {false, true}) {
        UseWideVectors(wide);
        for (std::size_t points = 1; points <= (std::size_t{1} << 17); points *= 2) {
            SCOPED_TRACE(points);
            const Reals samples = Noise(2 * points);
            Reals re(samples.begin(), samples.begin() + static_cast<std::ptrdiff_t>(points));
            Reals im(samples.begin() + static_cast<std::ptrdiff_t>(points), samples.end());
            // The samples start out cut into halves, the first in re and the second in im, and are
            // reordered there before the transform proper.
            PairAndReverse({re.data(), im.data(), points});
            DecimateInTime({re.data(), im.data(), points});

            Reals directRe(points), directIm(points);
            TransformSamples(samples.data(), {directRe.data(), directIm.data(), points});
            EXPECT_EQ(directRe, re);
            EXPECT_EQ(directIm, im);
        }
    }
}

}  // namespace
}  // namespace Korva::Numerics
