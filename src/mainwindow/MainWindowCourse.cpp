// The course command: the course dialog, and opening and closing the course
// exercise in the main window.

#include "MainWindow.h"

#include "Course.h"
#include "CourseManager.h"
#include "CourseVarrelDlg.h"
#include "ErrorBox.h"
#include "Gui.h"
#include "SpecImport.h"
#include "TonarisFlags.h"

#include <QApplication>
#include <QMessageBox>
#include <QStatusBar>

void MainWindow::on_courseVarrel()
{
    g_pKernel->setSoundState(CKernel::SOUND_OFF);
    // An open exercise is saved first, so that the dialog shows its latest rating.
    if (g_pKernel->getCourseManager()->isOpenEx() && !askForSave())
        return;
    CourseVarrelDlg dlg(this);
    if (dlg.exec() != QDialog::Accepted || !askForSave())
        return;
    CCourseOpenExInfo ex;
    dlg.getExForOpen(ex);
    openCourseEx(&ex);
}

bool MainWindow::openCourseEx(const CCourseOpenExInfo* pEx)
{
    CCourse* pCourse = g_pKernel->getCourse(pEx->m_sCourse);
    CCourseExercise ex;
    if (!pCourse || !pCourse->getExercise(pEx->m_sEx, ex))
        return false;
    CCourseExState state;
    pCourse->getExerciseState(pEx->m_sUser, pEx->m_sEx, state);
    showCourseNotice(this, pCourse);
    const QString sSpecFile = pCourse->getSpecFileName(ex);
    const QString sProjectFile = pCourse->getProjectFileName(pEx->m_sUser, ex);
    // With a title the project file stays out of the recent-file list.
    const QString sTitle = tr("Übung '%1'").arg(ex.m_sName);

    if (state.m_bStarted) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        const bool bOk = g_pKernel->fileOpen(sProjectFile, pEx);
        QApplication::restoreOverrideCursor();
        if (!bOk) {
            showTextBox(this, QMessageBox::Critical, tr("Fehler beim Laden"), g_pKernel->getLastError());
            statusBar()->showMessage(tr("Fehler beim Laden der Übung"), 2000);
            return false;
        }
        adaptCurrFile(sProjectFile, sTitle, true);
        statusBar()->showMessage(tr("Übung erfolgreich geladen"), 2000);
        return true;
    }

    CSpecImport import(g_pKernel->getTonaris());
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool bOk = import.doImport(sSpecFile, 1, CTonarisFlags());
    QApplication::restoreOverrideCursor();
    if (!bOk || import.m_vVoiceNames.empty()) {
        showTextBox(this, QMessageBox::Critical, tr("Fehler beim Übungsimport"), import.getLastError());
        return false;
    }
    // The project file first: the first save writes the user's copy.
    adaptCurrFile(sProjectFile, sTitle, true);
    g_pKernel->importSpec(&import, 0, 1, pEx);
    g_pGui->scrollSpTonesYToFit();
    return true;
}

void MainWindow::closeExercise()
{
    if (!g_pKernel->getCourseManager()->isOpenEx())
        return;
    g_pKernel->fileNew();
    adaptCurrFile(QString(), QString(), true);
}
