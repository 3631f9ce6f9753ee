// The template import on MIDI files and on scores, through the binding to
// our score library that its creator hands in.

#include "TonarisTestTools.h"

#include "SpecImport.h"
#include "Tonaris.h"
#include "test_midifile_builder.h"

#include <QCoreApplication>
#include <QTemporaryDir>

namespace {

class SpecImport : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The test program does not lie in the module folder; point the
        // binding at this build's one.
        ASSERT_TRUE(m_tonaris.init(moduleDir()));
    }

    CTonaris m_tonaris;
};

QByteArray fileBytes(const QString& sPath)
{
    QFile f(sPath);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QByteArray toBytes(const std::vector<unsigned char>& v)
{
    return QByteArray(reinterpret_cast<const char*>(v.data()), int(v.size()));
}

// What the import leaves in the temporary folder.
QStringList tempLeftovers()
{
    const QString sApp = QCoreApplication::applicationName();
    QStringList v;
    for (const QString& s : QDir::temp().entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot))
        if (s.startsWith(sApp + QLatin1Char('-')) || s.startsWith(QLatin1String("importFile")) ||
            s.startsWith(QLatin1String("midiFile")))
            v << s;
    v.sort();
    return v;
}

} // namespace

TEST_F(SpecImport, MidiFileGivesVoicesChordDepthsAndCountIn)
{
    CSpecImport imp;
    ASSERT_TRUE(imp.doImport(fixturePath("kyrie.mid"), 2, CTonarisFlags())) << qPrintable(imp.getLastError());
    EXPECT_FALSE(imp.isMirFile());
    EXPECT_TRUE(imp.m_sMirSuffix.isEmpty());
    EXPECT_TRUE(imp.m_vMirData.empty());
    EXPECT_FALSE(imp.m_bUpBeat);
    EXPECT_EQ(imp.m_time, CMusicTime(3, 4));
    EXPECT_EQ(imp.m_key, CMusicKey(2, false));
    EXPECT_EQ(imp.m_countInOffset, rational(3, 2));
    EXPECT_NEAR(imp.m_tempoMap.getTempoAtRhythmT(0.0), 2.0, 1e-12);

    std::vector<QString> vNames;
    std::vector<int> vDepths;
    imp.getVoices(vNames, vDepths);
    EXPECT_EQ(vNames, (std::vector<QString>{"Sopran", "Alto"}));
    EXPECT_EQ(vDepths, (std::vector<int>{1, 2}));
    EXPECT_EQ(imp.m_vMirStaffs, (std::vector<int>{0, 0}));
    EXPECT_EQ(imp.m_vMirVoices, (std::vector<int>{0, 0}));
    EXPECT_EQ(imp.m_vMirTransp, (std::vector<int>{0, 0}));
    ASSERT_EQ(imp.m_vLyricTabs.size(), 2u);
    EXPECT_EQ(imp.m_vLyricTabs[0].m_vSyllables, (std::vector<QString>{"Ky-", "ri-", "e", "e-", "lei-", "son"}));
    EXPECT_DOUBLE_EQ(imp.m_vLyricTabs[0].m_vRhythmT.front(), 1.5); // after the two count-in bars
    EXPECT_DOUBLE_EQ(onsetsOf(imp.m_vSampleMaps[0]).front().first, 1.5);

    ASSERT_TRUE(imp.doImport(fixturePath("kyrie.mid"), 0, CTonarisFlags()));
    EXPECT_EQ(imp.m_countInOffset, rational(0, 1));
    EXPECT_DOUBLE_EQ(onsetsOf(imp.m_vSampleMaps[0]).front().first, 0.0);
}

TEST_F(SpecImport, ScoreFileGivesNotationDataSoundingKeyAndLyrics)
{
    QTemporaryDir dir;
    const QString sPath = dir.filePath(QStringLiteral("SONG.MIRX")); // the suffix counts in any case
    ASSERT_TRUE(QFile::copy(fixturePath("song.mirx"), sPath));
    CTonarisFlags flags;
    flags.m_bDynamics = false;
    CSpecImport imp(&m_tonaris);
    ASSERT_TRUE(imp.doImport(sPath, 1, flags)) << qPrintable(imp.getLastError());
    EXPECT_TRUE(imp.isMirFile());
    EXPECT_EQ(imp.m_sMirSuffix, QStringLiteral("mirx"));
    EXPECT_EQ(toBytes(imp.m_vMirData), fileBytes(sPath));
    EXPECT_TRUE(imp.m_flags == flags);
    EXPECT_TRUE(imp.m_bUpBeat);
    EXPECT_EQ(imp.m_time, CMusicTime(3, 4));
    EXPECT_EQ(imp.m_key, CMusicKey(-1, false));
    EXPECT_EQ(imp.m_countInOffset, rational(3, 4));
    EXPECT_NEAR(imp.m_tempoMap.getTempoAtRhythmT(0.0), 240.0 / 90.0, 1e-5); // the count-in at the first tempo

    EXPECT_EQ(imp.m_vVoiceNames, (std::vector<QString>{"Singstimme"}));
    EXPECT_EQ(imp.m_vChordDepths, (std::vector<int>{1}));
    EXPECT_EQ(imp.m_vMirStaffs, (std::vector<int>{1}));
    EXPECT_EQ(imp.m_vMirVoices, (std::vector<int>{1}));
    EXPECT_EQ(imp.m_vMirTransp, (std::vector<int>{0}));
    const CMidiLyricTab& lyrics = imp.m_vLyricTabs.at(0);
    EXPECT_EQ(lyrics.m_vSyllables, (std::vector<QString>{"Hal-", "le-", "lu-", "ja_", "A-", "men"}));
    EXPECT_EQ(lyrics.m_vRhythmT, (std::vector<double>{1.25, 1.5, 2.0, 2.25, 3.0, 3.25}));
    const auto onsets = onsetsOf(imp.m_vSampleMaps.at(0));
    ASSERT_EQ(onsets.size(), 8u);
    EXPECT_EQ(onsets.front(), std::make_pair(1.25, 60));
    EXPECT_EQ(onsets.back(), std::make_pair(3.75, 65));

    // The notation the document will rebuild from the stored bytes lines up
    // with the notes: the up-beat's rests, then the notes at their times.
    CTonaris* pTonaris = &m_tonaris;
    const QString sCopy = dir.filePath(QStringLiteral("again.mirx"));
    ASSERT_TRUE(writeTextFile(sCopy, toBytes(imp.m_vMirData)));
    pTonaris->setFlags(imp.m_flags);
    ASSERT_TRUE(pTonaris->loadMirFile(sCopy));
    std::vector<CMusicChord> chords;
    pTonaris->buildCompleteVoiceScore(imp.m_vMirStaffs[0], imp.m_vMirVoices[0], imp.m_time, rational(0, 1), chords,
                                      nullptr, nullptr, nullptr, nullptr);
    std::vector<double> vChordOnsets;
    double dPos = imp.m_countInOffset.getD();
    for (const CMusicChord& c : chords) {
        if (!c.isRest())
            vChordOnsets.push_back(dPos);
        dPos += c.getRhythmDur(true).getD();
    }
    std::vector<double> vNoteOnsets;
    for (const auto& o : onsets)
        vNoteOnsets.push_back(o.first);
    EXPECT_EQ(vChordOnsets, vNoteOnsets);
}

TEST_F(SpecImport, ScoreVoicesAreMatchedByTheirTracks)
{
    CSpecImport imp(&m_tonaris);
    ASSERT_TRUE(imp.doImport(fixturePath("two_staves.mir"), 1, CTonarisFlags()));
    EXPECT_EQ(imp.m_vVoiceNames, (std::vector<QString>{"Klavier (1. Stimme)", "Klavier (2. Stimme)"}));
    EXPECT_EQ(imp.m_vMirStaffs, (std::vector<int>{1, 2}));
    EXPECT_EQ(imp.m_vMirVoices, (std::vector<int>{1, 1}));
    EXPECT_EQ(imp.m_key, CMusicKey(1, false));
    EXPECT_FALSE(imp.m_bUpBeat);
    EXPECT_EQ(imp.m_vLyricTabs[0].getNumEntries(), 5);
    EXPECT_EQ(imp.m_vLyricTabs[1].getNumEntries(), 0);
}

TEST_F(SpecImport, ResourcesAreImportedThroughAPrivateCopy)
{
    CSpecImport imp(&m_tonaris);
    ASSERT_TRUE(imp.doImport(QStringLiteral(":/importtest/song.mirx"), 1, CTonarisFlags()))
        << qPrintable(imp.getLastError());
    EXPECT_TRUE(imp.isMirFile());
    EXPECT_EQ(toBytes(imp.m_vMirData), fileBytes(fixturePath("song.mirx")));
    ASSERT_TRUE(imp.doImport(QStringLiteral(":/importtest/kyrie.mid"), 1, CTonarisFlags()));
    EXPECT_FALSE(imp.isMirFile());
    EXPECT_TRUE(imp.m_vMirData.empty());
    EXPECT_EQ(imp.m_vVoiceNames.size(), 2u);
}

TEST_F(SpecImport, FailuresReportTheirReason)
{
    QTemporaryDir dir;
    CSpecImport imp(&m_tonaris);
    const QString sMissing = dir.filePath(QStringLiteral("missing.mid"));
    EXPECT_FALSE(imp.doImport(sMissing, 1, CTonarisFlags()));
    EXPECT_EQ(imp.getLastError(), QStringLiteral("Fehler beim Laden der Datei '%1'.").arg(sMissing));

    EXPECT_FALSE(imp.doImport(QStringLiteral(":/importtest/none.mirx"), 1, CTonarisFlags()));
    EXPECT_TRUE(imp.getLastError().startsWith(
        QStringLiteral("Fehler beim Kopieren der Datei ':/importtest/none.mirx' nach '")));
    EXPECT_TRUE(imp.getLastError().contains(QStringLiteral("importFile0.mirx")));

    const QString sMissingScore = dir.filePath(QStringLiteral("missing.mir"));
    EXPECT_FALSE(imp.doImport(sMissingScore, 1, CTonarisFlags()));
    EXPECT_EQ(imp.getLastError(), QStringLiteral("Fehler beim Lesen des Inhalts der Datei '%1'.").arg(sMissingScore));

    // A score the library refuses: its text, and no MIDI parser.
    EXPECT_FALSE(imp.doImport(fixturePath("broken.mirx"), 1, CTonarisFlags()));
    EXPECT_EQ(
        imp.getLastError(),
        QStringLiteral("Die Datei ist beschädigt oder unvollständig und lässt sich nicht lesen (Fehlercode: 3)."));
    EXPECT_EQ(imp.m_pMidiParser, nullptr);

    // A MIDI file with nothing but its tempo track has no voice.
    const QByteArray conductorOnly = QByteArray::fromHex("4d546864000000060001000100604d54726b0000000b00ff5103"
                                                         "07a12000ff2f00");
    const QString sEmpty = dir.filePath(QStringLiteral("empty.mid"));
    ASSERT_TRUE(writeTextFile(sEmpty, conductorOnly));
    EXPECT_FALSE(imp.doImport(sEmpty, 1, CTonarisFlags()));
    EXPECT_EQ(imp.getLastError(), QStringLiteral("Fehler: Die Datei enthält keine einzige Stimme."));
}

TEST_F(SpecImport, NoTemporaryFileIsLeftBehind)
{
    // A temporary folder of this test's own: other test programs that run
    // at the same time make and remove theirs in the shared one.
    QTemporaryDir privateTemp;
    ASSERT_TRUE(privateTemp.isValid());
    const QByteArray oldTemp = qgetenv("TMPDIR");
    const bool bHadTemp = qEnvironmentVariableIsSet("TMPDIR");
    qputenv("TMPDIR", QFile::encodeName(privateTemp.path()));
    ASSERT_EQ(QDir::tempPath(), QDir(privateTemp.path()).canonicalPath());
    const QStringList before = tempLeftovers();
    CSpecImport imp(&m_tonaris);
    EXPECT_TRUE(imp.doImport(fixturePath("song.mirx"), 1, CTonarisFlags()));
    EXPECT_TRUE(imp.doImport(QStringLiteral(":/importtest/song.mirx"), 1, CTonarisFlags()));
    EXPECT_TRUE(imp.doImport(QStringLiteral(":/importtest/kyrie.mid"), 1, CTonarisFlags()));
    EXPECT_FALSE(imp.doImport(fixturePath("broken.mirx"), 1, CTonarisFlags()));
    EXPECT_FALSE(imp.doImport(QStringLiteral(":/importtest/none.mirx"), 1, CTonarisFlags()));
    EXPECT_EQ(tempLeftovers(), before);
    if (bHadTemp)
        qputenv("TMPDIR", oldTemp);
    else
        qunsetenv("TMPDIR");
}

TEST_F(SpecImport, TemplatesLongerThanAnHourAreRefusedBeforeTheirRecordingIsMade)
{
    using smf::Track;
    QTemporaryDir dir;
    auto writeMidi = [&](const char* pszName, const smf::Bytes& bytes) {
        const QString s = dir.filePath(QLatin1String(pszName));
        EXPECT_TRUE(writeTextFile(s, QByteArray(reinterpret_cast<const char*>(bytes.data()), int(bytes.size()))));
        return s;
    };
    // One note from 0 to n quarters at 120 quarters a minute: n / 2 seconds.
    auto heldNote = [&](const char* pszName, unsigned nQuarters) {
        return writeMidi(pszName, smf::file(0, 96, {Track().noteOn(0, 0, 60).noteOff(nQuarters * 96, 0, 60).end()}));
    };
    const QString sRefusal =
        QStringLiteral("Fehler: Die Vorlage dauert %1 Minuten. Erlaubt sind höchstens 60 Minuten.");
    CSpecImport imp(&m_tonaris);
    EXPECT_TRUE(imp.doImport(heldNote("hour.mid", 7200), 0, CTonarisFlags())) << qPrintable(imp.getLastError());
    EXPECT_FALSE(imp.doImport(heldNote("longer.mid", 7201), 0, CTonarisFlags()));
    EXPECT_EQ(imp.getLastError(), sRefusal.arg(61));
    // The count-in belongs to the template: two bars of 4/4 make the hour's note too long.
    EXPECT_FALSE(imp.doImport(heldNote("hour.mid", 7200), 2, CTonarisFlags()));
    EXPECT_EQ(imp.getLastError(), sRefusal.arg(61));

    // 37 bytes: one note held for 2^28 - 1 ticks, some 16 days.
    const smf::Bytes tiny = smf::file(0, 96, {Track().noteOn(0, 0, 60).noteOff(0x0FFFFFFF, 0, 60).end()});
    EXPECT_EQ(tiny.size(), 37u);
    EXPECT_FALSE(imp.doImport(writeMidi("tiny.mid", tiny), 1, CTonarisFlags()));
    EXPECT_EQ(imp.getLastError(), sRefusal.arg(23302));

    // A small score at 10 quarters a minute whose bar of 16 whole notes is
    // repeated 16 times: 1024 quarters, 102.4 minutes.
    const QString sScore = dir.filePath(QStringLiteral("slow.mir"));
    ASSERT_TRUE(writeTextFile(sScore, "<score-partwise><part-list><score-part id='P'/></part-list><part id='P'>"
                                      "<measure number='1'><attributes><divisions>1</divisions></attributes>"
                                      "<sound tempo='10'/><note><pitch><step>C</step><octave>4</octave></pitch>"
                                      "<duration>64</duration></note><barline location='right'>"
                                      "<repeat direction='backward' times='16'/></barline></measure></part>"
                                      "</score-partwise>"));
    EXPECT_FALSE(imp.doImport(sScore, 1, CTonarisFlags()));
    EXPECT_EQ(imp.getLastError(), sRefusal.arg(103));
    CTonarisFlags once;
    once.m_bRepeats = false; // played once it lasts 6.4 minutes
    EXPECT_TRUE(imp.doImport(sScore, 1, once)) << qPrintable(imp.getLastError());
}

TEST_F(SpecImport, ACountInLongerThanEveryVoiceIsRefusedAsTheSavedProjectWouldBe)
{
    // The track's only channel event, a note-off of a key that does not
    // sound, changes nothing: its voice's note map ends at 0. The document
    // refuses to open a template whose count-in runs past its voices (at
    // least one whole note long), so the import refuses to build it.
    const smf::Bytes bytes = smf::file(1, 96, {smf::Track().noteOff(0, 0, 60).end()});
    QTemporaryDir dir;
    const QString sPath = dir.filePath(QStringLiteral("silent.mid"));
    ASSERT_TRUE(writeTextFile(sPath, QByteArray(reinterpret_cast<const char*>(bytes.data()), int(bytes.size()))));
    CSpecImport imp(&m_tonaris);
    EXPECT_FALSE(imp.doImport(sPath, 2, CTonarisFlags()));
    EXPECT_EQ(imp.getLastError(), QStringLiteral("Fehler: Keine Stimme der Datei enthält eine Note, und der "
                                                 "Einzähler ist länger als die Vorlage."));
    // One bar of count-in lies within the whole note that the document allows.
    ASSERT_TRUE(imp.doImport(sPath, 1, CTonarisFlags())) << qPrintable(imp.getLastError());
    EXPECT_EQ(imp.m_vSampleMaps.size(), 1u);
    EXPECT_EQ(imp.m_vSampleMaps[0].getRhythmDur(), 0.0);
}
