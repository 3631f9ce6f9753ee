// Transcription of tones into chords and rests: quantisation, triplets,
// chord groups, rests, ties across bar lines.
#include "Alteration.h"
#include "MusicKey.h"
#include "MusicTime.h"
#include "QuantSettings.h"
#include "TempoMap.h"
#include "Transcription.h"

#include <gtest/gtest.h>

#include <random>
#include <sstream>

namespace {

// One token per chord: [~]value[.][t](r|:midi,midi)[=p/q][~][[][]]
std::string describe(const std::vector<CMusicChord>& chords)
{
    // A value is the denominator of the note length, so "2.:72~ ~2:72 4r" reads as a dotted half
    // tied to a half, then a quarter rest. Comparing such strings checks values, flags, pitches
    // and order at once.
    std::ostringstream out;
    for (size_t i = 0; i < chords.size(); i++) {
        const CMusicChord& c = chords[i];
        if (i > 0)
            out << ' ';
        if (c.m_nFlags & CMusicChord::FLAG_TIE_PREV)
            out << '~';
        out << c.m_nValue;
        if (c.m_nFlags & CMusicChord::FLAG_DOT)
            out << '.';
        if (c.m_nFlags & CMusicChord::FLAG_TRIPLET)
            out << 't';
        if (c.isRest()) {
            out << 'r';
        } else {
            out << ':';
            // Notes are printed in stored order, not sorted by pitch, so the order within a chord
            // is part of what a test compares.
            for (size_t k = 0; k < c.m_notes.size(); k++)
                out << (k ? "," : "") << c.m_notes[k].getMidiNr();
        }
        // An explicit duration replaces the one that the value would give: "32tr=1/96" is written
        // as a triplet 32nd, normally 1/48, but lasts 1/96.
        if (c.m_nFlags & CMusicChord::FLAG_EXPLICIT)
            out << '=' << c.m_explicitDur.getP() << '/' << c.m_explicitDur.getQ();
        if (c.m_nFlags & CMusicChord::FLAG_TIE_NEXT)
            out << '~';
        if (c.m_nFlags & CMusicChord::FLAG_TRIPLET_START)
            out << '[';
        if (c.m_nFlags & CMusicChord::FLAG_TRIPLET_END)
            out << ']';
    }
    return out.str();
}

rational R(int p, int q)
{
    return rational(p, q);
}

CQuantSettings quant(int nRaster, int nMinRest, int nTriplets, int nWindowMs)
{
    // The raster and the smallest rest are denominators too: 8 stands for eighths. A smallest rest
    // of 0 means that no gap is kept as a rest, and a chord window of 0 keeps close starts apart.
    CQuantSettings q;
    q.m_nRaster = static_cast<unsigned char>(nRaster);
    q.m_nMinRest = static_cast<unsigned char>(nMinRest);
    q.m_nTriplets = static_cast<unsigned char>(nTriplets);
    q.m_nChordWindowMs = static_cast<short>(nWindowMs);
    return q;
}

// Quantises tones given in rhythm time at 2 s per whole note.
void quantize(const std::vector<double>& startR, const std::vector<double>& endR, const CQuantSettings& q,
              const CMusicTime& time, rational offset, std::vector<rational>& qStart, std::vector<rational>& qEnd,
              const std::vector<CToneScoreSettings>* pTones = nullptr)
{
    // The chord window is in milliseconds, so the quantiser gets the times in seconds besides the
    // rhythm times. Both lists must describe the same tones; at 2 s per whole note, starts 0.02
    // apart are 40 ms apart.
    std::vector<double> startSec, endSec;
    for (double r : startR)
        startSec.push_back(2 * r);
    for (double r : endR)
        endSec.push_back(2 * r);
    quantizeToneRhythmTimes(startSec, endSec, startR, endR, pTones, time, offset, q, qStart, qEnd);
}

} // namespace

TEST(Transcription, QuantisationCases)
{
    struct Case
    {
        const char* szWhat;
        std::vector<double> startR, endR;
        CQuantSettings q;
        CMusicTime time;
        rational offset;
        std::vector<rational> qStart, qEnd;
    };
    const CMusicTime T44, T58(5, 8);
    // Times count from the beginning of the music, while the raster lies on the bar, which began
    // one up-beat earlier. With the up-beat 1/12, the end 0.25 is at 1/3 in the bar, goes to 1/4
    // on the quarter raster and comes back as 1/4 - 1/12 = 1/6. With chord window 0, 0.02 would
    // fall on 0 in eighths, but on the finer 1/32 raster it is 0.64 steps and becomes 1/32. In 5/8
    // a quarter raster does not divide the bar, so eighths are used and 0.3 becomes 1/4.
    const Case cases[] = {
        {"2.4 rasters round down", {0.30}, {0.5}, quant(8, 8, 0, 0), T44, R(0, 1), {R(1, 4)}, {R(1, 2)}},
        {"2.5 rasters round up", {0.3125}, {0.5}, quant(8, 8, 0, 0), T44, R(0, 1), {R(3, 8)}, {R(1, 2)}},
        {"eighth triplets",
         {0, 0.085, 0.165},
         {0.085, 0.165, 0.25},
         quant(8, 8, 1, 0),
         T44,
         R(0, 1),
         {R(0, 1), R(1, 12), R(1, 6)},
         {R(1, 12), R(1, 6), R(1, 4)}},
        {"an incomplete triplet falls back",
         {0, 0.085},
         {0.085, 0.25},
         quant(8, 8, 1, 0),
         T44,
         R(0, 1),
         {R(0, 1), R(1, 8)},
         {R(1, 8), R(1, 4)}},
        {"quarter triplets found from the eighth-triplet raster",
         {0, 0.1667, 0.3333},
         {0.16, 0.33, 0.5},
         quant(8, 8, 1, 0),
         T44,
         R(0, 1),
         {R(0, 1), R(1, 6), R(1, 3)},
         {R(1, 6), R(1, 3), R(1, 2)}},
        {"chord window 0 separates starts 40 ms apart",
         {0, 0.02},
         {0.5, 0.5},
         quant(8, 8, 0, 0),
         T44,
         R(0, 1),
         {R(0, 1), R(1, 32)},
         {R(1, 32), R(1, 2)}},
        {"chord window 50 makes them a chord",
         {0, 0.02},
         {0.5, 0.5},
         quant(8, 8, 0, 50),
         T44,
         R(0, 1),
         {R(0, 1), R(0, 1)},
         {R(1, 2), R(1, 2)}},
        {"a gap shorter than the smallest rest is filled",
         {0, 0.25},
         {0.1875, 0.5},
         quant(16, 8, 0, 0),
         T44,
         R(0, 1),
         {R(0, 1), R(1, 4)},
         {R(1, 4), R(1, 2)}},
        {"a gap of the smallest rest stays",
         {0, 0.25},
         {0.1875, 0.5},
         quant(16, 16, 0, 0),
         T44,
         R(0, 1),
         {R(0, 1), R(1, 4)},
         {R(3, 16), R(1, 2)}},
        {"no smallest rest: tones reach the next tone",
         {0, 0.5},
         {0.1, 0.6},
         quant(16, 0, 0, 0),
         T44,
         R(0, 1),
         {R(0, 1), R(1, 2)},
         {R(1, 2), R(1, 1)}},
        {"5/8 with raster 4 quantises on eighths without triplets",
         {0.3, 0.5},
         {0.5, 0.625},
         quant(4, 8, 1, 0),
         T58,
         R(0, 1),
         {R(1, 4), R(1, 2)},
         {R(1, 2), R(5, 8)}},
        {"5/8 allows sixteenth triplets",
         {0, 0.0417, 0.0833},
         {0.0417, 0.0833, 0.125},
         quant(16, 16, 1, 0),
         T58,
         R(0, 1),
         {R(0, 1), R(1, 24), R(1, 12)},
         {R(1, 24), R(1, 12), R(1, 8)}},
        {"an up-beat moves the raster", {0.1}, {0.25}, quant(8, 8, 0, 0), T44, R(1, 4), {R(1, 8)}, {R(1, 4)}},
        {"a rest up to the bar line", {0}, {0.25}, quant(8, 4, 0, 0), T44, R(0, 1), {R(0, 1)}, {R(1, 4)}},
        // A tone held at 0 by a triplet up-beat stays on its triplet position
        // instead of being quantised again for ever.
        {"a triplet up-beat", {0}, {0.25}, quant(4, 8, 1, 0), T44, R(1, 12), {R(0, 1)}, {R(1, 6)}},
        // A bar that needs a raster finer than 1/32 does not refine it further.
        {"starts 2 ms apart in 7/64",
         {0, 0.001},
         {0.1, 0.1},
         quant(8, 8, 0, 0),
         CMusicTime(7, 64),
         R(0, 1),
         {R(0, 1), R(0, 1)},
         {R(7, 64), R(7, 64)}},
    };
    for (const Case& c : cases) {
        std::vector<rational> qStart, qEnd;
        quantize(c.startR, c.endR, c.q, c.time, c.offset, qStart, qEnd);
        // Rationals are compared exactly, so a result has to be the very fraction and not just
        // close to it.
        EXPECT_EQ(qStart, c.qStart) << c.szWhat;
        EXPECT_EQ(qEnd, c.qEnd) << c.szWhat;
    }
}

TEST(Transcription, PerToneSettingsOverrideTheGlobalOnes)
{
    std::vector<CToneScoreSettings> tones(2);
    // Tone 1 now has a raster of halves: its start 0.4 is 0.8 halves and goes to 1/2. Without the
    // tone settings the global eighths apply, where 0.4 is 3.2 steps and goes to 3/8.
    tones[1].m_quant.m_nRaster = 2;
    std::vector<rational> qStart, qEnd;
    quantize({0, 0.4}, {0.2, 0.9}, quant(8, 8, 0, 0), CMusicTime(), R(0, 1), qStart, qEnd, &tones);
    EXPECT_EQ(qStart, (std::vector<rational>{R(0, 1), R(1, 2)}));
    quantize({0, 0.4}, {0.2, 0.9}, quant(8, 8, 0, 0), CMusicTime(), R(0, 1), qStart, qEnd, nullptr);
    EXPECT_EQ(qStart, (std::vector<rational>{R(0, 1), R(3, 8)}));
    // A tone's own triplet switch turns the triplet raster on for it alone.
    tones.assign(3, CToneScoreSettings());
    for (CToneScoreSettings& t : tones)
        t.m_quant.m_nTriplets = 1;
    // The global triplet switch is 0 here, so the positions 1/12 and 1/6 can come only from the
    // tones' own switches.
    quantize({0, 0.085, 0.165}, {0.085, 0.165, 0.25}, quant(8, 8, 0, 0), CMusicTime(), R(0, 1), qStart, qEnd, &tones);
    EXPECT_EQ(qStart, (std::vector<rational>{R(0, 1), R(1, 12), R(1, 6)}));
}

TEST(Transcription, WritingChordsAndRests)
{
    struct Case
    {
        const char* szWhat;
        std::vector<rational> qStart, qEnd;
        std::vector<int> pitch;
        CMusicTime time;
        rational offset;
        const char* szExpected;
    };
    const CMusicTime T44, T34(3, 4);
    // The writer fills the bars with rests before, between and after the tones. In the first case
    // the rests 2r 4r lead up to 3/4, the tone is cut at the bar line into two tied quarters, and
    // 4r 2r complete the second bar. An up-beat shortens the first bar: with 3/4 already gone, one
    // quarter fills it and no rest follows. The rest from 1/8 to 3/8 is written as two eighths, as
    // a quarter rest would not start on a multiple of its length.
    const Case cases[] = {
        {"a tone across the bar line is tied", {R(3, 4)}, {R(5, 4)}, {60}, T44, R(0, 1), "2r 4r 4:60~ ~4:60 4r 2r"},
        {"dotted half tied to an eighth", {R(0, 1)}, {R(7, 8)}, {60}, T44, R(0, 1), "2.:60~ ~8:60 8r"},
        {"no tones with an up-beat: the rests of the up-beat bar", {}, {}, {}, T44, R(1, 4), "4r 2r"},
        {"tones starting together form a chord",
         {R(0, 1), R(0, 1)},
         {R(1, 2), R(1, 2)},
         {64, 60},
         T44,
         R(0, 1),
         "2:64,60 2r"},
        {"of two notes on one step the first stays",
         {R(0, 1), R(0, 1)},
         {R(1, 2), R(1, 2)},
         {60, 61},
         T44,
         R(0, 1),
         "2:60 2r"},
        {"eighth triplets with their bracket",
         {R(0, 1), R(1, 12), R(1, 6)},
         {R(1, 12), R(1, 6), R(1, 4)},
         {60, 62, 64},
         T44,
         R(0, 1),
         "8t:60[ 8t:62 8t:64] 4r 2r"},
        {"quarter triplets",
         {R(0, 1), R(1, 6), R(1, 3)},
         {R(1, 6), R(1, 3), R(1, 2)},
         {60, 62, 64},
         T44,
         R(0, 1),
         "4t:60[ 4t:62 4t:64] 2r"},
        {"an up-beat quarter", {R(0, 1)}, {R(1, 4)}, {67}, T44, R(3, 4), "4:67"},
        {"an up-beat of one eighth then a full bar",
         {R(0, 1), R(1, 8)},
         {R(1, 8), R(9, 8)},
         {60, 62},
         T44,
         R(7, 8),
         "8:60 1:62"},
        {"3/4: a tone of five quarters", {R(0, 1)}, {R(5, 4)}, {72}, T34, R(0, 1), "2.:72~ ~2:72 4r"},
        {"a rest between tones on its own raster",
         {R(0, 1), R(3, 8)},
         {R(1, 8), R(1, 2)},
         {60, 62},
         T44,
         R(0, 1),
         "8:60 8r 8r 8:62 2r"},
    };
    for (const Case& c : cases) {
        std::vector<CMusicChord> chords(3); // replaced
        createChords(c.qStart, c.qEnd, c.pitch, nullptr, c.time, c.offset, CMusicKey(), CAlteration(), chords);
        EXPECT_EQ(describe(chords), c.szExpected) << c.szWhat;
    }
}

TEST(Transcription, NotesCarryTheirToneAndSpelling)
{
    std::vector<CToneScoreSettings> tones(3);
    // Spelling 1 asks for a sharp and -1 for a flat. Tone 1 keeps the default, so the same pitch
    // 70 can come out differently in the first two chords.
    tones[0].m_nSpelling = 1;
    tones[2].m_nSpelling = -1;
    std::vector<CMusicChord> chords;
    createChords({R(0, 1), R(1, 4), R(1, 2)}, {R(1, 4), R(1, 2), R(1, 1)}, {70, 70, 61}, &tones, CMusicTime(), R(0, 1),
                 CMusicKey(), CAlteration(), chords);
    // An ASSERT ends the test on a wrong count, before the loop indexes chords that do not exist.
    ASSERT_EQ(chords.size(), 3u);
    // Columns are step, alteration and tone index. Steps count white keys from 60 = C, so A is 65
    // and B is 66: pitch 70 is 65 raised or 66 lowered. The tone index leads from a written note
    // back to the tone it came from.
    const int EXPECTED[3][3] = {{65, 1, 0}, {66, -1, 1}, {61, -1, 2}}; // A sharp, B flat, D flat
    for (int i = 0; i < 3; i++) {
        ASSERT_EQ(chords[static_cast<size_t>(i)].m_notes.size(), 1u);
        const CMusicNote& n = chords[static_cast<size_t>(i)].m_notes[0];
        EXPECT_EQ(n.m_nStep, EXPECTED[i][0]) << i;
        EXPECT_EQ(n.m_nAlter, EXPECTED[i][1]) << i;
        EXPECT_EQ(n.m_nToneIndex, EXPECTED[i][2]) << i;
    }
}

TEST(Transcription, RestAndChordSequences)
{
    struct Case
    {
        const char* szWhat;
        // Selects the function under test: 0 for createRestSequence, 1 for createRestSequenceEx, 2
        // for createChordSequence.
        int nKind;
        CMusicTime time;
        rational offset, from, to;
        const char* szExpected;
    };
    // The span from 1/48 to 1/2 starts off the 1/32 raster, so a rest of 1/96 first reaches 1/32;
    // then 32r, 16r, 8r and 4r lead to 1/16, 1/8, 1/4 and 1/2. In the other direction, 13/48
    // leaves 1/48 after a quarter, which is just a triplet 32nd. With the up-beat 1/4, the tone
    // from 1/2 to 5/4 lies at 3/4 to 3/2 in bar positions, hence a quarter up to the bar line and
    // a half after it.
    const Case cases[] = {
        {"rests start on multiples of their length", 0, CMusicTime(), R(0, 1), R(1, 4), R(1, 1), "4r 2r"},
        {"rests over bars of 3/4", 0, CMusicTime(3, 4), R(0, 1), R(0, 1), R(2, 1), "2r 4r 2r 4r 2r"},
        {"nothing for an empty span", 0, CMusicTime(), R(0, 1), R(1, 2), R(1, 2), ""},
        {"gap rests on the 1/32 raster", 1, CMusicTime(), R(0, 1), R(1, 48), R(1, 2), "32tr=1/96 32r 16r 8r 4r"},
        {"a gap inside one 1/32", 1, CMusicTime(), R(0, 1), R(1, 96), R(1, 48), "32tr=1/96"},
        {"a gap with a ragged end", 1, CMusicTime(), R(0, 1), R(0, 1), R(13, 48), "4r 32tr"},
        {"a triplet duration", 2, CMusicTime(), R(0, 1), R(0, 1), R(1, 12), "8t:60"},
        {"a triplet duration no value writes", 2, CMusicTime(), R(0, 1), R(0, 1), R(5, 96), "16t:60=5/96"},
        {"pieces stop at bar lines", 2, CMusicTime(), R(1, 4), R(1, 2), R(5, 4), "4:60~ ~2:60"},
        {"a piece shorter than 1/32", 2, CMusicTime(), R(0, 1), R(0, 1), R(3, 64), "32:60~ ~32:60=1/64"},
        {"a ragged end", 2, CMusicTime(), R(0, 1), R(0, 1), R(17, 64), "4:60~ ~32:60=1/64"},
    };
    for (const Case& c : cases) {
        std::vector<CMusicChord> chords;
        CMusicChord chord;
        // Step 60 without alteration is MIDI pitch 60, the number in the expected strings.
        chord.m_notes.push_back(CMusicNote(60, 0, 0));
        chord.m_nFlags = CMusicChord::FLAG_TRIPLET_START; // not copied into the pieces
        if (c.nKind == 0)
            createRestSequence(c.time, c.offset, c.from, c.to, chords);
        else if (c.nKind == 1)
            createRestSequenceEx(c.time, c.offset, c.from, c.to, chords);
        else
            createChordSequence(c.time, c.offset, c.from, c.to, chord, chords);
        EXPECT_EQ(describe(chords), c.szExpected) << c.szWhat;
        // The pieces must add up to the span exactly, explicit durations included. For 1/48 to 1/2
        // that is 1/96 + 1/32 + 1/16 + 1/8 + 1/4 = 23/48. An empty span must add up to 0.
        rational total(0, 1);
        for (const CMusicChord& ch : chords)
            total += ch.getRhythmDur(true);
        EXPECT_EQ(total, c.to > c.from ? c.to - c.from : R(0, 1)) << c.szWhat;
    }
}

TEST(Transcription, FromSecondsThroughTheTempoMap)
{
    CTempoMap map;
    map.setFromRhythmT({0, 1}, {2.0, 1.0}); // the second bar twice as fast
    // Slightly uneven playing: the first bar lasts 2 s and the second 1 s. The start at 0.49 s is
    // 0.245 whole notes, or 3.92 sixteenths, and becomes 1/4; the start at 2.26 s is 1 + 0.26 =
    // 1.26 and becomes 5/4.
    const std::vector<double> startSec{0.02, 0.49, 1.01, 2.0, 2.26}, endSec{0.5, 0.98, 1.97, 2.24, 3.0};
    std::vector<double> startR, endR;
    convertToneTimesToRhythmT(startSec, endSec, map, startR, endR);
    EXPECT_DOUBLE_EQ(startR[3], 1.0);
    // 3 s is 1 s past the tempo change at 2 s, and at 1 s per whole note that gives 1 + 1 = 2.
    EXPECT_DOUBLE_EQ(endR[4], 2.0);
    CQuantSettings q = quant(16, 8, 1, 0);
    std::vector<rational> qStart, qEnd;
    // The seconds go in along with the converted rhythm times, which come from the same tones in
    // the same order.
    quantizeToneRhythmTimes(startSec, endSec, startR, endR, nullptr, CMusicTime(), R(0, 1), q, qStart, qEnd);
    std::vector<CMusicChord> chords;
    createChords(qStart, qEnd, {60, 62, 64, 65, 67}, nullptr, CMusicTime(), R(0, 1), CMusicKey(1, false), CAlteration(),
                 chords);
    EXPECT_EQ(describe(chords), "4:60 4:62 2:64 4:65 2.:67");
}

TEST(TranscriptionDeath, WrongInputIsFatal)
{
    std::vector<double> a{0}, b{0, 1};
    std::vector<rational> qs, qe;
    std::vector<CMusicChord> chords;
    CTempoMap map;
    EXPECT_EXIT(convertToneTimesToRhythmT(a, b, map, a, b), ::testing::ExitedWithCode(1), "Invalid vector sizes");
    EXPECT_EXIT(quantizeToneRhythmTimes(a, a, a, b, nullptr, CMusicTime(), R(0, 1), CQuantSettings(), qs, qe),
                ::testing::ExitedWithCode(1), "Invalid vector sizes");
    // An up-beat must be shorter than one bar: 1/1 in 4/4 is refused here, and the negative one
    // below as well, while 0 is allowed.
    EXPECT_EXIT(quantizeToneRhythmTimes(a, a, a, a, nullptr, CMusicTime(), R(1, 1), CQuantSettings(), qs, qe),
                ::testing::ExitedWithCode(1), "Invalid time upbeat");
    EXPECT_EXIT(createChords({}, {}, {}, nullptr, CMusicTime(3, 4), R(-1, 4), CMusicKey(), CAlteration(), chords),
                ::testing::ExitedWithCode(1), "Invalid time upbeat");
}

// Whatever the tones and settings: the transcription ends, the notation
// fills whole bars without crossing bar lines, ties and triplet brackets pair
// up, and every tone's first note stands where the tone was quantised.
TEST(Transcription, RandomTonesGiveConsistentNotation)
{
    // The fixed seed makes a failing run repeatable, and the run number in the message tells which
    // one it was.
    std::mt19937 rng(20240611);
    const CMusicTime TIMES[] = {CMusicTime(4, 4),  CMusicTime(3, 4), CMusicTime(2, 4), CMusicTime(6, 8),
                                CMusicTime(5, 8),  CMusicTime(7, 8), CMusicTime(2, 2), CMusicTime(3, 8),
                                CMusicTime(12, 8), CMusicTime(7, 16)};
    const int RASTERS[] = {1, 2, 4, 8, 16, 32};
    const int RESTS[] = {0, 1, 2, 4, 8, 16, 32};
    const int WINDOWS[] = {0, 30, 10000};
    // Gives a number from 0 to n - 1, so n must not be 0.
    auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    std::uniform_real_distribution<double> unit(0.0, 1.0);

    for (int nRun = 0; nRun < 400; nRun++) {
        const CMusicTime time = TIMES[pick(10)];
        const rational bar = time.getRhythmDur();
        // The bar's length in sixteenths, for example 7 * 16 / 8 = 14 for 7/8. Picking the up-beat
        // below that number keeps it shorter than the bar, as the quantiser demands.
        const int nSixteenths = bar.getP() * 16 / bar.getQ();
        const rational offset = rational(pick(nSixteenths), 16);
        const CQuantSettings q = quant(RASTERS[pick(6)], RESTS[pick(7)], pick(2), WINDOWS[pick(3)]);
        // This can be 0, so runs without a single tone are covered too.
        const int n = pick(30);
        std::vector<double> startR, endR, startSec, endSec;
        std::vector<int> pitch;
        std::vector<CToneScoreSettings> tones(static_cast<size_t>(n));
        double t = unit(rng);
        for (int k = 0; k < n; k++) {
            const double u = unit(rng);
            // About one tone in five starts together with the one before, some follow within 0.01
            // whole notes, and the rest come up to 0.6 later, with small steps more frequent. The
            // time never falls, so the starts are sorted, which the order checks below build on.
            t += u < 0.2 ? 0.0 : (u < 0.35 ? 0.01 * unit(rng) : 0.6 * unit(rng) * unit(rng));
            startR.push_back(t);
            endR.push_back(t + 0.02 + 0.8 * unit(rng) * unit(rng));
            pitch.push_back(40 + pick(40));
            // About a quarter of the tones get their own raster, triplet switch and spelling; they
            // take effect only in the runs where the tone list is passed on.
            if (pick(4) == 0) {
                tones[static_cast<size_t>(k)].m_quant.m_nRaster = static_cast<unsigned char>(RASTERS[pick(6)]);
                tones[static_cast<size_t>(k)].m_quant.m_nTriplets = static_cast<unsigned char>(pick(2));
                tones[static_cast<size_t>(k)].m_nSpelling = static_cast<short>(pick(3) - 1);
            }
        }
        for (double r : startR)
            startSec.push_back(2 * r);
        for (double r : endR)
            endSec.push_back(2 * r);
        const bool bTones = pick(2) == 0;
        std::vector<rational> qStart, qEnd;
        quantizeToneRhythmTimes(startSec, endSec, startR, endR, bTones ? &tones : nullptr, time, offset, q, qStart,
                                qEnd);
        std::vector<CMusicChord> chords;
        createChords(qStart, qEnd, pitch, bTones ? &tones : nullptr, time, offset, CMusicKey(pick(13) - 6, false),
                     CAlteration(), chords);

        const std::string sInfo = "run " + std::to_string(nRun) + ": " + describe(chords);
        for (int k = 0; k + 1 < n; k++) {
            // Quantising may join starts but must not swap them.
            ASSERT_LE(qStart[static_cast<size_t>(k)], qStart[static_cast<size_t>(k + 1)]) << sInfo;
            if (qStart[static_cast<size_t>(k)] != qStart[static_cast<size_t>(k + 1)]) {
                // Tones either share a start or do not overlap: the earlier one ends by the start
                // of the next. The notation is one row of chords and could not show anything else.
                ASSERT_LE(qEnd[static_cast<size_t>(k)], qStart[static_cast<size_t>(k + 1)]) << sInfo;
            }
        }
        // -1 marks a tone whose note has not been seen; positions count up from 0, so it cannot be
        // a real one.
        std::vector<rational> firstNoteAt(static_cast<size_t>(n), rational(-1, 1));
        rational pos(0, 1);
        bool bBracketOpen = false;
        for (const CMusicChord& c : chords) {
            // A value from 1 to 32 that shares no bit with itself minus one is a power of two: 8 &
            // 7 is 0, but 6 & 5 is 4.
            ASSERT_TRUE(c.m_nValue >= 1 && c.m_nValue <= 32 && (c.m_nValue & (c.m_nValue - 1)) == 0) << sInfo;
            const rational end = pos + c.getRhythmDur(true);
            // A chord without length would leave the position where it is and hide a fault in the
            // sums.
            ASSERT_GT(end, pos) << sInfo;
            // No chord crosses a bar line.
            const rational barIdx = rational(static_cast<int>(std::floor(((offset + pos) / bar).getD())), 1);
            // The chord must end by the end of the bar it starts in. In 4/4 with up-beat 3/4,
            // position 1/4 is the start of bar 1, so offset + end may reach 2.
            ASSERT_LE(offset + end, (barIdx + rational(1, 1)) * bar) << sInfo;
            // A tone cut into tied pieces appears in several chords; the first one counts, as the
            // later pieces start after the tone does.
            for (const CMusicNote& note : c.m_notes)
                if (firstNoteAt[static_cast<size_t>(note.m_nToneIndex)] == rational(-1, 1))
                    firstNoteAt[static_cast<size_t>(note.m_nToneIndex)] = pos;
            if (c.m_nFlags & CMusicChord::FLAG_TRIPLET_START) {
                // Brackets must not nest. The start flag is handled before the end flag, so a
                // chord that carries both counts as a complete bracket.
                ASSERT_FALSE(bBracketOpen) << sInfo;
                bBracketOpen = true;
            }
            if (c.m_nFlags & CMusicChord::FLAG_TRIPLET_END) {
                ASSERT_TRUE(bBracketOpen) << sInfo;
                bBracketOpen = false;
            }
            pos = end;
        }
        ASSERT_FALSE(bBracketOpen) << sInfo;
        // The notation ends on a bar line.
        ASSERT_EQ(((offset + pos) / bar).getQ(), 1) << sInfo;
        for (int k = 0; k < n; k++)
            if (firstNoteAt[static_cast<size_t>(k)] != rational(-1, 1)) {
                // Tones without a note are skipped: when two tones of a chord fall on one step,
                // just the first is written.
                ASSERT_EQ(firstNoteAt[static_cast<size_t>(k)], qStart[static_cast<size_t>(k)])
                    << sInfo << " tone " << k;
            }
        // The ties are consistent already.
        std::vector<CMusicChord> repaired = chords;
        // Works on a copy, so that a tie flag the repair adds or removes shows up as a difference
        // between the two descriptions.
        CMusicChord::makeConsistTies(repaired);
        ASSERT_EQ(describe(repaired), describe(chords)) << sInfo;
    }
}
