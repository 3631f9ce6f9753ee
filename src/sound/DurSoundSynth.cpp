/*
 * Synthesises sound block by block from one held spectrum frame per channel and writes it to one
 * client of the sound output. startPlay checks its arguments, has buildPlay create the objects of
 * the play, writes silent blocks until the output wants no more and then starts the thread, which
 * calls synthBlock whenever there is room. changeSamples and playWavePool only leave new data
 * under the mutex, and the next block picks it up. The thread frees the play's objects itself when
 * it ends, so a new play must not be built before stop has returned.
 */
#include "DurSoundSynth.h"

#include "Err.h"
#include "FilterWindow.h"
#include "FourierTransform.h"
#include "NumTools.h"
#include "RealTimeThread.h"
#include "SineGen.h"
#include "SoundOutput.h"
#include "WavePool.h"
#include "WaveSpectrum.h"

#include <QCoreApplication>
#include <QMutexLocker>

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace {

// Callers mark their texts with QT_TRANSLATE_NOOP, which lupdate reads.
QString trSynth(const char* szText)
{
    // The context must be the one named in the QT_TRANSLATE_NOOP marks, or the lookup finds no
    // translation.
    return QCoreApplication::translate("QThread", szText);
}

} // namespace

// DBL_MAX marks that no cycle is under way; buildPlay tests for it to tell a fresh cycle from one
// to be continued.
CDurSoundSynth::CDurSoundSynth()
    : m_dCyclicPos(DBL_MAX)
{}

CDurSoundSynth::~CDurSoundSynth()
{
    stop();
    wait();
}

QString CDurSoundSynth::getLastError()
{
    QMutexLocker lock(&m_mutex);
    return m_sLastError;
}

void CDurSoundSynth::getSynthWindow(int& nType, double& dParam) const
{
    nType = m_nSynthWindowType;
    dParam = m_dSynthWindowParam;
}

void CDurSoundSynth::stop()
{
    if (m_bPlaying) {
        m_bStopRequest = true;
        // freePlay lowers m_bPlaying before it deletes the objects, so the end of this loop does
        // not yet mean that they are gone; the wait below covers the rest.
        while (m_bPlaying)
            msleep(1);
    }
    wait(); // the thread has left run, so that a new play can start it again
}

bool CDurSoundSynth::startPlay(CSoundOutput* pOutput, int nClient, bool bStereo, CWaveSpectrum* pSpectrum,
                               double dSynthRate, int nPhaseMode, int nPhaseSmooth, CSpecSample* pLeft,
                               const std::vector<COTStruct>& vOvertones, CSpecSample* pRight, bool bFFTMode,
                               CWavePool* pCyclicPool, double dCyclicPeriod, double dCyclicVolume)
{
    stop();
    const char* szErr = nullptr;
    const int nLines = pSpectrum ? pSpectrum->getNumFrqs() : 0;
    // Blocks of wave rate / synthesis rate samples; absurd rates fail below.
    const double dBlock = pSpectrum && dSynthRate > 0.0 ? pSpectrum->getWaveRate() / dSynthRate : 0.0;
    // The bounds are tested before rounding, so that the result fits an int. A wave rate of 44100
    // at 100 blocks per second gives 441 samples.
    const int nBlock = dBlock >= 0.5 && dBlock < 1e8 ? RND(dBlock) : 0;
    // The order of the tests matters: later ones dereference what earlier ones found present, and
    // the first failure is the one reported. The negated comparisons also refuse NaN. The last
    // test compares the transform length with the block: 1025 lines give 2048 samples, enough for
    // a block of 441.
    if (!pOutput)
        szErr = QT_TRANSLATE_NOOP("QThread", "Fehler: Kein Sound-Gerät angegeben.");
    else if (!pSpectrum)
        szErr = QT_TRANSLATE_NOOP("QThread", "Fehler: Kein Wave-Spektrum angegeben.");
    else if (bFFTMode && !pSpectrum->isFFTMode())
        szErr = QT_TRANSLATE_NOOP("QThread", "Fehler: Spektrum ist kein FFT-Spektrum.");
    else if (pSpectrum->getWaveRate() != pOutput->getSampleRate())
        szErr = QT_TRANSLATE_NOOP("QThread", "Fehler: Spektrum hat andere Sample-Rate als Sound-Gerät.");
    else if (!pLeft && !pRight)
        szErr = QT_TRANSLATE_NOOP("QThread", "Fehler: Kein Wave-Sample angegeben.");
    else if ((pLeft && pLeft->getSize() != nLines) || (pRight && pRight->getSize() != nLines))
        szErr = QT_TRANSLATE_NOOP("QThread", "Fehler: Angegebenes Sample passt nicht zum Spektrum.");
    else if (!vOvertones.empty() && bFFTMode)
        szErr = QT_TRANSLATE_NOOP("QThread", "Fehler: Obertonstruktur kann nur im Nicht-FFT-Modus abgespielt werden.");
    else if (!vOvertones.empty() && (pRight || bStereo))
        szErr = QT_TRANSLATE_NOOP("QThread", "Fehler: Obertonstruktur nur im Mono-Modus und einem Sample verwendbar.");
    else if (!vOvertones.empty() && int(vOvertones.size()) != nLines)
        szErr = QT_TRANSLATE_NOOP("QThread", "Fehler: Angegebene Obertonstruktur passt nicht zum Spektrum.");
    else if (pCyclicPool && !(dCyclicPeriod > 0.0))
        szErr = QT_TRANSLATE_NOOP("QThread", "Fehler: Ungültige zyklische Einmischzeit.");
    else if (pCyclicPool && !(dCyclicVolume >= 0.0))
        szErr = QT_TRANSLATE_NOOP("QThread", "Fehler: Ungültige Lautstärkeskalierung für zyklisches Einmischen.");
    else if (!(dSynthRate > 0.0) || nBlock < 1)
        szErr = QT_TRANSLATE_NOOP("QThread", "Fehler: Ungültige Syntheserate.");
    else if (bFFTMode && 2 * nLines - 2 < nBlock)
        szErr = QT_TRANSLATE_NOOP("QThread", "Fehler: Wave-Blöcke werden durch iFFT nicht vollständig überdeckt.");
    // The previous play has been stopped by now, so a refused start leaves nothing playing.
    if (szErr) {
        QMutexLocker lock(&m_mutex);
        m_sLastError = trSynth(szErr);
        return false;
    }

    // The thread reads these fields without the mutex; they are set while it is not running.
    m_pOutput = pOutput;
    m_nClient = nClient;
    m_bStereo = bStereo;
    m_bLeftGiven = pLeft != nullptr;
    m_bRightGiven = pRight != nullptr;
    m_dOutLat = pOutput->getLatTime();
    m_nPhaseMode = nPhaseMode;
    m_nPhaseSmooth = nPhaseSmooth;
    m_pCyclicPool = pCyclicPool;
    m_dCyclicPeriod = dCyclicPeriod;
    m_dCyclicVolume = dCyclicVolume;
    m_nNumLines = nLines;
    m_nWaveRate = pSpectrum->getWaveRate();
    m_nBlockLen = nBlock;
    // The rate follows from the rounded block length, not from the wished rate: 44100 at 80 per
    // second gives blocks of 551 samples and a true rate of about 80.04. Timing below must use
    // this value.
    m_dBlockRate = double(m_nWaveRate) / m_nBlockLen;
    buildPlay(pSpectrum, pLeft, vOvertones, pRight, bFFTMode);

    // About one device buffer of silence while phases and sums settle.
    m_nCurrFrame = 0;
    // No frame has been filled before this one, so there is nothing to continue its phases from;
    // the later blocks are phase-corrected.
    synthBlock(false, true);
    while (m_pOutput->isTimeForNewData(m_nClient))
        synthBlock(true, true);

    // Both flags are set before the thread starts. Set afterwards, they could wipe out a stop
    // request or overwrite the false that the ending thread leaves in m_bPlaying.
    m_bStopRequest = false;
    m_bPlaying = true;
    start(QThread::TimeCriticalPriority);
    return true;
}

void CDurSoundSynth::buildPlay(CWaveSpectrum* pSpectrum, CSpecSample* pLeft, const std::vector<COTStruct>& vOvertones,
                               CSpecSample* pRight, bool bFFTMode)
{
    const int H = m_nBlockLen;
    m_nIFFTSize = bFFTMode ? 2 * m_nNumLines - 2 : 0;
    // The ring holds the output latency plus two seconds and ten frames: 100 blocks per second and
    // 0.2 s give 230 frames.
    m_nNumFrames = RND(m_dBlockRate * (m_dOutLat + 2.0)) + 10;
    // The overlap-add touches one transform length plus one cleared block per step, and the ring
    // must hold both without meeting itself. A transform of 4096 and blocks of 441 need 4537
    // samples; 9 + 3 frames give 5292.
    if (bFFTMode)
        m_nNumFrames = std::max(m_nNumFrames, m_nIFFTSize / H + 3);
    m_nRingLen = m_nNumFrames * H;

    {
        QMutexLocker lock(&m_mutex);
        for (CSpecSample& frame : m_heldFrame)
            frame.setSize(m_nNumLines);
        holdFrames(*pSpectrum, pLeft, pRight);
        m_vOvertonesGiven = bFFTMode ? std::vector<COTStruct>() : vOvertones;
        m_vOvertonesUsed = m_vOvertonesGiven;
        // One-shot pools still waiting or sounding at the end of the last play are not carried
        // over.
        m_vPendingPools.clear();
        m_vPendingVolumes.clear();
        m_vActivePools.clear();
    }

    int nAnaType = 0;
    double dAnaParam = 0.0;
    pSpectrum->getWindowType(nAnaType, dAnaParam);
    if (bFFTMode) {
        m_pIFFT = new CFourierTransform(m_nIFFTSize);
        // The choice depends on how much the frames overlap. A block of 441 in a transform of 2048
        // is a ratio of 0.22 and takes LINEAR with 882; in a transform of 1024 it is 0.43 and
        // takes GAUSS. With a rectangular analysis window, synthChannelFFT does no overlap-add.
        if (nAnaType == CFilterWindow::RECTANGLE) {
            m_nSynthWindowType = CFilterWindow::RECTANGLE;
            m_dSynthWindowParam = dAnaParam;
        } else if (double(H) / m_nIFFTSize < 0.3) {
            m_nSynthWindowType = CFilterWindow::LINEAR;
            m_dSynthWindowParam = 2.0 * H;
        } else {
            m_nSynthWindowType = CFilterWindow::GAUSS;
            m_dSynthWindowParam = 2.5;
        }
        m_pWindow = new CFilterWindow;
        m_pWindow->init(m_nIFFTSize, m_nSynthWindowType, m_dSynthWindowParam);
        // A frame's block carries its analysis window; the overlap-add divides
        // it out again so that the level stays that of the analysed wave.
        CFilterWindow ana;
        ana.init(m_nIFFTSize, nAnaType, dAnaParam);
        // Values of another length would not line up with the transform. Ones instead leave the
        // synthesis window as the only weight and cancel the correction of the constant level.
        if (ana.getSize() == m_nIFFTSize)
            ana.getValues(m_vAnaWindow);
        else
            m_vAnaWindow.assign(size_t(m_nIFFTSize), 1.0);
    } else {
        m_nSynthWindowType = nAnaType;
        m_dSynthWindowParam = dAnaParam;
    }
    // The branch of the block step follows the analysis window.
    m_nAnaWindowType = nAnaType;

    for (int c = 0; c < 2; ++c) {
        // Mono works in slot 0, whichever sample was given. In stereo a side without a sample gets
        // no spectrum, and synthBlock writes silence for it.
        const bool bNeeded = c == 0 ? (!m_bStereo || pLeft) : (m_bStereo && pRight);
        if (!bNeeded)
            continue;
        CWaveSpectrum* pSpec = new CWaveSpectrum;
        pSpec->setSize(m_nNumFrames, m_nNumLines);
        // One frame stands for one output block, so this spectrum runs at the block rate while its
        // lines and wave rate are those of the source.
        pSpec->setSampleRate(m_dBlockRate);
        pSpec->setFrqs(pSpectrum->getFrqs());
        pSpec->setWaveRate(m_nWaveRate);
        pSpec->setFFTMode(pSpectrum->isFFTMode());
        pSpec->setWindowType(nAnaType, dAnaParam);
        pSpec->setPhasePoint(pSpectrum->getPhasePoint());
        m_pSpec[c] = pSpec;
        if (bFFTMode) {
            m_vAccum[c].assign(size_t(m_nRingLen), 0.0);
            m_vWinSum[c].assign(size_t(m_nRingLen), 0.0);
        }
    }
    if (bFFTMode)
        m_vCplx.assign(size_t(m_nIFFTSize), std::complex<double>());
    else
        m_vAddBlock.assign(size_t(H), 0.0);
    m_vOutBlock[0].assign(size_t(H), 0.0f);
    m_vOutBlock[1].assign(size_t(H), 0.0f);

    if (!m_pCyclicPool) {
        m_dCyclicPos = DBL_MAX;
    } else {
        // Starting one period below zero delays the first sounding by a full period, since
        // negative positions are skipped when mixing.
        if (m_dCyclicPos == DBL_MAX) // a running cycle continues
            m_dCyclicPos = -m_dCyclicPeriod;
        // The exponent is the block's length in units of 10 ms, so the level falls equally fast at
        // any synthesis rate: 60 blocks per second give about 0.983 per block.
        m_dLevelDecay = std::pow(0.99, 100.0 / m_dBlockRate); // 0.99 per 10 ms
        m_dSmoothedLevel = 0.0;
    }
}

// Runs on the player thread as its last step. Holding the mutex lets a changeSamples call in
// progress finish with the spectra before they are deleted.
void CDurSoundSynth::freePlay()
{
    QMutexLocker lock(&m_mutex);
    m_bPlaying = false;
    for (CWaveSpectrum*& pSpec : m_pSpec) {
        delete pSpec;
        // The null is needed: buildPlay leaves the slot of an unused channel as it is, and
        // synthBlock takes a null slot as silent.
        pSpec = nullptr;
    }
    delete m_pIFFT;
    m_pIFFT = nullptr;
    delete m_pWindow;
    m_pWindow = nullptr;
}

void CDurSoundSynth::run()
{
    askRealTimeScheduling();
    while (!m_bStopRequest) {
        // The request is tested before each block too, so a stop waits for one block at most, even
        // when the output has room for many.
        while (!m_bStopRequest && m_pOutput->isTimeForNewData(m_nClient))
            synthBlock(true, false);
        msleep(1);
    }
    freePlay();
}

void CDurSoundSynth::changeSamples(CSpecSample* pLeft, const std::vector<COTStruct>& vOvertones, CSpecSample* pRight)
{
    if (!m_bPlaying)
        return;
    QMutexLocker lock(&m_mutex);
    // Tested again under the lock, because freePlay may have deleted the spectra while this call
    // waited for it.
    if (!m_bPlaying)
        return;
    // The spectra were created for the sides given at the start, so a side can neither appear nor
    // vanish during a play.
    if ((pLeft != nullptr) != m_bLeftGiven || (pRight != nullptr) != m_bRightGiven)
        ERR("CDurSoundSynth::changeSamples - Inconsistency error with init");
    if ((pLeft && pLeft->getSize() != m_nNumLines) || (pRight && pRight->getSize() != m_nNumLines))
        ERR("CDurSoundSynth::changeSamples - Invalid sample size");
    if (!vOvertones.empty()) {
        if (m_nIFFTSize > 0)
            ERR("CDurSoundSynth::changeSamples - Use of overtone vector is only possible in none-fft-mode");
        if (m_bStereo || pRight)
            ERR("CDurSoundSynth::changeSamples - Use of overtone vector is only possible in mono-mode and with one "
                "sample");
        if (int(vOvertones.size()) != m_nNumLines)
            ERR("CDurSoundSynth::changeSamples - Invalid size of overtone vector");
    }
    holdFrames(*m_pSpec[0], pLeft, pRight);
    // An empty vector is taken over as well and returns the play to one plain sine per line.
    if (m_nIFFTSize == 0)
        m_vOvertonesGiven = vOvertones;
}

// The caller holds the mutex. In stereo an absent side leaves its held frame untouched, which does
// not matter as it has no spectrum to be copied into. In mono at least one sample is present,
// which startPlay has checked and changeSamples checks against the start.
void CDurSoundSynth::holdFrames(const CWaveSpectrum& spec, CSpecSample* pLeft, CSpecSample* pRight)
{
    if (m_bStereo) {
        if (pLeft)
            m_heldFrame[0].copyFrom(*pLeft);
        if (pRight)
            m_heldFrame[1].copyFrom(*pRight);
    } else if (pLeft && pRight) {
        spec.getMonoSample(*pLeft, *pRight, m_heldFrame[0]);
    } else {
        m_heldFrame[0].copyFrom(pLeft ? *pLeft : *pRight);
    }
}

// The pool is queued by pointer, so it must stay valid until it has played out or the play has
// been stopped. It begins with the next block synthesised; several pools may sound at once and
// simply add up.
void CDurSoundSynth::playWavePool(CWavePool* pPool, double dVolume)
{
    if (!m_bPlaying)
        return;
    if (!pPool)
        ERR("CDurSoundSynth::playWavePool - No wave pool specified");
    QMutexLocker lock(&m_mutex);
    m_vPendingPools.push_back(pPool);
    m_vPendingVolumes.push_back(dVolume);
}

// ---- One block ----

void CDurSoundSynth::synthBlock(bool bPhaseCorr, bool bSilence)
{
    // Read before the block is written, so it is the stream position of the block's first sample
    // and the time base of the one-shot pools.
    const int64_t w = m_pOutput->getWriteCursor(m_nClient);
    const int k = m_nCurrFrame;
    {
        // The lock covers only the taking over of new data; the synthesis runs without it, so
        // callers need not wait for a whole block.
        QMutexLocker lock(&m_mutex);
        for (int c = 0; c < 2; ++c)
            if (m_pSpec[c])
                m_pSpec[c]->getSample(k).copyFrom(m_heldFrame[c]);
        // The additive synthesis reads this copy outside the lock, while changeSamples may replace
        // the given vector.
        if (m_nIFFTSize == 0)
            m_vOvertonesUsed = m_vOvertonesGiven;
        for (size_t i = 0; i < m_vPendingPools.size(); ++i) {
            CDurSoundSynthMixPool pool;
            pool.m_pPool = m_vPendingPools[i];
            pool.m_dVolume = m_vPendingVolumes[i];
            pool.m_nStart = w;
            m_vActivePools.push_back(pool);
        }
        m_vPendingPools.clear();
        m_vPendingVolumes.clear();
    }

    if (bPhaseCorr) {
        // With both sides present they are corrected together; otherwise the single existing
        // spectrum is corrected, which in stereo may be the right one.
        if (m_pSpec[0] && m_pSpec[1])
            correctPhasesAreaStereo(m_pSpec, k, k, m_nPhaseMode, m_nPhaseSmooth);
        else
            (m_pSpec[0] ? m_pSpec[0] : m_pSpec[1])->correctPhasesArea(k, k, m_nPhaseMode, m_nPhaseSmooth);
    }

    const int nChannels = m_bStereo ? 2 : 1;
    for (int c = 0; c < nChannels; ++c) {
        std::vector<float>& vBlock = m_vOutBlock[c];
        if (!m_pSpec[c])
            std::fill(vBlock.begin(), vBlock.end(), 0.0f);
        else if (m_nIFFTSize > 0)
            synthChannelFFT(c, vBlock);
        else
            synthChannelAdditive(c, vBlock);
        if (bSilence)
            std::fill(vBlock.begin(), vBlock.end(), 0.0f);
    }
    // Mixing comes after the silencing. During the silent lead-in the measured level stays 0, so
    // the cyclic pool is inaudible while its position already moves on.
    mixCyclicPool(nChannels);
    mixOneShotPools(w, nChannels);

    // In mono the same block serves both sides.
    m_pOutput->writeBufferData(m_nClient, &m_vOutBlock[0], m_bStereo ? &m_vOutBlock[1] : &m_vOutBlock[0]);
    if (++m_nCurrFrame == m_nNumFrames)
        m_nCurrFrame = 0;
}

void CDurSoundSynth::synthChannelFFT(int c, std::vector<float>& vBlock)
{
    const CWaveSpectrum& spec = *m_pSpec[c];
    const CSpecSample& frame = spec.getSample(m_nCurrFrame);
    spec.fillValuesForIFFT(frame, m_vCplx);
    m_pIFFT->calcInvFFT(m_vCplx);
    const int H = m_nBlockLen;
    // Without a window to undo, the first samples of the transform are the block itself, and
    // successive blocks abut without overlap.
    if (m_nAnaWindowType == CFilterWindow::RECTANGLE) {
        for (int i = 0; i < H; ++i)
            vBlock[size_t(i)] = float(m_vCplx[size_t(i)].real());
        return;
    }
    // Overlap-add: the frame's block is the analysed wave times the analysis
    // window, except for the constant level, which the analysis kept apart;
    // it gets the window too, so that the division by the summed product of
    // both windows gives back the wave itself.
    const double dDC = frame[0].getAmpl();
    double* pAcc = m_vAccum[c].data();
    double* pSum = m_vWinSum[c].data();
    const size_t nRing = size_t(m_nRingLen);
    size_t q = size_t(m_nCurrFrame) * size_t(H);
    for (int j = 0; j < m_nIFFTSize; ++j) {
        const double s = (*m_pWindow)[j];
        const double a = m_vAnaWindow[size_t(j)];
        // The added term replaces the constant level by its windowed value: with a level of 0.5
        // and a = 0.2 it adds -0.4, which leaves 0.1 = 0.5 * 0.2.
        pAcc[q] += s * (m_vCplx[size_t(j)].real() + dDC * (a - 1.0));
        pSum[q] += s * a;
        if (++q == nRing)
            q = 0;
    }
    // The stretch that the next block's tail reaches first still holds an old turn of the ring.
    for (int i = 0; i < H; ++i) {
        pAcc[q] = 0.0;
        pSum[q] = 0.0;
        if (++q == nRing)
            q = 0;
    }
    // The block at this frame's start is complete now, as every later frame begins at least one
    // block further on.
    size_t r = size_t(m_nCurrFrame) * size_t(H);
    for (int i = 0; i < H; ++i, ++r) {
        if (r == nRing)
            r = 0;
        // Where no window weight has gathered, the sum goes out undivided, which avoids a division
        // by zero.
        vBlock[size_t(i)] = float(pSum[r] > 0.0 ? pAcc[r] / pSum[r] : pAcc[r]);
    }
}

void CDurSoundSynth::synthChannelAdditive(int c, std::vector<float>& vBlock)
{
    const CWaveSpectrum& spec = *m_pSpec[c];
    const CSpecSample& frame = spec.getSample(m_nCurrFrame);
    const int H = m_nBlockLen;
    const double T = 1.0 / m_nWaveRate;
    std::fill(m_vAddBlock.begin(), m_vAddBlock.end(), 0.0);
    // Overtones belong to mono play, which uses channel 0.
    const bool bOvertones = c == 0 && !m_vOvertonesUsed.empty();
    CSinCreator sine;
    // Adds one sine of fixed frequency and amplitude over the whole block, starting at phase phi.
    auto addSine = [&](double f, double a, double phi) {
        if (!sine.init(f, a, phi, T)) // outside the usable band
            return;
        for (int i = 0; i < H; ++i)
            m_vAddBlock[size_t(i)] += sine.getNextValue();
    };
    for (int j = 0; j < m_nNumLines; ++j) {
        const double a = frame[j].getAmpl();
        if (a == 0.0)
            continue;
        double f = spec.getFrq(j);
        if (f == 0.0) { // the constant level
            for (double& x : m_vAddBlock)
                x += a;
            continue;
        }
        f += frame[j].getFrqOffset();
        const double phi = spec.getPhase0(frame, j).getValue();
        // With overtones the line's own amplitude only decides whether it sounds; the levels come
        // from the overtone entry. Multiplying the phase along with the frequency keeps the
        // partials in step with their fundamental: a line at 200 Hz puts h = 3 at 600 Hz with
        // phase 3 * phi.
        if (bOvertones) {
            const COTStruct& ot = m_vOvertonesUsed[size_t(j)];
            for (int h = 1; h <= OT_COUNT; ++h)
                if (ot[h - 1] != 0.0)
                    addSine(h * f, ot[h - 1], h * phi);
        } else {
            addSine(f, a, phi);
        }
    }
    for (int i = 0; i < H; ++i)
        vBlock[size_t(i)] = float(m_vAddBlock[size_t(i)]);
}

void CDurSoundSynth::mixCyclicPool(int nChannels)
{
    if (!m_pCyclicPool)
        return;
    double dRange = 0.0;
    // The level is half the span between lowest and highest sample of the louder channel, so a
    // constant offset does not count: -0.3..0.5 gives 0.4. Smoothing it makes the pool follow the
    // loudness of the synthesised sound without jumps.
    for (int c = 0; c < nChannels; ++c) {
        const auto mm = std::minmax_element(m_vOutBlock[c].begin(), m_vOutBlock[c].end());
        dRange = std::max(dRange, double(*mm.second - *mm.first));
    }
    m_dSmoothedLevel = interpValue(dRange * 0.5, m_dSmoothedLevel, m_dLevelDecay);
    const double dTick = m_pCyclicPool->getTickL();
    const int nSize = m_pCyclicPool->getSize();
    for (int i = 0; i < m_nBlockLen; ++i) {
        const double t = m_dCyclicPos + double(i) / m_nWaveRate;
        if (t < 0.0)
            continue;
        // The nearest pool value is taken by time, so the pool may have a sample rate of its own;
        // at half the wave rate each value serves about two samples.
        const int k = RND(t / dTick);
        if (k >= nSize)
            break;
        const float v = float(m_pCyclicPool->m_vValues[size_t(k)] * m_dSmoothedLevel * m_dCyclicVolume);
        for (int c = 0; c < nChannels; ++c)
            m_vOutBlock[c][size_t(i)] += v;
    }
    m_dCyclicPos += 1.0 / m_dBlockRate;
    // The position restarts only at a block's start, so a period lasts whole blocks: 0.505 s at
    // 100 blocks per second becomes 0.51 s. A pool longer than that is cut off, a shorter one is
    // followed by a pause.
    if (m_dCyclicPos >= m_dCyclicPeriod)
        m_dCyclicPos = 0.0;
}

void CDurSoundSynth::mixOneShotPools(int64_t nWriteCursor, int nChannels)
{
    for (size_t p = 0; p < m_vActivePools.size();) {
        const CDurSoundSynthMixPool& pool = m_vActivePools[p];
        const double dTick = pool.m_pPool->getTickL();
        const int nSize = pool.m_pPool->getSize();
        // The time since the pool's start is derived from the write cursor, so a pool carries on
        // across blocks without a position of its own: with blocks of 441 at 44100, its second
        // block begins at 0.01 s.
        const double t0 = double(nWriteCursor - pool.m_nStart) / m_nWaveRate;
        bool bEnded = false;
        for (int i = 0; i < m_nBlockLen; ++i) {
            const double t = t0 + double(i) / m_nWaveRate;
            if (t < 0.0)
                continue;
            const int k = RND(t / dTick);
            if (k >= nSize) {
                bEnded = true;
                break;
            }
            const float v = float(pool.m_pPool->m_vValues[size_t(k)] * pool.m_dVolume);
            for (int c = 0; c < nChannels; ++c)
                m_vOutBlock[c][size_t(i)] += v;
        }
        // Erasing moves the next pool to index p, so p advances only when the pool stays. The
        // reference taken above must not be used after this.
        if (bEnded)
            m_vActivePools.erase(m_vActivePools.begin() + std::ptrdiff_t(p));
        else
            ++p;
    }
}
