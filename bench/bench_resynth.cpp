// CPU cost of re-synthesising a recorded voice in real time: the output
// thread on a device stand-in that plays at 22050 Hz, the re-synthesiser and
// the steady-tone synthesiser, one second of playing per iteration at speed
// 1 and 0.5, both phase modes. Reported: the process's CPU time as a share
// of one core, and the level of the re-synthesised voice against the
// original (dB; 0 is kept). And how late the position notices of automatic
// play reach the owner's thread: every 50 ms a notice of the position the
// device plays, due 0.2 s after it was computed; its delay is the time from
// then to its arrival, which the synthesis thread's loop and the event
// loop add (goal: within one interval, 50 ms).
#include "../tests/sound/FakeAudioSink.h"
#include "Clock.h"
#include "PoolDurSoundSynth.h"
#include "SoundOutput.h"
#include "WavePool.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>

#include <algorithm>
#include <cmath>
#include <ctime>
#include <random>
#include <vector>

namespace {

const int RATE = 22050;

double cpuSecs()
{
    timespec ts;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + ts.tv_nsec * 1e-9;
}

// A sung tone: 220 Hz with a vibrato of 5.5 Hz and +-30 cents, twelve
// harmonics falling off, breath noise, 30 ms fade-in; amplitude about 0.5.
const CWavePool& voice()
{
    static CWavePool pool = [] {
        CWavePool p(0);
        p.setRate(RATE);
        std::mt19937 rng(3);
        std::normal_distribution<double> noise(0.0, 0.005);
        double dPhase = 0.0;
        for (int i = 0; i < 6 * RATE; ++i) {
            const double t = double(i) / RATE;
            const double f = 220.0 * std::pow(2.0, 0.3 / 12 * std::sin(2 * M_PI * 5.5 * t));
            dPhase += 2 * M_PI * f / RATE;
            double x = 0.0;
            for (int h = 1; h <= 12; ++h)
                x += 0.25 / h * std::sin(h * dPhase);
            p.m_vValues.push_back(float(std::min(1.0, t / 0.03) * x + noise(rng)));
        }
        return p;
    }();
    return pool;
}

double rmsOf(const std::vector<qint16>& v, size_t n0, size_t n1)
{
    double s = 0.0;
    for (size_t i = n0; i < n1 && i < v.size(); ++i)
        s += double(v[i]) * v[i];
    return std::sqrt(s / double(std::max<size_t>(1, std::min(n1, v.size()) - n0))) / 32767.0;
}

// The voice's synthesizer on an output whose sink takes its samples at the
// pace of real time and keeps them.
struct CRealTimeVoice
{
    std::shared_ptr<CFakeSinkState> pSink = std::make_shared<CFakeSinkState>();
    CSoundOutput out;
    CPoolDurSoundSynth synth;

    bool open(benchmark::State& state, CWavePool& pool, int nPhaseMode, double dNoticeInterval)
    {
        pSink->bRealTime = true;
        out.setSinkFactory(makeFakeSinkFactory(pSink));
        out.init(QString(), false, RATE, 10.0, 0.2);
        if (!out.openAndStart()) {
            state.SkipWithError("output did not open");
            return false;
        }
        synth.init(&out, out.addClient(), 0.05, 0.01, 100.0, nPhaseMode, 0, 0, pool.getSize() - 1, false, true, false,
                   &pool, nullptr, nullptr, nullptr, dNoticeInterval);
        return true;
    }
    void close()
    {
        synth.stop();
        out.stopAndClose();
    }
};

void BM_ResynthOneSecond(benchmark::State& state)
{
    const double dSpeed = state.range(0) / 100.0;
    const int nPhaseMode = int(state.range(1));
    CWavePool pool = voice();
    double dCpu = 0.0, dWall = 0.0, dLevelDB = 0.0;
    for (auto _ : state) {
        CRealTimeVoice v;
        if (!v.open(state, pool, nPhaseMode, 0.01))
            return;
        const double dCpu0 = cpuSecs(), dWall0 = getTickSecs();
        v.synth.playAuto(0, dSpeed, 0, -1, dWall0, 0.0, 0.0);
        msleep(1000);
        const double dWall1 = getTickSecs(), dCpu1 = cpuSecs();
        v.close();
        state.SetIterationTime(dWall1 - dWall0);
        dCpu += dCpu1 - dCpu0;
        dWall += dWall1 - dWall0;
        // The voice's level against what was heard after the settling buffer.
        const std::vector<qint16> heard = v.pSink->written();
        const double dIn = pool.getRMS(RATE / 10, RATE / 2);
        dLevelDB += 20.0 * std::log10(rmsOf(heard, 6000, heard.size()) / dIn);
    }
    state.counters["cpu_pct_of_core"] = 100.0 * dCpu / dWall;
    state.counters["level_dB"] = dLevelDB / double(state.iterations());
}

void BM_PositionNoticeDelay(benchmark::State& state)
{
    const double dInterval = 0.05, dLatency = 0.2;
    CWavePool pool = voice();
    std::vector<double> vLateMs;
    for (auto _ : state) {
        CRealTimeVoice v;
        if (!v.open(state, pool, 1, dInterval))
            return;
        const double dStart = getTickSecs();
        // Position p (speed 1, from 0) was computed at dStart + p / RATE and
        // is due dLatency later.
        QObject ctx;
        QObject::connect(&v.synth, &CPoolDurSoundSynth::si_playPos, &ctx, [&](int nInd) {
            vLateMs.push_back(1000.0 * (getTickSecs() - (dStart + double(nInd) / RATE + dLatency)));
        });
        v.synth.playAuto(0, 1.0, 0, -1, dStart, 0.0, dLatency);
        while (getTickSecs() < dStart + 2.0) {
            QCoreApplication::processEvents();
            msleep(2);
        }
        v.close();
    }
    if (vLateMs.empty()) {
        state.SkipWithError("no notice came");
        return;
    }
    std::sort(vLateMs.begin(), vLateMs.end());
    state.counters["notices"] = double(vLateMs.size());
    state.counters["late_median_ms"] = vLateMs[vLateMs.size() / 2];
    state.counters["late_max_ms"] = vLateMs.back();
    state.counters["goal_max_ms"] = 1000.0 * dInterval;
}

} // namespace

BENCHMARK(BM_PositionNoticeDelay)->Iterations(3)->Unit(benchmark::kMillisecond);

BENCHMARK(BM_ResynthOneSecond)
    ->ArgNames({"speed_pct", "phase_mode"})
    ->Args({100, 1})
    ->Args({50, 1})
    ->Args({100, 2})
    ->Args({50, 2})
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
