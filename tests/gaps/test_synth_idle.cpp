// The software synthesizer at rest: on a private PulseAudio server, its
// stream pauses once it has been silent a while, and a first note after the
// pause reaches the null sink's monitor as soon after it was sent as a note
// while the stream ran (neither a buffer later, nor early from a buffer that
// ran empty). The capture of the monitor keeps
// delivering throughout, as the input level needs. The playing half runs in a
// child process that sees only the private server.
#include "Clock.h"
#include "ConfigSound.h"
#include "FluidPulseOut.h"
#include "FluidSoundFont.h"
#include "FluidSynthOut.h"
#include "SoundCapture.h"
#include "TestChild.h"
#include "WavePool.h"

#include <QCoreApplication>
#include <QProcess>
#include <QThread>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

namespace {

const char* const CHILD_ENV = "SORVANTA_SYNTH_IDLE_CHILD";
const int RATE = 22050;

// Seconds from dSent to the first sample above the threshold, in a capture
// that kept everything and whose sample 0 lies at dBase; NAN when none.
double onsetAfter(const CWavePool& rec, double dBase, double dSent)
{
    const int i0 = std::max(0, int((dSent - 0.05 - dBase) * RATE));
    const int i1 = std::min(rec.getSize(), int((dSent + 1.0 - dBase) * RATE));
    for (int i = i0; i < i1; ++i)
        if (std::fabs(rec.m_vValues[size_t(i)]) > 0.02)
            return dBase + double(i) / RATE - dSent;
    return NAN;
}

} // namespace

TEST(SynthIdleChild, FirstNoteAfterIdle)
{
    if (!qEnvironmentVariableIsSet(CHILD_ENV))
        GTEST_SKIP() << "runs as the child of SynthIdle.FirstNoteAfterIdleSoundsInTime";
    CSoundCapture cap;
    ASSERT_TRUE(cap.startCapture("sv_null.monitor", false, RATE, 0.2, true, 0.05)) << cap.getLastError().toStdString();
    int nLevels = 0;
    QObject::connect(&cap, &CSoundCapture::si_newData, [&](double, double) { ++nLevels; });
    // The font is loaded first, as the program preloads it: a font that
    // arrives later resends every channel's state, which wakes the stream.
    QString sFontErr;
    ASSERT_TRUE(CFluidSoundFont::get(CFluidSynthOut::getDefSoundFontPath(), sFontErr)) << sFontErr.toStdString();
    CFluidSynthOut synth;
    ASSERT_TRUE(synth.open(true)) << synth.getLastError().toStdString();
    auto spin = [](double dSecs) {
        const double tEnd = getTickSecs() + dSecs;
        while (getTickSecs() < tEnd) {
            QCoreApplication::processEvents();
            QThread::msleep(5);
        }
    };
    auto note = [&] {
        const double t = getTickSecs();
        EXPECT_TRUE(synth.sendEvent({0x90, 72, 127}));
        spin(0.25);
        EXPECT_TRUE(synth.sendEvent({0x80, 72, 0}));
        return t;
    };
    // The piano's preset is taken on (the samples load for the presets in
    // use); the stream then rests once its buffer holds nothing but silence
    // for a while (it may already rest, while the font loaded).
    EXPECT_TRUE(synth.sendEvent({0xC0, 0}));
    const double dRestSecs =
        double(CFluidPulseOut::getBufferFrames() + CFluidPulseOut::IDLE_FRAMES) / CFluidPulseOut::RATE;
    const double tWait = getTickSecs();
    while (!synth.isOutputPaused() && getTickSecs() < tWait + dRestSecs + 5.0)
        spin(0.05);
    ASSERT_TRUE(synth.isOutputPaused()) << "the stream never paused";
    const int nLevelsBefore = nLevels;
    spin(1.0);
    EXPECT_TRUE(synth.isOutputPaused());
    EXPECT_GE(nLevels - nLevelsBefore, 10) << "the capture stopped delivering while the synthesizer rested";
    const double tAfterIdle = note();
    EXPECT_FALSE(synth.isOutputPaused());
    // The same note again while the stream runs, as the reference, once the
    // first has died away (the stream rests only a second after that).
    spin(1.2);
    EXPECT_FALSE(synth.isOutputPaused());
    const double tRunning = note();
    spin(1.5);
    const double dBase = cap.getSampleTimeBase();
    cap.stop();
    synth.close();
    CWavePool* p0 = nullptr;
    CWavePool* p1 = nullptr;
    ASSERT_TRUE(cap.getResult(p0, p1) && p0);
    const double dRunning = onsetAfter(*p0, dBase, tRunning);
    const double dAfterIdle = onsetAfter(*p0, dBase, tAfterIdle);
    delete p0;
    delete p1;
    std::printf("note heard after %.1f ms while running, %.1f ms after the pause; default MIDI latency %d ms\n",
                dRunning * 1000.0, dAfterIdle * 1000.0, CConfigSound().m_nMidiOutLatMs);
    ASSERT_FALSE(std::isnan(dRunning)) << "the note while running was not heard";
    ASSERT_FALSE(std::isnan(dAfterIdle)) << "the note after the pause was not heard";
    // The same latency as while running: a note from a buffer that ran empty
    // (the stream started anew) would sound a buffer's length early, one that
    // waited for the buffer to fill again a buffer's length late. Half the
    // buffer tells both from the jitter of a busy machine; how close the two
    // lie on a quiet one scripts/measure-latency.sh measures.
    const double dBufferSecs = double(CFluidPulseOut::getBufferFrames()) / CFluidPulseOut::RATE;
    EXPECT_NEAR(dAfterIdle, dRunning, dBufferSecs / 2);
}

TEST(SynthIdle, FirstNoteAfterIdleSoundsInTime)
{
    if (qEnvironmentVariableIsSet(CHILD_ENV))
        GTEST_SKIP() << "the child plays only";
    CTestChild child;
    QString sWhy;
    if (!child.startPulse(sWhy))
        GTEST_SKIP() << sWhy.toStdString();
    child.env().insert(CHILD_ENV, "1");
    const CChildResult r = child.runCases("SynthIdleChild.FirstNoteAfterIdle", 120000);
    std::printf("%s\n", qPrintable(r.m_sOut));
    const std::string sFail = child.failure(r, 1, "the playing child");
    EXPECT_TRUE(sFail.empty()) << sFail;
}
