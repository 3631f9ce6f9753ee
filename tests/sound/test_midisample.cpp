// The MIDI channel-state model: states, notes, maps and their stored forms.
#include "../document/MusicArchiveTools.h"
#include "MidiMetrConfig.h"
#include "MidiSample.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// Builds a state that differs from the default only in notes and program, so volume, expression,
// pan, tuning and bend keep the values checked in DefaultStateAndItsStoredBytes. The program is
// narrowed to one byte.
CMidiSample stateWith(std::initializer_list<CMidiSampleNote> notes, int nProgram = 0)
{
    CMidiSample s;
    s.m_notes = notes;
    s.m_nProgram = static_cast<uint8_t>(nProgram);
    return s;
}

// Reduces a state to its keys, for checks where velocities and ids do not matter.
std::vector<int> keysOf(const CMidiSample& s)
{
    std::vector<int> keys;
    s.getNoteVec(keys);
    return keys;
}

} // namespace

// The defaults are pinned twice, as fields and as bytes. Changing one also changes the stored form
// of a new map, so the byte string in StoredBytesOfTheDefaultMapAndRoundTrip has to follow.
// Numbers are stored low byte first: the bend 8192 is 0x2000 and appears as 00 20.
TEST(MidiSample, DefaultStateAndItsStoredBytes)
{
    CMidiSample s;
    EXPECT_EQ(s.m_nVolume, 80);
    EXPECT_EQ(s.m_nExpr, 127);
    EXPECT_EQ(s.m_nPan, 64);
    EXPECT_EQ(s.m_fTuning, 0.0f);
    EXPECT_EQ(s.m_nBendRange, 2);
    EXPECT_EQ(s.m_nBend, 8192);
    EXPECT_EQ(s.m_nProgram, 0);
    EXPECT_TRUE(s.m_notes.empty());
    // uint16 version, volume, expression, pan, float tuning, bend range,
    // uint16 bend, program, int32 note count.
    EXPECT_EQ(toHex(storeRecord(s)), "01 00 50 7f 40 00 00 00 00 02 00 20 00 00 00 00 00");
}

TEST(MidiSample, StoredFormWithNotesRoundTrips)
{
    CMidiSample s = stateWith({CMidiSampleNote(60, 100, 7), CMidiSampleNote(64, 90, 8)}, 73);
    s.m_fTuning = -0.25f;
    s.m_nBend = 1000;
    const QByteArray bytes = storeRecord(s);
    // The fixed part of a state is 17 bytes long, so the notes start at offset 17. Each takes 7
    // bytes: a version byte, key, velocity and a four-byte id. The first reads 01, 3c (60), 64
    // (100), then 7.
    EXPECT_EQ(toHex(bytes.mid(17)), "01 3c 64 07 00 00 00 01 40 5a 08 00 00 00");
    // The tuning follows the two version bytes and three single bytes, hence offset 5. The float
    // -0.25 is 0xBE800000, stored low byte first.
    EXPECT_EQ(toHex(bytes.mid(5, 4)), "00 00 80 be");
    CMidiSample back;
    EXPECT_EQ(loadRecord(bytes, back), QDataStream::Ok);
    EXPECT_EQ(back, s);

    CMidiSampleNote note(1, 2, 3);
    EXPECT_EQ(toHex(storeRecord(note)), "01 01 02 03 00 00 00");
}

TEST(MidiSample, EqualityAndNaNTuning)
{
    CMidiSample a, b;
    EXPECT_EQ(a, b);
    b.m_nPan = 63;
    EXPECT_NE(a, b);
    b = a;
    b.m_notes.push_back(CMidiSampleNote());
    EXPECT_NE(a, b);
    a.m_notes.push_back(CMidiSampleNote(60, 80, 1));
    EXPECT_NE(a, b) << "another id is another stroke";
    CMidiSample n;
    n.m_fTuning = std::numeric_limits<float>::quiet_NaN();
    // NaN compares unequal to itself, so a state with such a tuning is not even equal to itself.
    // AddSampleAppendsReplacesAndMerges shows the consequence for maps.
    EXPECT_NE(n, n);
}

TEST(MidiSample, CompleteNoteVectorsBothWays)
{
    const CMidiSample s =
        stateWith({CMidiSampleNote(64, 90, 2), CMidiSampleNote(60, 100, 1), CMidiSampleNote(64, 70, 3)});
    // The vector starts with a stray 5 to show that old content is discarded: afterwards there are
    // 128 entries, one per key, and vels[0] is 0.
    std::vector<int> vels{5}, ids;
    s.getComplNoteVec(vels, ids);
    ASSERT_EQ(vels.size(), 128u);
    ASSERT_EQ(ids.size(), 128u);
    EXPECT_EQ(vels[60], 100);
    EXPECT_EQ(ids[60], 1);
    EXPECT_EQ(vels[64], 70) << "a later note of the same key wins";
    EXPECT_EQ(ids[64], 3);
    EXPECT_EQ(vels[0], 0);

    CMidiSample t;
    vels.assign(128, 0);
    ids.assign(128, 0);
    vels[72] = 50;
    ids[72] = 9;
    vels[48] = 0x140; // stored as its low byte
    ids[48] = 4;
    t.setComplNoteVec(vels, ids);
    // Keys with velocity 0 produce no note, and the notes come out in ascending key order although
    // 72 was filled in before 48. Of 0x140 only the low byte 0x40, that is 64, is kept.
    ASSERT_EQ(t.m_notes.size(), 2u);
    EXPECT_EQ(t.m_notes[0], CMidiSampleNote(48, 0x40, 4));
    EXPECT_EQ(t.m_notes[1], CMidiSampleNote(72, 50, 9));
}

TEST(MidiSample, MetronomeRows)
{
    struct Case
    {
        int k0, v0, k1, v1;
        std::vector<CMidiSampleNote> expected;
    };
    // A key of -1 gives no note, and the two notes are ordered by key even if the row names the
    // higher one first. When both name key 37, with velocities 60 and 90, a single note with 90
    // remains.
    const Case cases[] = {
        {81, 80, 37, 70, {CMidiSampleNote(37, 70, 5), CMidiSampleNote(81, 80, 5)}},
        {37, 60, 37, 90, {CMidiSampleNote(37, 90, 5)}},
        {-1, 80, 37, 80, {CMidiSampleNote(37, 80, 5)}},
        {42, 80, -1, 80, {CMidiSampleNote(42, 80, 5)}},
        {-1, 80, -1, 80, {}},
    };
    for (const Case& c : cases) {
        CMidiMetrConfig conf;
        conf.m_nKey[1][0] = c.k0;
        conf.m_nVel[1][0] = c.v0;
        conf.m_nKey[1][1] = c.k1;
        conf.m_nVel[1][1] = c.v1;
        // The note put in beforehand must be gone afterwards: the call replaces the notes instead
        // of adding to them.
        CMidiSample s = stateWith({CMidiSampleNote(1, 1, 1)});
        s.setNoteFromMetrConf(conf, 1, 5);
        EXPECT_EQ(s.m_notes, c.expected) << c.k0 << "/" << c.k1;
    }
    CMidiSample first;
    first.setNoteFromMetrConf(CMidiMetrConfig(), 0, 0);
    EXPECT_EQ(keysOf(first), (std::vector<int>{37, 81}));
}

TEST(MidiSample, LoudnessChanges)
{
    struct Case
    {
        double dFactor;
        bool bFlag;
        int nVolIn, nExprIn, nVelIn;
        int nVol, nVel;
    };
    // Volume and expression are merged into the volume, and expression ends at 127: 127 with
    // expression 64 becomes volume 64. What exceeds 127 goes into the velocities only if the flag
    // is set: 80 times 2 is 160, so the volume stops at 127 and velocity 80 is scaled by 160/127
    // to 101. A negative factor gives volume 0, and velocities also stop at 127.
    const Case cases[] = {
        {1.5, true, 80, 127, 80, 120, 80}, {2.0, true, 80, 127, 80, 127, 101}, {2.0, false, 80, 127, 80, 127, 80},
        {1.0, true, 127, 64, 80, 64, 80},  {-1.0, true, 80, 127, 80, 0, 80},   {4.0, true, 127, 127, 100, 127, 127},
    };
    for (const Case& c : cases) {
        CMidiSample s = stateWith({CMidiSampleNote(60, static_cast<uint8_t>(c.nVelIn), 1)});
        s.m_nVolume = static_cast<uint8_t>(c.nVolIn);
        s.m_nExpr = static_cast<uint8_t>(c.nExprIn);
        s.adaptVolExprVel(c.dFactor, c.bFlag);
        EXPECT_EQ(s.m_nVolume, c.nVol) << c.dFactor;
        EXPECT_EQ(s.m_nExpr, 127) << c.dFactor;
        EXPECT_EQ(s.m_notes[0].m_nVel, c.nVel) << c.dFactor;
    }
    CMidiSample s = stateWith({CMidiSampleNote(60, 80, 1), CMidiSampleNote(62, 1, 2)});
    EXPECT_DOUBLE_EQ(s.getVolExprF(), 80.0 / 127.0);
    // The flag decides whether notes that fall to velocity 0 are removed. Here 80 becomes 32,
    // while 1 becomes 0.4, rounds to 0 and its note disappears. The next call passes false and so
    // keeps its note at velocity 0.
    s.adaptVel(0.4, true);
    EXPECT_EQ(keysOf(s), (std::vector<int>{60}));
    EXPECT_EQ(s.m_notes[0].m_nVel, 32);
    s.adaptVel(0.0, false);
    EXPECT_EQ(s.m_notes.size(), 1u);
    EXPECT_EQ(s.m_notes[0].m_nVel, 0);
    s.adaptVel(0.0, true);
    EXPECT_TRUE(s.m_notes.empty());
    s = stateWith({CMidiSampleNote(60, 0, 1), CMidiSampleNote(61, 3, 2), CMidiSampleNote(62, 0, 3)});
    s.removeVel0();
    EXPECT_EQ(keysOf(s), (std::vector<int>{61}));
    // 3 times 200 is 600, which is limited to 127.
    s.adaptVel(200, false);
    EXPECT_EQ(s.m_notes[0].m_nVel, 127);
}

TEST(MidiSample, TranspositionStaysInsideMidi)
{
    struct Case
    {
        int nKey, nSemi, nExpected;
    };
    // A key that leaves 0 to 127 is moved back by whole octaves, so its pitch class survives: 120
    // + 13 is 133 and becomes 121, 64 - 70 is -6 and becomes 6.
    for (const Case& c :
         {Case{120, 13, 121}, Case{5, -12, 5}, Case{60, 7, 67}, Case{127, 1, 116}, Case{0, -1, 11}, Case{64, -70, 6}}) {
        CMidiSample s = stateWith({CMidiSampleNote(static_cast<uint8_t>(c.nKey), 80, 1)});
        s.transpose(c.nSemi);
        EXPECT_EQ(s.m_notes[0].m_nKey, c.nExpected) << c.nKey << " by " << c.nSemi;
    }
}

TEST(MidiSampleMap, NewMapAndLookup)
{
    CMidiSampleMap map;
    // A map is never empty: a new or cleared one holds the default state at time 0, so a lookup
    // has an entry to fall back on.
    EXPECT_EQ(map.getNumEntries(), 1);
    EXPECT_EQ(map.getEntryRhythmT(0), 0.0);
    EXPECT_EQ(map.getEntrySample(0), CMidiSample());
    EXPECT_EQ(map.getRhythmDur(), 0.0);
    EXPECT_EQ(map.getChordDepth(), 0);
    EXPECT_EQ(map.getMostUsedInstr(), 0);

    const CMidiSample s1 = stateWith({CMidiSampleNote(60, 80, 1)});
    const CMidiSample s2 = stateWith({CMidiSampleNote(60, 80, 1), CMidiSampleNote(67, 80, 2)});
    map.addSample(1.0, s1);
    map.addSample(2.0, s2);
    CMidiSample s;
    // An entry is in force from its own time until the next one. Times before 0 give the first
    // entry, and times after the last entry keep giving the last.
    for (auto [t, expected] :
         {std::pair{-3.0, CMidiSample()}, {0.5, CMidiSample()}, {1.0, s1}, {1.99, s1}, {2.0, s2}, {50.0, s2}}) {
        map.getSample(t, s);
        EXPECT_EQ(s, expected) << t;
    }
    // The duration is the time of the last entry; how long that state lasts is not part of it.
    EXPECT_EQ(map.getRhythmDur(), 2.0);
    EXPECT_EQ(map.getChordDepth(), 2);
    map.clear();
    EXPECT_EQ(map.getNumEntries(), 1);
}

TEST(MidiSampleMap, AddSampleAppendsReplacesAndMerges)
{
    const CMidiSample s1 = stateWith({CMidiSampleNote(60, 80, 1)});
    const CMidiSample s2 = stateWith({CMidiSampleNote(62, 80, 2)});
    CMidiSampleMap map;
    map.addSample(1.0, s1);
    map.addSample(0.5, s2); // before the last entry: ignored
    ASSERT_EQ(map.getNumEntries(), 2);
    EXPECT_EQ(map.getEntrySample(1), s1);
    map.addSample(3.0, s1); // the same state again: no entry
    EXPECT_EQ(map.getNumEntries(), 2);
    map.addSample(1.0, s2); // at the last time: replaced
    ASSERT_EQ(map.getNumEntries(), 2);
    EXPECT_EQ(map.getEntrySample(1), s2);
    // Replacing the entry at 1.0 makes it equal to its predecessor at 0, so it is dropped to keep
    // neighbouring entries different.
    map.addSample(1.0, CMidiSample()); // now equal to the entry before: removed
    EXPECT_EQ(map.getNumEntries(), 1);
    map.addSample(0.0, s1); // the first entry itself is replaced, never removed
    ASSERT_EQ(map.getNumEntries(), 1);
    EXPECT_EQ(map.getEntrySample(0), s1);
    CMidiSample nan = s1;
    nan.m_fTuning = std::numeric_limits<float>::quiet_NaN();
    map.addSample(2.0, nan);
    // Two NaN states in a row are both kept, because the merge relies on equality. The entries are
    // now at 0, 2 and 3.
    map.addSample(3.0, nan);
    EXPECT_EQ(map.getNumEntries(), 3) << "a NaN tuning never merges";
}

TEST(MidiSampleMap, MostUsedInstrumentAndTransposition)
{
    CMidiSampleMap map;
    // An entry counts for the time up to the next one, and only while it has notes. Program 5
    // sounds from 0 to 1, program 7 from 3 to 4 and program 3 from 4 to 5; the silent stretch of
    // program 7 from 1 to 3 adds nothing.
    map.addSample(0.0, stateWith({CMidiSampleNote(60, 80, 1)}, 5));
    map.addSample(1.0, stateWith({}, 7));
    map.addSample(3.0, stateWith({CMidiSampleNote(60, 80, 2)}, 7));
    map.addSample(4.0, stateWith({CMidiSampleNote(60, 80, 3)}, 3));
    map.addSample(5.0, stateWith({CMidiSampleNote(61, 80, 4)}, 9)); // the last entry does not count
    EXPECT_EQ(map.getMostUsedInstr(), 3) << "programs 3, 5 and 7 sound 1 each: the lowest wins";
    map.addSample(6.0, stateWith({}, 9));
    EXPECT_EQ(map.getMostUsedInstr(), 3);
    // Program 9 now covers 5 to 9 but sounds only from 5 to 6. If silence counted, it would win
    // with 4.
    map.addSample(9.0, stateWith({}, 0));
    EXPECT_EQ(map.getMostUsedInstr(), 3) << "silent states do not count";

    CMidiSampleMap onlyLast;
    onlyLast.addSample(2.0, stateWith({CMidiSampleNote(60, 80, 1)}, 40));
    // The only sounding entry is the last one and has no length, so the result is program 0.
    EXPECT_EQ(onlyLast.getMostUsedInstr(), 0);

    // Key 61 lands exactly on 0, while 60 would become -1 and is raised an octave to 11.
    map.transpose(-61);
    CMidiSample s;
    map.getEntrySample(4, s);
    EXPECT_EQ(s.m_notes[0].m_nKey, 0);
    map.getEntrySample(0, s);
    EXPECT_EQ(s.m_notes[0].m_nKey, 11);
}

TEST(MidiSampleMap, StoredBytesOfTheDefaultMapAndRoundTrip)
{
    CMidiSampleMap map;
    // The layout is a four-byte version, a count with the times as doubles, then a count with the
    // states. The last 17 bytes are the default state.
    EXPECT_EQ(toHex(storeRecord(map)), "01 00 00 00 01 00 00 00 00 00 00 00 00 00 00 00 "
                                       "01 00 00 00 01 00 50 7f 40 00 00 00 00 02 00 20 00 00 00 00 00");
    map.addSample(0.75, stateWith({CMidiSampleNote(60, 80, 1), CMidiSampleNote(64, 81, 2)}, 19));
    map.addSample(2.5, stateWith({}, 19));
    CMidiSampleMap back;
    // The target already has an entry at 1.0, so the check of three entries proves that loading
    // replaces the old content.
    back.addSample(1.0, stateWith({CMidiSampleNote(1, 1, 1)}));
    EXPECT_EQ(loadRecord(storeRecord(map), back), QDataStream::Ok);
    ASSERT_EQ(back.getNumEntries(), 3);
    for (int i = 0; i < 3; i++) {
        EXPECT_EQ(back.getEntryRhythmT(i), map.getEntryRhythmT(i));
        EXPECT_EQ(back.getEntrySample(i), map.getEntrySample(i));
    }
}

TEST(MidiSampleMap, DamagedMapsAreReadFailures)
{
    // Writes the stored layout of a map by hand, since addSample would not accept falling times or
    // unequal counts. Key and program go into the first state only; the others stay at their
    // defaults.
    auto mapBytes = [](std::vector<double> times, int nStates, int nKey, int nProgram) {
        QByteArray bytes;
        QDataStream stream(&bytes, QIODevice::WriteOnly);
        CArchive ar(&stream, true, true);
        serInt32O(ar, 1);
        serializeVecDouble(ar, times);
        std::vector<CMidiSample> states(static_cast<size_t>(nStates));
        if (nStates > 0) {
            states[0].m_nProgram = static_cast<uint8_t>(nProgram);
            states[0].m_notes.push_back(CMidiSampleNote(static_cast<uint8_t>(nKey), 80, 1));
        }
        serializeVecSer(ar, states);
        return bytes;
    };
    struct Bad
    {
        QByteArray bytes;
        const char* szWhy;
    };
    const Bad bad[] = {
        {mapBytes({}, 0, 60, 0), "no entry"},
        {mapBytes({0, 1}, 1, 60, 0), "unequal lengths"},
        {mapBytes({0.5}, 1, 60, 0), "first entry not at 0"},
        {mapBytes({0, 2, 1}, 3, 60, 0), "falling times"},
        {mapBytes({0, std::nan("")}, 2, 60, 0), "time not a number"},
        {mapBytes({0}, 1, 200, 0), "key above 127"},
        {mapBytes({0}, 1, 60, 128), "program above 127"},
        {hexBytes("01000000 01000000 0000000000000000 ffffffff"), "negative count"},
    };
    for (const Bad& b : bad) {
        CMidiSampleMap map;
        map.addSample(1.0, stateWith({CMidiSampleNote(60, 80, 1)}));
        EXPECT_EQ(loadRecord(b.bytes, map), QDataStream::ReadCorruptData) << b.szWhy;
        CMidiSample s;
        // After a failed load the map must still answer a lookup and hold at least one entry.
        // Which entries it holds is left open here.
        map.getSample(5.0, s); // still usable
        EXPECT_GE(map.getNumEntries(), 1) << b.szWhy;
    }
}

TEST(MidiMetrConfig, DefaultsStoredFormAndComparison)
{
    CMidiMetrConfig conf;
    // Each row stores key and velocity in turn for its two notes: 37/80 and 81/80, then 37/80 and
    // -1/80. The -1 (ff ff ff ff) marks an unused note, as in MetronomeRows.
    EXPECT_EQ(toHex(storeRecord(conf)), "01 00 00 00 25 00 00 00 50 00 00 00 51 00 00 00 50 00 00 00 "
                                        "25 00 00 00 50 00 00 00 ff ff ff ff 50 00 00 00");
    CMidiMetrConfig other;
    other.m_nVel[1][1] = 81;
    EXPECT_NE(conf, other);
    other.m_nKey[0][1] = 42;
    CMidiMetrConfig back;
    EXPECT_EQ(loadRecord(storeRecord(other), back), QDataStream::Ok);
    EXPECT_EQ(back, other);
    EXPECT_NE(back, conf);
}
