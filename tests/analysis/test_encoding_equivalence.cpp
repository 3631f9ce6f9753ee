// The fast paths of the spectrum code against the plain formulas they
// replace: every code they produce must be the same, bit for bit.
#include "CompactValue.h"
#include "NumTools.h"
#include "OTProfileFormat.h"
#include "PitchRecog.h"
#include "PitchTools.h"
#include "WaveSpectrum.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

namespace {

// The companded code by its definition: the number of separators <= x.
unsigned char refEncodeC8(double x)
{
    const auto& sep = REALC8_SEP_VALUE[0];
    return static_cast<unsigned char>(std::upper_bound(sep.begin(), sep.end(), x) - sep.begin());
}

double fromBits(std::uint64_t n)
{
    double d;
    std::memcpy(&d, &n, sizeof d);
    return d;
}

using CVec = std::vector<std::complex<double>>;

// A spectrum of one frame on the FFT grid of n at 22050 Hz.
void configureFFT(CWaveSpectrum& spec, int n, double dPhasePoint)
{
    spec.setSize(1, n / 2 + 1);
    spec.setFFTFrqs(22050, n);
    spec.setFFTMode(true);
    spec.setPhasePoint(dPhasePoint);
}

// The lines 1 .. n/2 - 1 of fillFromFFT by the plain formulas: the
// amplitude code of 2 |c| by the separator search, the phase code of
// atan2(-Re c, -Im c) by the phase rule, less the line's phase-0 shift.
void expectLinesAsFormulas(const CWaveSpectrum& spec, const CSpecSample& frame, const CVec& v)
{
    for (int i = 1; i + 1 < frame.getSize(); ++i) {
        const std::complex<double> c = v[size_t(i)];
        const unsigned char nAmpl = refEncodeC8(2.0 * std::abs(c));
        const unsigned char nShift = real8<1>::encode(2.0 * M_PI * spec.getFrq(i) * spec.getPhasePoint());
        const unsigned char nPhase = phaseCodeDiff(encodeReal8Phase(std::atan2(-c.real(), -c.imag())), nShift);
        ASSERT_EQ(frame[i].m_ampl.m_nCode, nAmpl) << "line " << i << " c " << c;
        ASSERT_EQ(frame[i].m_phase.m_nCode, nPhase) << "line " << i << " c " << c;
    }
}

// Bins of the length and direction given.
std::complex<double> polarBin(double dAbs, double dAngle)
{
    return {dAbs * std::cos(dAngle), dAbs * std::sin(dAngle)};
}

} // namespace

// Every separator, its neighbours a few steps of the last bit away, every
// code value and the edges of the start buckets, on both sides of 0.
TEST(EncodingEquivalence, CompandedAtEveryBoundary)
{
    std::vector<double> vProbe = {
        0.0, -0.0, 1.0, -1.0, 0x1p-25, -0x1p-25, 1e-300, -1e-300, std::numeric_limits<double>::denorm_min(), 0.5, -0.5};
    for (double s : REALC8_SEP_VALUE[0])
        vProbe.push_back(s);
    for (double v : REALC8_VALUE[0])
        vProbe.push_back(v);
    for (int e = -26; e <= 0; ++e)
        for (int m = 0; m < 32; ++m)
            vProbe.push_back(std::ldexp(1.0 + m / 32.0, e));
    const size_t nBase = vProbe.size();
    for (size_t i = 0; i < nBase; ++i) {
        double lo = vProbe[i], hi = vProbe[i];
        for (int k = 0; k < 3; ++k) {
            lo = std::nextafter(lo, -2.0);
            hi = std::nextafter(hi, 2.0);
            vProbe.push_back(lo);
            vProbe.push_back(hi);
        }
    }
    for (size_t i = 0, n = vProbe.size(); i < n; ++i)
        vProbe.push_back(-vProbe[i]);
    for (double x : vProbe)
        ASSERT_EQ(encodeRealC8(x), refEncodeC8(x)) << x;
}

// A dense sweep over -1.1 .. 1.1, a sweep evenly spread in magnitude from
// 1e-12 to 10, and random bit patterns (huge, tiny, subnormal, infinite, NaN).
TEST(EncodingEquivalence, CompandedSweeps)
{
    const int nSteps = 4000000;
    for (int i = 0; i <= nSteps; ++i) {
        const double x = -1.1 + 2.2 * i / nSteps;
        ASSERT_EQ(encodeRealC8(x), refEncodeC8(x)) << x;
    }
    for (int i = 0; i <= nSteps; ++i) {
        const double x = std::pow(10.0, -12.0 + 13.0 * i / nSteps);
        ASSERT_EQ(encodeRealC8(x), refEncodeC8(x)) << x;
        ASSERT_EQ(encodeRealC8(-x), refEncodeC8(-x)) << -x;
    }
    std::mt19937_64 gen(11);
    for (int i = 0; i < 2000000; ++i) {
        const double x = fromBits(gen());
        ASSERT_EQ(encodeRealC8(x), refEncodeC8(x)) << x;
    }
    const double inf = std::numeric_limits<double>::infinity();
    EXPECT_EQ(encodeRealC8(inf), refEncodeC8(inf));
    EXPECT_EQ(encodeRealC8(-inf), refEncodeC8(-inf));
    EXPECT_EQ(encodeRealC8(std::nan("")), refEncodeC8(std::nan("")));
    EXPECT_EQ(encodeRealC8(-std::nan("")), refEncodeC8(-std::nan("")));
}

// The operation tables, built through the encoder, agree with the definition.
TEST(EncodingEquivalence, CompandedOperationTables)
{
    const auto& val = REALC8_VALUE[0];
    for (int i = 0; i < 256; ++i) {
        ASSERT_EQ(REALC8_OP1_VALUE[0][0][size_t(i)], refEncodeC8(std::fabs(val[size_t(i)])));
        for (int j = 0; j < 256; ++j) {
            const double a = val[size_t(i)], b = val[size_t(j)];
            ASSERT_EQ(REALC8_OP2_VALUE[0][0][size_t(i)][size_t(j)], refEncodeC8(a + b));
            ASSERT_EQ(REALC8_OP2_VALUE[0][1][size_t(i)][size_t(j)], refEncodeC8(a - b));
            ASSERT_EQ(REALC8_OP2_VALUE[0][2][size_t(i)][size_t(j)], refEncodeC8((a + b) * 0.5));
        }
    }
}

// Random spectra over many magnitudes, and bins placed on the boundaries
// between phase codes (and a few last-place steps off them), on the
// separators of the amplitude codes, on the axes with signed zeros, and with
// huge, tiny and non-finite parts.
TEST(EncodingEquivalence, FillFromFFTLines)
{
    const int n = 1024;
    CWaveSpectrum spec;
    std::mt19937_64 gen(5);
    std::uniform_real_distribution<double> uni(-1.0, 1.0);
    for (double dPhasePoint : {0.0, n * 0.5 / 22050}) {
        configureFFT(spec, n, dPhasePoint);
        CVec v(static_cast<size_t>(n));
        for (int nRound = 0; nRound < 400; ++nRound) {
            const double dScale = std::pow(10.0, -9.0 + nRound % 10);
            for (auto& c : v)
                c = {dScale * uni(gen), dScale * uni(gen)};
            spec.fillFromFFT(spec.getSample(0), v);
            expectLinesAsFormulas(spec, spec.getSample(0), v);
        }

        std::vector<std::complex<double>> vBins;
        for (int k = 0; k <= 254; ++k) {
            // The bin's phase -arg(c) - pi/2 lies on the boundary between codes k - 1 and k.
            const double dPhase = (k - 0.5) * 2.0 * M_PI / 254.0 - M_PI;
            const double dAngle = -dPhase - M_PI / 2;
            for (double dAbs : {1e-7, 0.3, 0.5, 1.7})
                for (int d = -3; d <= 3; ++d) {
                    const std::complex<double> c = polarBin(dAbs, dAngle);
                    vBins.push_back({c.real(), std::nextafter(c.imag(), d < 0 ? -10.0 : 10.0)});
                    vBins.push_back({c.real() + d * 1e-17 * dAbs, c.imag()});
                    vBins.push_back(polarBin(dAbs, dAngle + d * 1e-16));
                }
        }
        for (double dSep : REALC8_SEP_VALUE[0]) {
            if (dSep <= 0.0)
                continue;
            for (int d = -2; d <= 2; ++d) {
                double dAbs = dSep * 0.5;
                for (int s = 0; s < std::abs(d); ++s)
                    dAbs = std::nextafter(dAbs, d < 0 ? 0.0 : 1.0);
                for (double dAngle : {0.1, 0.7853981633974483, 1.3, 2.9, -2.0})
                    vBins.push_back(polarBin(dAbs, dAngle));
                vBins.push_back({dAbs, 0.0});
                vBins.push_back({0.0, -dAbs});
            }
        }
        const double inf = std::numeric_limits<double>::infinity(), nan = std::nan("");
        for (double a : {0.0, -0.0, 1.0, -1.0, 1e-310, -1e-310, 1e-160, 1e160, -1e300, inf, -inf, nan})
            for (double b : {0.0, -0.0, 1.0, -1.0, 1e-310, 1e-160, -1e160, 1e300, inf, nan})
                vBins.push_back({a, b});
        for (size_t nFirst = 0; nFirst < vBins.size(); nFirst += size_t(n / 2 - 1)) {
            for (int i = 1; i < n / 2; ++i) {
                const size_t j = nFirst + size_t(i - 1);
                v[size_t(i)] = j < vBins.size() ? vBins[j] : std::complex<double>(0.25, -0.5);
            }
            spec.fillFromFFT(spec.getSample(0), v);
            expectLinesAsFormulas(spec, spec.getSample(0), v);
        }
    }
}

// The harmonic rows of the recogniser's fine stage against their plain
// definition (every line, every harmonic, the nearest base point): random
// frames with all offset codes, fine grids from the lowest to the highest
// pitches, the sums compared exactly.
TEST(EncodingEquivalence, HarmonicRowsOfFineGrid)
{
    const int n = 1024;
    CWaveSpectrum spec;
    configureFFT(spec, n, n * 0.5 / 22050);
    CSpecSample& frame = spec.getSample(0);
    std::mt19937 gen(3);
    std::uniform_int_distribution<int> ampl(0, 254), offset(0, 65534), coin(0, 3);
    std::vector<std::vector<double>> vvRows(OT_COUNT, std::vector<double>(70, 0.0));
    std::vector<std::vector<double>> vvRef = vvRows;
    int nFilled = 0;
    for (int nRound = 0; nRound < 60; ++nRound) {
        for (int l = 0; l < frame.getSize(); ++l) {
            frame[l].m_ampl.m_nCode = static_cast<unsigned char>(coin(gen) == 0 ? 127 : ampl(gen));
            frame[l].m_frqOffset.m_nCode = static_cast<unsigned short>(offset(gen));
        }
        COTProfileFormat grid;
        const double dMid = 10.0 + nRound * 1.37;
        grid.initDirect(dMid - 0.7, 0.02, 70, 70, nRound % 2 ? 440.0 : 431.5);
        CPitchRecog::buildOtValue1(&spec, frame, grid, 7.5, vvRows);

        for (auto& v : vvRef)
            std::fill(v.begin(), v.end(), 0.0);
        for (int l = 0; l < frame.getSize(); ++l) {
            const double a = frame[l].getAmpl(), f = spec.getFrq(l);
            if (a == 0.0 || f == 0.0)
                continue;
            const double p = frqToPitch(grid.getStdPitchFrq(), f + frame[l].getFrqOffset());
            for (int k = 1; k <= OT_COUNT; ++k) {
                const int i = grid.getBasePitchInd(p - frqFactToPitchShift(k), true);
                if (i >= 0)
                    vvRef[size_t(k - 1)][size_t(i)] += 7.5 * a;
            }
        }
        for (int k = 0; k < OT_COUNT; ++k)
            for (int i = 0; i < 70; ++i) {
                ASSERT_EQ(vvRows[size_t(k)][size_t(i)], vvRef[size_t(k)][size_t(i)])
                    << "round " << nRound << " harmonic " << k + 1 << " point " << i;
                nFilled += vvRef[size_t(k)][size_t(i)] != 0.0;
            }
    }
    EXPECT_GT(nFilled, 60 * 70); // most rows of most grids receive lines
}

// True-frequency offsets of whole frames against the formula for one line
// (phase advance, normalised by NumTools' normPhase, the wrap when the true
// frequency would not be positive): every pair of phase codes on FFT and
// pitch grids, frame steps from a hop to many seconds (large phase advances),
// both ends of the spectrum.
TEST(EncodingEquivalence, FrameFrequencyOffsets)
{
    auto refCode = [](const CWaveSpectrum& spec, int nFrame, int nLine) -> unsigned short {
        int a = nFrame, b = nFrame + 1;
        if (b >= spec.getNumSamples()) {
            a = nFrame - 1;
            b = nFrame;
        }
        const double f = spec.getFrq(nLine);
        if (a < 0 || f == 0.0)
            return real16<1>::ZERO;
        const double dt = spec.getSampleTime(b) - spec.getSampleTime(a);
        const double D = normPhase(spec[b][nLine].getPhase() - spec[a][nLine].getPhase() + 2.0 * M_PI * f * dt);
        double g = D / (2.0 * M_PI * dt);
        if (g >= f)
            g = (D - 2.0 * M_PI) / (2.0 * M_PI * dt);
        return real16<1>::encode(-g);
    };
    std::mt19937 gen(9);
    std::uniform_int_distribution<int> phase(0, 255);
    const double steps[] = {221.0 / 22050, 0.01, 0.0231, 0.5, 7.3, 40.0};
    for (int nGrid = 0; nGrid < 2; ++nGrid)
        for (double dStep : steps) {
            CWaveSpectrum spec;
            spec.setSize(3, 257);
            if (nGrid == 0)
                spec.setFFTFrqs(22050, 512);
            else
                spec.setPitchFrqs(-40, 440.0, true);
            spec.setPhasePoint(0.0123);
            spec.getSample(1).setExactTime(dStep);
            spec.getSample(2).setExactTime(dStep * 2.5);
            for (int nRound = 0; nRound < 300; ++nRound) {
                for (int k = 0; k < 3; ++k)
                    for (int j = 0; j < 257; ++j)
                        spec[k][j].m_phase.m_nCode =
                            static_cast<unsigned char>(nRound == 0 ? (j + 7 * k) % 256 : phase(gen));
                for (int nFrame = 0; nFrame < 3; ++nFrame) {
                    spec.calcRealFrqOffsets(nFrame);
                    for (int j = 0; j < 257; ++j)
                        ASSERT_EQ(spec[nFrame][j].m_frqOffset.m_nCode, refCode(spec, nFrame, j))
                            << "step " << dStep << " frame " << nFrame << " line " << j;
                }
            }
        }
    CWaveSpectrum one;
    one.setSize(1, 20);
    one[0][5].m_frqOffset.m_nCode = 100;
    one.calcRealFrqOffsets(0);
    for (int j = 0; j < 20; ++j)
        EXPECT_EQ(one[0][j].m_frqOffset.m_nCode, real16<1>::ZERO);
}
