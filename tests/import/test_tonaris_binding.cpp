// The score-library binding against small stand-ins of the library that log
// every call, lack some entries, and hand back records laid out by the test.

#include "FakeTonarisRecords.h"
#include "Tonaris.h"
#include "TonarisFlags.h"

#include "Archive.h"
#include "MusicChord.h"
#include "MusicClef.h"
#include "MusicKey.h"
#include "MusicTime.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QLibrary>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The tests give this folder both to init() and to CFakeLibrary, so the two open the same file and
// the log read here is the one the binding's calls were written to.
QString fakeDir(const char* pszVariant)
{
    return QStringLiteral(SORVANTA_FAKE_TONARIS_DIR "/") + QLatin1String(pszVariant);
}

// A second handle on a stand-in, to read its call log and feed it records.
// The handle keeps the library loaded (and its log) while the binding opens
// and closes it.
class CFakeLibrary
{
public:
    explicit CFakeLibrary(const char* pszVariant)
        : m_lib(fakeDir(pszVariant) + QStringLiteral("/libtonaris.so"))
    {
        EXPECT_TRUE(m_lib.load()) << qPrintable(m_lib.errorString());
        m_pLog = reinterpret_cast<const char* (*)()>(m_lib.resolve("FakeLog"));
        m_pReset = reinterpret_cast<void (*)()>(m_lib.resolve("FakeReset"));
        m_pResults = reinterpret_cast<void (*)(int, int)>(m_lib.resolve("FakeSetResults"));
        m_pRecords = reinterpret_cast<void (*)(const unsigned char*, const unsigned char*, const unsigned char*)>(
            m_lib.resolve("FakeSetRecords"));
        // The log belongs to the library, not to this object, so a library that is still loaded
        // would carry the calls of an earlier test into this one. The destructor resets it again
        // for the same reason.
        if (m_pReset)
            m_pReset();
    }
    ~CFakeLibrary()
    {
        if (m_pReset)
            m_pReset();
        m_lib.unload();
    }
    std::string log() const { return m_pLog ? m_pLog() : std::string(); }
    void clearLog() const { m_pReset(); }
    void setResults(int nLoad, int nMidi) const { m_pResults(nLoad, nMidi); }
    void setRecords(const CFakeScoreRecords& r) const { m_pRecords(r.voices(), r.systems(), r.sections()); }

private:
    QLibrary m_lib;
    const char* (*m_pLog)() = nullptr;
    void (*m_pReset)() = nullptr;
    void (*m_pResults)(int, int) = nullptr;
    void (*m_pRecords)(const unsigned char*, const unsigned char*, const unsigned char*) = nullptr;
};

// The tests compare this text whole, so a call that is added, dropped or moved fails. The ini
// files are logged by bare name. C92 takes a mask and a value: C92(8192,8192) sets that bit,
// C92(128,0) clears it.
const char* const INIT_CALLS =
    "C112(1);C105();C92(524288,524288);C135(1,0);C135(2,0);C135(4,0);C135(5,0);C135(7,0);C32(0);"
    "C38(0,0,440,440);C42(4,tonarisDynamics.ini,0);C42(7,tonarisMidi.ini,0);"
    "C92(4,4);C92(128,0);C92(512,0);C92(4096,0);C92(8192,8192);";
// One C92 per switch in a fixed order: 256 tempo changes, 2 repeats, 1 jumps, 64 dynamics, 8
// special rhythms, 32 ornaments. With the switches on, five bits are set and the tempo bit is
// cleared, because that one is inverted.
const char* const DEFAULT_FLAG_CALLS = "C92(256,0);C92(2,2);C92(1,1);C92(64,64);C92(8,8);C92(32,32);";

// Lists the steps in the order the chord stores them, so comparisons check that order too. A step
// counts scale notes, with 60 for C4: D4 is 61, G4 is 64 and C3 is 53. Sharps and flats are kept
// apart in m_nAlter.
std::vector<int> steps(const CMusicChord& chord)
{
    std::vector<int> v;
    for (const CMusicNote& n : chord.m_notes)
        v.push_back(n.m_nStep);
    return v;
}

} // namespace

// init() ends by passing a default set of switches, which is why the expected log goes on after
// INIT_CALLS although setFlags() has not been called yet.
TEST(TonarisBinding, InitSetsUpTheLibraryInOrderAndPassesTheSwitches)
{
    CFakeLibrary fake("full");
    {
        CTonaris tonaris;
        ASSERT_TRUE(tonaris.init(fakeDir("full")));
        EXPECT_EQ(fake.log(), std::string(INIT_CALLS) + DEFAULT_FLAG_CALLS);
        EXPECT_TRUE(tonaris.init(fakeDir("full"))); // a second init changes nothing
        EXPECT_EQ(fake.log(), std::string(INIT_CALLS) + DEFAULT_FLAG_CALLS);

        // Tempo changes off: the tempo bit is set; the other switches one by one.
        const struct
        {
            bool CTonarisFlags::*pSwitch;
            const char* pszCalls;
        } CASES[] = {
            {&CTonarisFlags::m_bTempoChanges, "C92(256,256);C92(2,2);C92(1,1);C92(64,64);C92(8,8);C92(32,32);"},
            {&CTonarisFlags::m_bRepeats, "C92(256,0);C92(2,0);C92(1,1);C92(64,64);C92(8,8);C92(32,32);"},
            {&CTonarisFlags::m_bJumps, "C92(256,0);C92(2,2);C92(1,0);C92(64,64);C92(8,8);C92(32,32);"},
            {&CTonarisFlags::m_bDynamics, "C92(256,0);C92(2,2);C92(1,1);C92(64,0);C92(8,8);C92(32,32);"},
            {&CTonarisFlags::m_bSpecialRhythms, "C92(256,0);C92(2,2);C92(1,1);C92(64,64);C92(8,0);C92(32,32);"},
            {&CTonarisFlags::m_bOrnaments, "C92(256,0);C92(2,2);C92(1,1);C92(64,64);C92(8,8);C92(32,0);"},
        };
        // setFlags() sends the six bits each time, not just the changed one. With m_bRepeats off,
        // C92(2,2) becomes C92(2,0) and the other five pairs stay.
        for (const auto& c : CASES) {
            CTonarisFlags flags;
            flags.*c.pSwitch = false;
            fake.clearLog();
            tonaris.setFlags(flags);
            EXPECT_EQ(fake.log(), c.pszCalls);
        }
        fake.clearLog();
    }
    EXPECT_EQ(fake.log(), "C106();"); // closed before it is unloaded
}

TEST(TonarisBinding, VersionTextHasTheFourBytesHighestFirst)
{
    CFakeLibrary fake("full");
    CTonaris tonaris;
    ASSERT_TRUE(tonaris.init(fakeDir("full")));
    fake.clearLog();
    EXPECT_EQ(tonaris.getVersion(), QStringLiteral("2.1.3.4"));
    EXPECT_EQ(fake.log(), "C00(0,0);"); // both ints zeroed before the call
}

// A record holds the transposition as a signed byte with the opposite sign of what getVoices()
// returns: 0xFE is -2 and gives 2, while 5 gives -5. Two values are set aside: 65 gives 0, and
// track 255 gives -1.
TEST(TonarisBinding, VoiceFieldsAndUpBeatAreReadFromTheRecords)
{
    CFakeLibrary fake("full");
    CTonaris tonaris;
    ASSERT_TRUE(tonaris.init(fakeDir("full")));
    CFakeScoreRecords rec;
    rec.addVoice(1, 1, 0, 65, 1);    // 65: no transposition
    rec.addVoice(2, 3, 0, 0xFE, 7);  // -2: two semitones up
    rec.addVoice(4, 2, 128, 5, 255); // 255: no track
    // The arguments are the start of the system and the length of its up-beat, with 1536 to a
    // whole note. The 96 in the first system is enough for hasUpBeat(), although the second has
    // none.
    rec.addSystem(0, 96);
    rec.addSystem(1536, 0);
    rec.layout();
    fake.setRecords(rec);

    ASSERT_TRUE(tonaris.loadMirFile(QStringLiteral("/some/score.mirx")));
    EXPECT_NE(fake.log().find("C79(0,score.mirx,0,0);"), std::string::npos);
    std::vector<int> vStaffs, vVoices, vTransp, vTracks;
    tonaris.getVoices(vStaffs, vVoices, &vTransp, &vTracks);
    EXPECT_EQ(vStaffs, (std::vector<int>{1, 2, 4}));
    EXPECT_EQ(vVoices, (std::vector<int>{1, 3, 2}));
    EXPECT_EQ(vTransp, (std::vector<int>{0, 2, -5}));
    EXPECT_EQ(vTracks, (std::vector<int>{1, 7, -1}));
    // The vectors still hold three entries from the call before, so a size of 3 also shows that
    // they are refilled and not extended.
    tonaris.getVoices(vStaffs, vVoices, nullptr, nullptr); // the optional lists may be left out
    EXPECT_EQ(vStaffs.size(), 3u);
    EXPECT_EQ(tonaris.getNumSystems(), 2);
    EXPECT_TRUE(tonaris.hasUpBeat());

    CFakeScoreRecords none;
    none.addVoice(1, 1, 0, 65, 1);
    none.layout();
    fake.setRecords(none);
    ASSERT_TRUE(tonaris.loadMirFile(QStringLiteral("/some/other.mir")));
    EXPECT_EQ(tonaris.getNumSystems(), 0);
    EXPECT_FALSE(tonaris.hasUpBeat()); // a score with no systems has no up-beat
}

TEST(TonarisBinding, LibraryErrorCodesBecomeTheLastError)
{
    CFakeLibrary fake("full");
    CTonaris tonaris;
    ASSERT_TRUE(tonaris.init(fakeDir("full")));
    fake.setResults(7, 3);
    EXPECT_FALSE(tonaris.loadMirFile(QStringLiteral("a.mirx")));
    EXPECT_EQ(tonaris.getLastError(), QStringLiteral("Fehler beim Laden der MusicXML-Datei (Fehlercode: 7)."));
    // The failed load does not hold this call back: it still reaches the library, as the log shows
    // at the end, and its own message replaces the earlier one.
    EXPECT_FALSE(tonaris.saveAsMidi(QStringLiteral("b.mid")));
    EXPECT_EQ(tonaris.getLastError(),
              QStringLiteral("Fehler beim Umwandeln der MusicXML-Datei in eine MIDI-Datei (Fehlercode: 3)."));
    EXPECT_NE(fake.log().find("C78(b.mid);"), std::string::npos);
}

TEST(TonarisBinding, MissingEntriesActAsNoOpsReturningMinusOne)
{
    {
        // Without the load entry every score fails with code -1.
        CFakeLibrary fake("NO_LOAD");
        CTonaris tonaris;
        ASSERT_TRUE(tonaris.init(fakeDir("NO_LOAD")));
        EXPECT_FALSE(tonaris.loadMirFile(QStringLiteral("a.mirx")));
        EXPECT_EQ(tonaris.getLastError(), QStringLiteral("Fehler beim Laden der MusicXML-Datei (Fehlercode: -1)."));
        EXPECT_FALSE(tonaris.saveAsMidi(QStringLiteral("b.mid")));
        EXPECT_EQ(tonaris.getLastError(),
                  QStringLiteral("Fehler beim Umwandeln der MusicXML-Datei in eine MIDI-Datei (Fehlercode: -1)."));
    }
    {
        // Without the record entries their -1 is no record and is never read.
        CFakeLibrary fake("NO_RECORDS");
        CTonaris tonaris;
        ASSERT_TRUE(tonaris.init(fakeDir("NO_RECORDS")));
        // Loading succeeds here, so the empty results below come from the missing records and not
        // from a refused score.
        ASSERT_TRUE(tonaris.loadMirFile(QStringLiteral("a.mirx")));
        std::vector<int> vStaffs, vVoices;
        tonaris.getVoices(vStaffs, vVoices, nullptr, nullptr);
        EXPECT_TRUE(vStaffs.empty());
        EXPECT_EQ(tonaris.getNumSystems(), 0);
        EXPECT_FALSE(tonaris.hasUpBeat());
        std::vector<CMusicChord> chords;
        tonaris.buildCompleteVoiceScore(1, 1, CMusicTime(), rational(0, 1), chords, nullptr, nullptr, nullptr, nullptr);
        EXPECT_TRUE(chords.empty());
        // Starts from a key other than the default one, so the comparison shows that
        // calcSoundingKey() overwrites it even when there is no voice to count.
        CMusicKey key(3, true);
        tonaris.calcSoundingKey(key);
        EXPECT_EQ(key, CMusicKey());
        EXPECT_EQ(tonaris.getVersion(), QStringLiteral("0.0.0.0")); // the version entry is missing too
    }
}

// Two states are told apart: a binding whose init() was never called has a general message, while
// a failed init() leaves one that names the path. The second has to outlast the later calls, or
// the cause would be hidden behind a follow-up error.
TEST(TonarisBinding, FailedLoadIsKeptAsTheReasonOfEveryLaterCall)
{
    CTonaris never;
    EXPECT_EQ(never.getVersion(), QString());
    EXPECT_EQ(never.getLastError(), QStringLiteral("Fehler: Die tonaris-Bibliothek wurde nicht geladen."));

    QTemporaryDir empty;
    ASSERT_TRUE(empty.isValid());
    CTonaris tonaris;
    EXPECT_FALSE(tonaris.init(empty.path()));
    // The path named is where the library belongs, not a bundle folder that is not there either.
    const QString sLoadError = QStringLiteral("Fehler beim Laden der tonaris-Bibliothek ('%1').")
                                   .arg(QDir(empty.path()).filePath(QStringLiteral("libtonaris.so")));
    EXPECT_EQ(tonaris.getLastError(), sLoadError);
    EXPECT_FALSE(tonaris.testInit());
    EXPECT_EQ(tonaris.getVersion(), QString());
    EXPECT_EQ(tonaris.getLastError(), sLoadError);
    EXPECT_FALSE(tonaris.loadMirFile(QStringLiteral("a.mirx")));
    EXPECT_EQ(tonaris.getLastError(), sLoadError);
    tonaris.setFlags(CTonarisFlags());
    EXPECT_EQ(tonaris.getNumSystems(), 0);
}

// The library itself loads here. The ini file is refused later in init(), after calls have been
// made, so the library has to be closed with C106 before it is let go.
TEST(TonarisBinding, RefusedIniFileUnloadsTheLibrary)
{
    CFakeLibrary fake("NO_INI");
    CTonaris tonaris;
    EXPECT_FALSE(tonaris.init(fakeDir("NO_INI")));
    EXPECT_EQ(tonaris.getLastError(),
              QStringLiteral("Fehler beim Laden von ini-Datei ('%1').")
                  .arg(QDir(fakeDir("NO_INI")).filePath(QStringLiteral("tonarisDynamics.ini"))));
    const std::string sLog = fake.log();
    // "C106();" is seven characters long, so this looks at the last call in the log.
    EXPECT_EQ(sLog.substr(sLog.size() - 7), "C106();");
    EXPECT_FALSE(tonaris.loadMirFile(QStringLiteral("a.mirx")));
    EXPECT_TRUE(tonaris.getLastError().startsWith(QStringLiteral("Fehler beim Laden von ini-Datei")));
}

// The folder given to init() has no library of its own, only one in its subfolder, so success
// proves that the second place is searched. No CFakeLibrary is needed because the log is not read.
TEST(TonarisBinding, LibraryIsFoundInTheFrameworksFolder)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("Frameworks")));
    ASSERT_TRUE(QFile::copy(fakeDir("full") + QStringLiteral("/libtonaris.so"),
                            dir.path() + QStringLiteral("/Frameworks/libtonaris.so")));
    CTonaris tonaris;
    EXPECT_TRUE(tonaris.init(dir.path()));
    EXPECT_EQ(tonaris.getVersion(), QStringLiteral("2.1.3.4"));
}

// The stored form is a four-byte version, 1 with its lowest byte first, then one byte per switch
// in the order tempo changes, repeats, jumps, dynamics, special rhythms, ornaments. Reading goes
// by position alone, so a new switch between two old ones would shift the values of stored data.
TEST(TonarisFlags, StoredFormAndComparison)
{
    QByteArray bytes;
    {
        QBuffer buf(&bytes);
        buf.open(QIODevice::WriteOnly);
        QDataStream str(&buf);
        CArchive ar(&str, true, true);
        CTonarisFlags flags;
        flags.serialize(ar);
    }
    EXPECT_EQ(bytes, QByteArray::fromHex("01000000010101010101"));

    // Any non-zero byte reads as true; the version is not examined.
    QByteArray stored = QByteArray::fromHex("07000000000200ff0001");
    // After the version 7 the bytes 00 02 00 ff 00 01 alternate between false and true, so two
    // neighbouring switches read in the wrong order would show.
    QBuffer buf(&stored);
    buf.open(QIODevice::ReadOnly);
    QDataStream str(&buf);
    CArchive ar(&str, false, true);
    CTonarisFlags read;
    read.serialize(ar);
    EXPECT_FALSE(read.m_bTempoChanges);
    EXPECT_TRUE(read.m_bRepeats);
    EXPECT_FALSE(read.m_bJumps);
    EXPECT_TRUE(read.m_bDynamics);
    EXPECT_FALSE(read.m_bSpecialRhythms);
    EXPECT_TRUE(read.m_bOrnaments);
    EXPECT_TRUE(read != CTonarisFlags());
    CTonarisFlags same = read;
    EXPECT_TRUE(same == read);
    same.m_bOrnaments = false;
    EXPECT_TRUE(same != read);
}

// ---- Notation of a voice from hand-made streams ----

class TonarisNotation : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(m_tonaris.init(fakeDir("full"))); }
    // layout() runs first, so that the pointers handed over belong to finished records. The ASSERT
    // leaves only this helper; the calling test goes on.
    void load(CFakeScoreRecords& rec)
    {
        rec.layout();
        m_fake.setRecords(rec);
        ASSERT_TRUE(m_tonaris.loadMirFile(QStringLiteral("x.mirx")));
    }

    CFakeLibrary m_fake{"full"};
    CTonaris m_tonaris;
};

// A note entry is made of a start mark, a step from C4, tie bits, a length and an alteration. True
// opens a new chord, false adds to the one before. 384 is a quarter, so 128 is a third of it;
// 0x4000 ties to the next chord and 0x8000 to the one before.
TEST_F(TonarisNotation, SystemStreamGivesChordsClefAndKey)
{
    using R = CFakeScoreRecords;
    CFakeScoreRecords rec;
    rec.addVoice(1, 1, 0, 65, 1);
    const int s = rec.addSystem(0, 0);
    rec.addStream(s, 2, 1, {R::note(true, 9, 0, 384, 0)}); // another voice's stream comes first
    // The key code is the number of fifths plus 7, so 9 - 7 gives two sharps. Steps are added to
    // 60: -7 comes out as 53 and 14 as 74.
    rec.addStream(s, 1, 1,
                  {R::clefKey(9, 24),                             // two sharps, treble clef an octave up
                   R::note(true, 0, 0, 384, 1),                   // C#4 quarter
                   R::note(false, 4, 0, 384, 0),                  // + G4
                   R::note(false, 4, 0, 384, -1),                 // + Gb4: the later of equal steps stays
                   R::note(true, 2, 0, 0, 0),                     // duration 0: no chord ...
                   R::note(false, 3, 0, 0, 0),                    // ... and its further notes are dropped
                   R::other(0x55),                                // an unknown entry is skipped
                   R::note(false, 6, 0, 0, 0), R::clefKey(3, 88), // after the first chord: ignored
                   R::rest(192),                                  // eighth rest
                   R::note(true, -7, 0x4000, 128, 2),             // C3## triplet eighth, tied on
                   R::note(true, 14, 0x8000, 1536 + 768, -2)});   // dotted whole, tied back
    load(rec);

    std::vector<CMusicChord> chords;
    CMusicClef clef;
    CMusicKey key;
    bool bClef = false, bKey = false;
    m_tonaris.buildSystemVoiceScore(0, 1, 1, chords, &clef, &bClef, &key, &bKey);
    EXPECT_TRUE(bClef);
    EXPECT_TRUE(bKey);
    EXPECT_EQ(clef, CMusicClef(CMusicClef::TREBLE, 1));
    EXPECT_EQ(key, CMusicKey(2, false));
    ASSERT_EQ(chords.size(), 4u);
    EXPECT_EQ(steps(chords[0]), (std::vector<int>{60, 64}));
    EXPECT_EQ(chords[0].m_notes[0].m_nAlter, 1);
    EXPECT_EQ(chords[0].m_notes[1].m_nAlter, -1);
    EXPECT_EQ(chords[0].getRhythmDur(true), rational(1, 4));
    EXPECT_TRUE(chords[1].isRest());
    EXPECT_EQ(chords[1].getRhythmDur(true), rational(1, 8));
    EXPECT_EQ(steps(chords[2]), (std::vector<int>{53}));
    EXPECT_EQ(chords[2].m_notes[0].m_nAlter, 2);
    EXPECT_TRUE(chords[2].m_nFlags & CMusicChord::FLAG_TRIPLET);
    // Tie flags are passed on as the stream has them, although these two chords differ in pitch.
    // Matching them up is left to buildCompleteVoiceScore().
    EXPECT_TRUE(chords[2].m_nFlags & CMusicChord::FLAG_TIE_NEXT);
    EXPECT_EQ(steps(chords[3]), (std::vector<int>{74}));
    EXPECT_EQ(chords[3].m_notes[0].m_nAlter, -2);
    EXPECT_TRUE(chords[3].m_nFlags & CMusicChord::FLAG_TIE_PREV);
    EXPECT_EQ(chords[3].getRhythmDur(true), rational(3, 2));

    // A missing stream or system gives nothing; the outputs are reset.
    m_tonaris.buildSystemVoiceScore(0, 3, 1, chords, &clef, &bClef, &key, &bKey);
    EXPECT_TRUE(chords.empty());
    // The variables still hold the results of the call above, so these checks fail if an early
    // return leaves them alone.
    EXPECT_FALSE(bClef);
    EXPECT_EQ(clef, CMusicClef());
    m_tonaris.buildSystemVoiceScore(1, 1, 1, chords, nullptr, nullptr, nullptr, nullptr);
    EXPECT_TRUE(chords.empty());
}

// A clef code splits into the remainder of a division by 64, which names the clef, and the
// quotient, which gives the octave: 0 up, 1 as written, 2 and 3 down. 138 is 2 * 64 + 10, the bass
// clef an octave down; 88 is 64 + 24, the plain treble clef.
TEST_F(TonarisNotation, ClefCodesAndLateSignatures)
{
    using R = CFakeScoreRecords;
    const struct
    {
        int nCode;
        int nType;
        int nOct;
    } CLEFS[] = {{24, CMusicClef::TREBLE, 1},     {88, CMusicClef::TREBLE, 0},    {152, CMusicClef::TREBLE, -1},
                 {216, CMusicClef::TREBLE, -1},   {17 + 64, CMusicClef::ALTO, 0}, {9 + 64, CMusicClef::TENOR, 0},
                 {10 + 128, CMusicClef::BASS, -1}};
    CFakeScoreRecords rec;
    rec.addVoice(1, 1, 0, 65, 1);
    const int s = rec.addSystem(0, 0);
    int nVoice = 1;
    for (const auto& c : CLEFS)
        rec.addStream(s, 1, nVoice++, {R::clefKey(7, c.nCode), R::rest(384)});
    // No signature before the first chord: the first one after it is taken.
    rec.addStream(s, 2, 1, {R::note(true, 0, 0, 384, 0), R::clefKey(6, 10 + 64), R::clefKey(8, 24 + 64)});
    // A non-clef code and a key code beyond 14 are no signatures.
    rec.addStream(s, 3, 1, {R::clefKey(15, 5), R::note(true, 0, 0, 384, 0)});
    load(rec);

    nVoice = 1;
    for (const auto& c : CLEFS) {
        std::vector<CMusicChord> chords;
        CMusicClef clef;
        m_tonaris.buildSystemVoiceScore(0, 1, nVoice++, chords, &clef, nullptr, nullptr, nullptr);
        EXPECT_EQ(clef, CMusicClef(c.nType, c.nOct)) << "clef code " << c.nCode;
    }
    std::vector<CMusicChord> chords;
    CMusicClef clef;
    CMusicKey key;
    bool bClef = false, bKey = false;
    m_tonaris.buildSystemVoiceScore(0, 2, 1, chords, &clef, &bClef, &key, &bKey);
    // Both come from the first entry after the note: 64 + 10 is the bass clef and 6 - 7 = -1 is
    // one flat. The later pair, 8 and 88, would have given one sharp and a treble clef.
    EXPECT_EQ(clef, CMusicClef(CMusicClef::BASS, 0));
    EXPECT_EQ(key, CMusicKey(-1, false));
    m_tonaris.buildSystemVoiceScore(0, 3, 1, chords, &clef, &bClef, &key, &bKey);
    // Key codes run from 0 to 14, seven flats to seven sharps, so 15 is refused, as is clef code
    // 5. Both flags were true after the call before and have to be set back.
    EXPECT_FALSE(bClef);
    EXPECT_FALSE(bKey);
}

// A section names a system and a stretch of absolute time, and the voice is put together in the
// order of the sections, here going back to the first system at the end. The start of the system
// is taken off first: 2304 to 3840 becomes 0 to 1536 in the second one.
TEST_F(TonarisNotation, SectionsJoinSystemsInPlayingOrder)
{
    using R = CFakeScoreRecords;
    CFakeScoreRecords rec;
    rec.addVoice(1, 1, 0, 65, 1);
    const int s0 = rec.addSystem(0, 768); // an up-beat: half a bar of rests first
    rec.addStream(s0, 1, 1, {R::clefKey(8, 10 + 64), R::note(true, 0, 0, 768, 0), R::note(true, 1, 0, 1536, 0)});
    const int s1 = rec.addSystem(2304, 0);
    rec.addStream(s1, 2, 1, {R::note(true, 5, 0, 1536, 0)}); // voice 1 has no notes here
    rec.addSection(s0, 768, 2304);                           // relative 768..2304: only the whole note
    rec.addSection(s1, 2304, 3840);                          // rests for the whole bar
    rec.addSection(s0, 0, 0);                                // end not after start: nothing
    rec.addSection(s0, 0, 768);                              // the half note again
    load(rec);

    std::vector<CMusicChord> chords;
    CMusicClef clef;
    CMusicKey key;
    bool bClef = false, bKey = false;
    m_tonaris.buildCompleteVoiceScore(1, 1, CMusicTime(4, 4), rational(0, 1), chords, &clef, &bClef, &key, &bKey);
    EXPECT_EQ(clef, CMusicClef(CMusicClef::BASS, 0));
    EXPECT_EQ(key, CMusicKey(1, false));
    rational total(0, 1);
    std::vector<int> vNoteSteps;
    // Adds up rests and notes alike, because this test does not fix how a gap is split into rests.
    // The lead is 1536 - 768 = 768, half a bar; then come the whole note, a bar of rests and the
    // half note, three whole notes together.
    for (const CMusicChord& c : chords) {
        total += c.getRhythmDur(true);
        if (!c.isRest())
            vNoteSteps.push_back(c.m_notes[0].m_nStep);
    }
    EXPECT_EQ(vNoteSteps, (std::vector<int>{61, 60}));
    EXPECT_EQ(total, rational(1, 2) + rational(1, 1) + rational(1, 1) + rational(1, 2));
    ASSERT_FALSE(chords.empty());
    EXPECT_TRUE(chords.front().isRest());

    // A voice that no record names gives nothing.
    m_tonaris.buildCompleteVoiceScore(2, 1, CMusicTime(4, 4), rational(0, 1), chords, nullptr, nullptr, nullptr,
                                      nullptr);
    // Staff 2 does have a stream in the second system, yet it is not used: the voice records
    // decide which voices exist.
    EXPECT_TRUE(chords.empty());
}

// The good section is worked through first, so clef and key are known when system -1 turns up. The
// chords collected until then are thrown away, so bClef is no sign that there are chords.
TEST_F(TonarisNotation, SectionOfAnUnknownSystemEmptiesTheChordsButKeepsClefAndKey)
{
    using R = CFakeScoreRecords;
    CFakeScoreRecords rec;
    rec.addVoice(1, 1, 0, 65, 1);
    const int s0 = rec.addSystem(0, 0);
    rec.addStream(s0, 1, 1, {R::clefKey(5, 17 + 64), R::note(true, 0, 0, 1536, 0)});
    rec.addSection(s0, 0, 1536);
    rec.addSection(-1, 0, 1536);
    load(rec);
    std::vector<CMusicChord> chords;
    CMusicClef clef;
    bool bClef = false;
    CMusicKey key;
    m_tonaris.buildCompleteVoiceScore(1, 1, CMusicTime(4, 4), rational(0, 1), chords, &clef, &bClef, &key, nullptr);
    EXPECT_TRUE(chords.empty());
    EXPECT_TRUE(bClef);
    EXPECT_EQ(clef, CMusicClef(CMusicClef::ALTO, 0));
    EXPECT_EQ(key, CMusicKey(-2, false));
}

TEST_F(TonarisNotation, TiesAreMadeConsistentAndTripletGroupsMarked)
{
    using R = CFakeScoreRecords;
    CFakeScoreRecords rec;
    rec.addVoice(1, 1, 0, 65, 1);
    const int s = rec.addSystem(0, 0);
    rec.addStream(s, 1, 1,
                  {R::note(true, 0, 0x4000, 384, 0), // tied on, but a rest follows
                   R::rest(384), R::note(true, 1, 0, 128, 0), R::note(true, 2, 0, 128, 0),
                   R::note(true, 3, 0x4000, 128, 0),
                   R::note(true, 3, 0, 384, 0)}); // lacks the tie back: it is given one
    rec.addSection(s, 0, 1536);
    load(rec);
    std::vector<CMusicChord> chords;
    m_tonaris.buildCompleteVoiceScore(1, 1, CMusicTime(4, 4), rational(0, 1), chords, nullptr, nullptr, nullptr,
                                      nullptr);
    ASSERT_EQ(chords.size(), 6u);
    EXPECT_FALSE(chords[0].m_nFlags & CMusicChord::FLAG_TIE_NEXT);
    // Three triplet eighths fill a quarter and form a group: the first gets the start mark, the
    // third the end mark and the middle one neither.
    EXPECT_TRUE(chords[2].m_nFlags & CMusicChord::FLAG_TRIPLET_START);
    EXPECT_FALSE(chords[2].m_nFlags & CMusicChord::FLAG_TRIPLET_END);
    EXPECT_FALSE(chords[3].m_nFlags & (CMusicChord::FLAG_TRIPLET_START | CMusicChord::FLAG_TRIPLET_END));
    EXPECT_TRUE(chords[4].m_nFlags & CMusicChord::FLAG_TRIPLET_END);
    // Chords 4 and 5 have the same note, so this tie stands and its missing half is added. The one
    // on chord 0 was dropped because no note follows to hold it.
    EXPECT_TRUE(chords[4].m_nFlags & CMusicChord::FLAG_TIE_NEXT);
    EXPECT_TRUE(chords[5].m_nFlags & CMusicChord::FLAG_TIE_PREV);
}

// Each voice votes with its key as it sounds. Two semitones are worth two fifths, so written G
// with 0xFE counts as 1 - 2 = -1, F. Voices of kind 128 and 129 have no vote. Transposed voices
// count only when no other voter is left: in the last row 5 wins although the other voice would
// give 2 - 2 = 0.
TEST_F(TonarisNotation, SoundingKeyIsTheMostFrequentVoiceKey)
{
    using R = CFakeScoreRecords;
    // fifths of each voice's key, its transposition byte and its kind
    struct V
    {
        int nFifths;
        int nTransp;
        int nKind;
    };
    const struct
    {
        std::vector<V> voices;
        int nExpected;
    } CASES[] = {
        {{{0, 65, 0}, {1, 65, 0}, {1, 65, 0}, {-1, 65, 0}}, 1}, // C, G, G, F: G
        {{{1, 65, 0}, {-1, 65, 0}}, -1},                        // a tie: fewer fifths
        {{{1, 0xFE, 0}, {3, 65, 128}, {3, 65, 129}}, -1},       // G written a tone up sounds F
        {{{4, 65, 128}}, 0},                                    // no voice counts: C major
        {{{2, 0xFE, 0}, {5, 65, 0}}, 5},                        // untransposed voices first
    };
    for (const auto& c : CASES) {
        CFakeScoreRecords rec;
        const int s = rec.addSystem(0, 0);
        int nVoice = 1;
        for (const V& v : c.voices) {
            rec.addVoice(1, nVoice, v.nKind, v.nTransp, nVoice);
            rec.addStream(s, 1, nVoice, {R::clefKey(v.nFifths + 7, 24 + 64), R::note(true, 0, 0, 1536, 0)});
            ++nVoice;
        }
        rec.addSection(s, 0, 1536);
        load(rec);
        // A key that no row expects, so a call that left it untouched would fail.
        CMusicKey key(6, true);
        m_tonaris.calcSoundingKey(key);
        EXPECT_EQ(key, CMusicKey(c.nExpected, false));
    }
}

// The last two arguments pick part of the input. From index 1 the values 1 and 3 are taken and the
// 2 at index 3 stays out, giving {1, 3}; INT_MAX reaches past the end and takes what is there.
// With 1 and 0 nothing is picked and the old result is cleared.
TEST(TonarisEntryFrqs, CountsSortedDistinctValues)
{
    std::vector<int> vDistinct, vCounts;
    CTonaris::getEntryFrqs(std::vector<int>{3, 1, 3, 2}, vDistinct, vCounts, 0, INT_MAX);
    EXPECT_EQ(vDistinct, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(vCounts, (std::vector<int>{1, 1, 2}));
    CTonaris::getEntryFrqs(std::vector<int>{3, 1, 3, 2}, vDistinct, vCounts, 1, 2);
    EXPECT_EQ(vDistinct, (std::vector<int>{1, 3}));
    CTonaris::getEntryFrqs(std::vector<int>{3, 1}, vDistinct, vCounts, 1, 0);
    EXPECT_TRUE(vDistinct.empty());
}
