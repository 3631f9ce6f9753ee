// The GUI thread's cost while recording in the real main window: the whole
// window (1600 x 900, headless) with every dock open and the example project
// "Stille Nacht (gesungen)" as the template, fed as the sound manager feeds
// it while recording with accompaniment. Every 10 ms an analysis step writes
// one sample 160 ms behind the play position (the input latency), lets the
// kernel post-process it, rates a tone whose end became final and announces
// the samples and the input level; every 10 ms in between the accompaniment's
// play position moves on and clears the samples between the last analysed
// one and itself, as the sound manager does. Each iteration is one second of
// real time: its time is the GUI thread's CPU time in that second (so 200 ms
// is a fifth of a core). The counters give the GUI thread's and the whole
// process's share of a core and the paint events per second of the busiest
// widget classes, the window's update requests and its repaint passes per
// second (each pass one flush to the screen); a table of all classes
// follows the run.

#include "BenchKernelTools.h"
#include "FrameClock.h"
#include "Gui.h"
#include "MainWindow.h"
#include "SongDoc.h"
#include "SongSample.h"

#include <QApplication>
#include <QDockWidget>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QPaintEvent>
#include <QTimer>
#include <QWidget>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <map>
#include <memory>
#include <vector>

namespace {

const int STEP_MS = 10;           // one analysis step, one play-position notice
const int INPUT_LAT_SAMPLES = 16; // the default input latency, 160 ms

double cpuSecs(clockid_t clock)
{
    timespec ts{};
    clock_gettime(clock, &ts);
    return ts.tv_sec + ts.tv_nsec * 1e-9;
}

// The sound manager's part while recording with accompaniment, on timers of
// the GUI thread; silent otherwise.
class CFeedLayer : public CSilentSoundLayer
{
public:
    CFeedLayer()
    {
        m_step.setTimerType(Qt::PreciseTimer);
        m_pos.setTimerType(Qt::PreciseTimer);
        m_step.setInterval(STEP_MS);
        m_pos.setInterval(STEP_MS);
        QObject::connect(&m_step, &QTimer::timeout, [this]() { analysisStep(); });
        QObject::connect(&m_pos, &QTimer::timeout, [this]() { playPosStep(); });
    }

    bool setSoundState(CKernel::SoundState state, QString& sErr) override
    {
        m_step.stop();
        m_pos.stop();
        if (state == CKernel::SOUND_RECORD) {
            m_nPos = g_pKernel->timeToSongSampleInd(g_pKernel->getPlayCursor());
            m_nLast = m_nPos - 1;
            m_pos.start();
            QTimer::singleShot(STEP_MS / 2, &m_step, [this]() { m_step.start(); });
        }
        return CSilentSoundLayer::setSoundState(state, sErr);
    }

private:
    CSongDoc* doc() const { return g_pKernel->getDoc(); }
    int numSamples() const
    {
        const CSongDoc* pDoc = doc();
        return std::min(pDoc->m_nNumSongSamples[pDoc->m_nPractMode], int(pDoc->getRec()->m_vSongSamples.size()));
    }

    // The singer follows the template with vibrato, a little sharp on every
    // fifth tone, and is silent between tones.
    void sing(int e, CSongSample& x) const
    {
        const CSongDoc* pDoc = doc();
        const double t = CKernel::songSampleIndToTime(e);
        const int k = pDoc->getSpToneFromTime(t);
        x = CSongSample();
        x.m_vOtAmpl = {1.0f, 0.6f, 0.4f, 0.25f, 0.15f, 0.1f, 0.05f, 0.03f};
        if (k < 0) {
            x.m_fLevel = 0.001f;
            return;
        }
        x.m_fLevel = 0.2f;
        x.m_fStrength = 0.5f;
        x.m_fPitch =
            float(pDoc->m_vSpTonePitch[size_t(k)] + 0.15 * std::sin(2 * M_PI * 5.5 * t) + (k % 5 == 0 ? 0.4 : 0));
        x.m_bAboveThr = true;
    }

    void analysisStep()
    {
        CKernel* pK = g_pKernel;
        CSongDoc* pDoc = doc();
        const int N = numSamples();
        const int e = m_nLast + 1;
        if (e >= N || e > m_nPos - INPUT_LAT_SAMPLES + 1) {
            emit si_waveInLevelUpdate(0.5);
            return;
        }
        sing(e, pDoc->getRec()->m_vSongSamples[size_t(e)]);
        pK->calcSongSampleCorrPitch(e, true, -1, -1);
        pK->calcSongSamplePostprocValid(e, true, -1, -1);
        if (pDoc->getRec()->m_vSongSamples[size_t(e)].m_bValid) {
            pK->calcSongSampleDiscrPitch(e, true, -1, -1);
            pK->calcSongSampleSmPitch(e, true, -1, -1);
        }
        // The centred windows: each step final once its window lies behind.
        int p = e - pK->getSongCorrPitchWindSize();
        if (p >= 0)
            pK->calcSongSampleCorrPitch(p, false, -1, -1);
        p -= pK->getSongPostprocValidWindSize();
        if (p >= 0)
            pK->calcSongSamplePostprocValid(p, false, -1, -1);
        p -= pK->getSongDiscrPitchWindSize();
        if (p >= 0)
            pK->calcSongSampleDiscrPitch(p, false, -1, -1);
        p -= pK->getSongSmPitchWindSize();
        if (p >= 0) {
            pK->calcSongSampleSmPitch(p, false, -1, -1);
            const int g = pDoc->getSpToneFromSongSampleIndex(p, nullptr);
            if (g >= 0 && (p == N - 1 || pDoc->getSpToneFromSongSampleIndex(p + 1, nullptr) != g)) {
                pK->calcSpToneRating(g);
                pK->adaptDocRating();
                emit si_spToneRatingUpdate(g);
                pK->adaptRecOctAuto();
            }
        }
        const int nWindows = pK->getSongCorrPitchWindSize() + pK->getSongPostprocValidWindSize() +
                             pK->getSongDiscrPitchWindSize() + pK->getSongSmPitchWindSize();
        m_nLast = e;
        emit si_docModified();
        emit si_docSongSampleUpdate(std::max(0, e - nWindows), e);
        emit si_waveInLevelUpdate(0.5);
    }

    // The sound has passed these places; the analysis, late by the latency,
    // fills them again. Meanwhile the curve reaches the cursor.
    void playPosStep()
    {
        CSongDoc* pDoc = doc();
        const int N = numSamples();
        const int n = m_nPos + 1;
        if (n >= N) {
            g_pKernel->setSoundState(CKernel::SOUND_OFF);
            return;
        }
        std::vector<CSongSample>& v = pDoc->getRec()->m_vSongSamples;
        if (m_nLast < n) {
            for (int i = std::max(0, m_nLast + 1); i <= n; ++i)
                v[size_t(i)] = CSongSample();
            if (m_nLast >= 0)
                v[size_t(n)] = v[size_t(m_nLast)];
            emit si_docModified();
            emit si_docSongSampleUpdate(m_nLast + 1, n);
        }
        m_nPos = n;
        pDoc->m_dPlayCursor[pDoc->m_nPractMode] = CKernel::songSampleIndToTime(n);
        emit si_playCursorUpdate(pDoc->m_dPlayCursor[pDoc->m_nPractMode]);
    }

    QTimer m_step, m_pos;
    int m_nPos = 0;   // the play position's sample
    int m_nLast = -1; // the last analysed sample
};

// Paint events per widget class.
class CPaintCounter : public QObject
{
public:
    CPaintCounter() { qApp->installEventFilter(this); }
    ~CPaintCounter() override { qApp->removeEventFilter(this); }
    void reset()
    {
        m_counts.clear();
        m_inParent.clear();
        m_nSyncs = 0;
    }
    // Repaint passes of top-level windows (each ends in one flush to the screen).
    long long syncs() const { return m_nSyncs; }
    const std::map<QString, long long>& counts() const { return m_counts; }
    // Keyed "class in parent's class": which parent a repainted class sits in.
    const std::map<QString, long long>& inParent() const { return m_inParent; }

protected:
    bool eventFilter(QObject* pObj, QEvent* pEvent) override
    {
        if (pEvent->type() == QEvent::UpdateRequest && pObj->isWidgetType() && static_cast<QWidget*>(pObj)->isWindow())
            ++m_nSyncs;
        if (pEvent->type() == QEvent::Paint && pObj->isWidgetType()) {
            const QString sClass = QString::fromLatin1(pObj->metaObject()->className());
            ++m_counts[sClass];
            const QObject* pParent = pObj->parent();
            ++m_inParent[sClass + " in " + (pParent ? pParent->metaObject()->className() : "-")];
        }
        return false;
    }

private:
    std::map<QString, long long> m_counts;
    std::map<QString, long long> m_inParent;
    long long m_nSyncs = 0;
};

void runFor(int nMs)
{
    QEventLoop loop;
    QTimer::singleShot(nMs, &loop, &QEventLoop::quit);
    loop.exec();
}

void BM_RecordingInTheMainWindow(benchmark::State& state)
{
    CBenchStore store;
    CKernel::setSoundLayerFactory([]() { return new CFeedLayer; });
    CKernel kernel(QStringLiteral(SORVANTA_MODULE_DIR));
    kernel.init();
    CGui gui;
    gui.createWidgets();
    MainWindow* pWin = gui.mainWindow();
    pWin->resize(1600, 900);
    pWin->show();
    pWin->initAfterShow();
    if (!kernel.fileOpen(QStringLiteral(SORVANTA_MODULE_DIR "/example/de/Stille Nacht (gesungen).sorvt"), nullptr)) {
        state.SkipWithError("the example project does not open");
        return;
    }
    int nDocks = 0;
    for (QDockWidget* pDock : pWin->findChildren<QDockWidget*>()) {
        pDock->show();
        nDocks += pDock->isVisible();
    }
    kernel.setPlayCursor(2.0);
    runFor(300);
    if (!kernel.setSoundState(CKernel::SOUND_RECORD)) {
        state.SkipWithError("the recording does not start");
        return;
    }
    runFor(300); // the first tones

    CPaintCounter paints;
    const CFrameClock* pClock = CFrameClock::of(pWin);
    const long long nPasses0 = pClock ? pClock->passes() : 0;
    double dGui = 0, dProc = 0, dWall = 0;
    for (auto _ : state) {
        QElapsedTimer wall;
        wall.start();
        const double g0 = cpuSecs(CLOCK_THREAD_CPUTIME_ID), p0 = cpuSecs(CLOCK_PROCESS_CPUTIME_ID);
        runFor(1000);
        const double g = cpuSecs(CLOCK_THREAD_CPUTIME_ID) - g0;
        dGui += g;
        dProc += cpuSecs(CLOCK_PROCESS_CPUTIME_ID) - p0;
        dWall += wall.nsecsElapsed() * 1e-9;
        state.SetIterationTime(g);
    }
    const bool bRecording = kernel.getSoundState() == CKernel::SOUND_RECORD;
    kernel.setSoundState(CKernel::SOUND_OFF);
    if (!bRecording) {
        state.SkipWithError("the recording ended early");
        return;
    }
    state.counters["gui_cpu_pct"] = 100 * dGui / dWall;
    state.counters["process_cpu_pct"] = 100 * dProc / dWall;
    state.counters["docks"] = nDocks;
    state.counters["update_requests"] = paints.syncs() / dWall;
    if (pClock)
        state.counters["window_passes"] = (pClock->passes() - nPasses0) / dWall;
    std::vector<std::pair<long long, QString>> v;
    for (const auto& c : paints.counts())
        v.push_back({c.second, c.first});
    std::sort(v.rbegin(), v.rend());
    for (size_t i = 0; i < v.size() && i < 4; ++i)
        state.counters[("paints_" + v[i].second).toStdString()] = v[i].first / dWall;
    std::printf("paint events per second while recording (%.1f s):\n", dWall);
    for (const auto& c : v)
        std::printf("  %-28s %6.1f\n", qPrintable(c.second), c.first / dWall);
    std::vector<std::pair<long long, QString>> vIn;
    for (const auto& c : paints.inParent())
        vIn.push_back({c.second, c.first});
    std::sort(vIn.rbegin(), vIn.rend());
    std::printf("by the parent's class:\n");
    for (const auto& c : vIn)
        std::printf("  %-52s %6.1f\n", qPrintable(c.second), c.first / dWall);
}
BENCHMARK(BM_RecordingInTheMainWindow)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
