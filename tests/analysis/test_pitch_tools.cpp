// Pitch, frequency and tone-name helpers.
#include "PitchTools.h"

#include <gtest/gtest.h>

#include <cmath>

// These tests check free helper functions that keep no state: conversions between pitch and
// frequency, tone arithmetic and note names. Pitches count semitones, with 69 at the standard
// frequency that the caller passes in. Whole tones are split into a class from 0 to 11 and an
// octave, also below zero. The naming functions take a flag that chooses between the English B and
// the German H, and the parser accepts both spellings.
TEST(PitchTools, Conversions)
{
    EXPECT_DOUBLE_EQ(pitchToFrq(440.0, 69.0), 440.0);
    EXPECT_NEAR(pitchToFrq(440.0, 60.0), 261.6256, 1e-4);
    EXPECT_NEAR(frqToPitch(440.0, 880.0), 81.0, 1e-12);
    EXPECT_NEAR(frqToPitch(415.3, pitchToFrq(415.3, 57.37)), 57.37, 1e-12);
    EXPECT_NEAR(pitchShiftToFrqFact(12.0), 2.0, 1e-15);
    EXPECT_NEAR(frqFactToPitchShift(2.0), 12.0, 1e-12);
    EXPECT_TRUE(std::isinf(frqToPitch(440.0, 0.0)));
}

TEST(PitchTools, NearestFFTSize)
{
    // The result is the power of two nearest to seconds times rate, and at least 2. For example,
    // 0.05 * 22050 = 1102.5 gives 1024, and 3, midway between 2 and 4, goes to the smaller.
    const struct
    {
        double dSecs;
        int nRate, nSize;
    } CASES[] = {{0.05, 22050, 1024}, {0.05, 44100, 2048}, {0.0, 22050, 2},   {3.0, 1, 2},
                 {6.0, 1, 4},         {7.0, 1, 8},         {1024.0, 1, 1024}, {0.5, 4, 2}};
    for (const auto& c : CASES)
        EXPECT_EQ(calcNearestFFTSize(c.dSecs, c.nRate), c.nSize) << c.dSecs << " " << c.nRate;
}

TEST(PitchTools, ToneArithmetic)
{
    // Negative tones need division that rounds down: tone -1 is class 11 in octave -2, where the
    // plain C++ remainder would be -1.
    const struct
    {
        int nTone, nClass, nOctave;
        bool bBlack;
    } CASES[] = {{60, 0, 4, false},  {61, 1, 4, true},    {64, 4, 4, false}, {70, 10, 4, true},
                 {71, 11, 4, false}, {-1, 11, -2, false}, {0, 0, -1, false}, {-11, 1, -2, true}};
    for (const auto& c : CASES) {
        EXPECT_EQ(getOctaveTone(c.nTone), c.nClass) << c.nTone;
        EXPECT_EQ(getToneOctave(c.nTone), c.nOctave) << c.nTone;
        EXPECT_EQ(isToneBlackKey(c.nTone), c.bBlack) << c.nTone;
    }
    // Out-of-range tones move by whole octaves only: 30 + 36 and 90 - 24 both give 66.
    EXPECT_EQ(limitToneWithOct(30, 60, 71), 66);
    EXPECT_EQ(limitToneWithOct(90, 60, 71), 66);
    EXPECT_EQ(limitToneWithOct(65, 60, 71), 65);
}

TEST(PitchTools, LineUpTones)
{
    std::vector<int> v{67, 64, 60, 60};
    lineUpTones(60, v);
    // Each tone is raised by octaves until it is not below the one before: 64 becomes 76 and 60
    // becomes 84. The second 60 also stops at 84, as equal tones are allowed.
    EXPECT_EQ(v, (std::vector<int>{67, 76, 84, 84}));
    v = {67, 64, 60, 60};
    lineUpTones(68, v);
    // The first argument is the lower limit for the first tone, so 67 is lifted to 79 when the
    // limit is 68.
    EXPECT_EQ(v[0], 79);
    v.clear();
    lineUpTones(60, v);
    EXPECT_TRUE(v.empty());
}

TEST(PitchTools, Names)
{
    EXPECT_EQ(getToneNameShort(true, 70), QString("A#/Bb"));
    EXPECT_EQ(getToneNameShort(false, 70), QString("A#/Hb"));
    EXPECT_EQ(getToneNameShort(true, 71), QString("B"));
    EXPECT_EQ(getToneNameShort(false, -1), QString("H"));
    EXPECT_EQ(getToneNameShort(false, 61), QString("C#/Db"));

    EXPECT_EQ(getNoteString(false, 6, -1), QString("Hb"));
    EXPECT_EQ(getNoteString(true, 6, -1), QString("Bb"));
    EXPECT_EQ(getNoteString(true, 3, 2), QString("F##"));
    EXPECT_EQ(getNoteString(false, 2, -2), QString("Ebb"));
    EXPECT_EQ(getNoteString(true, 0, 0), QString("C"));
    // Steps outside 0 to 6 give a string holding one null character, which is not the same as an
    // empty string.
    EXPECT_EQ(getNoteToneString(true, 7), QString(QChar(0)));
    EXPECT_EQ(getNoteToneString(true, -1), QString(QChar(0)));

    EXPECT_EQ(formatPitch(60.25), QString("60 + 0.25"));
    // The nearest whole pitch is named first, so 59.8 is shown as 60 minus 0.20 rather than 59
    // plus 0.80.
    EXPECT_EQ(formatPitch(59.8), QString("60 - 0.20"));
    EXPECT_EQ(formatStdPitchFrq(415.3), QString::fromUtf8("440 Hz - 1.00 Halbtöne"));
    EXPECT_EQ(formatStdPitchFrq(440.0), QString::fromUtf8("440 Hz + 0.00 Halbtöne"));
}

TEST(PitchTools, NoteNameParsing)
{
    // The first letter is the note in either case, and what follows are accidentals, so "bb" is B
    // flat but "b" is B. Classes wrap around the octave: "Cb" gives 11 and "H#" gives 0. Unknown
    // letters, empty text and a space inside give -1.
    const struct
    {
        const char* pName;
        int nClass;
    } CASES[] = {{"bb", 10}, {"b", 11}, {"Cb", 11}, {"X", -1}, {"h", 11}, {"Hb", 10},
                 {"e#", 5},  {"H#", 0}, {"Db", 1},  {"g", 7},  {"", -1},  {"C #", -1}};
    for (const auto& c : CASES)
        EXPECT_EQ(getPitchFromNoteString(QString(c.pName)), c.nClass) << c.pName;
}
