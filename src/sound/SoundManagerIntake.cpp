// CSoundManager: the live intake of the recording, the play position and
// the input level (the slots), and the re-synthesiser's sample source.
#include "SoundManager.h"

#include "AccompShaping.h"
#include "CourseSpecialBehav.h"
#include "NumTools.h"
#include "PitchCapture.h"
#include "PoolDurSoundSynth.h"
#include "SineGen.h"
#include "SongDoc.h"
#include "SoundCapture.h"
#include "SoundManagerHost.h"
#include "SoundOutput.h"
#include "WavePool.h"

#include <QMutexLocker>

#include <algorithm>
#include <climits>

namespace {

double songSampleIndToTime(int n)
{
    return (n + 0.5) / 100.0;
}

double recordSampleIndToTime(int n)
{
    return (n + 0.5) / 22050.0;
}

} // namespace

void CSoundManager::getIntakeRanges(int& nS0, int& nS1, int64_t& nA0, int64_t& nA1, int& nStop) const
{
    const CSongDoc* pDoc = m_pHost->getDoc();
    const int m = pDoc->m_nPractMode;
    nS0 = 0;
    nS1 = pDoc->m_nNumSongSamples[m] - 1;
    nA0 = 0;
    nA1 = pDoc->m_nNumRecordSamples[m] - 1;
    nStop = INT_MAX;
    if (recordsArea()) {
        nS0 = m_pHost->timeToSongSampleInd(pDoc->m_dAreaStart[m]);
        nS1 = m_pHost->timeToSongSampleInd(pDoc->m_dAreaEnd[m]);
        nA0 = m_pHost->timeToRecordSampleInd(pDoc->m_dAreaStart[m]);
        nA1 = m_pHost->timeToRecordSampleInd(pDoc->m_dAreaEnd[m]);
        nStop = m_pHost->timeToSongSampleInd(pDoc->m_dAreaEnd[m] + 0.5);
    }
}

void CSoundManager::on_newWaveInData(double dVolRMS0, double)
{
    if (m_nState != SOUND_RECORD)
        emit si_waveInLevelUpdate(rmsValueToLevel(dVolRMS0));
}

// The input went away: a recording ends as if the singer had stopped it
// (the take keeps what came), the capture stops, and the next recording
// tries the input anew.
void CSoundManager::on_inputLost()
{
    if (!m_pCapture->isInputLost()) // an earlier start's notice, handled then
        return;
    qWarning("Sound input lost: %s", qPrintable(m_pCapture->getLastError()));
    const bool bRec = m_nState == SOUND_RECORD;
    QString sErr;
    if (bRec)
        setSoundState(SOUND_OFF, sErr);
    m_pCapture->stop();
    emit si_waveInLevelUpdate(0.0);
    emit si_soundLost(bRec ? tr("Die Sound-Eingabe ist ausgefallen. Die Aufnahme wurde beendet; das Aufgenommene "
                                "bleibt erhalten.")
                           : tr("Die Sound-Eingabe ist ausgefallen. Die nächste Aufnahme versucht sie wieder zu "
                                "öffnen."));
}

// A notice of an output that the sound does not use (any more) changes
// nothing: the wave output's counts only for its current run.
void CSoundManager::on_waveOutputLost()
{
    if (m_params.m_bWaveOut && m_pOutput->isOutputLost())
        outputLost();
}

void CSoundManager::on_midiOutputLost()
{
    if (m_params.m_bMidiOut)
        outputLost();
}

void CSoundManager::outputLost()
{
    const int nState = m_nState;
    if (nState == SOUND_OFF)
        return;
    qWarning("Sound output lost");
    QString sErr;
    setSoundState(SOUND_OFF, sErr);
    emit si_soundLost(nState == SOUND_RECORD ? tr("Die Sound-Ausgabe ist ausgefallen. Die Aufnahme wurde beendet; das "
                                                  "Aufgenommene bleibt erhalten.")
                                             : tr("Die Sound-Ausgabe ist ausgefallen. Die Wiedergabe wurde beendet."));
}

// What one batch of analysis steps is written into: the recording, its
// sizes, where it wraps and which part of it the take may change.
struct CSoundManager::CIntakeBatch
{
    CSongDoc* pDoc = nullptr;
    CSongRecording* pRec = nullptr;
    int m = 0;     // practice mode
    int N = 0;     // pitch samples the recording holds
    int64_t W = 0; // audio samples the recording holds
    bool bOutputs = false;
    bool bWrap = false; // free recording without outputs: round and round
    int nS0 = 0, nS1 = 0, nStop = 0;
    int64_t nA0 = 0, nA1 = 0;
    double dThrRms = 0.0;
};

void CSoundManager::on_newPitchCaptureData()
{
    if (m_nState != SOUND_RECORD && !m_bWaitForAnalysis)
        return;
    CIntakeBatch b;
    if (!prepareIntakeBatch(b))
        return;
    std::vector<CPitchCaptureSample> vSamples;
    m_pPitchCapture->readSamples(vSamples);
    if (vSamples.empty())
        return;
    if (vSamples[0].m_nStep == 0)
        fixIntakeOffsets(vSamples[0], b.bOutputs);
    if (!m_bOffsetsSet)
        return; // a batch of an earlier run

    const int nCursor = m_pHost->timeToSongSampleInd(m_pHost->getPlayCursor());
    int nLast = m_nLastWritten, nFirst = -1;
    double dLastTime = 0.0, dLastStrength = 0.0;
    for (const CPitchCaptureSample& s : vSamples) {
        dLastStrength = s.m_dStrength;
        int e = m_nSongOffset + s.m_nStep;
        if (e < m_nRecStartSongSample)
            continue;
        if (b.bWrap)
            e %= b.N;
        if (m_bWaitForAnalysis && e > nCursor) {
            m_bWaitForAnalysis = false; // the analysis has passed the sound
            break;
        }
        if (e >= b.N)
            continue;
        if (nFirst < 0)
            nFirst = e;
        dLastTime = s.m_dTime;
        if (e >= b.nS0 && e <= b.nS1)
            writeIntakeStep(b, s, e);
        finishIntakeWindows(b, e);
        nLast = e;
        if (e >= b.nStop && m_nState == SOUND_RECORD)
            break; // the take ends here, however many steps this batch holds
    }

    if (nFirst >= 0) {
        copyIntakeAudio(b, dLastTime);
        const int nWindows = m_pHost->getSongCorrPitchWindSize() + m_pHost->getSongPostprocValidWindSize() +
                             m_pHost->getSongDiscrPitchWindSize() + m_pHost->getSongSmPitchWindSize();
        int nFrom = 0, nTo = b.N - 1;
        if (nLast >= nFirst) {
            nFrom = std::max(0, nFirst - nWindows);
            nTo = nLast;
        }
        emit si_docModified();
        emit si_docSongSampleUpdate(nFrom, nTo);
    }
    if (!m_bWaitForAnalysis)
        emit si_waveInLevelUpdate(rmsValueToLevel(dLastStrength));
    if (nFirst >= 0) {
        m_nLastWritten = nLast;
        if (!b.bOutputs)
            m_pHost->setPlayCursor(songSampleIndToTime(nLast)); // the cursor follows the recording
        if (nLast >= b.nStop && m_nState == SOUND_RECORD)
            m_pHost->requestSoundState(SOUND_OFF);
    }
}

bool CSoundManager::prepareIntakeBatch(CIntakeBatch& b) const
{
    b.pDoc = m_pHost->getDoc();
    b.pRec = b.pDoc->getRec();
    if (!b.pRec)
        return false;
    b.m = b.pDoc->m_nPractMode;
    // A recording shorter than the document (damage) is written only as far as it reaches.
    b.N = std::min(b.pDoc->m_nNumSongSamples[b.m], int(b.pRec->m_vSongSamples.size()));
    b.W = std::min<int64_t>(b.pDoc->m_nNumRecordSamples[b.m], b.pRec->getAudioLength());
    if (b.N <= 0 || b.W <= 0)
        return false;
    b.bOutputs = m_params.m_bWaveOut || m_params.m_bMidiOut;
    b.bWrap = !b.bOutputs && !recordsArea();
    getIntakeRanges(b.nS0, b.nS1, b.nA0, b.nA1, b.nStop);
    b.dThrRms = levelValueToRms(m_pHost->getConfigSound()->m_dWaveInThreshold);
    return true;
}

void CSoundManager::fixIntakeOffsets(const CPitchCaptureSample& first, bool bOutputs)
{
    // The first analysis fixes where the recording lies in the document.
    if (bOutputs) {
        // When the start position was heard, on the capture's time line.
        const double h = m_params.m_dStartTick + m_params.m_dOutLat - m_dRecTimeBase;
        m_nSongOffset = m_nRecStartSongSample - RND((h - first.m_dTime) * 100.0);
        const int64_t a = RND64(h * 22050.0);
        m_nAudioOffset = m_nRecStartAudio - a;
        m_nAudioReadPos = std::max<int64_t>(0, a);
    } else {
        m_nSongOffset = m_nRecStartSongSample;
        const int64_t a = RND64(first.m_dTime * 22050.0);
        m_nAudioOffset = m_nRecStartAudio - a;
        m_nAudioReadPos = std::max<int64_t>(0, a);
    }
    m_bOffsetsSet = true;
}

void CSoundManager::writeIntakeStep(const CIntakeBatch& b, const CPitchCaptureSample& s, int e)
{
    CSongSample& x = b.pRec->m_vSongSamples[size_t(e)];
    x.m_fLevel = float(s.m_dLevel);
    x.m_fStrength = float(s.m_dStrength);
    x.m_fPitch = b.pRec->toStoredPitch(limitFmodValue(12.0 * b.pRec->getOctShift() + s.m_dPitch,
                                                      CSongRecording::PITCH_LOW, CSongRecording::PITCH_HIGH, 12.0));
    x.m_vOtAmpl = s.m_vOtAmpl;
    x.m_bInterpolated = s.m_bInterpolated;
    x.m_bAboveThr = s.m_dStrength > b.dThrRms;
    m_pHost->calcSongSampleCorrPitch(e, true);
    m_pHost->calcSongSamplePostprocValid(e, true);
    if (x.m_bValid) {
        m_pHost->calcSongSampleDiscrPitch(e, true);
        m_pHost->calcSongSampleSmPitch(e, true);
    }
}

void CSoundManager::finishIntakeWindows(const CIntakeBatch& b, int e)
{
    // The centred windows: each step final once its window lies behind.
    int p = e - m_pHost->getSongCorrPitchWindSize();
    if (p >= 0)
        m_pHost->calcSongSampleCorrPitch(p, false);
    p -= m_pHost->getSongPostprocValidWindSize();
    if (p >= 0)
        m_pHost->calcSongSamplePostprocValid(p, false);
    p -= m_pHost->getSongDiscrPitchWindSize();
    if (p >= 0)
        m_pHost->calcSongSampleDiscrPitch(p, false);
    p -= m_pHost->getSongSmPitchWindSize();
    if (p < 0)
        return;
    m_pHost->calcSongSampleSmPitch(p, false);
    const CSongDoc* pDoc = b.pDoc;
    if (b.m == CSongDoc::MODE_SPEC && p < pDoc->m_nNumSongSamples[CSongDoc::MODE_SPEC]) {
        // A target tone is rated once its last step is final.
        const int g = pDoc->getSpToneFromSongSampleIndex(p, nullptr);
        if (g >= 0 && (p == b.N - 1 || pDoc->getSpToneFromSongSampleIndex(p + 1, nullptr) != g)) {
            m_pHost->calcSpToneRating(g);
            m_pHost->adaptDocRating();
            emit si_spToneRatingUpdate(g);
            m_pHost->adaptRecOctAuto();
        }
    }
}

void CSoundManager::copyIntakeAudio(const CIntakeBatch& b, double dLastTime)
{
    // The audio of the same stretch, once per batch.
    const int64_t nEnd = std::min<int64_t>(RND64(dLastTime * 22050.0), m_pCapture->getNumReadSamples());
    const int64_t n = nEnd - m_nAudioReadPos;
    if (n <= 0)
        return;
    CWavePool pool(0);
    qint64 nPos = m_nAudioReadPos;
    if (n <= m_pCapture->getReadBackLimit() && m_pCapture->getCurrSamples(int(n), &pool, nullptr, nPos)) {
        // Where sample j goes in the take, -1 nowhere.
        auto target = [&](int64_t j) -> int64_t {
            int64_t k = m_nAudioReadPos + m_nAudioOffset + j;
            if (b.bWrap)
                k = ((k % b.W) + b.W) % b.W;
            return k >= b.nA0 && k <= b.nA1 && k < b.W ? k : -1;
        };
        int64_t nFurthest = -1;
        for (int64_t j = 0; j < n; ++j)
            nFurthest = std::max(nFurthest, target(j));
        std::vector<float>& vAudio = b.pRec->m_pWavePool->m_vValues;
        if (nFurthest >= int64_t(vAudio.size())) {
            // The take's held part grows; the wave output reads it under the lock.
            QMutexLocker lock(&m_mutex);
            b.pRec->growAudio(int(nFurthest + 1));
        }
        for (int64_t j = 0; j < n; ++j) {
            const int64_t k = target(j);
            if (k >= 0)
                vAudio[size_t(k)] = pool.m_vValues[size_t(j)];
        }
    }
    m_nAudioReadPos = nEnd; // what the capture no longer holds stays silent
}

void CSoundManager::on_playPosWave(int nInd)
{
    if (m_nState != SOUND_OFF && m_params.m_bWaveOut && !m_params.m_bMidiPosMaster)
        handleWaveMidiPlayPosChange(m_pHost->timeToSongSampleInd(recordSampleIndToTime(nInd)));
}

void CSoundManager::on_playPosMidi(double dTime)
{
    if (m_nState != SOUND_OFF && m_params.m_bMidiOut && m_params.m_bMidiPosMaster)
        handleWaveMidiPlayPosChange(m_pHost->timeToSongSampleInd(dTime));
}

void CSoundManager::handleWaveMidiPlayPosChange(int n)
{
    CSongDoc* pDoc = m_pHost->getDoc();
    const int m = pDoc->m_nPractMode;
    const int N = pDoc->m_nNumSongSamples[m];
    if (n != m_pHost->timeToSongSampleInd(m_pHost->getPlayCursor())) {
        CSongRecording* pRec = pDoc->getRec();
        const int L = m_nLastWritten;
        if (m_nState == SOUND_RECORD && pRec && L < n) {
            // The sound has passed these places; the analysis, late by the
            // latencies, fills them again. Meanwhile the curve reaches the cursor.
            int nS0, nS1, nStop;
            int64_t nA0, nA1;
            getIntakeRanges(nS0, nS1, nA0, nA1, nStop);
            nS1 = std::min(nS1, int(pRec->m_vSongSamples.size()) - 1);
            bool bChanged = false;
            for (int i = std::max(L + 1, nS0); i <= std::min(n, nS1); ++i) {
                pRec->m_vSongSamples[size_t(i)] = CSongSample();
                bChanged = true;
            }
            if (n >= nS0 && n <= nS1 && L >= m_nRecStartSongSample && L >= 0) {
                pRec->m_vSongSamples[size_t(n)] = pRec->m_vSongSamples[size_t(L)];
                bChanged = true;
            }
            if (bChanged) {
                emit si_docModified();
                emit si_docSongSampleUpdate(L + 1, n);
            }
        }
        pDoc->m_dPlayCursor[m] = songSampleIndToTime(n);
        emit si_playCursorUpdate(pDoc->m_dPlayCursor[m]);
    }
    if (n >= N - 1 && !(m_nState == SOUND_PLAY && m_params.hasLoop())) {
        m_pHost->requestSoundState(SOUND_OFF);
        return;
    }
    // A course exercise not sung yet: the user hears only its first tone.
    if (m == CSongDoc::MODE_SPEC && m_nState == SOUND_PLAY && !m_params.m_bTake && !pDoc->m_bExPassed &&
        !pDoc->m_vSpToneEnd.empty() && m_pHost->getCourseBehav().m_bStartToneOnly &&
        songSampleIndToTime(n) >= pDoc->m_vSpToneEnd[0])
        m_pHost->requestSoundState(SOUND_OFF);
}

float CSoundManager::waveCallbackFunc(void* pUser, int nAction, int, int nInd)
{
    CSoundManager* p = static_cast<CSoundManager*>(pUser);
    if (nAction == CPoolDurSoundSynth::WAVE_BLOCK_BEGIN) {
        p->m_mutex.lock();
        const CSoundRealtime& rt = p->m_rt;
        p->m_fWaveBlockFactor = rt.m_bMuting ? 0.0f
                                             : float(waveVolPercentToFactor(rt.m_config.m_nWaveOutVol) *
                                                     waveVolPercentToFactor(rt.m_soundSett.m_nRecVol));
        return 0.0f;
    }
    if (nAction == CPoolDurSoundSynth::WAVE_BLOCK_END) {
        p->m_mutex.unlock();
        return 0.0f;
    }
    const CWavePool* pPool = p->m_rt.m_pRecAudio;
    if (!pPool || nInd < 0 || nInd >= pPool->getSize())
        return 0.0f;
    return pPool->m_vValues[size_t(nInd)] * p->m_fWaveBlockFactor;
}
