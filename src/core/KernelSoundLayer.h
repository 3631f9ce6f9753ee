#pragma once
// CKernelSoundLayer: everything the kernel asks of the sound manager, and
// the twelve notifications of the sound manager that the kernel relays one to
// one to its own signals of the same name. The kernel owns exactly one layer,
// created in CKernel::init from the installed factory: the sound manager in
// the program, a fake in tests and benchmarks. GUI thread only.

#include "Kernel.h"

#include <QObject>
#include <QString>

class CAsyncMidiSamplePlayer;
class CSoundWizard;

class CKernelSoundLayer : public QObject
{
    Q_OBJECT

public:
    ~CKernelSoundLayer() override = default;

    // Starts capture and MIDI player; false with sErr when one failed.
    virtual bool startDevices(QString& sErr) = 0;
    // The sound-state machine; false with a translated sErr when the new
    // state cannot be entered.
    virtual bool setSoundState(CKernel::SoundState state, QString& sErr) = 0;
    virtual CKernel::SoundState getSoundState() const = 0;

    virtual void adaptSoundToConfigAndSoundSettAndArea() = 0;
    virtual void adaptSoundToTuning() = 0;
    virtual void adaptSoundToMidiChannels() = 0;
    virtual void adaptSoundToPlayCursor() = 0;
    virtual void adaptSoundToMouseCursor() = 0;
    virtual void adaptSoundToClavSett(int nClavID) = 0;

    virtual void setSoundMuting(bool b) = 0;
    virtual bool isSoundMuting() const = 0;
    virtual void setSoundOnlySpecTone(int nTone) = 0;
    virtual void getSoundInterestArea(double& dStart, double& dEnd) const = 0;
    virtual double getFuturePlayCursor(double dSecs) const = 0;

    // Keyboards 0 (the strip) and 1 (the overtone panel's ruler), MIDI pitches.
    virtual void clavKeyPressed(int nClavID, int nPitch) = 0;
    virtual void clavKeyReleased(int nClavID, int nPitch) = 0;
    virtual bool isClavKeyPressed(int nClavID, int nPitch) const = 0;
    virtual bool isAnyClavKeyPressed(int nClavID) const = 0;
    virtual void clavReset(int nClavID) = 0; // negative: both

    virtual CSoundWizard* prepareSoundWizard() = 0;
    virtual bool unprepareSoundWizard(CSoundWizard* pWizard, bool bAccepted, bool bCalibrated, QString& sErr) = 0;
    virtual void getInstrDlgData(CAsyncMidiSamplePlayer*& pPlayer, int& nChannel, int& nKind) = 0;
    virtual void getMetrDlgData(CAsyncMidiSamplePlayer*& pPlayer, int& nChannel, int& nKind) = 0;

protected:
    // Announces the state that holds; again when a receiver changed it while
    // it heard it, so that every receiver ends on the state that holds.
    void announceSoundState()
    {
        for (;;) {
            const unsigned n = ++m_nAnnouncements;
            emit si_soundStateUpdate(getSoundState());
            if (n == m_nAnnouncements)
                return;
        }
    }

signals:
    void si_configSoundUpdate();
    void si_docModified();
    void si_docSongSampleUpdate(int nSample0, int nSample1);
    void si_docSoundSettUpdate();
    void si_spToneRatingUpdate(int nInd);
    void si_playCursorUpdate(double dPos);
    void si_playStartUpdate(double dPos);
    void si_soundStateUpdate(CKernel::SoundState state);
    void si_waveInLevelUpdate(double dLevel);
    void si_clavReset(int nClavID);
    void si_midiSoundUpdate(bool bComing, const QString& sErr);
    void si_soundLost(const QString& sText);

private:
    unsigned m_nAnnouncements = 0; // of the state, counted to see nested ones
};
