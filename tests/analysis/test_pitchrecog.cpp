// The pitch recogniser on generated signals: sizes, silence, accuracy over
// the whole range, range limits, harmonic amplitudes and broken calls.
#include "ErrDeath.h"
#include "PitchRecog.h"
#include "PitchTestSignals.h"
#include "WavePool.h"
#include "WaveSpectrum.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

const int RATE = 22050;

struct CResult
{
    double dLevel = -1.0, dStrength = -1.0, dPitch = -1.0;
    std::vector<float> vOt;
};

CPitchRecog& standardRecog()
{
    // The program's settings over the widest range (built once: init costs).
    static CPitchRecog* pRecog = [] {
        auto* p = new CPitchRecog;
        p->init(RATE, 0.0, 0.05, 0.01, 440.0, 21, 108);
        return p;
    }();
    return *pRecog;
}

CResult analyse(CPitchRecog& recog, const std::vector<float>& vSignal, int nLimit = 0)
{
    CWavePool pool(0);
    pool.setRate(RATE);
    pool.m_vValues = vSignal;
    CResult r;
    recog.analyze(&pool, 0, r.dLevel, r.dStrength, r.dPitch, nLimit, &r.vOt);
    return r;
}

std::vector<float> tone(double dPitch, const std::vector<double>& vAmpl, double dSnrDb = 1000.0, unsigned nSeed = 1)
{
    std::vector<float> v(size_t(standardRecog().getWaveSize()), 0.0f);
    addHarmonicTone(v, RATE, dPitch, vAmpl, 0.1 * nSeed);
    if (dSnrDb < 999.0)
        addNoise(v, rms(v) * std::pow(10.0, -dSnrDb / 20.0), nSeed);
    return v;
}

} // namespace

TEST(PitchRecog, SizesForTheProgramsSettings)
{
    const struct
    {
        double dMaxFrq, dOffset;
        int nWave, nLines;
    } cases[] = {
        {0.0, 0.01, 1245, 513},    // N = 1024, hop 221
        {-5.0, 0.01, 1245, 513},   // a negative limit keeps every line
        {2000.0, 0.01, 1245, 257}, // one halving only: 22050 / 4 is no integer
        {0.0, 0.00001, 1025, 513}, // the hop never drops below 1 sample
    };
    for (const auto& c : cases) {
        CPitchRecog r;
        EXPECT_FALSE(r.isInit());
        r.init(RATE, c.dMaxFrq, 0.05, c.dOffset, 440.0, 36, 89);
        EXPECT_TRUE(r.isInit());
        EXPECT_EQ(r.getWaveSize(), c.nWave) << c.dMaxFrq;
        EXPECT_NEAR(r.getAnalyzeOffset(), c.nWave * 0.5 / RATE, 1e-12);
        EXPECT_EQ(r.getSpectrum()->getNumFrqs(), c.nLines) << c.dMaxFrq;
        EXPECT_NEAR(r.getSpectrum()->getFrq(1), 21.533203125, 1e-9);
    }
    EXPECT_NEAR(standardRecog().getAnalyzeOffset(), 0.028231, 1e-6);
    EXPECT_NEAR(standardRecog().getSpectrum()->getSampleRate(), 22050.0 / 221, 1e-9);
}

TEST(PitchRecog, SilenceGivesLevelAndStrengthZero)
{
    const CResult r = analyse(standardRecog(), std::vector<float>(1245, 0.0f), 11025);
    EXPECT_EQ(r.dLevel, 0.0);
    EXPECT_EQ(r.dStrength, 0.0);
    EXPECT_GT(r.dPitch, 20.5);
    EXPECT_LT(r.dPitch, 108.5);
    for (float a : r.vOt)
        EXPECT_EQ(a, 0.0f);
}

// Error bound in cents, calibrated once on the signals below and kept: the
// 8-bit phase codes resolve a line's true frequency to about 0.4 Hz, so the
// bound falls with the frequency: 1300 cents Hz / f0 plus one cent (the fine
// grid). That is 21 cents at pitch 36, 6 cents at 60 and 2.5 at 84.
double maxCents(double dPitch)
{
    return 1300.0 / (440.0 * std::pow(2.0, (dPitch - 69.0) / 12.0)) + 1.0;
}

const struct
{
    const char* name;
    int nFirst, nLast; // harmonics present (1-based)
} SPECTRA[] = {
    {"sine", 1, 1},           {"three harmonics", 1, 3},      {"five harmonics", 1, 5},
    {"ten harmonics", 1, 10}, {"missing fundamental", 2, 10},
};

TEST(PitchRecog, HarmonicTonesAcrossTheRange)
{
    for (const auto& s : SPECTRA)
        for (double p = 36.0; p <= 96.0; p += 0.37) {
            const CResult r = analyse(standardRecog(), tone(p, harmonicAmpls(s.nFirst, s.nLast)));
            EXPECT_LE(std::fabs(r.dPitch - p) * 100.0, maxCents(p)) << s.name << " at " << p << ": " << r.dPitch;
        }
}

// White noise 20 dB below the tone. Above pitch 84 the fine stage's odd-harmonic
// rows collect broadband noise from many lines (up to harmonic 15 of a grid
// point an octave below) and can lose the tone; the accuracy benchmark
// reports those figures. The singing range is held to the clean bound.
TEST(PitchRecog, NoisyTonesWithoutOctaveErrors)
{
    unsigned nSeed = 1;
    for (const auto& s : SPECTRA)
        for (double p = 36.0; p <= 84.0; p += 0.53) {
            const CResult r = analyse(standardRecog(), tone(p, harmonicAmpls(s.nFirst, s.nLast), 20.0, nSeed++));
            EXPECT_LE(std::fabs(r.dPitch - p) * 100.0, maxCents(p)) << s.name << " at " << p << ": " << r.dPitch;
        }
}

TEST(PitchRecog, ResultStaysInsideTheRangeOnTheFineGrid)
{
    CPitchRecog recog;
    recog.init(RATE, 0.0, 0.05, 0.01, 440.0, 48, 72);
    for (double p : {30.0, 47.0, 48.0, 60.3, 72.0, 73.0, 90.0}) {
        const CResult r = analyse(recog, tone(p, harmonicAmpls(1, 6)));
        EXPECT_GT(r.dPitch, 47.5) << p;
        EXPECT_LT(r.dPitch, 72.5) << p;
        // 1/50-semitone steps from a point of the 1/3-semitone coarse grid.
        const double dSteps = r.dPitch * 300.0;
        EXPECT_NEAR(dSteps, std::round(dSteps), 1e-6) << p;
    }
    // Noise alone, and a tuning of 415 Hz, also stay inside.
    std::vector<float> v(1245, 0.0f);
    addNoise(v, 0.1, 7);
    const CResult rn = analyse(recog, v);
    EXPECT_GT(rn.dPitch, 47.5);
    EXPECT_LT(rn.dPitch, 72.5);
    CPitchRecog baroque;
    baroque.init(RATE, 0.0, 0.05, 0.01, 415.3, 36, 89);
    const CResult rb = analyse(baroque, tone(60.0, harmonicAmpls(1, 5))); // tuned to 440
    EXPECT_NEAR(rb.dPitch, 61.0, 0.05);
}

TEST(PitchRecog, LevelStrengthAndHarmonicAmplitudes)
{
    // Harmonics 1 .. 4 with amplitudes 0.4, 0.2, 0.1, 0.05 at 220 Hz.
    const std::vector<double> ampl = {0.4, 0.2, 0.1, 0.05};
    const std::vector<float> v = tone(57.0, ampl);
    CResult r = analyse(standardRecog(), v, 11025);
    EXPECT_NEAR(r.dPitch, 57.0, 0.03);
    EXPECT_NEAR(r.dLevel, std::sqrt((0.16 + 0.04 + 0.01 + 0.0025) / 2.0), 0.005);
    EXPECT_GT(r.dStrength, 0.0);
    ASSERT_EQ(int(r.vOt.size()), int(11025.0 / (440.0 * std::pow(2.0, -1.0))));
    for (size_t k = 0; k < ampl.size(); ++k)
        EXPECT_NEAR(r.vOt[k], ampl[k], 0.1 * ampl[k] + 0.005) << "harmonic " << k + 1;
    EXPECT_LT(r.vOt[6], 0.01); // harmonic 7 is not in the signal

    r = analyse(standardRecog(), v, -5); // a fixed count over the whole spectrum
    EXPECT_EQ(r.vOt.size(), 5u);
    r = analyse(standardRecog(), v, 1000); // up to 1000 Hz: harmonics 1 .. 4
    EXPECT_EQ(r.vOt.size(), 4u);
    r = analyse(standardRecog(), v, 0);
    EXPECT_TRUE(r.vOt.empty());

    double l = 0, s = 0, p = 0;
    CWavePool pool(0);
    pool.setRate(RATE);
    pool.m_vValues = v;
    standardRecog().analyze(&pool, 0, l, s, p, 11025, nullptr); // no vector: nothing written
    EXPECT_NEAR(p, 57.0, 0.03);
}

TEST(PitchRecog, OvertoneProfilesOfTheLastAnalysis)
{
    CPitchRecog recog;
    recog.init(RATE, 0.0, 0.05, 0.01, 440.0, 36, 89);
    analyse(recog, tone(64.0, harmonicAmpls(1, 6)));
    std::vector<COTStruct> vCoarse, vFine;
    recog.getOTProfile(0, false, vCoarse);
    EXPECT_EQ(int(vCoarse.size()), recog.getOTFormat(0)->getNumBase());
    recog.getOTProfile(1, true, vFine);
    ASSERT_EQ(vFine.size(), 70u);
    // The fine grid lies one octave below the pitch around the coarse result.
    EXPECT_NEAR(recog.getOTFormat(1)->getMidPitch(35) + 12.0, 64.0, 0.4);
    recog.configOtFormat1(40.0);
    EXPECT_NEAR(recog.getOTFormat(1)->getMidPitch(35), 40.01, 1e-9);
}

TEST(PitchRecog, NonFiniteSamplesGiveADefinedResult)
{
    std::vector<float> v = tone(60.0, harmonicAmpls(1, 3));
    v[500] = std::numeric_limits<float>::quiet_NaN();
    const CResult r = analyse(standardRecog(), v, 11025);
    EXPECT_GT(r.dPitch, 20.5);
    EXPECT_LT(r.dPitch, 108.5);
    EXPECT_TRUE(std::isfinite(r.dStrength));
}

TEST(PitchRecogDeathTest, BrokenCallsAreFatal)
{
    CPitchRecog r;
    const struct
    {
        std::function<void()> fn;
        const char* msg;
    } cases[] = {
        {[&] { r.init(0, 0, 0.05, 0.01, 440, 36, 89); }, "CPitchRecog::init - Invalid wave rate"},
        {[&] { r.init(RATE, 0, -0.1, 0.01, 440, 36, 89); }, "CPitchRecog::init - Invalid FFT-window duration"},
        {[&] { r.init(RATE, 0, 0.05, -0.01, 440, 36, 89); }, "CPitchRecog::init - Invalid FFT-window offset"},
        {[&] { r.init(RATE, 0, 0.05, 0.01, 0, 36, 89); }, "CPitchRecog::init - Invalid std-pitch-frq"},
        {[&] { r.init(RATE, 0, 0.05, 0.01, 440, 60, 59); }, "CPitchRecog::init - Invalid pitch area"},
        {[&] { r.getWaveSize(); }, "CPitchRecog::getWaveSize - Not init"},
        {[&] { r.getAnalyzeOffset(); }, "CPitchRecog::getAnalyzeOffset - Not init"},
        {[&] { analyse(r, std::vector<float>(1245)); }, "CPitchRecog::analyze - Not init"},
    };
    for (const auto& c : cases)
        EXPECT_ERR_DEATH(c.fn(), c.msg);

    CWavePool pool(0);
    pool.setRate(RATE);
    pool.m_vValues.assign(1245 + 10, 0.0f);
    double l, s, p;
    EXPECT_ERR_DEATH(standardRecog().analyze(&pool, 11, l, s, p, 0, nullptr),
                     "CPitchRecog::analyze - Pool size too small");
    standardRecog().analyze(&pool, 10, l, s, p, 0, nullptr); // exactly at the end: runs
    pool.setRate(44100);
    EXPECT_ERR_DEATH(standardRecog().analyze(&pool, 0, l, s, p, 0, nullptr),
                     "CPitchRecog::analyze - Invalid pool sample rate");
}
