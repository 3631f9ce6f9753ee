// Re-synthesis of a recording: the checks of init, the analysis and
// synthesis shapes, pitch and level of a re-synthesised sine at two speeds,
// silence, the owner's sample callback with its lock, and the position and
// end notices, over the output thread with a fake device that plays by the
// program clock, which the test moves on in steps (CSteppedClock).
#include "DurSoundSynth.h"
#include "FakeAudioSink.h"
#include "NumTools.h"
#include "PoolDurSoundSynth.h"
#include "RealTimeThread.h"
#include "SteppedClock.h"
#include "WaitTools.h"
#include "WaveMeasure.h"
#include "WavePool.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRecursiveMutex>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <climits>
#include <pthread.h>
#include <sched.h>
#include <thread>

using namespace wavemeasure;

namespace {

// The sound manager's side of the seam: a recording read under the
// owner's lock, with a volume that the owner may change (0: muted).
struct FakeWaveOwner
{
    QRecursiveMutex mutex;
    CWavePool wave;
    float fVolume = 1.0f;
    std::atomic<int> nBegins{0}, nEnds{0}, nReads{0}, nOutside{0}, nUnbracketed{0};
    bool bInBlock = false;

    static float callback(void* pUser, int nKind, int nChannel, int nInd)
    {
        FakeWaveOwner* p = static_cast<FakeWaveOwner*>(pUser);
        if (nKind == CPoolDurSoundSynth::WAVE_BLOCK_BEGIN) {
            p->mutex.lock();
            p->bInBlock = true;
            ++p->nBegins;
            return 0.0f;
        }
        if (nKind == CPoolDurSoundSynth::WAVE_BLOCK_END) {
            p->bInBlock = false;
            ++p->nEnds;
            p->mutex.unlock();
            return 0.0f;
        }
        ++p->nReads;
        if (!p->bInBlock)
            ++p->nUnbracketed;
        if (nChannel != 0 || nInd < 0 || nInd >= p->wave.getSize()) {
            ++p->nOutside;
            return 0.0f;
        }
        return p->wave.m_vValues[size_t(nInd)] * p->fVolume;
    }
    void setVolume(float f)
    {
        QMutexLocker lock(&mutex);
        fVolume = f;
    }
};

CWavePool sinePool(int n, double dFrq, double dAmpl)
{
    CWavePool pool(0);
    pool.setRate(RATE);
    for (double x : sine(n, dFrq, dAmpl))
        pool.m_vValues.push_back(float(x));
    return pool;
}

// The end of the latest stretch of nLen samples, after the first quarter
// second and before the last 1000, with no 5 ms block below 85 % of the
// sine's level (a short gap or the fade-in after one can leave a block above
// a third of it, and would then lower the stretch's level); 0 when there is none.
size_t unbrokenStretchEnd(const std::vector<double>& x, size_t nLen)
{
    const size_t nBlock = RATE / 200;
    size_t nRun = 0, nEnd = 0;
    for (size_t b = RATE / 4; b + nBlock + 1000 <= x.size(); b += nBlock) {
        if (rms(x, b, b + nBlock) > 0.85 * 0.5 / std::sqrt(2.0)) {
            nRun += nBlock;
            if (nRun >= nLen)
                nEnd = b + nBlock;
        } else {
            nRun = 0;
        }
    }
    return nEnd;
}

// The output thread on a fake device that plays by the program clock. The
// clock takes its next 10 ms step once the output has taken the time of
// the last one and the synthesiser has filled the device buffer again, so
// a busy machine slows the play down but never breaks it. Nor does it pass
// the first position before the synthesis thread sounded it: a thread that
// starts late would find its first sound due long ago.
struct ResynthRig
{
    CSteppedClock clock{1.0};
    std::shared_ptr<CFakeSinkState> pSink = std::make_shared<CFakeSinkState>();
    CSoundOutput out;
    CPoolDurSoundSynth synth;
    int nClient = 0;

    ResynthRig()
    {
        pSink->bRealTime = true;
        out.setSinkFactory(makeFakeSinkFactory(pSink));
        out.init(QString(), false, RATE, 10.0, 0.2);
        EXPECT_TRUE(out.openAndStart());
        nClient = out.addClient();
        clock.setSettled([this] { return settled(); });
    }
    ~ResynthRig()
    {
        clock.setSettled(nullptr);
        synth.stop();
        out.stopAndClose();
    }
    bool settled()
    {
        if (!out.isRunning())
            return true;
        {
            QMutexLocker lock(&pSink->mutex);
            if (pSink->dLastSeenTick < clock.now())
                return false;
        }
        if (!synth.getDurSoundSynth()->isPlaying())
            return !synth.isRunning();
        return !out.isTimeForNewData(nClient);
    }
    bool initPool(CWavePool* pPool, double dRate = 100.0, double dInterval = 0.0, int nPhaseMode = 1)
    {
        return synth.init(&out, nClient, 0.05, 0.01, dRate, nPhaseMode, 0, 0, pPool->getSize() - 1, false, true, false,
                          pPool, nullptr, nullptr, nullptr, dInterval);
    }
    bool initOwner(FakeWaveOwner* pOwner, double dInterval = 0.0, int nPhaseMode = 1)
    {
        return synth.init(&out, nClient, 0.05, 0.01, 100.0, nPhaseMode, 0, 0, pOwner->wave.getSize() - 1, false, true,
                          false, nullptr, nullptr, &FakeWaveOwner::callback, pOwner, dInterval);
    }
    std::vector<double> heard() { return toDouble(pSink->written()); }
    // Cheap to poll while the threads run: how many samples were heard, and
    // whether the last nLast of them (and at least nMin in all) are silent.
    size_t heardCount()
    {
        QMutexLocker lock(&pSink->mutex);
        return pSink->vWritten.size();
    }
    bool endsSilent(size_t nLast, size_t nMin)
    {
        QMutexLocker lock(&pSink->mutex);
        const std::vector<qint16>& v = pSink->vWritten;
        return v.size() >= std::max(nLast, nMin) &&
               std::all_of(v.end() - long(nLast), v.end(), [](qint16 n) { return n == 0; });
    }
};

// Collects the notices on the test's thread (queued from the synthesis thread).
struct NoticeLog : public QObject
{
    std::vector<int> vPos;
    int nFinished = 0;
    int nPosAfterFinished = 0;

    explicit NoticeLog(CPoolDurSoundSynth* pSynth)
    {
        connect(pSynth, &CPoolDurSoundSynth::si_playPos, this, [this](int n) {
            vPos.push_back(n);
            if (nFinished > 0)
                ++nPosAfterFinished;
        });
        connect(pSynth, &CPoolDurSoundSynth::si_finished, this, [this] { ++nFinished; });
    }
};

} // namespace

TEST(Resynth, InitChecksInOrder)
{
    CSoundOutput out;
    CWavePool pool = sinePool(1000, 440.0, 0.5);
    FakeWaveOwner owner;
    auto cb = &FakeWaveOwner::callback;
    struct Case
    {
        CSoundOutput* pOut;
        double dWin, dHop, dRate;
        int nFirst, nLast;
        bool b0, b1;
        CWavePool *p0, *p1;
        PoolDurWaveCallback fn;
        double dInterval;
        const char* szErr;
    };
    const Case cases[] = {
        {nullptr, 0.05, 0.01, 100, 0, 9, true, false, &pool, nullptr, nullptr, 0,
         "Fehler: Kein Sound-Gerät angegeben."},
        {&out, -0.1, 0.01, 100, 0, 9, true, false, &pool, nullptr, nullptr, 0, "Fehler: Ungültige FFT-Fensterdauer."},
        {&out, 0.05, -0.01, 100, 0, 9, true, false, &pool, nullptr, nullptr, 0,
         "Fehler: Ungültiger FFT-Fenster-Offset."},
        {&out, 0.05, 0.01, 0, 0, 9, true, false, &pool, nullptr, nullptr, 0, "Fehler: Ungültige Syntheserate."},
        {&out, 0.05, 0.01, 100, 9, 8, true, false, &pool, nullptr, nullptr, 0,
         "Fehler: Ungültiger Wave-Sample-Bereich."},
        {&out, 0.05, 0.01, 100, 0, 9, false, false, &pool, nullptr, nullptr, 0, "Fehler: Kein Kanal angegeben."},
        {&out, 0.05, 0.01, 100, 0, 9, true, false, &pool, nullptr, cb, 0, "Fehler: Inkonsistenz Kanalangabe/Callback."},
        {&out, 0.05, 0.01, 100, 0, 9, true, false, nullptr, nullptr, nullptr, 0, "Fehler: Inkonsistenz Kanal 0."},
        {&out, 0.05, 0.01, 100, 0, 9, true, true, &pool, nullptr, nullptr, 0, "Fehler: Inkonsistenz Kanal 1."},
        {&out, 0.05, 0.01, 100, 0, 9, true, false, &pool, nullptr, nullptr, -1,
         "Fehler: Ungültiges Benachrichtigungs-Intervall."},
    };
    for (const Case& c : cases) {
        CPoolDurSoundSynth synth;
        EXPECT_FALSE(synth.init(c.pOut, 1, c.dWin, c.dHop, c.dRate, 1, 0, c.nFirst, c.nLast, false, c.b0, c.b1, c.p0,
                                c.p1, c.fn, c.fn ? &owner : nullptr, c.dInterval));
        EXPECT_EQ(synth.getLastError(), QString(c.szErr));
        // Not initialised: playing is ignored and no thread starts.
        synth.playSample(5, 0.0, false);
        synth.playAuto(0, 1.0, 0, -1, 0.0, 0.0, 0.0);
        EXPECT_FALSE(synth.isRunning());
    }
}

TEST(Resynth, FrameSizesAndHopsForRates100And60)
{
    CWavePool pool = sinePool(RATE, 440.0, 0.5);
    struct Case
    {
        double dRate;
        int nBlock, nWinType;
        double dWinParam;
    };
    for (const Case& c : {Case{100.0, 221, CFilterWindow::LINEAR, 442.0}, Case{60.0, 368, CFilterWindow::GAUSS, 2.5}}) {
        ResynthRig rig;
        ASSERT_TRUE(rig.initPool(&pool, c.dRate));
        // 0.05 s at 22050 Hz is 1102.5 samples: the nearest power of two.
        EXPECT_EQ(rig.synth.getAnalysisFFTSize(), 1024);
        EXPECT_EQ(rig.synth.getAnalysisHop(), 221);
        rig.synth.playSample(1000, 0.0, false);
        QElapsedTimer timer;
        timer.start();
        while (!rig.synth.getDurSoundSynth()->isPlaying() && timer.elapsed() < HANG_LIMIT_MS)
            QThread::msleep(2);
        const CDurSoundSynth* pDur = rig.synth.getDurSoundSynth();
        ASSERT_TRUE(pDur->isPlaying());
        EXPECT_EQ(pDur->getIFFTSize(), 1024);
        EXPECT_EQ(pDur->getBlockLen(), c.nBlock);
        int nType;
        double dParam;
        pDur->getSynthWindow(nType, dParam);
        EXPECT_EQ(nType, c.nWinType);
        EXPECT_DOUBLE_EQ(dParam, c.dWinParam);
        rig.synth.stop();
        EXPECT_FALSE(pDur->isPlaying());
    }
}

TEST(Resynth, SineKeepsItsPitchAndLevelAtFullAndHalfSpeed)
{
    struct Case
    {
        double dSpeed;
        bool bCallback;
        int nPhaseMode, nStart;
    };
    // Phase mode 1 continues every line on its own, so it keeps the line
    // relations of the sound it started with: start inside the sine. Mode 2
    // keeps each peak's lines together and may start at the wave's very
    // beginning, half a window of it outside the wave.
    for (const Case& c :
         {Case{1.0, false, 1, RATE / 4}, Case{0.5, true, 1, RATE / 4}, Case{1.0, false, 2, 0}, Case{0.5, true, 2, 0}}) {
        FakeWaveOwner owner; // outlives the rig, whose synthesis thread reads it
        ResynthRig rig;
        owner.wave = sinePool(2 * RATE, 440.0, 0.5);
        ASSERT_TRUE(c.bCallback ? rig.initOwner(&owner, 0.0, c.nPhaseMode)
                                : rig.initPool(&owner.wave, 100.0, 0.0, c.nPhaseMode));
        rig.synth.playAuto(c.nStart, c.dSpeed, 0, -1, getTickSecs(), 0.0, 0.0);
        passClock(1.0);
        // The latest unbroken stretch after the first buffer of settling
        // silence: the synthesis follows the clock and leaves gaps where a
        // loaded machine gave it no time, so the test waits for a stretch.
        // The callback's reads count the synthesis thread's steps, which
        // a loaded machine delays while the last frame sounds on: waited for.
        std::vector<double> x;
        size_t n1 = 0;
        ASSERT_TRUE(waitUntil([&] {
            if (rig.heardCount() == x.size())
                return false; // nothing new to look at
            x = rig.heard();
            n1 = unbrokenStretchEnd(x, size_t(0.35 * RATE));
            return x.size() > size_t(0.75 * RATE) && n1 > 0 && (!c.bCallback || owner.nReads > 1024 * 2 * 20);
        })) << c.dSpeed
            << " mode " << c.nPhaseMode;
        const size_t n0 = n1 - size_t(0.35 * RATE);
        EXPECT_NEAR(cents(zeroCrossFrq(x, n0, n1), 440.0), 0.0, 5.0) << c.dSpeed << " mode " << c.nPhaseMode;
        EXPECT_NEAR(rms(x, n0, n1) * std::sqrt(2.0) / 0.5, 1.0, 0.06) << c.dSpeed << " mode " << c.nPhaseMode;
        if (c.bCallback) {
            // The synthesis thread may be inside a read bracket right now:
            // compare the counters only once it has stopped.
            rig.synth.stop();
            EXPECT_EQ(owner.nBegins.load(), owner.nEnds.load());
            EXPECT_EQ(owner.nUnbracketed.load(), 0);
            EXPECT_EQ(owner.nOutside.load(), 0);
            EXPECT_GT(owner.nReads.load(), 1024 * 2 * 20);
        }
    }
}

TEST(Resynth, SilenceStaysSilent)
{
    CWavePool quiet(RATE); // outlives the rig, whose synthesis thread reads it
    ResynthRig rig;
    quiet.setRate(RATE);
    ASSERT_TRUE(rig.initPool(&quiet));
    rig.synth.playAuto(0, 1.0, 0, -1, getTickSecs(), 0.0, 0.0);
    ASSERT_TRUE(waitUntil([&] { return rig.heardCount() > size_t(RATE / 4); }));
    const std::vector<double> x = rig.heard();
    for (size_t i = 0; i < x.size(); ++i)
        ASSERT_EQ(x[i], 0.0) << i;
}

TEST(Resynth, SilenceAndEndReplaceTheLastSound)
{
    CWavePool pool = sinePool(RATE / 2, 440.0, 0.5);
    // Played past its end (notices every 10 ms) and held at INT_MIN: both fall silent.
    for (bool bAuto : {true, false}) {
        ResynthRig rig;
        NoticeLog log(&rig.synth);
        ASSERT_TRUE(rig.initPool(&pool, 100.0, 0.01));
        // The sound lasts a while before it ends (the automatic play holds
        // its first position until a start tick ahead).
        if (bAuto) {
            rig.synth.playAuto(pool.getSize() - 2000, 1.0, 0, -1, getTickSecs() + 0.3, 0.0, 0.0);
        } else {
            rig.synth.playSample(5000, 0.0, false);
            rig.synth.playSample(INT_MIN, getTickSecs() + 0.4, false);
        }
        // A second heard, silent at its end (the change, one buffer and a
        // window past), and the end's notice: the synthesis thread of a
        // loaded machine takes up the change late, while the last sound
        // goes on.
        ASSERT_TRUE(waitUntil([&] { return rig.endsSilent(4000, RATE + 1) && (!bAuto || log.nFinished > 0); }))
            << bAuto << ": " << rig.heardCount() << " samples heard, " << log.nFinished << " end notices";
        const std::vector<double> x = rig.heard();
        double dLoudest = 0.0;
        for (size_t i = 0; i + 4000 + 1590 <= x.size(); i += 441)
            dLoudest = std::max(dLoudest, rms(x, i, i + 1590));
        EXPECT_GT(dLoudest, 0.1) << bAuto;
        if (bAuto) {
            EXPECT_EQ(log.nFinished, 1);
            ASSERT_FALSE(log.vPos.empty());
            EXPECT_EQ(log.vPos.back(), pool.getSize() - 1);
            EXPECT_EQ(log.nPosAfterFinished, 0);
        } else {
            EXPECT_TRUE(log.vPos.empty()); // sample mode reports nothing
        }
    }
}

TEST(Resynth, OwnerCallbackReadsUnderItsLockAndAnsweredPositionsAreSynthesisedOnce)
{
    FakeWaveOwner owner; // outlives the rig, whose synthesis thread reads it
    ResynthRig rig;
    owner.wave = sinePool(RATE, 440.0, 0.5);
    ASSERT_TRUE(rig.initOwner(&owner));
    rig.synth.playSample(10000, 0.0, false);
    // Each count is waited for (the synthesis thread of a loaded machine
    // comes late); a fixed time then passes for any wrong further one.
    ASSERT_TRUE(waitUntil([&] { return owner.nBegins >= 2; }));
    passClock(0.3);
    const int nFirst = owner.nBegins;
    EXPECT_EQ(nFirst, 2);                    // two analysis frames of the position
    rig.synth.playSample(10000, 0.0, false); // the same place: nothing new
    passClock(0.1);
    EXPECT_EQ(owner.nBegins.load(), nFirst);
    // Muted by the owner: only a forced repeat of the place takes it up.
    owner.setVolume(0.0f);
    passClock(0.1);
    EXPECT_EQ(owner.nBegins.load(), nFirst);
    rig.synth.playSample(10000, 0.0, true);
    // Silent once the muted frames sound, a buffer and a window later.
    ASSERT_TRUE(waitUntil([&] {
        return owner.nBegins >= nFirst + 2 && owner.nEnds == owner.nBegins && rig.endsSilent(3000, 7000);
    })) << owner.nBegins
        << " blocks read, " << rig.heardCount() << " samples heard";
    const std::vector<double> x = rig.heard();
    passClock(0.1);
    EXPECT_EQ(owner.nBegins.load(), nFirst + 2);
    EXPECT_GT(rms(x, 5000, 7000), 0.1);
    // While the owner holds its lock, the synthesis waits for it and nothing else.
    {
        QMutexLocker lock(&owner.mutex);
        rig.synth.playSample(12000, 0.0, false);
        passClock(0.1);
        EXPECT_EQ(owner.nBegins.load(), nFirst + 2);
    }
    ASSERT_TRUE(waitUntil([&] { return owner.nBegins >= nFirst + 4; })) << owner.nBegins;
    passClock(0.1);
    EXPECT_EQ(owner.nBegins.load(), nFirst + 4);
}

TEST(Resynth, PositionNoticesComeAtMostOncePerIntervalAndLate)
{
    CWavePool pool = sinePool(4 * RATE, 440.0, 0.5);
    ResynthRig rig;
    NoticeLog log(&rig.synth);
    ASSERT_TRUE(rig.initPool(&pool, 100.0, 0.05));
    const double dStart = getTickSecs();
    rig.synth.playAuto(0, 1.0, 0, -1, dStart, 0.0, 0.2);
    passClock(0.15);
    // The first notice is due 0.2 s after its position (a loaded machine may
    // have let more time pass than waited for).
    if (getTickSecs() - dStart < 0.19) {
        EXPECT_TRUE(log.vPos.empty());
    }
    // Waits for the notices, not for a fixed time: a starved synthesis
    // thread sends fewer of them, never more.
    ASSERT_TRUE(QTest::qWaitFor([&] { return log.vPos.size() >= 8; }, HANG_LIMIT_MS));
    const double dHeard = getTickSecs() - dStart - 0.2; // what the device plays now
    EXPECT_LE(double(log.vPos.size()), dHeard / 0.05 + 2.0);
    for (size_t i = 1; i < log.vPos.size(); ++i) {
        EXPECT_GT(log.vPos[i], log.vPos[i - 1]);
        EXPECT_GE(log.vPos[i] - log.vPos[i - 1], RND(0.05 * RATE) - 50);
    }
    // Never ahead of what the device plays. How far behind it is the time
    // the synthesis thread and the event loop take to deliver the notice:
    // a figure of bench_resynth.
    EXPECT_LE(log.vPos.back() / double(RATE) - dHeard, 0.03);
}

TEST(Resynth, EndNoticeAlsoWithoutPositionNotices)
{
    CWavePool pool = sinePool(RATE / 2, 440.0, 0.5);
    ResynthRig rig;
    NoticeLog log(&rig.synth);
    ASSERT_TRUE(rig.initPool(&pool, 100.0, 0.0));
    rig.synth.playAuto(pool.getSize() - 1, 1.0, 0, -1, getTickSecs(), 0.0, 0.0);
    ASSERT_TRUE(waitUntil([&] { return log.nFinished > 0; }));
    passClock(0.1); // room for a wrong further notice
    EXPECT_TRUE(log.vPos.empty());
    EXPECT_EQ(log.nFinished, 1);
}

TEST(Resynth, SampleModeDiscardsPendingNotices)
{
    CWavePool pool = sinePool(RATE, 440.0, 0.5);
    ResynthRig rig;
    NoticeLog log(&rig.synth);
    ASSERT_TRUE(rig.initPool(&pool, 100.0, 0.01));
    rig.synth.playAuto(pool.getSize() - 1, 1.0, 0, -1, getTickSecs(), 0.0, 0.5);
    passClock(0.1); // the end is passed; its notices are due in 0.5 s
    rig.synth.playSample(100, 0.0, false);
    passClock(0.8);
    EXPECT_TRUE(log.vPos.empty());
    EXPECT_EQ(log.nFinished, 0);
}

TEST(Resynth, LoopWrapsInsideItsRange)
{
    CWavePool pool = sinePool(RATE, 440.0, 0.5);
    struct Case
    {
        int nLoopStart, nLoopEnd;
        bool bWraps;
    };
    // A loop end beyond the wave is cut to it; an end not above the start
    // after clamping, or -1, is no loop.
    for (const Case& c :
         {Case{2000, 4000, true}, Case{20000, 90000, true}, Case{4000, 4000, false}, Case{0, -1, false}}) {
        ResynthRig rig;
        NoticeLog log(&rig.synth);
        ASSERT_TRUE(rig.initPool(&pool, 100.0, 0.01));
        const int nStart = c.bWraps ? c.nLoopStart : 2000;
        rig.synth.playAuto(nStart, 1.0, c.nLoopStart, c.nLoopEnd, getTickSecs(), 0.0, 0.0);
        passClock(0.4);
        // A starved synthesis thread sends fewer notices, and a later
        // position later: wait for them.
        ASSERT_TRUE(waitUntil([&] {
            return log.vPos.size() >= 10 && (c.bWraps || log.vPos.back() > 2000 + RATE / 10);
        })) << log.vPos.size();
        int nBack = 0;
        for (size_t i = 1; i < log.vPos.size(); ++i)
            nBack += log.vPos[i] < log.vPos[i - 1];
        if (c.bWraps) {
            EXPECT_GE(nBack, 1) << c.nLoopStart;
            for (int n : log.vPos) {
                EXPECT_GE(n, c.nLoopStart);
                EXPECT_LT(n, std::min(c.nLoopEnd, pool.getSize()));
            }
        } else {
            EXPECT_EQ(nBack, 0) << c.nLoopStart;
            EXPECT_GT(log.vPos.back(), 2000 + RATE / 10);
        }
    }
}

namespace {

// The scheduling policy of each of this process's threads named sName
// (the kernel keeps 15 characters of a name).
std::vector<int> policiesOf(const QString& sName)
{
    std::vector<int> v;
    const QDir tasks(QStringLiteral("/proc/self/task"));
    for (const QString& sTid : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile comm(tasks.filePath(sTid + "/comm"));
        if (comm.open(QIODevice::ReadOnly) && QString::fromUtf8(comm.readAll()).trimmed() == sName.left(15))
            v.push_back(sched_getscheduler(pid_t(sTid.toInt())));
    }
    return v;
}

// Whether this process may schedule a thread in real time at all.
bool realTimeAllowed()
{
    bool bAllowed = false;
    std::thread t([&bAllowed] {
        sched_param p{};
        p.sched_priority = REAL_TIME_PRIORITY;
        bAllowed = pthread_setschedparam(pthread_self(), SCHED_FIFO, &p) == 0;
    });
    t.join();
    return bAllowed;
}

} // namespace

// On a busy machine an ordinary thread waits longer than the device buffer
// bridges: the speakers fall silent and the synthesiser then fills the
// buffer from one stale frame. The three threads that feed the device run
// in real time where the process may.
TEST(Resynth, TheThreadsThatFeedTheDeviceRunInRealTime)
{
    if (!realTimeAllowed())
        GTEST_SKIP() << "this process may not schedule threads in real time";
    CWavePool pool = sinePool(RATE * 2, 440.0, 0.5);
    ResynthRig rig;
    ASSERT_TRUE(rig.initPool(&pool));
    rig.synth.playAuto(0, 1.0, 0, -1, getTickSecs(), 0.0, 0.0);
    ASSERT_TRUE(waitUntil([&] { return rig.heardCount() > size_t(RATE / 10); }));
    // The device hears silence before the synthesis threads run, and each
    // thread asks for real time as it begins, a moment after it has its
    // name: waited for.
    const char* const names[] = {"CSoundOutput", "CDurSoundSynth", "CPoolDurSoundSynth"};
    waitUntil([&] {
        for (const char* sz : names) {
            const std::vector<int> v = policiesOf(sz);
            if (v.empty() || std::count(v.begin(), v.end(), SCHED_FIFO) != long(v.size()))
                return false;
        }
        return true;
    });
    for (const char* sz : names) {
        const std::vector<int> v = policiesOf(sz);
        EXPECT_FALSE(v.empty()) << sz << " runs";
        for (int n : v)
            EXPECT_EQ(n, SCHED_FIFO) << sz << " runs in real time";
    }
}
