/*
 * Stands in for a real sound layer by fulfilling the whole CKernelSoundLayer interface with plain
 * members. Requests that would only retune or reconfigure running sound have empty bodies, while
 * state, muting and held keys are remembered so that the getters agree with the last request.
 */
#pragma once
// CSilentSoundLayer: a sound layer that makes no sound: it keeps the sound
// state and the held keys and announces their changes. The kernel uses it
// where no sound manager is installed.

#include "KernelSoundLayer.h"

#include <vector>

class CSilentSoundLayer : public CKernelSoundLayer
{
    Q_OBJECT

public:
    CSilentSoundLayer();

    bool startDevices(QString& sErr) override;
    bool setSoundState(CKernel::SoundState state, QString& sErr) override;
    CKernel::SoundState getSoundState() const override { return m_state; }
    void adaptSoundToConfigAndSoundSettAndArea() override {}
    void adaptSoundToTuning() override {}
    void adaptSoundToMidiChannels() override {}
    void adaptSoundToPlayCursor() override {}
    void adaptSoundToMouseCursor() override {}
    void adaptSoundToClavSett(int) override {}
    // Only remembered for isSoundMuting; no signal goes out.
    void setSoundMuting(bool b) override { m_bMuting = b; }
    bool isSoundMuting() const override { return m_bMuting; }
    void setSoundOnlySpecTone(int) override {}
    void getSoundInterestArea(double& dStart, double& dEnd) const override;
    double getFuturePlayCursor(double dSecs) const override;
    void clavKeyPressed(int nClavID, int nPitch) override;
    void clavKeyReleased(int nClavID, int nPitch) override;
    bool isClavKeyPressed(int nClavID, int nPitch) const override;
    bool isAnyClavKeyPressed(int nClavID) const override;
    void clavReset(int nClavID) override;
    // There is no wizard to hand out, so callers must cope with null; unprepareSoundWizard accepts
    // the call whatever its arguments are.
    CSoundWizard* prepareSoundWizard() override { return nullptr; }
    bool unprepareSoundWizard(CSoundWizard* pWizard, bool bAccepted, bool bCalibrated, QString& sErr) override;
    void getInstrDlgData(CAsyncMidiSamplePlayer*& pPlayer, int& nChannel, int& nKind) override;
    void getMetrDlgData(CAsyncMidiSamplePlayer*& pPlayer, int& nChannel, int& nKind) override;

private:
    CKernel::SoundState m_state = CKernel::SOUND_OFF;
    bool m_bMuting = false;
    // One flag per MIDI pitch for each keyboard, sized to 128 by the constructor. A flag is no
    // counter: after two presses of a key a single release frees it.
    std::vector<unsigned char> m_vKeys[2];
};
