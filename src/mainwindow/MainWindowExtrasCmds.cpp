// The extras commands with their dialogs: the practice voice, the
// transposition, the tuning and the GUI language.

#include "MainWindow.h"

#include "Gui.h"
#include "LanguageDlg.h"
#include "SongDoc.h"
#include "SongRecording.h"
#include "TransposeDlg.h"
#include "TuningDlg.h"
#include "VoiceChoiceDlg.h"

// Lets the user change practice voice, transposition, tuning and GUI language through modal
// dialogs. Each handler copies the current setting into locals, or sets up an empty result struct,
// and hands the dialog their addresses. The document is only read here; changes go through
// g_pKernel once the dialog's result asks for them, so a cancelled dialog leaves the settings as
// they were.
void MainWindow::on_voiceChoice()
{
    const CSongDoc* pDoc = g_pKernel->getDoc();
    g_pKernel->setSoundState(CKernel::SOUND_OFF);
    int nVoice = pDoc->m_nPractVoice, nLevel = pDoc->m_nPractChordTone;
    const CSongRecording* pRec = pDoc->getRec();
    const bool bWarn = pRec && pRec->hasTake();
    VoiceChoiceDlg dlg(this, pDoc->m_vVoiceNames, pDoc->m_vVoiceChordDepth, bWarn, &nVoice, &nLevel);
    if (dlg.exec() != QDialog::Accepted)
        return;
    // Accepting with both values unchanged ends here, so the kernel call and the rescaling are
    // skipped.
    if (nVoice == pDoc->m_nPractVoice && nLevel == pDoc->m_nPractChordTone)
        return;
    g_pKernel->changeVoicePract(nVoice, nLevel);
    g_pGui->scrollSpTonesYToFit();
}

void MainWindow::on_transpose()
{
    const CSongDoc* pDoc = g_pKernel->getDoc();
    g_pKernel->setSoundState(CKernel::SOUND_OFF);
    const size_t n = pDoc->m_vVoiceNames.size();
    CTransposeDlgConf conf;
    bool bAny = false;
    // Bounded by both vectors, as their sizes may differ; offsets 0 and -2 for two voices give
    // true.
    for (size_t i = 0; i < n && i < pDoc->m_vVoiceTransp.size(); ++i)
        bAny = bAny || pDoc->m_vVoiceTransp[i] != 0;
    TransposeDlg dlg(this, pDoc->m_noteSett.m_key, n > 1, bAny, &conf);
    // Three outcomes: 1 applies conf, -1 resets the transposition, and QDialog::Rejected, which is
    // 0, changes nothing.
    const int nRes = dlg.exec();
    if (nRes == 1) {
        if (conf.m_nTransp != 0) {
            g_pKernel->transpose(conf.m_nTransp, conf.m_bOnlyPractVoice);
            g_pGui->scrollSpTonesYToFit();
        }
    } else if (nRes == -1) {
        g_pKernel->transposeReset();
        g_pGui->scrollSpTonesYToFit();
    }
}

void MainWindow::on_tuning()
{
    const CSongDoc* pDoc = g_pKernel->getDoc();
    g_pKernel->setSoundState(CKernel::SOUND_OFF);
    double dFrq = pDoc->m_dStdPitchFrq;
    TuningDlg dlg(this, &dFrq);
    if (dlg.exec() == QDialog::Accepted)
        g_pKernel->changeTuning(dFrq);
}

void MainWindow::on_language()
{
    std::vector<QString> vCodes, vNames;
    g_pKernel->getSuppGuiLanguages(vCodes, vNames);
    // A local copy, stored only on acceptance.
    QString sLanguage = g_pKernel->getDesiredGuiLanguage();
    LanguageDlg dlg(this, vCodes, vNames, &sLanguage);
    if (dlg.exec() == QDialog::Accepted)
        g_pKernel->setDesiredGuiLanguage(sLanguage);
}
