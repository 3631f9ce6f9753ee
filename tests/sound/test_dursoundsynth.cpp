// Steady-tone synthesiser: the checks of a start, the shape of a play, and
// what a held frame sounds like (pitch, level, silence, constant level,
// stereo, mono fold, additive lines, pools), over a hand-stepped output.
#include "DurSoundSynth.h"
#include "ErrDeath.h"
#include "FakeAudioSink.h"
#include "HangLimit.h"
#include "NumTools.h"
#include "WaveMeasure.h"
#include "WavePool.h"

#include <QElapsedTimer>

#include <gtest/gtest.h>

using namespace wavemeasure;

namespace {

// An output stepped 10 ms at a time; after each step the synthesiser gets
// the time to fill the device buffer again.
struct SynthRig
{
    // Shared with the sink that the factory makes, so the rig can drain the device and read what
    // was written to it.
    std::shared_ptr<CFakeSinkState> pSink = std::make_shared<CFakeSinkState>();
    CSteppedSoundOutput out;
    int nClient = 0;
    // The time of the rig, moved on by run alone; the output learns it through outputStep and not
    // from a real clock.
    double dNow = 10.0;

    // The factory must be set before openSink, or the output would not open the fake device. The
    // client number is kept because startPlay and the write cursor ask for it.
    explicit SynthRig(bool bStereo = false)
    {
        out.setSinkFactory(makeFakeSinkFactory(pSink));
        out.init(QString(), bStereo, RATE, 10.0, 0.2);
        EXPECT_TRUE(out.openSink());
        nClient = out.addClient();
        out.enableClient(nClient, true);
    }
    // The tests declare their synthesiser after the rig, so it is destroyed before the sink
    // closes, even when an ASSERT leaves the test early.
    ~SynthRig() { out.closeSink(); }

    // Polls until the output has no more room for this client. The limit ends the wait if the
    // synthesiser stalls; nothing fails here then, and the checks on the heard samples have to
    // notice it.
    void waitForSynth()
    {
        QElapsedTimer timer;
        timer.start();
        while (out.isTimeForNewData(nClient) && timer.elapsed() < HANG_LIMIT_MS)
            QThread::msleep(1);
    }
    // Plays dSecs of sound into the fake device.
    void run(double dSecs)
    {
        // 0.8 s makes 80 steps. Each drains 221 frames, 10 ms at 22050 Hz rounded up from 220.5,
        // so 17680 frames leave the device.
        for (int i = 0; i < RND(dSecs * 100); ++i) {
            // Draining comes first, since it makes the room that outputStep can refill; waiting
            // comes last, so the next step finds the client's data ready and the result does not
            // depend on thread timing.
            pSink->drainFrames(221);
            dNow += 0.01;
            out.outputStep(dNow);
            waitForSynth();
        }
    }
    // Picks one channel out of the interleaved samples; the defaults fit a mono rig.
    std::vector<double> heard(int nChannels = 1, int nChannel = 0)
    {
        return toDouble(pSink->written(), nChannels, nChannel);
    }
};

const std::vector<COTStruct> NO_OT;

// What a start of the synthesiser on the rig varies.
struct Play
{
    // The tests fill this struct by position, as in {&f, nullptr, 60.0}, so a new field belongs at
    // the end. The left sample has no default and must be given.
    CSpecSample* pLeft;
    CSpecSample* pRight = nullptr;
    double dRate = 100.0;
    int nPhaseMode = 1;
    bool bFFT = true;
    const std::vector<COTStruct>* pOvertones = &NO_OT;
    CWavePool* pCyclic = nullptr;
    double dCyclicPeriod = 10.0;
};

// The 0 after the phase mode and the final volume of 1.0 are the same for each play on the rig.
// bStereo must match the rig's own setting.
bool start(CDurSoundSynth& synth, SynthRig& rig, CWaveSpectrum& spec, const Play& p, bool bStereo = false)
{
    return synth.startPlay(&rig.out, rig.nClient, bStereo, &spec, p.dRate, p.nPhaseMode, 0, p.pLeft, *p.pOvertones,
                           p.pRight, p.bFFT, p.pCyclic, p.dCyclicPeriod, 1.0);
}

} // namespace

TEST(DurSoundSynth, StartChecksInOrder)
{
    // Neither output is opened: the starts below are expected to be refused for their arguments.
    CSoundOutput out;
    out.init(QString(), false, RATE, 10.0, 0.2);
    CSoundOutput out44;
    out44.init(QString(), false, 44100, 10.0, 0.2);
    AnalysedFrame a;
    CSpecSample& f = a.analyse(sine(1300, 440.0, 0.5));
    CSpecSample small;
    small.setSize(10);
    CWaveSpectrum noFFT;
    noFFT.copyConfigFrom(a.spec);
    noFFT.setFFTMode(false);
    CWaveSpectrum tiny; // 3 lines: an inverse FFT of 4 samples
    tiny.copyConfigFrom(a.spec);
    tiny.setNumFrqs(3);
    CSpecSample f3;
    f3.setSize(3);
    // The spectrum has 1024 / 2 + 1 = 513 lines, and an overtone list needs one entry for each;
    // the list of 5 is there to be refused.
    const std::vector<COTStruct> ot(513), otShort(5);
    CWavePool pool;

    struct Case
    {
        CSoundOutput* pOut;
        CWaveSpectrum* pSpec;
        bool bStereo, bFFT;
        double dRate;
        CSpecSample *pL, *pR;
        const std::vector<COTStruct>* pOT;
        CWavePool* pCyc;
        double dPeriod, dVol;
        const char* szErr;
    };
    // The expected message tells which check refused the start, so a reordering of the checks can
    // show up as a different text. Of the two bad rates, 0 gives no block length at all, and 50000
    // lies above the sample rate: 22050 / 50000 is less than one sample per block.
    const Case cases[] = {
        {nullptr, &a.spec, false, true, 100, &f, nullptr, &NO_OT, nullptr, 10, 1,
         "Fehler: Kein Sound-Gerät angegeben."},
        {&out, nullptr, false, true, 100, &f, nullptr, &NO_OT, nullptr, 10, 1, "Fehler: Kein Wave-Spektrum angegeben."},
        {&out, &noFFT, false, true, 100, &f, nullptr, &NO_OT, nullptr, 10, 1,
         "Fehler: Spektrum ist kein FFT-Spektrum."},
        {&out44, &a.spec, false, true, 100, &f, nullptr, &NO_OT, nullptr, 10, 1,
         "Fehler: Spektrum hat andere Sample-Rate als Sound-Gerät."},
        {&out, &a.spec, false, true, 100, nullptr, nullptr, &NO_OT, nullptr, 10, 1,
         "Fehler: Kein Wave-Sample angegeben."},
        {&out, &a.spec, false, true, 100, &f, &small, &NO_OT, nullptr, 10, 1,
         "Fehler: Angegebenes Sample passt nicht zum Spektrum."},
        {&out, &a.spec, false, true, 100, &f, nullptr, &ot, nullptr, 10, 1,
         "Fehler: Obertonstruktur kann nur im Nicht-FFT-Modus abgespielt werden."},
        {&out, &a.spec, true, false, 100, &f, nullptr, &ot, nullptr, 10, 1,
         "Fehler: Obertonstruktur nur im Mono-Modus und einem Sample verwendbar."},
        {&out, &a.spec, false, false, 100, &f, &f, &ot, nullptr, 10, 1,
         "Fehler: Obertonstruktur nur im Mono-Modus und einem Sample verwendbar."},
        {&out, &a.spec, false, false, 100, &f, nullptr, &otShort, nullptr, 10, 1,
         "Fehler: Angegebene Obertonstruktur passt nicht zum Spektrum."},
        {&out, &a.spec, false, true, 100, &f, nullptr, &NO_OT, &pool, 0, 1,
         "Fehler: Ungültige zyklische Einmischzeit."},
        {&out, &a.spec, false, true, 100, &f, nullptr, &NO_OT, &pool, 10, -1,
         "Fehler: Ungültige Lautstärkeskalierung für zyklisches Einmischen."},
        {&out, &a.spec, false, true, 0, &f, nullptr, &NO_OT, nullptr, 10, 1, "Fehler: Ungültige Syntheserate."},
        {&out, &a.spec, false, true, 50000, &f, nullptr, &NO_OT, nullptr, 10, 1, "Fehler: Ungültige Syntheserate."},
        {&out, &tiny, false, true, 100, &f3, nullptr, &NO_OT, nullptr, 10, 1,
         "Fehler: Wave-Blöcke werden durch iFFT nicht vollständig überdeckt."},
    };
    for (const Case& c : cases) {
        // A new object for each case, so that the error text cannot be left over from the one
        // before.
        CDurSoundSynth synth;
        EXPECT_FALSE(synth.startPlay(c.pOut, 1, c.bStereo, c.pSpec, c.dRate, 1, 0, c.pL, *c.pOT, c.pR, c.bFFT, c.pCyc,
                                     c.dPeriod, c.dVol));
        EXPECT_EQ(synth.getLastError(), QString(c.szErr));
        EXPECT_FALSE(synth.isPlaying());
    }
}

TEST(DurSoundSynth, ShapeOfAPlayBySynthesisRate)
{
    // The block is the sample rate over the synthesis rate: 22050 / 100 = 220.5 gives 221, 22050 /
    // 60 = 367.5 gives 368. For 221 the real block rate is 99.77, times 2.2 s is 219.5, rounded to
    // 220, plus 10 makes 230 frames. The linear window is two blocks long, 442.
    struct Case
    {
        double dRate;
        int nBlock, nFrames, nWinType;
        double dWinParam;
    };
    // F = RND(block rate * (0.2 s buffer + 2 s)) + 10
    for (const Case& c :
         {Case{100.0, 221, 230, CFilterWindow::LINEAR, 442.0}, Case{60.0, 368, 142, CFilterWindow::GAUSS, 2.5}}) {
        SynthRig rig;
        AnalysedFrame a;
        CDurSoundSynth synth;
        ASSERT_TRUE(start(synth, rig, a.spec, {&a.analyse(sine(1300, 440.0, 0.5)), nullptr, c.dRate}));
        EXPECT_EQ(synth.getBlockLen(), c.nBlock);
        EXPECT_EQ(synth.getIFFTSize(), 1024);
        EXPECT_EQ(synth.getNumFrames(), c.nFrames);
        int nType;
        double dParam;
        synth.getSynthWindow(nType, dParam);
        EXPECT_EQ(nType, c.nWinType);
        EXPECT_DOUBLE_EQ(dParam, c.dWinParam);
        // About one buffer of silence went out before the thread took over.
        const int64_t nAhead = rig.out.getWriteCursor(rig.nClient);
        // The buffer of 0.2 s is 4410 frames. Whole blocks that just cover it, 20 * 221 = 4420 or
        // 12 * 368 = 4416, lie within the two bounds.
        EXPECT_GE(nAhead, 4410);
        EXPECT_LT(nAhead, 4410 + c.nBlock);
        synth.stop();
        EXPECT_FALSE(synth.isPlaying());
    }
}

TEST(DurSoundSynth, HeldFrameSoundsAsASteadyToneOfItsPitchAndLevel)
{
    struct Case
    {
        double dFrq, dAmpl, dRate;
        int nPhaseMode;
    };
    for (const Case& c : {Case{440.0, 0.5, 100.0, 1}, Case{435.0, 0.3, 100.0, 2}, Case{1234.5, 0.2, 60.0, 1}}) {
        SynthRig rig;
        AnalysedFrame a;
        CDurSoundSynth synth;
        CSpecSample& frame = a.analyse(sine(1300, c.dFrq, c.dAmpl));
        ASSERT_TRUE(start(synth, rig, a.spec, {&frame, nullptr, c.dRate, c.nPhaseMode}));
        rig.run(0.8);
        synth.stop();
        const std::vector<double> x = rig.heard();
        ASSERT_GT(x.size(), 17000u);
        // 4000 lies below the 4410 frames of silence sent ahead; the measurements start at 6000 to
        // leave out the onset of the tone as well.
        EXPECT_EQ(rms(x, 0, 4000), 0.0); // the silence while the play settles
        const double f = zeroCrossFrq(x, 6000, 17000);
        // Three cents at 440 Hz are about 0.76 Hz. Measuring in cents holds the three pitches to
        // the same relative limit.
        EXPECT_NEAR(cents(f, c.dFrq), 0.0, 3.0) << c.dFrq;
        // The RMS of a sine times the root of 2 is its amplitude, so this ratio is 1 for the right
        // level, with 3 percent allowed.
        EXPECT_NEAR(rms(x, 6000, 17000) * std::sqrt(2.0) / c.dAmpl, 1.0, 0.03) << c.dFrq;
    }
}

TEST(DurSoundSynth, ClearedFrameIsSilentAndConstantLevelStaysConstant)
{
    SynthRig rig;
    AnalysedFrame a;
    CSpecSample frame = a.analyse(sine(1300, 440.0, 0.5));
    CSpecSample dc;
    dc.setSize(513);
    dc[0].setAmpl(-0.3);
    CDurSoundSynth synth;
    ASSERT_TRUE(start(synth, rig, a.spec, {&dc}));
    rig.run(0.4);
    CSpecSample cleared = frame;
    cleared.clear(true, true, true);
    // 40 * 221 = 8840 frames have been drained by now. Another 4410 are already buffered and the
    // overlap takes 442 more, so the old sound is gone by about 13692, well before the silence
    // check starts at 15500.
    synth.changeSamples(&cleared, NO_OT, nullptr);
    rig.run(0.5);
    synth.stop();
    const std::vector<double> x = rig.heard();
    ASSERT_GT(x.size(), 19000u);
    // Compared with the amplitude that the line gives back, so that any rounding in its storage
    // does not count as an error of the synthesis.
    const double dLevel = dc[0].getAmpl();
    // This range lies after the leading silence and before the exchange. The tolerance is one step
    // of a 16-bit sample.
    for (size_t i = 5000; i < 8000; ++i)
        ASSERT_NEAR(x[i], dLevel, 1.0 / 32767) << i;
    // After the exchange (one buffer late, then one window of overlap) only silence.
    for (size_t i = 15500; i < x.size(); ++i)
        ASSERT_EQ(x[i], 0.0) << i;
}

TEST(DurSoundSynth, StereoChannelsAndMonoFold)
{
    AnalysedFrame a, b;
    // analyse returns a reference, so each channel has an AnalysedFrame of its own that outlives
    // the plays using it.
    CSpecSample& left = a.analyse(sine(1300, 440.0, 0.4));
    CSpecSample& right = b.analyse(sine(1300, 660.0, 0.2));
    {
        // Phase mode 2 keeps each peak's lines together: a held frame does not beat.
        SynthRig rig(true);
        CDurSoundSynth synth;
        ASSERT_TRUE(start(synth, rig, a.spec, {&left, &right, 100.0, 2}, true));
        rig.run(0.8);
        synth.stop();
        const std::vector<double> l = rig.heard(2, 0), r = rig.heard(2, 1);
        EXPECT_NEAR(zeroCrossFrq(l, 6000, 17000), 440.0, 1.0);
        EXPECT_NEAR(zeroCrossFrq(r, 6000, 17000), 660.0, 1.0);
        EXPECT_NEAR(rms(l, 6000, 17000) * std::sqrt(2.0), 0.4, 0.012);
        EXPECT_NEAR(rms(r, 6000, 17000) * std::sqrt(2.0), 0.2, 0.006);
    }
    {
        // Mono from a pair of one pitch: the mean amplitude.
        AnalysedFrame c;
        CSpecSample& quiet = c.analyse(sine(1300, 440.0, 0.2));
        SynthRig rig;
        CDurSoundSynth synth;
        // A mono output with two samples folds them: (0.4 + 0.2) / 2 = 0.3. Adding them up would
        // give 0.6, far outside the tolerance.
        ASSERT_TRUE(start(synth, rig, a.spec, {&left, &quiet}));
        rig.run(0.8);
        synth.stop();
        const std::vector<double> x = rig.heard();
        EXPECT_NEAR(rms(x, 6000, 17000) * std::sqrt(2.0), 0.3, 0.01);
    }
}

TEST(DurSoundSynth, AdditiveLinesAndOvertones)
{
    AnalysedFrame a;
    CSpecSample line;
    line.setSize(513);
    line[20].setAmpl(0.5); // 430.66 Hz
    line[20].setFrqOffset(2.0);
    line[0].setAmpl(0.1);
    // The pitch of a line is its number times the line spacing plus its offset: 430.66 + 2 =
    // 432.66 Hz. The offset is read back from the line, so the check uses the value actually
    // stored.
    const double f0 = 20 * double(RATE) / 1024 + line[20].getFrqOffset();
    {
        SynthRig rig;
        CDurSoundSynth synth;
        ASSERT_TRUE(start(synth, rig, a.spec, {&line, nullptr, 100.0, 1, false}));
        // With bFFT false the lines are added up one by one, so there is no inverse FFT and its
        // size is 0.
        EXPECT_EQ(synth.getIFFTSize(), 0);
        rig.run(0.6);
        synth.stop();
        std::vector<double> x = rig.heard();
        const double dMean = mean(x, 6000, 12000);
        EXPECT_NEAR(dMean, line[0].getAmpl(), 0.002);
        // The constant 0.1 shifts the tone against zero and makes the crossings uneven, so it is
        // taken off before the pitch is measured.
        for (double& v : x)
            v -= dMean;
        // The 8-bit phase codes allow a drift of a fraction of a cent.
        EXPECT_NEAR(zeroCrossFrq(x, 6000, 12000), f0, 0.25);
        EXPECT_NEAR(amplAt(x, 6000, 12000, f0), line[20].getAmpl(), 0.01);
    }
    {
        // Entry n of an overtone structure belongs to n + 1 times the line's pitch: 0.3 goes to
        // f0, nothing to 2 * f0 and 0.1 to 3 * f0. The level at f0 comes from here and not from
        // the 0.5 of the line itself.
        std::vector<COTStruct> ot(513);
        ot[20].clear();
        ot[20][0] = 0.3;
        ot[20][2] = 0.1;
        line[0].setAmpl(0.0);
        SynthRig rig;
        CDurSoundSynth synth;
        ASSERT_TRUE(start(synth, rig, a.spec, {&line, nullptr, 100.0, 1, false, &ot}));
        rig.run(0.6);
        synth.stop();
        const std::vector<double> x = rig.heard();
        EXPECT_NEAR(amplAt(x, 6000, 12000, f0), 0.3, 0.01);
        EXPECT_NEAR(amplAt(x, 6000, 12000, 2 * f0), 0.0, 0.01);
        EXPECT_NEAR(amplAt(x, 6000, 12000, 3 * f0), 0.1, 0.01);
    }
}

TEST(DurSoundSynth, PoolsOnceAndCyclically)
{
    AnalysedFrame a;
    CSpecSample silent;
    silent.setSize(513);
    // 2205 samples at 22050 Hz last 0.1 s. Played at a volume of 2, the 0.25 becomes 0.5 in the
    // output.
    CWavePool once(2205);
    once.setRate(RATE);
    for (float& v : once.m_vValues)
        v = 0.25f;
    {
        SynthRig rig;
        CDurSoundSynth synth;
        ASSERT_TRUE(start(synth, rig, a.spec, {&silent}));
        rig.run(0.1);
        synth.playWavePool(&once, 2.0);
        rig.run(0.6);
        synth.stop();
        const std::vector<double> x = rig.heard();
        int nLoud = 0, nRuns = 0;
        for (size_t i = 0; i < x.size(); ++i) {
            // The limit of 1e-4 leaves room for about three 16-bit steps. Samples outside it must
            // be exactly 0, which also rules out a fade at either end of the pool.
            if (std::fabs(x[i] - 0.5) < 1e-4) {
                ++nLoud;
                if (i == 0 || std::fabs(x[i - 1] - 0.5) >= 1e-4)
                    ++nRuns;
            } else {
                ASSERT_EQ(x[i], 0.0) << i;
            }
        }
        // The full count in a single run shows that the pool was played once, with no sample lost,
        // repeated or separated by a gap where blocks meet.
        EXPECT_EQ(nLoud, 2205);
        EXPECT_EQ(nRuns, 1);
    }
    {
        // A click of 50 samples every 0.25 s, as loud as the sound.
        CWavePool click(50);
        click.setRate(RATE);
        for (float& v : click.m_vValues)
            v = 1.0f;
        SynthRig rig;
        CDurSoundSynth synth;
        CSpecSample& frame = a.analyse(sine(1300, 440.0, 0.3));
        ASSERT_TRUE(start(synth, rig, a.spec, {&frame, nullptr, 100.0, 1, true, &NO_OT, &click, 0.25}));
        // 160 * 221 = 35360 frames less the 4410 of silence leave room for five periods of 5512.5,
        // so finding four clicks is a cautious demand.
        rig.run(1.6);
        synth.stop();
        const std::vector<double> x = rig.heard();
        std::vector<size_t> starts;
        // The tone peaks at 0.3, so a value above 0.45 must come from a click. Skipping 1000
        // frames after a start keeps the 50 samples of one click from counting again, yet is far
        // less than a period.
        for (size_t i = 1; i < x.size(); ++i)
            if (x[i] > 0.45 && (starts.empty() || i > starts.back() + 1000))
                starts.push_back(i);
        ASSERT_GE(starts.size(), 4u);
        for (size_t k = 1; k < starts.size(); ++k)
            EXPECT_NEAR(double(starts[k] - starts[k - 1]), 0.25 * RATE, 250.0) << k;
    }
}

TEST(DurSoundSynth, NewStartEndsTheRunningPlay)
{
    SynthRig rig;
    AnalysedFrame a;
    CDurSoundSynth synth;
    CSpecSample& f = a.analyse(sine(1300, 440.0, 0.5));
    ASSERT_TRUE(start(synth, rig, a.spec, {&f}));
    rig.run(0.3);
    // Starts again without a stop: the running play has to end first, and the block length of 368
    // then shows that the new rate is in force.
    ASSERT_TRUE(start(synth, rig, a.spec, {&f, nullptr, 60.0}));
    EXPECT_TRUE(synth.isPlaying());
    EXPECT_EQ(synth.getBlockLen(), 368);
    rig.run(0.3);
    synth.stop();
    // Not playing: exchanges and pools are ignored.
    synth.changeSamples(nullptr, NO_OT, nullptr);
    // A null pool is harmless here because nothing is playing; during a play the same call ends
    // the program, as the next test expects.
    synth.playWavePool(nullptr, 1.0);
}

TEST(DurSoundSynthDeathTest, ExchangeMustMatchTheStart)
{
    SynthRig rig;
    AnalysedFrame a;
    CDurSoundSynth synth;
    CSpecSample& f = a.analyse(sine(1300, 440.0, 0.5));
    ASSERT_TRUE(start(synth, rig, a.spec, {&f}));
    CSpecSample small;
    // The play was started without a right sample, so an exchange must not bring one. As in
    // googletest's death tests, the failing call ends a child process, and the play here goes on
    // for the next check.
    EXPECT_ERR_DEATH(synth.changeSamples(&f, NO_OT, &f), "Inconsistency error with init");
    // The default-made sample does not have the 513 lines the play was started with.
    EXPECT_ERR_DEATH(synth.changeSamples(&small, NO_OT, nullptr), "Invalid sample size");
    EXPECT_ERR_DEATH(synth.playWavePool(nullptr, 1.0), "No wave pool specified");
    synth.stop();
}
