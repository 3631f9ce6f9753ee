#pragma once
// COTProfileFormat: a pitch grid for tone and overtone profiles. Point i
// covers the pitches [base + i step, base + (i + 1) step) (fractional MIDI
// numbers); the first "base" points get overtone structures, the grid runs on
// to "extended" points so that harmonics 1 .. 16 of every base point lie on it.
// Plain value, no thread affinity.

#include "OTStruct.h"

#include <vector>

class COTProfileFormat
{
public:
    COTProfileFormat(); // base 60, step 1, 1 base and 1 extended point, 440 Hz
    COTProfileFormat(const COTProfileFormat&) = default;
    COTProfileFormat& operator=(const COTProfileFormat&) = default;

    // Stores the grid; the harmonic shifts are recomputed only when the step
    // changes, so re-centring a grid of the same step is cheap.
    void initDirect(double dBasePitch, double dStep, int nBase, int nExt, double dStdPitchFrq);
    // initExtToneScala(nLow, nHigh, nHigh, ...).
    void initToneScala(int nLow, int nHigh, int nPerTone, double dStdPitchFrq);
    // Tones nLow .. nHigh (base points) and .. nExtHigh (extended points),
    // nPerTone points per semitone; base pitch nLow - 0.5.
    void initExtToneScala(int nLow, int nHigh, int nExtHigh, int nPerTone, double dStdPitchFrq);
    void updateShiftValues();

    double getBasePitch() const { return m_dBasePitch; }
    double getStep() const { return m_dStep; }
    int getNumBase() const { return m_nNumBase; }
    int getNumExt() const { return m_nNumExt; }
    double getStdPitchFrq() const { return m_dStdPitchFrq; }
    // Points between harmonic nK (1 .. 16) and its fundamental.
    int getOtShift(int nK) const { return m_nOtShift[nK - 1]; }
    int getOtShiftFine(int nK) const { return m_nOtShiftFine[nK - 1]; } // in 1/1001 point

    // The point whose middle is nearest; -1 outside the base (extended)
    // points when bRangeCheck is set. Unchecked, a pitch far off the grid
    // gives an index a million points off, NaN gives -1.
    int getBasePitchInd(double dPitch, bool bRangeCheck) const;
    int getExtPitchInd(double dPitch, bool bRangeCheck) const;
    int getPitchSubInd(double dPitch) const; // position in 1/1001 point, + 500
    double getMidPitch(int i) const { return m_dBasePitch + i * m_dStep + m_dStep * 0.5; }

    // Harmonics of point i read from a tone profile (0 outside it).
    void getOTStruct(const std::vector<double>& vProfile, int i, COTStruct& out) const;
    double getOTAmpl(const std::vector<double>& vProfile, int i, int nOtInd) const;

private:
    double gridPos(double dPitch) const; // in points, less half a point; limited
    int nearestInd(double dPitch) const;

    double m_dBasePitch;
    double m_dStep;
    int m_nNumBase;
    int m_nNumExt;
    double m_dStdPitchFrq;
    int m_nOtShift[OT_COUNT];
    int m_nOtShiftFine[OT_COUNT];
};

// Highest extended pitch that holds harmonic 16 of nHigh: nHigh + 50.
int calcMaxExtOTPitch(int nHigh);
