#pragma once

#include <vector>

#include "kvutil/Export.h"

namespace Korva::Util {

/// The fast Fourier transform of real samples, which are padded with zeros to a power of two M.
///
///     re[k] + i·im[k] = (2/M) · Σ x[t] · exp(+2πi·t·k/M)        for k = 0 to M/2
///
/// Coefficient k belongs to k/M cycles per sample. Mind the sign and the scale: a cosine of
/// amplitude A gives re[k] = A, a sine gives im[k] = +A, and a constant c gives re[0] = 2c.
///
/// Callable from any thread. Sizes that do not fit throw `std::invalid_argument`.
class KVUTIL_API CFft {
public:
    /// The M/2 + 1 coefficients of the first `n` samples, where M is the smallest power of two
    /// that is at least `n` and at least 2. Needs 1 <= n <= samples.size().
    static void FFT(int n, const std::vector<double>& samples, std::vector<double>& re,
                    std::vector<double>& im);

    /// The M samples that have these first `n` coefficients and zeros after them, where M is the
    /// smallest power of two that is at least 2n - 2 and at least 2. The imaginary parts at 0 and
    /// M/2 are ignored. Needs 1 <= n <= the sizes of `re` and `im`.
    static void InverseFFT(int n, const std::vector<double>& re, const std::vector<double>& im,
                           std::vector<double>& out);

    // The stages, for a host that keeps its own buffers. They work in place on N = M/2 = 2^m
    // complex points, and none of them needs its `work` vector.

    /// The whole transform, with m2 = 2(m + 1). The arrays have N + 1 elements, whatever `count`
    /// says. The first N samples lie in `re` and the others in `im`.
    static void mlrfft(double* re, double* im, int count, bool inverse, int m2,
                       std::vector<int> work);

    /// Puts n = points = N points into bit-reversed order. With `interleave`, the points are
    /// x[2q] + i·x[2q+1] of the samples x that `re` and then `im` hold. Its own inverse.
    static void mlrff1(double* re, double* im, int n, int points, bool interleave, int m2,
                       std::vector<int> work);

    /// The unscaled complex transform of n = N points, from bit-reversed to natural order.
    /// `stride` must be 1.
    static void mlrff2(double* re, double* im, int n, int m, int stride);

    /// The same transform from natural to bit-reversed order. `span` must be `n`.
    static void mlrff3(double* re, double* im, int n, int m, int span);

    /// Turns the transform of the paired samples into twice that of the real samples, or with
    /// `inverse` goes the other way, also doubling. The arrays have count = N + 1 elements.
    static void mlrff4(double* re, double* im, int count, bool inverse);
};

}  // namespace Korva::Util
