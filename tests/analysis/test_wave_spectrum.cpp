// Short-time spectrum: configuration, exchange with the FFT, true frequencies.
#include "ErrDeath.h"
#include "FilterWindow.h"
#include "FourierTransform.h"
#include "WaveSpectrum.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>

namespace {

using CVec = std::vector<std::complex<double>>;

const int RATE = 22050, N = 1024, HOP = 221;
const double PHASE_QUANTUM = 2.0 * M_PI / 254.0;

// The recogniser's layout: two frames on the FFT grid of N at RATE, one hop
// apart, Gauss window, phases referred to the window centre.
void configureAnalysis(CWaveSpectrum& spec, int nFrames = 2)
{
    spec.setSize(nFrames, N / 2 + 1);
    spec.setFFTFrqs(RATE, N);
    spec.setSampleRate(double(RATE) / HOP);
    spec.setWaveRate(RATE);
    spec.setFFTMode(true);
    spec.setWindowType(CFilterWindow::GAUSS, 2.0);
    spec.setPhasePoint(N * 0.5 / RATE);
}

struct CSine
{
    double dFrq, dAmpl, dPhase; // a sin(2 pi f t - phi)
};

double signal(const std::vector<CSine>& vSines, double t)
{
    double d = 0.0;
    for (const CSine& s : vSines)
        d += s.dAmpl * std::sin(2.0 * M_PI * s.dFrq * t - s.dPhase);
    return d;
}

// Windowed forward transform of the block starting at sample nStart.
CVec analyseBlock(const std::vector<CSine>& vSines, int nStart, const CFilterWindow* pWindow)
{
    CFourierTransform fft(N);
    CVec v(N);
    for (int j = 0; j < N; ++j)
        v[size_t(j)] = signal(vSines, double(nStart + j) / RATE) * (pWindow ? (*pWindow)[j] : 1.0);
    fft.calcFFT(v);
    return v;
}

double normPhaseForTest(double x)
{
    return std::remainder(x, 2.0 * M_PI);
}

} // namespace

TEST(WaveSpectrum, Defaults)
{
    CWaveSpectrum spec;
    EXPECT_EQ(spec.getNumSamples(), 200);
    EXPECT_EQ(spec.getNumFrqs(), 500);
    EXPECT_EQ(spec.getFrq(0), 0.0);
    EXPECT_EQ(spec.getFrq(499), 4990.0);
    EXPECT_EQ(spec.getMaxFrq(), 4990.0);
    EXPECT_EQ(spec.getSampleRate(), 100.0);
    EXPECT_EQ(spec.getWaveRate(), 10000);
    EXPECT_FALSE(spec.isFFTMode());
    int nType = -1;
    double dParam = -1;
    spec.getWindowType(nType, dParam);
    EXPECT_EQ(nType, 0);
    EXPECT_EQ(dParam, 0.0);
    EXPECT_EQ(spec.getPhasePoint(), 0.0);
    EXPECT_EQ(spec.getSample(199).getSize(), 500);
    EXPECT_EQ(spec.getEffFrqLineMult(499), 1);
}

TEST(WaveSpectrum, GridsAndResizing)
{
    CWaveSpectrum spec;
    spec.setSize(3, 513);
    spec.setFFTFrqs(RATE, N);
    EXPECT_NEAR(spec.getFrq(1), 21.533, 1e-3);
    EXPECT_EQ(spec.getFrq(512), 11025.0);
    EXPECT_DOUBLE_EQ(spec.getFFTWindowTime(), double(N) / RATE);
    EXPECT_DOUBLE_EQ(spec.calcIFFTRate(2.0), spec.getFrq(1) / 2.0);
    EXPECT_EQ(spec.getSample(2).getSize(), 513);

    spec.getSample(0)[3].setAmpl(0.5);
    spec.setNumFrqs(600); // existing codes stay, new lines zero at 0 Hz
    EXPECT_EQ(spec.getSample(0)[3].m_ampl.m_nCode, 228);
    EXPECT_EQ(spec.getFrq(599), 0.0);
    EXPECT_EQ(spec.getEffFrqLineMult(599), 1);

    CWaveSpectrum pitches;
    pitches.setNumFrqs(4);
    pitches.setPitchFrqs(69, 440.0, true);
    EXPECT_EQ(pitches.getFrq(0), 0.0);
    EXPECT_DOUBLE_EQ(pitches.getFrq(1), 440.0);
    EXPECT_NEAR(pitches.getFrq(3), 440.0 * std::pow(2.0, 2.0 / 12), 1e-9);
    pitches.setPitchFrqs(57, 440.0, false);
    EXPECT_DOUBLE_EQ(pitches.getFrq(0), 220.0);

    CWaveSpectrum copy;
    copy.setNumSamples(7);
    copy.copyConfigFrom(spec);
    EXPECT_EQ(copy.getNumFrqs(), 600);
    EXPECT_EQ(copy.getNumSamples(), 7);
    EXPECT_EQ(copy.getFrqs(), spec.getFrqs());
    EXPECT_EQ(copy.getSample(6).getSize(), 600);
}

TEST(WaveSpectrum, PhaseZeroShiftAndFrameTimes)
{
    CWaveSpectrum spec;
    configureAnalysis(spec, 3);
    CSpecSample& frame = spec.getSample(0);
    for (int nLine : {0, 1, 17, 512}) {
        real8<1> phase;
        phase.setValue(1.0);
        spec.setPhase0(frame, nLine, phase);
        EXPECT_EQ(spec.getPhase0(frame, nLine).m_nCode, phase.m_nCode) << nLine;
    }
    // Line 1 at the window centre has turned by pi (N/2 samples of a period of N).
    real8<1> zero;
    spec.setPhase0(frame, 1, zero);
    EXPECT_NEAR(std::fabs(frame[1].getPhase()), M_PI, PHASE_QUANTUM);

    EXPECT_DOUBLE_EQ(spec.getSampleTime(2), 2.0 * HOP / RATE);
    spec.getSample(2).setExactTime(0.5);
    EXPECT_EQ(spec.getSampleTime(2), 0.5);
    spec.setSampleRate(100.0);
    spec.setWaveRate(441);
    EXPECT_DOUBLE_EQ(spec.calcExactSampleTime(1), 4.0 / 441); // 4.41 samples snap to 4
    spec.adaptExactSampleTimes(0, -1);
    EXPECT_DOUBLE_EQ(spec.getSample(2).getExactTime(), 9.0 / 441);
    // Beyond the int range of wave rate times frame: 22050 x 100000 frames.
    spec.setWaveRate(22050);
    EXPECT_DOUBLE_EQ(spec.calcExactSampleTime(100000), 1000.0);
    EXPECT_NEAR(spec.calcExactSampleTime(INT_MAX), INT_MAX / 100.0, 1.0 / 22050); // 248 days
}

TEST(WaveSpectrum, CosineOnBinAndBackThroughTheInverse)
{
    CWaveSpectrum spec;
    configureAnalysis(spec);
    const int k = 20;
    const double A = 0.6;
    // a cosine is a sine delayed by -pi/2
    const std::vector<CSine> vSig{{double(k) * RATE / N, A, -M_PI / 2}};
    CVec v = analyseBlock(vSig, 0, nullptr);
    CSpecSample& frame = spec.getSample(0);
    spec.fillFromFFT(frame, v, N);
    EXPECT_EQ(frame[k].m_ampl.m_nCode, realc8<0>::encode(A));
    EXPECT_NEAR(spec.getPhase0(frame, k).getValue(), -M_PI / 2, PHASE_QUANTUM);
    EXPECT_NEAR(frame[k + 3].getAmpl(), 0.0, 1e-6);

    CVec w;
    spec.fillValuesForIFFT(frame, w);
    ASSERT_EQ(int(w.size()), N);
    CFourierTransform fft(N);
    fft.calcInvFFT(w);
    for (int j = 0; j < N; ++j) {
        ASSERT_NEAR(w[size_t(j)].real(), A * std::cos(2.0 * M_PI * k * j / N), 0.02) << j;
        ASSERT_NEAR(w[size_t(j)].imag(), 0.0, 1e-12);
    }
}

// Several components with the phases referred to the window centre: the
// frame must describe the block well enough to rebuild it.
TEST(WaveSpectrum, MultiSineRoundTripsThroughFrameAndInverse)
{
    CWaveSpectrum spec;
    configureAnalysis(spec);
    std::vector<CSine> vSig;
    for (int k : {3, 40, 41, 97, 300, 511})
        vSig.push_back({double(k) * RATE / N, 0.05 + 0.001 * k, 0.37 * k});
    CVec v = analyseBlock(vSig, 0, nullptr);
    v[0] += 0.1; // a constant level
    CSpecSample& frame = spec.getSample(0);
    spec.fillFromFFT(frame, v);
    EXPECT_NEAR(frame[0].getAmpl(), 0.1, 0.005);
    CVec w;
    spec.fillValuesForIFFT(frame, w);
    CFourierTransform fft(N);
    fft.calcInvFFT(w);
    double dMaxErr = 0.0, dPeak = 0.0;
    for (int j = 0; j < N; ++j) {
        const double x = signal(vSig, double(j) / RATE) + 0.1;
        dMaxErr = std::max(dMaxErr, std::fabs(w[size_t(j)].real() - x));
        dPeak = std::max(dPeak, std::fabs(x));
    }
    EXPECT_LT(dMaxErr, 0.03 * dPeak); // amplitude and phase quantisation only
}

TEST(WaveSpectrum, NyquistLine)
{
    CWaveSpectrum spec;
    spec.setSize(1, 5);
    spec.setFFTFrqs(8, 8);
    spec.setFFTMode(true);
    CVec v(8);
    v[4] = -0.25;
    spec.fillFromFFT(spec.getSample(0), v);
    EXPECT_EQ(spec.getSample(0)[4].m_ampl.m_nCode, realc8<0>::encode(0.25));
    EXPECT_NEAR(spec.getPhase0(spec.getSample(0), 4).getValue(), M_PI / 2, PHASE_QUANTUM);
    CVec w;
    spec.fillValuesForIFFT(spec.getSample(0), w);
    EXPECT_NEAR(w[4].real(), -0.25, 0.01);

    // A transform longer than n: the Nyquist line is not available.
    CVec longer(16);
    longer[4] = 0.5;
    spec.fillFromFFT(spec.getSample(0), longer, 8);
    EXPECT_EQ(spec.getSample(0)[4].m_ampl.m_nCode, realc8<0>::ZERO);
}

TEST(WaveSpectrumDeathTest, FillFromFFTNeedsTheMatchingFrameSize)
{
    CWaveSpectrum spec;
    spec.setSize(1, 5);
    CVec v(16);
    EXPECT_ERR_DEATH(spec.fillFromFFT(spec.getSample(0), v), "CWaveSpectrum::fillFromFFT - Invalid sample size");
    EXPECT_ERR_DEATH(spec.fillFromFFT(spec.getSample(0), CVec(4), 8),
                     "CWaveSpectrum::fillFromFFT - Invalid transform size");
}

// An off-bin sine analysed as the recogniser does: two windowed frames one
// hop apart; the lines around the peak get the true frequency from the
// phase advance, within the phase quantisation of about 1/(254 dt) Hz.
TEST(WaveSpectrum, TrueFrequencyOfAnOffBinSine)
{
    CFilterWindow window;
    window.init(N, CFilterWindow::GAUSS, 2.0);
    const double dt = double(HOP) / RATE;
    const double dBound = 1.0 / (254.0 * dt) + 1e-9;
    for (double F : {440.0, 1234.5, 97.3}) {
        CWaveSpectrum spec;
        configureAnalysis(spec);
        const std::vector<CSine> vSig{{F, 0.5, 0.3}};
        spec.fillFromFFT(spec.getSample(0), analyseBlock(vSig, 0, &window));
        spec.fillFromFFT(spec.getSample(1), analyseBlock(vSig, HOP, &window));
        spec.calcRealFrqOffsets(0);
        // the two lines either side of F carry it far above any leakage
        const int nBelow = int(F / spec.getFrq(1));
        for (int j = nBelow; j <= nBelow + 1; ++j) {
            const double dTrue = spec.getFrq(j) + spec.getSample(0)[j].getFrqOffset();
            EXPECT_NEAR(dTrue, F, dBound) << F << " line " << j;
        }
        // The table method gives the same codes.
        CWaveSpectrum table = spec;
        table.calcAllRealFrqOffsets();
        for (int j = nBelow; j <= nBelow + 1; ++j)
            EXPECT_NEAR(table.getSample(0)[j].getFrqOffset(), spec.getSample(0)[j].getFrqOffset(), 0.002);
    }
}

TEST(WaveSpectrum, TrueFrequencyPairsAndLimits)
{
    CWaveSpectrum spec;
    spec.setSize(3, 4);
    spec.setFrqs({0.0, 100.0, 200.0, 300.0});
    spec.setSampleRate(100.0);
    // Line 1 advancing as a component of 110 Hz: phase delay grows by -2 pi F dt.
    for (int k = 0; k < 3; ++k)
        spec.getSample(k)[1].setPhase(normPhaseForTest(-2.0 * M_PI * 110.0 * 0.01 * k));
    spec.calcRealFrqOffset(2, 1, 1); // the last frame uses the pair (1, 2)
    EXPECT_NEAR(spec.getSample(2)[1].getFrqOffset(), 10.0, 0.5);
    EXPECT_EQ(spec.getSample(1)[1].m_frqOffset.m_nCode, real16<1>::ZERO); // untouched

    // 190 Hz on the 100 Hz line: the deviation wraps; with dt = 0.001 s the
    // unambiguous range is +-500 Hz, so the offset of 90 Hz clamps to 60 Hz.
    spec.setSampleRate(1000.0);
    for (int k = 0; k < 3; ++k)
        spec.getSample(k)[1].setPhase(normPhaseForTest(-2.0 * M_PI * 190.0 * 0.001 * k));
    spec.calcRealFrqOffset(0, 1, 1);
    EXPECT_EQ(spec.getSample(0)[1].getFrqOffset(), 60.0);

    CWaveSpectrum single;
    single.setSize(1, 2);
    single.getSample(0)[1].setFrqOffset(5.0);
    single.calcRealFrqOffset(0, 1, 1);
    EXPECT_EQ(single.getSample(0)[1].m_frqOffset.m_nCode, real16<1>::ZERO);
    single.getSample(0)[1].setFrqOffset(5.0);
    single.calcRealFrqOffsetsLine(1, true);
    EXPECT_EQ(single.getSample(0)[1].m_frqOffset.m_nCode, real16<1>::ZERO);
}

TEST(WaveSpectrum, MultiplierLinesMeasureOverTheirDistance)
{
    CWaveSpectrum spec;
    spec.setSize(5, 2);
    spec.setFrqs({0.0, 100.0});
    spec.setSampleRate(100.0);
    for (int k = 0; k < 5; ++k)
        spec.getSample(k)[1].setPhase(normPhaseForTest(-2.0 * M_PI * 105.0 * 0.01 * k));
    spec.setEffFrqLineMults({1, 2});
    spec.calcRealFrqOffsetsMultLine(1);
    for (int k = 0; k < 5; ++k)
        EXPECT_NEAR(spec.getSample(k)[1].getFrqOffset(), 5.0, 0.3) << k;
    spec.setEffFrqLineMults({1, 0}); // no progress possible with 0: treated as 1
    spec.calcRealFrqOffsetsMultLine(1);
    EXPECT_NEAR(spec.getSample(4)[1].getFrqOffset(), 5.0, 0.5);
}

TEST(WaveSpectrum, NearestLine)
{
    CWaveSpectrum fft;
    configureAnalysis(fft);
    EXPECT_EQ(fft.getNearestFrqInd(440.0), 20);
    EXPECT_EQ(fft.getNearestFrqInd(1.0), 1); // never the constant line
    EXPECT_EQ(fft.getNearestFrqInd(30000.0), 512);
    EXPECT_EQ(fft.getNearestFrqIndInv(30000.0), 1393); // not limited above
    EXPECT_EQ(fft.getNearestFrqIndInv(1.0), 1);

    CWaveSpectrum grid;
    grid.setSize(1, 4);
    grid.setFrqs({0.0, 100.0, 200.0, 400.0});
    const struct
    {
        double f;
        int nLine;
    } CASES[] = {{-5.0, 1}, {120.0, 1}, {150.0, 2}, {160.0, 2}, {299.0, 2}, {301.0, 3}, {900.0, 3}};
    for (const auto& c : CASES)
        EXPECT_EQ(grid.getNearestFrqInd(c.f), c.nLine) << c.f;
}
