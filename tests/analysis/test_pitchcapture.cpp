// The pitch-analysis thread against a scripted capture: the first step, the
// steps a held-up thread missed, a thread held up for longer than it catches
// up on or again before it reads one (the steps it skips stay silent, and
// the log says so once), a gap-free stream, restarts and misuse.
#include "ErrDeath.h"
#include "FakeAudioSource.h"
#include "HangLimit.h"
#include "PitchCapture.h"
#include "PitchRecog.h"
#include "SoundCapture.h"

#include <QElapsedTimer>
#include <QStringList>
#include <QThread>
#include <gtest/gtest.h>

#include <cmath>
#include <condition_variable>
#include <mutex>

namespace {

const int RATE = 22050;

CPitchCaptureConfig programConfig()
{
    CPitchCaptureConfig cfg; // the sound engine's settings
    cfg.m_nOtFrqLimit = 11025;
    cfg.m_dAnalyseRate = 100.0;
    return cfg;
}

// The analysis' warnings written to the program's log while it exists,
// from any thread.
class CWarningLog
{
public:
    CWarningLog()
    {
        std::lock_guard<std::mutex> lock(s_mutex);
        s_lines.clear();
        m_prev = qInstallMessageHandler(&take);
    }
    ~CWarningLog() { qInstallMessageHandler(m_prev); }
    QStringList lines() const
    {
        std::lock_guard<std::mutex> lock(s_mutex);
        return s_lines;
    }

private:
    static void take(QtMsgType type, const QMessageLogContext&, const QString& sMsg)
    {
        std::lock_guard<std::mutex> lock(s_mutex);
        if (type == QtWarningMsg && sMsg.startsWith(QLatin1String("Pitch analysis")))
            s_lines << sMsg;
    }
    static inline std::mutex s_mutex;
    static inline QStringList s_lines;
    QtMessageHandler m_prev = nullptr;
};

class PitchCaptureTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        fakeNow() = 1000.0;
        m_capture.setSourceFactory(m_dev.makeFactory());
        m_capture.setClock(&fakeClock);
        ASSERT_TRUE(m_capture.startCapture("", false, RATE, 0.02, false, 0.05));
    }
    // A block of a sine continuing the input; the clock then moves past its
    // end, so the whole block counts as read.
    void push(int n, double dFrq, double dAmpl)
    {
        m_dev.pushSine(m_nPushed, n, dFrq, dAmpl);
        m_nPushed += n;
        fakeNow() = fakeNow() + 1.0;
    }
    // Collects samples until at least n arrived (or 5 s passed).
    std::vector<CPitchCaptureSample> collect(size_t n)
    {
        std::vector<CPitchCaptureSample> vAll, v;
        QElapsedTimer t;
        t.start();
        while (vAll.size() < n && t.elapsed() < HANG_LIMIT_MS) {
            m_pitch.readSamples(v);
            vAll.insert(vAll.end(), v.begin(), v.end());
            QThread::msleep(1);
        }
        return vAll;
    }

    CFakeDevice m_dev;
    CSoundCapture m_capture;
    CPitchCapture m_pitch;
    qint64 m_nPushed = 0;
};

// Holds the analysis thread at its first read of a missed step's window, the
// point between its check that the window lies within reach and its read,
// until the test releases it.
class CCatchUpHold
{
public:
    CPitchCapture::CatchUpHook hook()
    {
        return [this](int nStep) {
            std::unique_lock<std::mutex> lock(m_mutex);
            if (m_nStep >= 0)
                return; // held once only
            m_nStep = nStep;
            m_cond.notify_all();
            m_cond.wait(lock, [this] { return m_bReleased; });
        };
    }
    // The step the thread is held at; -1 when it did not come there within the hang limit.
    int waitHeld()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_cond.wait_for(lock, std::chrono::milliseconds(HANG_LIMIT_MS), [this] { return m_nStep >= 0; });
        return m_nStep;
    }
    void release()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_bReleased = true;
        m_cond.notify_all();
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_cond;
    int m_nStep = -1;
    bool m_bReleased = false;
};

class PitchCaptureHeldUpTest : public PitchCaptureTest
{
protected:
    void TearDown() override
    {
        m_hold.release(); // a failed check must not leave the thread held
        m_pitch.stop();
    }

    CWarningLog m_log;
    CCatchUpHold m_hold;
};

// Steps nFirst..nLast of v (numbered from v[0]'s step) were skipped: not
// analysed and silent (the recogniser's pitch of no tone, its lowest), with
// no pitch to draw or rate.
::testing::AssertionResult skippedSilent(const std::vector<CPitchCaptureSample>& v, int nFirst, int nLast)
{
    const int n0 = v.empty() ? 0 : v[0].m_nStep;
    for (int i = nFirst; i <= nLast; ++i) {
        if (i - n0 < 0 || i - n0 >= int(v.size()) || v[size_t(i - n0)].m_nStep != i)
            return ::testing::AssertionFailure() << "step " << i << " missing";
        const CPitchCaptureSample& x = v[size_t(i - n0)];
        if (!x.m_bInterpolated || x.m_dLevel != 0.0 || x.m_dStrength != 0.0 || x.m_dPitch != 21.0 ||
            !x.m_vOtAmpl.empty())
            return ::testing::AssertionFailure()
                   << "step " << i << (x.m_bInterpolated ? " not analysed" : " analysed") << ", but not silent: level "
                   << x.m_dLevel << ", strength " << x.m_dStrength << ", pitch " << x.m_dPitch << ", "
                   << x.m_vOtAmpl.size() << " harmonics";
    }
    return ::testing::AssertionSuccess();
}

double offsetOfProgramSettings()
{
    CPitchRecog r;
    r.init(RATE, 0.0, 0.05, 0.01, 440.0, 21, 108);
    return r.getAnalyzeOffset();
}

} // namespace

// The thread falls six seconds behind at once, further than it catches up
// on (a stopped process, a suspended machine): it goes on at the newest
// window, and the steps between stay silent rather than being made up from
// their neighbours. The log says so once, with their count.
TEST_F(PitchCaptureTest, FirstStepThenAThreadHeldUpBeyondItsReachSkipsSilently)
{
    CWarningLog log;
    ASSERT_TRUE(m_pitch.startAnalyse(&m_capture, programConfig(), QThread::HighestPriority));
    push(1245, 440.0, 10000.0);
    std::vector<CPitchCaptureSample> v = collect(1);
    ASSERT_EQ(v.size(), 1u);
    EXPECT_EQ(v[0].m_nStep, 0);
    EXPECT_FALSE(v[0].m_bInterpolated);
    EXPECT_NEAR(v[0].m_dTime, 0.0 + offsetOfProgramSettings(), 1e-12);
    EXPECT_NEAR(v[0].m_dPitch, 69.0, 0.05);
    EXPECT_NEAR(v[0].m_dLevel, 10000.0 / 32767.0 / std::sqrt(2.0), 0.003);
    EXPECT_EQ(v[0].m_vOtAmpl.size(), 25u); // 11025 Hz / 440 Hz

    const int nSkip = 600;
    m_dev.pushSine(m_nPushed, nSkip * RATE / 100, 880.0, 3000.0);
    m_nPushed += nSkip * RATE / 100;
    fakeNow() = fakeNow() + 10.0;
    std::vector<CPitchCaptureSample> w = collect(size_t(nSkip));
    ASSERT_EQ(w.size(), size_t(nSkip));
    EXPECT_TRUE(skippedSilent(w, 1, nSkip - 1));
    for (int i = 0; i < nSkip - 1; ++i)
        EXPECT_NEAR(w[size_t(i)].m_dTime, v[0].m_dTime + (i + 1) * 0.01, 1e-9);
    const CPitchCaptureSample& a = w.back();
    EXPECT_EQ(a.m_nStep, nSkip);
    EXPECT_FALSE(a.m_bInterpolated);
    EXPECT_NEAR(a.m_dPitch, 81.0, 0.05);
    EXPECT_NEAR(a.m_dTime, v[0].m_dTime + nSkip * 0.01, 1e-9);

    // Ten steps more, each analysed; the thread wrote its warning before it
    // delivered them.
    push(2205, 880.0, 3000.0);
    const std::vector<CPitchCaptureSample> x = collect(10);
    ASSERT_EQ(x.size(), 10u);
    for (const CPitchCaptureSample& y : x)
        EXPECT_FALSE(y.m_bInterpolated) << "step " << y.m_nStep;
    m_pitch.stop();
    const QStringList lines = log.lines();
    ASSERT_EQ(lines.size(), 1) << lines.join('\n').toStdString();
    EXPECT_EQ(lines[0].toStdString(),
              "Pitch analysis held up: 599 steps (5.99 s) skipped, not analysed; they stay silent");
}

// A thread held up by a busy machine while the singer moved on: every step
// it missed is analysed from its own window, none made up, and those whose
// windows lie wholly in the new tone hold its pitch.
TEST_F(PitchCaptureTest, AThreadHeldUpAnalysesTheStepsItMissed)
{
    ASSERT_TRUE(m_pitch.startAnalyse(&m_capture, programConfig(), QThread::HighestPriority));
    push(1245, 440.0, 10000.0);
    ASSERT_EQ(collect(1).size(), 1u);
    push(2205, 660.0, 10000.0); // ten steps at once, a fifth higher
    const std::vector<CPitchCaptureSample> w = collect(10);
    ASSERT_EQ(w.size(), 10u);
    for (int i = 0; i < 10; ++i) {
        const CPitchCaptureSample& x = w[size_t(i)];
        EXPECT_EQ(x.m_nStep, i + 1);
        EXPECT_FALSE(x.m_bInterpolated) << "step " << i + 1 << " made up, not analysed";
        if (i + 1 >= 6) { // the window (1245 samples) starts 220.5 samples a step later
            EXPECT_NEAR(x.m_dPitch, 76.02, 0.05) << "step " << i + 1;
        }
    }
    m_pitch.stop();
}

// Held up again between choosing a missed step's window and reading it, for
// longer than the capture keeps to read back: the window is gone. The thread
// goes on at the newest window, leaves the steps before it silent, says so
// once on the log and analyses every step after it.
TEST_F(PitchCaptureHeldUpTest, AWindowGoneBeforeItsReadFallsBackToTheNewest)
{
    m_pitch.setCatchUpHook(m_hold.hook());
    ASSERT_TRUE(m_pitch.startAnalyse(&m_capture, programConfig(), QThread::HighestPriority));
    push(1245, 440.0, 10000.0);
    ASSERT_EQ(collect(1).size(), 1u);
    push(RATE, 440.0, 10000.0); // a hundred steps at once: the thread catches up from step 1
    ASSERT_EQ(m_hold.waitHeld(), 1);

    // While it is held, the singer goes on a fifth higher for longer than
    // the capture keeps to read back.
    const int nHeldSecs = m_capture.getReadBackLimit() / RATE + 1;
    for (int i = 0; i < nHeldSecs; ++i)
        push(RATE, 660.0, 10000.0);
    m_hold.release();

    const int nNewest = int(std::lround((m_nPushed - 1245) * 100.0 / RATE)); // the newest window's step
    const std::vector<CPitchCaptureSample> w = collect(size_t(nNewest));
    ASSERT_EQ(w.size(), size_t(nNewest));
    EXPECT_TRUE(skippedSilent(w, 1, nNewest - 1));
    EXPECT_EQ(w.back().m_nStep, nNewest);
    EXPECT_FALSE(w.back().m_bInterpolated);
    EXPECT_NEAR(w.back().m_dPitch, 76.02, 0.05);

    // Ten steps more: each analysed, none lost.
    push(2205, 660.0, 10000.0);
    const std::vector<CPitchCaptureSample> x = collect(10);
    ASSERT_EQ(x.size(), 10u);
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(x[size_t(i)].m_nStep, nNewest + 1 + i);
        EXPECT_FALSE(x[size_t(i)].m_bInterpolated) << "step " << nNewest + 1 + i;
        EXPECT_NEAR(x[size_t(i)].m_dPitch, 76.02, 0.05) << "step " << nNewest + 1 + i;
    }
    // One warning for the one fall-back, with the steps it skipped.
    const QStringList lines = m_log.lines();
    ASSERT_EQ(lines.size(), 1) << lines.join('\n').toStdString();
    EXPECT_EQ(lines[0].toStdString(), "Pitch analysis held up: " + std::to_string(nNewest - 1) + " steps (" +
                                          QString::number((nNewest - 1) * 0.01, 'f', 2).toStdString() +
                                          " s) skipped, not analysed; they stay silent");
}

TEST_F(PitchCaptureTest, SteadyInputGivesAGapFreeStream)
{
    ASSERT_TRUE(m_pitch.startAnalyse(&m_capture, programConfig(), QThread::HighestPriority));
    std::atomic<int> nSignals{0};
    QObject::connect(
        &m_pitch, &CPitchCapture::si_newData, &m_pitch, [&] { ++nSignals; }, Qt::DirectConnection);
    push(2000, 261.6256, 8000.0); // first window somewhere inside this block
    std::vector<CPitchCaptureSample> vAll = collect(1);
    for (int b = 0; b < 40; ++b) { // 40 blocks of 20 ms
        push(441, 261.6256, 8000.0);
        QThread::msleep(2);
    }
    const std::vector<CPitchCaptureSample> vMore = collect(80);
    vAll.insert(vAll.end(), vMore.begin(), vMore.end());
    m_pitch.stop();
    ASSERT_GE(vAll.size(), 81u);
    const double t0 = (2000 - 1245) / double(RATE) + offsetOfProgramSettings();
    EXPECT_NEAR(vAll[0].m_dTime, t0, 1e-12);
    for (size_t i = 0; i < vAll.size(); ++i) {
        EXPECT_EQ(vAll[i].m_nStep, int(i)); // in order, without gaps
        EXPECT_NEAR(vAll[i].m_dTime, t0 + i * 0.01, 1e-9);
        EXPECT_NEAR(vAll[i].m_dPitch, 60.0, 0.05) << i;
    }
    EXPECT_GE(nSignals, 1);

    std::vector<CPitchCaptureSample> vEmpty(3);
    m_pitch.readSamples(vEmpty); // nothing queued: the vector is emptied
    EXPECT_TRUE(vEmpty.empty());
}

TEST_F(PitchCaptureTest, RestartBeginsAgainAtStepZero)
{
    m_pitch.stop(); // not running: returns at once
    ASSERT_TRUE(m_pitch.startAnalyse(&m_capture, programConfig(), QThread::InheritPriority));
    push(3000, 440.0, 8000.0);
    ASSERT_FALSE(collect(1).empty());
    push(441, 440.0, 8000.0);
    ASSERT_TRUE(m_pitch.startAnalyse(&m_capture, programConfig(), QThread::HighestPriority));
    const std::vector<CPitchCaptureSample> v = collect(1);
    ASSERT_FALSE(v.empty());
    EXPECT_EQ(v[0].m_nStep, 0);
    EXPECT_NEAR(v[0].m_dTime, (3441 - 1245) / double(RATE) + offsetOfProgramSettings(), 1e-12);

    // A capture that does not run: nothing starts.
    m_capture.stop();
    EXPECT_FALSE(m_pitch.startAnalyse(&m_capture, programConfig(), QThread::HighestPriority));
    EXPECT_FALSE(m_pitch.isRunning());
    EXPECT_FALSE(m_pitch.startAnalyse(nullptr, programConfig(), QThread::HighestPriority));
}

TEST(PitchCaptureDeathTest, StereoCaptureOrBadRateIsFatal)
{
    auto run = [](bool bStereo, double dRate) {
        CFakeDevice dev;
        CSoundCapture capture;
        capture.setSourceFactory(dev.makeFactory());
        capture.startCapture("", bStereo, RATE, 0.02, false, 0.0);
        CPitchCaptureConfig cfg;
        cfg.m_dAnalyseRate = dRate;
        CPitchCapture pitch;
        pitch.startAnalyse(&capture, cfg, QThread::HighestPriority);
    };
    EXPECT_ERR_DEATH(run(true, 100.0), "CPitchCapture::startAnalyse - Recording must be in mono format");
    EXPECT_ERR_DEATH(run(false, 0.0), "CPitchCapture::startAnalyse - Invalid analyse rate");
}
