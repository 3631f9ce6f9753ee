// How long a MIDI player takes to start on the software synthesizer: the
// player thread opens FluidSynth with its audio driver and the General MIDI
// soundfont. Live starts need a sound server (PULSE_SERVER or the session's
// own); without one they are skipped and only the offline open is measured.
#include "AsyncMidiSamplePlayer.h"
#include "FluidSoundFont.h"
#include "FluidSynthOut.h"
#include "MidiOut.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>

#include <memory>

namespace {

bool haveSoundFont(benchmark::State& state)
{
    if (QFileInfo(CFluidSynthOut::getDefSoundFontPath()).isFile())
        return true;
    state.SkipWithError("no General MIDI soundfont (fluid-soundfont-gm)");
    return false;
}

// The first start of the process is timed on its own (it may load the
// soundfont); then every further start, and beside it the stop.
void BM_PlayerStart(benchmark::State& state)
{
    if (!haveSoundFont(state))
        return;
    CAsyncMidiSamplePlayer player;
    player.setDeviceName(MIDI_SOFT_SYNTH);
    QElapsedTimer t;
    t.start();
    if (!player.startPlayer()) {
        state.SkipWithError(player.getLastError().toUtf8().constData());
        return;
    }
    state.counters["first_start_ms"] = double(t.nsecsElapsed()) / 1e6;
    player.stopPlayer();
    double dStopMs = 0.0;
    for (auto _ : state) {
        player.startPlayer();
        state.PauseTiming();
        t.restart();
        player.stopPlayer();
        dStopMs += double(t.nsecsElapsed()) / 1e6;
        state.ResumeTiming();
    }
    state.counters["stop_ms"] = dStopMs / double(state.iterations());
}
BENCHMARK(BM_PlayerStart)->Iterations(5)->Unit(benchmark::kMillisecond)->UseRealTime();

// The program's start-up: the kernel asks for the soundfont early, other
// work takes a second, then the first player opens the live synthesizer.
// A path of its own keeps the font of the benchmark above out of it.
void BM_FirstOpenAfterPreload(benchmark::State& state)
{
    if (!haveSoundFont(state))
        return;
    QTemporaryDir dir;
    const QString sPath = dir.path() + "/GM.sf2";
    QFile::link(CFluidSynthOut::getDefSoundFontPath(), sPath);
    CFluidSynthOut::preloadSoundFont(sPath);
    QThread::msleep(1000);
    for (auto _ : state) {
        CFluidSynthOut synth(sPath);
        if (!synth.open()) {
            state.SkipWithError(synth.getLastError().toUtf8().constData());
            return;
        }
        state.PauseTiming(); // the driver's end is measured above
        synth.close();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_FirstOpenAfterPreload)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// Reading the soundfont on the calling thread, a copy of its own each time:
// the reference for BM_PreloadReturns and BM_SecondSynthOpen.
void BM_FontLoad(benchmark::State& state)
{
    if (!haveSoundFont(state))
        return;
    for (auto _ : state) {
        QString sErr;
        const std::shared_ptr<CFluidSoundFont> pFont =
            CFluidSoundFont::load(CFluidSynthOut::getDefSoundFontPath(), sErr);
        if (!pFont) {
            state.SkipWithError(sErr.toUtf8().constData());
            return;
        }
    }
}
BENCHMARK(BM_FontLoad)->Iterations(5)->Unit(benchmark::kMillisecond)->UseRealTime();

// The kernel's early request for the font: it returns at once and the load
// runs on a thread of its own (goal: under 100 ms, against the load above).
// Each round a font under a path of its own, whose load ends before the next.
void BM_PreloadReturns(benchmark::State& state)
{
    if (!haveSoundFont(state))
        return;
    QTemporaryDir dir;
    int n = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const QString sPath = dir.path() + QString("/GM%1.sf2").arg(n++);
        QFile::link(CFluidSynthOut::getDefSoundFontPath(), sPath);
        state.ResumeTiming();
        CFluidSynthOut::preloadSoundFont(sPath);
        state.PauseTiming();
        QString sErr;
        if (!CFluidSoundFont::get(sPath, sErr)) {
            state.SkipWithError(sErr.toUtf8().constData());
            return;
        }
        state.ResumeTiming();
    }
}
BENCHMARK(BM_PreloadReturns)->Iterations(5)->Unit(benchmark::kMillisecond)->UseRealTime();

// Opening the synthesizer without an audio driver (the sound rendering of
// tools and tests).
void BM_SynthOpenOffline(benchmark::State& state)
{
    if (!haveSoundFont(state))
        return;
    CFluidSynthOut synth;
    for (auto _ : state) {
        if (!synth.openOffline(22050.0)) {
            state.SkipWithError(synth.getLastError().toUtf8().constData());
            return;
        }
        synth.close();
    }
}
BENCHMARK(BM_SynthOpenOffline)->Iterations(5)->Unit(benchmark::kMillisecond)->UseRealTime();

// A second synthesizer beside one that is open takes the loaded font
// instead of reading the file (goal: a small part of BM_FontLoad).
void BM_SecondSynthOpen(benchmark::State& state)
{
    if (!haveSoundFont(state))
        return;
    CFluidSynthOut first;
    if (!first.openOffline(22050.0)) {
        state.SkipWithError(first.getLastError().toUtf8().constData());
        return;
    }
    CFluidSynthOut synth;
    for (auto _ : state) {
        if (!synth.openOffline(22050.0)) {
            state.SkipWithError(synth.getLastError().toUtf8().constData());
            return;
        }
        state.PauseTiming();
        synth.close();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_SecondSynthOpen)->Iterations(5)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
