// Our score library through the binding: notation, voices, sections and the
// MIDI file it writes, on small scores written for these tests.

#include "TonarisTestTools.h"

#include "MidiLyricTab.h"
#include "MidiParserAnalysis.h"
#include "MusicClef.h"
#include "MusicKey.h"
#include "MusicTime.h"
#include "TempoMap.h"

#include <QRegularExpression>
#include <QTemporaryDir>

namespace {

// Loads a score and writes its MIDI file into dir; the parsed file.
void convert(CTonaris& tonaris, const QString& sScore, const QTemporaryDir& dir, CMidiParser& parser,
             const CTonarisFlags& flags = CTonarisFlags())
{
    // The switches are sent on each call, defaults included, so a binding shared by several
    // conversions does not keep those of the run before. They go in ahead of loading because they
    // shape both the notation and the MIDI file. A failed ASSERT leaves only this helper, and the
    // caller goes on with the parser as it is.
    tonaris.setFlags(flags);
    ASSERT_TRUE(tonaris.loadMirFile(sScore)) << qPrintable(tonaris.getLastError());
    // The song test opens this name again to compare the bytes, so the two have to agree.
    const QString sMidi = dir.filePath(QStringLiteral("out.mid"));
    ASSERT_TRUE(tonaris.saveAsMidi(sMidi)) << qPrintable(tonaris.getLastError());
    ASSERT_TRUE(parser.parse(sMidi)) << qPrintable(parser.getLastError());
}

struct ChordExpect
{
    int nStep;
    int nAlter;
    rational dur;
    int nFlags;
};

// The size checks are fatal because the loop then indexes both lists and the first note. Flags are
// compared as a whole, so an extra tie or triplet mark fails just like a missing one.
void expectChords(const std::vector<CMusicChord>& chords, const std::vector<ChordExpect>& expected)
{
    ASSERT_EQ(chords.size(), expected.size());
    for (size_t i = 0; i < chords.size(); ++i) {
        SCOPED_TRACE(i);
        ASSERT_EQ(chords[i].m_notes.size(), 1u);
        EXPECT_EQ(chords[i].m_notes[0].m_nStep, expected[i].nStep);
        EXPECT_EQ(chords[i].m_notes[0].m_nAlter, expected[i].nAlter);
        EXPECT_EQ(chords[i].getRhythmDur(true), expected[i].dur);
        EXPECT_EQ(chords[i].m_nFlags, expected[i].nFlags);
    }
}

} // namespace

TEST(TonarisLibrary, TwoVoicesOnTwoStavesWithTieTripletAndKeyChange)
{
    CRealTonaris tonaris;
    QTemporaryDir dir;
    CMidiParser parser;
    convert(tonaris, fixturePath("two_staves.mir"), dir, parser);

    std::vector<int> vStaffs, vVoices, vTransp, vTracks;
    tonaris.getVoices(vStaffs, vVoices, &vTransp, &vTracks);
    EXPECT_EQ(vStaffs, (std::vector<int>{1, 2}));
    EXPECT_EQ(vVoices, (std::vector<int>{1, 1}));
    EXPECT_EQ(vTransp, (std::vector<int>{0, 0}));
    EXPECT_EQ(vTracks, (std::vector<int>{1, 2}));
    EXPECT_FALSE(tonaris.hasUpBeat());
    EXPECT_EQ(tonaris.getVersion(), QStringLiteral("1.0.0.0"));

    // The notation equals the written notes, clef and key.
    const int T = CMusicChord::FLAG_TRIPLET, TN = CMusicChord::FLAG_TIE_NEXT, TP = CMusicChord::FLAG_TIE_PREV;
    std::vector<CMusicChord> chords;
    CMusicClef clef;
    CMusicKey key;
    bool bClef = false, bKey = false;
    tonaris.buildCompleteVoiceScore(1, 1, CMusicTime(4, 4), rational(0, 1), chords, &clef, &bClef, &key, &bKey);
    EXPECT_EQ(clef, CMusicClef(CMusicClef::TREBLE, 0));
    EXPECT_EQ(key, CMusicKey(1, false));
    // Three quarters and the triplet's 3 * 1/12 fill the first bar and two halves the second, so
    // the tie crosses the bar line. Steps count scale notes from C4 at 60: 64 is G4, MIDI key 67,
    // and 66 with -1 is B flat 4, key 70.
    expectChords(chords, {{64, 0, rational(1, 4), 0},
                          {65, 0, rational(1, 4), 0},
                          {66, 0, rational(1, 12), T | CMusicChord::FLAG_TRIPLET_START},
                          {67, 0, rational(1, 12), T},
                          {68, 0, rational(1, 12), T | CMusicChord::FLAG_TRIPLET_END},
                          {68, 0, rational(1, 4), TN},
                          {68, 0, rational(1, 2), TP},
                          {66, -1, rational(1, 2), 0}});
    tonaris.buildCompleteVoiceScore(2, 1, CMusicTime(4, 4), rational(0, 1), chords, &clef, &bClef, &key, &bKey);
    EXPECT_EQ(clef, CMusicClef(CMusicClef::BASS, 0));
    expectChords(chords, {{50, 0, rational(1, 2), 0}, {54, 0, rational(1, 2), 0}, {52, -1, rational(1, 1), 0}});

    // The MIDI file: each voice on the track its record names; the tie is one note.
    EXPECT_EQ(parser.getFormat(), 1);
    EXPECT_EQ(parser.getNumTracks(), 3);
    EXPECT_EQ(parser.getTicksPerQuarter(), 384);
    EXPECT_EQ(noteOns(parser, 0).size(), 0u);
    // Each entry is tick, key and velocity. Eight written chords give seven notes: the tied D5
    // starts at 1152 and is written as 384 + 768 ticks, so the next start is at 2304 and there is
    // none at 1536.
    EXPECT_EQ(
        noteOns(parser, 1),
        (std::vector<TnNoteOn>{
            {0, 67, 75}, {384, 69, 75}, {768, 71, 75}, {896, 72, 75}, {1024, 74, 75}, {1152, 74, 75}, {2304, 70, 75}}));
    EXPECT_EQ(keysOf(noteOns(parser, 2)), (std::vector<int>{43, 50, 46}));
    EXPECT_EQ(lyricsOf(parser, 1), (std::vector<std::pair<int, QString>>{
                                       {0, "Hal-"}, {384, "le-"}, {768, "lu-"}, {1152, "ja_"}, {2304, "Amen"}}));

    // The MIDI reader's analysis finds both voices on their tracks.
    CMidiParserAnalysis analysis(&parser);
    std::vector<QString> vNames;
    std::vector<int> vChannels, vVoiceTracks;
    std::vector<CMidiSampleMap> vMaps;
    std::vector<CMidiLyricTab> vLyrics;
    analysis.createVoices(vNames, vChannels, vMaps, vLyrics, &vVoiceTracks, 0.0);
    EXPECT_EQ(vVoiceTracks, (std::vector<int>{1, 2}));
    EXPECT_EQ(vNames, (std::vector<QString>{"Klavier (1. Stimme)", "Klavier (2. Stimme)"}));
    EXPECT_NE(vChannels[0], vChannels[1]);
    CTempoMap tempo;
    analysis.createTempoMap(tempo, 0.0);
    // The tempo is given in seconds per whole note: 100 quarters a minute are 0.6 s each, and four
    // of them 2.4 s. A quarter is exactly 600000 microseconds, so the tolerance can be tiny.
    EXPECT_NEAR(tempo.getTempoAtRhythmT(1.0), 2.4, 1e-9); // 100 quarters a minute
    CMusicTime time;
    analysis.getTime(time);
    EXPECT_EQ(time, CMusicTime(4, 4));
}

// The bars carry the steps 60 to 63 as whole notes. The repeat covers the first two; the da capo
// plays from the start, without the repeat, and stops after the third bar. The rows cover the four
// settings of the two switches, and notation and MIDI file have to agree on the order.
TEST(TonarisLibrary, RepeatsAndDaCapoAreUnrolledInPlayingOrder)
{
    const struct
    {
        bool bRepeats, bJumps;
        std::vector<int> steps;
    } CASES[] = {
        {true, true, {60, 61, 60, 61, 62, 63, 60, 61, 62}},
        {false, true, {60, 61, 62, 63, 60, 61, 62}},
        {true, false, {60, 61, 60, 61, 62, 63}},
        {false, false, {60, 61, 62, 63}},
    };
    CRealTonaris tonaris;
    for (const auto& c : CASES) {
        SCOPED_TRACE(c.steps.size());
        CTonarisFlags flags;
        flags.m_bRepeats = c.bRepeats;
        flags.m_bJumps = c.bJumps;
        QTemporaryDir dir;
        CMidiParser parser;
        convert(tonaris, fixturePath("repeats.mir"), dir, parser, flags);
        std::vector<CMusicChord> chords;
        tonaris.buildCompleteVoiceScore(1, 1, CMusicTime(4, 4), rational(0, 1), chords, nullptr, nullptr, nullptr,
                                        nullptr);
        EXPECT_EQ(noteSteps(chords), c.steps);
        // Each bar is one whole note, so the total equals the number of bars played and a stray
        // rest would show.
        EXPECT_EQ(totalDuration(chords), rational(int(c.steps.size()), 1));
        // The MIDI file plays the same bars in the same order, one bar each.
        const std::vector<TnNoteOn> notes = noteOns(parser, 1);
        ASSERT_EQ(notes.size(), c.steps.size());
        for (size_t i = 0; i < notes.size(); ++i)
            EXPECT_EQ(notes[i].nTick, int(i) * 1536);
    }
    // The second pass of the repeat sings the second lyric line; after the
    // da capo the first line again.
    QTemporaryDir dir;
    CMidiParser parser;
    convert(tonaris, fixturePath("repeats.mir"), dir, parser);
    // Tick 3072 is 2 * 1536, the start of the second pass; 9216 is 6 * 1536, the seventh bar
    // played, where the da capo begins.
    EXPECT_EQ(lyricsOf(parser, 1), (std::vector<std::pair<int, QString>>{{0, "eins"}, {3072, "one"}, {9216, "eins"}}));
}

// The up-beat is one quarter of a 3/4 bar, so two quarters of rest stand before it and the first
// full bar starts at tick 3 * 384 = 1152. Notation and MIDI file both have this lead, which keeps
// them aligned.
TEST(TonarisLibrary, SingleVoiceSongWithUpBeatLyricsAndTempo)
{
    CRealTonaris tonaris;
    QTemporaryDir dir;
    CMidiParser parser;
    convert(tonaris, fixturePath("song.mir"), dir, parser);
    EXPECT_TRUE(tonaris.hasUpBeat());

    std::vector<CMusicChord> chords;
    CMusicClef clef;
    CMusicKey key;
    tonaris.buildCompleteVoiceScore(1, 1, CMusicTime(3, 4), rational(0, 1), chords, &clef, nullptr, &key, nullptr);
    EXPECT_EQ(key, CMusicKey(-1, false));
    EXPECT_EQ(clef, CMusicClef());
    EXPECT_EQ(noteSteps(chords), (std::vector<int>{60, 63, 64, 65, 64, 63, 62, 63}));
    // Four bars of 3/4 make 3, and the last note adds a half: 7/2. The closing bar is not filled
    // up with rests.
    EXPECT_EQ(totalDuration(chords), rational(7, 2)); // the up-beat bar filled with rests
    rational lead(0, 1);
    // The filling may be split into several rests, so they are added up until the first note: 3/4
    // - 1/4 = 1/2.
    for (size_t i = 0; i < chords.size() && chords[i].isRest(); ++i)
        lead += chords[i].getRhythmDur(true);
    EXPECT_EQ(lead, rational(1, 2));
    CMusicKey sounding;
    tonaris.calcSoundingKey(sounding);
    EXPECT_EQ(sounding, CMusicKey(-1, false));

    EXPECT_EQ(noteOns(parser, 1), (std::vector<TnNoteOn>{{768, 60, 75},
                                                         {1152, 65, 75},
                                                         {1920, 67, 75},
                                                         {2304, 69, 75},
                                                         {2880, 67, 75},
                                                         {3456, 65, 75},
                                                         {3840, 64, 75},
                                                         {4608, 65, 75}}));
    EXPECT_EQ(lyricsOf(parser, 1),
              (std::vector<std::pair<int, QString>>{
                  {768, "Hal-"}, {1152, "le-"}, {1920, "lu-"}, {2304, "ja_"}, {3456, "A-"}, {3840, "men"}}));
    for (int i = 0; i < parser.getNumTrackEvents(1); ++i) {
        const CMidiParserEvent* p = parser.getTrackEvent(1, i);
        if (p->isInstrEvent()) {
            EXPECT_EQ(p->getInstr(), 73); // the score's MIDI program 74, counted from 1
        } else if (p->isVolumeEvent()) {
            // 80 % of the MIDI maximum 127 is 101.6, rounded to 102.
            EXPECT_EQ(p->getVolume(), 102); // volume 80 %
        }
    }
    CMidiParserAnalysis analysis(&parser);
    CTempoMap tempo;
    analysis.createTempoMap(tempo, 0.0);
    // 60000000 / 90 is 666666.67 microseconds. The file stores the whole number 666667, which
    // makes 2.666668 s a whole note, so the tolerance has to be wider than for 100 quarters a
    // minute.
    EXPECT_NEAR(tempo.getTempoAtRhythmT(2.0), 240.0 / 90.0, 1e-5); // whole microseconds a quarter

    // The compressed form of the same score gives the same MIDI file.
    QFile plain(dir.filePath(QStringLiteral("out.mid")));
    ASSERT_TRUE(plain.open(QIODevice::ReadOnly));
    const QByteArray plainBytes = plain.readAll();
    CMidiParser parser2;
    // A folder of its own keeps the second out.mid apart from the first. Equal bytes also mean
    // that nothing taken from the source's name or packing may end up in the MIDI file.
    QTemporaryDir dir2;
    convert(tonaris, fixturePath("song.mirx"), dir2, parser2);
    QFile packed(dir2.filePath(QStringLiteral("out.mid")));
    ASSERT_TRUE(packed.open(QIODevice::ReadOnly));
    EXPECT_EQ(packed.readAll(), plainBytes);
}

TEST(TonarisLibrary, ImportSwitchesChangeTheMidiFile)
{
    CRealTonaris tonaris;
    // Each run starts from the default switches and changes at most one, so a difference from the
    // first run belongs to that switch. A plain function pointer is enough because the lambdas
    // passed in capture nothing; nullptr leaves the defaults.
    auto run = [&](void (*change)(CTonarisFlags&), std::vector<TnNoteOn>& notes, int& nTempi) {
        CTonarisFlags flags;
        if (change)
            change(flags);
        QTemporaryDir dir;
        CMidiParser parser;
        convert(tonaris, fixturePath("switches.mir"), dir, parser, flags);
        notes = noteOns(parser, 1);
        nTempi = 0;
        for (int i = 0; i < parser.getNumTrackEvents(0); ++i)
            nTempi += parser.getTrackEvent(0, i)->isTempoEvent() ? 1 : 0;
    };
    std::vector<TnNoteOn> all;
    int nTempi = 0;
    run(nullptr, all, nTempi);
    EXPECT_EQ(nTempi, 2);
    // Swing: the off-beat eighths start two thirds into their quarter.
    ASSERT_GE(all.size(), 4u);
    // A quarter is 384 ticks and two thirds of it 256, so the off-beats fall on 256 and 384 + 256
    // = 640, instead of the even 192 and 576 that the run without special rhythms gives.
    EXPECT_EQ((std::vector<TnNoteOn>(all.begin(), all.begin() + 4)),
              (std::vector<TnNoteOn>{{0, 60, 48}, {256, 62, 48}, {384, 64, 48}, {640, 65, 48}}));
    // The trill: sixteen 32nd notes on G4 and A4; then the grace note before B4, forte.
    ASSERT_EQ(all.size(), 4u + 16u + 2u);
    // A 32nd is 1536 / 32 = 48 ticks, and sixteen of them fill the half note from 768 to 1536.
    // Even numbers are the main note 67, odd ones the note above, 69.
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(all[size_t(4 + i)], (TnNoteOn{768 + 48 * i, i % 2 ? 69 : 67, 48}));
    // The grace note takes the beat itself, 48 ticks from 1536, and pushes B4 back to 1584.
    EXPECT_EQ(all[20], (TnNoteOn{1536, 69, 90}));
    EXPECT_EQ(all[21], (TnNoteOn{1584, 71, 90}));

    std::vector<TnNoteOn> v;
    run([](CTonarisFlags& f) { f.m_bTempoChanges = false; }, v, nTempi);
    // One of the two tempo events is left. The notes are the same as before because a tempo
    // changes how long a tick lasts, not where a note stands in ticks.
    EXPECT_EQ(nTempi, 1);
    EXPECT_EQ(v, all);
    run([](CTonarisFlags& f) { f.m_bDynamics = false; }, v, nTempi);
    // The 48 and the 90 above both come from the dynamics; without them one velocity serves for
    // the whole track.
    for (const TnNoteOn& n : v)
        EXPECT_EQ(n.nVelocity, 80);
    run([](CTonarisFlags& f) { f.m_bSpecialRhythms = false; }, v, nTempi);
    EXPECT_EQ(v[1].nTick, 192);
    EXPECT_EQ(v[3].nTick, 576);
    run([](CTonarisFlags& f) { f.m_bOrnaments = false; }, v, nTempi);
    // Twenty-two notes shrink to six: the trill becomes its main note and the grace note
    // disappears, so B4 is back on 1536. The size check is fatal because the lines below read up
    // to index 5.
    ASSERT_EQ(v.size(), 6u);
    EXPECT_EQ(v[4], (TnNoteOn{768, 67, 48}));
    EXPECT_EQ(v[5], (TnNoteOn{1536, 71, 90}));
}

// MusicXML gives the way from written to sounding, -2 semitones here, while getVoices() gives it
// the other way round, 2. A tone down is two fifths down, so three sharps sound as 3 - 2 = 1. The
// notation keeps the written steps; the MIDI file has the sounding keys.
TEST(TonarisLibrary, ClefsAndTranspositionsOfTheScore)
{
    QTemporaryDir dir;
    const struct
    {
        const char* pszClef;
        CMusicClef clef;
    } CASES[] = {
        {"<sign>G</sign><line>2</line>", CMusicClef(CMusicClef::TREBLE, 0)},
        {"<sign>G</sign><line>2</line><clef-octave-change>-1</clef-octave-change>", CMusicClef(CMusicClef::TREBLE, -1)},
        {"<sign>G</sign><line>2</line><clef-octave-change>1</clef-octave-change>", CMusicClef(CMusicClef::TREBLE, 1)},
        {"<sign>C</sign><line>3</line>", CMusicClef(CMusicClef::ALTO, 0)},
        {"<sign>C</sign><line>4</line>", CMusicClef(CMusicClef::TENOR, 0)},
        {"<sign>F</sign><line>4</line>", CMusicClef(CMusicClef::BASS, 0)},
    };
    CRealTonaris tonaris;
    for (const auto& c : CASES) {
        SCOPED_TRACE(c.pszClef);
        // With divisions at 1 the duration 4 is four quarters, a whole note that fills the 4/4 bar
        // asked for below.
        const QByteArray xml =
            QByteArray("<score-partwise><part-list><score-part id='P'/></part-list><part id='P'><measure>"
                       "<attributes><divisions>1</divisions><key><fifths>3</fifths></key>"
                       "<transpose><diatonic>-1</diatonic><chromatic>-2</chromatic></transpose><clef>") +
            c.pszClef +
            "</clef></attributes><note><pitch><step>D</step><octave>4</octave></pitch><duration>4</duration></note>"
            "</measure></part></score-partwise>";
        const QString sPath = dir.filePath(QStringLiteral("clef.mir"));
        ASSERT_TRUE(writeTextFile(sPath, xml));
        QTemporaryDir out;
        CMidiParser parser;
        convert(tonaris, sPath, out, parser);
        std::vector<CMusicChord> chords;
        CMusicClef clef;
        CMusicKey key;
        tonaris.buildCompleteVoiceScore(1, 1, CMusicTime(4, 4), rational(0, 1), chords, &clef, nullptr, &key, nullptr);
        EXPECT_EQ(clef, c.clef);
        EXPECT_EQ(noteSteps(chords), (std::vector<int>{61}));          // written D4
        EXPECT_EQ(keysOf(noteOns(parser, 1)), (std::vector<int>{60})); // sounding C4
        std::vector<int> vStaffs, vVoices, vTransp;
        tonaris.getVoices(vStaffs, vVoices, &vTransp, nullptr);
        EXPECT_EQ(vTransp, (std::vector<int>{2})); // written a tone above sounding
        CMusicKey sounding;
        tonaris.calcSoundingKey(sounding);
        EXPECT_EQ(sounding, CMusicKey(1, false)); // A major written sounds G major
    }
}

TEST(TonarisLibrary, BadInputGivesAnErrorCodeNeverACrash)
{
    QTemporaryDir dir;
    // Writes a file while the table of cases is being filled and gives its path back. EXPECT is
    // used because a fatal check cannot leave a function that returns a value.
    auto write = [&](const char* pszName, const QByteArray& bytes) {
        const QString s = dir.filePath(QLatin1String(pszName));
        EXPECT_TRUE(writeTextFile(s, bytes));
        return s;
    };
    // The values index KIND_TEXTS, so both lists have to keep the same order.
    enum EKind { DAMAGED, NOT_A_SCORE, UNUSABLE };
    const char* const KIND_TEXTS[] = {
        "Die Datei ist beschädigt oder unvollständig und lässt sich nicht lesen (Fehlercode: %1).",
        "Die Datei ist keine MusicXML-Datei (Fehlercode: %1).",
        "Fehler beim Laden der MusicXML-Datei (Fehlercode: %1).",
    };
    // The code alone does not settle the text: 5 is damage for the malformed score but no score at
    // all for the empty file. The rows with code 7 have numbers that cannot serve as lengths: 0
    // divisions to a quarter, a duration beyond 32 bits and a negative one.
    const struct
    {
        QString sPath;
        int nCode;
        EKind kind;
    } CASES[] = {
        {dir.filePath(QStringLiteral("missing.mir")), 2, UNUSABLE},
        {fixturePath("broken.mirx"), 3, DAMAGED},
        {fixturePath("noroot.mirx"), 4, NOT_A_SCORE},
        {write("malformed.mir", "<score-partwise><part-list></score-partwise>"), 5, DAMAGED},
        {write("empty.mir", ""), 5, NOT_A_SCORE},
        {write("html.mir", "<html><body/></html>"), 6, NOT_A_SCORE},
        {write("nodivisions.mir", "<score-partwise><part id='P'><measure><attributes><divisions>0</divisions>"
                                  "</attributes></measure></part></score-partwise>"),
         7, UNUSABLE},
        {write("huge.mir", "<score-partwise><part id='P'><measure><note><pitch><step>C</step><octave>4</octave>"
                           "</pitch><duration>999999999999</duration></note></measure></part></score-partwise>"),
         7, UNUSABLE},
        {write("negative.mir", "<score-partwise><part id='P'><measure><note><rest/><duration>-4</duration>"
                               "</note></measure></part></score-partwise>"),
         7, UNUSABLE},
        {write("noparts.mir", "<score-partwise><part-list/></score-partwise>"), 9, UNUSABLE},
    };
    CRealTonaris tonaris;
    for (const auto& c : CASES) {
        SCOPED_TRACE(qPrintable(c.sPath));
        // A good score goes in first each time, so that the checks below can show that a refused
        // file removes it.
        ASSERT_TRUE(tonaris.loadMirFile(fixturePath("song.mir")));
        EXPECT_FALSE(tonaris.loadMirFile(c.sPath));
        // A file that begins like a score but breaks off is damaged; a file
        // that is no MusicXML at all says so; a score the library cannot use
        // says that loading it failed.
        EXPECT_EQ(tonaris.getLastError(), QString::fromUtf8(KIND_TEXTS[c.kind]).arg(c.nCode));
        // The earlier score is gone: nothing to list, nothing to write.
        EXPECT_EQ(tonaris.getNumSystems(), 0);
        EXPECT_FALSE(tonaris.saveAsMidi(dir.filePath(QStringLiteral("x.mid"))));
    }
    // An unwritable MIDI path is reported too.
    ASSERT_TRUE(tonaris.loadMirFile(fixturePath("song.mir")));
    // A score is loaded this time, so it is the missing folder that makes the conversion fail.
    EXPECT_FALSE(tonaris.saveAsMidi(dir.filePath(QStringLiteral("no/such/folder/x.mid"))));
    EXPECT_EQ(tonaris.getLastError(),
              QStringLiteral("Fehler beim Umwandeln der MusicXML-Datei in eine MIDI-Datei (Fehlercode: 10)."));
}

// Here the measures hold the parts, so a part has to be gathered across measures. Part A goes on
// in the second measure without repeating its divisions. Part B counts 2 to a quarter, so its 8 is
// a whole note like the 4 of part A, and it has no entry in the second measure.
TEST(TonarisLibrary, TimewiseScoresAreReadLikePartwiseOnes)
{
    QTemporaryDir dir;
    const QString sPath = dir.filePath(QStringLiteral("timewise.mir"));
    ASSERT_TRUE(
        writeTextFile(sPath, "<score-timewise><part-list><score-part id='A'/><score-part id='B'/></part-list>"
                             "<measure number='1'><part id='A'><attributes><divisions>1</divisions></attributes>"
                             "<note><pitch><step>E</step><octave>4</octave></pitch><duration>4</duration></note></part>"
                             "<part id='B'><attributes><divisions>2</divisions></attributes>"
                             "<note><pitch><step>C</step><octave>3</octave></pitch><duration>8</duration></note></part>"
                             "</measure><measure number='2'><part id='A'>"
                             "<note><pitch><step>F</step><octave>4</octave></pitch><duration>4</duration></note></part>"
                             "</measure></score-timewise>"));
    CRealTonaris tonaris;
    QTemporaryDir out;
    CMidiParser parser;
    convert(tonaris, sPath, out, parser);
    EXPECT_EQ(keysOf(noteOns(parser, 1)), (std::vector<int>{64, 65}));
    EXPECT_EQ(keysOf(noteOns(parser, 2)), (std::vector<int>{48}));
}

// The outcome for a single copy is not fixed, only its form: a score that loads must also convert,
// and a refusal must come with one of the three known messages.
TEST(TonarisLibrary, DamagedScoresNeverCrash)
{
    // Cut and scrambled copies of a plain and a compressed score: each one
    // either loads (and converts) or gives an error code.
    QFile plain(fixturePath("song.mir")), packed(fixturePath("song.mirx"));
    ASSERT_TRUE(plain.open(QIODevice::ReadOnly));
    ASSERT_TRUE(packed.open(QIODevice::ReadOnly));
    const QByteArray sources[] = {plain.readAll(), packed.readAll()};
    QTemporaryDir dir;
    const QString sPath = dir.filePath(QStringLiteral("damaged.mirx"));
    const QString sMidi = dir.filePath(QStringLiteral("damaged.mid"));
    CRealTonaris tonaris;
    unsigned nSeed = 12345;
    // The fixed seed gives the same damage in each run, so a failure can be repeated. Unsigned
    // arithmetic wraps by definition, and the shift drops the lowest bits, which in such a
    // generator repeat after short periods. nMod must not be 0, so the sources must not be empty.
    auto next = [&nSeed](unsigned nMod) {
        nSeed = nSeed * 1103515245u + 12345u;
        return (nSeed >> 8) % nMod;
    };
    int nLoaded = 0, nRefused = 0;
    for (const QByteArray& src : sources) {
        for (int i = 0; i < 150; ++i) {
            QByteArray bytes = src;
            // One copy in three is cut, to a length from 0 to one byte short of the whole. The
            // others have one to eight bytes overwritten, possibly the same place twice.
            if (i % 3 == 0) {
                bytes.truncate(int(next(unsigned(bytes.size()))));
            } else {
                for (unsigned k = 0, n = 1 + next(8); k < n; ++k)
                    bytes[int(next(unsigned(bytes.size())))] = char(next(256));
            }
            ASSERT_TRUE(writeTextFile(sPath, bytes));
            if (tonaris.loadMirFile(sPath)) {
                ++nLoaded;
                EXPECT_TRUE(tonaris.saveAsMidi(sMidi));
                // The chords are not examined; the call only has to come back, whatever the loaded
                // score holds.
                std::vector<CMusicChord> chords;
                tonaris.buildCompleteVoiceScore(1, 1, CMusicTime(3, 4), rational(0, 1), chords, nullptr, nullptr,
                                                nullptr, nullptr);
            } else {
                ++nRefused;
                // The pattern is anchored at both ends, so nothing may stand around the message; a
                // negative code is accepted too.
                EXPECT_TRUE(QRegularExpression(QStringLiteral("^(Die Datei ist beschädigt oder unvollständig und "
                                                              "lässt sich nicht lesen|Die Datei ist keine "
                                                              "MusicXML-Datei|Fehler beim Laden der MusicXML-Datei) "
                                                              "\\(Fehlercode: -?\\d+\\)\\.$"))
                                .match(tonaris.getLastError())
                                .hasMatch())
                    << qPrintable(tonaris.getLastError());
            }
        }
    }
    // If the damage led only to refusals, or only to loads, one branch of the loop would go
    // untested, so both counters must have moved.
    EXPECT_GT(nLoaded, 0);
    EXPECT_GT(nRefused, 0);
}
