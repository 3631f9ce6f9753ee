/*
 * Joins the kernel and the sound manager in both directions. Downwards, each request of the kernel
 * is passed to the owned manager unchanged, apart from casts between CKernel::SoundState and int.
 * Upwards, the manager's signals are connected to the layer's signals, and the questions it puts
 * to its host are answered by g_pKernel. The layer keeps no sound state of its own, so there is no
 * second copy that could differ from the manager's. Since the answers use g_pKernel without a null
 * check, the kernel pointer must be set before the manager asks anything.
 */
#include "SoundManagerLayer.h"

#include "CourseSpecialBehav.h"
#include "Kernel.h"
#include "SoundManager.h"

CSoundManagerLayer::CSoundManagerLayer(const CSoundDeviceSeams* pSeams)
    : m_pManager(new CSoundManager(this, pSeams))
{
    // The connections are made once the manager is complete, so a signal it emitted inside its own
    // constructor would not be relayed. A new signal of the manager needs its own connect here, or
    // the kernel never hears it.
    CSoundManager* p = m_pManager.get();
    connect(p, &CSoundManager::si_configSoundUpdate, this, &CKernelSoundLayer::si_configSoundUpdate);
    connect(p, &CSoundManager::si_docModified, this, &CKernelSoundLayer::si_docModified);
    connect(p, &CSoundManager::si_docSongSampleUpdate, this, &CKernelSoundLayer::si_docSongSampleUpdate);
    connect(p, &CSoundManager::si_docSoundSettUpdate, this, &CKernelSoundLayer::si_docSoundSettUpdate);
    connect(p, &CSoundManager::si_spToneRatingUpdate, this, &CKernelSoundLayer::si_spToneRatingUpdate);
    connect(p, &CSoundManager::si_playCursorUpdate, this, &CKernelSoundLayer::si_playCursorUpdate);
    connect(p, &CSoundManager::si_playStartUpdate, this, &CKernelSoundLayer::si_playStartUpdate);
    // This signal carries an int where the layer's carries the enum, so a lambda converts it
    // instead of a direct signal-to-signal connection. Passing this as context ends the connection
    // together with the layer.
    connect(p, &CSoundManager::si_soundStateUpdate, this,
            [this](int n) { emit si_soundStateUpdate(CKernel::SoundState(n)); });
    connect(p, &CSoundManager::si_waveInLevelUpdate, this, &CKernelSoundLayer::si_waveInLevelUpdate);
    connect(p, &CSoundManager::si_clavReset, this, &CKernelSoundLayer::si_clavReset);
    connect(p, &CSoundManager::si_midiSoundUpdate, this, &CKernelSoundLayer::si_midiSoundUpdate);
    connect(p, &CSoundManager::si_soundLost, this, &CKernelSoundLayer::si_soundLost);
}

// Ends the manager explicitly while the layer's host methods and signals still work; the base
// classes are destroyed only afterwards. reset() empties m_pManager before it deletes the manager,
// so the host methods must not use m_pManager: during this time it is null. They go to g_pKernel
// instead, which therefore has to outlive the layer.
CSoundManagerLayer::~CSoundManagerLayer()
{
    // The manager stops its sound and asks this host while it ends.
    m_pManager.reset();
}

// ---- The kernel's requests ----

bool CSoundManagerLayer::startDevices(QString& sErr)
{
    return m_pManager->startDevices(sErr);
}
bool CSoundManagerLayer::setSoundState(CKernel::SoundState state, QString& sErr)
{
    // The manager knows the state only as an int, so its numbers must match the values of
    // CKernel::SoundState. The same holds for getSoundState and for the state signal.
    return m_pManager->setSoundState(int(state), sErr);
}
CKernel::SoundState CSoundManagerLayer::getSoundState() const
{
    // The cast does not check the number; a state added to the manager needs its value in the enum
    // as well.
    return CKernel::SoundState(m_pManager->getSoundState());
}
void CSoundManagerLayer::adaptSoundToConfigAndSoundSettAndArea()
{
    m_pManager->adaptSoundToConfigAndSoundSettAndArea();
}
void CSoundManagerLayer::adaptSoundToTuning()
{
    m_pManager->adaptSoundToTuning();
}
void CSoundManagerLayer::adaptSoundToMidiChannels()
{
    m_pManager->adaptSoundToMidiChannels();
}
void CSoundManagerLayer::adaptSoundToPlayCursor()
{
    m_pManager->adaptSoundToPlayCursor();
}
void CSoundManagerLayer::adaptSoundToMouseCursor()
{
    m_pManager->adaptSoundToMouseCursor();
}
void CSoundManagerLayer::adaptSoundToClavSett(int nClavID)
{
    m_pManager->adaptSoundToClavSett(nClavID);
}
void CSoundManagerLayer::setSoundMuting(bool b)
{
    m_pManager->setSoundMuting(b);
}
bool CSoundManagerLayer::isSoundMuting() const
{
    return m_pManager->isSoundMuting();
}
void CSoundManagerLayer::setSoundOnlySpecTone(int nTone)
{
    m_pManager->setSoundOnlySpecTone(nTone);
}
void CSoundManagerLayer::getSoundInterestArea(double& dStart, double& dEnd) const
{
    // Both references are handed on, so the manager writes directly into the caller's variables.
    m_pManager->getSoundInterestArea(dStart, dEnd);
}
double CSoundManagerLayer::getFuturePlayCursor(double dSecs) const
{
    return m_pManager->getFuturePlayCursor(dSecs);
}
void CSoundManagerLayer::clavKeyPressed(int nClavID, int nPitch)
{
    m_pManager->clavKeyPressed(nClavID, nPitch);
}
void CSoundManagerLayer::clavKeyReleased(int nClavID, int nPitch)
{
    m_pManager->clavKeyReleased(nClavID, nPitch);
}
bool CSoundManagerLayer::isClavKeyPressed(int nClavID, int nPitch) const
{
    return m_pManager->isClavKeyPressed(nClavID, nPitch);
}
bool CSoundManagerLayer::isAnyClavKeyPressed(int nClavID) const
{
    return m_pManager->isAnyClavKeyPressed(nClavID);
}
void CSoundManagerLayer::clavReset(int nClavID)
{
    m_pManager->clavReset(nClavID);
}
CSoundWizard* CSoundManagerLayer::prepareSoundWizard()
{
    return m_pManager->prepareSoundWizard();
}
bool CSoundManagerLayer::unprepareSoundWizard(CSoundWizard* pWizard, bool bAccepted, bool bCalibrated, QString& sErr)
{
    // The result and sErr come from the manager as they are; the layer adds no text of its own.
    return m_pManager->unprepareSoundWizard(pWizard, bAccepted, bCalibrated, sErr);
}
void CSoundManagerLayer::getInstrDlgData(CAsyncMidiSamplePlayer*& pPlayer, int& nChannel, int& nKind)
{
    m_pManager->getInstrDlgData(pPlayer, nChannel, nKind);
}
void CSoundManagerLayer::getMetrDlgData(CAsyncMidiSamplePlayer*& pPlayer, int& nChannel, int& nKind)
{
    m_pManager->getMetrDlgData(pPlayer, nChannel, nKind);
}

// ---- The manager's questions ----

CSongDoc* CSoundManagerLayer::getDoc() const
{
    // Asked anew on each call and not cached, so when the kernel switches to another document the
    // next question already gets the new one.
    return g_pKernel->getDoc();
}
CConfigSound* CSoundManagerLayer::getConfigSound() const
{
    return g_pKernel->getConfigSound();
}
double CSoundManagerLayer::getPlayCursor() const
{
    return g_pKernel->getPlayCursor();
}
void CSoundManagerLayer::setPlayCursor(double dPos)
{
    // The cursor belongs to the kernel, so the manager moves it through the kernel and reads it
    // back with getPlayCursor.
    g_pKernel->setPlayCursor(dPos);
}
double CSoundManagerLayer::getMouseCursor() const
{
    return g_pKernel->getMouseCursor();
}
bool CSoundManagerLayer::areaExists() const
{
    return g_pKernel->areaExists();
}
int CSoundManagerLayer::timeToSongSampleInd(double dTime) const
{
    return g_pKernel->timeToSongSampleInd(dTime);
}
int CSoundManagerLayer::timeToRecordSampleInd(double dTime) const
{
    return g_pKernel->timeToRecordSampleInd(dTime);
}
CCourseSpecialBehav CSoundManagerLayer::getCourseBehav() const
{
    return g_pKernel->getCourseBehav();
}
void CSoundManagerLayer::calcSongSampleCorrPitch(int nSample, bool bLeftSide)
{
    // The kernel's method takes two more arguments than the host interface offers. The layer
    // passes -1 for both, here and in the other calcSongSample methods below; keep them alike when
    // the kernel's signature changes.
    g_pKernel->calcSongSampleCorrPitch(nSample, bLeftSide, -1, -1);
}
void CSoundManagerLayer::calcSongSamplePostprocValid(int nSample, bool bLeftSide)
{
    g_pKernel->calcSongSamplePostprocValid(nSample, bLeftSide, -1, -1);
}
void CSoundManagerLayer::calcSongSampleDiscrPitch(int nSample, bool bLeftSide)
{
    g_pKernel->calcSongSampleDiscrPitch(nSample, bLeftSide, -1, -1);
}
void CSoundManagerLayer::calcSongSampleSmPitch(int nSample, bool bLeftSide)
{
    g_pKernel->calcSongSampleSmPitch(nSample, bLeftSide, -1, -1);
}
void CSoundManagerLayer::calcSongSampleAll()
{
    g_pKernel->calcSongSampleAll(-1, -1);
}
int CSoundManagerLayer::getSongCorrPitchWindSize() const
{
    return g_pKernel->getSongCorrPitchWindSize();
}
int CSoundManagerLayer::getSongPostprocValidWindSize() const
{
    return g_pKernel->getSongPostprocValidWindSize();
}
int CSoundManagerLayer::getSongDiscrPitchWindSize() const
{
    return g_pKernel->getSongDiscrPitchWindSize();
}
int CSoundManagerLayer::getSongSmPitchWindSize() const
{
    return g_pKernel->getSongSmPitchWindSize();
}
void CSoundManagerLayer::calcSpToneRating(int nTone)
{
    g_pKernel->calcSpToneRating(nTone);
}
void CSoundManagerLayer::adaptDocRating()
{
    g_pKernel->adaptDocRating();
}
void CSoundManagerLayer::adaptRecOctAuto()
{
    g_pKernel->adaptRecOctAuto();
}
void CSoundManagerLayer::testExPassed()
{
    g_pKernel->testExPassed();
}
bool CSoundManagerLayer::requestSoundState(int nState)
{
    // Goes to the kernel's setSoundState, not to the method of that name in this class, which
    // would lead straight back into the manager and bypass the kernel. Only success or failure
    // returns to the manager, as this call passes no error text.
    return g_pKernel->setSoundState(CKernel::SoundState(nState));
}
void CSoundManagerLayer::requestClavReset(int nClavID)
{
    // Likewise the kernel's clavReset, and not this class's own, which only forwards to the
    // manager.
    g_pKernel->clavReset(nClavID);
}
QString CSoundManagerLayer::getWizardCalibrFile() const
{
    return g_pKernel->getWizardCalibrFile();
}
