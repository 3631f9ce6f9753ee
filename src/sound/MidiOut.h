#pragma once
// One MIDI output of the program: the built-in software synthesizer or an
// ALSA sequencer port, opened by its list name and fed channel messages.

#include <QCoreApplication>
#include <QString>

#include <vector>

class CFluidSynthOut;
class RtMidiOut;

// The list name of the built-in software synthesizer; it heads the device list.
// Settings store and compare this name; lists show getDeviceTitle's instead.
static const QString MIDI_SOFT_SYNTH = QStringLiteral("Software-Synthesizer");

// Thread: every operation on the one thread that owns the object (the MIDI
// player thread, or the GUI thread for the dialogs). Failures return false
// and leave a translated German text for getLastError(); nothing throws.
// Channels 0..15, every other value 0..127 unless said otherwise; arguments
// are clamped into their ranges.
class CMidiOut
{
    Q_DECLARE_TR_FUNCTIONS(CMidiOut)

public:
    // Instead of a device, open() may connect a function that takes every
    // message (tests and tools). Called on the sending thread; false refuses.
    typedef bool (*SinkFunc)(void* pUser, const std::vector<unsigned char>& vMsg);

    CMidiOut();
    virtual ~CMidiOut();
    CMidiOut(const CMidiOut&) = delete;
    CMidiOut& operator=(const CMidiOut&) = delete;

    // The output to open; empty means the first list entry (the synthesizer).
    void setDeviceName(const QString& sName) { m_sDeviceName = sName; }
    QString getDeviceName() const { return m_sDeviceName; }
    // Refreshes and copies the list: MIDI_SOFT_SYNTH, then the ALSA ports.
    void getDeviceList(std::vector<QString>& vList);
    // The name to show for a list name: the synthesizer's in the program's
    // language, a port's as it is.
    static QString getDeviceTitle(const QString& sName);

    // bWaitForSound false: the software synthesizer opens at once while its
    // soundfont still loads, silent until updateSound takes the font.
    bool open(bool bWaitForSound = true);
    void close();
    bool isOpen() const { return m_nConnKind != CONN_CLOSED; }
    // Open, but the synthesizer's soundfont is still loading.
    bool isSoundComing() const;
    // Open, but the synthesizer's stream ended by itself (its sound server
    // went away): nothing is heard until the next open.
    bool isOutputLost() const;
    // While the sound is coming: takes the soundfont once it has loaded.
    // False when it could not be loaded (closed, reason in getLastError).
    bool updateSound();
    // Open, or opened now in auto-open mode.
    bool testOpen();
    QString getLastError() const { return m_sLastError; }

    void setAutoOpenMode(bool bAuto) { m_bAutoOpen = bAuto; }
    bool getAutoOpenMode() const { return m_bAutoOpen; }

    // Sent on all 16 channels now (when open) and after every open.
    void setDeviceVolume(int nValue);
    int getDeviceVolume() const { return m_nDeviceVolume; }
    void setDeviceExpression(int nValue);
    int getDeviceExpression() const { return m_nDeviceExpression; }

    // One channel message of 2 or 3 bytes, status 0x80..0xEF.
    bool sendEvent(const std::vector<unsigned char>& vMsg);

    bool setVolume(int nChannel, int nValue);     // controller 7
    bool setExpression(int nChannel, int nValue); // controller 11
    bool setPanorama(int nChannel, int nValue);   // controller 10, 64 the centre
    // Fine tuning in semitones (fractional, positive = higher), sent as
    // registered parameters 1 (fine, 64ths of a semitone) and 2 (coarse).
    bool setTuning(int nChannel, double dSemitones);
    bool setPitchBendRange(int nChannel, int nSemitones); // registered parameter 0
    bool setPitchBend(int nChannel, int nValue);          // 0..16383, 8192 = none
    bool setInstrument(int nChannel, int nProgram);       // General MIDI program
    // Velocity <= 0 sends a note-off.
    bool switchNote(int nChannel, int nKey, int nVelocity);
    bool switchAllNotesOffWithoutRelease(int nChannel); // controller 120
    bool switchAllNotesOffWithRelease(int nChannel);    // controller 123

    // See SinkFunc; takes effect at the next open(). Null fn: devices again.
    void setSink(void* pUser, SinkFunc fn);

    // An ALSA port name without its changing "client:port" numbers.
    static QString stripPortNumbers(const QString& sPortName);

private:
    enum { CONN_CLOSED = 0, CONN_PORT = 1, CONN_SYNTH = 2, CONN_SINK = 3 };

    void updateDeviceList();
    bool ensureRtMidi(QString& sErr);
    bool openDevice(const QString& sName, bool bWaitForSound);
    bool sendCtrl(int nChannel, int nCtrl, int nValue);
    bool sendToChannel(int nBytes, int nStatus, int nChannel, int nData1, int nData2 = 0);

    QString m_sDeviceName;
    std::vector<QString> m_vsDeviceList;
    int m_nDeviceVolume = 80;
    int m_nDeviceExpression = 127;
    bool m_bAutoOpen = false;
    int m_nConnKind = CONN_CLOSED;
    RtMidiOut* m_pRtMidiOut = nullptr; // owned; created for listing and opening
    CFluidSynthOut* m_pSynth;          // owned
    void* m_pSinkUser = nullptr;
    SinkFunc m_fnSink = nullptr;
    QString m_sLastError;
};
