// The handlers of the wizard's pages: devices, tests, volumes, input
// amplification, threshold and profile; the calibration choice, the latency
// sliders, the start and stop buttons and the notes of the bouncing ball.
#include "SoundWizardDlg.h"

#include "Archive.h"
#include "ErrorBox.h"
#include "GlobalConst.h"
#include "HelpService.h"
#include "HelpTargets.h"
#include "Kernel.h"
#include "LevelWidget.h"
#include "ModuleDir.h"
#include "RecogSettManager.h"
#include "SineGen.h"
#include "SoundWizard.h"
#include "SoundWizardBallWidget.h"
#include "SoundWizardForm.h"
#include "WavePool.h"
#include "WidgetTools.h"

#include <QComboBox>
#include <QDataStream>
#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>

#include <cmath>

// ---- Devices ----

void SoundWizardDlg::_on_cbWaveOutDev()
{
    // The whole configuration is fetched, one field is replaced and all of it is handed back, so
    // the other settings keep the values the engine holds now. A configuration kept from an
    // earlier call would undo changes made in between.
    CSoundWizardConfig c = m_pSoundWizard->getConfig();
    c.m_sWaveOutDev = getCurrentData(m_pForm->cbWaveOutDev, QVariant()).toString();
    m_pSoundWizard->setConfig(c);
}

void SoundWizardDlg::_on_cbMidiOutDev()
{
    CSoundWizardConfig c = m_pSoundWizard->getConfig();
    // The name comes from the entry's data and not from its text, because a combo box filled with
    // a title function shows something other than the device name.
    c.m_sMidiOutDev = getCurrentData(m_pForm->cbMidiOutDev, QVariant()).toString();
    m_pSoundWizard->setConfig(c);
}

void SoundWizardDlg::_on_cbWaveInDev()
{
    CSoundWizardConfig c = m_pSoundWizard->getConfig();
    c.m_sWaveInDev = getCurrentData(m_pForm->cbWaveInDev, QVariant()).toString();
    m_pSoundWizard->setConfig(c);
}

// ---- Tests ----

// The test melody, read once and kept; a failed read leaves it missing so
// that the next test tries again.
bool SoundWizardDlg::loadTestWavePool()
{
    if (m_pTestWavePool)
        return true;
    const QString sPath = getModuleDir(true, 1).filePath(SOUND_TEST_WAVE_FILE);
    QFile file(sPath);
    if (!file.open(QIODevice::ReadOnly)) {
        showTextBox(this, QMessageBox::Critical, tr("Test Wave-Ausgabe"),
                    tr("Fehler: Kann Datei '%1' nicht laden.").arg(sPath));
        return false;
    }
    QDataStream stream(&file);
    CArchive ar(&stream, false, true);
    m_pTestWavePool = new CWavePool;
    m_pTestWavePool->serialize(ar);
    return true;
}

void SoundWizardDlg::_on_buWaveOutTest(bool bChecked)
{
    if (!bChecked) {
        m_pSoundWizard->stop();
        return;
    }
    // The click has already checked the button when this slot runs. If nothing starts, updateGUI
    // brings the button back in line with the engine. loadTestWavePool has shown its own message
    // by then, so no second box follows.
    if (!loadTestWavePool()) {
        updateGUI();
        return;
    }
    // startWaveOutTest takes arguments, which the member pointer of startOrStop does not allow, so
    // the start, the message and the refresh are written out here.
    if (!m_pSoundWizard->startWaveOutTest(false, m_pTestWavePool, nullptr)) {
        showTextBox(this, QMessageBox::Critical, tr("Test Wave-Ausgabe"), m_pSoundWizard->getLastError());
        updateGUI();
    }
}

void SoundWizardDlg::_on_buMidiOutTest(bool bChecked)
{
    startOrStop(bChecked, &CSoundWizard::startMidiOutTest, tr("Test Midi-Ausgabe"));
}

// ---- Volumes and input ----

void SoundWizardDlg::_on_waveOutVol(int nValue)
{
    CSoundWizardConfig c = m_pSoundWizard->getConfig();
    c.m_nWaveOutVol = nValue;
    m_pSoundWizard->setConfig(c);
}

void SoundWizardDlg::_on_midiOutVol(int nValue)
{
    CSoundWizardConfig c = m_pSoundWizard->getConfig();
    c.m_nMidiOutVol = nValue;
    m_pSoundWizard->setConfig(c);
}

void SoundWizardDlg::_on_chkWaveInAmplif(bool bChecked)
{
    int nLo = 0, nHi = 0;
    CSoundWizard::getReasWaveInAmplifArea(nLo, nHi);
    CSoundWizardConfig c = m_pSoundWizard->getConfig();
    // Ticking the box begins at the lower end of the range the engine calls reasonable; unticking
    // goes back to 1.0, the factor that leaves the signal as it is.
    c.m_dWaveInAmplif = bChecked ? double(nLo) : 1.0;
    m_pSoundWizard->setConfig(c);
}

void SoundWizardDlg::_on_slWaveInAmplif(int nValue)
{
    CSoundWizardConfig c = m_pSoundWizard->getConfig();
    c.m_dWaveInAmplif = double(nValue);
    m_pSoundWizard->setConfig(c);
}

void SoundWizardDlg::_on_waveInLevel(double dVolRMS0, double)
{
    // Only the first of the two values is used. It is converted once and given to the level
    // displays of both input pages, so they agree whichever page is open.
    const double dLevel = rmsValueToLevel(dVolRMS0);
    m_pForm->levWaveIn0Level->setLevel(dLevel);
    m_pForm->levWaveIn1Level->setLevel(dLevel);
}

void SoundWizardDlg::_on_waveInDownChanged(bool bDown)
{
    m_pForm->lbWaveIn0Down->setVisible(bDown);
    m_pForm->lbWaveIn1Down->setVisible(bDown);
}

void SoundWizardDlg::_on_levWaveIn1Level(double dThr)
{
    *m_pdThreshold = dThr;
    // The threshold goes into the caller's variable and not into the engine's configuration, so
    // the refresh has to be requested here.
    updateGUI();
}

void SoundWizardDlg::_on_lbWaveInHintMicro()
{
    if (g_pKernel)
        g_pKernel->getHelp()->showTarget(HELP_microphoneHints);
}

void SoundWizardDlg::_on_cbrecogSett(int nInd)
{
    // A combo box reports index -1 when it has no current entry, for example after it was emptied;
    // the profile chosen before then stays.
    if (nInd < 0)
        return;
    const QVariant data = m_pForm->cbRecogSett->itemData(nInd);
    // An invalid QVariant converts to 0, which would pass for the first profile. Mapping it to -1
    // makes the range check below reject an entry without data.
    const int nProfile = data.isValid() ? data.toInt() : -1;
    // The separator carries no index.
    if (nProfile >= 0 && nProfile < m_pRecogSettManager->getNumProfiles())
        m_pRecogSettManager->getProfile(nProfile, *m_pRecogSett);
}

// ---- Calibration ----

void SoundWizardDlg::_on_rbCalibrNo()
{
    *m_pbCalibrate = false;
    updateGUI();
}

void SoundWizardDlg::_on_rbCalibrYes()
{
    *m_pbCalibrate = true;
    updateGUI();
}

void SoundWizardDlg::startOrStop(bool bChecked, bool (CSoundWizard::*start)(), const QString& sTitle)
{
    if (!bChecked) {
        m_pSoundWizard->stop();
        return;
    }
    if (!(m_pSoundWizard->*start)()) {
        // The engine's last error is read straight after the failed start, before another engine
        // call can replace it.
        showTextBox(this, QMessageBox::Critical, sTitle, m_pSoundWizard->getLastError());
        updateGUI();
    }
}

void SoundWizardDlg::_on_buMidiOutCalibr(bool bChecked)
{
    startOrStop(bChecked, &CSoundWizard::startMidiOutCalibr, tr("Kalibrierung Midi-Ausgabe"));
}

void SoundWizardDlg::_on_buWaveOutCalibr(bool bChecked)
{
    startOrStop(bChecked, &CSoundWizard::startWaveOutCalibr, tr("Kalibrierung Wave-Ausgabe"));
}

void SoundWizardDlg::_on_buWaveInCalibrRec(bool bChecked)
{
    startOrStop(bChecked, &CSoundWizard::startWaveInCalibrRec, tr("Starten der Aufnahme"));
}

void SoundWizardDlg::_on_buWaveInCalibrSync(bool bChecked)
{
    startOrStop(bChecked, &CSoundWizard::startWaveInCalibrSync, tr("Kalibrierung Aufnahme"));
}

void SoundWizardDlg::_on_slMidiOutCalibrLat(int nValue)
{
    CSoundWizardConfig c = m_pSoundWizard->getConfig();
    // One slider step stands for 10 ms: position 7 is stored as 70. Code that sets the slider from
    // the configuration has to divide by the same 10.
    c.m_nMidiOutLatMs = nValue * 10;
    m_pSoundWizard->setConfig(c);
}

void SoundWizardDlg::_on_slWaveOutCalibrLat(int nValue)
{
    CSoundWizardConfig c = m_pSoundWizard->getConfig();
    c.m_nWaveOutLatMs = nValue * 10;
    m_pSoundWizard->setConfig(c);
}

void SoundWizardDlg::_on_slWaveInCalibrLat(int nValue)
{
    CSoundWizardConfig c = m_pSoundWizard->getConfig();
    c.m_nWaveInLatMs = nValue * 10;
    m_pSoundWizard->setConfig(c);
}

// The key lights up synchronously, so it shows in the moment the note sounds.
void SoundWizardDlg::showNote(double dProgress, QLabel* pLabel, SoundWizardBallWidget* pBall, int& nLastNote)
{
    // Only the keys 0..3 exist; a progress beyond them (never sent) shows the last.
    const int n = dProgress >= 0.0 ? std::min(3, int(dProgress)) : -1;
    // Progress 2.1 and 2.9 both give key 2, so the picture is exchanged once per key and not at
    // each call; a negative progress gives -1, no key.
    if (n != nLastNote) {
        pLabel->setPixmap(n < 0 ? m_pixNoteNone : m_pixNotes[n]);
        // setPixmap alone only schedules a paint for a later pass of the event loop; repaint draws
        // before returning.
        pLabel->repaint();
        nLastNote = n;
    }
    // The ball gets the unrounded progress at each call, since it also moves between two keys.
    pBall->setProgress(dProgress);
}

void SoundWizardDlg::_on_midiOutCalibrNote(double dProgress)
{
    // Each ball page passes its own last-note member, because the comparison in showNote must
    // refer to the picture of that page's label.
    showNote(dProgress, m_pForm->lbMidiOutCalibrNote, m_pForm->wiMidiOutCalibrBall, m_nMidiOutCalibrNote);
}

void SoundWizardDlg::_on_waveInCalibrRecProgr(int nProgress)
{
    m_pForm->prWaveInCalibrRec->setValue(nProgress);
}

void SoundWizardDlg::_on_waveInCalibrRecNote(double dProgress)
{
    showNote(dProgress, m_pForm->lbWaveInCalibrNote, m_pForm->wiWaveInCalibrBall, m_nWaveInCalibrNote);
}

// As the sound bar does: while the software synthesizer loads its sounds,
// the MIDI page says why its test is not heard yet.
void SoundWizardDlg::_on_midiSoundUpdate(bool bComing, const QString& sErr)
{
    m_pForm->lbMidiOutComing->setVisible(bComing);
    if (!sErr.isEmpty())
        showTextBox(this, QMessageBox::Critical, tr("Test Midi-Ausgabe"), sErr);
}
