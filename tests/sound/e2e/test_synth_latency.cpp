// The MIDI latency a new sound configuration starts from against what is
// heard: on a private PulseAudio server, the MIDI player queues notes on the
// software synthesizer for given clock times, a capture of the null sink's
// monitor hears them, and the time from each note's due time to its onset
// is the latency the configuration has to make up for. The default must lie
// near it on both sides: a shorter one puts the accompaniment behind the
// picture, a longer one ahead of it. The band is wide, for a busy machine and
// for the monitor capture's own dating; it catches a default that has lost
// its tie to the stream (a few ms, or twice the buffer), not a few ms of
// drift. The playing half runs in a child process that sees only the
// private server.
#include "AsyncMidiSamplePlayer.h"
#include "Clock.h"
#include "ConfigSound.h"
#include "FluidPulseOut.h"
#include "FluidSoundFont.h"
#include "FluidSynthOut.h"
#include "MidiOut.h"
#include "MidiSample.h"
#include "PrivatePulse.h"
#include "SoundCapture.h"
#include "WavePool.h"

#include <QCoreApplication>
#include <QProcess>
#include <QThread>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace {

const char* const CHILD_ENV = "SORVANTA_SYNTH_LATENCY_CHILD";
const int RATE = 22050;
const int NOTES = 7;
// The null sink renders ahead of its playing position by as much latency as
// its clients ask for (the monitor capture's own request, whenever the
// synthesizer's stream is not there to ask for less), and the capture counts
// what the monitor handed on ahead as time gone by: with a buffer of 0.2 s it
// now and then dated every note up to 0.2 s early (a latency of 8 ms heard
// for 190). A capture that asks for 20 ms keeps that error within 20 ms.
const double MONITOR_BUFFER_SECS = 0.02;
// How far the heard latency may lie from the default: below it (jitter of
// the render thread and of the capture's dating), above it (the monitor
// capture dates its blocks when they arrive, and a busy machine delays them).
const double EARLIER_SECS = 0.060;
const double LATER_SECS = 0.150;

void spin(double dSecs)
{
    const double tEnd = getTickSecs() + dSecs;
    while (getTickSecs() < tEnd) {
        QCoreApplication::processEvents();
        QThread::msleep(5);
    }
}

// Seconds from each due time to the first sample above the threshold within
// [t - 0.05, t + 0.8), in a capture that kept everything and whose sample 0
// lies at dBase; notes not heard are left out.
std::vector<double> onsets(const CWavePool& rec, double dBase, const std::vector<double>& vDue)
{
    std::vector<double> v;
    for (double t : vDue) {
        const int i0 = std::max(0, int((t - 0.05 - dBase) * RATE));
        const int i1 = std::min(rec.getSize(), int((t + 0.8 - dBase) * RATE));
        for (int i = i0; i < i1; ++i)
            if (std::fabs(rec.m_vValues[size_t(i)]) > 0.02) {
                v.push_back(dBase + double(i) / RATE - t);
                break;
            }
    }
    return v;
}

} // namespace

TEST(SynthLatencyChild, HeardLatency)
{
    if (!qEnvironmentVariableIsSet(CHILD_ENV))
        GTEST_SKIP() << "runs as the child of SynthLatency.DefaultMidiLatencyIsWhatIsHeard";
    CSoundCapture cap;
    ASSERT_TRUE(cap.startCapture("sv_null.monitor", false, RATE, MONITOR_BUFFER_SECS, true, 0.05))
        << cap.getLastError().toStdString();
    QString sFontErr;
    ASSERT_TRUE(CFluidSoundFont::get(CFluidSynthOut::getDefSoundFontPath(), sFontErr)) << sFontErr.toStdString();
    CAsyncMidiSamplePlayer player;
    player.setDeviceName(MIDI_SOFT_SYNTH);
    ASSERT_TRUE(player.startPlayer(true)) << player.getLastError().toStdString();
    spin(0.5);
    CFluidPulseOut::resetHealth();
    // Notes a second apart, each queued for a time a little ahead, as the
    // accompaniment is.
    std::vector<double> vDue;
    for (int k = 0; k < NOTES; ++k) {
        CMidiSample s;
        s.m_nVolume = 127;
        s.m_notes.push_back(CMidiSampleNote(72, 127, k + 1));
        const double t = getTickSecs() + 0.3;
        player.insertSample(0, s, t, 1, -1.0);
        player.insertSilence(0, t + 0.25, 1, -1.0);
        vDue.push_back(t);
        spin(1.0);
    }
    // The capture's clock is read while the stream still plays: a second
    // after the last note it rests, and the sink then renders further ahead.
    const double dBase = cap.getSampleTimeBase();
    const CFluidPulseOut::CHealth health = CFluidPulseOut::getHealth();
    player.stopPlayer();
    cap.stop();
    CWavePool* p0 = nullptr;
    CWavePool* p1 = nullptr;
    ASSERT_TRUE(cap.getResult(p0, p1) && p0);
    std::vector<double> v = onsets(*p0, dBase, vDue);
    delete p0;
    delete p1;
    ASSERT_GE(int(v.size()), NOTES - 1) << "notes not heard on the monitor";
    std::sort(v.begin(), v.end());
    const double dHeard = v[v.size() / 2];
    const double dDefault = CConfigSound().m_nMidiOutLatMs / 1000.0;
    std::printf(
        "notes heard after %.1f ms (median; %.1f .. %.1f); default MIDI latency %.0f ms; stream: %d underflows, "
        "longest wait %.1f ms\n",
        dHeard * 1000.0, v.front() * 1000.0, v.back() * 1000.0, dDefault * 1000.0, health.nUnderflows,
        health.dLongestWaitMs);
    EXPECT_GE(dHeard, dDefault - EARLIER_SECS);
    EXPECT_LE(dHeard, dDefault + LATER_SECS);
}

TEST(SynthLatency, DefaultMidiLatencyIsWhatIsHeard)
{
    if (qEnvironmentVariableIsSet(CHILD_ENV))
        GTEST_SKIP() << "the child plays only";
    CPrivatePulse pulse;
    QString sWhy;
    if (!pulse.start(sWhy))
        GTEST_SKIP() << "no PulseAudio server could start: " << sWhy.toStdString();
    QProcess child;
    QProcessEnvironment env = pulse.env();
    env.insert(CHILD_ENV, "1");
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=SynthLatencyChild.HeardLatency"});
    ASSERT_TRUE(child.waitForStarted(10000));
    const bool bDone = child.waitForFinished(120000);
    if (!bDone)
        child.kill();
    child.waitForFinished(5000);
    const QString sOut = QString::fromLocal8Bit(child.readAll());
    std::printf("%s\n", qPrintable(sOut));
    ASSERT_TRUE(bDone) << "the child did not finish";
    EXPECT_EQ(child.exitCode(), 0);
    EXPECT_TRUE(sOut.contains("[  PASSED  ] 1 test")) << "the child ran no test";
}
