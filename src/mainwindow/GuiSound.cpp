// Requests of the sound tool bar, the practice view and the Esc key: the
// sound state (with the play cursor kept in view and the recording tempo
// settled first), rewind, threshold, tempo, recording tempo, recognition
// settings and the master volumes.

#include "Gui.h"

#include "ActionWidget.h"
#include "Clock.h"
#include "ConfigSound.h"
#include "DeletingBox.h"
#include "ErrorDetail.h"
#include "HelpTargets.h"
#include "MainWindow.h"
#include "NumTools.h"
#include "RecTempoSpecDlg.h"
#include "ScrollZoomWidget.h"
#include "SongDoc.h"
#include "SoundBar.h"
#include "UnaskedWindow.h"
#include "WidgetTools.h"
#include "ui_RecTempoFreeDlg.h"

#include <QMessageBox>
#include <QPointer>
#include <QStatusBar>
#include <QTimer>

namespace {

// How long the status bar tells that a sound device went away.
const int SOUND_LOST_MS = 30000;

} // namespace

void CGui::on_soundStateRequest(CKernel::SoundState state)
{
    CKernel* k = g_pKernel;
    const CSongDoc* pDoc = k->getDoc();
    const int m = pDoc->m_nPractMode;

    if ((state == CKernel::SOUND_PLAY || state == CKernel::SOUND_RECORD) && m_pXScrZ) {
        const double c = k->getPlayCursor();
        if (c < m_pXScrZ->x1() || c > m_pXScrZ->x2())
            k->setPlayCursor(m_pXScrZ->x1());
    }

    if (state == CKernel::SOUND_RECORD && !testDelta(pDoc->m_soundSett.m_dTempo[m], 1.0, 1e-6)) {
        const double dRec = pDoc->getSpecTempo(m);
        const double T = pDoc->m_soundSett.m_dTempo[m] * dRec;
        const int P = RND(T * 100);
        const int R = RND(dRec * 100);
        if (m == 1) {
            if (pDoc->hasTake(m)) {
                RecTempoSpecDlg dlg(m_pMainWindow, P, R);
                const int nRes = dlg.exec();
                if (nRes == 0)
                    return;
                if (nRes == -2)
                    changeSpecTempo(T);
            } else {
                changeSpecTempo(T);
            }
        } else {
            QDialog dlg(m_pMainWindow);
            Ui_RecTempoFreeDlg ui;
            ui.setupUi(&dlg);
            dlg.setWindowFlag(Qt::WindowContextHelpButtonHint, false);
            setNextHelpTarget(HELP_modeFree_tempo);
            connect(ui.buBox, &QDialogButtonBox::helpRequested, this, &CGui::showNextHelpTarget);
            addHelpShortcut(&dlg, this, SLOT(showNextHelpTarget()));
            ui.lbHint->setText(ui.lbHint->text().arg(P));
            if (dlg.exec() != QDialog::Accepted)
                return;
        }
    }

    if (!k->setSoundState(state)) {
        const QString s = errorHtmlWith(
            k->getLastError(), tr("\n\nWählen Sie <b>Extras -> Sound-Einrichtung</b>, um den Fehler zu beheben."));
        // The answer to the user's Record or Play. The device may have kept
        // the window waiting, and the user may have turned to another program
        // meanwhile: then the box waits for a click and leaves the keys there.
        showAnswerMessage(m_pMainWindow, QMessageBox::Critical, tr("Fehler bei Sound"), s);
    }
}

void CGui::changeSpecTempo(double T)
{
    const CSongDoc* pDoc = g_pKernel->getDoc();
    if (pDoc->m_nPractMode != 1 || T <= 0)
        return;
    const double x1 = m_pXScrZ ? m_pXScrZ->x1() : 0.0;
    const double x2 = m_pXScrZ ? m_pXScrZ->x2() : 0.0;
    const double q = T / pDoc->getSpecTempo(1);
    g_pKernel->changeSpecTempo(T);
    if (m_pXScrZ)
        m_pXScrZ->setScrollZoomArea(x1 / q, x2 / q, false);
}

void CGui::on_soundRewind()
{
    CKernel* k = g_pKernel;
    const double now = getTickSecs();
    const double dPrev = m_dLastRewind;
    m_dLastRewind = now;
    const double x1 = m_pXScrZ ? m_pXScrZ->x1() : 0.0;
    const double x2 = m_pXScrZ ? m_pXScrZ->x2() : 0.0;
    const double dStart = k->getPlayStart();
    double t = 0.0;
    if (k->getPlayCursor() > dStart && dPrev + 0.5 <= now && dStart < x2)
        t = dStart;
    t = k->limitPlayCursor(t);
    if (m_pXScrZ && (t < x1 || t > x2)) {
        const double f = m_pActionWidget ? m_pActionWidget->getRewindCursorF() : 0.0;
        m_pXScrZ->setX1Anim(t - f * (x2 - x1), 0.5);
    }
    k->setPlayCursor(t);
}

void CGui::on_waveInThrChanged(double dThr)
{
    g_pKernel->setWaveInThreshold(dThr);
}

void CGui::on_tempoChanged(double dTempo)
{
    const CSongDoc* pDoc = g_pKernel->getDoc();
    const int m = pDoc->m_nPractMode;
    CSoundSettings s = pDoc->m_soundSett;
    s.m_dTempo[m] = dTempo / pDoc->getSpecTempo(m);
    g_pKernel->changeDocSoundSett(s);
}

void CGui::on_recTempoRequest(double dRecTempo)
{
    if (g_pKernel->getDoc()->m_nPractMode != 1)
        return;
    if (g_pKernel->getDoc()->hasTake(1)) {
        if (!askBeforeDeleting(m_pMainWindow, QMessageBox::Warning, tr("Aufnahmetempo umsetzen"),
                               tr("Änderung des Aufnahmetempos löscht die aktuelle Aufnahme.")))
            return;
    }
    if (g_pKernel->getDoc()->m_nPractMode == 1)
        changeSpecTempo(dRecTempo);
}

void CGui::on_recogSettChanged(const CRecogSettings& sett)
{
    g_pKernel->changeDocRecogSett(sett);
}

void CGui::on_waveOutVolChanged(int nVol)
{
    g_pKernel->setWaveOutVol(nVol);
}

void CGui::on_midiOutVolChanged(int nVol)
{
    g_pKernel->setMidiOutVol(nVol);
}

void CGui::adaptSoundBarTempoAndRecog()
{
    if (!m_pSoundBar)
        return;
    const CSongDoc* pDoc = g_pKernel->getDoc();
    const int m = pDoc->m_nPractMode;
    m_pSoundBar->setTempo(pDoc->getSpecTempo(m) * pDoc->m_soundSett.m_dTempo[m]);
    m_pSoundBar->setRecTempo(m == 1 ? pDoc->getSpecTempo(1) : -1.0);
    m_pSoundBar->setRecogSettings(pDoc->m_recogSett, m == 1);
}

// A device that went away is told in the status bar: no box interrupts a
// singer or takes the keys from another program.
void CGui::on_soundLost(const QString& sText)
{
    if (!m_pMainWindow)
        return;
    QStatusBar* pBar = m_pMainWindow->statusBar();
    // When the server goes, the input and the output go together, each
    // with its line, in either order: a loss's line that still shows stays
    // beside the next one, so that what ended the playing or the recording
    // remains to be read.
    QString sLine = sText;
    const QString sShown = pBar->currentMessage();
    if (!sShown.isEmpty() && sShown == m_sSoundLostShown)
        sLine = sShown.contains(sText) ? sShown : sShown + QStringLiteral("  ") + sText;
    m_sSoundLostShown = sLine;
    pBar->showMessage(sLine, SOUND_LOST_MS);
}

// The synthesizer's soundfont loads after the window is up: the bar shows
// it coming, and a font that cannot be loaded is told as a start-up error.
void CGui::on_midiSoundUpdate(bool bComing, const QString& sErr)
{
    if (m_pSoundBar)
        m_pSoundBar->setMidiSoundComing(bComing);
    if (sErr.isEmpty() || !g_pKernel->getConfigSound()->m_bConfigured)
        return;
    const QString sText =
        errorHtmlWith(sErr, tr("\n\nWählen Sie <b>Extras -> Sound-Einrichtung</b>, um den Fehler zu beheben."));
    // Outside the notification, which may come during another box. The
    // synthesizer's thread told it, not the user's asking: the box waits for
    // a click and leaves the keys where they are.
    QPointer<QWidget> pParent = m_pMainWindow;
    QTimer::singleShot(0, this, [pParent, sText]() {
        showUnaskedMessage(pParent, QMessageBox::Critical, tr("Fehler bei Sound"), sText);
    });
}
