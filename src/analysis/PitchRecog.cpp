/*
 * Estimates level, pitch, overtone strength and harmonic amplitudes from one window of samples.
 * init builds the transform, both pitch grids and the work buffers; the size queries and analyze
 * report an error until it has run. analyze then drives the private steps in a fixed order: two
 * frames go into the spectrum, the spectrum feeds a coarse score, the coarse winner places the
 * fine grid, and the fine winner becomes the pitch whose harmonics are measured. Each step leaves
 * its result in members that the next one reads, and getOTProfile reads those members afterwards.
 */
#include "PitchRecog.h"

#include "EffFilter.h"
#include "Err.h"
#include "FilterWindow.h"
#include "FourierTransform.h"
#include "NumTools.h"
#include "PitchTools.h"
#include "SpecSample.h"
#include "ToneProfile.h"
#include "WavePool.h"
#include "WaveRealValuesCalc.h"
#include "WaveSpectrum.h"

#include <algorithm>
#include <cmath>

namespace {

// 12 log2 k: the pitch distance of harmonic k above its fundamental.
struct CHarmShifts
{
    // Indexed by the harmonic number itself: m_d[1] is 0, m_d[2] is 12, m_d[3] about 19.02. The
    // constructor leaves entry 0 alone, so loops over the table start at 1.
    double m_d[OT_COUNT + 1];
    CHarmShifts()
    {
        for (int k = 1; k <= OT_COUNT; ++k)
            m_d[k] = frqFactToPitchShift(k);
    }
};

const CHarmShifts& harmShifts()
{
    // Built on the first call and only read after that; buildOtValue1 is static and can need the
    // table before a recogniser exists.
    static const CHarmShifts s;
    return s;
}

} // namespace

// Constructor and destructor are defined here because the header only forward-declares several
// classes held by unique_ptr, and deleting them needs the complete types.
CPitchRecog::CPitchRecog() = default;
CPitchRecog::~CPitchRecog() = default;

void CPitchRecog::init(int nRate, double dMaxFrq, double dWindowDur, double dFrameOffset, double dStdPitchFrq,
                       int nLowTone, int nHighTone)
{
    if (nRate < 1)
        ERR("CPitchRecog::init - Invalid wave rate");
    if (dWindowDur < 0.0)
        ERR("CPitchRecog::init - Invalid FFT-window duration");
    if (dFrameOffset < 0.0)
        ERR("CPitchRecog::init - Invalid FFT-window offset");
    if (dStdPitchFrq <= 0.0)
        ERR("CPitchRecog::init - Invalid std-pitch-frq");
    if (nHighTone < nLowTone)
        ERR("CPitchRecog::init - Invalid pitch area");

    m_nRate = nRate;
    m_nFFTSize = calcNearestFFTSize(dWindowDur, nRate);
    m_nRedSize = m_nFFTSize;
    int t = 1; // decimation factor: lines above the needed band are dropped
    if (dMaxFrq > 0.0) {
        // Each pass halves the kept band while the halved rate stays whole and its upper limit
        // still reaches dMaxFrq. With 48000 Hz and dMaxFrq 5000 the limits tried are 12000, 6000
        // and 3000; the last is too low, so t ends at 4 and lines up to 6000 Hz remain.
        while (m_nRedSize != 2) {
            if (nRate % (2 * t) != 0)
                break;
            if (dMaxFrq > nRate * 0.5 / t * 0.5)
                break;
            m_nRedSize /= 2;
            t *= 2;
        }
    }
    // At least one sample, since the frame rate set below divides by the hop and the true
    // frequencies come from the phase advance between two distinct frames.
    m_nHop = std::max(1, RND(nRate * dFrameOffset));

    m_pWindow = std::make_unique<CFilterWindow>();
    m_pWindow->init(m_nFFTSize, 1, 2.0);
    m_pWindow->getValues(m_vWindow);
    m_pFFT = std::make_unique<CFourierTransform>(m_nFFTSize);

    m_pSpec = std::make_unique<CWaveSpectrum>();
    m_pSpec->setNumSamples(2);
    m_pSpec->setNumFrqs(m_nRedSize / 2 + 1);
    // Dividing rate and size by the same t keeps the line spacing: 48000 / 2048 and 12000 / 512
    // are both 23.4375 Hz. The loop above made nRate / t exact.
    m_pSpec->setFFTFrqs(nRate / t, m_nRedSize);
    m_pSpec->setSampleRate(double(nRate) / m_nHop);
    m_pSpec->setWaveRate(nRate / t);
    m_pSpec->setFFTMode(true);
    m_pSpec->setWindowType(1, 2.0);
    m_pSpec->setPhasePoint(m_nFFTSize * 0.5 / nRate);

    m_pRealValues = std::make_unique<CWaveRealValuesCalc>();
    m_pRealValues->init(m_pSpec.get(), std::vector<double>{0.0});

    m_dStdPitchFrq = dStdPitchFrq;
    m_nLowTone = nLowTone;
    m_nHighTone = nHighTone;
    m_nMaxExtPitch = calcMaxExtOTPitch(nHighTone);
    m_dLineAmplF = 7.5;
    m_nCoarsePerTone = 3;
    m_nToneProfSmooth = 2;
    m_dOctaveThr = 0.8;
    m_nFinePerTone = 50;
    m_nFineFilterSize = 20;
    m_dFineFilterBase = 1.1;
    m_nFineCount = RND(50.0) + m_nFineFilterSize;

    m_pWeights = std::make_unique<COTStruct>();
    // Index k holds harmonic k + 1, so even k are the odd harmonics. Equal energy in all 16 gives
    // 8 - 72 = -64, which the scoring clips to 0; a point scores only if its even harmonics
    // outweigh the odd ones ninefold.
    for (int k = 0; k < OT_COUNT; ++k)
        (*m_pWeights)[k] = k % 2 == 0 ? -9.0 : 1.0;

    m_pCoarse = std::make_unique<COTProfileFormat>();
    m_pCoarse->initExtToneScala(nLowTone - 12, nHighTone - 12, m_nMaxExtPitch - 12, m_nCoarsePerTone, dStdPitchFrq);
    m_vOTProfile.assign(m_pCoarse->getNumBase(), COTStruct());
    m_vCoarseScore.assign(m_pCoarse->getNumBase(), 0.0);
    m_vToneProfile.assign(m_pCoarse->getNumExt(), 0.0);

    const double dFineStep = 1.0 / m_nFinePerTone;
    m_pFine = std::make_unique<COTProfileFormat>();
    // A provisional place in the middle of the range; analyze moves the grid before it fills the
    // rows.
    m_pFine->initDirect((nLowTone + nHighTone) * 0.5 - 12 - m_nFineCount * 0.5 * dFineStep, dFineStep, m_nFineCount,
                        m_nFineCount, dStdPitchFrq);
    setDim2(m_vvFineRows, 0, 0, 0.0);
    setDim2(m_vvFineRows, OT_COUNT, m_nFineCount, 0.0);
    m_vFineScore.assign(m_nFineCount, 0.0);
    m_vRowCopy.assign(m_nFineCount, 0.0);

    m_pFineFilter = std::make_unique<CEffFilter>();
    m_pFineFilter->init(m_nFineCount, m_nFineFilterSize, m_dFineFilterBase, false);

    m_vFFTBuf.assign(m_nFFTSize, std::complex<double>());
    m_bInit = true;
}

void CPitchRecog::checkInit(const char* pszFunc) const
{
    if (!m_bInit)
        ERR(QString("CPitchRecog::%1 - Not init").arg(pszFunc));
}

int CPitchRecog::getWaveSize() const
{
    checkInit("getWaveSize");
    // The second frame starts one hop after the first, so it ends that much later.
    return m_nFFTSize + m_nHop;
}

double CPitchRecog::getAnalyzeOffset() const
{
    checkInit("getAnalyzeOffset");
    // With an FFT size of 2048, a hop of 480 and 48000 Hz this is 1264 / 48000, about 26.3 ms
    // after the first sample read.
    return getWaveSize() * 0.5 / m_nRate;
}

void CPitchRecog::transformFrames(const CWavePool& pool, int nStart)
{
    const int n = m_nFFTSize;
    for (int f = 0; f < 2; ++f) {
        const float* pS = pool.m_vValues.data() + nStart + f * m_nHop;
        double dSum = 0.0;
        for (int k = 0; k < n; ++k)
            dSum += pS[k];
        // Each frame loses its own mean before windowing; otherwise the window would spread a
        // constant offset into the lowest lines.
        const double m = dSum / n;
        for (int k = 0; k < n; ++k)
            m_vFFTBuf[k] = std::complex<double>((pS[k] - m) * m_vWindow[k], 0.0);
        m_pFFT->calcFFT(m_vFFTBuf);
        m_pSpec->fillFromFFT(m_pSpec->getSample(f), m_vFFTBuf, m_nRedSize);
    }
    // Needs both frames filled, so it follows the loop. buildOtValue1 later adds these offsets to
    // the nominal line frequencies.
    m_pSpec->calcRealFrqOffsets(0);
}

// First index of the largest score; -1 only when no score is a number.
static int firstMax(const std::vector<double>& v, int nFrom, int nTo)
{
    // Scores are clipped at 0, so starting below 0 lets an all-zero range still yield its first
    // index. The strict comparison keeps the lower index on a tie.
    int nBest = -1;
    double dBest = -1.0;
    for (int i = nFrom; i < nTo; ++i)
        if (v[i] > dBest) {
            dBest = v[i];
            nBest = i;
        }
    return nBest;
}

int CPitchRecog::findCoarseMax() const
{
    return firstMax(m_vCoarseScore, 0, int(m_vCoarseScore.size()));
}

// Moves the coarse winner o to its k-th harmonic when that harmonic group
// holds at least the threshold share of the candidate's harmonics 1 .. 8.
int CPitchRecog::octaveCheck(int o) const
{
    // Structure index 2 i - 1 is harmonic 2 i of the grid point, because the grid stands an octave
    // below the candidate.
    const COTStruct& ot = m_vOTProfile[o];
    double h[9]; // h[i]: harmonic i of the candidate = harmonic 2 i of the grid point
    double s = 0.0;
    for (int i = 1; i <= 8; ++i) {
        h[i] = ot[2 * i - 1];
        s += h[i];
    }
    const double thr = m_dOctaveThr * s;
    const struct
    {
        int k;
        double sum;
    } tests[] = {
        {8, h[8]}, {7, h[7]}, {6, h[6]}, {5, h[5]}, {4, h[4] + h[8]}, {3, h[3] + h[6]}, {2, h[2] + h[4] + h[6] + h[8]},
    };
    // Higher k come first because their groups are contained in lower ones: energy only in h[8]
    // would also pass for 4 and 2. With h[1] = 0.1, h[2] = 0.5, h[4] = 0.4 the threshold is 0.8; k
    // = 4 reaches 0.4 and fails, k = 2 reaches 0.9 and moves the winner up an octave. A target
    // past the last base point is passed over.
    for (const auto& t : tests) {
        const int e = o + m_pCoarse->getOtShift(t.k);
        if (e < m_pCoarse->getNumBase() && t.sum >= thr)
            return e;
    }
    return o;
}

int CPitchRecog::findFineMax() const
{
    // Only points whose pitch lies strictly inside low - 0.5 .. high + 0.5.
    int nBest = -1;
    double dBest = -1.0;
    for (int i = 0; i < m_nFineCount; ++i) {
        // The fine grid reaches 0.7 semitone to either side of its centre, so near the ends of the
        // range it sticks out. Around a centre of 108 with high tone 108, points from 108.5 up are
        // skipped, and the result still rounds to a tone in the range.
        const double p = m_pFine->getMidPitch(i) + 12.0;
        if (p <= m_nLowTone - 0.5 || p >= m_nHighTone + 0.5)
            continue;
        if (m_vFineScore[i] > dBest) {
            dBest = m_vFineScore[i];
            nBest = i;
        }
    }
    return nBest;
}

void CPitchRecog::analyze(CWavePool* pPool, int nStart, double& dLevel, double& dStrength, double& dPitch,
                          int nOtFrqLimit, std::vector<float>* pOtAmpl)
{
    checkInit("analyze");
    if (pPool->getRate() != m_nRate)
        ERR("CPitchRecog::analyze - Invalid pool sample rate");
    if (pPool->getSize() < nStart + getWaveSize())
        ERR("CPitchRecog::analyze - Pool size too small");

    transformFrames(*pPool, nStart);
    CSpecSample& frame = m_pSpec->getSample(0);
    // The level covers the samples of both frames, while the lines used below are those of the
    // first frame only.
    dLevel = pPool->getRMS(nStart, nStart + getWaveSize() - 1);

    // Coarse stage.
    getToneProfileFromSpectrum(m_pSpec.get(), frame, *m_pCoarse, m_vToneProfile);
    smoothToneProfile(m_vToneProfile, m_nToneProfSmooth, 1, 2.0);
    getOTProfileFromToneProfile(*m_pCoarse, m_vToneProfile, m_vOTProfile);
    for (size_t j = 0; j < m_vOTProfile.size(); ++j)
        m_vCoarseScore[j] = std::max(0.0, m_vOTProfile[j] * *m_pWeights);
    const int o = findCoarseMax();

    int h = -1;
    if (o >= 0) {
        // Fine stage around the (octave-checked) coarse result.
        const int e = octaveCheck(o);
        configOtFormat1(m_pCoarse->getMidPitch(e));
        buildOtValue1(m_pSpec.get(), frame, *m_pFine, m_dLineAmplF, m_vvFineRows);
        for (std::vector<double>& vRow : m_vvFineRows) {
            // The filter writes its result back into the row, so it reads from a copy.
            m_vRowCopy = vRow;
            m_pFineFilter->filter(m_vRowCopy, vRow);
        }
        for (int i = 0; i < m_nFineCount; ++i) {
            double s = 0.0;
            for (int k = 0; k < OT_COUNT; ++k)
                s += (*m_pWeights)[k] * m_vvFineRows[k][i];
            m_vFineScore[i] = std::max(0.0, s);
        }
        h = findFineMax();
    }

    if (h < 0) {
        // Only reachable with non-finite samples: a defined, in-range result.
        dStrength = 0.0;
        dPitch = m_nLowTone;
    } else {
        dPitch = m_pFine->getMidPitch(h) + 12.0;
        // Unlike the score, this weights the squared rows. Even harmonics of 3 and 4 give sqrt(9 +
        // 16) = 5; an odd one of 1 takes off 9 and leaves 4. The sum can turn negative, hence the
        // clip before the root.
        double s = 0.0;
        for (int k = 0; k < OT_COUNT; ++k)
            s += (*m_pWeights)[k] * m_vvFineRows[k][h] * m_vvFineRows[k][h];
        dStrength = std::sqrt(std::max(0.0, s));
    }

    if (pOtAmpl) {
        if (nOtFrqLimit == 0)
            pOtAmpl->clear();
        else
            calcOtAmpl(dPitch, nOtFrqLimit, *pOtAmpl);
    }
}

// Groups the lines by the harmonic of the pitch that they lie nearest to and
// measures each group as one sinusoid at the middle of the window.
void CPitchRecog::calcOtAmpl(double dPitch, int nOtFrqLimit, std::vector<float>& vOut)
{
    const double f0 = pitchToFrq(m_dStdPitchFrq, dPitch);
    int nLast, n;
    if (nOtFrqLimit > 0) {
        nLast = m_pSpec->getNearestFrqInd(nOtFrqLimit);
        // Rounded down: at 440 Hz a limit of 5000 gives 11 harmonics. A limit below the pitch
        // gives none and an empty vector.
        n = int(std::min(double(nOtFrqLimit), m_pSpec->getMaxFrq()) / f0);
    } else {
        nLast = m_pSpec->getNumFrqs() - 1;
        n = -nOtFrqLimit;
    }
    m_vGroupFirst.assign(n, -1);
    m_vGroupLast.assign(n, 0);
    for (int l = 1; l <= nLast; ++l) {
        // Harmonic 1 of 440 Hz collects the lines from about 220 to 660 Hz. Line frequencies
        // ascend, so each group is one unbroken run and the first k above n ends the search.
        const int k = RND(m_pSpec->getFrq(l) / f0);
        if (k < 1)
            continue;
        if (k > n)
            break;
        if (m_vGroupFirst[k - 1] < 0)
            m_vGroupFirst[k - 1] = l;
        m_vGroupLast[k - 1] = l;
    }
    vOut.assign(n, 0.0f);
    CSpecSample& frame = m_pSpec->getSample(0);
    for (int k = 0; k < n; ++k) {
        // No line fell to this harmonic, for example because it lies above the spectrum when a
        // fixed number was asked for; its amplitude stays 0.
        if (m_vGroupFirst[k] < 0)
            continue;
        double dAmpl = 0.0;
        m_pRealValues->calcRealValues(frame, m_vGroupFirst[k], m_vGroupLast[k], 0, &dAmpl, nullptr, nullptr);
        vOut[k] = float(dAmpl);
    }
}

void CPitchRecog::buildOtValue1(CWaveSpectrum* pSpec, CSpecSample& frame, COTProfileFormat& format, double dFactor,
                                std::vector<std::vector<double>>& vvRows)
{
    for (std::vector<double>& vRow : vvRows)
        std::fill(vRow.begin(), vRow.end(), 0.0);
    const CHarmShifts& shifts = harmShifts();
    const double dStd = format.getStdPitchFrq();
    // No pitch at or below the grid's lower edge, nor a step beyond its upper
    // edge, maps to a base point; most harmonics of most lines miss the
    // narrow fine grid, and these tests spare them the index computation.
    const double dLow = format.getBasePitch();
    const double dHigh = dLow + (format.getNumBase() + 1) * format.getStep();
    // A line adds to some row only when its pitch lies within dLow .. dHigh
    // above one of the harmonic shifts. These bands, as frequencies widened
    // by a relative 1e-9 (far more than the rounding of the logarithm), let
    // the many lines outside them skip the logarithm; the lines inside take
    // the path below unchanged.
    double dBandLo[OT_COUNT], dBandHi[OT_COUNT];
    for (int k = 1; k <= OT_COUNT; ++k) {
        dBandLo[k - 1] = pitchToFrq(dStd, dLow + shifts.m_d[k]) * (1.0 - 1e-9);
        dBandHi[k - 1] = pitchToFrq(dStd, dHigh + shifts.m_d[k]) * (1.0 + 1e-9);
    }
    const int nLines = frame.getSize();
    for (int l = 0; l < nLines; ++l) {
        const CFrqPhase& line = frame[l];
        const double a = line.getAmpl();
        const double f = pSpec->getFrq(l);
        if (a == 0.0 || f == 0.0)
            continue;
        // The frame's frequency offsets must have been calculated before this call.
        const double F = f + line.getFrqOffset();
        if (!(F > dBandLo[0] && F < dBandHi[OT_COUNT - 1]))
            continue; // (the bands ascend)
        bool bInBand = false;
        for (int k = 0; k < OT_COUNT && F > dBandLo[k]; ++k)
            if (F < dBandHi[k]) {
                bInBand = true;
                break;
            }
        if (!bInBand)
            continue;
        const double p = frqToPitch(dStd, F);
        if (p <= dLow)
            continue; // so are all its harmonic positions
        // A line at 440 Hz (pitch 69) adds to row 0 at grid pitch 69, to row 1 at 57 and to row 2
        // at about 49.98, as far as the grid holds those pitches. A sung 69 is therefore found at
        // grid pitch 57.
        for (int k = 1; k <= OT_COUNT; ++k) {
            const double q = p - shifts.m_d[k];
            if (q <= dLow)
                break; // further harmonics lie lower still
            // Still above the grid; a higher harmonic number may bring the position down into it.
            if (q >= dHigh)
                continue;
            const int i = format.getBasePitchInd(q, true);
            if (i >= 0)
                vvRows[k - 1][i] += dFactor * a;
        }
    }
}

void CPitchRecog::configOtFormat1(double dPitch)
{
    const double dStep = 1.0 / m_nFinePerTone;
    // The pitch is on the grid's scale, an octave below the reported one: 57 gives points between
    // 56.3 and 57.7. Rows and scores are not touched, so after a call from outside they still
    // belong to the previous position.
    m_pFine->initDirect(dPitch - m_nFineCount * 0.5 * dStep, dStep, m_nFineCount, m_nFineCount, m_dStdPitchFrq);
}

COTProfileFormat* CPitchRecog::getOTFormat(int nFine)
{
    // The recogniser keeps ownership; a further init replaces both grids, so a pointer fetched
    // earlier must not be used after it.
    return nFine == 0 ? m_pCoarse.get() : m_pFine.get();
}

void CPitchRecog::getOTProfile(int nFine, bool bScaled, std::vector<COTStruct>& vOut)
{
    const std::vector<double>* pScore;
    if (nFine == 0) {
        vOut = m_vOTProfile;
        pScore = &m_vCoarseScore;
    } else {
        vOut.assign(m_nFineCount, COTStruct());
        // The fine rows are stored by harmonic, the output by grid point, so the indices swap. The
        // values are those left by the filter.
        for (int i = 0; i < m_nFineCount; ++i)
            for (int k = 0; k < OT_COUNT; ++k)
                vOut[i][k] = m_vvFineRows[k][i];
        pScore = &m_vFineScore;
    }
    if (!bScaled)
        return;
    for (size_t i = 0; i < vOut.size(); ++i) {
        // A structure of length 5 with score 2 is multiplied by 0.4. A score clipped to 0 blanks
        // the structure, and one of length 0 is left as it is to avoid dividing by zero.
        const double l = abs(vOut[i]);
        if (l > 0.0)
            vOut[i].mult((*pScore)[i] / l);
    }
}
