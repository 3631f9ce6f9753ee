/*
 * Sounds single positions of a wave as steady tones by analysing two overlapping frames around an
 * index and handing the first to the synthesiser. The owner's thread only checks parameters,
 * queues timed positions or sets up the automatic clock; run() does the analysis and all
 * synthesiser calls. In automatic mode each pass of run() queues the clock's position itself, so
 * both modes reach synthesize through the same queue. A successful init must come before playing,
 * and because it ends a running thread first, run() can read the stored parameters without the
 * lock. Calls to the output and to the wave callback are made while the mutex is free.
 */
#include "PoolDurSoundSynth.h"

#include "Clock.h"
#include "CompactNum.h"
#include "DurSoundSynth.h"
#include "FilterWindow.h"
#include "FourierTransform.h"
#include "NumTools.h"
#include "PitchTools.h"
#include "RealTimeThread.h"
#include "SoundOutput.h"
#include "WavePool.h"
#include "WaveSpectrum.h"

#include <QCoreApplication>
#include <QMutexLocker>

#include <algorithm>

namespace {

// Callers mark their texts with QT_TRANSLATE_NOOP, which lupdate reads.
QString trSynth(const char* szText)
{
    return QCoreApplication::translate("QThread", szText);
}

// Analysis window of the re-synthesis: Gauss, ends two deviations out.
const int ANA_WINDOW_TYPE = CFilterWindow::GAUSS;
const double ANA_WINDOW_PARAM = 2.0;

} // namespace

CPoolDurSoundSynth::CPoolDurSoundSynth()
    : m_pSynth(new CDurSoundSynth)
{}

CPoolDurSoundSynth::~CPoolDurSoundSynth()
{
    // The thread must have ended before the synthesiser is deleted, because run() uses it up to
    // its last steps.
    stop();
    wait();
    delete m_pSynth;
}

bool CPoolDurSoundSynth::init(CSoundOutput* pOutput, int nClient, double dFFTWindowSecs, double dFFTHopSecs,
                              double dSynthRate, int nPhaseMode, int nPhaseSmooth, int nFirstInd, int nLastInd,
                              bool bStereo, bool bChannel0, bool bChannel1, CWavePool* pPool0, CWavePool* pPool1,
                              PoolDurWaveCallback fnCallback, void* pUser, double dNotifyInterval)
{
    // The wait comes before the lock is taken: run() needs the mutex in each pass and once more on
    // its way out, so waiting with it held would never end. The flag is reset so that the next
    // start does not end at once.
    if (isRunning()) {
        m_bStopRequest = true;
        wait();
        m_bStopRequest = false;
    }
    QMutexLocker lock(&m_mutex);
    m_bInit = false;
    const char* szErr = nullptr;
    // The first failing check decides the text. The negated comparisons also refuse a NaN, which a
    // plain dFFTWindowSecs < 0.0 would let through. On failure m_bInit stays false and the old
    // parameters stay stored.
    if (!pOutput)
        szErr = QT_TRANSLATE_NOOP("QThread", "Fehler: Kein Sound-Gerät angegeben.");
    else if (!(dFFTWindowSecs >= 0.0))
        szErr = QT_TRANSLATE_NOOP("QThread", "Fehler: Ungültige FFT-Fensterdauer.");
    else if (!(dFFTHopSecs >= 0.0))
        szErr = QT_TRANSLATE_NOOP("QThread", "Fehler: Ungültiger FFT-Fenster-Offset.");
    else if (!(dSynthRate > 0.0))
        szErr = QT_TRANSLATE_NOOP("QThread", "Fehler: Ungültige Syntheserate.");
    else if (nLastInd < nFirstInd)
        szErr = QT_TRANSLATE_NOOP("QThread", "Fehler: Ungültiger Wave-Sample-Bereich.");
    else if (!bChannel0 && !bChannel1)
        szErr = QT_TRANSLATE_NOOP("QThread", "Fehler: Kein Kanal angegeben.");
    else if (fnCallback && (pPool0 || pPool1))
        szErr = QT_TRANSLATE_NOOP("QThread", "Fehler: Inkonsistenz Kanalangabe/Callback.");
    else if (!fnCallback && bChannel0 != (pPool0 != nullptr))
        szErr = QT_TRANSLATE_NOOP("QThread", "Fehler: Inkonsistenz Kanal 0.");
    else if (!fnCallback && bChannel1 != (pPool1 != nullptr))
        szErr = QT_TRANSLATE_NOOP("QThread", "Fehler: Inkonsistenz Kanal 1.");
    else if (!(dNotifyInterval >= 0.0))
        szErr = QT_TRANSLATE_NOOP("QThread", "Fehler: Ungültiges Benachrichtigungs-Intervall.");
    if (szErr) {
        m_sLastError = trSynth(szErr);
        return false;
    }
    m_pOutput = pOutput;
    m_nClient = nClient;
    m_dFFTWindowSecs = dFFTWindowSecs;
    m_dFFTHopSecs = dFFTHopSecs;
    m_dSynthRate = dSynthRate;
    m_nPhaseMode = nPhaseMode;
    m_nPhaseSmooth = nPhaseSmooth;
    m_nFirstInd = nFirstInd;
    m_nLastInd = nLastInd;
    m_bStereo = bStereo;
    m_bChannel[0] = bChannel0;
    m_bChannel[1] = bChannel1;
    m_pPool[0] = pPool0;
    m_pPool[1] = pPool1;
    m_fnCallback = fnCallback;
    m_pUser = pUser;
    m_dNotifyInterval = dNotifyInterval;
    m_nMode = MODE_SAMPLE;
    m_queue.clear();
    m_notices.clearNotices();
    m_bStopRequest = false;
    m_bInit = true;
    return true;
}

void CPoolDurSoundSynth::playSample(int nInd, double dDueTick, bool bForce)
{
    {
        QMutexLocker lock(&m_mutex);
        if (!m_bInit)
            return;
        CPoolDurSoundSample entry;
        entry.m_dDueTime = std::max(0.0, dDueTick);
        // Only INT_MIN means silence; other negative indices are clamped like the rest. With the
        // range 0..999, -5 gives 0 and 2000 gives 999.
        entry.m_nInd = nInd == INT_MIN ? -1 : std::min(std::max(nInd, m_nFirstInd), m_nLastInd);
        entry.m_bForce = bForce;
        m_queue.push_back(entry);
        m_nMode = MODE_SAMPLE;
    }
    startThread();
}

void CPoolDurSoundSynth::playAuto(int nStartInd, double dSpeed, int nLoopStartInd, int nLoopEndInd, double dStartTick,
                                  double dDelay, double dNotifyLatency)
{
    // The speed in wave samples per clock second takes the output's rate,
    // asked without this object's lock held (init, on this thread too, is
    // the only one to change the output).
    CSoundOutput* pOutput;
    {
        QMutexLocker lock(&m_mutex);
        if (!m_bInit)
            return;
        pOutput = m_pOutput;
    }
    const int nRate = pOutput->getSampleRate();
    {
        QMutexLocker lock(&m_mutex);
        const int nStart = std::min(std::max(nStartInd, m_nFirstInd), m_nLastInd);
        // A speed of 0.5 at an output rate of 44100 advances 22050 wave indices per clock second.
        m_autoClock.start(nStart, dSpeed * nRate, dStartTick, true);
        // The loop end is exclusive, so it may be at most one above the last index; the sum is
        // formed in 64 bits because the last index may be INT_MAX. An end of -1 stays below the
        // start and gives no loop.
        m_autoClock.setLoop(std::max(nLoopStartInd, m_nFirstInd),
                            double(std::min<int64_t>(nLoopEndInd, int64_t(m_nLastInd) + 1)));
        m_autoClock.setDelays(std::max(0.0, dDelay), std::max(0.0, dNotifyLatency));
        // Otherwise a start at the position reported last would pass for already reported in
        // queueAuto.
        m_notices.forgetLastPos();
        m_nMode = MODE_AUTO;
    }
    startThread();
}

void CPoolDurSoundSynth::startThread()
{
    // A running thread needs no start; it picks up the new queue entry or mode in its next pass.
    if (!isRunning())
        start(QThread::InheritPriority);
}

void CPoolDurSoundSynth::stop()
{
    if (m_bInit && isRunning()) {
        // Must not be called with the mutex held by the caller, as run() needs it to finish. The
        // flag is cleared only after the wait, when the thread can no longer miss it.
        m_bStopRequest = true;
        wait();
        m_bStopRequest = false;
    }
}

QString CPoolDurSoundSynth::getLastError()
{
    QMutexLocker lock(&m_mutex);
    return m_sLastError;
}

float CPoolDurSoundSynth::getWaveData(int nChannel, int nInd)
{
    if (m_fnCallback)
        return m_fnCallback(m_pUser, WAVE_SAMPLE, nChannel, nInd);
    const CWavePool* pPool = m_pPool[nChannel & 1];
    // A range reaching beyond the pool reads silence there.
    return pPool && nInd >= 0 && nInd < pPool->getSize() ? pPool->m_vValues[size_t(nInd)] : 0.0f;
}

// The output is asked without this object's lock held: no two locks at once.
int CPoolDurSoundSynth::getAnalysisFFTSize()
{
    CSoundOutput* pOutput;
    double dSecs;
    {
        QMutexLocker lock(&m_mutex);
        pOutput = m_pOutput;
        dSecs = m_dFFTWindowSecs;
    }
    return pOutput ? calcNearestFFTSize(dSecs, pOutput->getSampleRate()) : 0;
}

int CPoolDurSoundSynth::getAnalysisHop()
{
    CSoundOutput* pOutput;
    double dSecs;
    {
        QMutexLocker lock(&m_mutex);
        pOutput = m_pOutput;
        dSecs = m_dFFTHopSecs;
    }
    // The cap keeps the product within int before it is rounded, and the lower bound keeps the hop
    // usable as a divisor in setUpAnalysis. 0.01 s at 44100 gives 441 samples, 0 s gives 1.
    return pOutput ? std::max(1, RND(std::min(dSecs * pOutput->getSampleRate(), 1e9))) : 0;
}

// ---- The synthesis thread ----

void CPoolDurSoundSynth::setUpAnalysis()
{
    // The rate is read once per thread run.
    m_nRate = m_pOutput->getSampleRate();
    m_nFFTSize = getAnalysisFFTSize();
    m_nHop = getAnalysisHop();
    const int N = m_nFFTSize;
    m_pWindow = new CFilterWindow;
    m_pWindow->init(N, ANA_WINDOW_TYPE, ANA_WINDOW_PARAM);
    m_pFFT = new CFourierTransform(N);
    for (CWaveSpectrum*& pSpec : m_pSpec) {
        pSpec = new CWaveSpectrum;
        // Two frames, the one at the position and the one a hop later, each with the lines from 0
        // to half the sample rate: N = 2048 gives 1025 lines.
        pSpec->setSize(2, N / 2 + 1);
        pSpec->setFFTFrqs(m_nRate, N);
        // Frames per second, not wave samples: 44100 / 441 = 100.
        pSpec->setSampleRate(double(m_nRate) / m_nHop);
        pSpec->setWaveRate(m_nRate);
        pSpec->setFFTMode(true);
        pSpec->setWindowType(ANA_WINDOW_TYPE, ANA_WINDOW_PARAM);
        // The middle of the window, in seconds from the frame's start. As analyseFrame starts
        // frame 0 at p - N/2, this point falls on wave index p.
        pSpec->setPhasePoint(N * 0.5 / m_nRate);
    }
    m_vValues.assign(size_t(N), 0.0);
    m_vInRange.assign(size_t(N), 0);
    m_vFFTBuf.assign(size_t(N), std::complex<double>());
}

void CPoolDurSoundSynth::freeAnalysis()
{
    delete m_pWindow;
    m_pWindow = nullptr;
    delete m_pFFT;
    m_pFFT = nullptr;
    for (CWaveSpectrum*& pSpec : m_pSpec) {
        delete pSpec;
        pSpec = nullptr;
    }
}

void CPoolDurSoundSynth::run()
{
    askRealTimeScheduling();
    setUpAnalysis();
    // Silence until a position falls due. It differs from IND_NONE, so even this silence is
    // synthesised once and starts the synthesiser.
    int nCurrInd = -1;
    int nLastSynthInd = IND_NONE;
    double dLastSynthTick = 0.0;
    bool bStarted = false;
    std::vector<CTimedNotice> vDue;
    while (!m_bStopRequest) {
        double dNow;
        {
            QMutexLocker lock(&m_mutex);
            dNow = getTickSecs();
            if (m_nMode == MODE_AUTO)
                queueAuto(dNow);
            // Sample mode drops notices still waiting from automatic play; MODE_AUTO_END keeps
            // delivering them, so the end is still reported.
            if (m_nMode == MODE_SAMPLE)
                m_notices.clearNotices();
            else
                m_notices.takeDue(dNow, vDue);
            // All due entries are taken in one pass and the last of them in queue order wins;
            // earlier ones are skipped unheard. Later due times stay queued.
            for (auto it = m_queue.begin(); it != m_queue.end();) {
                if (it->m_dDueTime <= dNow) {
                    nCurrInd = it->m_nInd;
                    // Forgetting the last index makes the comparison below succeed even for the
                    // same position.
                    if (it->m_bForce)
                        nLastSynthInd = IND_NONE;
                    it = m_queue.erase(it);
                } else {
                    ++it;
                }
            }
        }
        // Signals go out without the lock, in queue order.
        for (const CTimedNotice& notice : vDue) {
            if (notice.m_nKind == CTimedNotice::FINISHED)
                emit si_finished();
            else
                emit si_playPos(int(notice.m_dPos));
        }
        // Sample mode does not refill the list, so notices left in it would be emitted again in
        // each pass.
        vDue.clear();
        // At 100 analyses per second at least 10 ms lie between two of them. A position arriving
        // too early is not lost: nCurrInd keeps it, and the next passes try again.
        if (nCurrInd != nLastSynthInd && dNow >= dLastSynthTick + 1.0 / m_dSynthRate) {
            synthesize(nCurrInd, bStarted);
            nLastSynthInd = nCurrInd;
            dLastSynthTick = dNow;
        }
        msleep(5);
    }
    // The synthesiser was started with m_pSpec[0], so it is stopped before freeAnalysis deletes
    // the spectra.
    if (m_pSynth->isPlaying())
        m_pSynth->stop();
    m_pOutput->enableClient(m_nClient, false);
    {
        QMutexLocker lock(&m_mutex);
        m_queue.clear();
        m_notices.clearNotices();
    }
    freeAnalysis();
}

// Called by run() with the mutex held, once per pass while the mode is MODE_AUTO.
void CPoolDurSoundSynth::queueAuto(double dNow)
{
    const double dPos = m_autoClock.getPos(dNow); // a whole wave index
    CPoolDurSoundSample entry;
    entry.m_dDueTime = m_autoClock.getStateDue(dNow);
    const double dNoticeDue = m_autoClock.getNoticeDue(dNow);
    // With a last index of 999, position 1000 queues silence, reports 999 if that was not the last
    // notice, and then the finish. The mode change makes this happen once per play.
    if (dPos > m_nLastInd) {
        entry.m_nInd = -1;
        m_queue.push_back(entry);
        if (m_dNotifyInterval > 0.0 && m_notices.getLastPos() != m_nLastInd)
            m_notices.addPos(dNow, dNoticeDue, m_nLastInd);
        m_notices.addFinished(dNoticeDue);
        m_nMode = MODE_AUTO_END;
        return;
    }
    entry.m_nInd = int(dPos);
    m_queue.push_back(entry);
    // A notice needs both a new position and an elapsed interval, so a clock standing still
    // reports nothing.
    if (m_dNotifyInterval > 0.0 && dPos != m_notices.getLastPos() &&
        m_notices.isPosIntervalOver(dNow, m_dNotifyInterval))
        m_notices.addPos(dNow, dNoticeDue, dPos);
}

void CPoolDurSoundSynth::synthesize(int p, bool& bStarted)
{
    for (int c = 0; c < (m_bStereo ? 2 : 1); ++c) {
        // Mono uses only the first spectrum, even when the wave comes from channel 1; analyseFrame
        // picks the source.
        if (m_bStereo && !m_bChannel[c])
            continue;
        if (p < 0) {
            m_pSpec[c]->getSample(0).clear(true, true, true);
            continue;
        }
        double dMean0 = 0.0;
        // Frame 0 goes first because it sets dMean0, which frame 1 may need. Frame 1 serves only
        // the frequency offsets of frame 0 and is not handed on.
        analyseFrame(c, p, 0, dMean0);
        analyseFrame(c, p, 1, dMean0);
        m_pSpec[c]->calcRealFrqOffsets(0);
    }
    CSpecSample* pLeft = nullptr;
    CSpecSample* pRight = nullptr;
    if (!m_bStereo) {
        pLeft = &m_pSpec[0]->getSample(0);
    } else {
        if (m_bChannel[0])
            pLeft = &m_pSpec[0]->getSample(0);
        if (m_bChannel[1])
            pRight = &m_pSpec[1]->getSample(0);
    }
    const std::vector<COTStruct> vNoOvertones;
    // The first call starts the stream with its fixed shape, and the client is enabled only if
    // that succeeds; later calls just exchange the frames. In stereo an absent channel is passed
    // as null.
    if (!bStarted) {
        bStarted = true;
        if (m_pSynth->startPlay(m_pOutput, m_nClient, m_bStereo, m_pSpec[0], m_dSynthRate, m_nPhaseMode, m_nPhaseSmooth,
                                pLeft, vNoOvertones, pRight, true, nullptr, 10.0, 1.0))
            m_pOutput->enableClient(m_nClient, true);
    } else {
        m_pSynth->changeSamples(pLeft, vNoOvertones, pRight);
    }
}

// Frame k of channel c: the N wave values from p - N/2 + k * H, those outside
// the wave replaced by the block's mean, which is also kept as the constant
// line (the windowed transform of the mean-free block does not see it).
void CPoolDurSoundSynth::analyseFrame(int c, int p, int k, double& dMean0)
{
    const int N = m_nFFTSize;
    // With N = 2048, a hop of 441 and p = 10000, frame 0 covers 8976..11023 and frame 1 covers
    // 9417..11464.
    const int nStart = p - N / 2 + k * m_nHop;
    // Mono with both channels present averages them, so 0.8 and 0.4 give 0.6 and the sum cannot
    // exceed the range of the inputs.
    const bool bMix = !m_bStereo && m_bChannel[0] && m_bChannel[1];
    const int nChan = m_bStereo ? c : (m_bChannel[0] ? 0 : 1);
    // Begin and end enclose the whole block, so an owner that locks does so once per frame and not
    // per sample. The end call must follow on every path, even when no index was in range.
    if (m_fnCallback)
        m_fnCallback(m_pUser, WAVE_BLOCK_BEGIN, 0, 0);
    double dSum = 0.0;
    int nRead = 0;
    for (int i = 0; i < N; ++i) {
        const int nInd = nStart + i;
        if (nInd < m_nFirstInd || nInd > m_nLastInd) {
            m_vInRange[size_t(i)] = 0;
            continue;
        }
        const double x =
            bMix ? (double(getWaveData(0, nInd)) + getWaveData(1, nInd)) * 0.5 : double(getWaveData(nChan, nInd));
        m_vValues[size_t(i)] = x;
        m_vInRange[size_t(i)] = 1;
        dSum += x;
        ++nRead;
    }
    if (m_fnCallback)
        m_fnCallback(m_pUser, WAVE_BLOCK_END, 0, 0);
    // Divides by the values actually read: if 512 of 2048 lie in the wave, their mean is not
    // pulled towards zero. With none read, frame 1 takes over the mean of frame 0, so the constant
    // line does not jump between the two.
    const double m = nRead > 0 ? dSum / nRead : (k == 0 ? 0.0 : dMean0);
    if (k == 0)
        dMean0 = m;
    for (int i = 0; i < N; ++i) {
        // Places outside the wave become m - m = 0, which avoids a step at the wave's edge that
        // would spread over the lines.
        const double x = m_vInRange[size_t(i)] ? m_vValues[size_t(i)] : m;
        m_vFFTBuf[size_t(i)] = std::complex<double>((*m_pWindow)[i] * (x - m), 0.0);
    }
    m_pFFT->calcFFT(m_vFFTBuf);
    CSpecSample& frame = m_pSpec[c]->getSample(k);
    m_pSpec[c]->fillFromFFT(frame, m_vFFTBuf);
    // Written after fillFromFFT, which fills the frame from the mean-free block.
    frame[0].m_ampl.m_nCode = encodeRealC8(m);
}
