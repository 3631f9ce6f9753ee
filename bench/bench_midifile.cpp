// Reading and analysing a large MIDI file: 16 tracks with 200 000 note events
// in all (note-ons and note-offs), and a crafted file with very many tracks.
#include "MidiLyricTab.h"
#include "MidiParser.h"
#include "MidiParserAnalysis.h"
#include "MidiSample.h"
#include "MusicKey.h"
#include "MusicTime.h"
#include "TempoMap.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <initializer_list>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;

void putVarLen(Bytes& v, unsigned nValue)
{
    unsigned char buf[5];
    int n = 0;
    do {
        buf[n++] = static_cast<unsigned char>(nValue & 0x7F);
        nValue >>= 7;
    } while (nValue > 0);
    while (n-- > 0)
        v.push_back(static_cast<unsigned char>(buf[n] | (n > 0 ? 0x80 : 0)));
}

void put(Bytes& v, std::initializer_list<int> bytes)
{
    for (int b : bytes)
        v.push_back(static_cast<unsigned char>(b));
}

void putBE(Bytes& v, unsigned nValue, int nBytes)
{
    for (int i = nBytes - 1; i >= 0; --i)
        v.push_back(static_cast<unsigned char>(nValue >> (8 * i)));
}

void putMeta(Bytes& v, unsigned nDelta, int nType, const Bytes& payload)
{
    putVarLen(v, nDelta);
    v.push_back(0xFF);
    v.push_back(static_cast<unsigned char>(nType));
    putVarLen(v, unsigned(payload.size()));
    v.insert(v.end(), payload.begin(), payload.end());
}

void putTrack(Bytes& file, const Bytes& events)
{
    put(file, {'M', 'T', 'r', 'k'});
    putBE(file, unsigned(events.size() + 4), 4);
    file.insert(file.end(), events.begin(), events.end());
    put(file, {0x00, 0xFF, 0x2F, 0x00});
}

Bytes header(int nFormat, int nTracks, int nDivision)
{
    Bytes v = {'M', 'T', 'h', 'd', 0, 0, 0, 6};
    putBE(v, unsigned(nFormat), 2);
    putBE(v, unsigned(nTracks), 2);
    putBE(v, unsigned(nDivision), 2);
    return v;
}

// A format-1 file: a conductor track with tempo changes, then nTracks voices
// with names, programs, controllers, two-note chords in running status and,
// in the first voice, a lyric per chord. nNoteEvents counts ons and offs.
Bytes makeSong(int nTracks, int nNoteEvents)
{
    Bytes file = header(1, nTracks + 1, 480);
    Bytes conductor;
    putMeta(conductor, 0, 0x58, {3, 2, 24, 8});
    putMeta(conductor, 0, 0x59, {0xFE, 0});
    for (int i = 0; i < 200; ++i)
        putMeta(conductor, 480 * 12, 0x51, {0x07, static_cast<unsigned char>(0xA1 + i % 8), 0x20});
    putTrack(file, conductor);

    const int nChordsPerTrack = nNoteEvents / nTracks / 4;  // a chord: two ons, two offs
    for (int t = 0; t < nTracks; ++t) {
        Bytes ev;
        const std::string sName = "Stimme " + std::to_string(t % 5);
        putMeta(ev, 0, 0x03, Bytes(sName.begin(), sName.end()));
        const int nCh = t % 16;
        put(ev, {0x00, 0xC0 | nCh, t});
        put(ev, {0x00, 0xB0 | nCh, 7, 100});
        for (int c = 0; c < nChordsPerTrack; ++c) {
            const int nKey = 48 + (c * 7 + t) % 36;
            if (t == 0)
                putMeta(ev, 0, 0x05, {'l', 'a', static_cast<unsigned char>(c % 3 == 0 ? '-' : 'a')});
            put(ev, {0x00, 0x90 | nCh, nKey, 90});
            put(ev, {0x00, nKey + 4, 80});  // running status
            putVarLen(ev, 110);
            put(ev, {nKey, 0x00});  // velocity 0: a note-off
            put(ev, {0x00, nKey + 4, 0x00});
            putVarLen(ev, 10);
            put(ev, {0xE0 | nCh, 0, 64});  // a bend between chords
        }
        putTrack(file, ev);
    }
    return file;
}

// Everything the template import asks of a file.
void parseAndAnalyse(const QString& sPath, benchmark::State& state)
{
    CMidiParser parser;
    if (!parser.parse(sPath)) {
        state.SkipWithError(parser.getLastError().toStdString().c_str());
        return;
    }
    CMidiParserAnalysis analysis(&parser);
    CMusicTime time;
    analysis.getTime(time);
    CMusicKey key;
    analysis.getKey(key);
    CTempoMap tempoMap;
    analysis.createTempoMap(tempoMap, 0.75);
    std::vector<QString> vNames;
    std::vector<int> vChannels, vTracks;
    std::vector<CMidiSampleMap> vMaps;
    std::vector<CMidiLyricTab> vLyrics;
    analysis.createVoices(vNames, vChannels, vMaps, vLyrics, &vTracks, 0.75);
    benchmark::DoNotOptimize(vMaps.data());
    state.counters["events"] = parser.getNumTotalEvents();
    state.counters["voices"] = double(vNames.size());
}

QString writeTemp(const QTemporaryDir& dir, const Bytes& bytes)
{
    const QString sPath = dir.filePath("bench.mid");
    QFile f(sPath);
    if (f.open(QIODevice::WriteOnly))
        f.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size()));
    return sPath;
}

void BM_ParseAndAnalyse(benchmark::State& state)
{
    QTemporaryDir dir;
    const Bytes bytes = makeSong(16, int(state.range(0)));
    const QString sPath = writeTemp(dir, bytes);
    for (auto _ : state)
        parseAndAnalyse(sPath, state);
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

// A crafted file with the most tracks a header can declare, ten events each:
// merging them into one chain must not cost events x tracks.
void BM_ManyTracks(benchmark::State& state)
{
    const int nTracks = int(state.range(0));
    Bytes file = header(1, nTracks, 96);
    for (int t = 0; t < nTracks; ++t) {
        Bytes ev;
        for (int i = 0; i < 5; ++i)
            put(ev, {0x00, 0x90, 60 + i, 90, 0x01, 0x80, 60 + i, 0});
        putTrack(file, ev);
    }
    QTemporaryDir dir;
    const QString sPath = writeTemp(dir, file);
    for (auto _ : state)
        parseAndAnalyse(sPath, state);
}
BENCHMARK(BM_ManyTracks)->Arg(65535)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
