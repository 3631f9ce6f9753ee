#include "PitchCapture.h"

#include "Clock.h"
#include "Err.h"
#include "NumTools.h"
#include "PitchRecog.h"
#include "SoundCapture.h"
#include "WavePool.h"

#include <QMutexLocker>

#include <algorithm>

namespace {

// The longest wait for the next step before its due time is checked again.
const double MAX_WAIT_SECS = 0.01;

// The sample of step nStep (at dTime, s) that was skipped, not analysed: as
// silence is, level and strength 0 and the recogniser's pitch of no tone
// (its lowest), no harmonics.
CPitchCaptureSample makeSkipped(int nStep, double dTime, double dNoPitch)
{
    CPitchCaptureSample x;
    x.m_dPitch = dNoPitch;
    x.m_nStep = nStep;
    x.m_dTime = dTime;
    x.m_bInterpolated = true;
    return x;
}

} // namespace

struct CPitchCapture::CRun
{
    CPitchCaptureConfig m_cfg;
    int m_nRate = 1;
    CPitchRecog m_recog;
    int m_nWave = 0;
    CWavePool m_pool;
    // Samples: how far behind the newest window a missed step is still
    // analysed from its own window (a thread held up by a busy machine).
    qint64 m_nReach = 0;
    qint64 m_nFirst = -1; // the first window's start; -1 before it
    double m_dT0 = -1.0;  // its time
    int m_nLast = -1;     // the last step delivered
    std::vector<CPitchCaptureSample> m_vNew;

    int stepAt(qint64 nPos) const { return RND(double(nPos - m_nFirst) * m_cfg.m_dAnalyseRate / m_nRate); }
    qint64 startOf(int nStep) const { return m_nFirst + RND64(double(nStep) * m_nRate / m_cfg.m_dAnalyseRate); }
};

CPitchCapture::CPitchCapture() = default;

CPitchCapture::~CPitchCapture()
{
    stop();
}

bool CPitchCapture::startAnalyse(CSoundCapture* pCapture, const CPitchCaptureConfig& config, QThread::Priority priority)
{
    stop();
    if (!pCapture || !pCapture->isCapturing())
        return false;
    if (pCapture->isStereo())
        ERR("CPitchCapture::startAnalyse - Recording must be in mono format");
    if (config.m_dAnalyseRate <= 0.0)
        ERR("CPitchCapture::startAnalyse - Invalid analyse rate");
    m_pCapture = pCapture;
    m_config = config;
    {
        QMutexLocker lock(&m_queueMutex);
        m_queue.clear();
    }
    m_bStop = false;
    start(priority);
    return true;
}

void CPitchCapture::stop()
{
    if (!isRunning())
        return;
    m_bStop = true;
    wait();
}

void CPitchCapture::readSamples(std::vector<CPitchCaptureSample>& vOut)
{
    QMutexLocker lock(&m_queueMutex);
    vOut.assign(std::make_move_iterator(m_queue.begin()), std::make_move_iterator(m_queue.end()));
    m_queue.clear();
}

void CPitchCapture::run()
{
    CRun r;
    r.m_cfg = m_config;
    const CPitchCaptureConfig& cfg = r.m_cfg;
    r.m_nRate = m_pCapture->getSampleRate();
    r.m_recog.init(r.m_nRate, cfg.m_dMaxFrq, cfg.m_dWindowDur, cfg.m_dFrameOffset, cfg.m_dStdPitchFrq, cfg.m_nLowTone,
                   cfg.m_nHighTone);
    r.m_nWave = r.m_recog.getWaveSize();
    r.m_pool.setSize(r.m_nWave);
    // Half of what the capture keeps to read back: a missed step's window
    // then outlasts a second hold-up as long as the one that left it behind.
    r.m_nReach = m_pCapture->getReadBackLimit() / 2;

    qint64 d = -1;
    int s = -1;
    while (waitForStep(r, d, s)) {
        readWindow(r, d, s);
        deliverStep(r, s);
    }
}

bool CPitchCapture::waitForStep(CRun& r, qint64& d, int& s)
{
    while (!m_bStop) {
        // The newest complete window starts at d; its step counts from the
        // first window of the run.
        const quint64 nBlocks = m_pCapture->getNumBlocks();
        d = m_pCapture->getNumReadSamples() - r.m_nWave;
        if (d >= 0) {
            if (r.m_nFirst < 0) {
                r.m_dT0 = double(d) / r.m_nRate + r.m_recog.getAnalyzeOffset();
                r.m_nFirst = d;
            }
            s = r.stepAt(d);
            if (s > r.m_nLast)
                return true;
        }
        // The read position grows with the clock at the nominal rate and
        // jumps only when a block arrives: sleep until the step is due or a
        // block comes, not in a loop of short naps.
        const double dDue = r.m_nFirst < 0 ? 0.0 : r.m_nFirst + (r.m_nLast + 0.5) * r.m_nRate / r.m_cfg.m_dAnalyseRate;
        const double dMissingSecs = std::max(0.0, dDue - double(d)) / r.m_nRate;
        m_pCapture->waitForBlockAfter(nBlocks, qint64(std::min(MAX_WAIT_SECS, dMissingSecs) * 1e9) + 100000);
    }
    return false;
}

void CPitchCapture::readWindow(CRun& r, qint64 d, int& s)
{
    // Held up past later steps: the next step's own window, while it lies
    // within reach, so that what was sung meanwhile is analysed rather than
    // made up from its neighbours.
    qint64 nPos = d;
    if (r.m_nLast >= 0 && s > r.m_nLast + 1) {
        const qint64 nNext = r.startOf(r.m_nLast + 1);
        if (d - nNext <= r.m_nReach) {
            s = r.m_nLast + 1;
            nPos = nNext;
            if (m_catchUpHook)
                m_catchUpHook(s);
        }
    }
    if (m_pCapture->getCurrSamples(r.m_nWave, &r.m_pool, nullptr, nPos))
        return;
    // Held up again since: that window is gone. The newest one never is; the
    // steps before it are skipped.
    nPos = -1;
    if (!m_pCapture->getCurrSamples(r.m_nWave, &r.m_pool, nullptr, nPos))
        ERR("CPitchCapture::readWindow - Internal error reading wave data");
    s = r.stepAt(nPos);
}

void CPitchCapture::deliverStep(CRun& r, int s)
{
    const double dTick = 1.0 / r.m_cfg.m_dAnalyseRate;
    CPitchCaptureSample a;
    r.m_recog.analyze(&r.m_pool, 0, a.m_dLevel, a.m_dStrength, a.m_dPitch, r.m_cfg.m_nOtFrqLimit, &a.m_vOtAmpl);
    a.m_nStep = s;
    a.m_dTime = s * dTick + r.m_dT0;

    r.m_vNew.clear();
    const int nSkipped = r.m_nLast >= 0 ? s - r.m_nLast - 1 : 0;
    // Fallen back to the newest window: the steps between were not analysed.
    // They are not heard; a curve drawn through them would be made up and rated.
    for (int i = s - nSkipped; i < s; ++i)
        r.m_vNew.push_back(makeSkipped(i, i * dTick + r.m_dT0, r.m_cfg.m_nLowTone));
    r.m_vNew.push_back(std::move(a));
    {
        QMutexLocker lock(&m_queueMutex);
        for (CPitchCaptureSample& x : r.m_vNew)
            m_queue.push_back(std::move(x));
    }
    emit si_newData();
    r.m_nLast = s;
    if (nSkipped > 0)
        qWarning("Pitch analysis held up: %d steps (%.2f s) skipped, not analysed; they stay silent", nSkipped,
                 nSkipped * dTick);
}
