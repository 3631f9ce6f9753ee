/*
 * Maps pitches to points of an evenly spaced grid and finds the harmonics of a point by adding
 * fixed index offsets. This works because a frequency ratio is a constant pitch distance, so the
 * offsets depend on the step alone. The init methods set the grid and keep the offsets matching
 * its step; the index methods share gridPos, and the harmonic readers use the offsets on a
 * caller's profile.
 */
#include "OTProfileFormat.h"

#include "Err.h"
#include "NumTools.h"
#include "PitchTools.h"

#include <algorithm>
#include <cmath>

COTProfileFormat::COTProfileFormat()
    : m_dBasePitch(60.0)
    , m_dStep(1.0)
    , m_nNumBase(1)
    , m_nNumExt(1)
    , m_dStdPitchFrq(440.0)
{
    updateShiftValues();
}

void COTProfileFormat::initDirect(double dBasePitch, double dStep, int nBase, int nExt, double dStdPitchFrq)
{
    if (dStep <= 0.0)
        ERR("COTProfileFormat::initDirect - Invalid pitch step");
    if (nBase < 1)
        ERR("COTProfileFormat::initDirect - Invalid number base pitches");
    if (nExt < nBase)
        ERR("COTProfileFormat::initDirect - Invalid number ext pitches");
    if (dStdPitchFrq <= 0.0)
        ERR("COTProfileFormat::initDirect - Invalid std-pitch-frequency");
    // Compared before m_dStep is overwritten; otherwise a new step would keep the old offsets.
    const bool bNewStep = dStep != m_dStep;
    m_dBasePitch = dBasePitch;
    m_dStep = dStep;
    m_nNumBase = nBase;
    m_nNumExt = nExt;
    m_dStdPitchFrq = dStdPitchFrq;
    if (bNewStep)
        updateShiftValues();
}

void COTProfileFormat::initToneScala(int nLow, int nHigh, int nPerTone, double dStdPitchFrq)
{
    if (nHigh < nLow)
        ERR("COTProfileFormat::initToneScala - Invalid pitch area");
    if (nPerTone <= 0)
        ERR("COTProfileFormat::initToneScala - Invalid pitches-per-tone-value");
    if (dStdPitchFrq <= 0.0)
        ERR("COTProfileFormat::initToneScala - Invalid std-pitch-frequency");
    initExtToneScala(nLow, nHigh, nHigh, nPerTone, dStdPitchFrq);
}

void COTProfileFormat::initExtToneScala(int nLow, int nHigh, int nExtHigh, int nPerTone, double dStdPitchFrq)
{
    if (nHigh < nLow || nExtHigh < nHigh)
        ERR("COTProfileFormat::initExtToneScala - Invalid pitch area");
    if (nPerTone < 1)
        ERR("COTProfileFormat::initExtToneScala - Invalid pitches-per-tone-value");
    if (dStdPitchFrq <= 0.0)
        ERR("COTProfileFormat::initExtToneScala - Invalid std-pitch-frequency");
    // Half a semitone lower, so each tone lies in the middle of its points. Tones 60 to 61 with 2
    // points per tone give base 59.5, step 0.5 and 4 base points.
    m_dBasePitch = nLow - 0.5;
    m_dStep = 1.0 / nPerTone;
    m_nNumBase = (nHigh - nLow + 1) * nPerTone;
    m_nNumExt = (nExtHigh - nLow + 1) * nPerTone;
    m_dStdPitchFrq = dStdPitchFrq;
    updateShiftValues();
}

void COTProfileFormat::updateShiftValues()
{
    for (int k = 1; k <= OT_COUNT; ++k) {
        // Harmonic 2 lies 12 semitones up, which at step 0.5 is 24 points. The fine offset is
        // rounded from the unrounded shift, so it does not inherit the coarse rounding error.
        const double dShift = frqFactToPitchShift(k) / m_dStep;
        m_nOtShift[k - 1] = RND(dShift);
        m_nOtShiftFine[k - 1] = RND(dShift * 1001.0);
    }
}

double COTProfileFormat::gridPos(double dPitch) const
{
    // A line at or below 0 Hz has the pitch NaN or -infinity; it and pitches
    // far off the grid stay at a distance that still rounds to an int.
    constexpr double FAR_POINTS = 1e6;
    // Taking off half a point puts whole numbers at point middles. With base 59.5 and step 0.5,
    // pitch 60.3 gives 1.1 and so point 1.
    const double x = (dPitch - m_dBasePitch) / m_dStep - 0.5;
    if (std::isnan(x))
        return -1.0;
    return std::clamp(x, -FAR_POINTS, FAR_POINTS);
}

int COTProfileFormat::nearestInd(double dPitch) const
{
    return RND(gridPos(dPitch));
}

int COTProfileFormat::getBasePitchInd(double dPitch, bool bRangeCheck) const
{
    const int i = nearestInd(dPitch);
    if (bRangeCheck && (i < 0 || i >= m_nNumBase))
        return -1;
    return i;
}

int COTProfileFormat::getExtPitchInd(double dPitch, bool bRangeCheck) const
{
    const int i = nearestInd(dPitch);
    if (bRangeCheck && (i < 0 || i >= m_nNumExt))
        return -1;
    return i;
}

int COTProfileFormat::getPitchSubInd(double dPitch) const
{
    // The middle of point i becomes 1001 i + 500, so a point spans 1001 sub-positions. The limit
    // in gridPos keeps the product near 1e9, within a 32-bit int.
    return RND(gridPos(dPitch) * 1001.0) + 500;
}

void COTProfileFormat::getOTStruct(const std::vector<double>& vProfile, int i, COTStruct& out) const
{
    for (int k = 0; k < OT_COUNT; ++k)
        out[k] = getOTAmpl(vProfile, i, k);
}

double COTProfileFormat::getOTAmpl(const std::vector<double>& vProfile, int i, int nOtInd) const
{
    // nOtInd counts from 0, so 0 reads point i itself. Upper harmonics may run past the profile's
    // end and then count as silent.
    const int j = i + m_nOtShift[nOtInd];
    return j >= 0 && j < (int)vProfile.size() ? vProfile[j] : 0.0;
}

int calcMaxExtOTPitch(int nHigh)
{
    return nHigh + RND(frqFactToPitchShift(16.0)) + 2;
}
