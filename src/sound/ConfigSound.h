#pragma once
// CConfigSound: the sound configuration of the installation (devices, buffer
// lengths and latencies, input amplification and threshold, master volumes,
// the re-synthesiser's parameters, the set-up state), as opposed to the
// per-document sound settings. A plain record: the kernel owns the one
// instance, reads it from the settings store at start-up and stores it when
// it ends; the sound manager copies it under its own lock for the player
// threads. Device names are those of the device lists; empty means the
// system's default device.

#include <QByteArray>
#include <QString>
#include <QVariant>

class CArchive;

class CConfigSound
{
public:
    // Version of the record and of the settings value around it.
    static constexpr int RECORD_VERSION = 2;
    static constexpr int SETTINGS_VERSION = 2;

    CConfigSound(); // the defaults for this machine's number of logical processors

    // The defaults; a machine with exactly one logical processor gets longer
    // buffers, other latencies and a lower synthesis rate.
    void setDefaults(int nNumLogCPUs);

    // Ranges a stored value must lie in; the volumes are those the sliders
    // offer, the latencies reach well beyond the calibration's 0..700 ms.
    static constexpr int MIN_BUF_MS = 10, MAX_BUF_MS = 2000;
    static constexpr int MAX_LAT_MS = 2000;
    static constexpr int MAX_VOL_PERCENT = 200;

    // One routine for both directions: int32 version, then the fields in the
    // stored order (see .cpp). Loading first resets every field to the
    // defaults of a new record, so fields an older version lacks keep them;
    // a field read outside its range (limitToRanges) keeps its default too.
    void serialize(CArchive& ar);

    // Every field outside its range back to its default: amplification
    // 1..100, buffers MIN_BUF_MS..MAX_BUF_MS, latencies 0..MAX_LAT_MS,
    // threshold 0..1, volumes 0..MAX_VOL_PERCENT, analysis window
    // 0.005..1 s, window offset 0.001..1 s, synthesis rate 10..1000 per s,
    // phase mode 1 or 2, phase smoothing 0..64 lines.
    void limitToRanges();

    // The settings value "kernel/config": int32 outer version, then the record.
    QByteArray toSettingsValue() const;
    // Reads a settings value; an invalid value, a newer outer version or a
    // damaged record change nothing.
    void fromSettingsValue(const QVariant& value);

    bool operator==(const CConfigSound& o) const;
    bool operator!=(const CConfigSound& o) const { return !(*this == o); }

    QString m_sWaveInDev;               // input (microphone) device
    double m_dWaveInAmplif = 1.0;       // factor on the input samples
    int m_nWaveInBufLatMs = 200;        // ms, input buffer handed to the capture
    double m_dWaveInThreshold = 0.2;    // display level 0..1 above which a pitch counts
    int m_nWaveInLatMs = 160;           // ms, microphone to the capture's clock stamp
    QString m_sWaveOutDev;              // wave-output device (re-synthesised recording)
    int m_nWaveOutBufLatMs = 200;       // ms, wave-output device buffer
    double m_dSynthFftWinDur = 0.05;    // s, re-synthesiser's analysis window
    double m_dSynthFftWinOffset = 0.01; // s, offset between its two analysis windows
    double m_dSynthRate = 100.0;        // analyses per second of the re-synthesiser
    int m_nSynthPhaseMode = 1;          // 1 by each line's phase advance, 2 locked to peaks
    int m_nSynthPhaseSmooth = 0;        // lines, amplitude smoothing of phase mode 2
    int m_nWaveOutVol = 100;            // %, master volume of the wave output
    int m_nWaveOutLatMs = 360;          // ms, handing a sample to the output until heard
    QString m_sMidiOutDev;              // MIDI output device
    int m_nMidiOutVol = 100;            // %, master volume of the MIDI output
    int m_nMidiOutLatMs = 197;          // ms, MIDI-output latency (the synthesizer's buffer)
    bool m_bMidiOutVelAmplif = true;    // a volume factor above 1 may raise velocities
    bool m_bCalibrated = false;         // the latencies were measured by the set-up
    bool m_bConfigured = false;         // the sound set-up was completed once
};
