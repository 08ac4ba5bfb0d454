#include "kvutil/numerics/private/FftKernels.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstring>
#include <numbers>
#include <utility>

namespace Korva::Numerics {
namespace {

using std::size_t;

/// Two neighbouring doubles in one vector register.
using Pair = double __attribute__((vector_size(2 * sizeof(double))));

template <class Real>
Real Load(const double* from) {
    Real value;
    std::memcpy(&value, from, sizeof value);
    return value;
}

template <class Real>
void Store(double* to, Real value) {
    std::memcpy(to, &value, sizeof value);
}

/// One complex number, or with `Pair` two of them.
template <class Real>
struct Complex {
    Real re;
    Real im;

    friend Complex operator+(Complex a, Complex b) { return {a.re + b.re, a.im + b.im}; }
    friend Complex operator-(Complex a, Complex b) { return {a.re - b.re, a.im - b.im}; }
    friend Complex operator*(Complex a, Complex b) {
        return {a.re * b.re - a.im * b.im, a.re * b.im + a.im * b.re};
    }
    Complex TimesI() const { return {-im, re}; }
};

template <class Real>
Complex<Real> Get(ComplexPoints points, size_t at) {
    return {Load<Real>(points.re + at), Load<Real>(points.im + at)};
}

template <class Real>
void Set(ComplexPoints points, size_t at, Complex<Real> value) {
    Store(points.re + at, value.re);
    Store(points.im + at, value.im);
}

/// The twiddle factors exp(i·j·step) for j below a power of two, a batch at a time. Each is a
/// product of a few sines and cosines, so rounding does not build up as in a running recurrence.
class Twiddles {
public:
    static constexpr size_t kMaxBatch = 128;

    Twiddles(double step, size_t count) : m_step(step), m_batch(std::min(count, kMaxBatch)) {
        m_offsets[0] = {1, 0};
        for (size_t known = 1; known < m_batch; known *= 2) {
            const Complex<double> turn = Exact(known);
            for (size_t j = 0; j < known; ++j) {
                m_offsets[known + j] = m_offsets[j] * turn;
            }
        }
    }

    size_t BatchSize() const { return m_batch; }
    void StartBatch(size_t first) { m_start = Exact(first); }

    /// The factors `j` and `j + 1` of the current batch.
    Complex<Pair> PairAt(size_t j) const {
        const Complex<Pair> start{Pair{m_start.re, m_start.re}, Pair{m_start.im, m_start.im}};
        return start * Complex<Pair>{Pair{m_offsets[j].re, m_offsets[j + 1].re},
                                     Pair{m_offsets[j].im, m_offsets[j + 1].im}};
    }

    Complex<double> At(size_t j) const { return m_start * m_offsets[j]; }

private:
    Complex<double> Exact(size_t j) const {
        const double angle = static_cast<double>(j) * m_step;
        return {std::cos(angle), std::sin(angle)};
    }

    double m_step;
    size_t m_batch;
    Complex<double> m_start{1, 0};
    std::array<Complex<double>, kMaxBatch> m_offsets;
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

/// One pass over blocks of 4·span points, two neighbouring groups at a time.
template <Decimation kind>
void Radix4Pass(ComplexPoints points, size_t span) {
    if (span == 1) {
        for (size_t at = 0; at < points.count; at += 4) {
            Combine<kind, double>(points, at, 1, [](Complex<double> x, size_t) { return x; });
        }
        return;
    }

    Twiddles twiddles(std::numbers::pi / static_cast<double>(2 * span), span);
    const size_t batch = twiddles.BatchSize();
    std::array<std::array<Complex<Pair>, 3>, Twiddles::kMaxBatch / 2> powers;
    for (size_t first = 0; first < span; first += batch) {
        twiddles.StartBatch(first);
        for (size_t j = 0; j < batch; j += 2) {
            const Complex<Pair> w = twiddles.PairAt(j);
            powers[j / 2] = {w, w * w, w * w * w};
        }
        for (size_t block = first; block < points.count; block += 4 * span) {
            for (size_t j = 0; j < batch; j += 2) {
                Combine<kind, Pair>(points, block + j, span, [&](Complex<Pair> x, size_t k) {
                    return x * powers[j / 2][k - 1];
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

/// The split step for the points `k` and `count - k`, with `w` the factor of `k`.
[[gnu::always_inline]] inline void SplitPair(ComplexPoints points, size_t k, Complex<double> w) {
    const size_t j = points.count - k;
    const Complex<double> low = Get<double>(points, k);
    const Complex<double> high = Get<double>(points, j);
    const Complex<double> even{low.re + high.re, low.im - high.im};
    const Complex<double> odd = Complex<double>{low.im + high.im, high.re - low.re} * w;
    Set<double>(points, j, {even.re - odd.re, odd.im - even.im});
    Set(points, k, even + odd);
}

}  // namespace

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
    for (size_t span = NeedsRadix2Pass(points) ? 2 : 1; span < points.count; span *= 4) {
        Radix4Pass<Decimation::InTime>(points, span);
    }
}

void DecimateInFrequency(ComplexPoints points) {
    for (size_t span = points.count / 4; span > 0; span /= 4) {
        Radix4Pass<Decimation::InFrequency>(points, span);
    }
    if (NeedsRadix2Pass(points)) Radix2Pass(points);
}

void SplitSpectrum(ComplexPoints points, bool inverse) {
    if (!inverse) Set(points, points.count, Get<double>(points, 0));

    const double cosineSign = inverse ? -1 : 1;
    const size_t pairs = std::max<size_t>(points.count / 2, 1);
    Twiddles twiddles(std::numbers::pi / static_cast<double>(points.count), pairs);
    for (size_t first = 0; first < pairs; first += twiddles.BatchSize()) {
        twiddles.StartBatch(first);
        for (size_t j = 0; j < twiddles.BatchSize(); ++j) {
            const Complex<double> w = twiddles.At(j);
            SplitPair(points, first + j, {cosineSign * w.re, w.im});
        }
    }
    if (points.count > 1) SplitPair(points, points.count / 2, {0, 1});
}

}  // namespace Korva::Numerics
