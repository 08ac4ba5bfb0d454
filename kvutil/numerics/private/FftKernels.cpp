#include "kvutil/numerics/private/FftKernels.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <cmath>
#include <cstring>
#include <numbers>
#include <utility>

// The wide kernels pass 256-bit vectors between functions that are always inlined into code built
// for AVX2, so the calling convention of such vectors never matters.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wpsabi"
#endif

namespace Korva::Numerics {
namespace {

using std::size_t;

/// Two or four neighbouring doubles in one vector register.
using Pair = double __attribute__((vector_size(2 * sizeof(double))));
using Quad = double __attribute__((vector_size(4 * sizeof(double))));

template <class Real>
constexpr size_t kLanes = sizeof(Real) / sizeof(double);

template <class Real>
[[gnu::always_inline]] inline Real Load(const double* from) {
    Real value;
    std::memcpy(&value, from, sizeof value);
    return value;
}

template <class Real>
[[gnu::always_inline]] inline void Store(double* to, Real value) {
    std::memcpy(to, &value, sizeof value);
}

template <class Real>
[[gnu::always_inline]] inline Real Splat(double value) {
    if constexpr (kLanes<Real> == 1) {
        return value;
    } else {
        Real result;
        for (size_t lane = 0; lane < kLanes<Real>; ++lane)
            result[lane] = value;
        return result;
    }
}

/// The lanes in the opposite order.
[[gnu::always_inline]] inline double Reversed(double value) {
    return value;
}
[[gnu::always_inline]] inline Quad Reversed(Quad value) {
#if defined(__clang__)
    return __builtin_shufflevector(value, value, 3, 2, 1, 0);
#else
    using Lanes = long long __attribute__((vector_size(4 * sizeof(long long))));
    return __builtin_shuffle(value, Lanes{3, 2, 1, 0});
#endif
}

/// One complex number, or with a vector as many as it has lanes.
template <class Real>
struct Complex {
    Real re;
    Real im;

    [[gnu::always_inline]] friend Complex operator+(Complex a, Complex b) {
        return {a.re + b.re, a.im + b.im};
    }
    [[gnu::always_inline]] friend Complex operator-(Complex a, Complex b) {
        return {a.re - b.re, a.im - b.im};
    }
    [[gnu::always_inline]] friend Complex operator*(Complex a, Complex b) {
        return {a.re * b.re - a.im * b.im, a.re * b.im + a.im * b.re};
    }
    [[gnu::always_inline]] Complex TimesI() const { return {-im, re}; }
};

template <class Real>
[[gnu::always_inline]] inline Complex<Real> Get(ComplexPoints points, size_t at) {
    return {Load<Real>(points.re + at), Load<Real>(points.im + at)};
}

template <class Real>
[[gnu::always_inline]] inline void Set(ComplexPoints points, size_t at, Complex<Real> value) {
    Store(points.re + at, value.re);
    Store(points.im + at, value.im);
}

/// The twiddle factors exp(i·j·step) for j below a power of two, a batch at a time. Each is a
/// product of a few sines and cosines, so rounding does not build up as in a running recurrence.
class Twiddles {
public:
    static constexpr size_t kMaxBatch = 128;

    Twiddles(double step, size_t count) : m_step(step), m_batch(std::min(count, kMaxBatch)) {
        m_re[0] = 1;
        m_im[0] = 0;
        for (size_t known = 1; known < m_batch; known *= 2) {
            const Complex<double> turn = Exact(known);
            for (size_t j = 0; j < known; ++j) {
                const Complex<double> factor = Complex<double>{m_re[j], m_im[j]} * turn;
                m_re[known + j] = factor.re;
                m_im[known + j] = factor.im;
            }
        }
    }

    size_t BatchSize() const { return m_batch; }
    void StartBatch(size_t first) { m_start = Exact(first); }

    /// The factors from `j` on of the current batch, one for each lane.
    template <class Real>
    [[gnu::always_inline]] Complex<Real> At(size_t j) const {
        const Complex<Real> start{Splat<Real>(m_start.re), Splat<Real>(m_start.im)};
        return start * Complex<Real>{Load<Real>(m_re.data() + j), Load<Real>(m_im.data() + j)};
    }

private:
    Complex<double> Exact(size_t j) const {
        const double angle = static_cast<double>(j) * m_step;
        return {std::cos(angle), std::sin(angle)};
    }

    double m_step;
    size_t m_batch;
    Complex<double> m_start{1, 0};
    alignas(32) std::array<double, kMaxBatch> m_re;
    alignas(32) std::array<double, kMaxBatch> m_im;
};

enum class Decimation { InTime, InFrequency };

/// The four-point transform, in natural order.
template <class Real>
[[gnu::always_inline]] inline std::array<Complex<Real>, 4> Butterfly(Complex<Real> x0,
                                                                     Complex<Real> x1,
                                                                     Complex<Real> x2,
                                                                     Complex<Real> x3) {
    const Complex<Real> evenSum = x0 + x2;
    const Complex<Real> evenDifference = x0 - x2;
    const Complex<Real> oddSum = x1 + x3;
    const Complex<Real> oddDifference = (x1 - x3).TimesI();
    return {evenSum + oddSum, evenDifference + oddDifference, evenSum - oddSum,
            evenDifference - oddDifference};
}

/// Combines the four points at `at`, `span` apart. `twiddle(x, k)` is x times the k-th power of the
/// group's factor. On the bit-reversed side the middle two points change places.
template <Decimation kind, class Real, class Twiddle>
[[gnu::always_inline]] inline void Combine(ComplexPoints points, size_t at, size_t span,
                                           const Twiddle& twiddle) {
    const auto get = [&](size_t k) { return Get<Real>(points, at + k * span); };
    const auto set = [&](size_t k, Complex<Real> value) { Set(points, at + k * span, value); };
    if constexpr (kind == Decimation::InTime) {
        const auto y =
            Butterfly(get(0), twiddle(get(2), 1), twiddle(get(1), 2), twiddle(get(3), 3));
        set(0, y[0]);
        set(1, y[1]);
        set(2, y[2]);
        set(3, y[3]);
    } else {
        const auto y = Butterfly(get(0), get(1), get(2), get(3));
        set(0, y[0]);
        set(1, twiddle(y[2], 2));
        set(2, twiddle(y[1], 1));
        set(3, twiddle(y[3], 3));
    }
}

template <Decimation kind>
[[gnu::always_inline]] inline void Radix4FirstPass(ComplexPoints points) {
    for (size_t at = 0; at < points.count; at += 4) {
        Combine<kind, double>(points, at, 1, [](Complex<double> x, size_t) { return x; });
    }
}

/// One pass over blocks of 4·span points, as many neighbouring groups at a time as `Real` has
/// lanes, which must not be more than `span`.
template <Decimation kind, class Real>
[[gnu::always_inline]] inline void Radix4Pass(ComplexPoints points, size_t span) {
    constexpr size_t kWidth = kLanes<Real>;
    Twiddles twiddles(std::numbers::pi / static_cast<double>(2 * span), span);
    const size_t batch = twiddles.BatchSize();
    std::array<std::array<Complex<Real>, 3>, Twiddles::kMaxBatch / kWidth> powers;
    for (size_t first = 0; first < span; first += batch) {
        twiddles.StartBatch(first);
        for (size_t j = 0; j < batch; j += kWidth) {
            const Complex<Real> w = twiddles.At<Real>(j);
            powers[j / kWidth] = {w, w * w, w * w * w};
        }
        for (size_t block = first; block < points.count; block += 4 * span) {
            for (size_t j = 0; j < batch; j += kWidth) {
                Combine<kind, Real>(points, block + j, span, [&](Complex<Real> x, size_t k) {
                    return x * powers[j / kWidth][k - 1];
                });
            }
        }
    }
}

void Radix2Pass(ComplexPoints points) {
    for (size_t at = 0; at < points.count; at += 2) {
        const Complex<double> a = Get<double>(points, at);
        const Complex<double> b = Get<double>(points, at + 1);
        Set(points, at, a + b);
        Set(points, at + 1, a - b);
    }
}

bool NeedsRadix2Pass(ComplexPoints points) {
    return std::countr_zero(points.count) % 2 == 1;
}

/// The radix-4 passes from span `span` on, with vectors of `Real` where the span allows.
template <Decimation kind, class Real>
[[gnu::always_inline]] inline void Radix4Passes(ComplexPoints points, size_t span) {
    if (kind == Decimation::InTime) {
        for (; span < points.count; span *= 4) {
            if (span == 1) {
                Radix4FirstPass<kind>(points);
            } else if (span < kLanes<Real>) {
                Radix4Pass<kind, Pair>(points, span);
            } else {
                Radix4Pass<kind, Real>(points, span);
            }
        }
    } else {
        for (span = points.count / 4; span > 0; span /= 4) {
            if (span == 1) {
                Radix4FirstPass<kind>(points);
            } else if (span < kLanes<Real>) {
                Radix4Pass<kind, Pair>(points, span);
            } else {
                Radix4Pass<kind, Real>(points, span);
            }
        }
    }
}

void Radix4PassesPortable(ComplexPoints points, size_t span, Decimation kind) {
    if (kind == Decimation::InTime) return Radix4Passes<Decimation::InTime, Pair>(points, span);
    Radix4Passes<Decimation::InFrequency, Pair>(points, span);
}

[[gnu::target("avx2")]] void Radix4PassesWide(ComplexPoints points, size_t span, Decimation kind) {
    if (kind == Decimation::InTime) return Radix4Passes<Decimation::InTime, Quad>(points, span);
    Radix4Passes<Decimation::InFrequency, Quad>(points, span);
}

/// The successor of `reversed` when counting to `count` with the bits in reverse order.
size_t NextReversed(size_t reversed, size_t count) {
    size_t bit = count / 2;
    for (; (reversed & bit) != 0; bit /= 2) {
        reversed ^= bit;
    }
    return reversed | bit;
}

/// Puts `count` items into bit-reversed order. It takes the indices as (row, tile, column) and
/// exchanges whole tiles, so that each cache line is fetched once.
template <class Item, size_t kSide = 4>
void ReverseItems(double* values, size_t count) {
    if constexpr (kSide > 1) {
        if (count < kSide * kSide) return ReverseItems<Item, 1>(values, count);
    }
    // NOLINTNEXTLINE(bugprone-sizeof-expression): an item may be a single double
    constexpr size_t kWidth = sizeof(Item) / sizeof(double);
    constexpr size_t kReversedSide[] = {0, 2, 1, 3};
    const size_t rowLength = count / kSide;
    const size_t tiles = rowLength / kSide;

    for (size_t tile = 0, mirror = 0; tile < tiles; ++tile, mirror = NextReversed(mirror, tiles)) {
        if (mirror < tile) continue;
        for (size_t row = 0; row < kSide; ++row) {
            // A tile that is its own mirror has each pair twice.
            for (size_t column = mirror == tile ? row + 1 : 0; column < kSide; ++column) {
                const size_t i = kReversedSide[row] * rowLength + tile * kSide + column;
                const size_t j = kReversedSide[column] * rowLength + mirror * kSide + row;
                const Item item = Load<Item>(values + i * kWidth);
                Store(values + i * kWidth, Load<Item>(values + j * kWidth));
                Store(values + j * kWidth, item);
            }
        }
    }
}

/// The split step for the points from `k` on and those from `count - k` down, as many as `Real`
/// has lanes, with `w` the factors of the first ones. The results are multiplied by `scale`.
template <class Real>
[[gnu::always_inline]] inline void SplitPoints(ComplexPoints points, size_t k, Complex<Real> w,
                                               Real scale) {
    const size_t j = points.count - k - (kLanes<Real> - 1);
    const Complex<Real> low = Get<Real>(points, k);
    const Complex<Real> stored = Get<Real>(points, j);
    const Complex<Real> high{Reversed(stored.re), Reversed(stored.im)};
    const Complex<Real> even{low.re + high.re, low.im - high.im};
    const Complex<Real> odd = Complex<Real>{low.im + high.im, high.re - low.re} * w;
    const Complex<Real> last{(even.re - odd.re) * scale, (odd.im - even.im) * scale};
    Set(points, j, Complex<Real>{Reversed(last.re), Reversed(last.im)});
    Set(points, k, Complex<Real>{(even.re + odd.re) * scale, (even.im + odd.im) * scale});
}

template <class Real>
[[gnu::always_inline]] inline void SplitSpectrum(ComplexPoints points, bool inverse, double scale) {
    if (!inverse) Set(points, points.count, Get<double>(points, 0));

    const Real cosineSign = Splat<Real>(inverse ? -1 : 1);
    const Real factor = Splat<Real>(scale);
    const size_t pairs = std::max<size_t>(points.count / 2, 1);
    Twiddles twiddles(std::numbers::pi / static_cast<double>(points.count), pairs);
    for (size_t first = 0; first < pairs; first += twiddles.BatchSize()) {
        twiddles.StartBatch(first);
        for (size_t j = 0; j < twiddles.BatchSize(); j += kLanes<Real>) {
            const Complex<Real> w = twiddles.At<Real>(j);
            SplitPoints<Real>(points, first + j, {cosineSign * w.re, w.im}, factor);
        }
    }
    if (points.count > 1) SplitPoints<double>(points, points.count / 2, {0, 1}, scale);
}

void SplitSpectrumPortable(ComplexPoints points, bool inverse, double scale) {
    SplitSpectrum<double>(points, inverse, scale);
}

[[gnu::target("avx2")]] void SplitSpectrumWide(ComplexPoints points, bool inverse, double scale) {
    SplitSpectrum<Quad>(points, inverse, scale);
}

bool WideVectorsExist() {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") != 0;
}

/// Whether the kernels use vectors of four doubles.
std::atomic<bool>& Wide() {
    static std::atomic<bool> wide{WideVectorsExist()};
    return wide;
}

}  // namespace

bool UseWideVectors(bool wide) {
    Wide() = wide && WideVectorsExist();
    return Wide();
}

void ScalePoints(ComplexPoints points, double reFactor, double imFactor) {
    for (size_t i = 0; i < points.count; ++i) {
        points.re[i] *= reFactor;
        points.im[i] *= imFactor;
    }
}

void ReversePoints(ComplexPoints points) {
    ReverseItems<double>(points.re, points.count);
    ReverseItems<double>(points.im, points.count);
}

// This reverses the bits of the index into the whole sequence: first the top and bottom bit change
// places, then those between them are reversed.
void PairAndReverse(ComplexPoints points) {
    for (size_t i = 0; i + 1 < points.count; i += 2) {
        std::swap(points.re[i + 1], points.im[i]);
    }
    ReverseItems<Pair>(points.re, points.count / 2);
    ReverseItems<Pair>(points.im, points.count / 2);
}

void DecimateInTime(ComplexPoints points) {
    if (NeedsRadix2Pass(points)) Radix2Pass(points);
    const size_t span = NeedsRadix2Pass(points) ? 2 : 1;
    if (Wide()) return Radix4PassesWide(points, span, Decimation::InTime);
    Radix4PassesPortable(points, span, Decimation::InTime);
}

void DecimateInFrequency(ComplexPoints points) {
    if (Wide()) {
        Radix4PassesWide(points, 0, Decimation::InFrequency);
    } else {
        Radix4PassesPortable(points, 0, Decimation::InFrequency);
    }
    if (NeedsRadix2Pass(points)) Radix2Pass(points);
}

void SplitSpectrum(ComplexPoints points, bool inverse, double scale) {
    if (Wide() && points.count >= 8) return SplitSpectrumWide(points, inverse, scale);
    SplitSpectrumPortable(points, inverse, scale);
}

}  // namespace Korva::Numerics
