#pragma once
// CRatingSettings: the tolerances of the document in cents, [0] free
// practice, [1] practice with a template, and the rating curve of a single
// deviation: the error is 0 at a perfect hit, 0.5 at the tolerance and 1
// from TOL_F times the tolerance on, linear in between. Plain value; GUI
// thread. The document stores the tolerances inline in its body.

#include <QCoreApplication>
#include <QString>

#include <vector>

class CArchive;
class CSongSample;

class CRatingSettings
{
    Q_DECLARE_TR_FUNCTIONS(CRatingSettings)

public:
    static constexpr double TOL_F = 1.5;          // the error reaches 1 at 1.5 x the tolerance
    static constexpr int MAX_TOL_CENT_SPEC = 200; // the largest tolerance offered with a template
    static constexpr int MAX_TOL_CENT_FREE = 50;  // the largest tolerance offered in free practice

    // Error of a deviation dDev >= 0 against a tolerance dTol > 0, both in
    // the same unit (semitones).
    static double getErrorRating(double dDev, double dTol);

    // Error of a deviation of dDif semitones (either sign) against the
    // tolerance of practice mode nMode widened by dSoftF.
    double difPitchToRating(double dDif, int nMode, double dSoftF) const;
    // Error of a free-practice sample: its smoothed pitch against its current
    // discrete pitch (deviation formed in single precision).
    double getSamRatingForModeFree(const CSongSample& sam) const;
    // Error of a sample against a target tone of MIDI pitch nTonePitch; -1
    // when nTonePitch is INT_MIN (no tone), the sample is not valid or its
    // current discrete pitch is not the tone's. pDev (may be null) receives
    // the signed deviation smoothed pitch - tone pitch, 0 when not rated.
    double getSamRatingForModeSpec(const CSongSample& sam, int nTonePitch, double dSoftF, double* pDev) const;

    static int getMaxTolCent(int nMode); // 200 with a template, 50 in free practice
    // The standard tolerances of a mode, widest first: 80 (template only), 50, 30, 20.
    static void getStdTolValues(std::vector<int>& out, int nMode);
    // Name of a standard tolerance (translated); empty for other values.
    static QString getStdTolName(int nCents);

    bool operator==(const CRatingSettings& o) const
    {
        return m_nTolCent[0] == o.m_nTolCent[0] && m_nTolCent[1] == o.m_nTolCent[1];
    }
    bool operator!=(const CRatingSettings& o) const { return !(*this == o); }

    // int32 version 1 (read and ignored), int32 tolerance of mode 0 and of
    // mode 1. Reading starts from the defaults; a tolerance below 1 cent
    // marks the stream corrupt and leaves the defaults.
    void serialize(CArchive& ar);

public:
    int m_nTolCent[2] = {20, 50}; // tolerance in cents per practice mode
};
