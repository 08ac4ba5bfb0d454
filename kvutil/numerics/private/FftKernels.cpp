#include "kvutil/numerics/private/FftKernels.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <mutex>
#include <numbers>
#include <utility>
#include <vector>

// The wide kernels pass 256-bit vectors between functions that are always inlined into code built
// for AVX2, so the calling convention of such vectors never matters.
#pragma GCC diagnostic ignored "-Wpsabi"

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

/// The first lanes of `a` and `b`, and their second lanes.
[[gnu::always_inline]] inline Pair FirstLanes(Pair a, Pair b) {
#if defined(__clang__)
    return __builtin_shufflevector(a, b, 0, 2);
#else
    using Lanes = long long __attribute__((vector_size(2 * sizeof(long long))));
    return __builtin_shuffle(a, b, Lanes{0, 2});
#endif
}
[[gnu::always_inline]] inline Pair SecondLanes(Pair a, Pair b) {
#if defined(__clang__)
    return __builtin_shufflevector(a, b, 1, 3);
#else
    using Lanes = long long __attribute__((vector_size(2 * sizeof(long long))));
    return __builtin_shuffle(a, b, Lanes{1, 3});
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

/// The most twiddle factors that a pass works out at a time.
constexpr size_t kMaxBatch = 128;

/// The orders of the angles π/2^order that the passes and split steps use.
constexpr int kOrders = 8 * sizeof(size_t);

/// Factors with their real and imaginary parts apart, so that vectors of them can be loaded.
struct FactorRow {
    alignas(32) std::array<double, kMaxBatch> re;
    alignas(32) std::array<double, kMaxBatch> im;

    void Set(size_t j, Complex<double> factor) {
        re[j] = factor.re;
        im[j] = factor.im;
    }
    template <class Real>
    [[gnu::always_inline]] Complex<Real> At(size_t j) const {
        return {Load<Real>(re.data() + j), Load<Real>(im.data() + j)};
    }
};

double Step(int order) {
    return std::numbers::pi / static_cast<double>(size_t{1} << order);
}

Complex<double> Exact(size_t j, double step) {
    const double angle = static_cast<double>(j) * step;
    return {std::cos(angle), std::sin(angle)};
}

/// The first, second and third powers of some factors.
struct PowerRows {
    std::array<FactorRow, 3> power;

    /// The powers of `start` · `offsets` [j] for j below `count`.
    void Fill(Complex<double> start, const FactorRow& offsets, size_t count) {
        for (size_t j = 0; j < count; ++j) {
            const Complex<double> w = start * offsets.At<double>(j);
            power[0].Set(j, w);
            power[1].Set(j, w * w);
            power[2].Set(j, w * w * w);
        }
    }
};

/// The passes with up to this many groups in a block keep the powers of all their factors.
constexpr size_t kKeptSpan = 4096;

/// What the factors of one order need, worked out once for all transforms: exp(i·j·π/2^order)
/// for j below kMaxBatch, each a product of a few sines and cosines, so that rounding does not
/// build up as in a running recurrence, and the powers of the factors of the passes of up to
/// kKeptSpan groups a block, batch by batch from those.
struct OrderTable {
    FactorRow offsets;
    std::vector<PowerRows> powers;

    explicit OrderTable(int order) {
        const double step = Step(order);
        offsets.Set(0, {1, 0});
        for (size_t known = 1; known < kMaxBatch; known *= 2) {
            const Complex<double> turn = Exact(known, step);
            for (size_t j = 0; j < known; ++j)
                offsets.Set(known + j, offsets.At<double>(j) * turn);
        }
        const size_t span = (size_t{1} << order) / 2;
        powers.resize(std::clamp<size_t>(span / kMaxBatch, 1, kKeptSpan / kMaxBatch));
        for (size_t batch = 0; batch < powers.size(); ++batch) {
            powers[batch].Fill(Exact(batch * kMaxBatch, step), offsets, kMaxBatch);
        }
    }
};

/// What `make(order)` gives for each order, made once, when first asked for.
template <class Table, class Make>
const Table& MadeOnce(int order, const Make& make) {
    static std::array<std::atomic<const Table*>, kOrders> tables{};
    static std::mutex making;
    std::atomic<const Table*>& slot = tables[static_cast<size_t>(order)];
    if (const Table* table = slot.load(std::memory_order_acquire)) return *table;
    const std::lock_guard lock(making);
    if (slot.load(std::memory_order_relaxed) == nullptr) {
        slot.store(new Table(make(order)), std::memory_order_release);  // kept for the process
    }
    return *slot.load(std::memory_order_relaxed);
}

const OrderTable& TableOf(int order) {
    return MadeOnce<OrderTable>(order, [](int of) { return OrderTable(of); });
}

/// The twiddle factors exp(i·j·π/2^order) for j below a power of two, a batch at a time.
class Twiddles {
public:
    Twiddles(int order, size_t count)
        : m_table(TableOf(order)), m_step(Step(order)), m_batch(std::min(count, kMaxBatch)) {}

    size_t BatchSize() const { return m_batch; }

    /// The factors of the batch from `first` on.
    const FactorRow& Factors(size_t first) {
        const size_t batch = first / kMaxBatch;
        if (batch < m_table.powers.size()) return m_table.powers[batch].power[0];
        FactorRow& factors = m_powers.power[0];
        const Complex<double> start = Exact(first, m_step);
        for (size_t j = 0; j < m_batch; ++j)
            factors.Set(j, start * m_table.offsets.At<double>(j));
        return factors;
    }

    /// The first three powers of the factors of the batch from `first` on.
    const PowerRows& Powers(size_t first) {
        const size_t batch = first / kMaxBatch;
        if (batch < m_table.powers.size()) return m_table.powers[batch];
        m_powers.Fill(Exact(first, m_step), m_table.offsets, m_batch);
        return m_powers;
    }

private:
    const OrderTable& m_table;
    double m_step;
    size_t m_batch;
    PowerRows m_powers;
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

/// The order of the factors of a pass over blocks of 4·span points.
int OrderOfSpan(size_t span) {
    return std::countr_zero(2 * span);
}

/// The two-point transform of the points in the two lanes.
[[gnu::always_inline]] inline Complex<Pair> Radix2(Complex<Pair> x) {
    const auto pass = [](Pair lanes) {
        const Pair other{lanes[1], lanes[0]};
        return FirstLanes(lanes + other, lanes - other);
    };
    return {pass(x.re), pass(x.im)};
}

/// The four-point transform, in time order, of the points in the lanes of `low` and `high`. With
/// e, f the two-point transform of the first two points and g, h that of the others, the results
/// are e + g, f + i·h, e - g and f - i·h.
[[gnu::always_inline]] inline std::array<Complex<Pair>, 2> FourPoints(Complex<Pair> low,
                                                                      Complex<Pair> high) {
    const Complex<Pair> first = Radix2(low);
    const Complex<Pair> second = Radix2(high);
    const Complex<Pair> turned{Pair{second.re[0], -second.im[1]}, Pair{second.im[0], second.re[1]}};
    return {first + turned, first - turned};
}

// The first passes in time order read their points through `pairAt(at)`, the points at and at + 1,
// all of a block before they write any, so that they can read the points that they write or take
// them from elsewhere.

template <class PairAt>
[[gnu::always_inline]] inline void Radix4FirstPassInTime(ComplexPoints points,
                                                         const PairAt& pairAt) {
    for (size_t at = 0; at < points.count; at += 4) {
        const auto y = FourPoints(pairAt(at), pairAt(at + 2));
        Set(points, at, y[0]);
        Set(points, at + 2, y[1]);
    }
}

[[gnu::always_inline]] inline void Radix4FirstPassInFrequency(ComplexPoints points) {
    for (size_t at = 0; at < points.count; at += 4) {
        Combine<Decimation::InFrequency, double>(points, at, 1,
                                                 [](Complex<double> x, size_t) { return x; });
    }
}

/// One pass over blocks of 4·span points, as many neighbouring groups at a time as `Real` has
/// lanes, which must not be more than `span`.
template <Decimation kind, class Real>
[[gnu::always_inline]] inline void Radix4Pass(ComplexPoints points, size_t span) {
    constexpr size_t kWidth = kLanes<Real>;
    Twiddles twiddles(OrderOfSpan(span), span);
    const size_t batch = twiddles.BatchSize();
    for (size_t first = 0; first < span; first += batch) {
        const PowerRows& powers = twiddles.Powers(first);
        for (size_t block = first; block < points.count; block += 4 * span) {
            for (size_t j = 0; j < batch; j += kWidth) {
                Combine<kind, Real>(points, block + j, span, [&](Complex<Real> x, size_t k) {
                    return x * powers.power[k - 1].template At<Real>(j);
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

/// The radix-2 pass and the radix-4 pass of span 2 in one, on blocks of eight points.
template <class PairAt>
[[gnu::always_inline]] inline void Radix2AndRadix4InTime(ComplexPoints points,
                                                         const PairAt& pairAt) {
    const PowerRows& powers = TableOf(OrderOfSpan(2)).powers.front();
    const Complex<Pair> w1 = powers.power[0].At<Pair>(0);
    const Complex<Pair> w2 = powers.power[1].At<Pair>(0);
    const Complex<Pair> w3 = powers.power[2].At<Pair>(0);
    for (size_t at = 0; at < points.count; at += 8) {
        const Complex<Pair> x0 = Radix2(pairAt(at));
        const Complex<Pair> x1 = Radix2(pairAt(at + 2));
        const Complex<Pair> x2 = Radix2(pairAt(at + 4));
        const Complex<Pair> x3 = Radix2(pairAt(at + 6));
        const auto y = Butterfly(x0, x2 * w1, x1 * w2, x3 * w3);
        Set(points, at, y[0]);
        Set(points, at + 2, y[1]);
        Set(points, at + 4, y[2]);
        Set(points, at + 6, y[3]);
    }
}

bool NeedsRadix2Pass(ComplexPoints points) {
    return std::countr_zero(points.count) % 2 == 1;
}

/// The vector of half as many lanes.
template <class Real>
struct Narrower;
template <>
struct Narrower<Quad> {
    using Type = Pair;
};

/// One pass, with the widest vectors up to `Real` that the span allows.
template <Decimation kind, class Real>
[[gnu::always_inline]] inline void PassOfSpan(ComplexPoints points, size_t span) {
    if (span == 1) return Radix4FirstPassInFrequency(points);
    if constexpr (kLanes < Real >> 2) {
        if (span < kLanes<Real>)
            return PassOfSpan<kind, typename Narrower<Real>::Type>(points, span);
    }
    Radix4Pass<kind, Real>(points, span);
}

/// The first passes in time order, whichever fit the number of points. Answers the span of the
/// next pass.
template <class PairAt>
[[gnu::always_inline]] inline size_t FirstPassesInTime(ComplexPoints points, const PairAt& pairAt) {
    if (points.count == 1) return 1;  // the transform of one point is that point
    if (NeedsRadix2Pass(points)) {
        if (points.count < 8) {
            Set(points, 0, Radix2(pairAt(0)));
            return 2;
        }
        Radix2AndRadix4InTime(points, pairAt);
        return 8;
    }
    Radix4FirstPassInTime(points, pairAt);
    return 4;
}

/// The passes in time order from `span` on.
template <class Real>
[[gnu::always_inline]] inline void PassesInTime(ComplexPoints points, size_t span) {
    for (; span < points.count; span *= 4)
        PassOfSpan<Decimation::InTime, Real>(points, span);
}

/// All passes of the transform.
template <Decimation kind, class Real>
[[gnu::always_inline]] inline void Radix4Passes(ComplexPoints points) {
    if (kind == Decimation::InTime) {
        const auto inPlace = [&](size_t at) { return Get<Pair>(points, at); };
        PassesInTime<Real>(points, FirstPassesInTime(points, inPlace));
    } else {
        for (size_t span = points.count / 4; span > 0; span /= 4)
            PassOfSpan<kind, Real>(points, span);
        if (NeedsRadix2Pass(points)) Radix2Pass(points);
    }
}

void Radix4PassesPortable(ComplexPoints points, Decimation kind) {
    if (kind == Decimation::InTime) return Radix4Passes<Decimation::InTime, Pair>(points);
    Radix4Passes<Decimation::InFrequency, Pair>(points);
}

[[gnu::target("avx2")]] void Radix4PassesWide(ComplexPoints points, Decimation kind) {
    if (kind == Decimation::InTime) return Radix4Passes<Decimation::InTime, Quad>(points);
    Radix4Passes<Decimation::InFrequency, Quad>(points);
}

/// The successor of `reversed` when counting to `count` with the bits in reverse order.
size_t NextReversed(size_t reversed, size_t count) {
    size_t bit = count / 2;
    for (; (reversed & bit) != 0; bit /= 2) {
        reversed ^= bit;
    }
    return reversed | bit;
}

/// The reversals of the numbers of `bits` bits, worked out once.
const std::vector<std::uint32_t>& ReversalsOf(int bits) {
    return MadeOnce<std::vector<std::uint32_t>>(bits, [](int of) {
        std::vector<std::uint32_t> table(size_t{1} << of);
        for (size_t value = 1; value < table.size(); ++value) {
            table[value] =
                (table[value / 2] >> 1) | static_cast<std::uint32_t>((value & 1) << of >> 1);
        }
        return table;
    });
}

/// Calls `visit(i, j)` once for each index i below `count` whose bit reversal j is not below it.
/// It takes the indices as (row, tile, column) and visits whole tiles, so that each cache line is
/// fetched once.
template <size_t kSide = 4, class Visit>
[[gnu::always_inline]] inline void ForEachMirror(size_t count, const Visit& visit) {
    if constexpr (kSide > 1) {
        if (count < kSide * kSide) return ForEachMirror<1>(count, visit);
    }
    constexpr size_t kReversedSide[] = {0, 2, 1, 3};
    const size_t rowLength = count / kSide;
    const size_t tiles = rowLength / kSide;

    for (size_t tile = 0, mirror = 0; tile < tiles; ++tile, mirror = NextReversed(mirror, tiles)) {
        if (mirror < tile) continue;
        for (size_t row = 0; row < kSide; ++row) {
            // A tile that is its own mirror has each pair twice.
            for (size_t column = mirror == tile ? row : 0; column < kSide; ++column) {
                visit(kReversedSide[row] * rowLength + tile * kSide + column,
                      kReversedSide[column] * rowLength + mirror * kSide + row);
            }
        }
    }
}

/// Puts `count` doubles into bit-reversed order.
void ReverseItems(double* values, size_t count) {
    ForEachMirror(count, [&](size_t i, size_t j) { std::swap(values[i], values[j]); });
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
    Twiddles twiddles(std::countr_zero(points.count), pairs);
    for (size_t first = 0; first < pairs; first += twiddles.BatchSize()) {
        const FactorRow& factors = twiddles.Factors(first);
        for (size_t j = 0; j < twiddles.BatchSize(); j += kLanes<Real>) {
            const Complex<Real> w = factors.At<Real>(j);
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

/// Up to this many points, with their samples, stay in a core's own cache.
constexpr size_t kMostCachedPoints = size_t{1} << 15;

/// The pair of points at `i` that `PairAndReverse` makes of these samples. Where the samples stay
/// in the cache, the first passes read them through this, in the order of their own points.
class SampleReader {
public:
    SampleReader(const double* samples, size_t points)
        : m_first(samples),
          m_second(samples + points),
          m_mirrors(points <= kMostCachedPoints ? &ReversalsOf(std::countr_zero(points / 2))
                                                : nullptr) {}

    /// The points `at` and `at` + 1, where the samples stay in the cache.
    [[gnu::always_inline]] Complex<Pair> operator()(size_t at) const {
        return PairOf((*m_mirrors)[at / 2]);
    }

    /// The pair that belongs at the mirror of pair `j`.
    [[gnu::always_inline]] Complex<Pair> PairOf(size_t j) const {
        const Pair first = Load<Pair>(m_first + 2 * j);
        const Pair second = Load<Pair>(m_second + 2 * j);
        return {FirstLanes(first, second), SecondLanes(first, second)};
    }

private:
    const double* m_first;
    const double* m_second;
    const std::vector<std::uint32_t>* m_mirrors;  ///< the reversals of the pairs' indices
};

template <class Real>
[[gnu::always_inline]] inline void TransformSamples(const double* samples, ComplexPoints points) {
    if (points.count == 1) {
        Set(points, 0, Complex<double>{samples[0], samples[1]});
        return;
    }
    const SampleReader reader(samples, points.count);
    if (points.count <= kMostCachedPoints) {
        return PassesInTime<Real>(points, FirstPassesInTime(points, reader));
    }
    // Larger ones are put in order a tile at a time first.
    ForEachMirror(points.count / 2, [&](size_t i, size_t j) {
        Set(points, 2 * i, reader.PairOf(j));
        if (i != j) Set(points, 2 * j, reader.PairOf(i));
    });
    Radix4Passes<Decimation::InTime, Real>(points);
}

void TransformSamplesPortable(const double* samples, ComplexPoints points) {
    TransformSamples<Pair>(samples, points);
}

[[gnu::target("avx2")]] void TransformSamplesWide(const double* samples, ComplexPoints points) {
    TransformSamples<Quad>(samples, points);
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
    ReverseItems(points.re, points.count);
    ReverseItems(points.im, points.count);
}

// This reverses the bits of the index into the whole sequence: the top and bottom bit change
// places, and those between them are reversed. So the pairs of neighbours at i in `re` and `im`
// are the pair at the reversal of i in `re` and that in `im`, their first and second halves.
void PairAndReverse(ComplexPoints points) {
    ForEachMirror(points.count / 2, [&](size_t i, size_t j) {
        const auto at = [&](const double* values, size_t pair) { return values + 2 * pair; };
        const Pair re = Load<Pair>(at(points.re, i));
        const Pair im = Load<Pair>(at(points.im, i));
        const Pair mirrorRe = Load<Pair>(at(points.re, j));
        const Pair mirrorIm = Load<Pair>(at(points.im, j));
        Store(points.re + 2 * i, FirstLanes(mirrorRe, mirrorIm));
        Store(points.im + 2 * i, SecondLanes(mirrorRe, mirrorIm));
        Store(points.re + 2 * j, FirstLanes(re, im));
        Store(points.im + 2 * j, SecondLanes(re, im));
    });
}

void TransformSamples(const double* samples, ComplexPoints points) {
    if (Wide()) return TransformSamplesWide(samples, points);
    TransformSamplesPortable(samples, points);
}

void DecimateInTime(ComplexPoints points) {
    if (Wide()) return Radix4PassesWide(points, Decimation::InTime);
    Radix4PassesPortable(points, Decimation::InTime);
}

void DecimateInFrequency(ComplexPoints points) {
    if (Wide()) return Radix4PassesWide(points, Decimation::InFrequency);
    Radix4PassesPortable(points, Decimation::InFrequency);
}

void SplitSpectrum(ComplexPoints points, bool inverse, double scale) {
    if (Wide() && points.count >= 8) return SplitSpectrumWide(points, inverse, scale);
    SplitSpectrumPortable(points, inverse, scale);
}

}  // namespace Korva::Numerics
