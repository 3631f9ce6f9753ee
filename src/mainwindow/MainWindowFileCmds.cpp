// Project and file commands: new, open, save, save as, the examples, WAV
// export, the recent-file entries, files handed over from outside, and the
// save question that guards every replacement of the document.

#include "MainWindow.h"

#include "CourseManager.h"
#include "CourseVarrelDlg.h"
#include "ErrorBox.h"
#include "GlobalConst.h"
#include "Gui.h"
#include "ImportFileKind.h"
#include "ModuleDir.h"
#include "MusicFileFilter.h"
#include "SaveProposal.h"
#include "WidgetTools.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontMetrics>
#include <QMessageBox>
#include <QPushButton>
#include <QStatusBar>

namespace {

QString projectSuffix()
{
    return QCoreApplication::translate("Global", "sorvt");
}

void stopSound()
{
    g_pKernel->setSoundState(CKernel::SOUND_OFF);
}

// Room for the name of a recent file in the file menu, in average
// characters of the menu's font.
constexpr int RECENT_NAME_CHARS = 50;

// A long name is cut in its middle, so that the menu stays narrow and the
// name keeps its start and its suffix.
QString recentEntryName(const QString& sPath)
{
    const QFontMetrics fm(QApplication::font("QMenu"));
    return fm.elidedText(MainWindow::getDisplayFile(sPath, QString()), Qt::ElideMiddle,
                         fm.averageCharWidth() * RECENT_NAME_CHARS);
}

} // namespace

QString musicFilePatterns()
{
    return scoreFilePatterns() + QLatin1Char(' ') + midiFilePatterns();
}

QString musicFileFilter()
{
    return MainWindow::tr("Alle Musik (%1)").arg(musicFilePatterns()) + QStringLiteral(";;") +
           MainWindow::tr("MusicXML-Dateien (%1)").arg(scoreFilePatterns()) + QStringLiteral(";;") +
           MainWindow::tr("MIDI-Dateien (%1)").arg(midiFilePatterns()) + QStringLiteral(";;") +
           MainWindow::tr("Alle Dateien (*)");
}

bool MainWindow::askForSave()
{
    const QString sName = getDisplayFile(m_sCurrFile, m_sCurrTitle);
    const CCourseManager* pCm = g_pKernel->getCourseManager();
    // An open exercise is stored without a question. Its failed save must
    // stop the caller: replacing the document would lose the recording.
    if (pCm && pCm->isOpenEx())
        return saveFile(m_sCurrFile);
    if (!isWindowModified())
        return true;
    // The question is looked up on its own: inside the same call as
    // QCoreApplication::translate, lupdate files it under the wrong context.
    const QString sQuestion = tr("Änderungen in '%1' speichern?").arg(sName);
    const auto answer = QMessageBox::warning(this, QCoreApplication::translate("Global", "Sorvanta"), sQuestion,
                                             QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    if (answer == QMessageBox::No)
        return true;
    if (answer == QMessageBox::Yes)
        return on_fileSave();
    return false;
}

void MainWindow::openExternFile(const QStringList& files)
{
    stopSound();
    if (!askForSave())
        return;
    const QString sProject = QStringLiteral(".") + projectSuffix();
    for (const QString& sFile : files) {
        if (sFile.endsWith(sProject, Qt::CaseInsensitive) || g_pKernel->isProjectFile(sFile)) {
            openFile(sFile);
            return;
        }
        if (isImportFileName(sFile)) {
            importSpec(sFile, true);
            return;
        }
    }
}

void MainWindow::on_fileNew()
{
    stopSound();
    if (!askForSave())
        return;
    g_pKernel->fileNew();
    adaptCurrFile(QString(), QString(), true);
}

void MainWindow::on_fileOpen()
{
    stopSound();
    if (!askForSave())
        return;
    const QString sSuffix = projectSuffix();
    const QString sFilter =
        tr("Alle ladbaren Dateien (%1)").arg(QStringLiteral("*.") + sSuffix + QLatin1Char(' ') + musicFilePatterns()) +
        QStringLiteral(";;") + QCoreApplication::translate("Global", "Sorvanta-Projekte") + QStringLiteral(" (*.") +
        sSuffix + QStringLiteral(");;") + musicFileFilter();
    const QString sFile = openFileDlgRememb(this, tr("Projekt öffnen / Neues erstellen aus Übevorlage"), QString(),
                                            sFilter, GLOB_SETT_KEY_LAST_FILE_DOC_DLG_DIR, g_pGui->getProjectDir());
    if (sFile.isEmpty())
        return;
    // A project saved under another name is still a project.
    if (QFileInfo(sFile).suffix().compare(sSuffix, Qt::CaseInsensitive) == 0 || g_pKernel->isProjectFile(sFile))
        openFile(sFile);
    else
        importSpec(sFile, true);
}

bool MainWindow::openFile(const QString& sPath)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool bOk = g_pKernel->fileOpen(sPath, nullptr);
    QApplication::restoreOverrideCursor();
    if (bOk) {
        adaptCurrFile(sPath, QString(), true);
        statusBar()->showMessage(tr("Datei erfolgreich geladen"), 2000);
        return true;
    }
    showTextBox(this, QMessageBox::Critical, tr("Fehler beim Laden"), g_pKernel->getLastError());
    statusBar()->showMessage(tr("Fehler beim Laden der Datei"), 2000);
    const QString sGone = sPath; // sPath may be an entry of the list itself
    m_recentFiles.removeAll(sGone);
    adaptRecentFiles();
    return false;
}

bool MainWindow::on_fileSave()
{
    stopSound();
    if (!m_sCurrFile.isEmpty())
        return saveFile(m_sCurrFile);
    return on_fileSaveAs();
}

bool MainWindow::on_fileSaveAs()
{
    stopSound();
    const QString sSuffix = projectSuffix();
    const QString sFilter =
        QCoreApplication::translate("Global", "Sorvanta-Projekte") + QStringLiteral(" (*.") + sSuffix + ")";
    const QString sProposed = writableSaveProposal(!m_sCurrFile.isEmpty() ? m_sCurrFile
                                                                          : getDisplayFile(m_sCurrFile, m_sCurrTitle) +
                                                                                QStringLiteral(".") + sSuffix,
                                                   GLOB_SETT_KEY_LAST_FILE_DOC_DLG_DIR, g_pGui->getProjectDir());
    // A name typed without the suffix gets it: the open dialog and the
    // desktop know a project by it.
    const QString sFile = saveFileDlgRememb(this, tr("Projekt speichern unter"), sProposed, sFilter,
                                            GLOB_SETT_KEY_LAST_FILE_DOC_DLG_DIR, g_pGui->getProjectDir(), sSuffix);
    if (sFile.isEmpty())
        return false;
    return saveFile(sFile);
}

bool MainWindow::saveFile(const QString& sPath)
{
    const QString sFile = sPath; // may be m_sCurrFile, which adaptCurrFile replaces
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool bOk = g_pKernel->fileSave(sFile);
    QApplication::restoreOverrideCursor();
    if (!bOk) {
        if (m_bQuitting) {
            // As the save question, the quit may go on without saving.
            QMessageBox box(QMessageBox::Critical, tr("Fehler beim Speichern"), QString(), QMessageBox::Cancel, this);
            // The error's details, wherever they stand, go behind the details button.
            setBoxText(&box, g_pKernel->getLastError() + QStringLiteral("\n\n") +
                                 tr("Möchten Sie das Programm beenden, ohne zu speichern?"));
            const QPushButton* pQuit = box.addButton(tr("Ohne Speichern beenden"), QMessageBox::DestructiveRole);
            box.setDefaultButton(QMessageBox::Cancel);
            box.setEscapeButton(QMessageBox::Cancel);
            box.exec();
            m_bQuitUnsaved = box.clickedButton() == pQuit;
        } else {
            showTextBox(this, QMessageBox::Critical, tr("Fehler beim Speichern"), g_pKernel->getLastError());
        }
        statusBar()->showMessage(tr("Fehler beim Speichern der Datei"), 2000);
        return false;
    }
    CCourseManager* pCm = g_pKernel->getCourseManager();
    if (pCm && pCm->isOpenEx()) {
        adaptCurrFile(m_sCurrFile, m_sCurrTitle, true);
        // A damaged progress file found on the way was kept aside.
        showCourseNotice(this, pCm->getOpenExCourse());
    } else {
        adaptCurrFile(sFile, QString(), true);
    }
    statusBar()->showMessage(tr("Datei erfolgreich gespeichert"), 2000);
    return true;
}

void MainWindow::on_openExample()
{
    stopSound();
    if (!askForSave())
        return;
    // Lives for the run: the folder of the example chosen last.
    static QString sDir;
    if (sDir.isEmpty())
        sDir = getModuleDir(true, 1).filePath(EXAMPLE_DIR) + QStringLiteral("/") + g_pKernel->getGuiLanguage();
    const QString sFile = QFileDialog::getOpenFileName(this, tr("Beispiel-Übevorlage öffnen"), sDir, musicFileFilter());
    if (sFile.isEmpty())
        return;
    sDir = QFileInfo(sFile).path();
    importSpec(sFile, true);
}

void MainWindow::on_exportWav()
{
    stopSound();
    const QString sFilter = tr("WAV-Dateien (*.wav)");
    QString sProposed;
    if (!m_sCurrFile.isEmpty()) {
        const QFileInfo fi(m_sCurrFile);
        sProposed = fi.path() + QStringLiteral("/") + fi.completeBaseName() + QStringLiteral(".wav");
    } else {
        sProposed = getDisplayFile(m_sCurrFile, m_sCurrTitle) + QStringLiteral(".wav");
    }
    sProposed = writableSaveProposal(sProposed, GLOB_SETT_KEY_LAST_FILE_DOC_DLG_DIR, g_pGui->getProjectDir());
    const QString sFile = saveFileDlgRememb(this, tr("WAV-Export"), sProposed, sFilter,
                                            GLOB_SETT_KEY_LAST_FILE_DOC_DLG_DIR, g_pGui->getProjectDir());
    if (sFile.isEmpty())
        return;
    if (!g_pKernel->exportWav(sFile))
        showTextBox(this, QMessageBox::Critical, tr("WAV-Export"), g_pKernel->getLastError());
}

void MainWindow::adaptRecentFiles()
{
    for (int i = 0; i < 10; ++i) {
        QAction* a = m_pActFileOpenRecent[i];
        if (!a)
            continue;
        if (i < m_recentFiles.size()) {
            a->setText(QStringLiteral("&%1 %2").arg(i + 1).arg(recentEntryName(m_recentFiles[i])));
            a->setVisible(true);
        } else {
            a->setVisible(false);
        }
    }
    if (m_pActRecentSep)
        m_pActRecentSep->setVisible(!m_recentFiles.isEmpty());
}

void MainWindow::on_fileOpenRecent()
{
    stopSound();
    const QAction* pSender = qobject_cast<QAction*>(sender());
    int nIndex = -1;
    for (int i = 0; i < m_recentFiles.size() && i < 10; ++i)
        if (m_pActFileOpenRecent[i] == pSender)
            nIndex = i;
    if (nIndex < 0)
        return;
    // Taken before the question: saving the current project moves its path
    // to the front of the list, and the entry's index with it.
    const QString sPath = m_recentFiles[nIndex];
    if (!askForSave())
        return;
    openFile(sPath);
}
