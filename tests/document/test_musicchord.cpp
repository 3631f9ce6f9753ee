// Chords and rests: rhythm, ties, transposition, glyph lookups, stored form.
#include "Alteration.h"
#include "MusicArchiveTools.h"
#include "MusicChord.h"
#include "MusicClef.h"
#include "MusicGlyphs.h"
#include "MusicKey.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

namespace {

// Checks chords and rests as plain values, from choosing a written duration to drawing glyphs and
// reading stored bytes back. makeChord builds inputs from pairs of step and alteration with tone
// index 0, and a chord without notes is a rest, so one type serves both. Steps count seven to the
// octave, with 60 standing for the C of MIDI number 60, so step 62 is the E with number 64. Tables
// of cases drive many of the checks, and the drawing helpers return results through reference
// arguments. The icon tests at the end compare painted pictures.
CMusicChord makeChord(std::initializer_list<std::pair<short, short>> notes, short nValue = 4, int nFlags = 0)
{
    CMusicChord chord;
    chord.m_nValue = nValue;
    chord.m_nFlags = nFlags;
    for (auto [nStep, nAlter] : notes)
        chord.m_notes.push_back(CMusicNote(nStep, nAlter, 0));
    return chord;
}

} // namespace

// A default chord must be usable without further setup: it has no notes, so it is a rest, and
// value 4 without flags gives a length of 1/4.
TEST(MusicChord, DefaultIsAQuarterRest)
{
    const CMusicChord chord;
    EXPECT_TRUE(chord.isRest());
    EXPECT_EQ(chord.m_nValue, 4);
    EXPECT_EQ(chord.m_nFlags, 0);
    EXPECT_EQ(chord.getRhythmDur(true), rational(1, 4));
}

// setRhythmDur has to express any rational length as a note value plus dot and triplet flags.
// Where no such combination fits, it also sets FLAG_EXPLICIT and keeps the exact length in
// m_explicitDur.
TEST(MusicChord, SetRhythmDurChoosesValueDotTripletAndExplicitDuration)
{
    struct Case
    {
        rational dur;
        int nValue;
        int nFlags;
    };
    const int DOT = CMusicChord::FLAG_DOT, TRI = CMusicChord::FLAG_TRIPLET, EXPL = CMusicChord::FLAG_EXPLICIT;
    // A dot multiplies by 3/2 and a triplet by 2/3, so 3/8 is a dotted quarter and 1/12 a triplet
    // eighth. Explicit lengths still get a written form: 5/16 lies midway between 1/4 and 3/8 and
    // takes the plain quarter, 7/8 likewise takes the whole note. In this table, lengths whose
    // denominator is divisible by 3 are written as triplets, even the explicit 1/96 and 5/12.
    const Case cases[] = {
        {rational(1, 4), 4, 0},      {rational(3, 8), 4, DOT},          {rational(1, 12), 8, TRI},
        {rational(5, 16), 4, EXPL},  {rational(1, 6), 4, TRI},          {rational(3, 1), 1, DOT | EXPL},
        {rational(3, 2), 1, DOT},    {rational(1, 48), 32, TRI},        {rational(7, 8), 1, EXPL},
        {rational(3, 64), 32, DOT},  {rational(1, 96), 32, TRI | EXPL}, {rational(2, 3), 1, TRI},
        {rational(1, 64), 32, EXPL}, {rational(5, 12), 2, TRI | EXPL},
    };
    for (const Case& c : cases) {
        // The chord starts with another value and all the rhythm flags set, so a stale flag that
        // setRhythmDur fails to clear shows up. FLAG_TIE_NEXT is set as well because a change of
        // length must leave ties alone.
        CMusicChord chord = makeChord({{60, 0}}, 2, DOT | TRI | EXPL | CMusicChord::FLAG_TIE_NEXT);
        chord.setRhythmDur(c.dur);
        EXPECT_EQ(chord.m_nValue, c.nValue) << c.dur.getP() << "/" << c.dur.getQ();
        EXPECT_EQ(chord.m_nFlags, c.nFlags | CMusicChord::FLAG_TIE_NEXT) << c.dur.getP() << "/" << c.dur.getQ();
        EXPECT_EQ(chord.getRhythmDur(true), c.dur) << c.dur.getP() << "/" << c.dur.getQ();
        // m_explicitDur has a defined meaning here just when the flag is set, so it is not
        // compared for lengths that value, dot and triplet express exactly.
        if (c.nFlags & EXPL) {
            EXPECT_EQ(chord.m_explicitDur, c.dur);
        }
    }
    // Passing false ignores the explicit length and returns what the written symbol is worth: the
    // quarter shown for 5/16 counts as 1/4.
    CMusicChord fiveSixteenths;
    fiveSixteenths.setRhythmDur(rational(5, 16));
    EXPECT_EQ(fiveSixteenths.getRhythmDur(false), rational(1, 4));
}

// makeConsistTies lets FLAG_TIE_NEXT decide. It survives if a following chord exists and neither
// side is a rest, and FLAG_TIE_PREV is then derived from the chord before. Other flags, such as
// the dot, pass through.
TEST(MusicChord, MakeConsistTiesRepairsSequences)
{
    const int NEXT = CMusicChord::FLAG_TIE_NEXT, PREV = CMusicChord::FLAG_TIE_PREV;
    struct Case
    {
        std::vector<int> flags;
        std::vector<bool> rests;
        std::vector<int> expected;
    };
    // In {NEXT, 0} the second chord gains PREV, while in {PREV, NEXT} both flags vanish, since
    // nothing precedes the first chord or follows the last. A rest between two tied chords breaks
    // the tie on both sides.
    const Case cases[] = {
        {{NEXT, 0, PREV}, {false, true, false}, {0, 0, 0}},
        {{NEXT, 0}, {false, false}, {NEXT, PREV}},
        {{PREV, NEXT}, {false, false}, {0, 0}},
        {{NEXT, PREV | NEXT, PREV}, {false, false, false}, {NEXT, PREV | NEXT, PREV}},
        {{NEXT | PREV}, {true}, {0}},
        {{0, PREV, NEXT | CMusicChord::FLAG_DOT}, {false, false, false}, {0, 0, CMusicChord::FLAG_DOT}},
        {{NEXT, NEXT, 0}, {false, false, false}, {NEXT, NEXT | PREV, PREV}},
    };
    // c must stay a reference: the failure messages compute the case number as &c - cases, which
    // is valid only for an element of the array itself.
    for (const Case& c : cases) {
        std::vector<CMusicChord> chords;
        for (size_t i = 0; i < c.flags.size(); i++)
            chords.push_back(c.rests[i] ? makeChord({}, 4, c.flags[i]) : makeChord({{60, 0}}, 4, c.flags[i]));
        CMusicChord::makeConsistTies(chords);
        for (size_t i = 0; i < chords.size(); i++)
            EXPECT_EQ(chords[i].m_nFlags, c.expected[i]) << "case " << (&c - cases) << " chord " << i;
    }
}

// Duplicates are judged by step alone. The notes 60/+1 and 62/-1 go although they sound different
// from 60/0 and 62/0, and the first occurrence of a step is the one that stays.
TEST(MusicChord, RemoveDuplAndSortByMidiPitch)
{
    CMusicChord chord = makeChord({{60, 0}, {62, 0}, {60, 1}, {64, 0}, {62, -1}});
    chord.removeDupl();
    ASSERT_EQ(chord.m_notes.size(), 3u);
    EXPECT_TRUE(CMusicNote::compare(chord.m_notes[0], CMusicNote(60, 0, 0), false));
    EXPECT_TRUE(CMusicNote::compare(chord.m_notes[1], CMusicNote(62, 0, 0), false));

    // Sorting goes by sounding pitch. Steps 62, 67, 60 and 64 with a sharp have the MIDI numbers
    // 64, 72, 60 and 68; the second argument true puts the highest first.
    std::vector<CMusicNote> notes{CMusicNote(62, 0, 0), CMusicNote(67, 0, 0), CMusicNote(60, 0, 0),
                                  CMusicNote(64, 1, 0)};
    CMusicChord::sortNotesMidiPitch(notes, true);
    std::vector<int> midi;
    for (const CMusicNote& n : notes)
        midi.push_back(n.getMidiNr());
    EXPECT_EQ(midi, (std::vector<int>{72, 68, 64, 60}));
    CMusicChord::sortNotesMidiPitch(notes, false);
    midi.clear();
    for (const CMusicNote& n : notes)
        midi.push_back(n.getMidiNr());
    EXPECT_EQ(midi, (std::vector<int>{60, 64, 68, 72}));
}

// transpose works out the new key first and moves the notes to fit it, so the direction argument
// that picks sharps or flats for the key also decides the spelling of the notes.
TEST(MusicChord, TransposeMovesKeyAndNotes)
{
    struct Case
    {
        int nFifths, nSemi, nDir, nNewFifths;
        std::vector<std::pair<short, short>> in, out;
    };
    // The semitones must add up along with the steps: in the tritone case G, step 64 and MIDI 67,
    // becomes step 68 with a flat, which is 74 - 1 = 73, six higher.
    const Case cases[] = {
        // C major up a whole tone: every note one step up, E becomes F sharp.
        {0, 2, 0, 2, {{60, 0}, {62, 0}, {64, 0}}, {{61, 0}, {63, 1}, {65, 0}}},
        // Down a whole tone to B flat major.
        {0, -2, 0, -2, {{62, 0}, {63, 1}}, {{61, 0}, {62, 0}}},
        // Up a tritone written with flats: C becomes G flat.
        {0, 6, -1, -6, {{60, 0}, {64, 0}}, {{64, -1}, {68, -1}}},
        // An octave: the key stays, every note moves seven steps.
        {3, 12, 0, 3, {{63, 1}, {57, -1}}, {{70, 1}, {64, -1}}},
        // An alteration that would fall below -2 is respelled: C double flat up
        // a semitone to D flat major is C flat, not D triple flat.
        {0, 1, 0, -5, {{60, -2}}, {{60, -1}}},
    };
    for (const Case& c : cases) {
        // The leading rest shows that a chord without notes passes through unchanged and does not
        // disturb the one after it.
        std::vector<CMusicChord> chords{makeChord({}), makeChord({})};
        for (auto n : c.in)
            chords[1].m_notes.push_back(CMusicNote(n.first, n.second, 0));
        CMusicKey newKey;
        CMusicChord::transpose(CMusicKey(c.nFifths, true), c.nSemi, newKey, &chords, c.nDir);
        EXPECT_EQ(newKey, CMusicKey(c.nNewFifths, true)) << "case " << (&c - cases);
        EXPECT_TRUE(chords[0].isRest());
        ASSERT_EQ(chords[1].m_notes.size(), c.out.size()) << "case " << (&c - cases);
        for (size_t i = 0; i < c.out.size(); i++) {
            EXPECT_EQ(chords[1].m_notes[i].m_nStep, c.out[i].first) << "case " << (&c - cases) << " note " << i;
            EXPECT_EQ(chords[1].m_notes[i].m_nAlter, c.out[i].second) << "case " << (&c - cases) << " note " << i;
        }
    }
    // Without chords only the key moves; no shift leaves the notes alone.
    CMusicKey newKey;
    // Up five semitones is one step toward the flats on the circle of fifths, so -1 becomes -2.
    // The minor flag is carried over.
    CMusicChord::transpose(CMusicKey(-1, false), 5, newKey, nullptr, 0);
    EXPECT_EQ(newKey, CMusicKey(-2, false));
    std::vector<CMusicChord> chords{makeChord({{60, 2}})};
    // The C double sharp would sound the same as D, yet a shift of 0 must not respell it.
    CMusicChord::transpose(CMusicKey(), 0, newKey, &chords, 0);
    EXPECT_EQ(chords[0].m_notes[0].m_nAlter, 2);
}

// The second argument of getDrawInfoNote is the stem direction: -1 down, 0 a head without stem, 1
// up. The tables below are indexed in step with VALUES.
TEST(MusicChord, GlyphLookups)
{
    const int VALUES[6] = {1, 2, 4, 8, 16, 32};
    // A whole note has no stem, so its entry is the same in all three tables. From the quarter on,
    // the heads are alike too, and the value shows in stem and flags.
    const int DOWN[6] = {0xE3, 0xA1, 0xA3, 0xA5, 0xA7, 0xA9};
    const int HEAD[6] = {0xE3, 0xE4, 0xE5, 0xE5, 0xE5, 0xE5};
    const int UP[6] = {0xE3, 0xA0, 0xA2, 0xA4, 0xA6, 0xA8};
    for (int i = 0; i < 6; i++) {
        EXPECT_EQ(CMusicChord::getDrawInfoNote(VALUES[i], -1), QChar(0xF000 + DOWN[i]));
        EXPECT_EQ(CMusicChord::getDrawInfoNote(VALUES[i], 0), QChar(0xF000 + HEAD[i]));
        EXPECT_EQ(CMusicChord::getDrawInfoNote(VALUES[i], 1), QChar(0xF000 + UP[i]));
        EXPECT_EQ(CMusicChord::getDrawInfoRest(VALUES[i]), QChar(0xF049 + i));
    }
    // Character 0 means there is nothing to draw: a quarter has no flag, and with direction 0
    // there is no stem to carry one.
    EXPECT_EQ(CMusicChord::getDrawInfoStemFlag(4, 1), QChar(0));
    EXPECT_EQ(CMusicChord::getDrawInfoStemFlag(8, 0), QChar(0));
    EXPECT_EQ(CMusicChord::getDrawInfoStemFlag(16, -1), QChar(0xF0EB));
    EXPECT_EQ(CMusicChord::getDrawInfoStemFlag(32, 1), QChar(0xF0E8));

    QChar glyph;
    int nOffset = 0;
    const int ACC[5] = {0xF050, 0xF051, 0xF052, 0xF053, 0xF054};
    // The alteration runs from -2 to 2, hence the index nAlter + 2. The double flat alone needs an
    // offset of 3 instead of 2.
    for (int nAlter = -2; nAlter <= 2; nAlter++) {
        CMusicChord::getDrawInfoAcc(nAlter, glyph, nOffset);
        EXPECT_EQ(glyph, QChar(ACC[nAlter + 2]));
        EXPECT_EQ(nOffset, nAlter == -2 ? 3 : 2);
    }
    CMusicChord::getDrawInfoDot(1, glyph, nOffset);
    EXPECT_EQ(glyph, QChar(0xF02E));
    EXPECT_EQ(nOffset, 1);
    CMusicChord::getDrawInfoDot(8, glyph, nOffset);
    EXPECT_EQ(nOffset, 0);
}

// The bracket goes to the side where the group, stems included, reaches less far from the middle
// line. A stem adds 5 positions, the inner edge lies 1.5 beyond the outermost point, and the outer
// edge lies 2 further out.
TEST(MusicChord, TripletBracketPlacement)
{
    struct Case
    {
        std::vector<CMusicChord> group;
        // A null pointer leaves the choice of side to the function, and a pointer to a bool
        // imposes it.
        bool* pForce;
        bool bBelow;
        double dInner, dOuter;
    };
    bool bFalse = false, bTrue = true;
    const CMusicClef treble;
    // Staff positions in the treble clef: step 67 (C5) is +1, step 71 (G5) +5, step 53 (C4 below) -13.
    const Case cases[] = {
        // Middle line, quarters: stems down, range -5..0: above.
        {{makeChord({{66, 0}}), makeChord({{66, 0}}), makeChord({{66, 0}})}, nullptr, false, 1.5, 3.5},
        // High notes: stems down reach -1; top +5 reaches further: below.
        {{makeChord({{71, 0}}), makeChord({{70, 0}})}, nullptr, true, -2.5, -4.5},
        // Low notes with stems up: above the stems.
        {{makeChord({{53, 0}}), makeChord({{55, 0}})}, nullptr, false, -4.5, -2.5},
        // Whole notes have no stem; a rest counts as 0..0.
        {{makeChord({{60, 0}}, 1), makeChord({})}, nullptr, false, 1.5, 3.5},
        // The caller decides.
        {{makeChord({{66, 0}})}, &bTrue, true, -6.5, -8.5},
        {{makeChord({{71, 0}})}, &bFalse, false, 6.5, 8.5},
    };
    for (const Case& c : cases) {
        // Starting from the opposite of the expected side makes the check fail if the function
        // does not write its result.
        bool bBelow = !c.bBelow;
        double dOuter = 0, dInner = 0;
        QChar glyph;
        CMusicChord::getDrawInfoTripletBracket(treble, c.group, bBelow, dOuter, dInner, glyph, c.pForce);
        EXPECT_EQ(bBelow, c.bBelow) << "case " << (&c - cases);
        EXPECT_DOUBLE_EQ(dInner, c.dInner) << "case " << (&c - cases);
        EXPECT_DOUBLE_EQ(dOuter, c.dOuter) << "case " << (&c - cases);
        EXPECT_EQ(glyph, QChar(0xF0F9));
    }
}

// An empty group has no extent to place a bracket by, so it ends the process. EXPECT_EXIT runs the
// call in a child process and matches the exit code and the message on stderr.
TEST(MusicChordDeath, EmptyTripletGroupIsFatal)
{
    bool bBelow = false;
    double dOuter = 0, dInner = 0;
    QChar glyph;
    EXPECT_EXIT(CMusicChord::getDrawInfoTripletBracket(CMusicClef(), {}, bBelow, dOuter, dInner, glyph, nullptr),
                ::testing::ExitedWithCode(1), "Chord vector length must be >= 1");
}

TEST(MusicChord, StoredFormKeepsTiesAndResetsToneIndexes)
{
    CMusicChord chord = makeChord({{60, 0}, {64, 1}}, 8, CMusicChord::FLAG_DOT | CMusicChord::FLAG_TIE_NEXT);
    chord.m_notes[1].m_nToneIndex = 3;
    // After the leading 01 come the value 08, the flags as a four-byte little-endian 5 (dot plus
    // tie), and a two-byte note count. A note takes three bytes: 01, the step (3c is 60) and the
    // alteration. The tone index 3 is not stored, so the loaded note has 0.
    EXPECT_EQ(toHex(storeRecord(chord)), "01 08 05 00 00 00 02 00 01 3c 00 01 40 01");
    CMusicChord back;
    EXPECT_EQ(loadRecord(storeRecord(chord), back), QDataStream::Ok);
    EXPECT_EQ(back.m_nValue, 8);
    EXPECT_EQ(back.m_nFlags, CMusicChord::FLAG_DOT | CMusicChord::FLAG_TIE_NEXT);
    ASSERT_EQ(back.m_notes.size(), 2u);
    EXPECT_TRUE(CMusicNote::compare(back.m_notes[1], CMusicNote(64, 1, 0), true));

    CMusicChord rest;
    rest.setRhythmDur(rational(5, 16));
    // With flag 40 the explicit length follows as two four-byte numbers, 5 and 16, before the note
    // count of 0. The record above goes straight from flags to count, so a reader must test the
    // flag first.
    EXPECT_EQ(toHex(storeRecord(rest)), "01 04 40 00 00 00 05 00 00 00 10 00 00 00 00 00");
    // back still holds the two notes from the first load, so this also shows that loading replaces
    // the notes instead of appending to them.
    EXPECT_EQ(loadRecord(storeRecord(rest), back), QDataStream::Ok);
    EXPECT_TRUE(back.isRest());
    EXPECT_EQ(back.getRhythmDur(true), rational(5, 16));
}

// A record breaks one rule at a time, so a failure points to the check that is missing. Only the
// stream status is compared, not what the chord contains afterwards.
TEST(MusicChord, DamagedChordsAreReadFailures)
{
    const char* const damaged[] = {
        "01 03 00000000 0000",                   // value 3
        "01 40 00000000 0000",                   // value 64
        "01 04 00000000 ffff",                   // negative note count
        "01 04 40000000 05000000 00000000 0000", // explicit duration over 0
        "01 04 00000000 0100 01 64 00",          // step 100
    };
    for (const char* szHex : damaged) {
        CMusicChord chord = makeChord({{60, 0}}, 8, CMusicChord::FLAG_DOT);
        EXPECT_EQ(loadRecord(hexBytes(szHex), chord), QDataStream::ReadCorruptData) << szHex;
    }
}

TEST(MusicIcons, EveryNamedIconExists)
{
    std::vector<QIcon> icons;
    for (int v : {1, 2, 4, 8, 16, 32}) {
        icons.push_back(CMusicChord::getNoteIcon(v));
        icons.push_back(CMusicChord::getRestIcon(v));
    }
    // 0 is not a note value, but getRestIcon has a picture for it too.
    icons.push_back(CMusicChord::getRestIcon(0));
    icons.push_back(CMusicChord::getTripletIcon());
    for (int f = -6; f <= 6; f++)
        icons.push_back(CMusicKey::getKeyIcon(f));
    for (int d = -1; d <= 1; d++) {
        icons.push_back(CMusicKey::getTranspIcon(d * 5, false));
        icons.push_back(CMusicKey::getTranspIcon(d, true));
        icons.push_back(CMusicClef::getOctIcon(d));
    }
    for (int t = 0; t < 4; t++)
        icons.push_back(CMusicClef::getTypeIcon(t));
    for (bool bSharp : {false, true})
        for (bool bWhite : {false, true})
            icons.push_back(CAlteration::getAlterIcon(bSharp, bWhite));
    // The number in the message follows the order of insertion: 0 to 11 are notes and rests in
    // turn, 12 and 13 the extra rest and the triplet, 14 to 26 the keys, 27 to 35 transposition
    // and octave, 36 to 39 clef types, 40 to 43 accidentals.
    for (size_t i = 0; i < icons.size(); i++)
        EXPECT_FALSE(icons[i].pixmap(20, 20).isNull()) << "icon " << i;
    // A value without a picture yields an icon with a null pixmap and does not end the program.
    EXPECT_TRUE(CMusicChord::getNoteIcon(64).pixmap(20, 20).isNull());
    EXPECT_TRUE(CMusicKey::getKeyIcon(7).pixmap(20, 20).isNull());
}

// The icons read their pictures only when drawn; drawn, each looks exactly
// like the icon made from its file, in the sizes and modes the combo boxes
// and menus use.
TEST(MusicIcons, DrawLikeTheirFiles)
{
    const std::pair<QIcon, const char*> icons[] = {
        {CMusicKey::getKeyIcon(0), "musicKey0.png"},
        {CMusicKey::getKeyIcon(3), "musicKeySh3.png"},
        {CMusicKey::getKeyIcon(-6), "musicKeyFl6.png"},
        {CMusicKey::getTranspIcon(-1, true), "musicKeyTranspOctM.png"},
        {CMusicKey::getTranspIcon(5, false), "musicKeyTranspP.png"},
        {CMusicClef::getTypeIcon(0), "musicClefTreble.png"},
        {CMusicClef::getOctIcon(1), "musicClefOctP1.png"},
        {CAlteration::getAlterIcon(true, true), "musicAlterSharpWhite.png"},
        {CMusicChord::getNoteIcon(8), "musicNote8.png"},
    };
    // The coloured ground makes transparent pixels count in the comparison, and the margin of 2
    // pixels reveals painting outside the given rectangle.
    auto render = [](const QIcon& icon, int nSize, QIcon::Mode mode) {
        QImage img(nSize + 4, nSize + 4, QImage::Format_ARGB32_Premultiplied);
        img.fill(qRgb(210, 220, 240));
        QPainter p(&img);
        icon.paint(&p, QRect(2, 2, nSize, nSize), Qt::AlignCenter, mode);
        return img;
    };
    for (const auto& icon : icons) {
        const QIcon direct(musicIconPath(icon.second));
        // If the file could not be read, two blank renderings might compare equal, so the picture
        // must load before the comparison means anything.
        ASSERT_FALSE(direct.pixmap(20, 20).isNull()) << icon.second;
        for (int nSize : {16, 20, 24})
            for (QIcon::Mode mode : {QIcon::Normal, QIcon::Disabled, QIcon::Selected})
                EXPECT_EQ(render(icon.first, nSize, mode), render(direct, nSize, mode))
                    << icon.second << " at " << nSize << ", mode " << mode;
    }
}
