// Cursors, the marked area, the sound state, the configuration's threshold
// and master volumes, and the keyboards: each setter keeps the value, lets
// the sound layer adapt and announces the change.

#include "Kernel.h"

#include "ConfigSound.h"
#include "KernelSoundLayer.h"
#include "SongDoc.h"

#include <QSettings>

#include <algorithm>
#include <cmath>

namespace {

// NaN counts as the lower bound: a position must always name a place.
double limitTo(double d, double dLow, double dHigh)
{
    // The negated test is true for NaN as well, which a plain d < dLow would let through to the
    // second comparison and out again unchanged.
    if (!(d >= dLow))
        return dLow;
    return d > dHigh ? dHigh : d;
}

} // namespace

// The position is limited twice: first to the document, then, during looped playback, to the
// marked area. The area lies inside the document already, since setArea limits it, so the second
// step can't undo the first.
double CKernel::limitPlayCursor(double dPos) const
{
    const CSongDoc& doc = *m_pDoc;
    const int m = doc.m_nPractMode;
    double t = limitTo(dPos, 0.0, doc.m_dDocDur[m]);
    // With a 60 s document and an area of 10 to 20 s, a request for 25 s gives 20 s during looped
    // playback, but stays 25 s when the sound is off or the loop is not set.
    if (getSoundState() == SOUND_PLAY && areaExists() && doc.m_soundSett.m_bLoop)
        t = limitTo(t, doc.m_dAreaStart[m], doc.m_dAreaEnd[m]);
    return t;
}

void CKernel::setPlayCursor(double dPos)
{
    const double t = limitPlayCursor(dPos);
    double& dCursor = m_pDoc->m_dPlayCursor[m_pDoc->m_nPractMode];
    // The limited value is compared, not the requested one. Repeated requests beyond the end
    // therefore adapt the sound and emit the signal once, not each time.
    if (t == dCursor)
        return;
    dCursor = t;
    // The sound adapts before the signal goes out, so a slot that asks the kernel finds the sound
    // layer already informed. The cursor has to be stored before both.
    m_pSoundManager->adaptSoundToPlayCursor();
    emit si_playCursorUpdate(t);
}

double CKernel::getPlayCursor() const
{
    return m_pDoc->m_dPlayCursor[m_pDoc->m_nPractMode];
}

double CKernel::getPlayStart() const
{
    return m_pDoc->m_dPlayStart[m_pDoc->m_nPractMode];
}

double CKernel::getFuturePlayCursor(double dSecs) const
{
    return m_pSoundManager->getFuturePlayCursor(dSecs);
}

void CKernel::getSoundInterestArea(double& dStart, double& dEnd) const
{
    m_pSoundManager->getSoundInterestArea(dStart, dEnd);
}

// Unlike the play cursor, this position is kept in the kernel and not in the document, one value
// per practice mode. A marked area doesn't restrict it.
void CKernel::setMouseCursor(double dPos)
{
    const int m = m_pDoc->m_nPractMode;
    const double t = limitTo(dPos, 0.0, m_pDoc->m_dDocDur[m]);
    if (t == m_dMouseCursor[m])
        return;
    m_dMouseCursor[m] = t;
    m_pSoundManager->adaptSoundToMouseCursor();
    emit si_mouseCursorUpdate(t);
}

double CKernel::getMouseCursor() const
{
    return m_dMouseCursor[m_pDoc->m_nPractMode];
}

void CKernel::setArea(double dTime0, double dTime1)
{
    // A running recording keeps its area, so the request is dropped without a signal.
    if (getSoundState() == SOUND_RECORD)
        return;
    const int m = m_pDoc->m_nPractMode;
    // A pair whose end is not above its start means "no area" and is stored as given. A real pair
    // can still become empty here: 70 to 80 s in a 60 s document gives 60 to 60, which areaExists
    // reports as none.
    if (dTime1 > dTime0) {
        dTime0 = limitTo(dTime0, 0.0, m_pDoc->m_dDocDur[m]);
        dTime1 = limitTo(dTime1, 0.0, m_pDoc->m_dDocDur[m]);
    }
    m_pDoc->m_dAreaStart[m] = dTime0;
    m_pDoc->m_dAreaEnd[m] = dTime1;
    m_pSoundManager->adaptSoundToConfigAndSoundSettAndArea();
    emit si_docModified();
    emit si_areaUpdate(dTime0, dTime1);
}

void CKernel::selectAll()
{
    setArea(0.0, m_pDoc->m_dDocDur[m_pDoc->m_nPractMode]);
}

bool CKernel::areaExists() const
{
    const int m = m_pDoc->m_nPractMode;
    // The comparison is strict, so equal bounds are no area, and neither is the pair 0 and -1 that
    // changeFreeModeDocDuration stores.
    return m_pDoc->m_dAreaEnd[m] > m_pDoc->m_dAreaStart[m];
}

void CKernel::getAreaOrAll(double& dStart, double& dEnd) const
{
    const int m = m_pDoc->m_nPractMode;
    if (areaExists()) {
        dStart = m_pDoc->m_dAreaStart[m];
        dEnd = m_pDoc->m_dAreaEnd[m];
    } else {
        dStart = 0.0;
        dEnd = m_pDoc->m_dDocDur[m];
    }
}

bool CKernel::setSoundState(SoundState state)
{
    QString sErr;
    if (m_pSoundManager->setSoundState(state, sErr))
        return true;
    // The error text is replaced only on failure; a successful change leaves an earlier text in
    // place.
    m_sLastError = sErr;
    return false;
}

CKernel::SoundState CKernel::getSoundState() const
{
    return m_pSoundManager ? m_pSoundManager->getSoundState() : SOUND_OFF;
}

void CKernel::clavReset(int nClavID)
{
    m_pSoundManager->clavReset(nClavID);
}

void CKernel::setSoundMuting(bool b)
{
    m_pSoundManager->setSoundMuting(b);
}

bool CKernel::isSoundMuting() const
{
    return m_pSoundManager->isSoundMuting();
}

void CKernel::setSoundOnlySpecTone(int nTone)
{
    m_pSoundManager->setSoundOnlySpecTone(nTone);
}

void CKernel::setWaveInThreshold(double d)
{
    if (d == m_pConfigSound->m_dWaveInThreshold)
        return;
    // The value goes into the configuration object only. Here, writing it to the settings happens
    // in unprepareSoundWizard, so this setter can be called often without touching the store.
    m_pConfigSound->m_dWaveInThreshold = d;
    m_pSoundManager->adaptSoundToConfigAndSoundSettAndArea();
    emit si_configSoundUpdate();
}

void CKernel::setWaveOutVol(int nPercent)
{
    if (nPercent == m_pConfigSound->m_nWaveOutVol)
        return;
    m_pConfigSound->m_nWaveOutVol = nPercent;
    m_pSoundManager->adaptSoundToConfigAndSoundSettAndArea();
    emit si_configSoundUpdate();
}

void CKernel::setMidiOutVol(int nPercent)
{
    if (nPercent == m_pConfigSound->m_nMidiOutVol)
        return;
    m_pConfigSound->m_nMidiOutVol = nPercent;
    m_pSoundManager->adaptSoundToConfigAndSoundSettAndArea();
    emit si_configSoundUpdate();
}

CSoundWizard* CKernel::prepareSoundWizard()
{
    return m_pSoundManager->prepareSoundWizard();
}

bool CKernel::unprepareSoundWizard(CSoundWizard* pWizard, bool bAccepted, bool bCalibrated, double dThreshold,
                                   QString& sErr)
{
    // The result is kept for the return value, because it doesn't depend on whether the set-up was
    // accepted or stored.
    const bool bStarted = m_pSoundManager->unprepareSoundWizard(pWizard, bAccepted, bCalibrated, sErr);
    // The set-up is stored now, not only at the program's end: a crash or a
    // kill would otherwise lose it, calibration included, and bring the
    // wizard again at the next start. The threshold belongs to it, so it is
    // set before the store.
    if (bAccepted) {
        setWaveInThreshold(dThreshold);
        QSettings().setValue(m_sKeyConfig, m_pConfigSound->toSettingsValue());
    }
    return bStarted;
}

void CKernel::getInstrDlgData(CAsyncMidiSamplePlayer*& pPlayer, int& nChannel, int& nKind)
{
    m_pSoundManager->getInstrDlgData(pPlayer, nChannel, nKind);
}

void CKernel::getMetrDlgData(CAsyncMidiSamplePlayer*& pPlayer, int& nChannel, int& nKind)
{
    m_pSoundManager->getMetrDlgData(pPlayer, nChannel, nKind);
}

void CKernel::clavKeyPressed(int nClavID, int nPitch)
{
    // This has to be asked before the press is passed on; afterwards the new key would count as
    // held, and a single press could not be told from a chord.
    const bool bHeldBefore = m_pSoundManager->isAnyClavKeyPressed(nClavID);
    m_pSoundManager->clavKeyPressed(nClavID, nPitch);
    if (m_pDoc->m_nPractMode != CSongDoc::MODE_FREE)
        return;
    std::vector<int>& vMarks = m_pDoc->m_vClavMarkPitches;
    // A single press on a marked key removes the marks; otherwise the keys
    // now held become the marks.
    if (!bHeldBefore && std::find(vMarks.begin(), vMarks.end(), nPitch) != vMarks.end()) {
        // With marks on 60 and 64, pressing 60 alone clears both. If 64 follows while 60 is still
        // held, the other branch runs and both become marks again.
        vMarks.clear();
    } else {
        vMarks.clear();
        // The sound layer already knows the new key, so the loop finds it along with the others.
        // The marks come out in ascending order and without duplicates, over the MIDI pitches 0 to
        // 127.
        for (int p = 0; p < 128; ++p) {
            if (m_pSoundManager->isClavKeyPressed(nClavID, p))
                vMarks.push_back(p);
        }
    }
    emit si_docModified();
    emit si_clavMarkPitchUpdate();
}

void CKernel::clavKeyReleased(int nClavID, int nPitch)
{
    m_pSoundManager->clavKeyReleased(nClavID, nPitch);
}
