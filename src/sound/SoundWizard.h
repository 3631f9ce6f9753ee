#pragma once
// CSoundWizard: the engine behind the sound set-up dialog. It holds the
// settings being edited and which latencies are calibrated, and runs one
// action at a time with devices of its own (MIDI player, wave output with a
// re-synthesiser, input capture), independent of the sound manager's:
//   0 MIDI-output test       the test phrase once
//   1 wave-output test       a sound of the dialog once, re-synthesised
//   2 MIDI calibration       a looped phrase; position notices late by the
//                            MIDI latency drive the dialog's bouncing ball
//   3 wave calibration       the calibration sound file together with the
//                            MIDI phrase, the faster path delayed
//   4 input recording        10 s of the recording phrase through the
//                            speakers and the microphone
//   5 input calibration      the recording played back with a phrase a third
//                            higher, delayed by input plus wave latency
// The user moves a latency until the two things heard coincide.
//
// Threads: every public operation and the slots run on the GUI thread. The
// MIDI player's modification callback and the re-synthesiser's wave callback
// run on their threads and read only the realtime values (guarded by the
// engine's recursive mutex) and the pools being played (unchanged while
// an action runs). Start and stop of the devices never happen while that
// mutex is held. Error texts are translated in the context "CSoundWizard".

#include "MidiSample.h"
#include "SoundDeviceSeams.h"
#include "SoundWizardConfig.h"
#include "TempoMap.h"

#include <QObject>
#include <QRecursiveMutex>
#include <QString>

#include <cstdint>
#include <memory>

class CAsyncMidiSamplePlayer;
class CPoolDurSoundSynth;
class CSoundCapture;
class CSoundOutput;
class CWavePool;

class CSoundWizard : public QObject
{
    Q_OBJECT

public:
    enum {
        ACT_NONE = -1,
        ACT_MIDI_OUT_TEST = 0,
        ACT_WAVE_OUT_TEST = 1,
        ACT_MIDI_OUT_CALIBR = 2,
        ACT_WAVE_OUT_CALIBR = 3,
        ACT_WAVE_IN_CALIBR_REC = 4,
        ACT_WAVE_IN_CALIBR_SYNC = 5
    };

    // Starts the input on the default device at once (level display). The
    // seams, when given, replace the real devices (tests). An input that
    // cannot be opened or goes away (its sound server ended, a headset
    // unplugged) is tried again every WAVE_IN_RETRY_MS until it runs.
    explicit CSoundWizard(const CSoundDeviceSeams* pSeams = nullptr);
    ~CSoundWizard() override;

    // Takes the settings over. A changed device or format clears the
    // calibrations it invalidates (and restarts the input when the input
    // changed); a running calibration follows a changed latency at once.
    void setConfig(const CSoundWizardConfig& c);
    CSoundWizardConfig getConfig() const { return m_config; }
    CSoundWizardCalibr getCalibr() const { return m_calibr; }
    void setCalibrAllTrue();
    int getCurrAction() const { return m_nAction; }
    // The MIDI output is open but its sounds are still loading.
    bool isMidiSoundComing() const { return m_bMidiSoundComing; }
    QString getLastError() const { return m_sLastError; }
    // The input does not run: it could not be opened or it went away.
    bool isWaveInDown() const { return m_bWaveInDown; }
    // Tries a down input at once (the page that shows its level comes back).
    void retryWaveIn();
    // The calibration sound: one stored wave pool at the wave-output rate,
    // whose first 4 s loop with the MIDI calibration phrase.
    void setWaveOutCalibrPoolFile(const QString& sFile);

    // The actions; each first stops the running one. False with getLastError.
    // The MIDI test does not wait for the software synthesizer's sounds:
    // while they load (isMidiSoundComing) it runs without playing, and its
    // phrase starts once they are there.
    bool startMidiOutTest();
    bool startWaveOutTest(bool bStereo, CWavePool* pLeft, CWavePool* pRight); // pools not owned
    bool startMidiOutCalibr();
    bool startWaveOutCalibr();
    bool startWaveInCalibrRec();
    bool startWaveInCalibrSync();
    void stop();

    // Ranges the dialog offers: latencies in ms, input amplification factors.
    static void getReasLatMsArea(int& nMin, int& nMax)
    {
        nMin = 0;
        nMax = 700;
    }
    static void getReasWaveInAmplifArea(int& nMin, int& nMax)
    {
        nMin = 5;
        nMax = 100;
    }

    // The calibration recording (complete when getCalibr says so).
    const CWavePool& getWaveInCalibrRec() const { return *m_pRecPool; }

    // Length of one beat of every calibration phrase, s; the loop is 4 beats.
    static constexpr double BEAT_SECS = 1.0;
    static constexpr double REC_SECS = 10.0; // length of the calibration recording
    static constexpr int CALIBR_CHANNEL = 0;
    static constexpr int WAVE_IN_RETRY_MS = 1000;

signals:
    void si_configChanged();
    void si_calibrChanged();
    void si_actionStarted(int nAct);
    void si_actionStopped(int nAct);
    void si_midiOutCalibrNote(double dProgress);   // beats 0..4; -1 when it stops
    void si_waveInCalibrRecProgr(int nProgress);   // 0..100 %
    void si_waveInCalibrRecNote(double dProgress); // beats 0..4; -1 when it stops
    void si_waveInLevel(double dVolRMS0, double dVolRMS1);
    // The input went down or runs again (isWaveInDown).
    void si_waveInDownChanged(bool bDown);
    // The MIDI output's sounds are loading (bComing), or they came (sErr
    // empty) or failed to come (sErr; the MIDI test then stops).
    void si_midiSoundUpdate(bool bComing, const QString& sErr);

protected slots:
    void on_midiOutPlayPos(double dTime);
    void on_midiWaveOutFnished();
    void on_waveInNewData(double dVolRMS0, double dVolRMS1);
    void on_waveInLost();
    void on_midiSoundUpdate(bool bComing, const QString& sErr);

private:
    static void midiCallbackFunc(void* pUser, int nChannel, int nKind, double dRhythmT, CMidiSample& s);
    static float waveCallbackFunc(void* pUser, int nAction, int nChannel, int nInd);

    void buildPhrases();
    void adaptRealtime();
    void setFadeStart(double dTick);
    double fadeFactor() const; // under the mutex
    void restartWaveIn();
    void setWaveInDown(bool bDown);
    bool fail(const QString& sErr);
    bool startMidiPlayer(bool bWaitForSound = true);
    void playMidiOutTest();
    bool startWaveOut(bool bStereo, CWavePool* pLeft, CWavePool* pRight);
    // The calibration sound file, read when first needed or when renamed.
    bool loadWaveOutCalibrPool();
    // Automatic play of one phrase on the calibration channel at tempo 1,
    // position notices every player cycle.
    void playPhrase(const CMidiSampleMap& map, const CTempoMap& tempo, double dPos, double dLoopStart, double dLoopEnd,
                    double dTick, double dDelay, double dLatency);
    void begin(int nAction);
    void setCalibrFlag(bool& bFlag, bool bValue);
    double calibrPosition(bool bGoOn, double dNow, double dLoopStart, double dLoopLen) const;
    void playMidiOutCalibr(bool bGoOn);
    void playWaveOutCalibr(bool bGoOn);
    void playWaveInCalibrSync(bool bGoOn);
    // The calibration recording holds no sound at all (amplified input included).
    bool isRecordingSilent() const;

    CSoundWizardConfig m_config;
    CSoundWizardCalibr m_calibr;
    int m_nAction = ACT_NONE;
    QString m_sLastError;
    QString m_sLastWaveInError;
    bool m_bWaveInDown = false;
    class QTimer* m_pWaveInRetry = nullptr; // runs while the input is down
    bool m_bMidiSoundComing = false;
    bool m_bMidiTestWaits = false; // the MIDI test's phrase waits for the sounds

    // The phrases, each with its own tempo map (rhythm time in whole notes).
    CMidiSampleMap m_testPhrase, m_midiCalibrPhrase, m_waveCalibrPhrase, m_recPhrase, m_inCalibrPhrase;
    CTempoMap m_testTempo, m_midiCalibrTempo, m_waveCalibrTempo, m_recTempo, m_inCalibrTempo;

    QString m_sCalibrFile;
    QString m_sCalibrPoolFile; // the file m_pCalibrPool was read from
    std::unique_ptr<CWavePool> m_pCalibrPool;
    std::unique_ptr<CWavePool> m_pRecPool;
    int64_t m_nRecFirstSample = 0; // capture position of the recording's sample 0
    int m_nRecWritten = 0;
    int m_nRecProgress = 0;

    CWavePool* m_pPlayPool[2] = {nullptr, nullptr}; // left, right; not owned
    double m_dFadeStart = -1.0;                     // clock time; -1 no fade
    double m_dCalibrPos = 0.0;
    double m_dCalibrStartTick = 0.0;

    CAsyncMidiSamplePlayer* m_pMidiPlayer = nullptr;
    CSoundOutput* m_pOutput = nullptr;
    CPoolDurSoundSynth* m_pSynth = nullptr;
    CSoundCapture* m_pCapture = nullptr;

    // Realtime values, under m_mutex.
    double m_dMidiFactor = 1.0;
    bool m_bVelAmplif = true;
    double m_dWaveFactor = 1.0;
    double m_dBlockFactor = 1.0; // wave factor times fade, fixed per block read
    mutable QRecursiveMutex m_mutex;
};
