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
// How far behind the newest window a thread that was held up (a busy
// machine) still analyses each step it missed from its own window; the
// capture keeps nine seconds to read back. Further behind, it goes on at the
// newest window and fills the steps between by interpolation.
const double MAX_CATCH_UP_SECS = 5.0;

} // namespace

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

CPitchCaptureSample CPitchCapture::makeInterpolated(const CPitchCaptureSample& prev, const CPitchCaptureSample& a,
                                                    int nLast, int i)
{
    const double f = getAreaF(nLast, a.m_nStep, i);
    CPitchCaptureSample x;
    x.m_dLevel = std::min(prev.m_dLevel, a.m_dLevel);
    x.m_dStrength = std::min(prev.m_dStrength, a.m_dStrength);
    x.m_dPitch = interpValue(prev.m_dPitch, a.m_dPitch, f);
    const size_t n = std::max(prev.m_vOtAmpl.size(), a.m_vOtAmpl.size());
    x.m_vOtAmpl.resize(n);
    for (size_t k = 0; k < n; ++k)
        x.m_vOtAmpl[k] = float(interpValue(prev.getOtAmpl(int(k)), a.getOtAmpl(int(k)), f));
    x.m_nStep = i;
    x.m_bInterpolated = true;
    return x;
}

void CPitchCapture::run()
{
    const CPitchCaptureConfig cfg = m_config;
    const int nRate = m_pCapture->getSampleRate();
    CPitchRecog recog;
    recog.init(nRate, cfg.m_dMaxFrq, cfg.m_dWindowDur, cfg.m_dFrameOffset, cfg.m_dStdPitchFrq, cfg.m_nLowTone,
               cfg.m_nHighTone);
    const int nWave = recog.getWaveSize();
    const double dOffset = recog.getAnalyzeOffset();
    const double dTick = 1.0 / cfg.m_dAnalyseRate;
    CWavePool pool(nWave);

    qint64 nFirst = -1;
    double t0 = -1.0;
    int nLast = -1;
    CPitchCaptureSample prev; // the previous analysis (level, strength, pitch, harmonics)
    std::vector<CPitchCaptureSample> vNew;

    while (!m_bStop) {
        // Wait until the next step is due: the newest complete window starts
        // at d; its step counts from the first window of the run.
        qint64 d = -1;
        int s = -1;
        while (!m_bStop) {
            const quint64 nBlocks = m_pCapture->getNumBlocks();
            d = m_pCapture->getNumReadSamples() - nWave;
            if (d >= 0) {
                if (nFirst < 0) {
                    t0 = double(d) / nRate + dOffset;
                    nFirst = d;
                    s = 0;
                } else {
                    s = RND(double(d - nFirst) * cfg.m_dAnalyseRate / nRate);
                }
                if (s > nLast)
                    break;
            }
            // The read position grows with the clock at the nominal rate
            // and jumps only when a block arrives: sleep until the step is
            // due or a block comes, not in a loop of short naps.
            const double dDue = nFirst < 0 ? 0.0 : nFirst + (nLast + 0.5) * nRate / cfg.m_dAnalyseRate;
            const double dMissingSecs = std::max(0.0, dDue - double(d)) / nRate;
            m_pCapture->waitForBlockAfter(nBlocks, qint64(std::min(MAX_WAIT_SECS, dMissingSecs) * 1e9) + 100000);
        }
        if (m_bStop)
            break;

        // Held up past later steps: the next step's own window, while it
        // lies within reach, so that what was sung meanwhile is analysed
        // rather than made up from its neighbours.
        qint64 nPos = d;
        if (nLast >= 0 && s > nLast + 1) {
            const qint64 nNext = nFirst + RND64(double(nLast + 1) * nRate / cfg.m_dAnalyseRate);
            if (d - nNext <= qint64(MAX_CATCH_UP_SECS * nRate)) {
                s = nLast + 1;
                nPos = nNext;
            }
        }
        if (!m_pCapture->getCurrSamples(nWave, &pool, nullptr, nPos))
            ERR("CPitchCapture::run - Internal error reading wave data");

        CPitchCaptureSample a;
        recog.analyze(&pool, 0, a.m_dLevel, a.m_dStrength, a.m_dPitch, cfg.m_nOtFrqLimit, &a.m_vOtAmpl);
        a.m_nStep = s;
        a.m_dTime = s * dTick + t0;

        vNew.clear();
        if (nLast >= 0)
            for (int i = nLast + 1; i < s; ++i) {
                vNew.push_back(makeInterpolated(prev, a, nLast, i));
                vNew.back().m_dTime = i * dTick + t0;
            }
        prev = a;
        vNew.push_back(std::move(a));
        {
            QMutexLocker lock(&m_queueMutex);
            for (CPitchCaptureSample& x : vNew)
                m_queue.push_back(std::move(x));
        }
        emit si_newData();
        nLast = s;
    }
}
