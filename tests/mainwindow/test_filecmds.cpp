// Project and file commands and the template import, driven through the
// window's actions with their dialogs answered: the save question, files
// handed over, failed opens, the recent entries, the import road and real
// files imported, saved, reopened and exported.

#include "AsOrdinaryUser.h"
#include "GuiFixture.h"
#include "GuiTest.h"
#include "LanguageGuiTest.h"

#include "CourseManager.h"
#include "CourseOpenExInfo.h"
#include "DialogAnswers.h"
#include "GlobalConst.h"
#include "ModalDriver.h"
#include "SaveProposal.h"
#include "SpecImportParamsDlg.h"
#include "WavePool.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QGroupBox>
#include <QLineEdit>
#include <QSettings>
#include <QSpinBox>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <deque>

#include <unistd.h>

namespace {

using H = CModalDriver::Handler;

void putVlq(QByteArray& a, quint32 n)
{
    QByteArray r;
    r.prepend(char(n & 0x7f));
    while (n >>= 7)
        r.prepend(char(0x80 | (n & 0x7f)));
    a += r;
}

void putBE(QByteArray& a, quint32 n, int nBytes)
{
    for (int i = nBytes - 1; i >= 0; --i)
        a += char((n >> (8 * i)) & 0xff);
}

// One track: (delta ticks, status, data1, data2) events, then end of track.
QByteArray track(const std::vector<std::array<int, 4>>& events)
{
    QByteArray body;
    for (const auto& e : events) {
        putVlq(body, quint32(e[0]));
        body += char(e[1]);
        body += char(e[2]);
        body += char(e[3]);
    }
    body += QByteArray("\x00\xff\x2f\x00", 4);
    QByteArray t("MTrk");
    putBE(t, quint32(body.size()), 4);
    return t + body;
}

QByteArray smf(int nFormat, const std::vector<QByteArray>& tracks)
{
    QByteArray a("MThd");
    putBE(a, 6, 4);
    putBE(a, quint32(nFormat), 2);
    putBE(a, quint32(tracks.size()), 2);
    putBE(a, 480, 2);
    for (const QByteArray& t : tracks)
        a += t;
    return a;
}

// Four quarter notes from nPitch upwards on a channel, each with the chord
// tones given as offsets.
QByteArray melody(int nChannel, int nPitch, const std::vector<int>& chord)
{
    std::vector<std::array<int, 4>> ev;
    for (int n = 0; n < 4; ++n) {
        const int p = nPitch + 2 * n;
        ev.push_back({0, 0x90 | nChannel, p, 80});
        for (int c : chord)
            ev.push_back({0, 0x90 | nChannel, p + c, 80});
        ev.push_back({480, 0x80 | nChannel, p, 0});
        for (int c : chord)
            ev.push_back({0, 0x80 | nChannel, p + c, 0});
    }
    return track(ev);
}

bool writeFile(const QString& sPath, const QByteArray& data)
{
    QFile f(sPath);
    return f.open(QIODevice::WriteOnly) && f.write(data) == data.size();
}

class FileCmdTest : public GuiTest
{
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        // The hints stay out of the way unless a test asks for them.
        QSettings().setValue(GLOB_SETT_KEY_DONT_SHOW, QStringList{"SpecImportInfoDlg", "SpecImportSuccessDlg"});
        const QString d = m_dir.path();
        m_sTwoVoices = d + "/twoVoices.mid"; // format 1: a melody with two-note chords, and a bass
        m_sFormat0 = d + "/format0.mid";
        m_sChoral = d + "/Choral.alt.mid";
        m_sCorrupt = d + "/corrupt.mid";
        m_sText = d + "/notes.txt";
        writeFile(m_sTwoVoices, smf(1, {melody(0, 72, {-4}), melody(1, 48, {})}));
        writeFile(m_sFormat0, smf(0, {melody(0, 60, {})}));
        writeFile(m_sChoral, smf(1, {melody(0, 67, {}), melody(1, 55, {})}));
        writeFile(m_sCorrupt, QByteArray("MThd\x00\x00\x00\x06\x00\x01\x00\x05", 12));
        writeFile(m_sText, QByteArray("not music\n"));
    }
    // Imports a file as a new project, Ok in the parameter dialog.
    void importNew(const QString& sFile, H params = CDialogAnswers::ok())
    {
        CDialogAnswers a({params});
        EXPECT_TRUE(w()->importSpec(sFile, true));
        EXPECT_EQ(0, a.unexpected());
    }
    QString project(const QString& sName) const { return m_dir.path() + "/" + sName + ".sorvt"; }
    void saveAs(const QString& sPath)
    {
        CDialogAnswers a({CModalDriver::chooseFile(sPath)});
        EXPECT_TRUE(w()->saveFile(sPath));
    }

    QTemporaryDir m_dir;
    QString m_sTwoVoices, m_sFormat0, m_sChoral, m_sCorrupt, m_sText;
};

} // namespace

// unmodified, No, Yes, Yes with a cancelled save-as, Cancel, a failed save.
TEST_F(FileCmdTest, SaveQuestionMatrix)
{
    build();
    EXPECT_TRUE(w()->askForSave()); // unmodified: no box

    struct Case
    {
        const char* szName;
        std::deque<H> answers;
        bool bSaved;   // a project path to save to
        bool bBadPath; // ... that cannot be written
        bool bResult;
    };
    const QString sBad = m_dir.path() + "/missing/folder/x.sorvt";
    const std::vector<Case> cases = {
        {"No", {CModalDriver::clickButton(QMessageBox::No)}, false, false, true},
        {"Cancel", {CModalDriver::clickButton(QMessageBox::Cancel)}, false, false, false},
        {"Yes, saved", {CModalDriver::clickButton(QMessageBox::Yes)}, true, false, true},
        {"Yes, save-as cancelled",
         {CModalDriver::clickButton(QMessageBox::Yes), CModalDriver::dismiss()},
         false,
         false,
         false},
        {"Yes, save fails",
         {CModalDriver::clickButton(QMessageBox::Yes), CModalDriver::clickButton(QMessageBox::Ok)},
         true,
         true,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.szName);
        w()->adaptCurrFile(c.bSaved ? (c.bBadPath ? sBad : project("matrix")) : QString(), QString(), true);
        w()->setWindowModified(true);
        CDialogAnswers a(c.answers);
        EXPECT_EQ(c.bResult, w()->askForSave());
        EXPECT_TRUE(a.allUsed());
        EXPECT_EQ(0, a.unexpected());
        EXPECT_EQ(QStringLiteral("Sorvanta"), a.titles().value(0));
        if (c.bSaved && !c.bBadPath) {
            EXPECT_TRUE(QFile::exists(project("matrix")));
        }
        if (c.bBadPath) {
            EXPECT_EQ(QStringLiteral("Fehler beim Speichern"), a.titles().value(1));
        }
    }
}

// A failed save of an open exercise must keep the document: the caller does
// not replace it and the window stays open.
TEST_F(FileCmdTest, FailedSilentSaveOfAnExerciseKeepsTheDocument)
{
    build();
    importNew(m_sFormat0);
    const size_t nTones = doc().m_vSpTonePitch.size();
    ASSERT_GT(nTones, 0u);
    CCourseOpenExInfo ex;
    ex.m_sCourse = "courseVarrel";
    ex.m_sUser = "Standard";
    ex.m_sEx = "ex1";
    k().getCourseManager()->setOpenEx(ex);

    // A good path: stored without a question, even unmodified.
    w()->adaptCurrFile(project("exercise"), "Übung 1", true);
    {
        CDialogAnswers a({});
        EXPECT_TRUE(w()->askForSave());
        EXPECT_EQ(0, a.unexpected());
    }
    EXPECT_TRUE(QFile::exists(project("exercise")));

    w()->adaptCurrFile(m_dir.path() + "/missing/ex.sorvt", "Übung 1", true);
    {
        CDialogAnswers a({CModalDriver::clickButton(QMessageBox::Ok)});
        w()->m_pActFileNew->trigger();
        EXPECT_EQ(QStringList{"Fehler beim Speichern"}, a.titles());
    }
    EXPECT_EQ(nTones, doc().m_vSpTonePitch.size()) << "the document was replaced";
    EXPECT_TRUE(k().getCourseManager()->isOpenEx());

    w()->show();
    CDialogAnswers b({CModalDriver::clickButton(QMessageBox::Cancel)});
    w()->close();
    EXPECT_TRUE(w()->isVisible()) << "the window closed over a lost recording";
    EXPECT_EQ(0, b.unexpected());
    k().getCourseManager()->resetOpenEx();
    w()->closeWithoutAsk();
}

TEST_F(FileCmdTest, HandedOverFilesTable)
{
    build();
    saveAs(project("own"));
    const QString sOwn = project("own");
    QFile::copy(sOwn, m_dir.path() + "/UPPER.SORVT");
    QFile::copy(m_sFormat0, m_dir.path() + "/LOUD.MID");

    struct Case
    {
        const char* szName;
        QStringList files;
        QString sTitle; // window title afterwards (display name)
    };
    const std::vector<Case> cases = {
        {"nothing suitable", {"/usr/bin/sorvanta", m_sText, QString()}, "own.sorvt"},
        {"X.MID before a project", {"/usr/bin/sorvanta", m_sText, m_dir.path() + "/LOUD.MID", sOwn}, "LOUD"},
        {"project in capitals", {"/usr/bin/sorvanta", m_dir.path() + "/UPPER.SORVT"}, "UPPER.SORVT"},
        {"own project", {sOwn}, "own.sorvt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.szName);
        w()->setWindowModified(false);
        CDialogAnswers a({CDialogAnswers::ok()});
        w()->openExternFile(c.files);
        EXPECT_EQ(c.sTitle + "[*] - Sorvanta 1", w()->windowTitle());
        EXPECT_EQ(0, a.unexpected());
    }
    // Scores under every name they have are imported (the ".mir" test
    // fails first); a compressed one named plain is still read as what it is.
    for (const char* szSuffix : {"mirx", "mxl", "MusicXML", "xml"}) {
        SCOPED_TRACE(szSuffix);
        const QString sScore = m_dir.path() + "/score." + szSuffix;
        QFile::copy(QStringLiteral(SORVANTA_TESTDATA_DIR "/musicxml/90a-Compressed-MusicXML.mxl"), sScore);
        w()->setWindowModified(false);
        CDialogAnswers a({CDialogAnswers::ok()});
        w()->openExternFile({sScore});
        EXPECT_EQ(0, a.unexpected());
        EXPECT_EQ(QStringLiteral("score[*] - Sorvanta 1"), w()->windowTitle());
        EXPECT_TRUE(doc().m_bScoreFile);
        EXPECT_EQ(doc().m_sScoreSuffix, QStringLiteral("mirx"));
    }
}

TEST_F(FileCmdTest, FailedOpenShowsTheErrorAndDropsTheRecentEntry)
{
    build();
    saveAs(project("a"));
    saveAs(project("b"));
    ASSERT_EQ((QStringList{project("b"), project("a")}), w()->m_recentFiles);
    QFile::remove(project("a"));
    w()->setWindowModified(false);
    {
        CDialogAnswers a({CModalDriver::clickButton(QMessageBox::Ok)});
        w()->m_pActFileOpenRecent[1]->trigger();
        EXPECT_EQ(QStringList{"Fehler beim Laden"}, a.titles());
    }
    EXPECT_EQ(QStringList{project("b")}, w()->m_recentFiles);
    EXPECT_FALSE(w()->m_pActFileOpenRecent[1]->isVisible());
    EXPECT_EQ(QStringLiteral("b.sorvt[*] - Sorvanta 1"), w()->windowTitle());

    // The last entry going takes the separator with it.
    QFile::remove(project("b"));
    w()->adaptCurrFile(QString(), QString(), true);
    CDialogAnswers b({CModalDriver::clickButton(QMessageBox::Ok)});
    w()->m_pActFileOpenRecent[0]->trigger();
    EXPECT_TRUE(w()->m_recentFiles.isEmpty());
    EXPECT_FALSE(w()->m_pActRecentSep->isVisible());
}

// Saving the current project in the question moves the list; the entry
// chosen must still be the file opened.
TEST_F(FileCmdTest, RecentEntryOpensTheFileChosenAfterTheQuestionSaved)
{
    build();
    importNew(m_sFormat0);
    saveAs(project("first"));
    importNew(m_sChoral);
    saveAs(project("second"));
    saveAs(project("third"));                               // list: third, second, first
    w()->adaptCurrFile(project("second"), QString(), true); // list: second, third, first
    ASSERT_EQ((QStringList{project("second"), project("third"), project("first")}), w()->m_recentFiles);
    w()->setWindowModified(true);
    {
        CDialogAnswers a({CModalDriver::clickButton(QMessageBox::Yes)});
        w()->m_pActFileOpenRecent[2]->trigger(); // "first"; saving "second" keeps it at the front
        EXPECT_EQ(0, a.unexpected());
    }
    EXPECT_EQ(project("first"), w()->m_sCurrFile);

    // The other way round: the question saves a project that is not at the
    // front, which moves the entries below it.
    w()->adaptCurrFile(project("third"), QString(), true); // third, first, second
    w()->m_recentFiles = QStringList{project("first"), project("second"), project("third")};
    w()->adaptRecentFiles();
    w()->setWindowModified(true);
    CDialogAnswers b({CModalDriver::clickButton(QMessageBox::Yes)});
    w()->m_pActFileOpenRecent[1]->trigger(); // "second"
    EXPECT_EQ(project("second"), w()->m_sCurrFile);
}

TEST_F(FileCmdTest, ImportRoad)
{
    build();
    // The parameter dialog of the two-voice file: voices and chord levels.
    bool bSeen = false;
    auto check = [&bSeen](QWidget* w) {
        bSeen = true;
        auto* cbVoice = w->findChild<QComboBox*>("cbVoice");
        auto* cbLevel = w->findChild<QComboBox*>("cbLevel");
        ASSERT_TRUE(cbVoice && cbLevel);
        EXPECT_EQ(2, cbVoice->count());
        EXPECT_FALSE(w->findChild<QGroupBox*>("grpImport")->isVisibleTo(w)); // a MIDI file
        // Voice 0 has two-note chords: highest, 2nd highest, separator, 2nd lowest, lowest.
        std::vector<int> data;
        for (int i = 0; i < cbLevel->count(); ++i)
            data.push_back(cbLevel->itemData(i).isValid() ? cbLevel->itemData(i).toInt() : 0);
        EXPECT_EQ((std::vector<int>{1, 2, 0, -2, -1}), data);
        EXPECT_TRUE(cbLevel->isVisibleTo(w));
        cbLevel->setCurrentIndex(4); // lowest
        w->findChild<QSpinBox*>("spBars")->setValue(2);
    };
    importNew(m_sTwoVoices, CDialogAnswers::then(check, CDialogAnswers::ok()));
    EXPECT_TRUE(bSeen);
    EXPECT_EQ(-1, doc().m_nPractChordTone);
    EXPECT_EQ(0, doc().m_nPractVoice);
    // The count-in changed to 2 bars: read again, so the template starts later.
    EXPECT_NEAR(2.0, doc().m_countInOffset.getD(), 1e-9);

    // The stored options, 19 bytes exactly.
    const QByteArray stored = QSettings().value("gui/dialogs/SpecImportParamsDlg/options").toByteArray();
    EXPECT_EQ(QByteArray("\x01\x00\x00\x00\x02\x00\x00\x00\x00\x01\x00\x00\x00\x01\x01\x01\x01\x01\x01", 19), stored);

    // The title cuts only the last suffix.
    importNew(m_sChoral);
    EXPECT_EQ(QStringLiteral("Choral.alt[*] - Sorvanta 1"), w()->windowTitle());

    // With the hints on: parameters, then the success hint.
    m_pGui->resetDontShow();
    {
        CDialogAnswers b({CDialogAnswers::ok(), CDialogAnswers::ok()});
        EXPECT_TRUE(w()->importSpec(m_sFormat0, true));
        EXPECT_EQ((QStringList{"SpecImportParamsDlg", "SpecImportSuccessDlg"}), b.names());
    }

    // A corrupt file: the error box, nothing changed.
    const QString sTitle = w()->windowTitle();
    CDialogAnswers c({CModalDriver::clickButton(QMessageBox::Ok)});
    EXPECT_FALSE(w()->importSpec(m_sCorrupt, true));
    EXPECT_EQ(QStringList{"Fehler beim Import"}, c.titles());
    EXPECT_EQ(sTitle, w()->windowTitle());
}

// Every MIDI file and score of the test data through the menu and its file
// dialogs: imported, saved, reopened, exported as WAV.
TEST_F(FileCmdTest, RealFilesImportSaveReopenExport)
{
    build();
    QStringList files;
    for (const QString& s : QDir(SORVANTA_TESTDATA_DIR "/midi").entryList({"*.mid"}, QDir::Files))
        files << QStringLiteral(SORVANTA_TESTDATA_DIR "/midi/") + s;
    // The scores under the names they have (.xml, .musicxml, .mxl), which
    // the dialog's filter offers.
    for (const QString& s :
         QDir(SORVANTA_TESTDATA_DIR "/musicxml").entryList({"*.xml", "*.musicxml", "*.mxl"}, QDir::Files))
        files << QStringLiteral(SORVANTA_TESTDATA_DIR "/musicxml/") + s;
    int nImported = 0;
    for (const QString& sFile : files) {
        SCOPED_TRACE(qPrintable(sFile));
        w()->setWindowModified(false);
        w()->m_pActFileNew->trigger();
        {
            // The file, then the parameters, or the error box of a corrupt
            // file or one without notes.
            CDialogAnswers a({CModalDriver::chooseFile(sFile), CDialogAnswers::ok()});
            w()->m_pActImportSpec->trigger();
            EXPECT_EQ(0, a.unexpected());
            if (a.names().value(1) == QStringLiteral("QMessageBox")) { // refused, saying why
                EXPECT_EQ(QStringLiteral("Fehler beim Import"), a.titles().value(1));
                EXPECT_FALSE(a.texts().value(1).isEmpty());
                EXPECT_FALSE(doc().m_bSpecLoaded);
                continue;
            }
            EXPECT_EQ(QStringList({"QFileDialog", "SpecImportParamsDlg"}), a.names());
        }
        ASSERT_TRUE(doc().m_bSpecLoaded);
        ++nImported;
        const QString sProject = project(QFileInfo(sFile).completeBaseName());
        {
            CDialogAnswers a({CModalDriver::chooseFile(sProject)});
            w()->m_pActFileSaveAs->trigger();
            ASSERT_EQ(sProject, w()->m_sCurrFile);
        }
        const size_t nTones = doc().m_vSpTonePitch.size();
        {
            CDialogAnswers a({}); // saved: no question
            w()->m_pActFileNew->trigger();
            EXPECT_EQ(0, a.unexpected());
        }
        ASSERT_TRUE(doc().m_vSpTonePitch.empty());
        {
            CDialogAnswers a({CModalDriver::chooseFile(sProject)});
            w()->m_pActFileOpen->trigger();
            EXPECT_EQ(0, a.unexpected());
        }
        EXPECT_EQ(sProject, w()->m_sCurrFile);
        EXPECT_EQ(nTones, doc().m_vSpTonePitch.size());
        const QString sWav = m_dir.path() + "/take.wav";
        QFile::remove(sWav);
        {
            CDialogAnswers a({CModalDriver::chooseFile(sWav)});
            w()->m_pActExportWav->trigger();
            EXPECT_EQ(0, a.unexpected());
        }
        EXPECT_GT(QFileInfo(sWav).size(), 44);
    }
    EXPECT_GE(nImported, files.size() - 5) << nImported << " of " << files.size();
}

// The import as the menu runs it: the hint, the file dialog, the parameters
// and the success hint; hints switched off there stay away the next time.
TEST_F(FileCmdTest, ImportThroughTheMenu)
{
    build();
    m_pGui->resetDontShow();
    // Cancelling the hint or the file dialog changes nothing.
    for (const std::deque<H>& answers :
         {std::deque<H>{CModalDriver::dismiss()}, std::deque<H>{CDialogAnswers::ok(), CModalDriver::dismiss()}}) {
        CDialogAnswers a(answers);
        w()->m_pActImportSpec->trigger();
        EXPECT_EQ(0, a.unexpected());
        EXPECT_TRUE(a.allUsed());
        EXPECT_FALSE(doc().m_bSpecLoaded);
        EXPECT_EQ(QStringLiteral("Unbenannt[*] - Sorvanta 1"), w()->windowTitle());
    }

    // Both hints ticked "don't show again" on the way.
    auto dontShowAgain = [](const char* szShot) {
        return CDialogAnswers::then(
            [szShot](QWidget* dlg) {
                saveScreenshot(dlg, szShot);
                auto* chk = dlg->findChild<QCheckBox*>("chkDontShow");
                ASSERT_TRUE(chk);
                chk->setChecked(true);
            },
            CDialogAnswers::ok());
    };
    {
        CDialogAnswers a({dontShowAgain("SpecImportInfoDlg"), CModalDriver::chooseFile(m_sChoral), CDialogAnswers::ok(),
                          dontShowAgain("SpecImportSuccessDlg")});
        w()->m_pActImportSpec->trigger();
        EXPECT_EQ((QStringList{"SpecImportInfoDlg", "QFileDialog", "SpecImportParamsDlg", "SpecImportSuccessDlg"}),
                  a.names());
        EXPECT_EQ(0, a.unexpected());
    }
    EXPECT_EQ(QStringLiteral("Choral.alt[*] - Sorvanta 1"), w()->windowTitle());
    EXPECT_TRUE(doc().m_bSpecLoaded);
    EXPECT_EQ((QStringList{"SpecImportInfoDlg", "SpecImportSuccessDlg"}),
              QSettings().value("gui/dialogs/dontShow").toStringList());

    // The next import into the saved project: the warning over the present
    // template, the file and the parameters only; path and title stay.
    saveAs(project("choral"));
    CDialogAnswers b(
        {CModalDriver::clickButton(QMessageBox::Ok), CModalDriver::chooseFile(m_sFormat0), CDialogAnswers::ok()});
    w()->m_pActImportSpec->trigger();
    EXPECT_EQ((QStringList{"QMessageBox", "QFileDialog", "SpecImportParamsDlg"}), b.names());
    EXPECT_EQ(0, b.unexpected());
    EXPECT_EQ(QStringLiteral("choral.sorvt[*] - Sorvanta 1"), w()->windowTitle());
    EXPECT_EQ(project("choral"), w()->m_sCurrFile);
    EXPECT_EQ(std::vector<int>({60, 62, 64, 66}), doc().m_vSpTonePitch);
}

namespace {
// The 16-bit samples of a mono WAV file (the 44-byte header skipped).
std::vector<qint16> wavSamples(const QString& sPath)
{
    QFile f(sPath);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QByteArray data = f.readAll().mid(44);
    std::vector<qint16> v(size_t(data.size() / 2));
    std::memcpy(v.data(), data.constData(), v.size() * 2);
    return v;
}
} // namespace

// The WAV export through the menu's save dialog: it proposes the project's
// name, writes the take, and says so when the file cannot be written.
TEST_F(FileCmdTest, WavExportThroughTheMenu)
{
    build();
    importNew(m_sChoral);
    const QString sWav = m_dir.path() + "/take.wav";
    QString sProposed;
    auto choose = CDialogAnswers::then(
        [&sProposed](QWidget* dlg) {
            if (auto* pEdit = dlg->findChild<QLineEdit*>("fileNameEdit"))
                sProposed = pEdit->text();
        },
        CModalDriver::chooseFile(sWav));

    // Nothing sung yet: a silent file of the document's length.
    {
        CDialogAnswers a({choose});
        w()->m_pActExportWav->trigger();
        EXPECT_EQ(QStringList{"QFileDialog"}, a.names());
        EXPECT_EQ(0, a.unexpected());
    }
    EXPECT_EQ(QStringLiteral("Choral.alt.wav"), sProposed);
    std::vector<qint16> v = wavSamples(sWav);
    ASSERT_EQ(size_t(doc().getRec()->getAudioLength()), v.size());
    EXPECT_TRUE(std::all_of(v.begin(), v.end(), [](qint16 n) { return n == 0; }));

    // A take (a tone of half the full scale) over the same file.
    doc().getRec()->growAudio(doc().getRec()->getAudioLength());
    std::vector<float>& take = doc().getRec()->m_pWavePool->m_vValues;
    for (size_t i = 0; i < take.size(); ++i)
        take[i] = 0.5f * float(std::sin(2.0 * M_PI * 440.0 * double(i) / 22050.0));
    saveAs(project("sung"));
    {
        CDialogAnswers a({choose});
        w()->m_pActExportWav->trigger();
        EXPECT_EQ(0, a.unexpected());
    }
    EXPECT_EQ(QStringLiteral("sung.wav"), sProposed);
    v = wavSamples(sWav);
    ASSERT_EQ(take.size(), v.size());
    const auto peak = std::max_element(v.begin(), v.end());
    EXPECT_NEAR(16384, *peak, 400);

    // A folder that is a file: the failure is shown.
    CDialogAnswers c({CModalDriver::chooseFile(m_sText + "/take.wav"), CModalDriver::clickButton(QMessageBox::Ok)});
    w()->m_pActExportWav->trigger();
    EXPECT_EQ((QStringList{"QFileDialog", "QMessageBox"}), c.names());
    EXPECT_EQ(QStringLiteral("WAV-Export"), c.titles().value(1));
    EXPECT_FALSE(c.texts().value(1).isEmpty());
}

namespace {
QString g_sLockedDir; // the folder that the writability seam calls read-only

bool writableButLocked(const QString& sDir)
{
    const QString s = QDir(sDir).absolutePath();
    return !(s == g_sLockedDir || s.startsWith(g_sLockedDir + "/"));
}

// Sets the seam while it lives.
class CLockedFolder
{
public:
    explicit CLockedFolder(const QString& sDir)
    {
        g_sLockedDir = QDir(sDir).absolutePath();
        setFolderWritableOverride(writableButLocked);
    }
    ~CLockedFolder() { setFolderWritableOverride(nullptr); }
};
} // namespace

// The file filters offer scores under all their names, MIDI files and
// every file, in the open, import and example dialogs.
TEST_F(FileCmdTest, DialogsOfferScoresUnderAllTheirNames)
{
    build();
    QStringList filters;
    auto readFilters = [&filters](QWidget* pW) {
        if (auto* pDlg = qobject_cast<QFileDialog*>(pW))
            filters = pDlg->nameFilters();
        CModalDriver::dismiss()(pW);
    };
    const QStringList music = {"Alle Musik (*.mirx *.mxl *.mir *.musicxml *.xml *.mid)",
                               "MusicXML-Dateien (*.mirx *.mxl *.mir *.musicxml *.xml)", "MIDI-Dateien (*.mid)",
                               "Alle Dateien (*)"};
    const struct
    {
        QAction* pAction;
        QStringList expected;
    } CASES[] = {
        {w()->m_pActFileOpen, QStringList{"Alle ladbaren Dateien (*.sorvt *.mirx *.mxl *.mir *.musicxml *.xml *.mid)",
                                          "Sorvanta-Projekte (*.sorvt)"} +
                                  music},
        {w()->m_pActImportSpec, music},
        {w()->m_pActOpenExample, music},
    };
    for (const auto& c : CASES) {
        SCOPED_TRACE(qPrintable(c.pAction->text()));
        filters.clear();
        w()->setWindowModified(false);
        CDialogAnswers a({readFilters});
        c.pAction->trigger();
        EXPECT_EQ(0, a.unexpected());
        EXPECT_EQ(filters, c.expected);
    }
}

// Save as and the WAV export propose the user's project folder where the
// folder they would start in cannot be written: after importing a template
// from the program's own examples, and for a project that lies there.
TEST_F(FileCmdTest, SaveDialogsLeaveAFolderThatCannotBeWritten)
{
    build();
    const QString sExamples = m_dir.path() + "/example";
    const QString sProjects = m_pGui->getProjectDir();
    ASSERT_TRUE(QDir().mkpath(sExamples));
    ASSERT_NE(QDir(sProjects).absolutePath(), QDir(sExamples).absolutePath());
    const QString sTemplate = sExamples + "/Choral.mid";
    ASSERT_TRUE(QFile::copy(m_sChoral, sTemplate));

    // The template is imported through the open dialog from the examples'
    // folder, which the dialogs remember.
    {
        CDialogAnswers a({CModalDriver::chooseFile(sTemplate), CDialogAnswers::ok()});
        w()->m_pActFileOpen->trigger();
        EXPECT_EQ(0, a.unexpected());
    }
    ASSERT_TRUE(doc().m_bSpecLoaded);
    // The folder each save dialog opens in, and its proposed file name.
    auto proposal = [](QAction* pAction) {
        QString sFolder, sName;
        CDialogAnswers a({[&sFolder, &sName](QWidget* pW) {
            if (auto* pDlg = qobject_cast<QFileDialog*>(pW)) {
                sFolder = QDir(pDlg->directory()).absolutePath();
                if (auto* pEdit = pDlg->findChild<QLineEdit*>("fileNameEdit"))
                    sName = pEdit->text();
            }
            CModalDriver::dismiss()(pW);
        }});
        pAction->trigger();
        EXPECT_EQ(0, a.unexpected());
        return sFolder + "|" + sName;
    };
    const QString sExamplesAbs = QDir(sExamples).absolutePath(), sProjectsAbs = QDir(sProjects).absolutePath();
    EXPECT_EQ(proposal(w()->m_pActFileSaveAs), sExamplesAbs + "|Choral.sorvt"); // writable: stays
    {
        CLockedFolder locked(sExamples);
        EXPECT_EQ(proposal(w()->m_pActFileSaveAs), sProjectsAbs + "|Choral.sorvt");
        EXPECT_EQ(proposal(w()->m_pActExportWav), sProjectsAbs + "|Choral.wav");
    }

    // A project that lies in the folder: its own name, in the project folder.
    saveAs(sExamples + "/Mein Choral.sorvt");
    EXPECT_EQ(proposal(w()->m_pActFileSaveAs), sExamplesAbs + "|Mein Choral.sorvt");
    {
        CLockedFolder locked(sExamples);
        EXPECT_EQ(proposal(w()->m_pActFileSaveAs), sProjectsAbs + "|Mein Choral.sorvt");
        EXPECT_EQ(proposal(w()->m_pActExportWav), sProjectsAbs + "|Mein Choral.wav");
    }

    // The real check, on a folder without write permission. Root may write
    // every folder, and its check rightly says so: there the whole case runs
    // once more as an ordinary user.
    if (runsAsRoot()) {
        const std::string sFail = runThisCaseAsOrdinaryUser();
        EXPECT_TRUE(sFail.empty()) << sFail;
        return;
    }
    ASSERT_TRUE(QFile::setPermissions(sExamples, QFile::ReadOwner | QFile::ExeOwner));
    const QString sReal = proposal(w()->m_pActFileSaveAs);
    QFile::setPermissions(sExamples, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_EQ(sReal, sProjectsAbs + "|Mein Choral.sorvt");
}

namespace {
class ImportDialogLanguageTest : public LanguageGuiTest
{
};
} // namespace

// The import's file dialog names the score format in each language.
TEST_P(ImportDialogLanguageTest, FiltersNameMusicXml)
{
    QSettings().setValue(GLOB_SETT_KEY_DONT_SHOW, QStringList{"SpecImportInfoDlg", "SpecImportSuccessDlg"});
    build();
    QStringList filters;
    CDialogAnswers a({[&filters](QWidget* pW) {
        if (auto* pDlg = qobject_cast<QFileDialog*>(pW)) {
            filters = pDlg->nameFilters();
            pDlg->resize(760, 460);
            saveScreenshot(pDlg, QStringLiteral("import_file_dialog_%1").arg(GetParam()));
        }
        CModalDriver::dismiss()(pW);
    }});
    w()->m_pActImportSpec->trigger();
    EXPECT_EQ(0, a.unexpected());
    const bool bDe = QString(GetParam()) == "de";
    EXPECT_EQ(filters.value(1), QString(bDe ? "MusicXML-Dateien (*.mirx *.mxl *.mir *.musicxml *.xml)"
                                            : "MusicXML files (*.mirx *.mxl *.mir *.musicxml *.xml)"));
    EXPECT_EQ(filters.value(3), QString(bDe ? "Alle Dateien (*)" : "All files (*)"));
    EXPECT_EQ(a.titles().value(0),
              QString(bDe ? "MusicXML- oder MIDI-Datei importieren" : "Import a MusicXML or MIDI File"));
}

INSTANTIATE_TEST_SUITE_P(Languages, ImportDialogLanguageTest, ::testing::Values("de", "en"));
