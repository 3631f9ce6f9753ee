// Practice and edit commands: the two practice modes, clearing the
// recording, the length of the free-practice recording, marking everything
// and the sound set-up.

#include "MainWindow.h"

#include "DeletingBox.h"
#include "DocDurationDlg.h"
#include "Gui.h"
#include "NumTools.h"
#include "SongDoc.h"

#include <QMessageBox>

void MainWindow::on_modeFree()
{
    adaptGUI();
    g_pKernel->changeDocPractMode(0);
}

// Mode 1 needs a template. Without one the command turns into the import, and the mode is not
// changed here afterwards.
void MainWindow::on_modeSpec()
{
    adaptGUI();
    if (g_pKernel->getDoc()->m_bSpecLoaded)
        g_pKernel->changeDocPractMode(1);
    else
        on_importSpec();
    // A cancelled import leaves the check mark where the mode is.
    adaptGUI();
}

void MainWindow::on_editClearRec()
{
    g_pKernel->setSoundState(CKernel::SOUND_OFF);
    const QString sText =
        g_pKernel->areaExists()
            ? tr("Sind Sie sicher, dass Sie die aktuelle Aufnahme im markierten Bereich auf Stille zurücksetzen "
                 "möchten?")
            : tr("Sind Sie sicher, dass Sie die aktuelle Aufnahme im kompletten Zeitbereich auf Stille zurücksetzen "
                 "möchten?");
    // The question's wording follows areaExists, and getAreaOrAll below picks the range the same
    // way: the marked area if there is one, else the whole time range.
    if (!askBeforeDeleting(this, QMessageBox::Warning, tr("Aufnahme löschen"), sText))
        return;
    double dStart = 0.0, dEnd = 0.0;
    g_pKernel->getAreaOrAll(dStart, dEnd);
    g_pKernel->clearRecordArea(dStart, dEnd);
}

// Rounds to the nearest whole minute but never below 1: 100 s gives 2, and 20 s gives 1 instead of
// 0.
int MainWindow::docDurMinutes(double dSecs)
{
    const int n = RND(dSecs / 60.0);
    return n <= 0 ? 1 : n;
}

void MainWindow::on_editDocDur()
{
    const CSongDoc* pDoc = g_pKernel->getDoc();
    g_pKernel->setSoundState(CKernel::SOUND_OFF);
    // Index 0 is the free practice mode. The comparison below is in rounded minutes, so accepting
    // an unchanged 2 for a length of 100 s leaves the 100 s alone and does not stretch them to
    // 120.
    const int nOld = docDurMinutes(pDoc->m_dDocDur[0]);
    int nMin = nOld;
    DocDurationDlg dlg(this, &nMin);
    if (dlg.exec() == QDialog::Accepted && nMin != nOld)
        g_pKernel->changeFreeModeDocDuration(nMin * 60.0);
}

void MainWindow::on_editSelectAll()
{
    // Only a running recording is stopped; playback goes on while everything is marked.
    if (g_pKernel->getSoundState() == CKernel::SOUND_RECORD)
        g_pKernel->setSoundState(CKernel::SOUND_OFF);
    g_pKernel->selectAll();
}

void MainWindow::on_soundWizard()
{
    g_pGui->showSoundWizard(false);
}
