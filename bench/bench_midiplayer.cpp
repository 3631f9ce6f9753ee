// The cost of one MIDI player cycle: looking up and diffing the states of the
// voices, and FluidSynth rendering 10 ms of a dense accompaniment; and how
// soon the player's thread stops when its device has vanished.
#include "AsyncMidiSamplePlayer.h"
#include "FluidSynthOut.h"
#include "MidiOut.h"
#include "MidiSamplePlayer.h"

#include <benchmark/benchmark.h>

#include <QFileInfo>

#include <vector>

namespace {

// A sample player whose output only counts the messages.
struct CCountingPlayer
{
    CCountingPlayer()
    {
        out.setSink(&nMsgs, countSink);
        out.open();
        nMsgs = 0;
        player.setMidiOut(&out);
    }
    static bool countSink(void* pUser, const std::vector<unsigned char>&)
    {
        ++*static_cast<long*>(pUser);
        return true;
    }
    long nMsgs = 0;
    CMidiOut out;
    CMidiSamplePlayer player;
};

// A voice of nEntries chords of three notes, one every eighth note.
CMidiSampleMap makeVoice(int nEntries, int nBaseKey)
{
    CMidiSampleMap map;
    for (int i = 0; i < nEntries; ++i) {
        CMidiSample s;
        for (int j = 0; j < 3; ++j)
            s.m_notes.push_back(CMidiSampleNote(static_cast<uint8_t>(nBaseKey + (i + 2 * j) % 12), 80, i));
        map.addSample(i * 0.125, s);
    }
    return map;
}

// One automatic-play cycle of 16 voices: each looks up its state at the
// position and sends the difference; the position advances 10 ms a cycle at
// 2 s per whole note, so a new chord comes every 25 cycles.
void BM_AutoPlayCycle16Voices(benchmark::State& state)
{
    CCountingPlayer p;
    std::vector<CMidiSampleMap> voices;
    for (int v = 0; v < 16; ++v)
        voices.push_back(makeVoice(8000, 36 + 3 * v));
    double dRhythmT = 0.0;
    CMidiSample s;
    for (auto _ : state) {
        for (int v = 0; v < 16; ++v) {
            voices[v].getSample(dRhythmT, s);
            p.player.setCurrSample(v, s);
        }
        dRhythmT += 0.005;
        if (dRhythmT > 999.0)
            dRhythmT = 0.0;
    }
    state.counters["msgs/cycle"] = benchmark::Counter(double(p.nMsgs) / state.iterations());
}
BENCHMARK(BM_AutoPlayCycle16Voices);

// The worst case: every voice changes its whole chord in every cycle.
void BM_ChordChangeEveryCycle16Voices(benchmark::State& state)
{
    CCountingPlayer p;
    const CMidiSampleMap voice = makeVoice(2, 60);
    CMidiSample a, b;
    voice.getEntrySample(0, a);
    voice.getEntrySample(1, b);
    bool bFlip = false;
    for (auto _ : state) {
        for (int v = 0; v < 16; ++v)
            p.player.setCurrSample(v, bFlip ? a : b);
        bFlip = !bFlip;
    }
    state.counters["msgs/cycle"] = benchmark::Counter(double(p.nMsgs) / state.iterations());
}
BENCHMARK(BM_ChordChangeEveryCycle16Voices);

// FluidSynth rendering one 10 ms cycle with 16 channels of three-note chords;
// the time per iteration against 10 ms is the synthesizer's share of a core.
void BM_SynthRender10ms48Notes(benchmark::State& state)
{
    if (!QFileInfo(CFluidSynthOut::getDefSoundFontPath()).isFile()) {
        state.SkipWithError("General MIDI soundfont not installed");
        return;
    }
    CFluidSynthOut synth;
    if (!synth.openOffline(44100.0)) {
        state.SkipWithError("synthesizer did not open");
        return;
    }
    for (int c = 0; c < 16; ++c) {
        synth.sendEvent({static_cast<unsigned char>(0xC0 + c), static_cast<unsigned char>(c * 5)});
        for (int j = 0; j < 3; ++j)
            synth.sendEvent({static_cast<unsigned char>(0x90 + c), static_cast<unsigned char>(48 + c + 4 * j), 80});
    }
    std::vector<float> vL(441), vR(441);
    for (auto _ : state) {
        synth.renderFloat(441, vL.data(), vR.data());
        benchmark::DoNotOptimize(vL.data());
    }
}
BENCHMARK(BM_SynthRender10ms48Notes)->Unit(benchmark::kMicrosecond);

// The player started on a device that is gone (its thread runs and drops
// the states), then stopped: the time of the stop alone.
void BM_StopPlayerWithoutDevice(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        CAsyncMidiSamplePlayer player;
        player.setDeviceName("Vanished Synth:Port 1 24:0");
        player.startPlayer();
        state.ResumeTiming();
        player.stopPlayer();
        benchmark::DoNotOptimize(player.isRunning());
    }
}
BENCHMARK(BM_StopPlayerWithoutDevice)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
