#pragma once
// CSongSample: one point of a recording's pitch curve, 100 a second; sample
// i stands for the time (i + 0.5) / 100 s. The sound engine fills the
// analysed fields (level, strength, pitch, overtone amplitudes, the
// interpolated and above-threshold flags), the kernel's curve post-processing
// the rest. Pitches are MIDI note numbers with fraction (60 = middle C, a
// hundredth is a cent). Plain value, copied whole; GUI thread.

#include <vector>

class CArchive;

class CSongSample
{
public:
    // Stored form: uint16 version 2 (read and ignored), float level, strength
    // and pitch, the overtone amplitudes as a float vector, bool interpolated,
    // above threshold and valid, float corrected pitch, int16 discrete and
    // current discrete pitch, float smoothed pitch (33 bytes without
    // amplitudes).
    void serialize(CArchive& ar);

    // Amplitude of harmonic i (0 = fundamental); 0 outside the vector.
    double getOtAmpl(int i) const;

    bool operator==(const CSongSample& o) const;
    bool operator!=(const CSongSample& o) const { return !(*this == o); }

    enum { MIN_STORED_BYTES = 33 };

public:
    float m_fLevel = 0.0f;        // input level (RMS) of the analysed window
    float m_fStrength = 0.0f;     // overtone strength of the recognised tone
    float m_fPitch = 60.0f;       // recognised pitch; CSongRecording::getShiftedPitch gives it at the shift
    std::vector<float> m_vOtAmpl; // harmonic amplitudes, index 0 the fundamental
    bool m_bInterpolated = false; // interpolated rather than analysed
    bool m_bAboveThr = false;     // strength above the input threshold
    bool m_bValid = false;        // carries a usable pitch (post-processing)
    float m_fCorrPitch = 60.0f;   // after the pitch corrector and outlier handling
    short m_nDiscrPitch = 60;     // the semitone the sung curve itself holds here
    short m_nCurrDiscrPitch = 60; // the semitone rating and smoothing use (may be snapped to a target tone)
    float m_fSmPitch = 60.0f;     // smoothed pitch; NaN where there is none
};

// Stores samples exactly as serializeVecSer does (int32 count, then each
// sample's record), assembled in one block: a recording holds 100 a second.
// Each pitch is stored dPitchShift semitones higher (as float); 0 stores
// every value unchanged.
void storeSongSamples(CArchive& ar, const std::vector<CSongSample>& v, double dPitchShift = 0.0);

// The sample between a (x = 0) and b (x = 1). x is clamped to 0..1 and
// snapped to the ends within 0.001. Level, strength, pitch and corrected
// pitch are linear; the overtone amplitudes only with bWithOtAmpl (else
// emptied). Between the ends the result is interpolated, and above the
// threshold and valid only when both are. A valid result takes its discrete
// pitches from the nearer sample (a up to 0.5) and its smoothed pitch
// interpolated when both agree on the current discrete pitch, else the
// nearer one's; an invalid result keeps the discrete and smoothed pitches
// that out held before.
void interpolate(const CSongSample& a, const CSongSample& b, double x, CSongSample& out, bool bWithOtAmpl);
