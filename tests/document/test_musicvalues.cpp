// Time signatures, keys, clefs, spelling preferences and written notes.
#include "Alteration.h"
#include "MusicArchiveTools.h"
#include "MusicClef.h"
#include "MusicKey.h"
#include "MusicNote.h"
#include "MusicTime.h"

#include <gtest/gtest.h>

// Pins down the small value types of written music: time signatures, keys, clefs, spelling
// preferences and notes. Keys count fifths, sharps positive and flats negative; notes count
// diatonic steps plus an alteration. The two meet in the spelling tests, where a key's accidental
// table and a CAlteration's notation table together turn a MIDI number into a note. Stored forms
// are compared byte by byte, and for the damaged records tried here the load reports
// ReadCorruptData and leaves a default object.
TEST(MusicTime, BarLengthTextAndStoredForm)
{
    CMusicTime t68(6, 8);
    EXPECT_EQ(t68.getRhythmDur(), rational(3, 4));
    EXPECT_EQ(t68.toString(), "6/8");
    EXPECT_NE(t68, CMusicTime());
    EXPECT_EQ(toHex(storeRecord(t68)), "01 00 00 00 06 00 00 00 08 00 00 00");

    CMusicTime back(2, 2);
    EXPECT_EQ(loadRecord(storeRecord(t68), back), QDataStream::Ok);
    EXPECT_EQ(back, t68);
}

// The records are 3/0, 0/4, -3/4, 65/1, 1/1025 and a denominator of 67108865. Besides zero and
// negative numbers, the reader therefore has to refuse oversized ones.
TEST(MusicTime, DamagedSignatureIsAReadFailure)
{
    for (const char* szHex :
         {"01000000 03000000 00000000", "01000000 00000000 04000000", "01000000 fdffffff 04000000",
          "01000000 41000000 01000000", "01000000 01000000 01040000", "01000000 01000000 01000004"}) {
        // 3/8 differs from the default, so the comparison below proves that a failed load resets
        // the object and does not leave the old signature standing.
        CMusicTime t(3, 8);
        EXPECT_EQ(loadRecord(hexBytes(szHex), t), QDataStream::ReadCorruptData) << szHex;
        EXPECT_EQ(t, CMusicTime()) << szHex;
    }
}

// A major key and its relative minor share one number of fifths, so 2 is D major or, with the
// minor flag, h-Moll. The names are German, where h is B natural.
TEST(MusicKey, Names)
{
    EXPECT_EQ(CMusicKey(2, true).getName(), "h-Moll");
    EXPECT_EQ(CMusicKey(-3, false).getName(), "Es-Dur");
    EXPECT_EQ(CMusicKey(6, false).getName(), "Fis-Dur");
    EXPECT_EQ(CMusicKey(-6, true).getName(), "es-Moll");
    EXPECT_EQ(CMusicKey::getKeyName(1), "G-Dur / e-Moll (1#)");
    // Without accidentals the count in brackets is replaced by words.
    EXPECT_EQ(CMusicKey::getKeyName(0), "C-Dur / a-Moll (kein Vorz.)");
    EXPECT_EQ(CMusicKey::getKeyTypeName(true), "Moll");
}

// limitKey keeps keys within -6 to 6, and a name for 7 is treated as a programming error that ends
// the process.
TEST(MusicKeyDeath, NameOutsideTheTableIsFatal)
{
    EXPECT_EXIT(CMusicKey::getKeyToneName(7, false), ::testing::ExitedWithCode(1), "Invalid key");
}

// A semitone equals seven fifths, taken modulo 12. From 3 by 25 semitones this gives 3 + 175 =
// 178, remainder 10, which is written as -2.
TEST(MusicKey, TranspositionAlongTheCircleOfFifths)
{
    struct Case
    {
        int nFifths, nSemi, nDir, nExpected;
    };
    // The direction matters only where 6 sharps and 6 flats name the same key: -1 up a semitone is
    // -6 or 6, whereas -1 up six semitones is 5 for all three directions. With direction 0, the
    // start 0 gives 6 and the start -1 gives -6. A shift of 0 with a direction still swaps 6 and
    // -6.
    const Case cases[] = {
        {0, 2, 0, 2},   {0, -2, 0, -2}, {0, 7, 0, 1},   {0, 6, 0, 6},   {0, -6, 0, 6},  {0, -6, -1, -6},
        {0, 6, 1, 6},   {-1, 6, 0, 5},  {-1, 6, -1, 5}, {-1, 6, 1, 5},  {-1, 1, 0, -6}, {-1, 1, 1, 6},
        {6, 0, -1, -6}, {-6, 0, 1, 6},  {-2, 4, 0, 2},  {4, -12, 0, 4}, {5, 1, 0, 0},   {3, 25, 0, -2},
    };
    for (const Case& c : cases) {
        CMusicKey key(c.nFifths, true);
        key.transpose(c.nSemi, c.nDir);
        EXPECT_EQ(key.m_nFifths, c.nExpected) << c.nFifths << " by " << c.nSemi << " dir " << c.nDir;
        EXPECT_TRUE(key.m_bMinor);
    }
}

// The table has one entry for each step from C to B. Two sharps raise F and C, so the entries 3
// and 0 are 1.
TEST(MusicKey, AccidentalTableLimitAndSignature)
{
    std::vector<int> tab;
    CMusicKey(-7, false).getAlterTab(tab);
    EXPECT_EQ(tab, std::vector<int>(7, -1));
    CMusicKey(2, false).getAlterTab(tab);
    EXPECT_EQ(tab, (std::vector<int>{1, 0, 0, 1, 0, 0, 0}));
    CMusicKey(-4, false).getAlterTab(tab);
    EXPECT_EQ(tab, (std::vector<int>{0, -1, -1, 0, 0, -1, -1}));

    // limitKey clamps and does not look for an enharmonic equivalent: 7 becomes 6, which is a
    // different key.
    for (auto [nIn, nOut] : {std::pair{-7, -6}, {7, 6}, {3, 3}, {-6, -6}}) {
        CMusicKey key(nIn, false);
        key.limitKey();
        EXPECT_EQ(key.m_nFifths, nOut);
    }

    QChar glyph;
    std::vector<int> positions;
    // Position 0 is the middle line and the accidentals keep their order of writing, so two flats
    // in the treble clef are B at 0 and E at 3.
    CMusicKey(-2, false).getDrawInfo(CMusicClef(0, 0), glyph, positions);
    EXPECT_EQ(glyph, QChar(0xF051));
    EXPECT_EQ(positions, (std::vector<int>{0, 3}));
    CMusicKey(3, false).getDrawInfo(CMusicClef(3, -1), glyph, positions); // the shift does not move it
    EXPECT_EQ(glyph, QChar(0xF053));
    EXPECT_EQ(positions, (std::vector<int>{2, -1, 3}));
    // In this clef the first sharp, F, is set at -2 and not an octave higher at 5, which would lie
    // outside the staff's outer lines at -4 and 4.
    CMusicKey(6, false).getDrawInfo(CMusicClef(2, 0), glyph, positions);
    EXPECT_EQ(positions, (std::vector<int>{-2, 2, -1, 3, 0, 4}));
    // The vector still holds six positions from the previous call, so the function must clear it
    // even when there is nothing to draw.
    CMusicKey().getDrawInfo(CMusicClef(), glyph, positions);
    EXPECT_EQ(glyph, QChar(0));
    EXPECT_TRUE(positions.empty());
}

TEST(MusicKey, StoredFormAndDamagedKeys)
{
    CMusicKey aMinor(0, true);
    // A four-byte 1 is followed by the fifths as a signed four-byte number and the minor flag as
    // one byte.
    EXPECT_EQ(toHex(storeRecord(aMinor)), "01 00 00 00 00 00 00 00 01");

    CMusicKey key;
    EXPECT_EQ(loadRecord(hexBytes("01000000 fdffffff 00"), key), QDataStream::Ok);
    EXPECT_EQ(key, CMusicKey(-3, false));
    // Seven accidentals are drawn as six; more cannot come from a sound file.
    EXPECT_EQ(loadRecord(hexBytes("01000000 07000000 00"), key), QDataStream::Ok);
    EXPECT_EQ(key.m_nFifths, 6);
    // The record also carries the minor flag, yet the key ends up as the default: a bad number
    // discards the whole record.
    EXPECT_EQ(loadRecord(hexBytes("01000000 08000000 01"), key), QDataStream::ReadCorruptData);
    EXPECT_EQ(key, CMusicKey());
}

// A position is the step minus the step on the middle line, which is 66, 60, 58 and 54 for types 0
// to 3. An octave shift moves that step by 7, so type 0 with shift 1 has 73 on the middle line.
TEST(MusicClef, StaffPositionsBothWays)
{
    struct Case
    {
        int nType, nOct, nStep, nPos;
    };
    const Case cases[] = {
        {3, 0, 54, 0}, {0, 1, 73, 0}, {0, 0, 60, -6},  {1, 0, 60, 0},
        {2, 0, 60, 2}, {3, 0, 60, 6}, {0, -1, 53, -6}, {0, 0, 64, -2},
    };
    for (const Case& c : cases) {
        const CMusicClef clef(c.nType, c.nOct);
        EXPECT_EQ(clef.getPitchLinePos(c.nStep), c.nPos) << c.nType << "/" << c.nOct;
        EXPECT_EQ(clef.getLinePosPitch(c.nPos), c.nStep) << c.nType << "/" << c.nOct;
    }
    // Runs through all twelve clefs and the full range of steps, because both directions must stay
    // exact inverses, also far outside the staff.
    for (int nType = 0; nType < 4; nType++)
        for (int nOct = -1; nOct <= 1; nOct++)
            for (int nStep = CMusicNote::MIN_STEP; nStep <= CMusicNote::MAX_STEP; nStep++) {
                const CMusicClef clef(nType, nOct);
                ASSERT_EQ(clef.getLinePosPitch(clef.getPitchLinePos(nStep)), nStep);
            }
}

TEST(MusicClef, SignsNamesAndStoredForm)
{
    QChar clefGlyph, octGlyph;
    // 99 is not an expected position, so an output the call leaves unwritten is noticed.
    int nClefPos = 99, nOctPos = 99;
    CMusicClef(3, -1).getDrawInfo(clefGlyph, nClefPos, octGlyph, nOctPos);
    EXPECT_EQ(clefGlyph, QChar(0xF045));
    EXPECT_EQ(nClefPos, 2);
    EXPECT_EQ(octGlyph, QChar(0xF048));
    EXPECT_EQ(nOctPos, -6);
    // Without an octave shift the second glyph is character 0 and its position is reset to 0,
    // replacing the values of the call before.
    CMusicClef(0, 0).getDrawInfo(clefGlyph, nClefPos, octGlyph, nOctPos);
    EXPECT_EQ(clefGlyph, QChar(0xF041));
    EXPECT_EQ(nClefPos, -2);
    EXPECT_EQ(octGlyph, QChar(0));
    EXPECT_EQ(nOctPos, 0);
    CMusicClef(1, 1).getDrawInfo(clefGlyph, nClefPos, octGlyph, nOctPos);
    EXPECT_EQ(clefGlyph, QChar(0xF043));
    EXPECT_EQ(nOctPos, 5);

    EXPECT_EQ(CMusicClef::getTypeName(0, false), "Violin");
    EXPECT_EQ(CMusicClef::getTypeName(3, true), "Bassschlüssel");
    EXPECT_EQ(CMusicClef::getOctName(-1), "bassa (nach unten)");

    CMusicClef tenorUp(2, 1);
    EXPECT_EQ(toHex(storeRecord(tenorUp)), "01 00 00 00 02 00 00 00 01 00 00 00");
    // Type 4, shift 2 and type -1 lie just outside the valid ranges 0 to 3 and -1 to 1.
    for (const char* szHex :
         {"01000000 04000000 00000000", "01000000 00000000 02000000", "01000000 ffffffff 00000000"}) {
        CMusicClef clef(3, 1);
        EXPECT_EQ(loadRecord(hexBytes(szHex), clef), QDataStream::ReadCorruptData) << szHex;
        EXPECT_EQ(clef, CMusicClef()) << szHex;
    }
}

// The same type 4 that counts as damaged data when loaded is fatal when a caller asks for its
// name.
TEST(MusicClefDeath, UnknownTypeNameIsFatal)
{
    EXPECT_EXIT(CMusicClef::getTypeName(4, true), ::testing::ExitedWithCode(1), "Invalid type");
}

// The notation table maps the twelve semitones from C to a step and an alteration, and the natural
// pitch of the step plus the alteration gives the index back. Index 3 is step 2 with -1, E flat,
// in the major preset and step 1, D sharp, after setMinor.
TEST(Alteration, PresetsNotationTableAndStoredForm)
{
    CAlteration major;
    std::vector<int> steps, alters;
    major.getNotationTab(steps, alters);
    EXPECT_EQ(steps, (std::vector<int>{0, 0, 1, 2, 2, 3, 3, 4, 4, 5, 6, 6}));
    EXPECT_EQ(alters, (std::vector<int>{0, 1, 0, -1, 0, 0, 1, 0, 1, 0, -1, 0}));

    CAlteration sharps;
    sharps.setMinor();
    sharps.getNotationTab(steps, alters);
    EXPECT_EQ(steps, (std::vector<int>{0, 0, 1, 1, 2, 3, 3, 4, 4, 5, 5, 6}));
    CAlteration flats;
    flats.setAllFlat();
    flats.getNotationTab(steps, alters);
    EXPECT_EQ(alters, (std::vector<int>{0, -1, 0, -1, 0, 0, -1, 0, -1, 0, -1, 0}));
    EXPECT_NE(major, flats);
    flats.setMajor();
    EXPECT_EQ(major, flats);

    // The five bytes after the leading number stand for the black keys in rising order, with 1 for
    // a sharp: C sharp, E flat, F sharp, G sharp, B flat.
    EXPECT_EQ(toHex(storeRecord(major)), "01 00 00 00 01 00 01 01 00");
    CAlteration back;
    // back begins with different choices, so that equality with sharps can only come from the
    // load.
    back.setAllFlat();
    EXPECT_EQ(loadRecord(storeRecord(sharps), back), QDataStream::Ok);
    EXPECT_EQ(back, sharps);
}

// The key signature takes precedence over the preference table. MIDI 71 is B in the table, but
// with six flats it becomes C flat, step 67 with -1; with six sharps 65 becomes E sharp.
TEST(MusicNote, SpellingMidiPitchesInKeys)
{
    struct Case
    {
        int nFifths;
        int nPreset;
        int nMidi;
        int nStep;
        int nAlter;
    };
    // nPreset: 0 major preset, 1 all sharp, -1 all flat.
    const Case cases[] = {
        {1, 0, 66, 63, 1}, {-1, 0, 70, 66, -1}, {0, 0, 61, 60, 1}, {0, 0, 63, 62, -1},  {0, 0, 70, 66, -1},
        {0, 1, 70, 65, 1}, {0, -1, 61, 61, -1}, {0, 0, 60, 60, 0}, {0, 0, 72, 67, 0},   {0, 0, 48, 53, 0},
        {2, 0, 66, 63, 1}, {-2, 0, 63, 62, -1}, {4, 0, 68, 64, 1}, {-6, 0, 71, 67, -1}, {6, 0, 65, 62, 1},
        {0, 0, 0, 25, 0},  {0, 0, 119, 94, 0},
    };
    for (const Case& c : cases) {
        const CMusicKey key(c.nFifths, false);
        CAlteration alter;
        if (c.nPreset > 0)
            alter.setAllSharp();
        else if (c.nPreset < 0)
            alter.setAllFlat();
        // Both tables are worked out beforehand and passed in, so they must belong to the same key
        // and preferences as the note being spelled.
        std::vector<int> keyTab, steps, alters;
        key.getAlterTab(keyTab);
        alter.getNotationTab(steps, alters);
        CMusicNote note;
        note.m_nToneIndex = 7;
        note.setFromMidiNr(key, keyTab, steps, alters, c.nMidi, nullptr);
        EXPECT_EQ(note.m_nStep, c.nStep) << "key " << c.nFifths << " midi " << c.nMidi;
        EXPECT_EQ(note.m_nAlter, c.nAlter) << "key " << c.nFifths << " midi " << c.nMidi;
        EXPECT_EQ(note.getMidiNr(), c.nMidi) << "key " << c.nFifths << " midi " << c.nMidi;
    }
}

// Steps beyond 25 to 94 are moved by octaves into the range, and the last argument receives the
// step before that. MIDI 120 is step 95 and folds to 88, while -2 is step 24 with a flat and folds
// to 31. The folded note sounds an octave away from the number given.
TEST(MusicNote, SpellingFoldsIntoTheValidRange)
{
    const CMusicKey key;
    CAlteration alter;
    std::vector<int> keyTab, steps, alters;
    key.getAlterTab(keyTab);
    alter.getNotationTab(steps, alters);
    CMusicNote note;
    int nUnfolded = 0;
    note.setFromMidiNr(key, keyTab, steps, alters, 120, &nUnfolded);
    EXPECT_EQ(nUnfolded, 95);
    EXPECT_EQ(note.m_nStep, 88);
    note.setFromMidiNr(key, keyTab, steps, alters, -2, &nUnfolded);
    EXPECT_EQ(nUnfolded, 24);
    EXPECT_EQ(note.m_nStep, 31);
}

TEST(MusicNote, MidiNumbersRangesAndAlterationLimits)
{
    struct Mid
    {
        short nStep, nAlter;
        int nMidi;
    };
    for (const Mid& m :
         {Mid{25, 0, 0}, Mid{94, 0, 119}, Mid{60, -2, 58}, Mid{53, 0, 48}, Mid{63, 1, 66}, Mid{59, 0, 59}})
        EXPECT_EQ(CMusicNote(m.nStep, m.nAlter, 0).getMidiNr(), m.nMidi) << m.nStep << "/" << m.nAlter;

    // The shift is by whole octaves of seven steps, repeated as needed: 102 - 7 = 95 is still too
    // high, so the result is 88.
    for (auto [nIn, nOut] : {std::pair{20, 27}, {101, 94}, {102, 88}, {25, 25}, {94, 94}, {18, 25}})
        EXPECT_EQ(CMusicNote::getValidPitch(nIn), nOut) << nIn;
    // The count starts at C, so step 53 gives 0 although 53 modulo 7 is 4.
    EXPECT_EQ(CMusicNote::getOctavePitch(53), 0);
    EXPECT_EQ(CMusicNote::getOctavePitch(59), 6);

    struct Lim
    {
        short nStep, nAlter, nStep2, nAlter2;
        bool bAlter1;
    };
    // makeValidAlter brings alterations into -2 to 2, and makeAlter1 reduces the double ones tried
    // here. How much a move absorbs depends on the interval: from E down to D it takes up two
    // semitones, so -3 becomes -1, but from C down to B just one, so -3 becomes -2.
    const Lim lims[] = {
        {62, -3, 61, -1, false}, {60, 3, 61, 1, false}, {60, -3, 59, -2, false}, {64, 4, 65, 2, false},
        {60, 2, 61, 0, true},    {62, -2, 61, 0, true}, {63, 2, 63, 2, false},
    };
    for (const Lim& l : lims) {
        CMusicNote note(l.nStep, l.nAlter, 0);
        // Read before the change, as the correction may alter the spelling but not the pitch.
        const int nMidi = note.getMidiNr();
        if (l.bAlter1)
            note.makeAlter1();
        else
            note.makeValidAlter();
        EXPECT_EQ(note.m_nStep, l.nStep2) << l.nStep << "/" << l.nAlter;
        EXPECT_EQ(note.m_nAlter, l.nAlter2) << l.nStep << "/" << l.nAlter;
        EXPECT_EQ(note.getMidiNr(), nMidi) << "the sound stays";
    }
}

// The third argument of compare decides whether the tone index counts. The index is left out of
// the stored form, so a loaded note has 0 there, whatever it held before.
TEST(MusicNote, CompareAndStoredForm)
{
    CMusicNote a(63, 1, 0), b(63, 1, 0);
    b.m_nToneIndex = 4;
    EXPECT_TRUE(CMusicNote::compare(a, b, false));
    EXPECT_FALSE(CMusicNote::compare(a, b, true));
    EXPECT_FALSE(CMusicNote::compare(a, CMusicNote(63, 0, 0), false));

    CMusicNote bFlat(66, -1, 0);
    bFlat.m_nToneIndex = 9;
    // The step 66 is 42 in hexadecimal, and the alteration is a signed byte, so -1 is stored as
    // ff.
    EXPECT_EQ(toHex(storeRecord(bFlat)), "01 42 ff");
    CMusicNote back;
    back.m_nToneIndex = 5;
    EXPECT_EQ(loadRecord(hexBytes("01 42 ff"), back), QDataStream::Ok);
    EXPECT_TRUE(CMusicNote::compare(back, CMusicNote(66, -1, 0), true));

    // The steps 24 and 95 are the first ones outside the range, and the alterations 3 and -3 the
    // first beyond a double sharp or flat.
    for (const char* szHex : {"01 18 00", "01 5f 00", "01 3c 03", "01 3c fd"}) {
        CMusicNote bad;
        EXPECT_EQ(loadRecord(hexBytes(szHex), bad), QDataStream::ReadCorruptData) << szHex;
        EXPECT_TRUE(CMusicNote::compare(bad, CMusicNote(), true)) << szHex;
    }
}
