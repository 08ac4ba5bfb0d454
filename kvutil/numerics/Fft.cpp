#include "kvutil/numerics/Fft.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <utility>

#include "kvutil/numerics/private/FftKernels.h"
#include "kvutil/numerics/private/Require.h"

namespace Korva::Util {
namespace {

using Numerics::Require;

/// The most points that an `int` can count are 2 to this power.
constexpr int kMaxOrder = 30;

bool IsPowerOfTwo(int n) {
    return n > 0 && std::has_single_bit(static_cast<unsigned>(n));
}

bool IsTwoToThe(int m, int n) {
    return 0 <= m && m <= kMaxOrder && n == 1 << m;
}

/// Half the padded length of that many samples.
std::size_t PointCount(std::size_t samples) {
    return std::bit_ceil(std::max<std::size_t>(samples, 2)) / 2;
}

void Transform(std::vector<double>& re, std::vector<double>& im, bool inverse) {
    const int m = std::countr_zero(re.size() - 1);
    CFft::mlrfft(re.data(), im.data(), static_cast<int>(re.size()), inverse, 2 * (m + 1), {});
}

}  // namespace

void CFft::FFT(int n, const std::vector<double>& samples, std::vector<double>& re,
               std::vector<double>& im) {
    Require(1 <= n && n <= std::ssize(samples), "FFT: n must be from 1 to the number of samples");
    if (&samples == &re || &samples == &im) return FFT(n, std::vector<double>(samples), re, im);

    // The samples go straight into the order of the first pass, which is the same as copying them
    // and calling mlrfft.
    const std::size_t points = PointCount(static_cast<std::size_t>(n));
    std::vector<double> padded;
    const double* sequence = samples.data();
    if (static_cast<std::size_t>(n) < 2 * points) {
        padded.resize(2 * points);
        std::copy_n(samples.begin(), n, padded.begin());
        sequence = padded.data();
    }
    re.resize(points + 1);
    im.resize(points + 1);
    const Numerics::ComplexPoints spectrum{re.data(), im.data(), points};
    Numerics::TransformSamples(sequence, spectrum);
    Numerics::SplitSpectrum(spectrum, false, 0.5 / static_cast<double>(points));
}

void CFft::InverseFFT(int n, const std::vector<double>& re, const std::vector<double>& im,
                      std::vector<double>& out) {
    Require(1 <= n && n <= std::ssize(re) && n <= std::ssize(im),
            "InverseFFT: n must be from 1 to the number of coefficients");

    const std::size_t points = PointCount(2 * static_cast<std::size_t>(n - 1));
    std::vector<double> first(points + 1);
    std::vector<double> second(points + 1);
    std::copy_n(re.begin(), n, first.begin());
    std::copy_n(im.begin(), n, second.begin());
    second.front() = second.back() = 0;
    Transform(first, second, true);

    out.assign(first.begin(), first.end() - 1);
    out.insert(out.end(), second.begin(), second.end() - 1);
}

void CFft::mlrfft(double* re, double* im, int /*count*/, bool inverse, int m2,
                  std::vector<int> /*work*/) {
    const int m = m2 / 2 - 1;
    Require(0 <= m && m <= kMaxOrder, "mlrfft: m2 must be twice the order of the transform");
    const int n = 1 << m;
    const auto points = static_cast<std::size_t>(n);

    if (inverse) {
        // The conjugate of the transform of the conjugate.
        mlrff4(re, im, n + 1, true);
        Numerics::ScalePoints({re, im, points}, 1, -1);
        mlrff3(re, im, n, m, n);
        Numerics::ScalePoints({re, im, points}, 0.5, -0.5);
        mlrff1(re, im, n, n, true, m2, {});
        re[n] = im[n] = 0;
    } else {
        // Scaling by a power of two is exact, so it may as well come with the split step.
        mlrff1(re, im, n, n, true, m2, {});
        mlrff2(re, im, n, m, 1);
        Numerics::SplitSpectrum({re, im, points}, false, 0.5 / n);
    }
}

void CFft::mlrff1(double* re, double* im, int n, int points, bool interleave, int /*m2*/,
                  std::vector<int> /*work*/) {
    Require(IsPowerOfTwo(n) && points == n, "mlrff1: n and points must be one power of two");
    const auto reorder = interleave ? Numerics::PairAndReverse : Numerics::ReversePoints;
    reorder({re, im, static_cast<std::size_t>(n)});
}

void CFft::mlrff2(double* re, double* im, int n, int m, int stride) {
    Require(IsTwoToThe(m, n) && stride == 1, "mlrff2: n must be 2^m and the stride 1");
    Numerics::DecimateInTime({re, im, static_cast<std::size_t>(n)});
}

void CFft::mlrff3(double* re, double* im, int n, int m, int span) {
    Require(IsTwoToThe(m, n) && span == n, "mlrff3: n and the span must be 2^m");
    Numerics::DecimateInFrequency({re, im, static_cast<std::size_t>(n)});
}

void CFft::mlrff4(double* re, double* im, int count, bool inverse) {
    Require(count > 0 && IsPowerOfTwo(count - 1), "mlrff4: count must be a power of two plus 1");
    Numerics::SplitSpectrum({re, im, static_cast<std::size_t>(count - 1)}, inverse);
}

}  // namespace Korva::Util
