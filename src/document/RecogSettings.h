#pragma once
// CRecogSettings: the document's pitch recognition and curve
// post-processing settings; also the content of a recognition profile.
// Pitches are MIDI numbers, windows half widths in seconds. Plain value,
// copied, edited and committed whole through the kernel; GUI thread.

class CArchive;

class CRecogSettings
{
public:
    int getNumDisplPitches() const { return m_nDisplPitchHigh - m_nDisplPitchLow + 1; }

    // All eight members equal (doubles with ==, so a NaN never equals).
    bool operator==(const CRecogSettings& o) const;
    bool operator!=(const CRecogSettings& o) const { return !(*this == o); }

    // Stored form, version 3: int32 version, int32 displayed low and high,
    // (version 3 on) int32 recognised low and high, (version 1 only) one
    // dropped byte, bool outlier correction, double discrete-pitch window,
    // double smoothing window, bool soft tolerance. Older records take the
    // recognised range from the displayed one. Reading starts from the
    // defaults; pitch ranges outside 0..127 or reversed and windows that are
    // negative or not finite mark the stream corrupt and leave the defaults.
    void serialize(CArchive& ar);

public:
    int m_nDisplPitchLow = 21;      // lowest displayed pitch
    int m_nDisplPitchHigh = 108;    // highest displayed pitch
    int m_nRecogPitchLow = 21;      // lowest recognised pitch
    int m_nRecogPitchHigh = 108;    // highest recognised pitch
    bool m_bOutlierCorr = true;     // outlier correction of the pitch curve
    double m_dDiscrPitchWin = 0.15; // half window (s) of the discrete pitch
    double m_dSmoothWin = 0.25;     // half window (s) of the smoothed pitch
    bool m_bSoftTol = true;         // short target tones get a wider tolerance
};
