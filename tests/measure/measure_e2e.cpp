// Figures of the whole program, measured on the end-to-end harness (a
// private PulseAudio server, the program under Xvfb, the pipe microphone):
// microphone to pixel at several input buffer lengths, CPU while recording
// with accompaniment and every dock open, memory after a ten-minute take,
// the time from exec to the main window's first paint and the CPU while
// idle; the last two beside a minimal Qt window (minimal_window.cpp)
// measured in the same run.
// A developer tool, not a test: scripts/measure-e2e.sh builds and runs it;
// each figure is printed as a "MEASURE" line and summed up by the parent.

#include "E2eChild.h"
#include "E2eCommands.h"
#include "E2eEar.h"
#include "E2eFirstPaint.h"
#include "E2eParent.h"
#include "E2eTake.h"

#include "LoopKeepUp.h"
#include "MeasureProc.h"
#include "TestChild.h"

#include "ActionWidget.h"
#include "ConfigSound.h"
#include "FluidSoundFont.h"
#include "FluidSynthOut.h"
#include "Kernel.h"
#include "MainWindow.h"
#include "ModalDriver.h"
#include "PitchCapture.h"
#include "PitchRecog.h"
#include "SineGen.h"
#include "SongDoc.h"
#include "SongRecording.h"
#include "SoundCapture.h"
#include "WavePool.h"

#include <QDir>
#include <QDockWidget>
#include <QEventLoop>
#include <QFile>
#include <QPaintEvent>
#include <QProcess>
#include <QRegularExpression>
#include <QSettings>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <array>
#include <atomic>
#include <climits>
#include <cmath>
#include <cstdio>
#include <fcntl.h>
#include <functional>
#include <malloc.h>
#include <map>
#include <memory>
#include <mutex>
#include <sys/ioctl.h>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace e2e;

namespace {

void measure(const QString& sWhat)
{
    note("MEASURE " + sWhat);
}

// Waits in a real event loop (no sleeping between turns, which would delay
// the program's own events and so the figures) until f holds or nMs passed;
// f is looked at every nPollMs.
bool waitLoop(const std::function<bool()>& f, int nMs, int nPollMs = 2)
{
    if (f())
        return true;
    QEventLoop loop;
    QTimer poll, timeout;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&]() {
        if (f())
            loop.quit();
    });
    QObject::connect(&timeout, &QTimer::timeout, &loop, &QEventLoop::quit);
    poll.start(nPollMs);
    timeout.setSingleShot(true);
    timeout.start(nMs);
    loop.exec();
    return f();
}

// ---------------------------------------------------------------- child

// The main window's first paint in every child of this tool: seconds from
// the exec, the GUI thread's processor seconds until then, and whether the
// synthesizer's soundfont had loaded by then.
double g_dFirstPaint = -1.0;
double g_dFirstPaintCpu = -1.0;
bool g_bFontAtFirstPaint = false;

void watchFirstPaint()
{
    if (qEnvironmentVariableIsSet(SCENARIO_ENV))
        qApp->installEventFilter(new CFirstPaintWatch([] {
            g_dFirstPaint = measure::secsSinceStart();
            g_dFirstPaintCpu = measure::threadCpuSecs();
            g_bFontAtFirstPaint = soundFontLoaded();
        }));
}

const bool s_bWatch = (qAddPreRoutine(watchFirstPaint), true);

// A tone with a sharp onset (2 ms ramp) and a few harmonics at half of full
// scale, then silence: no singer's attack hides in the figure.
std::vector<qint16> sharpTone(int nKey, double dTone, double dTotal)
{
    const double f = 440.0 * std::pow(2.0, (nKey - 69) / 12.0);
    std::vector<qint16> v(size_t(dTotal * RATE), 0);
    const size_t nTone = size_t(dTone * RATE), nRamp = size_t(0.002 * RATE);
    for (size_t i = 0; i < nTone && i < v.size(); ++i) {
        const double t = double(i) / RATE;
        double s = 0.0;
        for (int h = 1; h <= 4; ++h)
            s += std::sin(2.0 * M_PI * f * h * t) / h;
        const double env = std::min({1.0, double(i) / nRamp, double(nTone - i) / nRamp});
        v[i] = qint16(std::lround(s / 2.1 * env * 0.5 * 32767.0));
    }
    return v;
}

// What waits in the microphone's pipe, sampled every millisecond by a
// thread through a write end of its own (FIONREAD counts the unread bytes).
class CPipeWatch
{
public:
    explicit CPipeWatch(const QString& sFifo)
    {
        m_fd = ::open(QFile::encodeName(sFifo).constData(), O_WRONLY | O_NONBLOCK);
        if (m_fd >= 0)
            m_thread = std::thread([this]() { run(); });
    }
    ~CPipeWatch()
    {
        m_bStop = true;
        if (m_thread.joinable())
            m_thread.join();
        if (m_fd >= 0)
            ::close(m_fd);
    }
    bool ok() const { return m_fd >= 0; }
    // Mean and largest fill since the last reset, in ms of audio.
    void take(double& dMeanMs, double& dMaxMs)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        dMeanMs = m_nCount ? double(m_nSum) / m_nCount / 2.0 / RATE * 1000.0 : 0.0;
        dMaxMs = double(m_nMax) / 2.0 / RATE * 1000.0;
        m_nSum = m_nCount = m_nMax = 0;
    }

private:
    void run()
    {
        while (!m_bStop) {
            int n = 0;
            if (::ioctl(m_fd, FIONREAD, &n) == 0) {
                std::lock_guard<std::mutex> lock(m_mutex);
                m_nSum += n;
                ++m_nCount;
                m_nMax = std::max<long long>(m_nMax, n);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    int m_fd = -1;
    std::thread m_thread;
    std::atomic<bool> m_bStop{false};
    std::mutex m_mutex;
    long long m_nSum = 0, m_nCount = 0, m_nMax = 0;
};

// A second listener on the same microphone, opened as the program's capture
// opens it (the audio plugin's source, 16-bit mono at RATE, the same
// buffer): when the tone's first loud sample reaches a reader of the sound
// server. Splits the figure into the way to the program and the way
// through it. It keeps none of the blocks it sees.
class CInputProbe : public CSoundCapture
{
public:
    explicit CInputProbe(int nBufMs) { m_bOk = startCapture(QString(), false, RATE, nBufMs / 1000.0, false, 0.0); }
    ~CInputProbe() override { stop(); }
    bool ok() const { return m_bOk; }
    void arm()
    {
        m_dArrival = -1.0;
        m_bArmed = true;
    }
    double arrivalTick() const { return m_dArrival; }
    double meanReadMs() const { return m_nReads ? 1000.0 * m_nFrames / RATE / m_nReads : 0.0; }

    // On the capture thread, a block as the source read it.
    void storeBlock(const qint16* p, int nFrames) override
    {
        m_nReads++;
        m_nFrames += nFrames;
        if (!m_bArmed)
            return;
        for (int i = 0; i < nFrames; ++i)
            if (std::abs(int(p[i])) > 3000) {
                m_dArrival = getTickSecs();
                m_bArmed = false;
                return;
            }
    }

private:
    bool m_bOk = false;
    std::atomic<bool> m_bArmed{false};
    std::atomic<double> m_dArrival{-1.0};
    std::atomic<long long> m_nReads{0}, m_nFrames{0};
};

// The program's own capture and pitch analysis, a second time beside the
// program's (same device, buffer and analysis settings), without the GUI:
// when the tone's onset becomes readable in the capture, and when the first
// analysis names its pitch above the threshold.
class CPipelineProbe : public QObject
{
public:
    CPipelineProbe(int nBufMs, double dThrRms)
        : m_dThr(dThrRms)
    {
        m_bOk = m_capture.startCapture(QString(), false, RATE, nBufMs / 1000.0, false, 0.05);
        CPitchCaptureConfig pc;
        pc.m_dStdPitchFrq = g_pKernel->getDoc()->m_dStdPitchFrq;
        pc.m_nLowTone = g_pKernel->getDoc()->m_recogSett.m_nRecogPitchLow;
        pc.m_nHighTone = g_pKernel->getDoc()->m_recogSett.m_nRecogPitchHigh;
        pc.m_nOtFrqLimit = 11025;
        pc.m_dAnalyseRate = 100.0;
        m_bOk = m_bOk && m_pitch.startAnalyse(&m_capture, pc, QThread::HighestPriority);
        connect(
            &m_pitch, &CPitchCapture::si_newData, this, [this]() { onPitch(); }, Qt::DirectConnection);
        m_poll = std::thread([this]() { poll(); });
    }
    ~CPipelineProbe() override
    {
        m_bStop = true;
        m_poll.join();
        m_pitch.stop();
        m_capture.stop();
    }
    bool ok() const { return m_bOk; }
    void arm(int nKey)
    {
        m_nKey = nKey;
        m_dOnset = m_dPitch = -1.0;
        m_bArmed = true;
    }
    double onsetTick() const { return m_dOnset; }
    double pitchTick() const { return m_dPitch; }
    // Mean ms of audio per block the capture received (from the time base's steps).
    double meanBlockMs(double dSecs) const { return m_nBlocks ? 1000.0 * dSecs / m_nBlocks : 0.0; }

private:
    void poll()
    {
        qint64 nDone = -1;
        CWavePool pool(0);
        double dBase = -1.0;
        while (!m_bStop) {
            // A new block moves the time base by its timing jitter: count them.
            const double b = m_capture.getSampleTimeBase();
            if (b != dBase) {
                if (dBase >= 0.0)
                    ++m_nBlocks;
                dBase = b;
            }
            const qint64 e = m_capture.getNumReadSamples();
            if (nDone < 0)
                nDone = e;
            if (e > nDone && m_bArmed && m_dOnset < 0.0) {
                qint64 nPos = nDone;
                const int n = int(std::min<qint64>(e - nDone, RATE));
                if (m_capture.getCurrSamples(n, &pool, nullptr, nPos))
                    for (float f : pool.m_vValues)
                        if (std::fabs(f) > 0.09f) {
                            m_dOnset = getTickSecs();
                            break;
                        }
            }
            nDone = e;
            std::this_thread::sleep_for(std::chrono::microseconds(500));
        }
    }
    void onPitch()
    {
        std::vector<CPitchCaptureSample> v;
        m_pitch.readSamples(v);
        for (const CPitchCaptureSample& x : v)
            if (m_bArmed && m_dPitch < 0.0 && x.m_dStrength > m_dThr && std::fabs(x.m_dPitch - m_nKey) <= 1.5)
                m_dPitch = getTickSecs();
    }
    CSoundCapture m_capture;
    CPitchCapture m_pitch;
    std::thread m_poll;
    std::atomic<bool> m_bStop{false}, m_bArmed{false};
    std::atomic<int> m_nKey{60};
    std::atomic<double> m_dOnset{-1.0}, m_dPitch{-1.0};
    std::atomic<long long> m_nBlocks{0};
    double m_dThr;
    bool m_bOk = false;
};

// Watches the practice view's paint events: the first one whose region
// holds a curve sample that was not valid when armed, near the tone's
// pitch, is when the tone reaches the screen; the next turn of the event
// loop (after the backing store went to the X server) is taken as well.
class CPaintProbe : public QObject
{
public:
    explicit CPaintProbe(ActionWidget* pView)
        : m_pView(pView)
    {
        pView->installEventFilter(this);
        // When the recording's intake writes the tone's first curve sample.
        connect(g_pKernel, &CKernel::si_docSongSampleUpdate, this, [this](int n0, int n1) {
            if (m_dIntake < 0.0 && firstNew(n0, n1) >= 0)
                m_dIntake = getTickSecs();
        });
    }
    void arm(int nKey)
    {
        const std::vector<CSongSample>& v = g_pKernel->getDoc()->getRec()->m_vSongSamples;
        m_vWasValid.resize(v.size());
        for (size_t i = 0; i < v.size(); ++i)
            m_vWasValid[i] = v[i].m_bValid;
        m_nKey = nKey;
        m_dPaint = m_dShown = m_dIntake = -1.0;
        m_bArmed = true;
    }
    double paintTick() const { return m_dPaint; }
    double shownTick() const { return m_dShown; }
    double intakeTick() const { return m_dIntake; }

protected:
    bool eventFilter(QObject* pObj, QEvent* pEvent) override
    {
        if (m_bArmed && pObj == m_pView && pEvent->type() == QEvent::Paint) {
            const QRegion region = static_cast<QPaintEvent*>(pEvent)->region();
            for (int i = firstNew(0, INT_MAX); i >= 0; i = firstNew(i + 1, INT_MAX)) {
                const int x = int(m_pView->timeToPixX(CKernel::songSampleIndToTime(int(i))));
                if (!region.intersects(QRect(x - 2, 0, 5, m_pView->height())))
                    continue;
                m_dPaint = getTickSecs();
                m_bArmed = false;
                QTimer::singleShot(0, this, [this]() { m_dShown = getTickSecs(); });
                break;
            }
        }
        return false;
    }

private:
    // The first sample from n0 to n1 that became valid near the tone's pitch.
    int firstNew(int n0, int n1) const
    {
        if (!m_bArmed)
            return -1;
        const std::vector<CSongSample>& v = g_pKernel->getDoc()->getRec()->m_vSongSamples;
        const int n = std::min<int>(int(v.size()), int(m_vWasValid.size()));
        for (int i = std::max(0, n0); i < n && i <= n1; ++i)
            if (v[size_t(i)].m_bValid && !m_vWasValid[size_t(i)] &&
                std::fabs(v[size_t(i)].m_fCorrPitch - m_nKey) <= 1.5)
                return i;
        return -1;
    }

    ActionWidget* m_pView;
    std::vector<bool> m_vWasValid;
    int m_nKey = 60;
    bool m_bArmed = false;
    double m_dPaint = -1.0, m_dShown = -1.0, m_dIntake = -1.0;
};

double median(std::vector<double> v)
{
    if (v.empty())
        return -1.0;
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v[v.size() / 2] : 0.5 * (v[v.size() / 2 - 1] + v[v.size() / 2]);
}

bool startRecording()
{
    for (int nTry = 0; nTry < 3; ++nTry) {
        // A box that refuses the recording is answered and reported; the
        // next try comes a second later.
        CModalDriver box(CModalDriver::clickButton(QMessageBox::Ok), 3000);
        if (!clickToolAction(window(), QStringLiteral("Aufnahme")))
            return false;
        const bool bRec =
            waitLoop([]() { return g_pKernel->getSoundState() == CKernel::SOUND_RECORD; }, box.handled() ? 0 : 10000);
        if (box.handled())
            note("record refused: " + box.text());
        if (bRec)
            return true;
        waitLoop([]() { return false; }, 1000);
    }
    return false;
}

// Free practice: one tone after another into the microphone, each 0.4 s
// long and 1.1 s apart; the time from the tone's first byte in the pipe to
// the paint that shows its first curve sample.
void latencyScenario()
{
    const int nBuf = g_pKernel->getConfigSound()->m_nWaveInBufLatMs;
    g_pKernel->changeDocPractMode(CSongDoc::MODE_FREE);
    waitLoop([]() { return false; }, 1500); // the mode change settles
    ActionWidget* pView = window()->findChild<ActionWidget*>();
    check(pView != nullptr, "the practice view is there");
    if (!pView)
        return;
    CPaintProbe probe(pView);
    CPipeWatch pipe(qEnvironmentVariable(FIFO_ENV));
    check(pipe.ok(), "the microphone's pipe can be watched");
    CInputProbe input(nBuf);
    check(input.ok(), "a second reader of the microphone opens");
    CPipelineProbe pipeline(nBuf, levelValueToRms(g_pKernel->getConfigSound()->m_dWaveInThreshold));
    check(pipeline.ok(), "a second capture and analysis start");
    check(startRecording(), "the program records");
    waitLoop([]() { return false; }, 1500); // the capture settles
    double dMean = 0.0, dMax = 0.0;
    pipe.take(dMean, dMax);

    const double dProbeStart = getTickSecs();
    const int N = 12;
    std::vector<double> vShown, vPaint, vArrival, vIntake, vOnset, vPitch;
    double dPipeMean = 0.0, dPipeMax = 0.0;
    int nMissed = 0;
    for (int k = 0; k < N; ++k) {
        const int nKey = 57 + (k * 5) % 12;
        probe.arm(nKey);
        input.arm();
        pipeline.arm(nKey);
        mic().sing(sharpTone(nKey, 0.4, 1.1));
        const bool bSeen = waitLoop([&probe]() { return probe.shownTick() > 0.0; }, 2000);
        waitLoop([]() { return mic().done(); }, 3000);
        pipe.take(dMean, dMax);
        dPipeMean += dMean / N;
        dPipeMax = std::max(dPipeMax, dMax);
        if (!bSeen || mic().startTick() <= 0.0) {
            ++nMissed;
            continue;
        }
        vPaint.push_back((probe.paintTick() - mic().startTick()) * 1000.0);
        if (probe.intakeTick() > 0.0)
            vIntake.push_back((probe.intakeTick() - mic().startTick()) * 1000.0);
        if (pipeline.onsetTick() > 0.0)
            vOnset.push_back((pipeline.onsetTick() - mic().startTick()) * 1000.0);
        if (pipeline.pitchTick() > 0.0)
            vPitch.push_back((pipeline.pitchTick() - mic().startTick()) * 1000.0);
        if (input.arrivalTick() > 0.0)
            vArrival.push_back((input.arrivalTick() - mic().startTick()) * 1000.0);
        vShown.push_back((probe.shownTick() - mic().startTick()) * 1000.0);
    }
    g_pKernel->setSoundState(CKernel::SOUND_OFF);

    // A take that breaks up loses curve samples inside the tones.
    const std::vector<CSongSample>& v = g_pKernel->getDoc()->getRec()->m_vSongSamples;
    int nValid = 0;
    for (const CSongSample& s : v)
        nValid += s.m_bValid;
    const int nExpected = N * 40; // 0.4 s at 100 samples per second
    screenshot(QString("measure_latency_%1ms").arg(nBuf));
    const auto mm = std::minmax_element(vShown.begin(), vShown.end());
    measure(
        QString(
            "latency buffer_ms=%1 tones=%2 missed=%3 median_ms=%4 min_ms=%5 max_ms=%6 paint_median_ms=%7 "
            "pipe_mean_ms=%8 pipe_max_ms=%9 valid=%10 expected=%11 server_to_reader_median_ms=%12 intake_median_ms=%13 "
            "capture_onset_median_ms=%14 analysis_median_ms=%15 reader_block_ms=%16 capture_block_ms=%17")
            .arg(nBuf)
            .arg(N)
            .arg(nMissed)
            .arg(median(vShown), 0, 'f', 1)
            .arg(vShown.empty() ? -1.0 : *mm.first, 0, 'f', 1)
            .arg(vShown.empty() ? -1.0 : *mm.second, 0, 'f', 1)
            .arg(median(vPaint), 0, 'f', 1)
            .arg(dPipeMean, 0, 'f', 2)
            .arg(dPipeMax, 0, 'f', 2)
            .arg(nValid)
            .arg(nExpected)
            .arg(median(vArrival), 0, 'f', 1)
            .arg(median(vIntake), 0, 'f', 1)
            .arg(median(vOnset), 0, 'f', 1)
            .arg(median(vPitch), 0, 'f', 1)
            .arg(input.meanReadMs(), 0, 'f', 1)
            .arg(pipeline.meanBlockMs(getTickSecs() - dProbeStart), 0, 'f', 1));
    check(nMissed == 0, "every tone reached the screen");
}

// ---- CPU and memory of this process ----

struct CCpuTimes
{
    double dTick = 0.0;
    long long nTicks = 0; // user + system clock ticks
};

using measure::procStatus;
using measure::statTicks;
using measure::threadTicks;

CCpuTimes cpuNow()
{
    CCpuTimes t;
    t.dTick = getTickSecs();
    t.nTicks = statTicks("/proc/self/stat");
    return t;
}

QString memoryLine()
{
    const struct mallinfo2 mi = mallinfo2();
    return QString("rss=%1 rss_peak=%2 heap_in_use_kB=%3 heap_mapped_kB=%4")
        .arg(procStatus("VmRSS:").remove(' '), procStatus("VmHWM:").remove(' '))
        .arg((mi.uordblks + mi.hblkhd) / 1024)
        .arg((mi.arena + mi.hblkhd) / 1024);
}

// Counts the paint events of every widget class and the pixels they cover.
class CPaintCounter : public QObject
{
public:
    CPaintCounter() { qApp->installEventFilter(this); }
    ~CPaintCounter() override { qApp->removeEventFilter(this); }
    // The busiest classes: paints per second and megapixels per second.
    QString top(double dSecs, int n) const
    {
        std::vector<std::pair<long long, QString>> v;
        for (const auto& c : m_counts)
            v.push_back({m_pixels.at(c.first), c.first});
        std::sort(v.rbegin(), v.rend());
        QStringList out;
        for (size_t i = 0; i < v.size() && int(i) < n; ++i)
            out << QString("%1:%2/s,%3Mpx/s")
                       .arg(v[i].second)
                       .arg(m_counts.at(v[i].second) / dSecs, 0, 'f', 0)
                       .arg(v[i].first / dSecs / 1e6, 0, 'f', 2);
        return out.join(' ');
    }

protected:
    bool eventFilter(QObject* pObj, QEvent* pEvent) override
    {
        if (pEvent->type() == QEvent::Paint && pObj->isWidgetType()) {
            const QString sClass = QString::fromLatin1(pObj->metaObject()->className());
            long long nPx = 0;
            for (const QRect& r : static_cast<QPaintEvent*>(pEvent)->region())
                nPx += (long long)r.width() * r.height();
            ++m_counts[sClass];
            m_pixels[sClass] += nPx;
        }
        return false;
    }

private:
    std::map<QString, long long> m_counts, m_pixels;
};

// With the command line's two-voice file as the template, every dock open:
// a take sung with the accompaniment playing, CPU over the recording.
void cpuScenario()
{
    CSongDoc& doc = *g_pKernel->getDoc();
    check(!doc.m_vSpTonePitch.empty(), "the template is open");
    if (doc.m_vSpTonePitch.empty())
        return;
    int nDocks = 0;
    for (QDockWidget* pDock : window()->findChildren<QDockWidget*>()) {
        pDock->show();
        nDocks += pDock->isVisible();
    }
    waitLoop([]() { return false; }, 500);
    // The take: the template's tones as sung, over and over.
    const std::vector<CSungTone> tones = templateTones(doc);
    QString sErr;
    const std::vector<qint16> vTake = renderTake(tones, tones.back().m_dEnd + 0.5, sErr);
    check(!vTake.empty(), "the take renders " + sErr);
    const std::map<QString, long long> threads0 = threadTicks();
    check(startRecording(), "the program records");
    mic().sing(vTake);
    waitLoop([]() { return false; }, 1000);
    const CCpuTimes a = cpuNow();
    const std::map<QString, long long> threadsA = threadTicks();
    CPaintCounter paints;
    std::unique_ptr<measure::CLoopKeepUp> pKeepUp(new measure::CLoopKeepUp);
    waitLoop([]() { return g_pKernel->getSoundState() == CKernel::SOUND_OFF; }, 600000, 100);
    const CCpuTimes b = cpuNow();
    const std::map<QString, long long> threadsB = threadTicks();
    measure(pKeepUp->line());
    pKeepUp.reset();
    const double dHz = double(sysconf(_SC_CLK_TCK));
    const double dSecs = b.dTick - a.dTick;
    const double dPercent = 100.0 * (b.nTicks - a.nTicks) / dHz / std::max(1e-3, dSecs);
    screenshot("measure_cpu");
    // The busiest threads over the same stretch.
    std::vector<std::pair<long long, QString>> busy;
    for (const auto& t : threadsB) {
        const auto it = threadsA.find(t.first);
        busy.push_back({t.second - (it == threadsA.end() ? 0 : it->second), t.first});
    }
    std::sort(busy.rbegin(), busy.rend());
    QStringList top;
    for (size_t i = 0; i < busy.size() && i < 6; ++i)
        top << QString("%1:%2%").arg(busy[i].second).arg(100.0 * busy[i].first / dHz / dSecs, 0, 'f', 1);
    Q_UNUSED(threads0);
    // The GUI thread is the process's first one.
    const QString sGui = "#" + QString::number(::getpid());
    double dGuiPercent = 0.0;
    for (const auto& t : busy)
        if (t.second.endsWith(sGui))
            dGuiPercent = 100.0 * t.first / dHz / dSecs;
    measure("paints while recording " + paints.top(dSecs, 8));
    measure(QString("cpu percent_of_one_core=%1 gui_thread_percent=%7 over_s=%2 docks_open=%3 midi_tones=%4 nproc=%5 "
                    "threads=%6")
                .arg(dPercent, 0, 'f', 1)
                .arg(dSecs, 0, 'f', 1)
                .arg(nDocks)
                .arg(doc.m_vSpTonePitch.size())
                .arg(QThread::idealThreadCount())
                .arg(top.join(' '))
                .arg(dGuiPercent, 0, 'f', 1));
}

// Free practice of ten minutes: a sung phrase over and over into the
// microphone until the take is full; memory before and after.
void memoryScenario()
{
    const double dMinutes = qEnvironmentVariableIsSet("SORVANTA_MEASURE_MINUTES")
                                ? qEnvironmentVariable("SORVANTA_MEASURE_MINUTES").toDouble()
                                : 10.0;
    measure("memory at_start " + memoryLine());
    g_pKernel->changeDocPractMode(CSongDoc::MODE_FREE);
    g_pKernel->changeFreeModeDocDuration(dMinutes * 60.0);
    waitLoop([]() { return false; }, 1500);
    measure("memory before_take " + memoryLine());
    std::vector<CSungTone> tones;
    for (int i = 0; i < 8; ++i) {
        CSungTone t;
        t.m_nKey = 60 + (i * 7) % 12;
        t.m_dStart = i * 0.6;
        t.m_dEnd = i * 0.6 + 0.5;
        tones.push_back(t);
    }
    QString sErr;
    const std::vector<qint16> vPhrase = renderTake(tones, 5.0, sErr);
    check(!vPhrase.empty(), "the phrase renders " + sErr);
    check(startRecording(), "the program records");
    const double t0 = getTickSecs();
    const CCpuTimes a = cpuNow();
    while (getTickSecs() - t0 < dMinutes * 60.0) {
        if (mic().done())
            mic().sing(vPhrase);
        waitLoop([]() { return false; }, 200, 100);
    }
    const CCpuTimes b = cpuNow();
    g_pKernel->setSoundState(CKernel::SOUND_OFF);
    waitLoop([]() { return false; }, 1000);
    int nValid = 0;
    for (const CSongSample& s : g_pKernel->getDoc()->getRec()->m_vSongSamples)
        nValid += s.m_bValid;
    screenshot("measure_memory");
    measure(QString("memory after_take minutes=%1 valid_samples=%2 cpu_percent=%3 ")
                .arg(dMinutes)
                .arg(nValid)
                .arg(100.0 * (b.nTicks - a.nTicks) / double(sysconf(_SC_CLK_TCK)) / (b.dTick - a.dTick), 0, 'f', 1) +
            memoryLine());
}

// A later start: when the window painted, when the soundfont came, the
// memory once it has.
void startScenario()
{
    check(g_dFirstPaint > 0.0, "the main window painted");
    waitLoop(soundFontLoaded, 60000, 5);
    const double dFont = measure::secsSinceStart();
    check(soundFontLoaded(), "the soundfont loads");
    waitLoop([]() { return false; }, 1000, 1000);
    measure(QString("start first_paint_s=%1 first_paint_cpu_s=%2 font_loaded_at_first_paint=%3 font_loaded_s=%4 ")
                .arg(g_dFirstPaint, 0, 'f', 3)
                .arg(g_dFirstPaintCpu, 0, 'f', 3)
                .arg(int(g_bFontAtFirstPaint))
                .arg(dFont, 0, 'f', 2) +
            memoryLine());
}

// The window open and nothing playing: the CPU of every thread over
// SORVANTA_MEASURE_IDLE_SECS (30), and how often the input level moved.
void idleScenario()
{
    const double dIdle = qEnvironmentVariableIsSet("SORVANTA_MEASURE_IDLE_SECS")
                             ? qEnvironmentVariable("SORVANTA_MEASURE_IDLE_SECS").toDouble()
                             : 30.0;
    waitLoop(soundFontLoaded, 60000, 50);
    waitLoop([]() { return false; }, 2000, 1000);
    int nLevels = 0;
    const QMetaObject::Connection c =
        QObject::connect(g_pKernel, &CKernel::si_waveInLevelUpdate, [&nLevels](double) { ++nLevels; });
    const std::map<QString, long long> a = measure::threadTicks();
    const double t0 = getTickSecs();
    waitLoop([]() { return false; }, int(dIdle * 1000), 1000);
    const double dSecs = getTickSecs() - t0;
    const std::map<QString, long long> b = measure::threadTicks();
    QObject::disconnect(c);
    double dTotal = 0.0;
    const QString sTop = measure::threadShares(a, b, dSecs, 8, &dTotal);
    check(nLevels > 0, "the input level moves");
    measure(QString("idle percent_of_one_core=%1 over_s=%2 level_updates_per_s=%3 threads=%4 ")
                .arg(dTotal, 0, 'f', 2)
                .arg(dSecs, 0, 'f', 1)
                .arg(nLevels / dSecs, 0, 'f', 1)
                .arg(sTop) +
            memoryLine());
}

// The recogniser alone, on the same tone: how far the newest analysis
// window must reach into the tone before it names the pitch above the
// threshold. Part of every figure above, whatever the buffers.
void analysisScenario()
{
    CSongDoc& doc = *g_pKernel->getDoc();
    CPitchRecog recog;
    recog.init(RATE, 0.0, 0.05, 0.01, doc.m_dStdPitchFrq, doc.m_recogSett.m_nRecogPitchLow,
               doc.m_recogSett.m_nRecogPitchHigh);
    const int nWave = recog.getWaveSize();
    const double dThr = levelValueToRms(g_pKernel->getConfigSound()->m_dWaveInThreshold);
    std::vector<double> vDelay;
    for (int nKey : {57, 62, 67, 72}) {
        const std::vector<qint16> tone = sharpTone(nKey, 0.4, 0.4);
        const int nLead = nWave + RATE / 10;
        CWavePool all(nLead + int(tone.size()));
        for (size_t i = 0; i < tone.size(); ++i)
            all.m_vValues[size_t(nLead) + i] = tone[i] / 32768.0f;
        for (int nEnd = nLead; nEnd <= nLead + RATE / 2; nEnd += RATE / 500) {
            CWavePool win(nWave);
            win.setRate(RATE);
            std::copy(all.m_vValues.begin() + (nEnd - nWave), all.m_vValues.begin() + nEnd, win.m_vValues.begin());
            double dLevel = 0.0, dStrength = 0.0, dPitch = 0.0;
            recog.analyze(&win, 0, dLevel, dStrength, dPitch, 0, nullptr);
            if (dStrength > dThr && std::fabs(dPitch - nKey) <= 1.5) {
                vDelay.push_back(1000.0 * (nEnd - nLead) / RATE);
                break;
            }
        }
    }
    QStringList ms;
    for (double d : vDelay)
        ms << QString::number(d, 'f', 1);
    measure(QString("analysis wave_ms=%1 tone_needed_ms=%2").arg(1000.0 * nWave / RATE, 0, 'f', 1).arg(ms.join(',')));
}

// Takes started on the first note heard from the speakers, after a first
// start without calibration: how far each curve lies from the target tones
// (offset_ms, positive behind), and the singer's reaction (ear to microphone).
void heardScenario()
{
    checkFirstStart();
    const CConfigSound& c = *g_pKernel->getConfigSound();
    note(QString("latencies: MIDI %1 ms, wave %2 ms, input %3 ms, input buffer %4 ms, calibrated %5")
             .arg(c.m_nMidiOutLatMs)
             .arg(c.m_nWaveOutLatMs)
             .arg(c.m_nWaveInLatMs)
             .arg(c.m_nWaveInBufLatMs)
             .arg(c.m_bCalibrated));
    CSongDoc& doc = *g_pKernel->getDoc();
    if (!importThroughMenu(QStringLiteral(SORVANTA_TESTDATA_DIR "/midi/test-2-tracks-type-1.mid")))
        return;
    chooseVoiceThroughMenu(upperVoice(doc));
    CSpeakerEar ear;
    QString sErr;
    check(ear.start(sErr), "the ear hears the speakers " + sErr);
    const int nTakes = qEnvironmentVariableIsSet("SORVANTA_MEASURE_TAKES")
                           ? std::max(1, qEnvironmentVariable("SORVANTA_MEASURE_TAKES").toInt())
                           : 5;
    for (int i = 0; i < nTakes; ++i) {
        g_pKernel->setPlayCursor(0.0);
        const CHeardTake t = recordHeardTake(ear);
        if (t.m_bRecorded)
            measure(QString("heard take=%1 offset_ms=%2 reaction_ms=%3 within=%4 voiced=%5 melody=%6")
                        .arg(i)
                        .arg(t.m_dOffset * 1000.0, 0, 'f', 0)
                        .arg(t.m_dReaction * 1000.0, 0, 'f', 0)
                        .arg(t.m_nWithin)
                        .arg(t.m_nVoiced)
                        .arg(t.m_nMelody));
    }
    ear.stop();
}

const bool s_bHeard = addScenario("measure_heard", heardScenario);
const bool s_bAnalysis = addScenario("measure_analysis", analysisScenario);
const bool s_bLatency = addScenario("measure_latency", latencyScenario);
const bool s_bCpu = addScenario("measure_cpu", cpuScenario);
const bool s_bMemory = addScenario("measure_memory", memoryScenario);
const bool s_bSetup = addScenario("measure_setup", []() { checkFirstStart(); });
const bool s_bStart = addScenario("measure_start", startScenario);
const bool s_bIdle = addScenario("measure_idle", idleScenario);

// ---------------------------------------------------------------- parent

// The MEASURE lines of a run.
QStringList measures(const CChildRun& r)
{
    QStringList v;
    for (const QString& sLine : r.m_sOut.split('\n'))
        if (sLine.startsWith("E2E MEASURE "))
            v << sLine.mid(12);
    return v;
}

QString field(const QString& sLine, const QString& sKey)
{
    const QRegularExpressionMatch m = QRegularExpression("\\b" + sKey + "=(\\S+)").match(sLine);
    return m.hasMatch() ? m.captured(1) : QString();
}

// A minute of two voices (a melody in quarter notes over half-note chords
// at 120 beats per minute) as a format-1 MIDI file.
QByteArray minuteOfTwoVoices()
{
    auto be = [](QByteArray& a, quint32 n, int nBytes) {
        for (int i = nBytes - 1; i >= 0; --i)
            a += char((n >> (8 * i)) & 0xff);
    };
    auto track = [&be](const std::vector<std::array<int, 4>>& ev) {
        QByteArray body;
        for (const auto& e : ev) {
            quint32 d = quint32(e[0]);
            QByteArray v(1, char(d & 0x7f));
            while (d >>= 7)
                v.prepend(char(0x80 | (d & 0x7f)));
            body += v;
            body += char(e[1]);
            body += char(e[2]);
            body += char(e[3]);
        }
        body += QByteArray("\x00\xff\x2f\x00", 4);
        QByteArray t("MTrk");
        be(t, quint32(body.size()), 4);
        return t + body;
    };
    const int melody[] = {67, 69, 71, 72, 74, 72, 71, 69};
    std::vector<std::array<int, 4>> mel, acc;
    for (int i = 0; i < 120; ++i) {
        mel.push_back({0, 0x90, melody[i % 8], 90});
        mel.push_back({480, 0x80, melody[i % 8], 0});
    }
    for (int i = 0; i < 60; ++i) {
        const int r = i % 2 ? 43 : 48;
        acc.push_back({0, 0x91, r, 70});
        acc.push_back({0, 0x91, r + 7, 70});
        acc.push_back({960, 0x81, r, 0});
        acc.push_back({0, 0x81, r + 7, 0});
    }
    QByteArray a("MThd");
    be(a, 6, 4);
    be(a, 1, 2);
    be(a, 2, 2);
    be(a, 480, 2);
    return a + track(mel) + track(acc);
}

class Measure : public CE2eTest
{
protected:
    QString store() const { return m_home.path() + "/config/miradon-software/sorvanta.1.conf"; }
    void setInputBuffer(int nMs)
    {
        QSettings s(store(), QSettings::IniFormat);
        CConfigSound c;
        c.fromSettingsValue(s.value("kernel/config"));
        c.m_nWaveInBufLatMs = nMs;
        s.setValue("kernel/config", c.toSettingsValue());
    }
    void report(const QString& s)
    {
        std::printf("MEASURED %s\n", qPrintable(s));
        std::fflush(stdout);
    }
    // The reference, a minimal Qt window, on the same server and display as
    // the program: its "MEASURED minimal" lines.
    QStringList runMinimal(const QMap<QString, QString>& extra)
    {
        CTestChild child;
        child.env() = m_pulse.env();
        QString sWhy;
        if (!child.startX(sWhy, "1280x800x24"))
            return {};
        child.env().insert("HOME", m_home.path());
        for (auto it = extra.begin(); it != extra.end(); ++it)
            child.env().insert(it.key(), it.value());
        const CChildResult r =
            child.run(QCoreApplication::applicationDirPath() + "/measure_minimal_window", {}, 300000);
        QStringList v;
        for (const QString& sLine : r.m_sOut.split('\n'))
            if (sLine.startsWith("MEASURED minimal "))
                v << sLine.mid(9);
        return v;
    }
    static QString spread(std::vector<double> v)
    {
        if (v.empty())
            return "none";
        std::sort(v.begin(), v.end());
        return QString("median %1 s (%2-%3)")
            .arg(v[v.size() / 2], 0, 'f', 3)
            .arg(v.front(), 0, 'f', 3)
            .arg(v.back(), 0, 'f', 3);
    }
};

TEST_F(Measure, MicrophoneToPixel)
{
    {
        const CChildRun r = run("measure_analysis", {}, {}, 120000);
        expectPassed(r);
        for (const QString& s : measures(r))
            report(s);
    }
    // The first start passes the wizard with its defaults: the default buffer.
    std::vector<int> buffers = {0, 100, 50, 30, 20, 10};
    if (qEnvironmentVariableIsSet("SORVANTA_MEASURE_BUFFERS")) {
        buffers = {0};
        for (const QString& s : qEnvironmentVariable("SORVANTA_MEASURE_BUFFERS").split(','))
            buffers.push_back(s.toInt());
    }
    QStringList summary;
    for (int nBuf : buffers) {
        if (nBuf > 0)
            setInputBuffer(nBuf);
        const CChildRun r = run("measure_latency", {}, {}, 120000);
        expectPassed(r);
        for (const QString& s : measures(r)) {
            report(s);
            summary << QString("input buffer %1 ms: microphone to pixel median %2 ms (min %3, max %4), %5 of %6 "
                               "tones, %7 of %8 curve samples")
                           .arg(field(s, "buffer_ms"), field(s, "median_ms"), field(s, "min_ms"), field(s, "max_ms"))
                           .arg(field(s, "tones").toInt() - field(s, "missed").toInt())
                           .arg(field(s, "tones"), field(s, "valid"), field(s, "expected"));
        }
    }
    for (const QString& s : summary)
        report(s);
    std::printf("machine: nproc=%d\n", QThread::idealThreadCount());
}

TEST_F(Measure, HeardTakeOffset)
{
    const CChildRun r = run("measure_heard", {}, {}, 900000);
    expectPassed(r);
    std::vector<double> vOffset, vReaction;
    for (const QString& s : measures(r)) {
        report(s);
        vOffset.push_back(field(s, "offset_ms").toDouble() / 1000.0);
        vReaction.push_back(field(s, "reaction_ms").toDouble() / 1000.0);
    }
    for (const QString& sLine : r.m_sOut.split('\n'))
        if (sLine.contains("latencies: "))
            report(sLine.mid(sLine.indexOf("latencies: ")));
    report("take started on the first heard note: curve behind the target by " + spread(vOffset) +
           "; the singer's reaction " + spread(vReaction));
}

TEST_F(Measure, CpuWhileRecording)
{
    const QString sFile = workDir() + "/minute.mid";
    QFile f(sFile);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(minuteOfTwoVoices());
    f.close();
    const CChildRun r = run("measure_cpu", {sFile}, {}, 600000);
    expectPassed(r);
    for (const QString& s : measures(r))
        report(s);
}

TEST_F(Measure, MemoryAfterTenMinuteTake)
{
    const CChildRun r = run("measure_memory", {}, {}, 1200000);
    expectPassed(r);
    for (const QString& s : measures(r))
        report(s);
    for (const QString& s : runMinimal({}))
        report(s);
}

// Later starts, offscreen and without the splash's wait, each beside a start
// of the minimal window.
TEST_F(Measure, StartToFirstPaint)
{
    expectPassed(run("measure_setup", {}, {}, 900000)); // the first start with its wizard
    const int nRuns = qEnvironmentVariableIsSet("SORVANTA_MEASURE_STARTS")
                          ? qEnvironmentVariable("SORVANTA_MEASURE_STARTS").toInt()
                          : 5;
    std::vector<double> vProg, vMin, vProgCpu, vMinCpu;
    for (int i = 0; i < nRuns; ++i) {
        const CChildRun r = run("measure_start", {}, {{"QT_QPA_PLATFORM", "offscreen"}});
        expectPassed(r);
        for (const QString& s : measures(r)) {
            report(s);
            vProg.push_back(field(s, "first_paint_s").toDouble());
            vProgCpu.push_back(field(s, "first_paint_cpu_s").toDouble());
        }
        for (const QString& s : runMinimal({{"QT_QPA_PLATFORM", "offscreen"}})) {
            report(s);
            if (!field(s, "first_paint_s").isEmpty()) {
                vMin.push_back(field(s, "first_paint_s").toDouble());
                vMinCpu.push_back(field(s, "first_paint_cpu_s").toDouble());
            }
        }
    }
    report("exec to first paint: program " + spread(vProg) + ", minimal window " + spread(vMin));
    // What a busy machine hardly changes: the GUI thread's own processor time.
    report("GUI thread's processor time to first paint: program " + spread(vProgCpu) + ", minimal window " +
           spread(vMinCpu));
}

TEST_F(Measure, Idle)
{
    expectPassed(run("measure_setup", {}, {}, 900000));
    const CChildRun r = run("measure_idle", {}, {}, 300000);
    expectPassed(r);
    for (const QString& s : measures(r))
        report(s);
    const QString sSecs = qEnvironmentVariableIsSet("SORVANTA_MEASURE_IDLE_SECS")
                              ? qEnvironmentVariable("SORVANTA_MEASURE_IDLE_SECS")
                              : QString("30");
    for (const QString& s : runMinimal({{"SORVANTA_MEASURE_IDLE_SECS", sSecs}}))
        report(s);
}

} // namespace
