#pragma once
// The records of the sound set-up: the settings being edited and which
// latency calibrations are done. Plain values.

#include <QString>

class CSoundWizardConfig
{
public:
    typedef double (*VolToF)(int nPercent); // null: percent / 100

    // MIDI output.
    QString m_sMidiOutDev;   // empty: the first list entry
    int m_nMidiOutVol = 100; // %
    VolToF m_pMidiOutVolToF = nullptr;
    bool m_bMidiOutVelAmplif = true; // factors above 1 may raise velocities
    int m_nMidiOutLatMs = 150;
    // Wave output.
    QString m_sWaveOutDev; // empty: the system's default
    bool m_bWaveOutStereo = false;
    int m_nWaveOutRate = 22050; // Hz
    int m_nWaveOutBufLatMs = 200;
    double m_dSynthFftWinDur = 0.05;    // s
    double m_dSynthFftWinOffset = 0.01; // s
    double m_dSynthRate = 100.0;        // analyses per second
    int m_nSynthPhaseMode = 1;
    int m_nSynthPhaseSmooth = 0;
    int m_nWaveOutVol = 100; // %
    VolToF m_pWaveOutVolToF = nullptr;
    int m_nWaveOutLatMs = 150;
    // Input.
    QString m_sWaveInDev; // empty: the system's default
    double m_dWaveInAmplif = 1.0;
    bool m_bWaveInStereo = false;
    int m_nWaveInRate = 22050; // Hz
    int m_nWaveInBufLatMs = 200;
    int m_nWaveInLatMs = 80;
};

class CSoundWizardCalibr
{
public:
    void setAllFalse() { m_bMidiOutCalibr = m_bWaveOutCalibr = m_bWaveInCalibr = m_bWaveInCalibrRec = false; }
    // The three latencies; a calibration recording still has to be made.
    void setAllTrue() { m_bMidiOutCalibr = m_bWaveOutCalibr = m_bWaveInCalibr = true; }

    bool m_bMidiOutCalibr = false;   // MIDI-output latency calibrated
    bool m_bWaveOutCalibr = false;   // wave-output latency calibrated
    bool m_bWaveInCalibr = false;    // input latency calibrated
    bool m_bWaveInCalibrRec = false; // a complete calibration recording exists
};
