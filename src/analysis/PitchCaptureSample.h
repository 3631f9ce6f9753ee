#pragma once
// The records that carry analysis settings into the pitch-analysis thread
// and its results out of it. Plain values.

#include <vector>

// Settings of one analysis run (CPitchCapture::startAnalyse).
struct CPitchCaptureConfig
{
    double m_dMaxFrq = 0.0;        // Hz the recogniser must see; 0 keeps all lines
    double m_dWindowDur = 0.05;    // s; sets the FFT size
    double m_dFrameOffset = 0.01;  // s between the two frames of an analysis
    double m_dStdPitchFrq = 440.0; // Hz of A4
    int m_nLowTone = 21;           // recognition range, MIDI numbers
    int m_nHighTone = 108;
    int m_nOtFrqLimit = 0;         // Hz up to which harmonic amplitudes are measured;
                                   // 0 none, negative: that many harmonics
    double m_dAnalyseRate = 100.0; // analysed samples per second
};

// One analysis step.
struct CPitchCaptureSample
{
    double m_dLevel = 0.0;        // RMS of the analysed window
    double m_dStrength = 0.0;     // overtone strength of the recognised pitch
    double m_dPitch = 0.0;        // fractional MIDI number
    std::vector<float> m_vOtAmpl; // amplitude of harmonic 1, 2, ...
    int m_nStep = 0;              // 0 for the first analysis of a run
    double m_dTime = 0.0;         // s on the capture's sample time line (sample 0 = 0)
    bool m_bInterpolated = false; // a skipped step, not analysed: silent

    // Harmonic amplitude i (0: the fundamental); 0 outside the vector.
    double getOtAmpl(int i) const { return i >= 0 && i < int(m_vOtAmpl.size()) ? double(m_vOtAmpl[i]) : 0.0; }
};
