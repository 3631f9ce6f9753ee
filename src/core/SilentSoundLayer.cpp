/*
 * Keeps the sound state and two keyboards of 128 key flags in memory and answers the kernel's
 * questions from them, without touching a device. State changes go through announceSoundState of
 * the base class, and keyboard resets through si_clavReset. Document length and play cursor are
 * read from g_pKernel at the moment of the call, so the kernel and its document must exist by
 * then.
 */
#include "SilentSoundLayer.h"

#include "SongDoc.h"

CSilentSoundLayer::CSilentSoundLayer()
{
    m_vKeys[0].assign(128, 0);
    m_vKeys[1].assign(128, 0);
}

bool CSilentSoundLayer::startDevices(QString& sErr)
{
    sErr.clear();
    return true;
}

bool CSilentSoundLayer::setSoundState(CKernel::SoundState state, QString& sErr)
{
    sErr.clear();
    // Entering the state that already holds succeeds without an announcement, which also ends the
    // recursion when a receiver asks for the same state again.
    if (state == m_state)
        return true;
    // Stored before announcing, because announceSoundState reads the state back through
    // getSoundState.
    m_state = state;
    announceSoundState();
    return true;
}

void CSilentSoundLayer::getSoundInterestArea(double& dStart, double& dEnd) const
{
    const CSongDoc* pDoc = g_pKernel->getDoc();
    // The area is the whole document in its current practice mode, from 0 to that mode's duration.
    dStart = 0.0;
    dEnd = pDoc->m_dDocDur[pDoc->m_nPractMode];
}

double CSilentSoundLayer::getFuturePlayCursor(double dSecs) const
{
    // The cursor is taken to advance one second per second, and the kernel then limits the result
    // to its valid range.
    return g_pKernel->limitPlayCursor(g_pKernel->getPlayCursor() + dSecs);
}

void CSilentSoundLayer::clavKeyPressed(int nClavID, int nPitch)
{
    // Keys outside the range are ignored; pitch 128, for example, would index past the 128 flags.
    if (nClavID >= 0 && nClavID < 2 && nPitch >= 0 && nPitch < 128)
        m_vKeys[nClavID][size_t(nPitch)] = 1;
}

void CSilentSoundLayer::clavKeyReleased(int nClavID, int nPitch)
{
    if (nClavID >= 0 && nClavID < 2 && nPitch >= 0 && nPitch < 128)
        m_vKeys[nClavID][size_t(nPitch)] = 0;
}

bool CSilentSoundLayer::isClavKeyPressed(int nClavID, int nPitch) const
{
    return nClavID >= 0 && nClavID < 2 && nPitch >= 0 && nPitch < 128 && m_vKeys[nClavID][size_t(nPitch)];
}

bool CSilentSoundLayer::isAnyClavKeyPressed(int nClavID) const
{
    if (nClavID < 0 || nClavID >= 2)
        return false;
    for (unsigned char c : m_vKeys[nClavID]) {
        if (c)
            return true;
    }
    return false;
}

void CSilentSoundLayer::clavReset(int nClavID)
{
    for (int i = 0; i < 2; ++i) {
        if (nClavID < 0 || nClavID == i) {
            // Cleared before the signal, so a receiver that asks for held keys already sees none.
            // With -1 both keyboards are cleared and signalled in turn, with 2 or more neither.
            m_vKeys[i].assign(128, 0);
            emit si_clavReset(i);
        }
    }
}

bool CSilentSoundLayer::unprepareSoundWizard(CSoundWizard*, bool, bool, QString& sErr)
{
    sErr.clear();
    return true;
}

void CSilentSoundLayer::getInstrDlgData(CAsyncMidiSamplePlayer*& pPlayer, int& nChannel, int& nKind)
{
    pPlayer = nullptr;
    nChannel = 15;
    nKind = 2;
}

void CSilentSoundLayer::getMetrDlgData(CAsyncMidiSamplePlayer*& pPlayer, int& nChannel, int& nKind)
{
    pPlayer = nullptr;
    nChannel = 9;
    nKind = 3;
}
