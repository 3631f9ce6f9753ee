// The music model's hot paths: tempo-map lookups (every drawn bar, chord and
// the MIDI player's timing), channel-state lookups under the mouse cursor,
// and the transcription of a whole template.
#include "Alteration.h"
#include "MidiSample.h"
#include "MusicKey.h"
#include "MusicTime.h"
#include "QuantSettings.h"
#include "TempoMap.h"
#include "Transcription.h"

#include <benchmark/benchmark.h>

#include <random>

namespace {

// Segments start every 0.75 in rhythm time, and the values in tempi cycle through seven steps from
// 1.5 to about 1.93, so neighbouring segments always differ.
CTempoMap makeTempoMap(int nSegments)
{
    std::vector<double> starts, tempi;
    for (int i = 0; i < nSegments; i++) {
        starts.push_back(i * 0.75);
        tempi.push_back(1.5 + 0.5 * (i % 7) / 7.0);
    }
    CTempoMap map;
    map.setFromRhythmT(starts, tempi);
    return map;
}

void BM_TempoMapTime2RhythmT(benchmark::State& state)
{
    const CTempoMap map = makeTempoMap(static_cast<int>(state.range(0)));
    // The last segment starts at (n - 1) * 0.75, so this end lets it run for 0.75 like the others
    // before t wraps to 0.
    const double dEnd = map.rhythmT2Time(state.range(0) * 0.75);
    double t = 0, dSum = 0;
    for (auto _ : state) {
        // Summed and handed to DoNotOptimize after the loop, so that the lookups cannot be dropped
        // as unused.
        dSum += map.time2RhythmT(t);
        t += 0.0137;
        if (t > dEnd)
            t = 0;
    }
    benchmark::DoNotOptimize(dSum);
}
BENCHMARK(BM_TempoMapTime2RhythmT)->Arg(1)->Arg(64)->Arg(4096);

void BM_SampleMapGetSample(benchmark::State& state)
{
    CMidiSampleMap map;
    // Entries start at 0.125, not 0, so the lookups from r = 0 up to there fall before the first
    // entry.
    for (int i = 1; i <= state.range(0); i++) {
        CMidiSample s;
        s.m_notes.push_back(CMidiSampleNote(static_cast<uint8_t>(48 + i % 24), 80, i));
        map.addSample(i * 0.125, s);
    }
    CMidiSample s;
    double r = 0;
    for (auto _ : state) {
        map.getSample(r, s);
        // Three or four lookups fall between two entries (0.125 / 0.0371 is about 3.4).
        r += 0.0371;
        if (r > map.getRhythmDur())
            r = 0;
    }
    benchmark::DoNotOptimize(s);
}
BENCHMARK(BM_SampleMapGetSample)->Arg(100)->Arg(10000);

// A template of n tones: mostly quarters and eighths, some chords and triplets.
void BM_Transcription(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    // A fixed seed gives the same template on every run, which keeps timings comparable.
    std::mt19937 rng(5);
    std::vector<double> startSec, endSec;
    std::vector<int> pitch;
    double t = 0;
    for (int k = 0; k < n; k++) {
        const int r = static_cast<int>(rng() % 10);
        // Of ten draws, one keeps t (a chord), two add a triplet eighth (1/6 s), four an eighth
        // and three a quarter.
        t += r == 0 ? 0.0 : (r < 3 ? 1.0 / 6 : (r < 7 ? 0.25 : 0.5)); // seconds at 2 s per whole note
        // Starts come 0 to 40 ms late, so the tones of a chord may be out of order in time.
        startSec.push_back(t + 0.01 * (rng() % 5));
        // After a triplet step the next tone can start before this end, up to 33 ms early.
        endSec.push_back(t + 0.2);
        pitch.push_back(55 + static_cast<int>(rng() % 20));
    }
    const CTempoMap map;
    CQuantSettings quant;
    quant.m_nRaster = 16;
    quant.m_nChordWindowMs = 0;
    std::vector<double> startR, endR;
    std::vector<rational> qStart, qEnd;
    std::vector<CMusicChord> chords;
    for (auto _ : state) {
        // Each step feeds the next: rhythm times, then quantised times, then chords.
        convertToneTimesToRhythmT(startSec, endSec, map, startR, endR);
        quantizeToneRhythmTimes(startSec, endSec, startR, endR, nullptr, CMusicTime(), rational(0, 1), quant, qStart,
                                qEnd);
        createChords(qStart, qEnd, pitch, nullptr, CMusicTime(), rational(0, 1), CMusicKey(), CAlteration(), chords);
    }
    state.counters["chords"] = static_cast<double>(chords.size());
}
BENCHMARK(BM_Transcription)->Arg(200)->Arg(2000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
