// The project as the singer keeps it: a take saved through the save dialog
// comes back when the program starts again with the project on its command
// line; and files that cannot be read, offered to the open and import
// commands, cost nothing of the open project.

#include "E2eChild.h"
#include "E2eCommands.h"
#include "E2eDialogs.h"
#include "E2eParent.h"
#include "E2eTake.h"

#include "Kernel.h"
#include "MainWindow.h"
#include "SongDoc.h"

#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>

using namespace e2e;

namespace {

const QString TWO_VOICES = QStringLiteral(SORVANTA_TESTDATA_DIR "/midi/test-2-tracks-type-1.mid");

QString projectPath()
{
    return workDir() + "/Mein Lied.sorvt";
}

QString snapshotPath()
{
    return workDir() + "/take.txt";
}

// ---------------------------------------------------------------- child

// First start: import, upper voice, a take with detuned tones, saved
// through the save dialog; the take as saved goes to the work folder; quit
// through the menu.
void saveProject()
{
    checkFirstStart();
    CSongDoc& doc = *g_pKernel->getDoc();
    if (!importThroughMenu(TWO_VOICES) || !chooseVoiceThroughMenu(upperVoice(doc)))
        return;
    if (!recordTake("detuned").m_bRecorded)
        return;
    check(window()->isWindowModified(), "the take marks the project modified");
    // Commands that would replace the unsaved take ask first; Cancel keeps it.
    const QString sTake = takeSnapshot();
    // (The import replaces the template of this project: it warns instead.)
    const struct
    {
        const char* szEntry;
        const char* szQuestion;
    } asks[] = {{"Neues Projekt", "Änderungen in"},
                {"Projekt öffnen...", "Änderungen in"},
                {"Beispiel öffnen...", "Änderungen in"},
                {"Übevorlage importieren...", "<p>Warnung"},
                {"Beenden", "Änderungen in"}};
    for (const auto& a : asks) {
        CDialogScript script;
        script.then(pressButton(QMessageBox::Cancel));
        const bool bMenu = triggerMenu(window(), "Datei", QString::fromUtf8(a.szEntry));
        const QString sWhat = QString::fromUtf8(a.szEntry);
        check(bMenu && script.finished() && !script.seen().empty() &&
                  script.seen().front().m_sText.startsWith(QString::fromUtf8(a.szQuestion)),
              sWhat + ": the question comes and is cancelled: " + script.report());
        check(window()->isVisible() && window()->isWindowModified() && snapshotDiff(sTake, takeSnapshot()).isEmpty(),
              sWhat + ": the unsaved take is still there");
    }
    // Save, as the tool bar's button does: an unsaved project goes through
    // the save dialog, which proposes the template's name.
    QString sProposed;
    CDialogScript script;
    script.then([&sProposed](QWidget* w) {
        if (QLineEdit* pName = w->findChild<QLineEdit*>("fileNameEdit"))
            sProposed = pName->text();
        chooseFile(projectPath())(w);
    });
    const bool bMenu = triggerMenu(window(), "Datei", "Projekt speichern");
    check(bMenu && script.finished(), "the save dialog is answered: " + script.report());
    check(sProposed == "test-2-tracks-type-1.sorvt", "the save dialog proposes the template's name: " + sProposed);
    check(window()->m_sCurrFile == projectPath(), "the project is saved under the typed name");
    check(!window()->isWindowModified(), "the saved project is not modified");
    QFile f(snapshotPath());
    check(f.open(QIODevice::WriteOnly) && f.write(takeSnapshot().toUtf8()) > 0, "the take is noted");
    f.close();
    screenshot("project_saved");
    quitThroughMenu();
}

QString savedSnapshot()
{
    QFile f(snapshotPath());
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// The project opened from the command line holds the saved take, unmodified.
bool checkProjectAsSaved(const QString& sWhen)
{
    const QString sWas = savedSnapshot();
    const QString sDiff = snapshotDiff(sWas, takeSnapshot());
    check(!sWas.isEmpty() && sDiff.isEmpty(), sWhen + ": the same take and grade (" + sDiff + ")");
    check(window()->m_sCurrFile == projectPath() && window()->windowTitle().startsWith("Mein Lied.sorvt[*]"),
          sWhen + ": the project is the current file: " + window()->windowTitle());
    check(!window()->isWindowModified(), sWhen + ": the project is not modified");
    check(window()->m_recentFiles.value(0) == projectPath() && window()->m_recentFiles.size() == 1,
          sWhen + ": the recent files hold the project only (" + window()->m_recentFiles.join(", ") + ")");
    return !sWas.isEmpty() && sDiff.isEmpty();
}

// A later start with the project on the command line.
void reopenProject()
{
    checkLaterStart();
    if (checkProjectAsSaved("after the start"))
        note(QString("grade %1 is back").arg(currentGrade(), 0, 'f', 2));
    screenshot("project_reopened");
    quitThroughMenu();
}

// Writes sName into the work folder with the given bytes.
QString writeWorkFile(const QString& sName, const QByteArray& data)
{
    const QString sPath = workDir() + "/" + sName;
    QFile f(sPath);
    if (!f.open(QIODevice::WriteOnly) || f.write(data) != data.size())
        check(false, "cannot write " + sPath);
    return sPath;
}

QByteArray readAll(const QString& sPath)
{
    QFile f(sPath);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The open project with its take; files that cannot be read are offered to
// the open and import commands. Each gives an error message and the
// project stays as it was.
void badInput()
{
    checkLaterStart();
    if (!checkProjectAsSaved("after the start"))
        return;
    const QByteArray project = readAll(projectPath());
    QByteArray garbled = project;
    for (int i = garbled.size() / 3; i < garbled.size(); i += 7)
        garbled[i] = char(garbled[i] ^ 0x5a);
    const QByteArray mxl = readAll(QStringLiteral(SORVANTA_TESTDATA_DIR "/musicxml/Arne_The_Weeders_lc29161304.mxl"));

    struct CBad
    {
        const char* szWhat;
        bool bImport; // the import command, else the open command
        QString sFile;
        const char* szSays; // part of the message: what the file is not; empty for any
    };
    const CBad bad[] = {
        {"a truncated project", false, writeWorkFile("kurz.sorvt", project.left(project.size() / 2)), ""},
        {"a garbled project", false, writeWorkFile("verrauscht.sorvt", garbled), ""},
        {"an empty project", false, writeWorkFile("leer.sorvt", QByteArray()), ""},
        {"a project cut after its header", false, writeWorkFile("kopf.sorvt", project.left(64)), ""},
        {"a text file named .mid (import)", true, writeWorkFile("text.mid", "Das ist keine Midi-Datei.\n"),
         "keine Midi-Datei"},
        {"a text file named .mid (open)", false, workDir() + "/text.mid", "keine Midi-Datei"},
        // Score files are offered under their own names; one that breaks
        // off is refused as damaged.
        {"a truncated .mxl (open)", false, writeWorkFile("kurz.mxl", mxl.left(mxl.size() / 3)), "beschädigt"},
        {"text named .musicxml (import)", true, writeWorkFile("text.musicxml", "Keine Noten.\n"),
         "keine MusicXML-Datei"},
    };
    for (const CBad& b : bad) {
        CDialogScript script;
        if (b.bImport) // the warning that the template will be replaced, the hint
            script.then(pressOk()).then(pressOk());
        script.then(chooseFile(b.sFile)).then([&b, &bad](QWidget* w) {
            if (&b == &bad[0] || b.bImport) // pictures of the two kinds of message
                screenshot(b.bImport ? "bad_input_import_message" : "bad_input_open_message", w);
            pressOk()(w);
        });
        const bool bMenu = b.bImport ? triggerMenu(window(), "Datei", "Übevorlage importieren...")
                                     : triggerMenu(window(), "Datei", "Projekt öffnen...");
        const CSeenDialog last = script.seen().empty() ? CSeenDialog() : script.seen().back();
        const QString sWhat = QString::fromUtf8(b.szWhat);
        check(bMenu && script.finished(), sWhat + ": the command's dialogs are answered: " + script.report());
        check(last.m_sClass == "QMessageBox" && last.m_nIcon == QMessageBox::Critical &&
                  last.m_sTitle.startsWith("Fehler") && !last.m_sText.trimmed().isEmpty() &&
                  !last.m_sText.contains("erfolgreich") && last.m_sText.contains(QString::fromUtf8(b.szSays)),
              sWhat + ": an error message '" + last.m_sTitle + "': " + last.m_sText.left(160));
        checkProjectAsSaved(sWhat);
    }
    screenshot("bad_input");
    quitThroughMenu();
}

const bool s_bSave = addScenario("save", saveProject);
const bool s_bReopen = addScenario("reopen", reopenProject);
const bool s_bBad = addScenario("badinput", badInput);

// ---------------------------------------------------------------- parent

class Project : public CE2eTest
{
protected:
    // The first start that leaves a saved project with a take.
    bool saved()
    {
        const CChildRun r = run("save");
        expectPassed(r);
        return !HasFailure() && QFile::exists(workDir() + "/Mein Lied.sorvt");
    }
};

TEST_F(Project, SaveQuitReopen)
{
    ASSERT_TRUE(saved());
    expectPassed(run("reopen", {workDir() + "/Mein Lied.sorvt"}));
}

TEST_F(Project, BadInputCostsNothing)
{
    ASSERT_TRUE(saved());
    expectPassed(run("badinput", {workDir() + "/Mein Lied.sorvt"}));
}

} // namespace
