/*
 * Checks CFft against a transform summed directly from the definition, against spectra worked out
 * by hand, and against its own inverse. The forward transform pads the samples with zeros to a
 * power of two, at least 2, and returns half that many coefficients plus one. The remaining tests
 * cover a result that shares storage with the input, the two complex transforms and the sizes that
 * are refused.
 */
#include <algorithm>
#include <complex>
#include <cstddef>
#include <numbers>
#include <random>
#include <stdexcept>
#include <vector>

#include "kvutil/numerics/Fft.h"
#include "tests/support/TestSupport.h"

namespace Korva::Util {
namespace {

using Reals = std::vector<double>;

auto Near(const Reals& expected, double tolerance = 1e-13) {
    return testing::Pointwise(testing::DoubleNear(tolerance), expected);
}

Reals Noise(std::size_t count) {
    std::mt19937 random(static_cast<unsigned>(count));
    Reals noise(count);
    std::ranges::generate(noise, [&] { return std::uniform_real_distribution(-1., 1.)(random); });
    return noise;
}

// Sums samples[t] * e^(+2*pi*i*k*t/N) and scales by 2/N, so a constant 1 gives 2 at k = 0.
std::complex<double> DirectCoefficient(const Reals& samples, std::size_t k) {
    const double count = static_cast<double>(samples.size());
    std::complex<double> sum;
    for (std::size_t t = 0; t < samples.size(); ++t) {
        // Whole turns are dropped in integers first, which keeps the angle below 2*pi and its
        // rounding error small.
        const double turns = static_cast<double>(t * k % samples.size()) / count;
        sum += samples[t] * std::polar(1.0, 2 * std::numbers::pi * turns);
    }
    return sum * (2 / count);
}

TEST(Fft, AgreesWithADirectTransformAndInverts) {
    const std::pair<int, std::size_t> sizes[] = {{4096, 4096}, {1025, 2048}, {256, 256}, {100, 128},
                                                 {64, 64},     {17, 32},     {16, 16},   {5, 8},
                                                 {3, 4},       {2, 2},       {1, 2}};
    Reals re, im, back;  // each case finds the longer results of the one before
    for (const auto& [n, padded] : sizes) {
        SCOPED_TRACE(n);
        // There is noise beyond the first n samples, so a transform that read too far would give
        // other coefficients.
        Reals samples = Noise(padded + 1);
        CFft::FFT(n, samples, re, im);
        ASSERT_EQ(re.size(), padded / 2 + 1);
        ASSERT_EQ(im.size(), re.size());
        EXPECT_EQ(im.front(), 0);
        EXPECT_EQ(im.back(), 0);

        // The first resize cuts the noise after n and the second puts zeros there: for n = 5, five
        // samples and three zeros.
        samples.resize(static_cast<std::size_t>(n));
        samples.resize(padded);
        for (std::size_t k = 0; k < re.size(); ++k) {
            ASSERT_LT(std::abs(std::complex(re[k], im[k]) - DirectCoefficient(samples, k)), 1e-14)
                << k;
        }
        CFft::InverseFFT(static_cast<int>(re.size()), re, im, back);
        EXPECT_THAT(back, Near(samples));
    }
}

TEST(Fft, TheSamplesMayBeOneOfTheResults) {
    Reals re = {1, 2, 3, 4, 5};
    Reals im;
    CFft::FFT(5, re, re, im);
    // Five samples are padded to eight, so the first coefficient is 15 * 2/8 = 3.75.
    EXPECT_THAT(re, Near({3.75, -1.353553, 0.75, -0.646447, 0.75}, 1e-6));
    EXPECT_THAT(im, Near({0, 1.810660, -0.5, 0.310660, 0}, 1e-6));
}

TEST(Fft, InversePadsTheSpectrumAndIgnoresAnImaginaryMean) {
    Reals out;
    // Four coefficients are padded to five, which makes eight samples; the 99 at the end of each
    // list lies beyond the count. The mean is 2/2 = 1, and the 3 at index 2 adds 3*sin(pi*t/2),
    // which is 0, 3, 0, -3.
    CFft::InverseFFT(4, {2, 0, 0, 0, 99}, {99, 0, 3, 0, 99}, out);
    EXPECT_THAT(out, Near({1, 4, 1, -2, 1, 4, 1, -2}));
}

TEST(Fft, TheTwoComplexTransformsDifferOnlyInOrder) {
    constexpr int kOrder = 7;
    constexpr int kCount = 1 << kOrder;
    Reals re = Noise(kCount), im = Noise(kCount + 1);
    Reals otherRe = re, otherIm = im;

    // One pair is reordered before its transform and the other after it, and both must arrive at
    // the same order.
    CFft::mlrff1(re.data(), im.data(), kCount, kCount, false, 2 * kOrder + 2, {});
    CFft::mlrff2(re.data(), im.data(), kCount, kOrder, 1);
    CFft::mlrff3(otherRe.data(), otherIm.data(), kCount, kOrder, kCount);
    CFft::mlrff1(otherRe.data(), otherIm.data(), kCount, kCount, false, 2 * kOrder + 2, {});
    EXPECT_THAT(re, Near(otherRe));
    EXPECT_THAT(im, Near(otherIm));
}

TEST(Fft, RefusesSizesThatDoNotFit) {
    // Each call breaks one rule: no samples, a count above the three given, an imaginary part that
    // is too short, and a count of 3 where order 2 means 4.
    Reals three(3), two(2), out;
    EXPECT_THROW(CFft::FFT(0, three, two, out), std::invalid_argument);
    EXPECT_THROW(CFft::FFT(4, three, two, out), std::invalid_argument);
    EXPECT_THROW(CFft::InverseFFT(3, three, two, out), std::invalid_argument);
    EXPECT_THROW(CFft::mlrff2(three.data(), three.data(), 3, 2, 1), std::invalid_argument);
}

}  // namespace
}  // namespace Korva::Util
