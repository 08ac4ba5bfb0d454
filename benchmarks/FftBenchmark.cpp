// CFft::FFT against FFTW with an estimated plan, at every size from 2^8 to 2^22. The ratio should
// stay below 1.5, and the error, as a part of the largest coefficient, below 1e-11.

#include <algorithm>
#include <complex>
#include <cstddef>
#include <memory>
#include <random>
#include <vector>

#include <fftw3.h>

#include "Ratio.h"
#include "kvutil/numerics/Fft.h"

namespace {

/// FFTW's transform, on arrays that it has aligned for itself.
class Baseline {
public:
    explicit Baseline(const std::vector<double>& samples)
        : m_count(static_cast<int>(samples.size())),
          m_input(fftw_alloc_real(samples.size()), fftw_free),
          m_output(fftw_alloc_complex(samples.size() / 2 + 1), fftw_free),
          m_plan(fftw_plan_dft_r2c_1d(m_count, m_input.get(), m_output.get(), FFTW_ESTIMATE),
                 fftw_destroy_plan) {
        std::ranges::copy(samples, m_input.get());
    }

    void Run() { fftw_execute(m_plan.get()); }

    /// With our sign and scale.
    std::complex<double> Coefficient(std::size_t k) const {
        return std::complex(m_output[k][0], -m_output[k][1]) * (2.0 / m_count);
    }

private:
    int m_count;
    std::unique_ptr<double[], decltype(&fftw_free)> m_input;
    std::unique_ptr<fftw_complex[], decltype(&fftw_free)> m_output;
    std::unique_ptr<fftw_plan_s, decltype(&fftw_destroy_plan)> m_plan;
};

void FFT(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    std::mt19937 random;
    std::vector<double> samples(static_cast<std::size_t>(count));
    std::ranges::generate(samples, [&] { return std::uniform_real_distribution(-1., 1.)(random); });

    Baseline baseline(samples);
    std::vector<double> re;
    std::vector<double> im;
    Korva::Benchmarks::ReportRatio(
        state, [&] { Korva::Util::CFft::FFT(count, samples, re, im); }, [&] { baseline.Run(); });

    double largest = 0;
    double error = 0;
    for (std::size_t k = 0; k < re.size(); ++k) {
        largest = std::max(largest, std::abs(baseline.Coefficient(k)));
        error = std::max(error, std::abs(baseline.Coefficient(k) - std::complex(re[k], im[k])));
    }
    state.counters["error"] = error / largest;
}

BENCHMARK(FFT)->RangeMultiplier(2)->Range(1 << 8, 1 << 22);

}  // namespace
