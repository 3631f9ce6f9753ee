#pragma once
// CSoundManager: the one object that makes the document sound and records
// into it. It owns the microphone capture and the pitch analysis, the wave
// output with the re-synthesiser of the recording, and the MIDI player of
// the accompaniment, and switches between the sound states:
//   0 off, 1 play from the play cursor, 2 sound the place under the mouse,
//   3 record.
// It decides which outputs take part (wave: the recording; MIDI: the
// template voices and the metronome), delays the faster one so both are
// heard together, shapes every MIDI state on its way out, takes the
// analysed pitch and the audio into the current recording, moves the play
// cursor with the sound, and prepares the sound set-up engine.
//
//   SoundManager.cpp        construction, devices, output parameters, states
//   SoundManagerAdapt.cpp   realtime copy, adapting running sound, keyboards,
//                           the MIDI callback, the sound set-up
//   SoundManagerIntake.cpp  the slots: recording intake, play position, level
//
// Threads: every operation and slot on the GUI thread; the MIDI player's
// and the re-synthesiser's callbacks run on their threads and read only the
// realtime copy (and the recording's audio while the wave output plays it)
// under the manager's recursive mutex. Devices are never started or
// stopped while that mutex is held. See threading.md.

#include "OutputParams.h"
#include "SoundDeviceSeams.h"
#include "SoundRealtime.h"

#include <QObject>
#include <QRecursiveMutex>
#include <QString>

#include <cstdint>
#include <vector>

class CAsyncMidiSamplePlayer;
class CMidiSample;
class CMidiSampleMap;
class CPitchCapture;
struct CPitchCaptureSample;
class CPoolDurSoundSynth;
class CSoundCapture;
class CSoundManagerHost;
class CSoundOutput;
class CSoundWizard;

class CSoundManager : public QObject
{
    Q_OBJECT

public:
    enum { SOUND_OFF = 0, SOUND_PLAY = 1, SOUND_MOUSE = 2, SOUND_RECORD = 3 };
    enum { INSTR_TEST_CHANNEL = 15 };

    // Nothing is started. The host (not owned) stands for the kernel; the
    // seams, when given, replace the real devices (tests).
    explicit CSoundManager(CSoundManagerHost* pHost, const CSoundDeviceSeams* pSeams = nullptr);
    ~CSoundManager() override;

    // Capture (default input configured) and MIDI player; false with one or
    // two texts joined by an empty line.
    bool startDevices(QString& sErr);
    // The state machine; false with a translated sErr (state then 0).
    bool setSoundState(int nState, QString& sErr);
    int getSoundState() const { return m_nState; }
    // The last pitch-sample index that the recording's intake wrote; below
    // the take's start before its first step.
    int getLastWritten() const { return m_nLastWritten; }

    // Output parameters of playing (bRec false) or recording; reads the
    // document and the configuration only.
    void calcSoundOutputParams(bool bRec, CSoundOutputParams& p) const;
    const CSoundOutputParams& getOutputParams() const { return m_params; }

    void adaptRealtimeValues(bool bRec);
    void adaptSoundToConfigAndSoundSettAndArea();
    void adaptSoundToTuning();
    void adaptSoundToPlayCursor();
    void adaptSoundToMouseCursor();
    void adaptSoundToMidiChannels();
    void adaptSoundToClavSett(int nClav);

    void setSoundMuting(bool b);
    bool isSoundMuting() const { return m_bMuting; }
    void setSoundOnlySpecTone(int nTone) { m_nOnlySpecTone = nTone; }
    void getSoundInterestArea(double& dStart, double& dEnd) const;
    double getFuturePlayCursor(double dSecs) const;

    // The two playable keyboards (0 the strip, 1 the overtone ruler).
    void clavKeyPressed(int nClav, int nPitch);
    void clavKeyReleased(int nClav, int nPitch);
    bool isClavKeyPressed(int nClav, int nPitch) const;
    bool isAnyClavKeyPressed(int nClav) const;
    void playClavSample(int nClav);
    void clavReset(int nClav); // negative: both
    int getClavChannel(int nClav) const { return m_nClavChannel[nClav == 1 ? 1 : 0]; }

    // The player, channel and kind of the instrument and metronome dialogs.
    void getInstrDlgData(CAsyncMidiSamplePlayer*& pPlayer, int& nChannel, int& nKind);
    void getMetrDlgData(CAsyncMidiSamplePlayer*& pPlayer, int& nChannel, int& nKind);

    // The sound set-up: a new engine loaded with the configuration (owned by
    // the caller until unprepareSoundWizard, which deletes it and restarts
    // the devices).
    CSoundWizard* prepareSoundWizard();
    bool unprepareSoundWizard(CSoundWizard* pWizard, bool bAccepted, bool bCalibrated, QString& sErr);

    // Shaping of the MIDI player's states (its modification callback) and
    // the re-synthesiser's sample source; on the players' threads.
    static void midiCallbackFunc(void* pUser, int nChannel, int nKind, double dRhythmT, CMidiSample& s);
    static float waveCallbackFunc(void* pUser, int nAction, int nChannel, int nInd);

    // The sound has reached pitch-sample index nSample.
    void handleWaveMidiPlayPosChange(int nSample);

signals:
    void si_configSoundUpdate();
    void si_docModified();
    void si_docSongSampleUpdate(int nSample0, int nSample1);
    void si_docSoundSettUpdate();
    void si_spToneRatingUpdate(int nInd);
    void si_playCursorUpdate(double dPos);
    void si_playStartUpdate(double dPos);
    void si_soundStateUpdate(int nState);
    void si_waveInLevelUpdate(double dLevel);
    void si_clavReset(int nClavID);
    // The software synthesizer's sound is coming, came, or failed (sErr).
    void si_midiSoundUpdate(bool bComing, const QString& sErr);
    // A device went away while the program ran (the sound server ended, the
    // device was removed); a recording has been stopped as by the singer.
    // sText, translated, says so in one line, for a message that does not
    // interrupt the singer.
    void si_soundLost(const QString& sText);

protected slots:
    void on_newWaveInData(double dVolRMS0, double dVolRMS1);
    void on_newPitchCaptureData();
    void on_playPosWave(int nInd);
    void on_playPosMidi(double dTime);
    void on_inputLost();
    void on_waveOutputLost();
    void on_midiOutputLost();

private:
    // Starts the capture of the configured input; false with its error.
    bool startInput(QString& sErr);
    bool startWaveOutput(bool bQuiet, QString& sErr);
    void startAutoPlay(double dPos, double dTick);
    void playSample(double dTime, bool bAgain);
    void stopOutputs(); // re-synthesiser, wave output, automatic MIDI, silences
    // An output that the sound used went away: the sound stops as by the
    // singer, and one line says so.
    void outputLost();
    void silenceChannels();
    void waitForAnalysis();
    // Announces the state to the receivers of si_soundStateUpdate; again
    // when one of them changed it meanwhile.
    void announceState();
    // Lead-in start of a recording of the marked area (Algorithm of state 3).
    double calcLeadInStart(double dAreaStart) const;
    // Pitch-sample and audio ranges and the stop index of the intake.
    void getIntakeRanges(int& nS0, int& nS1, int64_t& nA0, int64_t& nA1, int& nStop) const;
    bool recordsArea() const;
    // The steps of the intake of one batch of analysis steps
    // (on_newPitchCaptureData): the batch's frame (false: nothing to write
    // into), the offsets fixed by the first analysis, one step written, the
    // centred windows finished behind it, the batch's audio copied.
    struct CIntakeBatch;
    bool prepareIntakeBatch(CIntakeBatch& b) const;
    void fixIntakeOffsets(const CPitchCaptureSample& first, bool bOutputs);
    void writeIntakeStep(const CIntakeBatch& b, const CPitchCaptureSample& s, int e);
    void finishIntakeWindows(const CIntakeBatch& b, int e);
    void copyIntakeAudio(const CIntakeBatch& b, double dLastTime);

    CSoundManagerHost* m_pHost;
    CSoundDeviceSeams m_seams; // also given to the sound set-up engine
    int m_nState = SOUND_OFF;
    unsigned m_nAnnouncements = 0; // of the state, counted to see nested ones
    bool m_bMuting = false;
    int m_nOnlySpecTone = 0;
    CSoundOutputParams m_params;

    CSoundCapture* m_pCapture = nullptr;
    CPitchCapture* m_pPitchCapture = nullptr;

    // Recording intake.
    bool m_bWaitForAnalysis = false;
    int m_nRecStartSongSample = 0;
    int m_nRecStartAudio = 0;
    double m_dRecTimeBase = 0.0; // capture clock of input sample 0 less the input latency
    bool m_bOffsetsSet = false;
    int m_nSongOffset = 0;      // pitch-sample index of analysis step 0
    int64_t m_nAudioOffset = 0; // added to a capture position: the audio index
    int m_nLastWritten = -1;
    int64_t m_nAudioReadPos = 0;

    CSoundOutput* m_pOutput = nullptr;
    CPoolDurSoundSynth* m_pSynth = nullptr;
    CAsyncMidiSamplePlayer* m_pMidiPlayer = nullptr;
    CMidiSampleMap* m_pMetrMap = nullptr;

    int m_nClavChannel[2] = {0, 1};
    std::vector<unsigned char> m_vClavKeys[2];

    CSoundRealtime m_rt;             // under m_mutex
    float m_fWaveBlockFactor = 1.0f; // under m_mutex: volumes of one block of the wave callback
    mutable QRecursiveMutex m_mutex;
};
