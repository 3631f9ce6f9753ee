#include "WaveSpectrum.h"

#include "Err.h"
#include "NumTools.h"
#include "WaveSpecScratch.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

CUniThreadObj<CWaveSpec_calcRealFrqOffsetsLine_uniCont>& waveSpecUni1()
{
    static CUniThreadObj<CWaveSpec_calcRealFrqOffsetsLine_uniCont> s_uni(60);
    return s_uni;
}

CUniThreadObj<CWaveSpec_splitAmplInGroups_uniCont>& waveSpecUni2()
{
    static CUniThreadObj<CWaveSpec_splitAmplInGroups_uniCont> s_uni(60);
    return s_uni;
}

namespace {
// Construct both caches while the program loads, on the main thread.
[[maybe_unused]] const bool s_bCachesMade = (waveSpecUni1(), waveSpecUni2(), true);
} // namespace

CWaveSpectrum::CWaveSpectrum()
{
    m_vFrqs.resize(size_t(m_nNumFrqs));
    for (int i = 0; i < m_nNumFrqs; ++i)
        m_vFrqs[size_t(i)] = i * 10.0;
    m_vEffFrqLineMults.assign(size_t(m_nNumFrqs), 1);
    CSpecSample frame;
    frame.setSize(m_nNumFrqs);
    m_vSamples.assign(size_t(m_nNumSamples), frame);
    updatePh0Shifts(-1);
}

// ---- Size ----

void CWaveSpectrum::setNumSamples(int n)
{
    n = std::max(0, n);
    CSpecSample frame;
    frame.setSize(m_nNumFrqs);
    m_vSamples.resize(size_t(n), frame);
    m_nNumSamples = n;
}

void CWaveSpectrum::setNumFrqs(int n)
{
    n = std::max(0, n);
    m_nNumFrqs = n;
    for (CSpecSample& frame : m_vSamples)
        frame.setSize(n);
    m_vFrqs.resize(size_t(n), 0.0);
    m_vEffFrqLineMults.resize(size_t(n), 1);
    updatePh0Shifts(-1);
}

void CWaveSpectrum::setSize(int nFrames, int nLines)
{
    setNumFrqs(nLines);
    setNumSamples(nFrames);
}

// ---- Configuration ----

void CWaveSpectrum::setFrqs(const std::vector<double>& v)
{
    m_vFrqs = v;
    m_vFrqs.resize(size_t(m_nNumFrqs), 0.0);
    updatePh0Shifts(-1);
}

void CWaveSpectrum::setFFTFrqs(int nRate, int nFFTSize)
{
    for (int i = 0; i < m_nNumFrqs; ++i)
        m_vFrqs[size_t(i)] = double(i) * nRate / nFFTSize;
    updatePh0Shifts(-1);
}

void CWaveSpectrum::setPitchFrqs(int nFirstPitch, double dStdFrq, bool bConstLine)
{
    for (int i = 0; i < m_nNumFrqs; ++i) {
        if (bConstLine && i == 0) {
            m_vFrqs[0] = 0.0;
            continue;
        }
        const int nPitch = nFirstPitch + i - (bConstLine ? 1 : 0);
        m_vFrqs[size_t(i)] = dStdFrq * std::pow(2.0, (nPitch - 69) / 12.0);
    }
    updatePh0Shifts(-1);
}

void CWaveSpectrum::setWindowType(int nType, double dParam)
{
    m_nWindowType = nType;
    m_dWindowParam = dParam;
}

void CWaveSpectrum::getWindowType(int& nType, double& dParam) const
{
    nType = m_nWindowType;
    dParam = m_dWindowParam;
}

void CWaveSpectrum::setPhasePoint(double dSecs)
{
    m_dPhasePoint = dSecs;
    updatePh0Shifts(-1);
}

void CWaveSpectrum::updatePh0Shifts(int nLine)
{
    if (nLine >= 0) {
        m_vPh0Shifts[size_t(nLine)].setValue(2.0 * M_PI * m_vFrqs[size_t(nLine)] * m_dPhasePoint);
        return;
    }
    m_vPh0Shifts.resize(size_t(m_nNumFrqs));
    for (int i = 0; i < m_nNumFrqs; ++i)
        m_vPh0Shifts[size_t(i)].setValue(2.0 * M_PI * m_vFrqs[size_t(i)] * m_dPhasePoint);
}

void CWaveSpectrum::copyConfigFrom(const CWaveSpectrum& other)
{
    setNumFrqs(other.m_nNumFrqs);
    m_vFrqs = other.m_vFrqs;
    m_vEffFrqLineMults = other.m_vEffFrqLineMults;
    m_dSampleRate = other.m_dSampleRate;
    m_nWaveRate = other.m_nWaveRate;
    m_bFFTMode = other.m_bFFTMode;
    m_nWindowType = other.m_nWindowType;
    m_dWindowParam = other.m_dWindowParam;
    m_dPhasePoint = other.m_dPhasePoint;
    updatePh0Shifts(-1);
}

// ---- Phases ----

void CWaveSpectrum::setPhase0(CSpecSample& frame, int nLine, real8<1> phase) const
{
    frame[nLine].m_phase.m_nCode = phaseCodeDiff(phase.m_nCode, m_vPh0Shifts[size_t(nLine)].m_nCode);
}

real8<1> CWaveSpectrum::getPhase0(const CSpecSample& frame, int nLine) const
{
    real8<1> phase;
    phase.m_nCode = phaseCodeSum(frame[nLine].m_phase.m_nCode, m_vPh0Shifts[size_t(nLine)].m_nCode);
    return phase;
}

// ---- Frame times ----

double CWaveSpectrum::getSampleTime(int nFrame) const
{
    const double dExact = m_vSamples[size_t(nFrame)].getExactTime();
    return dExact >= 0.0 ? dExact : nFrame / m_dSampleRate;
}

double CWaveSpectrum::calcExactSampleTime(int nFrame) const
{
    // in double: wave rate times frame passes the int range after about
    // 16 minutes at 100 frames a second
    return double(RND64(double(m_nWaveRate) * nFrame / m_dSampleRate)) / m_nWaveRate;
}

void CWaveSpectrum::adaptExactSampleTimes(int nFirst, int nLast)
{
    if (nLast < 0)
        nLast = m_nNumSamples - 1;
    for (int k = nFirst; k <= nLast; ++k)
        m_vSamples[size_t(k)].setExactTime(calcExactSampleTime(k));
}

void CWaveSpectrum::scaleAmpl(int nFirst, int nLast, double dFactor)
{
    for (int k = nFirst; k <= nLast; ++k)
        m_vSamples[size_t(k)].scaleAmpl(dFactor);
}

// ---- Exchange with the FFT ----

namespace {

// atan(k / 64) for k = 0 .. 64.
const double* atanTable64()
{
    static const std::vector<double> s_v = [] {
        std::vector<double> v(65);
        for (int k = 0; k <= 64; ++k)
            v[size_t(k)] = std::atan(k / 64.0);
        return v;
    }();
    return s_v.data();
}

// Distance (in codes) from a rounding boundary below which the fast codes
// hand over to the library functions. The fast angle is good to about 1e-15
// radians, 1e-13 codes; whatever lies this close to a boundary is rare.
constexpr double CODE_GUARD = 1e-6;

// The phase code of atan2(y, x) as the phase encoder makes it. The angle
// comes from a table of atan(k/64) and a short series for the rest (|u| <=
// 1/128, so the first left-out term is below 1e-15); the code is taken from
// it only when it lies clearly inside one code's interval and away from
// +-pi (where the encoder's wrap decides between the codes 0 and 254). Zero,
// huge, tiny and non-finite components take the library path, so signed
// zeros come out as before.
unsigned char atan2PhaseCode(double y, double x, const double* pAtan)
{
    const double ax = std::fabs(x), ay = std::fabs(y);
    if (ax > 1e-300 && ax < 1e300 && ay > 1e-300 && ay < 1e300) { // (NaN fails)
        const double dMax = std::max(ax, ay), dMin = std::min(ax, ay);
        const int k = int(dMin / dMax * 64.0 + 0.5);
        const double a0 = k * (1.0 / 64.0);
        const double u = (dMin - a0 * dMax) / (dMax + a0 * dMin); // tan(angle - atan(a0))
        const double u2 = u * u;
        double th = pAtan[k] + u * (1.0 - u2 * (1.0 / 3.0 - u2 * (1.0 / 5.0)));
        // Back to the octant of (x, y) by selects rather than branches, which
        // would go either way at random from line to line.
        th = (ay > ax ? M_PI_2 : 0.0) + (ay > ax ? -th : th);
        th = (x < 0.0 ? M_PI : 0.0) + (x < 0.0 ? -th : th);
        th = y < 0.0 ? -th : th;
        const double t = (th + M_PI) * (127.0 / M_PI) + 0.5; // code + 0.5 .. code + 1.5
        if (t > 0.5 + CODE_GUARD && t < 254.5 - CODE_GUARD) {
            const int nCode = int(t);
            const double dFrac = t - nCode;
            if (dFrac > CODE_GUARD && dFrac < 1.0 - CODE_GUARD)
                return static_cast<unsigned char>(nCode);
        }
    }
    return real8<1>::encode(std::atan2(y, x));
}

// The amplitude code of 2 |re + i im| as the encoder makes it from
// 2 hypot(re, im). The square root of the sum of squares differs from hypot
// by a few units of the last place at most, so its code is taken unless the
// value lies within a relative 1e-12 of a separator.
unsigned char binAmplCode(double re, double im)
{
    const double s = re * re + im * im;
    if (s > 1e-200 && s < 1e200) {
        const double v = 2.0 * std::sqrt(s);
        const unsigned char c = realc8<0>::encode(v);
        const double* pSep = REALC8_SEP_VALUE[0].data();
        if ((c == 0 || pSep[c - 1] < v * (1.0 - 1e-12)) && (c == 254 || v * (1.0 + 1e-12) < pSep[c]))
            return c;
    } else if (s <= 1e-200) {
        return realc8<0>::ZERO; // far below the smallest non-zero code
    } else if (s >= 1e200) {
        return 254;
    }
    return realc8<0>::encode(2.0 * std::abs(std::complex<double>(re, im)));
}

} // namespace

void CWaveSpectrum::fillFromFFT(CSpecSample& frame, const std::vector<std::complex<double>>& vC, int n) const
{
    if (n < 0)
        n = int(vC.size());
    if (frame.getSize() != n / 2 + 1)
        ERR("CWaveSpectrum::fillFromFFT - Invalid sample size");
    if (n > int(vC.size()) || frame.getSize() > m_nNumFrqs)
        ERR("CWaveSpectrum::fillFromFFT - Invalid transform size");
    if (n == 0)
        return;
    // Constant level: the signed mean, phase 0.
    frame[0].setAmpl(vC[0].real());
    frame[0].m_phase.m_nCode = real8<1>::ZERO;
    const int nHalf = n / 2;
    const double* pAtan = atanTable64();
    for (int i = 1; i < nHalf; ++i) {
        const std::complex<double>& c = vC[size_t(i)];
        CFrqPhase& line = frame[i];
        line.m_ampl.m_nCode = binAmplCode(c.real(), c.imag());
        // phi = arg(-i conj(c)) = -arg(c) - pi/2
        const unsigned char nPhase = atan2PhaseCode(-c.real(), -c.imag(), pAtan);
        line.m_phase.m_nCode = phaseCodeDiff(nPhase, m_vPh0Shifts[size_t(i)].m_nCode);
    }
    if (nHalf < 1)
        return;
    // Nyquist line: a real value; its sign is the phase (+-90 degrees).
    double dAmpl = 0.0, dPhase = -M_PI / 2;
    if (n == int(vC.size())) {
        const double dRe = vC[size_t(nHalf)].real();
        dAmpl = std::fabs(dRe);
        dPhase = dRe > 0.0 ? -M_PI / 2 : M_PI / 2;
    }
    frame[nHalf].setAmpl(dAmpl);
    frame[nHalf].m_phase.m_nCode = phaseCodeDiff(real8<1>::encode(dPhase), m_vPh0Shifts[size_t(nHalf)].m_nCode);
}

void CWaveSpectrum::fillValuesForIFFT(const CSpecSample& frame, std::vector<std::complex<double>>& vOut) const
{
    const int m = frame.getSize();
    if (m < 2 || m > m_nNumFrqs)
        ERR("CWaveSpectrum::fillValuesForIFFT - Invalid sample size");
    const int N = 2 * (m - 1);
    if (int(vOut.size()) != N)
        vOut.resize(size_t(N));
    vOut[0] = std::complex<double>(frame[0].getAmpl(), 0.0);
    for (int k = 1; k <= m - 2; ++k) {
        const double phi = getPhase0(frame, k).getValue();
        const double a = frame[k].getAmpl() * 0.5;
        vOut[size_t(k)] = std::complex<double>(-a * std::sin(phi), -a * std::cos(phi));
        vOut[size_t(N - k)] = std::conj(vOut[size_t(k)]);
    }
    const double a = frame[m - 1].getAmpl();
    vOut[size_t(m - 1)] = std::complex<double>(getPhase0(frame, m - 1).getValue() < 0.0 ? a : -a, 0.0);
}

// ---- True frequencies ----

unsigned short CWaveSpectrum::offsetCode(double f, double D, double dt)
{
    if (!(dt > 0.0))
        return real16<1>::ZERO; // frames not in time order carry no frequency information
    double g = D / (2.0 * M_PI * dt);
    if (g >= f)
        g = (D - 2.0 * M_PI) / (2.0 * M_PI * dt);
    return real16<1>::encode(-g);
}

void CWaveSpectrum::calcRealFrqOffset(int nFrame, int nLine, int nDist)
{
    int nFirst, nSecond;
    CFrqPhase& line = m_vSamples[size_t(nFrame)][nLine];
    if (nFrame + nDist < m_nNumSamples) {
        nFirst = nFrame;
        nSecond = nFrame + nDist;
    } else if (nFrame >= nDist) {
        nFirst = nFrame - nDist;
        nSecond = nFrame;
    } else {
        line.m_frqOffset.m_nCode = real16<1>::ZERO;
        return;
    }
    const double f = m_vFrqs[size_t(nLine)];
    if (f == 0.0) {
        line.m_frqOffset.m_nCode = real16<1>::ZERO;
        return;
    }
    const double dt = getSampleTime(nSecond) - getSampleTime(nFirst);
    const double phi1 = m_vSamples[size_t(nFirst)][nLine].getPhase();
    const double phi2 = m_vSamples[size_t(nSecond)][nLine].getPhase();
    const double D = normPhase(phi2 - phi1 + 2.0 * M_PI * f * dt);
    line.m_frqOffset.m_nCode = offsetCode(f, D, dt);
}

namespace {

// fmod(x, y) for finite y > 0, computed exactly like the library's: the
// remainder x - trunc(x / y) y is a double, here found from the integer
// mantissas. Arguments up to 2^11 y use one 64-bit division; others, and
// non-finite ones, go to the library.
double fmodExact(double x, double y)
{
    const double ax = std::fabs(x);
    if (ax < y)
        return x;
    std::uint64_t nx, ny;
    std::memcpy(&nx, &ax, sizeof nx);
    std::memcpy(&ny, &y, sizeof ny);
    const int ex = int(nx >> 52), ey = int(ny >> 52);
    const int d = ex - ey; // >= 0, as ax >= y
    if (ey <= 52 || ex == 0x7ff || d > 11)
        return std::fmod(x, y);
    const std::uint64_t FRAC = (std::uint64_t(1) << 52) - 1, HIDDEN = std::uint64_t(1) << 52;
    const std::uint64_t mx = (nx & FRAC) | HIDDEN, my = (ny & FRAC) | HIDDEN;
    const std::uint64_t r = (mx << d) % my;                   // the remainder in units of y's last place
    const std::uint64_t nUnit = std::uint64_t(ey - 52) << 52; // 2^(ey - 1075): that unit
    double dUnit;
    std::memcpy(&dUnit, &nUnit, sizeof dUnit);
    return std::copysign(double(r) * dUnit, x);
}

// normPhase with the exact fast remainder: the same value, in (-pi, pi].
double normPhaseExact(double x)
{
    double r = fmodExact(x, 2.0 * M_PI);
    if (r < 0)
        r += 2.0 * M_PI;
    if (r > M_PI)
        r -= 2.0 * M_PI;
    return r;
}

} // namespace

// calcRealFrqOffset(nFrame, j, 1) for every line j, with the pair of frames
// and its time step found once.
void CWaveSpectrum::calcRealFrqOffsets(int nFrame)
{
    CSpecSample& frame = m_vSamples[size_t(nFrame)];
    int nFirst, nSecond;
    if (nFrame + 1 < m_nNumSamples) {
        nFirst = nFrame;
        nSecond = nFrame + 1;
    } else if (nFrame >= 1) {
        nFirst = nFrame - 1;
        nSecond = nFrame;
    } else {
        frame.clear(false, false, true);
        return;
    }
    const double dt = getSampleTime(nSecond) - getSampleTime(nFirst);
    const CSpecSample& first = m_vSamples[size_t(nFirst)];
    const CSpecSample& second = m_vSamples[size_t(nSecond)];
    for (int j = 0; j < m_nNumFrqs; ++j) {
        const double f = m_vFrqs[size_t(j)];
        if (f == 0.0) {
            frame[j].m_frqOffset.m_nCode = real16<1>::ZERO;
            continue;
        }
        const double phi1 = first[j].getPhase();
        const double phi2 = second[j].getPhase();
        const double D = normPhaseExact(phi2 - phi1 + 2.0 * M_PI * f * dt);
        frame[j].m_frqOffset.m_nCode = offsetCode(f, D, dt);
    }
}

void CWaveSpectrum::calcAllRealFrqOffsets()
{
    for (int j = 0; j < m_nNumFrqs; ++j)
        calcRealFrqOffsetsLine(j, j == 0);
}

// The phase difference of neighbouring frames is taken on the 8-bit phase
// grid, so per line and frame spacing a table of 256 offset codes replaces
// the normalisation and divisions of calcRealFrqOffset.
void CWaveSpectrum::calcRealFrqOffsetsLine(int nLine, bool bRecompute)
{
    const int nCount = m_nNumSamples;
    if (nCount == 0)
        return;
    if (nCount == 1) {
        m_vSamples[0][nLine].m_frqOffset.m_nCode = real16<1>::ZERO;
        return;
    }
    CUniLock lock;
    bool bCreated = false;
    CWaveSpec_calcRealFrqOffsetsLine_uniCont* pUni = waveSpecUni1().getObject(lock, &bCreated);
    if (bCreated || bRecompute) {
        std::vector<int> vSpacing(static_cast<size_t>(nCount - 1));
        for (int k = 0; k + 1 < nCount; ++k)
            vSpacing[size_t(k)] = RND((getSampleTime(k + 1) - getSampleTime(k)) * m_nWaveRate);
        const int b = *std::min_element(vSpacing.begin(), vSpacing.end());
        const int a = *std::max_element(vSpacing.begin(), vSpacing.end());
        pUni->m_nNumDists = a - b + 1;
        pUni->m_vDistTimes.resize(size_t(pUni->m_nNumDists));
        for (int j = 0; j <= a - b; ++j)
            pUni->m_vDistTimes[size_t(j)] = double(b + j) / m_nWaveRate;
        pUni->m_vPairDist.resize(size_t(nCount - 1));
        for (int k = 0; k + 1 < nCount; ++k)
            pUni->m_vPairDist[size_t(k)] = vSpacing[size_t(k)] - b;
    }
    const double f = m_vFrqs[size_t(nLine)];
    if (f == 0.0) {
        for (CSpecSample& frame : m_vSamples)
            frame[nLine].m_frqOffset.m_nCode = real16<1>::ZERO;
        return;
    }
    const int nDists = pUni->m_nNumDists;
    std::vector<unsigned short>& vTab = pUni->m_vTable;
    vTab.resize(size_t(nDists) * 256);
    for (int l = 0; l < nDists; ++l) {
        const double dt = pUni->m_vDistTimes[size_t(l)];
        for (int c = 0; c < 256; ++c) {
            const double D = normPhase(2.0 * M_PI * f * dt + real8<1>::decode((unsigned char)c));
            vTab[size_t(l) * 256 + size_t(c)] = offsetCode(f, D, dt);
        }
    }
    for (int k = 0; k + 1 < nCount; ++k) {
        const unsigned char c = phaseCodeDiff(m_vSamples[size_t(k + 1)][nLine].m_phase.m_nCode,
                                              m_vSamples[size_t(k)][nLine].m_phase.m_nCode);
        m_vSamples[size_t(k)][nLine].m_frqOffset.m_nCode = vTab[size_t(pUni->m_vPairDist[size_t(k)]) * 256 + c];
    }
    m_vSamples[size_t(nCount - 1)][nLine].m_frqOffset = m_vSamples[size_t(nCount - 2)][nLine].m_frqOffset;
}

void CWaveSpectrum::calcRealFrqOffsetsMultLine(int nLine)
{
    const int d = std::max(1, m_vEffFrqLineMults[size_t(nLine)]); // a multiplier below 1 measures over 1 frame
    for (int b = 0; b < m_nNumSamples; b += d) {
        calcRealFrqOffset(b, nLine, d);
        for (int k = b + 1; k < b + d && k < m_nNumSamples; ++k)
            m_vSamples[size_t(k)][nLine].m_frqOffset = m_vSamples[size_t(b)][nLine].m_frqOffset;
    }
}

// ---- Frequency look-up ----

int CWaveSpectrum::getNearestFrqInd(double dFrq) const
{
    if (m_bFFTMode) {
        if (m_nNumFrqs < 2)
            return 0;
        return std::min(m_nNumFrqs - 1, std::max(1, RND(dFrq / m_vFrqs[1])));
    }
    int i = 0;
    while (i < m_nNumFrqs && (m_vFrqs[size_t(i)] == 0.0 || m_vFrqs[size_t(i)] < dFrq))
        ++i;
    if (i >= m_nNumFrqs)
        return m_nNumFrqs - 1;
    if (i > 0 && m_vFrqs[size_t(i - 1)] != 0.0 && dFrq - m_vFrqs[size_t(i - 1)] < m_vFrqs[size_t(i)] - dFrq)
        return i - 1;
    return i;
}

int CWaveSpectrum::getNearestFrqIndInv(double dFrq) const
{
    if (m_nNumFrqs < 2)
        return 0;
    return std::max(1, RND(dFrq / m_vFrqs[1]));
}
