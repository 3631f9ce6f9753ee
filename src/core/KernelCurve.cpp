// Post-processing of a recording's pitch curve: corrected pitch and valid
// flag, validity at jumps, discrete pitch, smoothed pitch; and the
// conversions between time, sample index, pitch, frequency and staff line.

#include "Kernel.h"

#include "CurveSamples.h"
#include "FilterWindow.h"
#include "MusicClef.h"
#include "NumTools.h"
#include "PitchCorrector.h"
#include "PitchTools.h"
#include "SongDoc.h"
#include "StaffPitch.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int CORR_HALF_WIN = 10; // step 1, centred; left-side mode twice that
// The allowed range of a corrected pitch.
constexpr double PITCH_LOW = CSongRecording::PITCH_LOW;
constexpr double PITCH_HIGH = CSongRecording::PITCH_HIGH;
constexpr double MAX_VALID_JUMP = 2.5; // step 2, semitones
constexpr int DISCR_LOW = 21, DISCR_HIGH = 108;
constexpr double SM_BAND = 1.5;        // step 4, around a sample's own discrete pitch
constexpr double SM_GAUSS_PARAM = 1.5; // standard deviations at the window's ends
// The windows come from the document, which a project file fills: beyond
// this a window would only cost memory and time.
constexpr double MAX_WIN_SECS = 10.0;

// The two smoothing windows of the run, rebuilt only on a size change.
CFilterWindow& smoothWindow(bool bLeftSide)
{
    static CFilterWindow s_win[2];
    return s_win[bLeftSide ? 1 : 0];
}

int winSecsToSamples(double dSecs)
{
    if (!(dSecs > 0.0))
        return 0;
    return RND(std::min(dSecs, MAX_WIN_SECS) * 100.0);
}

int clampIndex(int i, int n)
{
    return i < 0 ? 0 : (i >= n ? n - 1 : i);
}

} // namespace

CSongRecording* CKernel::getCurveRec(int& nMode, int& nRec, int& n) const
{
    return curveRecording(*m_pDoc, nMode, nRec, n);
}

void CKernel::calcSongSampleCorrPitch(int nSample, bool bLeftSide, int nMode, int nRec)
{
    int n = 0;
    CSongRecording* pRec = getCurveRec(nMode, nRec, n);
    if (!pRec)
        return;
    std::vector<CSongSample>& v = pRec->m_vSongSamples;
    const int c = clampIndex(nSample, n);
    CSongSample& s = v[size_t(c)];
    // What the octave shift moves out of the recognisable range is left out
    // of the curve while the shift keeps it there.
    if (!pRec->isHeard(s)) {
        s.m_bValid = false;
        return;
    }
    if (!m_pDoc->m_recogSett.m_bOutlierCorr) {
        s.m_bValid = true;
        s.m_fCorrPitch = float(pRec->getShiftedPitch(s.m_fPitch));
        return;
    }
    const int i0 = std::max(0, c - (bLeftSide ? 2 * CORR_HALF_WIN : CORR_HALF_WIN));
    const int i1 = bLeftSide ? c : std::min(c + CORR_HALF_WIN, n - 1);
    m_vCorrPitches.clear();
    int nPos = 0;
    for (int j = i0; j <= i1; ++j) {
        const CSongSample& sj = v[size_t(j)];
        if (!pRec->isHeard(sj))
            continue;
        if (j == c)
            nPos = int(m_vCorrPitches.size());
        m_vCorrPitches.push_back(pRec->getShiftedPitch(sj.m_fPitch));
    }
    double dOut = m_vCorrPitches[size_t(nPos)];
    m_pPitchCorrector->correct(m_vCorrPitches, nPos, PITCH_LOW, PITCH_HIGH, 1, dOut);
    s.m_bValid = true;
    s.m_fCorrPitch = float(dOut);
}

void CKernel::calcSongSamplePostprocValid(int nSample, bool bLeftSide, int nMode, int nRec)
{
    int n = 0;
    CSongRecording* pRec = getCurveRec(nMode, nRec, n);
    if (!pRec)
        return;
    std::vector<CSongSample>& v = pRec->m_vSongSamples;
    const int c = clampIndex(nSample, n);
    CSongSample& s = v[size_t(c)];
    if (!s.m_bValid)
        return;
    // A sample that jumps away from a valid neighbour is not part of the
    // curve: at a real jump the last sample before it goes.
    auto jumps = [&](int j) {
        const CSongSample& o = v[size_t(j)];
        return o.m_bValid && std::fabs(double(o.m_fCorrPitch) - double(s.m_fCorrPitch)) > MAX_VALID_JUMP;
    };
    if ((c > 0 && jumps(c - 1)) || (!bLeftSide && c < n - 1 && jumps(c + 1)))
        s.m_bValid = false;
}

void CKernel::calcSongSampleDiscrPitch(int nSample, bool bLeftSide, int nMode, int nRec)
{
    int n = 0;
    CSongRecording* pRec = getCurveRec(nMode, nRec, n);
    if (!pRec)
        return;
    std::vector<CSongSample>& v = pRec->m_vSongSamples;
    const int c = clampIndex(nSample, n);
    CSongSample& s = v[size_t(c)];
    if (!s.m_bValid)
        return;
    const int w = getSongDiscrPitchWindSize();
    const int i0 = std::max(0, c - (bLeftSide ? 2 * w : w));
    const int i1 = bLeftSide ? c : std::min(c + w, n - 1);
    int nCounts[DISCR_HIGH - DISCR_LOW + 1] = {};
    int nLo = DISCR_HIGH - DISCR_LOW, nHi = 0; // the counters in use
    for (int j = i0; j <= i1; ++j) {
        const CSongSample& sj = v[size_t(j)];
        if (!sj.m_bValid)
            continue;
        // Limited before rounding, so that no value (not even NaN from a
        // damaged file) leaves the counters.
        double p = sj.m_fCorrPitch;
        p = p >= DISCR_LOW ? std::min(p, double(DISCR_HIGH)) : double(DISCR_LOW);
        const int k = int(p + 0.5) - DISCR_LOW; // positive: rounds half away from zero
        ++nCounts[k];
        nLo = std::min(nLo, k);
        nHi = std::max(nHi, k);
    }
    int nBest = nLo;
    for (int i = nLo + 1; i <= nHi; ++i) {
        if (nCounts[i] > nCounts[nBest])
            nBest = i; // equal counts: the lower semitone stays
    }
    s.m_nDiscrPitch = short(DISCR_LOW + nBest);
    s.m_nCurrDiscrPitch = s.m_nDiscrPitch;
    if (nMode == CSongDoc::MODE_SPEC && c < int(m_pDoc->m_vSongSampleSpTone.size())) {
        bool bCentral = false;
        const int nTone = m_pDoc->getSpToneFromSongSampleIndex(c, &bCentral);
        if (nTone >= 0 && bCentral)
            s.m_nCurrDiscrPitch = short(m_pDoc->m_vSpTonePitch[size_t(nTone)]);
    }
}

void CKernel::calcSongSampleSmPitch(int nSample, bool bLeftSide, int nMode, int nRec)
{
    int n = 0;
    CSongRecording* pRec = getCurveRec(nMode, nRec, n);
    if (!pRec)
        return;
    std::vector<CSongSample>& v = pRec->m_vSongSamples;
    const int c = clampIndex(nSample, n);
    CSongSample& s = v[size_t(c)];
    if (!s.m_bValid)
        return;
    const int w = getSongSmPitchWindSize();
    const int d = bLeftSide ? 2 * w : w;
    const int i0 = std::max(0, c - d);
    const int i1 = bLeftSide ? c : std::min(c + d, n - 1);
    CFilterWindow& win = smoothWindow(bLeftSide);
    if (win.getSize() != 2 * d + 1)
        win.init(2 * d + 1, CFilterWindow::GAUSS, SM_GAUSS_PARAM);
    const short nGroup = s.m_nCurrDiscrPitch;
    double dSum = 0.0, dWeights = 0.0;
    for (int j = i0; j <= i1; ++j) {
        const CSongSample& sj = v[size_t(j)];
        if (!sj.m_bValid || sj.m_nCurrDiscrPitch != nGroup)
            continue;
        const double dOwn = sj.m_nDiscrPitch;
        const double dVal = std::max(dOwn - SM_BAND, std::min(dOwn + SM_BAND, double(sj.m_fCorrPitch)));
        const double dW = win[j - c + d];
        dSum += dW * dVal;
        dWeights += dW;
    }
    if (dWeights > 0.0)
        s.m_fSmPitch = float(dSum / dWeights);
}

void CKernel::calcSongSampleAll(int nMode, int nRec)
{
    int n = 0;
    if (!getCurveRec(nMode, nRec, n))
        return;
    for (int i = 0; i < n; ++i)
        calcSongSampleCorrPitch(i, false, nMode, nRec);
    for (int i = 0; i < n; ++i)
        calcSongSamplePostprocValid(i, false, nMode, nRec);
    for (int i = 0; i < n; ++i)
        calcSongSampleDiscrPitch(i, false, nMode, nRec);
    for (int i = 0; i < n; ++i)
        calcSongSampleSmPitch(i, false, nMode, nRec);
}

int CKernel::getSongDiscrPitchWindSize() const
{
    return winSecsToSamples(m_pDoc->m_recogSett.m_dDiscrPitchWin);
}

int CKernel::getSongSmPitchWindSize() const
{
    return winSecsToSamples(m_pDoc->m_recogSett.m_dSmoothWin);
}

int CKernel::timeToSongSampleInd(double dTime) const
{
    return curveSampleIndex(*m_pDoc, dTime);
}

int CKernel::timeToRecordSampleInd(double dTime) const
{
    const int m = m_pDoc->m_nNumRecordSamples[m_pDoc->m_nPractMode];
    const double x = dTime * 22050.0;
    if (m <= 0 || !(x > 0.0))
        return 0;
    return x >= m - 1 ? m - 1 : int(x);
}

void CKernel::getInterpolSongSample(double dTime, CSongSample& out, bool bWithOtAmpl, int nMode, int nRec) const
{
    int n = 0;
    const CSongRecording* pRec = getCurveRec(nMode, nRec, n);
    if (pRec)
        interpolCurveSample(*pRec, n, dTime, out, bWithOtAmpl);
}

double CKernel::pitchToFrq(double dPitch) const
{
    return ::pitchToFrq(m_pDoc->m_dStdPitchFrq, dPitch);
}

double CKernel::frqToPitch(double dFrq) const
{
    return ::frqToPitch(m_pDoc->m_dStdPitchFrq, dFrq);
}

double CKernel::linePosToPitch(int nLinePos) const
{
    return staffLinePitch(*m_pDoc, nLinePos);
}
