// The score library through its binding: loading a large choral score (four
// parts, 400 bars, lyrics, a repeat), writing it as MIDI, reading one voice's
// notation, and the whole template import of it.
#include "MusicChord.h"
#include "MusicTime.h"
#include "SpecImport.h"
#include "Tonaris.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <vector>

namespace {

// Four parts of 400 bars of quarter notes in 4/4 with a lyric on every note
// and a repeat over the first 16 bars.
QByteArray choralScore()
{
    QByteArray xml = "<score-partwise><part-list>";
    const char* const NAMES[] = {"Sopran", "Alt", "Tenor", "Bass"};
    for (int p = 0; p < 4; ++p)
        xml += "<score-part id='P" + QByteArray::number(p) + "'><part-name>" + NAMES[p] + "</part-name></score-part>";
    xml += "</part-list>";
    for (int p = 0; p < 4; ++p) {
        xml += "<part id='P" + QByteArray::number(p) + "'>";
        for (int m = 0; m < 400; ++m) {
            xml += "<measure number='" + QByteArray::number(m + 1) + "'>";
            // Only the first bar carries attributes, since in MusicXML they hold until changed.
            // With 4 divisions to a quarter, a duration of 4 below is one quarter note, and four
            // of them fill the 4/4 bar.
            if (m == 0)
                xml += "<attributes><divisions>4</divisions><key><fifths>2</fifths></key><time><beats>4</beats>"
                       "<beat-type>4</beat-type></time><clef><sign>G</sign><line>2</line></clef></attributes>";
            // The step moves on by one with each note, bar and part: the first bar of part 0 is C
            // D E F, that of part 1 is D E F G. The integer division puts parts 0 and 1 in octave
            // 4, parts 2 and 3 in octave 3.
            for (int n = 0; n < 4; ++n)
                xml += QByteArray("<note><pitch><step>") + "CDEFGAB"[(m + n + p) % 7] + "</step><octave>" +
                       QByteArray::number(4 - p / 2) +
                       "</octave></pitch><duration>4</duration><voice>1</voice>"
                       "<type>quarter</type><lyric><syllabic>single</syllabic><text>la</text></lyric></note>";
            // Index 15 is bar 16. No forward repeat is written, so the backward one returns to the
            // start of the piece.
            if (m == 15)
                xml += "<barline location='right'><repeat direction='backward'/></barline>";
            xml += "</measure>";
        }
        xml += "</part>";
    }
    return xml + "</score-partwise>";
}

// The member order matters: both paths are initialised from dir, so it must be declared before
// them. It is also destroyed last, removing the directory with its files.
struct Env
{
    QTemporaryDir dir;
    QString sScore = dir.filePath(QStringLiteral("choral.mir"));
    QString sMidi = dir.filePath(QStringLiteral("choral.mid"));
    CTonaris tonaris;
    Env()
    {
        // The file is flushed and closed when f goes out of scope at the end of the constructor,
        // so the score must not be loaded in here.
        QFile f(sScore);
        if (f.open(QIODevice::WriteOnly))
            f.write(choralScore());
        tonaris.init(QStringLiteral(SORVANTA_MODULE_DIR));
    }
};

// Built on the first call and then shared by all benchmarks of the process, so the loaded score
// carries over from one to the next.
Env& env()
{
    static Env e;
    return e;
}

void BM_LoadScore(benchmark::State& state)
{
    // Calling env() ahead of the loop keeps writing the score and initialising the library out of
    // the timing.
    CTonaris* pTonaris = &env().tonaris;
    for (auto _ : state)
        benchmark::DoNotOptimize(pTonaris->loadMirFile(env().sScore));
}
BENCHMARK(BM_LoadScore)->Unit(benchmark::kMillisecond);

void BM_WriteMidi(benchmark::State& state)
{
    CTonaris* pTonaris = &env().tonaris;
    // Loaded here, untimed, so that this benchmark also works when a filter runs it alone.
    pTonaris->loadMirFile(env().sScore);
    for (auto _ : state)
        benchmark::DoNotOptimize(pTonaris->saveAsMidi(env().sMidi));
}
BENCHMARK(BM_WriteMidi)->Unit(benchmark::kMillisecond);

void BM_CompleteVoiceScore(benchmark::State& state)
{
    CTonaris* pTonaris = &env().tonaris;
    pTonaris->loadMirFile(env().sScore);
    std::vector<CMusicChord> chords;
    for (auto _ : state) {
        pTonaris->buildCompleteVoiceScore(1, 1, CMusicTime(4, 4), rational(0, 1), chords, nullptr, nullptr, nullptr,
                                          nullptr);
        benchmark::DoNotOptimize(chords.data());
    }
}
BENCHMARK(BM_CompleteVoiceScore)->Unit(benchmark::kMillisecond);

void BM_ImportScore(benchmark::State& state)
{
    // The result is dropped; the call only makes sure that the set-up is done before timing
    // starts.
    env();
    for (auto _ : state) {
        // A new importer each round, so its construction and destruction are timed too.
        CSpecImport imp(&env().tonaris);
        benchmark::DoNotOptimize(imp.doImport(env().sScore, 1, CTonarisFlags()));
    }
}
BENCHMARK(BM_ImportScore)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // Takes the library's own options, such as the filter, out of the arguments, so it must come
    // before the run.
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
