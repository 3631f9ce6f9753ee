#pragma once
// How a recorded pitch curve follows a sung melody whose place in the
// recording is known only roughly (a sound server adds a delay of its own):
// the shift that puts the most voiced samples within 50 cents of their tone,
// and the counts at that shift. The curve compared is the corrected pitch
// that the views draw.

#include "SongSample.h"

#include <cmath>
#include <functional>
#include <vector>

struct CCurveFollow
{
    double m_dShift = 0.0; // s after the expected place
    int m_nMelody = 0;     // samples that lie on a tone
    int m_nVoiced = 0;     // of these, the valid ones
    int m_nWithin = 0;     // of these, those within 50 cents
    // The voiced samples that the analysis made from the sound, and those
    // within 50 cents: the others it made up for steps it skipped, between
    // its neighbours (a busy machine holds the analysis back).
    int m_nAnalysed = 0, m_nAnalysedWithin = 0;
};

// pitchAt(t): the sung pitch (MIDI number, fractional) t seconds after the
// take's start, or below 0 where no tone is to be compared. The take is
// expected to start dExpected seconds into the recording; shifts from dMin
// to dMax are tried in steps of 10 ms.
inline CCurveFollow followCurve(const std::vector<CSongSample>& samples, double dExpected, double dMin, double dMax,
                                const std::function<double(double)>& pitchAt)
{
    const int n = int(samples.size());
    auto countAt = [&](double dShift, CCurveFollow& f) {
        f = CCurveFollow();
        f.m_dShift = dShift;
        for (int i = 0; i < n; ++i) {
            const double dPitch = pitchAt((i + 0.5) / 100.0 - dExpected - dShift);
            if (dPitch < 0)
                continue;
            ++f.m_nMelody;
            const CSongSample& s = samples[size_t(i)];
            if (!s.m_bValid)
                continue;
            ++f.m_nVoiced;
            const bool bWithin = std::fabs(s.m_fCorrPitch - dPitch) <= 0.5;
            f.m_nWithin += bWithin;
            if (!s.m_bInterpolated) {
                ++f.m_nAnalysed;
                f.m_nAnalysedWithin += bWithin;
            }
        }
    };
    CCurveFollow best, f;
    best.m_nWithin = -1;
    for (int k = 0; dMin + k * 0.01 <= dMax + 1e-9; ++k) {
        countAt(dMin + k * 0.01, f);
        if (f.m_nWithin > best.m_nWithin)
            best = f;
    }
    return best;
}
