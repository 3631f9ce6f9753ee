/*
 * Puts two roles into one object: towards the kernel it is a CKernelSoundLayer, towards the
 * manager a CSoundManagerHost. A request travels from the kernel through a public override into
 * the manager; while working on it the manager may call back through the private overrides, which
 * ask the kernel. Such a call can thus re-enter the kernel before the first request has returned.
 * The manager lives exactly as long as the layer that owns it.
 */
#pragma once
// CSoundManagerLayer: the program's sound layer of the kernel, the sound
// manager of the sound engine behind the kernel's CKernelSoundLayer. It
// forwards the kernel's requests, relays the manager's 11 notifications,
// and answers the manager's questions (CSoundManagerHost) from g_pKernel,
// so the sound engine itself calls no later subsystem. GUI thread only.

#include "KernelSoundLayer.h"
#include "SoundManagerHost.h"

#include <memory>

class CSoundManager;
struct CSoundDeviceSeams;

// The QObject base has to come first, as Qt's meta-object compiler demands with multiple
// inheritance. The host base is private, so only the class itself can hand out its host side,
// which it does when it creates the manager.
class CSoundManagerLayer : public CKernelSoundLayer, private CSoundManagerHost
{
    Q_OBJECT

public:
    // The seams (may be null) replace the real devices (tests).
    explicit CSoundManagerLayer(const CSoundDeviceSeams* pSeams = nullptr);
    // Defined in the .cpp file, because the unique_ptr needs the complete CSoundManager to delete
    // it and here the type is only declared.
    ~CSoundManagerLayer() override;

    // The layer stays the owner; the pointer must not be deleted and is no longer valid once the
    // layer is gone.
    CSoundManager* getSoundManager() const { return m_pManager.get(); }

    bool startDevices(QString& sErr) override;
    bool setSoundState(CKernel::SoundState state, QString& sErr) override;
    CKernel::SoundState getSoundState() const override;
    void adaptSoundToConfigAndSoundSettAndArea() override;
    void adaptSoundToTuning() override;
    void adaptSoundToMidiChannels() override;
    void adaptSoundToPlayCursor() override;
    void adaptSoundToMouseCursor() override;
    void adaptSoundToClavSett(int nClavID) override;
    void setSoundMuting(bool b) override;
    bool isSoundMuting() const override;
    void setSoundOnlySpecTone(int nTone) override;
    void getSoundInterestArea(double& dStart, double& dEnd) const override;
    double getFuturePlayCursor(double dSecs) const override;
    void clavKeyPressed(int nClavID, int nPitch) override;
    void clavKeyReleased(int nClavID, int nPitch) override;
    bool isClavKeyPressed(int nClavID, int nPitch) const override;
    bool isAnyClavKeyPressed(int nClavID) const override;
    void clavReset(int nClavID) override;
    CSoundWizard* prepareSoundWizard() override;
    bool unprepareSoundWizard(CSoundWizard* pWizard, bool bAccepted, bool bCalibrated, QString& sErr) override;
    void getInstrDlgData(CAsyncMidiSamplePlayer*& pPlayer, int& nChannel, int& nKind) override;
    void getMetrDlgData(CAsyncMidiSamplePlayer*& pPlayer, int& nChannel, int& nKind) override;

private:
    // CSoundManagerHost, from g_pKernel.
    CSongDoc* getDoc() const override;
    CConfigSound* getConfigSound() const override;
    double getPlayCursor() const override;
    void setPlayCursor(double dPos) override;
    double getMouseCursor() const override;
    bool areaExists() const override;
    int timeToSongSampleInd(double dTime) const override;
    int timeToRecordSampleInd(double dTime) const override;
    CCourseSpecialBehav getCourseBehav() const override;
    void calcSongSampleCorrPitch(int nSample, bool bLeftSide) override;
    void calcSongSamplePostprocValid(int nSample, bool bLeftSide) override;
    void calcSongSampleDiscrPitch(int nSample, bool bLeftSide) override;
    void calcSongSampleSmPitch(int nSample, bool bLeftSide) override;
    void calcSongSampleAll() override;
    int getSongCorrPitchWindSize() const override;
    int getSongPostprocValidWindSize() const override;
    int getSongDiscrPitchWindSize() const override;
    int getSongSmPitchWindSize() const override;
    void calcSpToneRating(int nTone) override;
    void adaptDocRating() override;
    void adaptRecOctAuto() override;
    void testExPassed() override;
    // States cross this interface as int, so that the host's side needs no CKernel type; the
    // implementation casts them.
    bool requestSoundState(int nState) override;
    void requestClavReset(int nClavID) override;
    QString getWizardCalibrFile() const override;

    // Created in the constructor and never replaced, so the forwarding methods use it without a
    // null check until the destructor runs.
    std::unique_ptr<CSoundManager> m_pManager;
};
