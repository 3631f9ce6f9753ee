// The software synthesizer rendered offline: CMidiOut's messages reach
// FluidSynth and do what they mean (notes, tuning, bend range, controllers,
// percussion on channel 9), and a missing soundfont is named.
#include "FluidSynthOut.h"
#include "MidiOut.h"

#include <fluidsynth.h>
#include <gtest/gtest.h>

#include <QFileInfo>

#include <cmath>
#include <utility>
#include <vector>

namespace {

const double RATE = 44100.0;

// A CMidiOut whose messages go to an offline synthesizer.
class SynthRig
{
public:
    bool open()
    {
        if (!m_synth.openOffline(RATE))
            return false;
        m_out.setSink(this, &SynthRig::sink);
        return true;
    }
    CMidiOut& out() { return m_out; }
    fluid_synth_t* synth() { return m_synth.getSynth(); }

    // dSecs of sound, left and right interleaved per frame.
    void render(double dSecs, std::vector<float>& vLeft, std::vector<float>& vRight)
    {
        const int n = static_cast<int>(dSecs * RATE);
        vLeft.assign(n, 0.0f);
        vRight.assign(n, 0.0f);
        ASSERT_TRUE(m_synth.renderFloat(n, vLeft.data(), vRight.data()));
    }
    std::vector<float> renderMono(double dSecs)
    {
        std::vector<float> vL, vR;
        render(dSecs, vL, vR);
        for (size_t i = 0; i < vL.size(); ++i)
            vL[i] = 0.5f * (vL[i] + vR[i]);
        return vL;
    }

private:
    static bool sink(void* pUser, const std::vector<unsigned char>& vMsg)
    {
        return static_cast<SynthRig*>(pUser)->m_synth.sendEvent(vMsg);
    }
    CFluidSynthOut m_synth;
    CMidiOut m_out;
};

double rms(const std::vector<float>& v)
{
    double d = 0.0;
    for (float f : v)
        d += double(f) * f;
    return v.empty() ? 0.0 : std::sqrt(d / v.size());
}

// The frequency of the strongest spectral peak between dLo and dHi Hz: the
// Hann-windowed spectrum sampled every 0.1 Hz, the best bin refined by a
// parabola through its neighbours.
double peakFrequency(const std::vector<float>& v, double dLo, double dHi)
{
    const size_t n = v.size();
    std::vector<double> vW(n);
    for (size_t i = 0; i < n; ++i)
        vW[i] = v[i] * (0.5 - 0.5 * std::cos(2.0 * M_PI * i / (n - 1)));
    const double dStep = 0.1;
    std::vector<double> vPow;
    for (double f = dLo; f <= dHi; f += dStep) {
        // Goertzel-free direct sum with a rotating phasor.
        const double w = 2.0 * M_PI * f / RATE;
        const double c = std::cos(w), s = std::sin(w);
        double re = 0.0, im = 0.0, pr = 1.0, pi = 0.0;
        for (size_t i = 0; i < n; ++i) {
            re += vW[i] * pr;
            im += vW[i] * pi;
            const double t = pr * c - pi * s;
            pi = pr * s + pi * c;
            pr = t;
        }
        vPow.push_back(re * re + im * im);
    }
    size_t k = 0;
    for (size_t i = 1; i < vPow.size(); ++i)
        if (vPow[i] > vPow[k])
            k = i;
    double dOff = 0.0;
    if (k > 0 && k + 1 < vPow.size()) {
        const double a = vPow[k - 1], b = vPow[k], c = vPow[k + 1];
        const double den = a - 2.0 * b + c;
        if (den != 0.0)
            dOff = 0.5 * (a - c) / den;
    }
    return dLo + (k + dOff) * dStep;
}

double cents(double dFreq, double dRef)
{
    return 1200.0 * std::log2(dFreq / dRef);
}

// One synthesizer for the suite (loading the soundfont takes a while), reset
// before every test.
class FluidSynthTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        if (!QFileInfo(CFluidSynthOut::getDefSoundFontPath()).isFile())
            return;
        s_pRig = new SynthRig;
        if (!s_pRig->open()) {
            delete s_pRig;
            s_pRig = nullptr;
        }
    }
    static void TearDownTestSuite()
    {
        delete s_pRig;
        s_pRig = nullptr;
    }
    void SetUp() override
    {
        if (!QFileInfo(CFluidSynthOut::getDefSoundFontPath()).isFile())
            GTEST_SKIP() << "General MIDI soundfont not installed";
        ASSERT_NE(s_pRig, nullptr);
        m_pRig = s_pRig;
        fluid_synth_system_reset(m_pRig->synth());
        ASSERT_TRUE(m_pRig->out().open());
        m_pRig->renderMono(2.0); // the reverb of the test before dies away
    }
    // Plays a key and measures its fundamental near dExpectedHz.
    double playAndMeasure(int nProgram, int nKey, double dExpectedHz)
    {
        CMidiOut& out = m_pRig->out();
        EXPECT_TRUE(out.setInstrument(0, nProgram));
        EXPECT_TRUE(out.switchNote(0, nKey, 100));
        m_pRig->renderMono(0.3); // past the attack
        const std::vector<float> v = m_pRig->renderMono(0.5);
        EXPECT_TRUE(out.switchAllNotesOffWithoutRelease(0));
        m_pRig->renderMono(0.5);
        return peakFrequency(v, dExpectedHz * 0.8, dExpectedHz * 1.25);
    }
    static SynthRig* s_pRig;
    SynthRig* m_pRig = nullptr;
};

SynthRig* FluidSynthTest::s_pRig = nullptr;

TEST_F(FluidSynthTest, NoteSoundsUntilNoteOffOrAllNotesOff)
{
    CMidiOut& out = m_pRig->out();
    EXPECT_LT(rms(m_pRig->renderMono(0.1)), 1e-4);

    // Note-off, then controller 123: each ends the note after its release.
    for (int nWay = 0; nWay < 2; ++nWay) {
        ASSERT_TRUE(out.switchNote(0, 60, 100));
        EXPECT_GT(rms(m_pRig->renderMono(0.3)), 0.01) << nWay;
        ASSERT_TRUE(nWay == 0 ? out.switchNote(0, 60, 0) : out.switchAllNotesOffWithRelease(0));
        m_pRig->renderMono(3.0); // release and reverb tail
        EXPECT_EQ(fluid_synth_get_active_voice_count(m_pRig->synth()), 0) << nWay;
        EXPECT_LT(rms(m_pRig->renderMono(0.2)), 1e-4) << nWay;
    }

    // Controller 120 cuts the voices at once.
    ASSERT_TRUE(out.switchNote(0, 60, 100));
    ASSERT_TRUE(out.switchNote(0, 64, 100));
    m_pRig->renderMono(0.2);
    EXPECT_EQ(fluid_synth_get_active_voice_count(m_pRig->synth()) > 0, true);
    ASSERT_TRUE(out.switchAllNotesOffWithoutRelease(0));
    m_pRig->renderMono(0.05);
    EXPECT_EQ(fluid_synth_get_active_voice_count(m_pRig->synth()), 0);
}

// Registered parameters 1 and 2 with only the data-entry MSB, as setTuning
// sends them, move the pitch by exactly the tuning.
TEST_F(FluidSynthTest, TuningMovesTheRenderedPitch)
{
    const int OCARINA = 79; // sustained and nearly sinusoidal
    const double dRef = playAndMeasure(OCARINA, 69, 440.0);
    EXPECT_NEAR(cents(dRef, 440.0), 0.0, 5.0);

    for (double dTuning : {1.0, 0.5, -0.25, -1.6, 2.0}) {
        ASSERT_TRUE(m_pRig->out().setTuning(0, dTuning));
        const double dFreq = playAndMeasure(OCARINA, 69, 440.0 * std::pow(2.0, dTuning / 12.0));
        // The sent tuning is rounded to 64ths of a semitone (1.6 cents).
        EXPECT_NEAR(cents(dFreq, dRef), 100.0 * dTuning, 2.5) << dTuning;
    }
    ASSERT_TRUE(m_pRig->out().setTuning(0, 0.0));
    EXPECT_NEAR(cents(playAndMeasure(OCARINA, 69, 440.0), dRef), 0.0, 1.0);
}

// The bend reaches exactly the range set by registered parameter 0, also
// after a fine tuning that left its own data entry behind (the order in which
// channel states are sent).
TEST_F(FluidSynthTest, BendRangeAndBendMoveThePitch)
{
    CMidiOut& out = m_pRig->out();
    const int PIANO = 0;
    ASSERT_TRUE(out.setTuning(0, -0.25));
    const double dRef = playAndMeasure(PIANO, 57, 220.0);
    ASSERT_TRUE(out.setPitchBendRange(0, 12));
    int nSens = 0;
    fluid_synth_get_pitch_wheel_sens(m_pRig->synth(), 0, &nSens);
    EXPECT_EQ(nSens, 12);

    const struct
    {
        int nBend;
        double dCents;
    } aCases[] = {{0, -1200.0}, {12288, 600.0}, {16383, 1200.0 * 8191 / 8192}, {4096, -600.0}, {8192, 0.0}};
    for (const auto& c : aCases) {
        ASSERT_TRUE(out.setPitchBend(0, c.nBend));
        const double dFreq = playAndMeasure(PIANO, 57, 220.0 * std::pow(2.0, c.dCents / 1200.0));
        EXPECT_NEAR(cents(dFreq, dRef), c.dCents, 1.5) << c.nBend;
    }
}

TEST_F(FluidSynthTest, VolumeExpressionAndPanShapeTheLevel)
{
    CMidiOut& out = m_pRig->out();
    ASSERT_TRUE(out.setInstrument(0, 19)); // church organ: steady
    ASSERT_TRUE(out.setVolume(0, 127));
    ASSERT_TRUE(out.switchNote(0, 69, 100));
    m_pRig->renderMono(0.3);
    auto level = [this] {
        std::vector<float> vL, vR;
        m_pRig->render(0.6, vL, vR); // the change settles, the reverb decays
        m_pRig->render(0.3, vL, vR);
        return std::make_pair(rms(vL), rms(vR));
    };
    const double dFull = level().first;
    ASSERT_GT(dFull, 0.01);

    // 30 of 127 is about -25 dB on the General MIDI curve, for each of the two.
    const struct
    {
        int nVol, nExpr;
        double dMin, dMax;
    } aCases[] = {{30, 127, 0.02, 0.15},
                  {127, 30, 0.02, 0.15},
                  {127, 127, 0.75, 1.25},
                  {0, 127, 0.0, 0.005},
                  {127, 0, 0.0, 0.005}};
    for (const auto& c : aCases) {
        ASSERT_TRUE(out.setVolume(0, c.nVol));
        ASSERT_TRUE(out.setExpression(0, c.nExpr));
        const double dRel = level().first / dFull;
        EXPECT_GE(dRel, c.dMin) << c.nVol << " " << c.nExpr;
        EXPECT_LE(dRel, c.dMax) << c.nVol << " " << c.nExpr;
    }

    ASSERT_TRUE(out.setVolume(0, 127));
    ASSERT_TRUE(out.setPanorama(0, 0));
    auto lr = level();
    EXPECT_GT(lr.first, 4.0 * lr.second);
    ASSERT_TRUE(out.setPanorama(0, 127));
    lr = level();
    EXPECT_GT(lr.second, 4.0 * lr.first);
}

TEST_F(FluidSynthTest, ChannelNinePlaysPercussion)
{
    CMidiOut& out = m_pRig->out();
    ASSERT_TRUE(out.setInstrument(9, 0));
    int nFont = 0, nBank = 0, nProg = 0;
    fluid_synth_get_program(m_pRig->synth(), 9, &nFont, &nBank, &nProg);
    EXPECT_EQ(nBank, 128);
    fluid_synth_get_program(m_pRig->synth(), 0, &nFont, &nBank, &nProg);
    EXPECT_EQ(nBank, 0);

    ASSERT_TRUE(out.switchNote(9, 38, 110)); // acoustic snare
    const std::vector<float> vHit = m_pRig->renderMono(0.2);
    EXPECT_GT(rms(vHit), 0.01);
    // A drum stops by itself, no note-off needed.
    m_pRig->renderMono(3.0);
    EXPECT_EQ(fluid_synth_get_active_voice_count(m_pRig->synth()), 0);
}

TEST(FluidSynth, MissingSoundFontIsNamed)
{
    CFluidSynthOut synth("/nonexistent/sounds/GM.sf2");
    for (bool bLive : {false, true}) {
        EXPECT_FALSE(bLive ? synth.open() : synth.openOffline(RATE));
        EXPECT_FALSE(synth.isOpen());
        EXPECT_EQ(synth.getLastError(), "Soundfont '/nonexistent/sounds/GM.sf2' nicht gefunden.");
    }
    EXPECT_FALSE(synth.sendEvent({0x90, 60, 100}));
    EXPECT_EQ(synth.getLastError(), "Midi-Gerät ist nicht geöffnet.");
}

TEST(FluidSynth, SendEventRefusesWhatIsNoChannelMessage)
{
    if (!QFileInfo(CFluidSynthOut::getDefSoundFontPath()).isFile())
        GTEST_SKIP() << "General MIDI soundfont not installed";
    CFluidSynthOut synth;
    ASSERT_TRUE(synth.openOffline(RATE));
    EXPECT_FALSE(synth.sendEvent({0x90, 60, 100, 0}));
    EXPECT_EQ(synth.getLastError(), "Unerlaubte Midi-Nachricht-Länge.");
    EXPECT_FALSE(synth.sendEvent({0xF2, 1, 1}));
    EXPECT_EQ(synth.getLastError(), "Ungültiges Midi-Kommando (242).");
    // A note-off for a key that does not sound is no failure.
    EXPECT_TRUE(synth.sendEvent({0x80, 61, 0}));
    EXPECT_TRUE(synth.sendEvent({0xC0, 19}));
}

} // namespace
