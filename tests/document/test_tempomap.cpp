// The tempo map between rhythm time (whole notes) and seconds.
#include "MusicArchiveTools.h"
#include "TempoMap.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

// Checks the map that turns positions in whole notes into seconds and back, with a tempo given as
// seconds per whole note. The tests build a map from parallel lists of segment starts and tempi,
// then compare the start times derived from them, the conversions in both directions and the tempo
// found at a position. The later tests store a map as bytes and read it back, feed in broken
// records that must leave a default map behind, and expect a fatal exit when a map is built from
// invalid values.
TEST(TempoMap, DefaultMapConvertsBothWays)
{
    const CTempoMap map;
    EXPECT_DOUBLE_EQ(map.rhythmT2Time(1.0), 2.0);
    EXPECT_DOUBLE_EQ(map.time2RhythmT(3.0), 1.5);
    EXPECT_DOUBLE_EQ(map.getTempoAtTime(100), 2.0);
    // Positions before the start are clamped to 0 in both directions instead of being
    // extrapolated.
    EXPECT_DOUBLE_EQ(map.rhythmT2Time(-0.5), 0.0);
    EXPECT_DOUBLE_EQ(map.time2RhythmT(-3), 0.0);
    EXPECT_EQ(map, CTempoMap(2.0));
}

TEST(TempoMap, SetFromRhythmTDropsAndMergesEntries)
{
    struct Case
    {
        std::vector<double> rhythmT, tempo;
        std::vector<double> starts, times, tempi;
    };
    // Each case lists the input, then the expected segment starts, start times and tempi. In the
    // third, the segment at 0.5 starts at 0.5 * 2 = 1 s and the one at 1.5 starts at 1 + 1 * 1 = 2
    // s.
    const Case cases[] = {
        // A second entry at one time is dropped; a repeated tempo merges.
        {{0, 1, 1, 2}, {2, 1, 3, 1}, {0, 1}, {0, 2}, {2, 1}},
        // An entry that goes back in time is dropped.
        {{0, 2, 1}, {2, 1, 3}, {0, 2}, {0, 4}, {2, 1}},
        {{0, 0.5, 1.5}, {2, 1, 4}, {0, 0.5, 1.5}, {0, 1, 2}, {2, 1, 4}},
        {{0}, {0.5}, {0}, {0}, {0.5}},
    };
    for (const Case& c : cases) {
        CTempoMap map;
        map.setFromRhythmT(c.rhythmT, c.tempo);
        EXPECT_EQ(map.getStartRhythmT(), c.starts) << "case " << (&c - cases);
        EXPECT_EQ(map.getStartTime(), c.times) << "case " << (&c - cases);
        EXPECT_EQ(map.getTempo(), c.tempi) << "case " << (&c - cases);
    }
    CTempoMap map;
    map.setFromRhythmT({0, 1, 1, 2}, {2, 1, 3, 1});
    // The last segment has no end: position 3 lies 2 whole notes past the start at 1, which is at
    // 2 s, so it comes at 2 + 2 * 1 = 4 s.
    EXPECT_DOUBLE_EQ(map.rhythmT2Time(3), 4.0);
    EXPECT_DOUBLE_EQ(map.time2RhythmT(4.0), 3.0);
    // A position exactly at a segment's start belongs to that segment.
    EXPECT_DOUBLE_EQ(map.getTempoAtRhythmT(1.0), 1.0);
    EXPECT_DOUBLE_EQ(map.getTempoAtTime(2.0), 1.0);
    EXPECT_DOUBLE_EQ(map.getTempoAtTime(1.999), 2.0);
}

TEST(TempoMap, ScaleTempoRecomputesStartTimes)
{
    CTempoMap map;
    map.setFromRhythmT({0, 1}, {2, 1});
    map.scaleTempo(2);
    // The extra parentheses are needed because the preprocessor would split the macro's argument
    // at the comma inside the braces. A tempo is a duration per whole note, so the factor 2 makes
    // the music slower; the second segment moves from 2 s to 4 s while its start in whole notes
    // stays at 1.
    EXPECT_EQ(map.getTempo(), (std::vector<double>{4, 2}));
    EXPECT_EQ(map.getStartTime(), (std::vector<double>{0, 4}));
    EXPECT_DOUBLE_EQ(map.rhythmT2Time(2), 6.0);
}

TEST(TempoMap, ConversionsAreInverseOverManySegments)
{
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> tempo(0.5, 5.0), step(0.05, 2.0), pos(-1.0, 40.0);
    std::vector<double> starts{0}, tempi{tempo(rng)};
    for (int i = 0; i < 40; i++) {
        // The smallest step, 0.05, keeps the starts strictly rising, so that no entry is dropped
        // as a repeated position.
        starts.push_back(starts.back() + step(rng));
        tempi.push_back(tempo(rng));
    }
    CTempoMap map;
    map.setFromRhythmT(starts, tempi);
    for (int i = 0; i < 1000; i++) {
        const double r = pos(rng);
        const double t = map.rhythmT2Time(r);
        // Positions are drawn from -1 on; a negative one becomes time 0 and comes back as 0, hence
        // the max.
        EXPECT_NEAR(map.time2RhythmT(t), std::max(r, 0.0), 1e-9);
        EXPECT_DOUBLE_EQ(map.getTempoAtTime(t), map.getTempoAtRhythmT(r)) << r;
    }
}

TEST(TempoMap, UnitAndTickConversions)
{
    // 120 quarters per minute are 0.5 s per quarter, and four quarters make 2 s per whole note.
    EXPECT_DOUBLE_EQ(quPerMin2sPerRhT(120), 2.0);
    EXPECT_DOUBLE_EQ(sPerRhT2quPerMin(2.0), 120);
    EXPECT_DOUBLE_EQ(quPerMin2usPerQu(120), 500000);
    EXPECT_DOUBLE_EQ(usPerQu2quPerMin(500000), 120);
    EXPECT_DOUBLE_EQ(sPerRhT2usPerQu(2.0), 500000);
    EXPECT_DOUBLE_EQ(usPerQu2sPerRhT(500000), 2.0);
    // The first argument is ticks per quarter, so a whole note has 4 * 480 = 1920 ticks and 960 of
    // them are 0.5.
    EXPECT_DOUBLE_EQ(tick2RhythmT(480, 960), 0.5);
    EXPECT_EQ(rhythmT2Tick(480, 0.5), 960);
    EXPECT_EQ(rhythmT2Tick(480, -0.5), -960);
    EXPECT_EQ(rhythmT2Tick(96, 1.0 / 768), 1); // half a tick rounds away from zero
}

TEST(TempoMap, StoredFormRoundTrip)
{
    CTempoMap map;
    map.setFromRhythmT({0, 1}, {2, 1});
    const QByteArray bytes = storeRecord(map);
    EXPECT_EQ(toHex(bytes.left(8)), "01 00 00 00 02 00 00 00");
    // A leading 32-bit number, then three lists (starts, times, tempi), each with a 4-byte count
    // and two 8-byte doubles: 4 + 3 * 20 = 64 bytes.
    EXPECT_EQ(bytes.size(), 4 + 3 * (4 + 16));
    CTempoMap back;
    EXPECT_EQ(loadRecord(bytes, back), QDataStream::Ok);
    EXPECT_EQ(back, map);
}

TEST(TempoMap, ReadingRefusesABrokenMap)
{
    const double NaN = std::numeric_limits<double>::quiet_NaN();
    const double INF = std::numeric_limits<double>::infinity();
    struct Bad
    {
        std::vector<double> starts, times, tempi;
        const char* szWhy;
    };
    const Bad bad[] = {
        {{}, {}, {}, "empty"},
        {{0, 1}, {0}, {2, 1}, "unequal lengths"},
        {{0.5}, {0}, {2}, "first start not at 0"},
        {{0}, {1}, {2}, "first time not at 0"},
        {{0, 2, 1}, {0, 4, 6}, {2, 1, 2}, "falling starts"},
        {{0, 1, 1}, {0, 2, 2}, {2, 1, 2}, "repeated start"},
        {{0}, {0}, {0}, "tempo 0"},
        {{0}, {0}, {-2}, "negative tempo"},
        {{0, 1}, {0, 2}, {2, NaN}, "tempo not a number"},
        {{0, INF}, {0, INF}, {2, 1}, "infinite start"},
        {{0}, {0}, {INF}, "infinite tempo"},
    };
    for (const Bad& b : bad) {
        QByteArray bytes;
        {
            // The inner block ends the archive and the stream before the bytes are read back.
            QDataStream stream(&bytes, QIODevice::WriteOnly);
            CArchive ar(&stream, true, true);
            serInt32O(ar, 1);
            std::vector<double> s = b.starts, t = b.times, p = b.tempi;
            serializeVecDouble(ar, s);
            serializeVecDouble(ar, t);
            serializeVecDouble(ar, p);
        }
        // Tempo 3 differs from the default 2, so the checks below notice if a refused record
        // leaves the old content in place: position 1.0 would then give 3 s instead of 2 s.
        CTempoMap map(3.0);
        EXPECT_EQ(loadRecord(bytes, map), QDataStream::ReadCorruptData) << b.szWhy;
        EXPECT_EQ(map, CTempoMap()) << b.szWhy;
        EXPECT_DOUBLE_EQ(map.rhythmT2Time(1.0), 2.0) << b.szWhy;
    }
}

TEST(TempoMapDeath, InvalidConstructionIsFatal)
{
    // The statement runs in a child process, which has to exit with code 1 and print a matching
    // message to stderr.
    EXPECT_EXIT(CTempoMap(0.0), ::testing::ExitedWithCode(1), "Invalid tempo value");
    EXPECT_EXIT(CTempoMap().setFromRhythmT({}, {}), ::testing::ExitedWithCode(1), "Invalid vector sizes");
    EXPECT_EXIT(CTempoMap().setFromRhythmT({0.5}, {2}), ::testing::ExitedWithCode(1), "must be 0.0");
    EXPECT_EXIT(CTempoMap().setFromRhythmT({0, 1}, {2, -1}), ::testing::ExitedWithCode(1), "Invalid tempo value");
}
