// File, mode, edit and extras commands in their minimal forms, until the
// project and file commands, the template import with its dialog and the
// command dialogs are built: a new project, opening a project or a template
// handed over on the command line (a template as a new project, first voice,
// highest chord tone), the two practice modes, marking everything and the
// sound set-up. The other commands do nothing yet.

#include "MainWindow.h"

#include "Gui.h"
#include "SongDoc.h"
#include "SpecImport.h"
#include "TonarisFlags.h"

#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QMessageBox>

namespace {

bool isProjectFile(const QString& s)
{
    return QFileInfo(s).suffix().compare(QLatin1String("sorvt"), Qt::CaseInsensitive) == 0;
}

bool isTemplateFile(const QString& s)
{
    const QString suffix = QFileInfo(s).suffix().toLower();
    return suffix == QLatin1String("mid") || suffix == QLatin1String("midi") || suffix == QLatin1String("mir") ||
           suffix == QLatin1String("mirx");
}

} // namespace

bool MainWindow::askForSave()
{
    if (!isWindowModified())
        return true;
    const auto nAnswer = QMessageBox::question(
        this, QCoreApplication::translate("Global", "Sorvanta"),
        tr("Das Projekt \"%1\" wurde geändert.\nÄnderungen verwerfen?").arg(getDisplayFile(m_sCurrFile, m_sCurrTitle)),
        QMessageBox::Ok | QMessageBox::Cancel);
    return nAnswer == QMessageBox::Ok;
}

void MainWindow::adaptRecentFiles()
{
    for (int i = 0; i < 10; ++i) {
        QAction* a = m_pActFileOpenRecent[i];
        if (!a)
            continue;
        a->setVisible(i < m_recentFiles.size());
        if (i < m_recentFiles.size()) {
            a->setText(QStringLiteral("&%1 %2").arg((i + 1) % 10).arg(QFileInfo(m_recentFiles[i]).fileName()));
            a->setData(m_recentFiles[i]);
        }
    }
    if (m_pActRecentSep)
        m_pActRecentSep->setVisible(!m_recentFiles.isEmpty());
}

void MainWindow::openExternFile(const QStringList& files)
{
    for (const QString& sFile : files) {
        if (sFile.isEmpty() || !QFileInfo(sFile).isFile())
            continue;
        if (isProjectFile(sFile)) {
            g_pKernel->setSoundState(CKernel::SOUND_OFF);
            if (!askForSave())
                return;
            QApplication::setOverrideCursor(Qt::WaitCursor);
            const bool bOk = g_pKernel->fileOpen(sFile, nullptr);
            QApplication::restoreOverrideCursor();
            if (bOk)
                adaptCurrFile(sFile, QString(), true);
            else
                QMessageBox::critical(this, tr("Projekt öffnen"), g_pKernel->getLastError(), QMessageBox::Ok);
            return;
        }
        if (isTemplateFile(sFile)) {
            g_pKernel->setSoundState(CKernel::SOUND_OFF);
            if (!askForSave())
                return;
            CSpecImport im(g_pKernel->getTonaris());
            QApplication::setOverrideCursor(Qt::WaitCursor);
            const bool bOk = im.doImport(sFile, 1, CTonarisFlags());
            QApplication::restoreOverrideCursor();
            if (!bOk || im.m_vVoiceNames.empty()) {
                QMessageBox::critical(this, tr("Übevorlage importieren"), im.getLastError(), QMessageBox::Ok);
                return;
            }
            size_t nVoice = 0; // the first voice that is not percussion
            while (nVoice + 1 < im.m_vVoiceNames.size() && nVoice < im.m_vVoiceChannels.size() &&
                   im.m_vVoiceChannels[nVoice] == 9)
                ++nVoice;
            g_pKernel->fileNew();
            g_pKernel->importSpec(&im, int(nVoice), 1, nullptr);
            adaptCurrFile(QString(), QFileInfo(sFile).completeBaseName(), false);
            g_pGui->scrollSpTonesYToFit();
            return;
        }
    }
}

void MainWindow::on_fileNew()
{
    g_pKernel->setSoundState(CKernel::SOUND_OFF);
    if (!askForSave())
        return;
    g_pKernel->fileNew();
    adaptCurrFile(QString(), QString(), true);
}

void MainWindow::on_fileOpenRecent()
{
    if (QAction* a = qobject_cast<QAction*>(sender()))
        openExternFile(QStringList{a->data().toString()});
}

void MainWindow::on_modeFree()
{
    g_pKernel->changeDocPractMode(0);
    adaptGUI();
}

void MainWindow::on_modeSpec()
{
    g_pKernel->changeDocPractMode(1);
    adaptGUI();
}

void MainWindow::on_editSelectAll()
{
    g_pKernel->selectAll();
}

void MainWindow::on_soundWizard()
{
    g_pGui->showSoundWizard(false);
}

void MainWindow::on_fileOpen() {}
void MainWindow::on_fileSave() {}
void MainWindow::on_fileSaveAs() {}
void MainWindow::on_openExample() {}
void MainWindow::on_courseVarrel() {}
void MainWindow::on_importSpec() {}
void MainWindow::on_exportWav() {}
void MainWindow::on_editClearRec() {}
void MainWindow::on_editDocDur() {}
void MainWindow::on_voiceChoice() {}
void MainWindow::on_transpose() {}
void MainWindow::on_tuning() {}
void MainWindow::on_language() {}
