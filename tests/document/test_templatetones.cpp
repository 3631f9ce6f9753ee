// Target tones from a voice's channel states, their notation transcribed
// from the tones, accidentals per bar, the clef and the lyric syllables.

#include "test_songdoc_tools.h"

#include "MusicClef.h"

using namespace songdoctest;

namespace {

// A template document of the given voices at one second per whole note, in
// 4/4 without up-beat; the template lasts as long as its longest voice.
void setVoices(CSongDoc& doc, const std::vector<std::vector<TNote>>& voices)
{
    // At this tempo a time in whole notes is the same number in seconds, so the tests can compare
    // tone times directly with the note times they wrote.
    doc.m_tempoMap = CTempoMap(1.0);
    doc.m_vVoiceMaps.clear();
    for (const auto& notes : voices)
        doc.m_vVoiceMaps.push_back(buildMap(notes));
    // The per-voice vectors run parallel to m_vVoiceMaps, so each gets one neutral entry per
    // voice. The lyric tables start empty, and the lyrics test puts its own in afterwards.
    const size_t n = voices.size();
    doc.m_vVoiceNames.assign(n, "Stimme");
    doc.m_vVoiceLyrics.assign(n, CMidiLyricTab());
    doc.m_vVoiceChannel.assign(n, 0);
    doc.m_vVoiceChordDepth.assign(n, 1);
    doc.m_vVoiceInstr.assign(n, 0);
    doc.m_vVoiceStaff.assign(n, 0);
    doc.m_vVoiceStaffVoice.assign(n, 0);
    doc.m_vVoiceScoreTransp.assign(n, 0);
    doc.m_vVoiceTransp.assign(n, 0);
    doc.m_soundSett.initAccVecs(int(n));
    // Comes last because the length is computed from the document, which must hold its voices by
    // then. A test that needs another length calls setDocDuration again.
    doc.setDocDuration(1, doc.calcSpecDocDuration());
}

struct TTone
{
    double dStart;
    double dEnd;
    int nPitch;
    // Exact comparison of doubles works here because the note times in these tests are multiples
    // of 0.25, which binary floating point holds without rounding.
    bool operator==(const TTone& o) const { return dStart == o.dStart && dEnd == o.dEnd && nPitch == o.nPitch; }
};

// Lets GoogleTest print a tone readably when a comparison fails. It is found through the
// argument's namespace, so it has to stay in the same namespace as TTone.
std::ostream& operator<<(std::ostream& os, const TTone& t)
{
    return os << "{" << t.dStart << ", " << t.dEnd << ", " << t.nPitch << "}";
}

// Joins the three parallel tone vectors into one list, so that a single comparison covers count,
// times and pitch. The end and pitch vectors are indexed by the length of the start vector and
// must be at least as long.
std::vector<TTone> tones(const CSongDoc& doc)
{
    std::vector<TTone> v;
    for (size_t k = 0; k < doc.m_vSpToneStart.size(); ++k)
        v.push_back({doc.m_vSpToneStart[k], doc.m_vSpToneEnd[k], doc.m_vSpTonePitch[k]});
    return v;
}

// The MIDI pitch of each chord's note, -1 for a rest.
std::vector<int> chordPitches(const CSongDoc& doc)
{
    // Only the first note of a chord is read, so a test that cares about chord size has to check
    // it separately. The -1 for a rest lies outside the MIDI range and cannot be mistaken for a
    // pitch.
    std::vector<int> v;
    for (const CMusicChord& c : doc.m_vSpChords)
        v.push_back(c.m_notes.empty() ? -1 : c.m_notes[0].getMidiNr());
    return v;
}

} // namespace

// Positive numbers count from the top of the chord, negative ones from the bottom: of 60, 64 and
// 67, 2 and -2 both give 64. A number beyond the chord stops at its far end, so 5 gives 60 and -5
// gives 67. The single note 62 at 1.0 is taken whatever the number.
TEST(TemplateTones, ChordToneChoosesAmongNewOnsets)
{
    CSongDoc doc;
    setVoices(doc, {{{0.0, 1.0, 60, 1}, {0.0, 1.0, 64, 2}, {0.0, 1.0, 67, 3}, {1.0, 2.0, 62, 4}}});
    const struct
    {
        int nChordTone;
        int nPitch;
    } cases[] = {{1, 67}, {2, 64}, {3, 60}, {5, 60}, {-1, 60}, {-2, 64}, {-5, 67}};
    for (const auto& c : cases) {
        doc.setSpTonesFromMidiVoice(0, c.nChordTone);
        EXPECT_EQ(tones(doc), (std::vector<TTone>{{0.0, 1.0, c.nPitch}, {1.0, 2.0, 62}})) << c.nChordTone;
    }
    // Without notation a tone has the chord range 0 to -1, which is empty because the last index
    // is included. A syllable index of -1 likewise means none.
    EXPECT_EQ(doc.m_vSpToneChordFirst, (std::vector<int>{0, 0}));
    EXPECT_EQ(doc.m_vSpToneChordLast, (std::vector<int>{-1, -1}));
    EXPECT_EQ(doc.m_vSpToneSyllable, (std::vector<int>{-1, -1}));
    EXPECT_EQ(doc.m_vSpToneScoreSett.size(), 2u);
    // Two seconds give 200 entries, so there are 100 per second. Entry 150 lies at 1.5 s, inside
    // the second tone, and holds its index 1.
    EXPECT_EQ(doc.m_vSongSampleSpTone.size(), 200u);
    EXPECT_EQ(doc.m_vSongSampleSpTone[150], 1);
}

TEST(TemplateTones, TonesFollowStrikesAndEndings)
{
    // A tone ends at the next onset even if its key is still held: 60 from 0.0 to 1.0 is cut at
    // 0.5 when 64 enters. In the repeated-key case 60 never falls silent, and only the change of
    // id from 1 to 2 splits it into two tones.
    const struct
    {
        const char* szCase;
        std::vector<TNote> notes;
        // The template's length cuts the tones. With 2.0, a note from 0.5 to 3.0 ends at 2.0, and
        // one starting exactly at 2.0 gives no tone.
        double dDocDur;
        std::vector<TTone> expected;
    } cases[] = {
        {"struck again without a gap", {{0.0, 0.5, 60, 1}, {0.5, 1.0, 60, 2}}, 1.0, {{0.0, 0.5, 60}, {0.5, 1.0, 60}}},
        {"held into the next onset", {{0.0, 1.0, 60, 1}, {0.5, 1.5, 64, 2}}, 1.5, {{0.0, 0.5, 60}, {0.5, 1.5, 64}}},
        {"a gap between tones", {{0.0, 0.25, 60, 1}, {0.5, 1.0, 62, 2}}, 1.0, {{0.0, 0.25, 60}, {0.5, 1.0, 62}}},
        {"cut at the template's end", {{0.0, 0.5, 60, 1}, {0.5, 3.0, 62, 2}}, 2.0, {{0.0, 0.5, 60}, {0.5, 2.0, 62}}},
        {"starting at the end", {{0.0, 0.5, 60, 1}, {2.0, 3.0, 62, 2}}, 2.0, {{0.0, 0.5, 60}}},
        {"only after the end", {{2.5, 3.0, 62, 1}}, 2.0, {}},
        {"a held chord tone under a new onset",
         {{0.0, 1.0, 60, 1}, {0.0, 0.5, 67, 2}, {0.5, 1.0, 65, 3}},
         1.0,
         {{0.0, 0.5, 67}, {0.5, 1.0, 65}}},
        {"pitches outside the piano",
         {{0.0, 0.5, 110, 1}, {0.5, 1.0, 20, 2}, {1.0, 1.5, 21, 3}},
         1.5,
         {{1.0, 1.5, 21}}},
    };
    for (const auto& c : cases) {
        CSongDoc doc;
        setVoices(doc, {c.notes});
        // Replaces the length that setVoices took from the voice, and must come before the tones
        // are made, since they are cut at it.
        doc.setDocDuration(1, c.dDocDur);
        doc.setSpTonesFromMidiVoice(0, 1);
        EXPECT_EQ(tones(doc), c.expected) << c.szCase;
        // The table from song sample to tone spans the whole template, even in the case that
        // yields no tone.
        EXPECT_EQ(doc.m_vSongSampleSpTone.size(), size_t(doc.m_nNumSongSamples[1]));
    }
}

TEST(TemplateTones, NotationFromTonesLinksTiedChordsToTheirTone)
{
    CSongDoc doc;
    // a quarter rest, a tone tied over the bar line, then a quarter
    setVoices(doc, {{{0.75, 1.25, 67, 1}, {1.25, 1.5, 69, 2}}});
    doc.setSpTonesFromMidiVoice(0, 1);
    // Starts as the bass clef, so the treble clef expected below can only have been written by
    // buildSpChords.
    CMusicClef clef(CMusicClef::BASS, 0);
    doc.buildSpChords(&clef);
    EXPECT_EQ(clef, CMusicClef(CMusicClef::TREBLE, 0));
    const std::vector<int> pitches = chordPitches(doc);
    // Guards the fixed offsets below: at least one rest, two chords for the tied tone and one for
    // the last.
    ASSERT_GE(pitches.size(), 4u);
    // The two chords of tone 0 are the first two with a note.
    const int nFirst = int(std::find(pitches.begin(), pitches.end(), 67) - pitches.begin());
    EXPECT_EQ(pitches[size_t(nFirst + 1)], 67);
    EXPECT_EQ(pitches[size_t(nFirst + 2)], 69);
    // Both ends of a chord range are included. The tone from 0.75 to 1.25 crosses the bar line at
    // 1.0 and owns two chords, the next tone only one, so its first and last are equal.
    EXPECT_EQ(doc.m_vSpToneChordFirst, (std::vector<int>{nFirst, nFirst + 2}));
    EXPECT_EQ(doc.m_vSpToneChordLast, (std::vector<int>{nFirst + 1, nFirst + 2}));
    EXPECT_TRUE(doc.m_vSpChords[size_t(nFirst)].m_nFlags & CMusicChord::FLAG_TIE_NEXT);
    EXPECT_DOUBLE_EQ(doc.m_vSpChordStart[size_t(nFirst)], 0.75);
    EXPECT_DOUBLE_EQ(doc.m_vSpChordStart[size_t(nFirst + 1)], 1.0);
    // Checks the opposite direction, from chord to tone; rests belong to no tone and hold -1.
    for (size_t i = 0; i < pitches.size(); ++i) {
        const int nTone = pitches[i] == 67 ? 0 : pitches[i] == 69 ? 1 : -1;
        EXPECT_EQ(doc.m_vSpChordTone[i], nTone) << i;
    }
    EXPECT_DOUBLE_EQ(doc.m_dSpChordsDur, doc.m_vSpChordStart.back() + doc.m_vSpChords.back().getRhythmDur(true).getD());

    // A chord of the voice keeps one note: the practice chord tone.
    setVoices(doc, {{{0.0, 1.0, 60, 1}, {0.0, 1.0, 64, 2}, {0.0, 1.0, 67, 3}}});
    doc.setSpTonesFromMidiVoice(0, 1);
    // Sets two simultaneous tones by hand, because the call above yields just one tone per onset.
    // m_vSpToneScoreSett is resized along with them to keep one entry per tone.
    doc.m_vSpToneStart = {0.0, 0.0};
    doc.m_vSpToneEnd = {1.0, 1.0};
    doc.m_vSpTonePitch = {67, 60};
    doc.m_vSpToneScoreSett.resize(2);
    for (int nChordTone : {1, -1}) {
        doc.m_nPractChordTone = nChordTone;
        doc.buildSpChords(nullptr);
        ASSERT_EQ(doc.m_vSpChords.size(), 1u);
        EXPECT_EQ(chordPitches(doc), std::vector<int>{nChordTone == 1 ? 67 : 60});
    }
}

TEST(TemplateTones, AccidentalsHoldUntilTheBarEnds)
{
    CSongDoc doc;
    // F# G F# | F# F, in C major and in two sharps (where F# is in the key)
    setVoices(doc,
              {{{0.0, 0.25, 66, 1}, {0.25, 0.5, 67, 2}, {0.5, 1.0, 66, 3}, {1.0, 1.25, 66, 4}, {1.25, 2.0, 65, 5}}});
    doc.setSpTonesFromMidiVoice(0, 1);
    const short NONE = CSongDoc::NO_ACCID;
    // An accidental of 0 is a written natural, unlike NO_ACCID, which writes nothing. In C major
    // the F# at 0.5 needs no sign because the one at 0.0 still holds, while the F# at 1.0 opens a
    // new bar and gets its sharp again. The F after it needs a natural in both keys.
    const struct
    {
        int nFifths;
        std::vector<short> accid;
    } cases[] = {{0, {1, NONE, NONE, 1, 0}}, {2, {NONE, NONE, NONE, NONE, 0}}};
    for (const auto& c : cases) {
        doc.m_noteSett.m_key = CMusicKey(c.nFifths, false);
        doc.buildSpChords(nullptr);
        EXPECT_EQ(chordPitches(doc), (std::vector<int>{66, 67, 66, 66, 65})) << c.nFifths;
        EXPECT_EQ(doc.m_vSpChordAccid, c.accid) << c.nFifths;
    }

    // With an up-beat the bars begin where the bar lines lie: here at 0.25
    // and 1.25 whole notes.
    doc.m_noteSett.m_key = CMusicKey(0, false);
    doc.m_noteSett.m_timeOffset = {1, 4};
    setVoices(doc, {{{0.0, 0.25, 66, 1}, {0.25, 0.5, 66, 2}, {0.5, 0.75, 66, 3}, {1.25, 1.5, 66, 4}}});
    doc.setSpTonesFromMidiVoice(0, 1);
    doc.buildSpChords(nullptr);
    // (rests fill the last bar)
    const std::vector<int> upBeatPitches = chordPitches(doc);
    ASSERT_GE(upBeatPitches.size(), 5u);
    // The F# at 0.0 stands in the up-beat and the one at 0.25 opens the first full bar, so both
    // get a sharp; the one at 0.5 does not. After the rest, the bar line at 1.25 calls for a new
    // sharp. Only five chords are compared, as the number of closing rests is left open.
    EXPECT_EQ(std::vector<int>(upBeatPitches.begin(), upBeatPitches.begin() + 5),
              (std::vector<int>{66, 66, 66, -1, 66}));
    EXPECT_EQ(std::vector<short>(doc.m_vSpChordAccid.begin(), doc.m_vSpChordAccid.begin() + 5),
              (std::vector<short>{1, 1, NONE, NONE, 1}));
    // setVoices does not touch m_noteSett, so the up-beat has to be taken back here before the
    // first melody returns.
    doc.m_noteSett.resetTimeOffset();
    setVoices(doc,
              {{{0.0, 0.25, 66, 1}, {0.25, 0.5, 67, 2}, {0.5, 1.0, 66, 3}, {1.0, 1.25, 66, 4}, {1.25, 2.0, 65, 5}}});
    doc.setSpTonesFromMidiVoice(0, 1);

    // Transposed notation: two semitones up from C major is D major.
    doc.m_noteSett.m_key = CMusicKey(0, false);
    doc.m_noteSett.m_nTransp = 2;
    doc.buildSpChords(nullptr);
    // 66 is written as 68, a G#, which is not in D major and so needs a sharp in each bar; 67
    // becomes 69, an A, without a sign; and the closing 65 becomes 67, a G, with a natural.
    EXPECT_EQ(chordPitches(doc), (std::vector<int>{68, 69, 68, 68, 67}));
    EXPECT_EQ(doc.m_vSpChordAccid, (std::vector<short>{1, NONE, NONE, 1, 0}));
}

TEST(TemplateTones, ClefThatFitsTheNotes)
{
    // Middle C lies 6 steps below the middle line in the treble clef, 1 above it in the treble
    // clef an octave down, and 6 above it in the bass clef. The nearest to the middle wins, so the
    // second case expects the octave clef. Without notes the plain treble clef is the default.
    const struct
    {
        std::vector<TNote> notes;
        CMusicClef clef;
    } cases[] = {
        {{}, CMusicClef(CMusicClef::TREBLE, 0)},
        {{{0.0, 1.0, 60, 1}}, CMusicClef(CMusicClef::TREBLE, -1)}, // line positions -6, 1, 6
        {{{0.0, 1.0, 72, 1}, {1.0, 2.0, 76, 2}}, CMusicClef(CMusicClef::TREBLE, 0)},
        {{{0.0, 1.0, 43, 1}, {1.0, 2.0, 48, 2}}, CMusicClef(CMusicClef::BASS, 0)},
    };
    for (const auto& c : cases) {
        CSongDoc doc;
        setVoices(doc, {c.notes});
        doc.setSpTonesFromMidiVoice(0, 1);
        doc.buildSpChords(nullptr);
        // No case expects this starting value, so a clef left untouched fails in each of them, the
        // empty voice included.
        CMusicClef clef(CMusicClef::ALTO, 1);
        doc.calcOptimalClef(clef);
        EXPECT_EQ(clef, c.clef) << c.notes.size();
    }
}

TEST(TemplateTones, LyricsWithHeldSyllablesAndFilledGaps)
{
    CSongDoc doc;
    // voice 0 sings four tones; its lyrics lack the third, voice 1 has one there
    setVoices(doc, {{{0.0, 0.5, 60, 1}, {0.5, 1.0, 62, 2}, {1.0, 1.5, 64, 3}, {1.5, 2.0, 65, 4}}, {{0.0, 2.0, 48, 1}}});
    CMidiLyricTab l0, l1;
    l0.append(0.0, "Sing");
    l0.append(0.5, "du");
    l0.append(1.5, "mit");
    l1.append(0.0, "Brumm");
    l1.append(1.0, "la");
    doc.m_vVoiceLyrics = {l0, l1};
    doc.m_bHasLyrics = true;
    doc.setSpTonesFromMidiVoice(0, 1);

    doc.buildSpLyrics();
    // Voice 0 has nothing at 1.0, so "la" comes from voice 1. "Brumm" is not taken, because voice
    // 0 has its own syllable at 0.0.
    EXPECT_EQ(doc.m_vSyllText, (std::vector<QString>{"Sing", "du", "la", "mit"}));
    EXPECT_EQ(doc.m_vSyllStart, (std::vector<double>{0.0, 0.5, 1.0, 1.5}));
    EXPECT_EQ(doc.m_vSyllEnd, (std::vector<double>{0.5, 1.0, 1.5, 2.0}));
    EXPECT_EQ(doc.m_vSyllToneFirst, (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(doc.m_vSyllToneLast, (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(doc.m_vSpToneSyllable, (std::vector<int>{0, 1, 2, 3}));

    // A held syllable ("_") stays over the next tone: no gap is filled there.
    doc.m_vVoiceLyrics[0].m_vSyllables[1] = "du_";
    doc.buildSpLyrics();
    // "du_" now lasts until 1.5, the start of "mit". The tone at 1.0 lies under it but begins no
    // syllable, so its index is -1.
    EXPECT_EQ(doc.m_vSyllText, (std::vector<QString>{"Sing", "du_", "mit"}));
    EXPECT_EQ(doc.m_vSyllEnd, (std::vector<double>{0.5, 1.5, 2.0}));
    EXPECT_EQ(doc.m_vSpToneSyllable, (std::vector<int>{0, 1, -1, 2}));

    // Without filling only the lyrics voice's own syllables.
    doc.m_vVoiceLyrics[0].m_vSyllables[1] = "du";
    doc.m_displaySett[1].lyricsFillGaps = false;
    doc.buildSpLyrics();
    EXPECT_EQ(doc.m_vSyllText, (std::vector<QString>{"Sing", "du", "mit"}));

    // The chosen lyrics voice; a syllable at or after the end is dropped.
    doc.m_displaySett[1].lyricsVoice = 1;
    doc.buildSpLyrics();
    EXPECT_EQ(doc.m_vSyllText, (std::vector<QString>{"Brumm", "la"}));
    // The tones are still those of voice 0, and gap filling is still off, so the second and fourth
    // tone stay without a syllable.
    EXPECT_EQ(doc.m_vSpToneSyllable, (std::vector<int>{0, -1, 1, -1}));
    doc.m_vVoiceLyrics[1].append(2.0, "hm");
    doc.buildSpLyrics();
    EXPECT_EQ(doc.m_vSyllText.size(), 2u);

    // An invalid or empty lyrics voice falls back to the practice voice, then
    // to the first voice with syllables.
    const struct
    {
        int nLyricsVoice;
        int nPractVoice;
        const char* szFirst;
    } fallback[] = {{7, 0, "Sing"}, {-1, 1, "Brumm"}, {-3, 0, "Sing"}};
    for (const auto& f : fallback) {
        doc.m_displaySett[1].lyricsVoice = f.nLyricsVoice;
        doc.m_nPractVoice = f.nPractVoice;
        doc.buildSpLyrics();
        ASSERT_FALSE(doc.m_vSyllText.empty());
        EXPECT_EQ(doc.m_vSyllText[0], f.szFirst);
    }
    // Now the practice voice itself has no syllables, which leaves voice 0 as the first that has
    // some.
    doc.m_nPractVoice = 1;
    doc.m_vVoiceLyrics[1] = CMidiLyricTab();
    doc.m_displaySett[1].lyricsVoice = -1;
    doc.buildSpLyrics();
    ASSERT_FALSE(doc.m_vSyllText.empty());
    EXPECT_EQ(doc.m_vSyllText[0], "Sing");

    // The flag overrules the tables: voice 0 still has its syllables, yet the earlier result is
    // cleared and all four tones go back to -1.
    doc.m_bHasLyrics = false;
    doc.buildSpLyrics();
    EXPECT_TRUE(doc.m_vSyllText.empty());
    EXPECT_EQ(doc.m_vSpToneSyllable, (std::vector<int>(4, -1)));
}
