// Analysis of a parsed MIDI file: track names and channels, key, metre, tempo map.
#include "ErrDeath.h"
#include "MidiParser.h"
#include "MidiParserAnalysis.h"
#include "MusicKey.h"
#include "MusicTime.h"
#include "TempoMap.h"
#include "test_midifile_builder.h"

#include <gtest/gtest.h>

#include <memory>

using smf::Bytes;
using smf::Track;

namespace {

// A parser and its analysis over a file built in the test.
struct Analysed
{
    // Declared before the analysis that is given its address: members are destroyed in reverse
    // order, so the parser goes last.
    CMidiParser parser;
    std::unique_ptr<CMidiParserAnalysis> pAnalysis;

    // A constructor cannot use the ASSERT macros, which return from the function. A file that
    // fails to parse therefore leaves pAnalysis null, and building the analysis on it would end
    // the process.
    explicit Analysed(const Bytes& bytes)
    {
        EXPECT_TRUE(parser.parseBuffer(bytes)) << parser.getLastError().toStdString();
        if (parser.isValidParsed())
            pAnalysis = std::make_unique<CMidiParserAnalysis>(&parser);
    }
    // Needs a file that parsed, since pAnalysis is dereferenced unchecked; the table tests assert
    // it first.
    CMidiParserAnalysis& a() { return *pAnalysis; }
};

using Segments = std::vector<std::pair<double, double>>; // (start rhythm time, s per whole note)

// The pairs are compared exactly, so both the number of segments and their values count.
Segments segments(const CTempoMap& map)
{
    Segments v;
    for (int i = 0; i < map.getNumSegments(); ++i)
        v.emplace_back(map.getStartRhythmT()[size_t(i)], map.getTempo()[size_t(i)]);
    return v;
}

} // namespace

TEST(MidiParserAnalysis, TempoMaps)
{
    struct Case
    {
        const char* pName;
        std::vector<Track> vTracks;
        int nDivision;
        double dOffset;
        Segments expected;
    };
    const Track notes = Track().noteOn(0, 0, 60).noteOff(480, 0, 60).end();
    // Rhythm time counts whole notes, so at division 480 one unit is 1920 ticks. A tempo of 750000
    // microseconds per quarter at tick 960 starts at 0.5 and lasts 4 * 0.75 = 3.0 s per whole
    // note. A count-in shifts later tempi but not the first segment: with 0.5, the tempo at tick
    // 480 moves from 0.25 to 0.75. Until the first tempo event the default of 2.0 holds, unless
    // that event is at tick 0.
    const std::vector<Case> cases = {
        {"no tempo event", {notes}, 480, 0.0, {{0.0, 2.0}}},
        {"no tempo event, count-in", {notes}, 480, 1.0, {{0.0, 2.0}}},
        {"one tempo at 0", {Track().tempo(0, 1000000).end()}, 480, 0.0, {{0.0, 4.0}}},
        {"first tempo later, equal to default", {Track().tempo(960, 500000).end()}, 480, 0.0, {{0.0, 2.0}}},
        {"first tempo later, slower", {Track().tempo(960, 750000).end()}, 480, 0.0, {{0.0, 2.0}, {0.5, 3.0}}},
        {"count-in at the first tempo",
         {Track().tempo(0, 1000000).tempo(960, 500000).end()},
         480,
         2.0,
         {{0.0, 4.0}, {2.5, 2.0}}},
        {"count-in before a late first tempo",
         {Track().tempo(480, 1000000).end()},
         480,
         0.5,
         {{0.0, 2.0}, {0.75, 4.0}}},
        {"duplicates at tick 0: the first wins",
         {Track().tempo(0, 600000).tempo(0, 400000).end()},
         480,
         0.0,
         {{0.0, 2.4}}},
        {"duplicates at tick 0 in two tracks: track 0 wins",
         {Track().tempo(0, 600000).end(), Track().tempo(0, 400000).noteOn(0, 0, 60).end()},
         480,
         0.0,
         {{0.0, 2.4}}},
        {"repeated tempi merge",
         {Track().tempo(0, 500000).tempo(480, 500000).tempo(480, 250000).end()},
         480,
         0.0,
         {{0.0, 2.0}, {0.5, 1.0}}},
        {"tempo in a later track",
         {Track().noteOn(0, 0, 60).end(), Track().tempo(240, 1000000).end()},
         480,
         0.0,
         {{0.0, 2.0}, {0.125, 4.0}}},
        {"invalid tempi ignored",
         {Track()
              .meta(0, 0x51, {0, 0, 0})
              .meta(0, 0x51, {0x07, 0xA1})
              .meta(0, 0x51, {0x80, 0, 0})
              .tempo(96, 1000000)
              .end()},
         96,
         0.0,
         {{0.0, 2.0}, {0.25, 4.0}}},
    };
    for (const Case& c : cases) {
        // Format 0 holds a single track, so rows with more tracks are built as format 1.
        Analysed f(smf::file(c.vTracks.size() > 1 ? 1 : 0, c.nDivision, c.vTracks));
        ASSERT_TRUE(f.pAnalysis) << c.pName;
        // Starts with 3.0, which no row expects at time 0, so a value left over from before the
        // call would show.
        CTempoMap map(3.0);
        f.a().createTempoMap(map, c.dOffset);
        EXPECT_EQ(segments(map), c.expected) << c.pName;
    }
}

TEST(MidiParserAnalysis, TimeSignatureIsTheFirstValidOne)
{
    struct Case
    {
        const char* pName;
        std::vector<Track> vTracks;
        CMusicTime expected;
    };
    // The second payload byte is the power of two of the denominator: {6, 3, ...} is 6/8, and {1,
    // 6, ...} is 1/64, which is passed over. In the last row tick 5 of the second track comes
    // before tick 10 of the first.
    const std::vector<Case> cases = {
        {"none: 4/4", {Track().noteOn(0, 0, 60).end()}, CMusicTime(4, 4)},
        {"6/8", {Track().meta(0, 0x58, {6, 3, 24, 8}).end()}, CMusicTime(6, 8)},
        {"1/64 passed over, then 3/4",
         {Track().meta(0, 0x58, {1, 6, 24, 8}).meta(0, 0x58, {3, 2, 24, 8}).end()},
         CMusicTime(3, 4)},
        {"short payload passed over",
         {Track().meta(0, 0x58, {2, 1}).meta(10, 0x58, {5, 2, 24, 8}).end()},
         CMusicTime(5, 4)},
        {"later change not followed",
         {Track().meta(0, 0x58, {3, 2, 24, 8}).meta(96, 0x58, {2, 2, 24, 8}).end()},
         CMusicTime(3, 4)},
        {"earliest in time, not in track order",
         {Track().meta(10, 0x58, {2, 2, 24, 8}).end(), Track().meta(5, 0x58, {7, 3, 24, 8}).end()},
         CMusicTime(7, 8)},
    };
    for (const Case& c : cases) {
        Analysed f(smf::file(c.vTracks.size() > 1 ? 1 : 0, 96, c.vTracks));
        ASSERT_TRUE(f.pAnalysis) << c.pName;
        // No row expects 9/16, so getTime has to write its result even when the file has no time
        // signature.
        CMusicTime time(9, 16);
        f.a().getTime(time);
        EXPECT_EQ(time, c.expected) << c.pName;
    }
}

TEST(MidiParserAnalysis, KeyIsTheFirstValidOneClamped)
{
    struct Case
    {
        const char* pName;
        Track track;
        CMusicKey expected;
    };
    // The first payload byte is signed: 0xF9 is -7, clamped to -6, and 0xFE is -2. A second byte
    // of 1 means minor. The payload must be exactly two bytes long.
    const std::vector<Case> cases = {
        {"none: C major", Track().end(), CMusicKey(0, false)},
        {"7 sharps clamped", Track().meta(0, 0x59, {7, 0}).end(), CMusicKey(6, false)},
        {"7 flats clamped, minor", Track().meta(0, 0x59, {0xF9, 1}).end(), CMusicKey(-6, true)},
        {"3-byte payload ignored", Track().meta(0, 0x59, {2, 0, 0}).meta(0, 0x59, {0xFE, 1}).end(),
         CMusicKey(-2, true)},
        {"later change not followed", Track().meta(0, 0x59, {1, 0}).meta(96, 0x59, {3, 0}).end(), CMusicKey(1, false)},
    };
    for (const Case& c : cases) {
        Analysed f(smf::file(0, 96, {c.track}));
        ASSERT_TRUE(f.pAnalysis) << c.pName;
        // Again a value that no row expects, so the C major default has to be written too.
        CMusicKey key(4, true);
        f.a().getKey(key);
        EXPECT_EQ(key, c.expected) << c.pName;
    }
}

TEST(MidiParserAnalysis, TrackNamesAndMainChannels)
{
    Track t0, t1, t2, t3;
    t0.tempo(0, 500000).meta(0, 0x58, {4, 2, 24, 8}).end(); // meta events only
    // Status 0xC2 is a program change on channel 2. It lifts that channel to 11 events against the
    // 10 of channel 5.
    t1.text(0, 0x03, "").name("Später").ev(0, {0xC2, 1});
    for (int i = 0; i < 10; ++i)
        t1.noteOn(0, 5, 60).noteOn(0, 2, 60); // 10 each on channels 2 and 5, plus one program change
    t1.end();
    // Control change and channel pressure go to channel 7, pitch bend and key pressure to channel
    // 3: two events each without a single note, so other channel events count as well.
    t2.name("Bass").ev(0, {0xB7, 7, 100}).ev(0, {0xD7, 20}).ev(0, {0xE3, 0, 64}).ev(0, {0xA3, 60, 1}).end();
    // Written raw, with the delta time and the length of 4 by hand. The byte 0xE9 alone is not
    // valid UTF-8, so the name has to be read as Latin-1.
    t3.raw({0x00, 0xFF, 0x03, 0x04, 'A', 'l', 't', 0xE9}).noteOn(0, 0, 60).end(); // Latin-1 name
    Analysed f(smf::file(1, 96, {t0, t1, t2, t3}));
    ASSERT_TRUE(f.pAnalysis);

    EXPECT_EQ(f.a().getTrackName(0), "");
    EXPECT_EQ(f.a().getTrackName(1), ""); // the first name event counts, though empty
    EXPECT_EQ(f.a().getTrackName(2), "Bass");
    EXPECT_EQ(f.a().getTrackName(3), QString::fromUtf8("Alt\xC3\xA9"));

    // Filled with a wrong size and wrong values: the call has to reset the vector to 16 counts
    // instead of adding to it.
    std::vector<int> vCounts{1, 2, 3};
    f.a().countTrackChannelEvents(1, vCounts);
    std::vector<int> expected(16, 0);
    expected[2] = 11;
    expected[5] = 10;
    EXPECT_EQ(vCounts, expected);

    // Meta events belong to no channel, so a track with nothing else has none.
    EXPECT_EQ(f.a().getTrackChannel(0), -1);
    EXPECT_EQ(f.a().getTrackChannel(1), 2);
    EXPECT_EQ(f.a().getTrackChannel(2), 3); // ties of 2 events each on channels 3 and 7: the lowest
    EXPECT_EQ(f.a().getTrackChannel(3), 0);

    // Equal counts on 2 and 5 choose the lower channel.
    Track t;
    // Channel 5 comes first in every round, so taking the first channel seen would give 5.
    for (int i = 0; i < 10; ++i)
        t.noteOn(0, 5, 60).noteOn(0, 2, 60);
    Analysed g(smf::file(0, 96, {t.end()}));
    EXPECT_EQ(g.a().getTrackChannel(0), 2);
}

// GoogleTest runs suites whose names end in DeathTest before the others.
TEST(MidiParserAnalysisDeathTest, PreconditionsAreFatal)
{
    CMidiParser unparsed;
    EXPECT_ERR_DEATH(CMidiParserAnalysis a(&unparsed), "CMidiParserAnalysis::CMidiParserAnalysis - Not valid parsed");
    // With one track only index 0 is valid, so 1 and -1 test both edges.
    Analysed f(smf::file(0, 96, {Track().end()}));
    CTempoMap map;
    std::vector<int> v;
    EXPECT_ERR_DEATH(f.a().getTrackName(1), "CMidiParserAnalysis::getTrackName - Invalid track number");
    EXPECT_ERR_DEATH(f.a().countTrackChannelEvents(-1, v),
                     "CMidiParserAnalysis::countTrackChannelEvents - Invalid track number");
    EXPECT_ERR_DEATH(f.a().getTrackChannel(1), "CMidiParserAnalysis::getTrackChannel - Invalid track number");
    // An offset of 0.0 is allowed, as the tempo table shows; a negative one is fatal.
    EXPECT_ERR_DEATH(f.a().createTempoMap(map, -0.25),
                     "CMidiParserAnalysis::createTempoMap - Invalid rhythm-time offset");
}
