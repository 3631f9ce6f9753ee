// The notation of a score-based template, read from the stored score through
// the score library of the module folder.

#include "test_songdoc_tools.h"

#include "MusicClef.h"
#include "ScoreVoiceReader.h"
#include "SpecImport.h"
#include "Tonaris.h"

#include <QDir>

#include <memory>

using namespace songdoctest;

namespace {

// Lists the score files lying in the temporary folder. The tests compare the list before and
// after, to see that reading a score leaves none behind.
QStringList tempScoreFiles()
{
    return QDir::temp().entryList({"mirFile*"}, QDir::Files);
}

// The document after an import of the score, as the kernel makes it: the
// binding imports the score and reads its voices for the document.
void importScore(CSongDoc& doc, CTonaris& tonaris, const char* szFixture, int nCountInBars)
{
    CSpecImport imp(&tonaris);
    // ASSERT macros return without a value, so this function has to be void and hands its result
    // over through doc.
    ASSERT_TRUE(imp.doImport(QStringLiteral(SORVANTA_FIXTURE_DIR "/") + szFixture, nCountInBars, CTonarisFlags()))
        << qPrintable(imp.getLastError());
    ASSERT_TRUE(imp.isMirFile());
    doc.m_bScoreFile = true;
    doc.m_sScoreSuffix = imp.m_sMirSuffix;
    doc.m_vScoreFile = imp.m_vMirData;
    doc.m_key = imp.m_key;
    doc.m_bUpBeat = imp.m_bUpBeat;
    doc.m_countInOffset = imp.m_countInOffset;
    doc.m_importFlags = imp.m_flags;
    doc.m_tempoMap = imp.m_tempoMap;
    doc.m_vVoiceNames = imp.m_vVoiceNames;
    doc.m_vVoiceChannel = imp.m_vVoiceChannels;
    doc.m_vVoiceMaps = imp.m_vSampleMaps;
    doc.m_vVoiceLyrics = imp.m_vLyricTabs;
    doc.m_vVoiceChordDepth = imp.m_vChordDepths;
    doc.m_vVoiceStaff = imp.m_vMirStaffs;
    doc.m_vVoiceStaffVoice = imp.m_vMirVoices;
    doc.m_vVoiceScoreTransp = imp.m_vMirTransp;
    // The import gives no instruments or transpositions for the voices, so these get neutral
    // entries, one per voice like the other per-voice vectors.
    const size_t n = doc.m_vVoiceNames.size();
    doc.m_vVoiceInstr.assign(n, 0);
    doc.m_vVoiceTransp.assign(n, 0);
    doc.m_soundSett.initAccVecs(int(n));
    doc.m_bHasLyrics = true;
    doc.m_bSpecLoaded = true;
    doc.m_nPractMode = 1;
    doc.m_noteSett.m_time = imp.m_time;
    doc.m_noteSett.m_key = imp.m_key;
    doc.setScoreVoiceReader(&tonaris);
    // The length needs the voices and tempo set above, and the tones made at the end are cut at
    // that length, so this order has to stay.
    doc.setDocDuration(1, doc.calcSpecDocDuration());
    doc.m_vvRecs[1][0] = doc.createRecording(QString(), 1);
    doc.setSpTonesFromMidiVoice(0, 1);
}

// Gives each test an initialised score library and fails it if the temporary folder's score files
// differ afterwards. TearDown runs before m_tonaris is destroyed, so the files must be gone while
// the library object still lives.
class ScoreNotation : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_tonaris.init(QStringLiteral(SORVANTA_MODULE_DIR)));
        m_vBefore = tempScoreFiles();
    }
    void TearDown() override { EXPECT_EQ(tempScoreFiles(), m_vBefore); }

    CTonaris m_tonaris;
    QStringList m_vBefore;
};

// Step and alteration of each chord's note, (0, 0) for a rest.
std::vector<std::pair<int, int>> chordNotes(const CSongDoc& doc)
{
    // Compares the spelling, which a MIDI number cannot show: Bb and A# share a pitch but differ
    // in step and alteration.
    std::vector<std::pair<int, int>> v;
    for (const CMusicChord& c : doc.m_vSpChords)
        v.emplace_back(c.m_notes.empty() ? 0 : c.m_notes[0].m_nStep, c.m_notes.empty() ? 0 : c.m_notes[0].m_nAlter);
    return v;
}

// A score-voice reader that records what the document asks for and gives
// one half note C.
class CFakeVoiceReader : public CScoreVoiceReader
{
public:
    void setFlags(const CTonarisFlags& flags) override { m_flags = flags; }
    bool loadMirFile(const QString& sPath) override
    {
        // The bytes are read during the call because the document removes the file once the
        // notation is built. If the file cannot be opened the bytes stay empty, and the test's
        // comparison with the stored score fails.
        m_sPath = sPath;
        QFile f(sPath);
        m_bytes = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        return true;
    }
    void buildCompleteVoiceScore(int nStaff, int nVoice, const CMusicTime& time, rational offset,
                                 std::vector<CMusicChord>& chords, CMusicClef* pClef, bool* pbClefFound,
                                 CMusicKey* pKey, bool* pbKeyFound) override
    {
        m_nStaff = nStaff;
        m_nVoice = nVoice;
        m_time = time;
        m_offset = offset;
        chords.assign(1, CMusicChord());
        chords[0].m_notes.push_back(CMusicNote(35, 0, 0));
        chords[0].setRhythmDur(rational(1, 2));
        // The four result pointers are optional, as buildSpChords may itself be called without a
        // clef. Where they are given, value and found flag are set together.
        if (pClef)
            *pClef = CMusicClef(CMusicClef::BASS, 0);
        if (pbClefFound)
            *pbClefFound = true;
        if (pKey)
            *pKey = CMusicKey();
        if (pbKeyFound)
            *pbKeyFound = true;
    }

    CTonarisFlags m_flags;
    QString m_sPath;
    QByteArray m_bytes;
    int m_nStaff = -1, m_nVoice = -1;
    CMusicTime m_time;
    rational m_offset;
};

} // namespace

TEST_F(ScoreNotation, TheDocumentReadsItsStoredScoreThroughItsReader)
{
    CSongDoc doc;
    importScore(doc, m_tonaris, "bass_song.mir", 1);
    doc.m_importFlags.m_bRepeats = false;
    // Staff 3 and voice 2 are mere markers that the fake records without looking them up. They
    // differ from its initial -1, so a call that never came would show.
    doc.m_vVoiceStaff[0] = 3;
    doc.m_vVoiceStaffVoice[0] = 2;
    CFakeVoiceReader fake;
    // The real library has done the import; from here the fake takes its place for the notation
    // alone.
    doc.setScoreVoiceReader(&fake);
    CMusicClef clef;
    doc.buildSpChords(&clef);

    EXPECT_EQ(fake.m_flags, doc.m_importFlags);
    EXPECT_TRUE(fake.m_sPath.endsWith(QStringLiteral(".mir"))) << qPrintable(fake.m_sPath);
    EXPECT_EQ(fake.m_bytes,
              QByteArray(reinterpret_cast<const char*>(doc.m_vScoreFile.data()), int(doc.m_vScoreFile.size())));
    EXPECT_FALSE(QFile::exists(fake.m_sPath));
    EXPECT_EQ(fake.m_nStaff, 3);
    EXPECT_EQ(fake.m_nVoice, 2);
    EXPECT_EQ(fake.m_time, doc.m_noteSett.m_time);
    EXPECT_EQ(fake.m_offset, doc.m_noteSett.getUpBeat());
    EXPECT_EQ(clef, CMusicClef(CMusicClef::BASS, 0));
    // The count-in bar's rests, then the reader's half note.
    ASSERT_GE(doc.m_vSpChords.size(), 2u);
    EXPECT_EQ(doc.m_vSpChords.back().m_notes.at(0).m_nStep, 35);
    // One count-in bar of 3/4 is 0.75 and the half note 0.5, so the notation lasts 1.25 whole
    // notes.
    EXPECT_DOUBLE_EQ(doc.m_dSpChordsDur, doc.m_countInOffset.getD() + 0.5);
}

TEST_F(ScoreNotation, ScoreVoiceWithCountInRestsTiesAndItsOwnClef)
{
    CSongDoc doc;
    importScore(doc, m_tonaris, "bass_song.mir", 1);
    ASSERT_EQ(doc.m_vSpTonePitch, (std::vector<int>{60, 58, 57, 55, 53}));
    CMusicClef clef;
    doc.buildSpChords(&clef);
    EXPECT_EQ(clef, CMusicClef(CMusicClef::BASS, 0)); // not what the notes alone suggest
    CMusicClef optimal;
    doc.calcOptimalClef(optimal);
    // Judged by the notes alone, pitches from 53 to 60 suit the treble clef an octave down. The
    // bass clef above therefore came from the score.
    EXPECT_EQ(optimal, CMusicClef(CMusicClef::TREBLE, -1));

    // One bar of rests, then C Bb A~A G F; Bb is in the key (no accidental).
    const std::vector<std::pair<int, int>> notes = chordNotes(doc);
    ASSERT_GE(notes.size(), 7u);
    // The last six chords carry the melody and all before them are rests. How many rests fill the
    // count-in bar is not fixed, so the later indices are counted from nRests.
    const size_t nRests = notes.size() - 6;
    for (size_t i = 0; i < nRests; ++i)
        EXPECT_EQ(notes[i], std::make_pair(0, 0)) << i;
    // A step is one note letter, whatever the semitones between: C is 60 and B is 59, so Bb is 59
    // with alteration -1.
    const std::vector<std::pair<int, int>> expected = {{60, 0}, {59, -1}, {58, 0}, {58, 0}, {57, 0}, {56, 0}};
    const std::vector<std::pair<int, int>> tail(notes.begin() + long(nRests), notes.end());
    EXPECT_EQ(tail, expected);
    EXPECT_DOUBLE_EQ(doc.m_vSpChordStart[nRests], 0.75);
    // Three bars of 3/4: 0.75 of count-in and 1.5 of music.
    EXPECT_DOUBLE_EQ(doc.m_dSpChordsDur, 2.25);
    for (short nAccid : doc.m_vSpChordAccid)
        EXPECT_EQ(nAccid, CSongDoc::NO_ACCID);

    const int r = int(nRests);
    // Five tones share six chords, because the A is tied and owns both r + 2 and r + 3. Each later
    // tone is therefore one chord further on.
    EXPECT_EQ(doc.m_vSpToneChordFirst, (std::vector<int>{r, r + 1, r + 2, r + 4, r + 5}));
    EXPECT_EQ(doc.m_vSpToneChordLast, (std::vector<int>{r, r + 1, r + 3, r + 4, r + 5}));
    std::vector<int> chordTones(nRests, -1);
    chordTones.insert(chordTones.end(), {0, 1, 2, 2, 3, 4});
    EXPECT_EQ(doc.m_vSpChordTone, chordTones);

    doc.buildSpLyrics();
    EXPECT_EQ(doc.m_vSyllText, (std::vector<QString>{"Tie-", "fe", "See"}));
    // The voice has three syllables for five tones, so the last two tones begin none.
    EXPECT_EQ(doc.m_vSpToneSyllable, (std::vector<int>{0, 1, 2, -1, -1}));

    // Transposed up a whole tone for the notation.
    doc.m_noteSett.m_nTransp = 2;
    doc.buildSpChords(nullptr);
    const std::vector<std::pair<int, int>> up = chordNotes(doc);
    // A whole tone up, C (60, 0) becomes D (61, 0), and Bb (59, -1) becomes C (60, 0), losing its
    // alteration.
    EXPECT_EQ(up[nRests], std::make_pair(61, 0));     // D
    EXPECT_EQ(up[nRests + 1], std::make_pair(60, 0)); // C
    EXPECT_TRUE(doc.isConsistent());
}

TEST_F(ScoreNotation, ScoreThatCannotBeReadLeavesTheCountInRests)
{
    // An empty bytes field keeps the imported score, so in the last two cases the suffix alone is
    // what stops the reading.
    const struct
    {
        const char* szCase;
        QString sSuffix;
        std::vector<unsigned char> bytes;
    } cases[] = {
        {"not a score", "mir", {'n', 'o', 't', ' ', 'x', 'm', 'l'}},
        {"not a score container", "mirx", {'P', 'K', 0, 0}},
        {"a suffix of another kind", "mid", {}},
        {"a suffix that leaves the folder", "/../../mirEscape", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.szCase);
        CSongDoc doc;
        importScore(doc, m_tonaris, "bass_song.mir", 2);
        doc.m_sScoreSuffix = c.sSuffix;
        if (!c.bytes.empty())
            doc.m_vScoreFile = c.bytes;
        // Starts as the alto clef to show that buildSpChords writes the default treble clef even
        // when no note was read.
        CMusicClef clef(CMusicClef::ALTO, 0);
        doc.buildSpChords(&clef);
        ASSERT_FALSE(doc.m_vSpChords.empty());
        for (const CMusicChord& chord : doc.m_vSpChords)
            EXPECT_TRUE(chord.isRest());
        EXPECT_DOUBLE_EQ(doc.m_dSpChordsDur, 1.5); // two bars of 3/4
        EXPECT_EQ(clef, CMusicClef(CMusicClef::TREBLE, 0));
        // The five tones survive without notation: each has the empty chord range 0 to -1, and no
        // chord points back to a tone.
        EXPECT_EQ(doc.m_vSpToneChordFirst, std::vector<int>(5, 0));
        EXPECT_EQ(doc.m_vSpToneChordLast, std::vector<int>(5, -1));
        EXPECT_EQ(doc.m_vSpChordTone, std::vector<int>(doc.m_vSpChords.size(), -1));
    }
    // Looks at the path that the last suffix would form behind a temporary name. It leads out of
    // the folder, where the fixture's own comparison would not see a file.
    EXPECT_FALSE(QFile::exists(QDir::temp().filePath("mirFile0./../../mirEscape")));

    // Without a count-in nothing is left.
    CSongDoc doc;
    importScore(doc, m_tonaris, "bass_song.mir", 0);
    doc.m_vScoreFile = {'x'};
    doc.buildSpChords(nullptr);
    // The count-in rests were all that remained in the cases above; with a count-in of 0 bars the
    // list is empty and the length 0.
    EXPECT_TRUE(doc.m_vSpChords.empty());
    EXPECT_EQ(doc.m_dSpChordsDur, 0.0);
}

// Does not use the fixture, since the state of the library is what varies here, so it compares the
// temporary files itself.
TEST(ScoreNotationWithoutLibrary, OnlyTheCountInRests)
{
    const QStringList vBefore = tempScoreFiles();
    CSongDoc doc;
    {
        // The import needs a working library, which is gone after this block. The loop therefore
        // hands doc another reader, or none, before each build.
        CTonaris tonaris;
        ASSERT_TRUE(tonaris.init(QStringLiteral(SORVANTA_MODULE_DIR)));
        importScore(doc, tonaris, "bass_song.mir", 1);
    }
    // A binding whose score library could not be loaded, one not yet
    // initialised, and no binding at all.
    for (int i = 0; i < 3; ++i) {
        // Pass 0 makes a binding whose init fails, pass 1 one that is never initialised, and pass
        // 2 an empty pointer, so that the document gets nullptr.
        std::unique_ptr<CTonaris> pTonaris(i < 2 ? new CTonaris : nullptr);
        if (i == 0) {
            EXPECT_FALSE(pTonaris->init(QStringLiteral("/nonexistent")));
        }
        doc.setScoreVoiceReader(pTonaris.get());
        doc.buildSpChords(nullptr);
        // Without this check an empty chord list would pass the loop below unnoticed.
        ASSERT_FALSE(doc.m_vSpChords.empty());
        for (const CMusicChord& chord : doc.m_vSpChords)
            EXPECT_TRUE(chord.isRest()) << i;
    }
    EXPECT_EQ(tempScoreFiles(), vBefore);
}
