// Fourier transform against FFTW3 (estimated plans) on the same data, one
// thread and four threads on one shared transform object, and the cost of
// turning a transform into a spectral frame.
#include "FourierTransform.h"
#include "WaveSpectrum.h"

#include <benchmark/benchmark.h>
#include <fftw3.h>

#include <cmath>
#include <complex>
#include <mutex>
#include <vector>

namespace {

const int N = 1024;

std::vector<std::complex<double>> testSignal()
{
    std::vector<std::complex<double>> v(N);
    for (int j = 0; j < N; ++j)
        v[size_t(j)] = std::sin(2 * M_PI * 440.0 * j / 22050) + 0.3 * std::sin(2 * M_PI * 1250.0 * j / 22050);
    return v;
}

// One object for all threads, as the analysis and synthesiser threads share one.
CFourierTransform& sharedTransform()
{
    static CFourierTransform s_fft(N);
    return s_fft;
}

void BM_OurFFT(benchmark::State& state)
{
    CFourierTransform& fft = sharedTransform();
    const std::vector<std::complex<double>> vIn = testSignal();
    std::vector<std::complex<double>> v = vIn;
    for (auto _ : state) {
        fft.calcFFT(v);
        fft.calcInvFFT(v);
        benchmark::DoNotOptimize(v.data());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_OurFFT)->Threads(1)->Threads(4)->UseRealTime();

// FFTW plans are made once (the planner is not thread-safe); executing a
// plan on other arrays of the same layout is. The forward result is divided
// by n like ours.
struct CFFTWPlans
{
    fftw_plan forward = nullptr, inverse = nullptr;
    CFFTWPlans()
    {
        fftw_complex* p = fftw_alloc_complex(N);
        forward = fftw_plan_dft_1d(N, p, p, FFTW_FORWARD, FFTW_ESTIMATE);
        inverse = fftw_plan_dft_1d(N, p, p, FFTW_BACKWARD, FFTW_ESTIMATE);
        fftw_free(p);
    }
};

const CFFTWPlans& fftwPlans()
{
    static CFFTWPlans s_plans;
    return s_plans;
}

void BM_FFTW(benchmark::State& state)
{
    static std::once_flag s_once;
    std::call_once(s_once, [] { fftwPlans(); });
    const CFFTWPlans& plans = fftwPlans();
    const std::vector<std::complex<double>> vIn = testSignal();
    fftw_complex* p = fftw_alloc_complex(N);
    for (int j = 0; j < N; ++j) {
        p[j][0] = vIn[size_t(j)].real();
        p[j][1] = vIn[size_t(j)].imag();
    }
    const double dScale = 1.0 / N;
    for (auto _ : state) {
        fftw_execute_dft(plans.forward, p, p);
        for (int j = 0; j < N; ++j) {
            p[j][0] *= dScale;
            p[j][1] *= dScale;
        }
        fftw_execute_dft(plans.inverse, p, p);
        benchmark::DoNotOptimize(p);
    }
    fftw_free(p);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FFTW)->Threads(1)->Threads(4)->UseRealTime();

// One frame of the recogniser's two-frame spectrum (22050 Hz, 1024 points,
// 513 lines, phases referred to the window centre) from its transform.
void BM_FillFromFFT(benchmark::State& state)
{
    CWaveSpectrum spec;
    spec.setSize(2, N / 2 + 1);
    spec.setFFTFrqs(22050, N);
    spec.setSampleRate(22050.0 / 221);
    spec.setWaveRate(22050);
    spec.setFFTMode(true);
    spec.setWindowType(1, 2.0);
    spec.setPhasePoint(N * 0.5 / 22050);
    std::vector<std::complex<double>> v = testSignal();
    sharedTransform().calcFFT(v);
    int nFrame = 0;
    for (auto _ : state) {
        spec.fillFromFFT(spec.getSample(nFrame), v, N);
        nFrame ^= 1;
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FillFromFFT);

} // namespace

BENCHMARK_MAIN();
