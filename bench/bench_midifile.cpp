// Reading and analysing a large MIDI file: 16 tracks with 200 000 note events
// in all (note-ons and note-offs), a crafted file with very many tracks, and
// the fuzz test's damaged files beside the sound ones they came from.
#include "../tests/import/test_midifile_builder.h"
#include "../tests/import/test_midifile_import.h"
#include "../tests/import/test_midifile_mutate.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <random>

namespace {

using smf::Bytes;
using smf::Track;

// A format-1 file: a conductor track with tempo changes, then nTracks voices
// with names, programs, controllers, two-note chords in running status and,
// in the first voice, a lyric per chord. nNoteEvents counts ons and offs.
Bytes makeSong(int nTracks, int nNoteEvents)
{
    std::vector<Track> vTracks(1);
    vTracks[0].meta(0, 0x58, {3, 2, 24, 8}).meta(0, 0x59, {0xFE, 0});
    for (int i = 0; i < 200; ++i)
        vTracks[0].tempo(480 * 12, 500000 + 1000 * unsigned(i % 8));
    vTracks[0].end();

    const int nChordsPerTrack = nNoteEvents / nTracks / 4; // a chord: two ons, two offs
    for (int t = 0; t < nTracks; ++t) {
        Track tr;
        const int nCh = t % 16;
        tr.name("Stimme " + std::to_string(t % 5)).ev(0, {0xC0 | nCh, t}).ev(0, {0xB0 | nCh, 7, 100});
        for (int c = 0; c < nChordsPerTrack; ++c) {
            const int nKey = 48 + (c * 7 + t) % 36;
            if (t == 0)
                tr.lyric(0, c % 3 == 0 ? "la-" : "laa");
            tr.ev(0, {0x90 | nCh, nKey, 90}).ev(0, {nKey + 4, 80}); // running status
            tr.ev(110, {nKey, 0}).ev(0, {nKey + 4, 0});             // velocity 0: note-offs
            tr.ev(10, {0xE0 | nCh, 0, 64});                         // a bend between chords
        }
        vTracks.push_back(tr.end());
    }
    return smf::file(1, 480, vTracks);
}

QString writeTemp(const QTemporaryDir& dir, const Bytes& bytes)
{
    const QString sPath = dir.filePath("bench.mid");
    QFile f(sPath);
    if (f.open(QIODevice::WriteOnly))
        f.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size()));
    return sPath;
}

// Reads the file and runs everything the template import asks of it.
void parseAndImport(const QString& sPath, benchmark::State& state)
{
    for (auto _ : state) {
        CMidiParser parser;
        if (!parser.parse(sPath)) {
            state.SkipWithError(parser.getLastError().toStdString().c_str());
            return;
        }
        MidiImport im;
        im.run(parser, 0.75);
        benchmark::DoNotOptimize(im.vMaps.data());
        state.counters["events"] = parser.getNumTotalEvents();
        state.counters["voices"] = double(im.vNames.size());
    }
}

void BM_ParseAndAnalyse(benchmark::State& state)
{
    QTemporaryDir dir;
    const Bytes bytes = makeSong(16, int(state.range(0)));
    parseAndImport(writeTemp(dir, bytes), state);
    state.counters["bytes"] = double(bytes.size());
}
BENCHMARK(BM_ParseAndAnalyse)->Arg(200000)->Arg(400000)->Unit(benchmark::kMillisecond);

void BM_ParseOnly(benchmark::State& state)
{
    const Bytes bytes = makeSong(16, int(state.range(0)));
    for (auto _ : state) {
        CMidiParser parser;
        benchmark::DoNotOptimize(parser.parseBuffer(bytes));
    }
}
BENCHMARK(BM_ParseOnly)->Arg(200000)->Unit(benchmark::kMillisecond);

// A crafted file with the most tracks a header can declare, ten notes events
// each at the same ticks: merging them into one chain must not cost events x tracks.
void BM_ManyTracks(benchmark::State& state)
{
    Track t;
    for (int i = 0; i < 5; ++i)
        t.noteOn(0, 0, 60 + i).ev(1, {0x80, 60 + i, 0});
    const std::vector<Track> vTracks(size_t(state.range(0)), t.end());
    QTemporaryDir dir;
    parseAndImport(writeTemp(dir, smf::file(1, 96, vTracks)), state);
}
BENCHMARK(BM_ManyTracks)->Arg(65535)->Unit(benchmark::kMillisecond);

// Reads a file and, when it is read, runs the template import on it, as the
// fuzz test does; whether it was read.
bool readFile(const Bytes& bytes)
{
    CMidiParser parser;
    if (!parser.parseBuffer(bytes))
        return false;
    MidiImport im;
    im.run(parser, 1.0);
    benchmark::DoNotOptimize(im.vMaps.data());
    return true;
}

// One file per iteration, the files in turn.
void readFiles(const std::vector<Bytes>& vFiles, benchmark::State& state)
{
    size_t i = 0;
    int nRead = 0;
    for (auto _ : state) {
        nRead += readFile(vFiles[i]) ? 1 : 0;
        i = (i + 1) % vFiles.size();
    }
    state.counters["read_share"] = double(nRead) / double(state.iterations());
}

// The fuzz test's files (its seed and number): the seeds with one to four
// random changes each.
std::vector<Bytes> fuzzFiles()
{
    const std::vector<Bytes> vSeeds = smf::seedFiles();
    std::mt19937 rng(20240611u);
    std::vector<Bytes> vFiles;
    for (int i = 0; i < 4000; ++i) {
        Bytes b = vSeeds[rng() % vSeeds.size()];
        const int nMutations = 1 + int(rng() % 4);
        for (int m = 0; m < nMutations; ++m)
            smf::mutate(b, rng);
        vFiles.push_back(b);
    }
    return vFiles;
}

// Goal: a few microseconds a damaged file, and no file near 5 ms, so that
// the fuzz test's thousands stay quick (BM_SlowestMutatedFile).
void BM_MutatedFile(benchmark::State& state)
{
    readFiles(fuzzFiles(), state);
}
BENCHMARK(BM_MutatedFile)->Unit(benchmark::kMicrosecond);

// The reference: the seeds unchanged.
void BM_SeedFile(benchmark::State& state)
{
    readFiles(smf::seedFiles(), state);
}
BENCHMARK(BM_SeedFile)->Unit(benchmark::kMicrosecond);

// All the fuzz test's files, each timed: the slowest of three rounds.
void BM_SlowestMutatedFile(benchmark::State& state)
{
    const std::vector<Bytes> vFiles = fuzzFiles();
    double dSlowestUs = 0.0;
    for (auto _ : state) {
        for (const Bytes& b : vFiles) {
            const auto t0 = std::chrono::steady_clock::now();
            readFile(b);
            dSlowestUs = std::max(
                dSlowestUs, std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count());
        }
    }
    state.counters["slowest_us"] = dSlowestUs;
}
BENCHMARK(BM_SlowestMutatedFile)->Iterations(3)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
