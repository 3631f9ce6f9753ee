// Speed of the pitch recognition: CPU time to analyse one second of audio
// (100 analysis steps, as the analysis thread does), one step with and
// without harmonic amplitudes, and the delay from initialising a recogniser
// to its first analysed sample (alone, and through the analysis thread over
// a running capture). Goals: at least 100 times faster than real time on one
// core; a start delay under 50 ms.
#include "AudioInputSource.h"
#include "NumTools.h"
#include "PitchCapture.h"
#include "PitchRecog.h"
#include "SoundCapture.h"
#include "WavePool.h"

#include <QCoreApplication>
#include <QThread>

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <random>

namespace {

const int RATE = 22050;

// A sung-like tone: ten harmonics falling as 1/k, vibrato of +-50 cents at
// 5.5 Hz, white noise 30 dB below.
CWavePool makeVoice(double dSecs, double dPitch)
{
    CWavePool pool(int(dSecs * RATE));
    pool.setRate(RATE);
    std::mt19937 gen(7);
    std::normal_distribution<double> noise(0.0, 0.003);
    double ph = 0.0;
    for (int i = 0; i < pool.getSize(); ++i) {
        const double t = double(i) / RATE;
        const double p = dPitch + 0.5 * std::sin(2.0 * M_PI * 5.5 * t);
        ph += 2.0 * M_PI * 440.0 * std::pow(2.0, (p - 69.0) / 12.0) / RATE;
        double x = 0.0;
        for (int k = 1; k <= 10; ++k)
            x += 0.2 / k * std::sin(k * ph);
        pool.m_vValues[size_t(i)] = float(x + noise(gen));
    }
    return pool;
}

// CPU time of the analysis of one second: 100 steps of 220.5 samples.
void BM_AnalyseOneSecond(benchmark::State& state)
{
    CPitchRecog recog;
    recog.init(RATE, 0.0, 0.05, 0.01, 440.0, int(state.range(0)), int(state.range(1)));
    CWavePool pool = makeVoice(1.0 + 0.1, 57.0);
    double l, s, p;
    std::vector<float> vOt;
    for (auto _ : state) {
        for (int i = 0; i < 100; ++i)
            recog.analyze(&pool, RND(i * 220.5), l, s, p, 11025, &vOt);
        benchmark::DoNotOptimize(p);
    }
    // Seconds of audio per second of CPU time: the real-time factor.
    state.counters["x_realtime"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_AnalyseOneSecond)->Args({36, 89})->Args({21, 108})->Unit(benchmark::kMillisecond);

// One step, with the harmonic amplitudes up to 11025 Hz (as the sound engine
// asks) and without.
void BM_AnalyseOneStep(benchmark::State& state)
{
    CPitchRecog recog;
    recog.init(RATE, 0.0, 0.05, 0.01, 440.0, 36, 89);
    CWavePool pool = makeVoice(0.1, 57.0);
    double l, s, p;
    std::vector<float> vOt;
    const int nLimit = int(state.range(0));
    for (auto _ : state) {
        recog.analyze(&pool, 0, l, s, p, nLimit, &vOt);
        benchmark::DoNotOptimize(p);
    }
}
BENCHMARK(BM_AnalyseOneStep)->Arg(11025)->Arg(0)->Unit(benchmark::kMicrosecond);

// From a new recogniser to its first result: init (window, FFT tables,
// grids, the exact-value kernels) plus one analysis.
void BM_InitToFirstSample(benchmark::State& state)
{
    CWavePool pool = makeVoice(0.1, 57.0);
    double l, s, p;
    for (auto _ : state) {
        CPitchRecog recog;
        recog.init(RATE, 0.0, 0.05, 0.01, 440.0, 36, 89);
        recog.analyze(&pool, 0, l, s, p, 11025, nullptr);
        benchmark::DoNotOptimize(p);
    }
}
BENCHMARK(BM_InitToFirstSample)->Unit(benchmark::kMillisecond);

// A device that has already delivered one second when the analysis starts.
class CPrefilledSource : public CAudioInputSource
{
public:
    EOpenResult open(const QString&, int, int, int, CSoundCapture* pSink) override
    {
        std::vector<qint16> v(RATE);
        for (size_t i = 0; i < v.size(); ++i)
            v[i] = qint16(8000.0 * std::sin(2.0 * M_PI * 220.0 * double(i) / RATE));
        pSink->storeBlock(v.data(), int(v.size()));
        return OPEN_OK;
    }
    void close() override {}
};

// A clock that moves one second per reading: every received sample counts
// as read at once.
double leapingClock()
{
    static std::atomic<long long> n{0};
    return double(++n);
}

// startAnalyse to the first queued sample, through the analysis thread (its
// recogniser is initialised on the thread) over a running capture.
void BM_StartAnalyseToFirstSample(benchmark::State& state)
{
    CSoundCapture capture;
    capture.setSourceFactory([] { return new CPrefilledSource; });
    capture.setClock(&leapingClock);
    if (!capture.startCapture("", false, RATE, 0.02, false, 0.0)) {
        state.SkipWithError("capture did not start");
        return;
    }
    CPitchCaptureConfig cfg;
    cfg.m_nLowTone = 36;
    cfg.m_nHighTone = 89;
    cfg.m_nOtFrqLimit = 11025;
    CPitchCapture pitch;
    std::vector<CPitchCaptureSample> v;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        pitch.startAnalyse(&capture, cfg, QThread::HighestPriority);
        do {
            QThread::yieldCurrentThread();
            pitch.readSamples(v);
        } while (v.empty());
        const auto t1 = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
        pitch.stop();
    }
    capture.stop();
}
BENCHMARK(BM_StartAnalyseToFirstSample)->UseManualTime()->Iterations(30)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
