#pragma once
// The built-in software synthesizer: FluidSynth with the General MIDI
// soundfont, heard through a PulseAudio stream of its own (CFluidPulseOut),
// else FluidSynth's ALSA driver, or rendered offline without any audio device.

#include <QCoreApplication>
#include <QString>
#include <fluidsynth/types.h>

#include <memory>
#include <vector>

class CFluidPulseOut;
class CFluidSoundFont;

// One FluidSynth instance that takes MIDI channel messages. Used by one
// thread at a time (the owner's); FluidSynth's audio driver runs on a thread
// of its own. Channel 9 plays the percussion kits.
class CFluidSynthOut
{
    Q_DECLARE_TR_FUNCTIONS(CFluidSynthOut)

public:
    // Where Debian's fluid-soundfont-gm installs the General MIDI soundfont.
    static QString getDefSoundFontPath();

    // Starts loading the soundfont on a thread of its own, so that the first
    // open finds it loaded; the kernel calls it early at start-up. Every
    // synthesizer of the process shares the one loaded font.
    static void preloadSoundFont(const QString& sSoundFont = getDefSoundFontPath());

    // Seconds from a message to its sound leaving the sound server's sink:
    // the synthesizer stream's buffer and blocks (what a sound card adds
    // comes on top).
    static double getLiveLatencySecs();

    explicit CFluidSynthOut(const QString& sSoundFont = getDefSoundFontPath());
    ~CFluidSynthOut();
    CFluidSynthOut(const CFluidSynthOut&) = delete;
    CFluidSynthOut& operator=(const CFluidSynthOut&) = delete;

    // Opens the synthesizer with a live audio driver; whatever was open is
    // closed first. False with getLastError() when a step fails. Waits for
    // the soundfont when it is still loading, unless bWaitForSound is false:
    // then it opens at once, silent, and updateSound takes the font later.
    bool open(bool bWaitForSound = true);
    // Opens the synthesizer without an audio driver; its sound is fetched
    // with renderFloat (dSampleRate in Hz). bWaitForSound as for open.
    bool openOffline(double dSampleRate, bool bWaitForSound = true);
    void close();
    bool isOpen() const { return m_pSynth != nullptr; }
    bool isLive() const { return m_pDriver != nullptr || m_pPulse != nullptr; }
    // The live stream is paused while the synthesizer idles (the next
    // message resumes it).
    bool isOutputPaused() const;
    // The live stream ended by itself (its sound server went away); a new
    // open tries the server anew.
    bool isOutputLost() const;

    // The sound of an open synthesizer: its soundfont is on its stack, still
    // loading, or failed to load (getLastError).
    enum SoundState { SOUND_READY = 0, SOUND_COMING = 1, SOUND_FAILED = 2 };
    SoundState getSoundState() const { return m_soundState; }
    // While the sound is coming: takes the font when it has loaded (every
    // channel then starts from its reset state). Returns the new state.
    SoundState updateSound();

    // One channel message of 2 or 3 bytes, status 0x80..0xEF; data bytes
    // above 127 count as 127.
    bool sendEvent(const std::vector<unsigned char>& vMsg);

    // Offline only: the next nFrames stereo frames into the two buffers.
    bool renderFloat(int nFrames, float* pLeft, float* pRight);
    double getSampleRate() const { return m_dSampleRate; }

    // The running synthesizer (null when closed), for inspecting its state.
    fluid_synth_t* getSynth() const { return m_pSynth; }

    QString getLastError() const { return m_sLastError; }

private:
    bool openSynth(bool bLive, double dSampleRate, bool bWaitForSound);
    bool startAudioDriver();
    bool addFont(const std::shared_ptr<CFluidSoundFont>& pFont, const QString& sErr);
    int programChange(int nChannel, int nProgram);
    bool fail(const QString& sErr);

    QString m_sSoundFont;
    fluid_settings_t* m_pSettings = nullptr;
    fluid_synth_t* m_pSynth = nullptr;
    fluid_audio_driver_t* m_pDriver = nullptr; // ALSA, without a sound server
    std::unique_ptr<CFluidPulseOut> m_pPulse;  // or the stream to the server
    std::shared_ptr<CFluidSoundFont> m_pFont;  // on m_pSynth's font stack while open
    SoundState m_soundState = SOUND_READY;
    double m_dSampleRate = 44100.0;
    QString m_sLastError;
};
