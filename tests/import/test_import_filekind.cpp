// A template's kind (MIDI, compressed or plain MusicXML) told by its content
// and, where that says nothing, by its name; and the real import of every
// score and MIDI file of the test data under every name a user gives them.

#include "TonarisTestTools.h"

#include "ImportFileKind.h"
#include "SpecImport.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QTranslator>

#include <utility>

namespace {

// An unreadable file gives the same empty array as an empty one, so a test that cuts or compares
// the bytes has to check for emptiness first.
QByteArray fileBytes(const QString& sPath)
{
    QFile f(sPath);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Per voice: the time of every state change and the keys sounding then.
using ToneList = std::vector<std::vector<std::pair<double, std::vector<int>>>>;

// Velocities are left out, so two imports that differ only there compare equal. Times are compared
// as exact doubles, which suits imports of the same bytes under two names.
ToneList tonesOf(const CSpecImport& imp)
{
    ToneList v;
    for (const CMidiSampleMap& map : imp.m_vSampleMaps) {
        // Added before the entries are read, so that a voice without entries keeps its place and
        // the voice count is compared too.
        v.emplace_back();
        for (int i = 0; i < map.getNumEntries(); ++i) {
            std::vector<int> keys;
            map.getEntrySample(i).getNoteVec(keys);
            v.back().emplace_back(map.getEntryRhythmT(i), keys);
        }
    }
    return v;
}

// Both kinds of score are covered: mirx and mxl are the compressed suffixes, the other three the
// plain ones.
const char* const SCORE_SUFFIXES[] = {"mirx", "mxl", "mir", "musicxml", "xml"};

} // namespace

TEST(ImportFileKind, ContentDecidesAndTheNameOnlyWhereTheContentSaysNothing)
{
    const QByteArray xmlDecl("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<score-partwise/>");
    // Heads with zero bytes carry an explicit length, because a QByteArray made from a bare
    // literal ends at the first zero: the 8 bytes of the SMF header would shrink to "MThd". A
    // score root counts after a DOCTYPE or a comment, but not inside running text.
    const struct
    {
        const char* szWhat;
        QByteArray head;
        EImportKind kind;
    } CONTENT[] = {
        {"SMF header", QByteArray("MThd\0\0\0\x06", 8), EImportKind::MIDI},
        {"ZIP header", QByteArray("PK\x03\x04\x14\0", 6), EImportKind::SCORE_COMPRESSED},
        {"XML declaration", xmlDecl, EImportKind::SCORE_PLAIN},
        {"declaration after a byte order mark and blanks", "\xEF\xBB\xBF \r\n" + xmlDecl, EImportKind::SCORE_PLAIN},
        {"partwise root without declaration", "<!DOCTYPE score-partwise>\n<score-partwise version='3.1'>",
         EImportKind::SCORE_PLAIN},
        {"timewise root after a comment", "<!-- made by hand -->\n<score-timewise>", EImportKind::SCORE_PLAIN},
        {"root named in plain text", "Siehe <score-partwise> im Handbuch.", EImportKind::UNKNOWN},
        {"text", "Das ist keine Midi-Datei.\n", EImportKind::UNKNOWN},
        {"empty", QByteArray(), EImportKind::UNKNOWN},
        {"three bytes of an SMF header", "MTh", EImportKind::UNKNOWN},
        {"RIFF", QByteArray("RIFF\0\0\0\x06", 8), EImportKind::UNKNOWN},
    };
    for (const auto& c : CONTENT) {
        SCOPED_TRACE(c.szWhat);
        EXPECT_EQ(importKindOfContent(c.head), c.kind);
    }

    // Upper and lower case count alike, and the suffix comes without its dot. An empty suffix has
    // no kind.
    const struct
    {
        const char* szSuffix;
        EImportKind kind;
    } SUFFIX[] = {
        {"mid", EImportKind::MIDI},
        {"MID", EImportKind::MIDI},
        {"mirx", EImportKind::SCORE_COMPRESSED},
        {"MXL", EImportKind::SCORE_COMPRESSED},
        {"mir", EImportKind::SCORE_PLAIN},
        {"musicxml", EImportKind::SCORE_PLAIN},
        {"Xml", EImportKind::SCORE_PLAIN},
        {"txt", EImportKind::UNKNOWN},
        {"", EImportKind::UNKNOWN},
        {"sorvt", EImportKind::UNKNOWN},
    };
    for (const auto& c : SUFFIX) {
        SCOPED_TRACE(c.szSuffix);
        EXPECT_EQ(importKindOfSuffix(QString::fromLatin1(c.szSuffix)), c.kind);
    }

    // A file: content first, then its name; an unreadable one by its name.
    QTemporaryDir dir;
    // In both files name and content disagree. XML named .mid is a score because its content is
    // recognised; "no score" has no recognisable content, so .xml decides.
    const QString sXmlAsMid = dir.filePath("score.mid"), sTextAsXml = dir.filePath("text.xml");
    ASSERT_TRUE(writeTextFile(sXmlAsMid, xmlDecl));
    ASSERT_TRUE(writeTextFile(sTextAsXml, "no score"));
    EXPECT_EQ(detectImportKind(sXmlAsMid), EImportKind::SCORE_PLAIN);
    EXPECT_EQ(detectImportKind(sTextAsXml), EImportKind::SCORE_PLAIN);
    EXPECT_EQ(detectImportKind(dir.filePath("missing.mxl")), EImportKind::SCORE_COMPRESSED);
    EXPECT_EQ(detectImportKind(dir.filePath("missing.txt")), EImportKind::UNKNOWN);

    // The patterns are compared as whole strings, so their order and the single blanks between
    // them count as well.
    EXPECT_EQ(scoreFilePatterns(), QStringLiteral("*.mirx *.mxl *.mir *.musicxml *.xml"));
    EXPECT_EQ(midiFilePatterns(), QStringLiteral("*.mid"));
    // Neither path is created here, so the answer has to come from the name alone.
    EXPECT_TRUE(isImportFileName("/a/b.MusicXML"));
    EXPECT_FALSE(isImportFileName("/a/b.sorvt"));
}

// Every score of the test data, renamed to each score suffix, to ".mid" and
// to an unknown suffix, imports the same tones and is kept under the
// program's suffix of its kind; every MIDI file does so under ".xml".
TEST(ImportFileKind, EveryTestScoreImportsTheSameTonesUnderEveryName)
{
    // Declared before every importer that takes its address, so it outlives them all.
    CRealTonaris tonaris;
    QTemporaryDir dir;
    const QDir scores(QStringLiteral(SORVANTA_TESTDATA_DIR "/musicxml"));
    const QStringList files = scores.entryList({"*.xml", "*.musicxml", "*.mxl"}, QDir::Files);
    // A wrong or empty folder would let the loop below pass without testing anything.
    ASSERT_GE(files.size(), 15);
    int nScores = 0;
    for (const QString& sName : files) {
        SCOPED_TRACE(qPrintable(sName));
        const QString sOrig = scores.filePath(sName);
        // The expected kind is read from the ZIP mark in the bytes, not from the suffix, so that
        // the expectation does not depend on the name under test.
        const bool bCompressed = fileBytes(sOrig).startsWith("PK");
        const QString sMirSuffix = bCompressed ? "mirx" : "mir";
        // The import under the file's own name is the reference for all its copies, whether it
        // succeeds or is refused.
        CSpecImport ref(&tonaris);
        const bool bOk = ref.doImport(sOrig, 1, CTonarisFlags());
        if (!bOk) // a score without tones is refused under every name alike
            EXPECT_FALSE(ref.getLastError().isEmpty());
        else
            ++nScores;
        // Seven copies per score: the five score suffixes, "mid", which points to the wrong kind,
        // and "dat", which points to none.
        QStringList suffixes;
        for (const char* psz : SCORE_SUFFIXES)
            suffixes << psz;
        suffixes << "mid"
                 << "dat";
        for (const QString& sSuffix : suffixes) {
            SCOPED_TRACE(qPrintable(sSuffix));
            const QString sCopy = dir.filePath("copy." + sSuffix);
            // QFile::copy does not overwrite. The copy of the previous score has the same name, so
            // without the removal the second score would already fail here.
            QFile::remove(sCopy);
            ASSERT_TRUE(QFile::copy(sOrig, sCopy));
            CSpecImport imp(&tonaris);
            ASSERT_EQ(imp.doImport(sCopy, 1, CTonarisFlags()), bOk) << qPrintable(imp.getLastError());
            if (!bOk) {
                // The texts have to match in full, so a refusal may not depend on the name of the
                // copy.
                EXPECT_EQ(imp.getLastError(), ref.getLastError());
                continue;
            }
            EXPECT_TRUE(imp.isMirFile());
            // A ZIP score copied to "copy.mid" has to give "mirx", and a plain one copied to
            // "copy.mxl" has to give "mir".
            EXPECT_EQ(imp.m_sMirSuffix, sMirSuffix);
            EXPECT_EQ(imp.m_vVoiceNames, ref.m_vVoiceNames);
            EXPECT_EQ(imp.m_vMirStaffs, ref.m_vMirStaffs);
            EXPECT_TRUE(tonesOf(imp) == tonesOf(ref));
        }
    }
    // At most two scores may be refused. Without this bound the loop would also pass if every
    // import failed in the same way.
    EXPECT_GE(nScores, files.size() - 2);

    const QDir midis(QStringLiteral(SORVANTA_TESTDATA_DIR "/midi"));
    int nMidis = 0;
    for (const QString& sName : midis.entryList({"*.mid"}, QDir::Files)) {
        SCOPED_TRACE(qPrintable(sName));
        CSpecImport ref(&tonaris), imp(&tonaris);
        if (!ref.doImport(midis.filePath(sName), 1, CTonarisFlags()))
            continue; // the damaged ones of the MIDI reader's tests
        // A score suffix on MIDI bytes: the import succeeds only if the content outweighs the
        // name.
        const QString sCopy = dir.filePath("midi.xml");
        QFile::remove(sCopy);
        ASSERT_TRUE(QFile::copy(midis.filePath(sName), sCopy));
        ASSERT_TRUE(imp.doImport(sCopy, 1, CTonarisFlags())) << qPrintable(imp.getLastError());
        EXPECT_FALSE(imp.isMirFile());
        EXPECT_TRUE(imp.m_sMirSuffix.isEmpty());
        EXPECT_TRUE(tonesOf(imp) == tonesOf(ref));
        ++nMidis;
    }
    // The skipped files leave no trace in the loop, so this count makes sure that enough of them
    // were really compared.
    EXPECT_GE(nMidis, 8);
}

// A refusal names what the file is not: a score that breaks off is damaged,
// only a file taken for MIDI is no MIDI file, and a file that is neither by
// name nor by content says both.
TEST(ImportFileKind, RefusalsNameWhatTheFileIsNot)
{
    CRealTonaris tonaris;
    QTemporaryDir dir;
    const QByteArray mxl = fileBytes(QStringLiteral(SORVANTA_TESTDATA_DIR "/musicxml/90a-Compressed-MusicXML.mxl"));
    // Cutting an empty array would write an empty file, which is another case than a damaged
    // score.
    ASSERT_FALSE(mxl.isEmpty());
    const QByteArray xml = fileBytes(QStringLiteral(SORVANTA_TESTDATA_DIR "/musicxml/02a-Rests-Durations.xml"));
    ASSERT_FALSE(xml.isEmpty());
    // The kind taken for the file decides the wording. A cut ZIP keeps its "PK" start but loses
    // the directory at its end, so it is damaged, even as .mid. The XML declaration makes html.mid
    // a score file with the wrong root. text.mid has no recognisable content, so its name sends it
    // to the MIDI reader.
    const struct
    {
        const char* szName;
        QByteArray bytes;
        const char* szError; // the start of the refusal
    } CASES[] = {
        {"cut.mxl", mxl.left(mxl.size() / 3), "Die Datei ist beschädigt oder unvollständig und lässt sich nicht lesen"},
        {"cut.mid", mxl.left(mxl.size() / 3), "Die Datei ist beschädigt oder unvollständig und lässt sich nicht lesen"},
        {"cut.musicxml", xml.left(xml.size() / 2),
         "Die Datei ist beschädigt oder unvollständig und lässt sich nicht lesen (Fehlercode: 5)."},
        {"text.xml", "Das ist keine Partitur.\n", "Die Datei ist keine MusicXML-Datei (Fehlercode: 5)."},
        {"text.musicxml", "", "Die Datei ist keine MusicXML-Datei (Fehlercode: 5)."},
        {"html.xml", "<?xml version='1.0'?><html/>", "Die Datei ist keine MusicXML-Datei (Fehlercode: 6)."},
        {"html.mid", "<?xml version='1.0'?><html/>", "Die Datei ist keine MusicXML-Datei (Fehlercode: 6)."},
        {"text.mid", "Das ist keine Midi-Datei.\n",
         "Fehler beim Analysieren der Midi-Datei: Datei ist keine Midi-Datei (ungültige Header-ID)."},
    };
    for (const auto& c : CASES) {
        SCOPED_TRACE(c.szName);
        const QString sPath = dir.filePath(QString::fromLatin1(c.szName));
        ASSERT_TRUE(writeTextFile(sPath, c.bytes));
        CSpecImport imp(&tonaris);
        EXPECT_FALSE(imp.doImport(sPath, 1, CTonarisFlags()));
        // Only the start is compared, so the first two rows leave open what follows the sentence.
        // The literals hold umlauts and are therefore decoded as UTF-8.
        EXPECT_TRUE(imp.getLastError().startsWith(QString::fromUtf8(c.szError))) << qPrintable(imp.getLastError());
        EXPECT_FALSE(imp.getLastError().contains("MIDI") && imp.getLastError().contains("MusicXML"));
    }
    // The English program says the same of the score that breaks off.
    QTranslator english;
    ASSERT_TRUE(english.load(QStringLiteral("sorvanta_en"), QStringLiteral(SORVANTA_MODULE_DIR "/translations")));
    // Installed for this one import only. It has to be removed again before the German texts below
    // are compared, and before the local translator is destroyed.
    QCoreApplication::installTranslator(&english);
    // The loop above left this file in the folder, so the row "cut.musicxml" has to stay in the
    // table.
    const QString sCut = dir.filePath(QStringLiteral("cut.musicxml"));
    CSpecImport impEn(&tonaris);
    EXPECT_FALSE(impEn.doImport(sCut, 1, CTonarisFlags()));
    QCoreApplication::removeTranslator(&english);
    // Read after the translator is gone: the message keeps the language in force during the
    // import.
    EXPECT_EQ(impEn.getLastError().toStdString(),
              "The file is damaged or incomplete and cannot be read (error code: 5).");

    const QString sText = dir.filePath("notes.txt");
    ASSERT_TRUE(writeTextFile(sText, "Das ist keine Musik.\n"));
    CSpecImport imp(&tonaris);
    EXPECT_FALSE(imp.doImport(sText, 1, CTonarisFlags()));
    EXPECT_EQ(imp.getLastError(),
              QStringLiteral("Die Datei '%1' ist weder eine MIDI-Datei noch eine MusicXML-Datei.").arg(sText));
    // The same importer is used again, so the new error has to replace the old one. A file that
    // cannot be read and has no known suffix is reported as a loading error, not as being of
    // neither kind.
    EXPECT_FALSE(imp.doImport(dir.filePath("missing.txt"), 1, CTonarisFlags()));
    EXPECT_EQ(imp.getLastError(), QStringLiteral("Fehler beim Laden der Datei '%1'.").arg(dir.filePath("missing.txt")));
}
