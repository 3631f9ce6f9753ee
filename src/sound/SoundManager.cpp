/*
 * Runs the program's sound as a state machine: setSoundState first tears down whatever was
 * sounding, then starts playback, a single sounded position or a recording, and finally tells the
 * listeners. calcSoundOutputParams decides which of the wave and MIDI paths sound and how they are
 * delayed against each other; its result stays in m_params, which startAutoPlay, playSample and
 * the cursor queries read, so it has to run before them. Settings and cursor come from the host
 * and its document. Capture can keep running between sounds, while the wave output is opened for a
 * sound and closed after it.
 */
#include "SoundManager.h"

#include "AsyncMidiSamplePlayer.h"
#include "Clock.h"
#include "KeyTools.h"
#include "MidiSample.h"
#include "NumTools.h"
#include "PitchCapture.h"
#include "PoolDurSoundSynth.h"
#include "SongDoc.h"
#include "SoundCapture.h"
#include "SoundManagerHost.h"
#include "SoundOutput.h"

#include <algorithm>
#include <cmath>

namespace {

const double WAIT_FOR_ANALYSIS_SECS = 1.5;
// A reopened input's first block comes within its buffer's time.
const double FIRST_BLOCK_WAIT_SECS = 1.0;

bool oneCpu()
{
    return getNumLogCPUs() == 1;
}

// Position notices every 10 ms, 30 ms on a machine with one processor.
double notifyInterval()
{
    return oneCpu() ? 0.03 : 0.01;
}

} // namespace

// Builds and wires the parts but starts no device. The seams go in at the end, still ahead of any
// start, so that the first device opened already comes from them.
CSoundManager::CSoundManager(CSoundManagerHost* pHost, const CSoundDeviceSeams* pSeams)
    : m_pHost(pHost)
{
    m_pCapture = new CSoundCapture();
    connect(m_pCapture, &CSoundCapture::si_newData, this, &CSoundManager::on_newWaveInData);
    // Queued even from this thread: the source tells the loss from inside
    // its own call, which the capture's stop waits for.
    connect(m_pCapture, &CSoundCapture::si_inputLost, this, &CSoundManager::on_inputLost, Qt::QueuedConnection);
    m_pPitchCapture = new CPitchCapture();
    connect(m_pPitchCapture, &CPitchCapture::si_newData, this, &CSoundManager::on_newPitchCaptureData);
    m_pOutput = new CSoundOutput();
    connect(m_pOutput, &CSoundOutput::si_outputLost, this, &CSoundManager::on_waveOutputLost, Qt::QueuedConnection);
    m_pSynth = new CPoolDurSoundSynth();
    connect(m_pSynth, &CPoolDurSoundSynth::si_playPos, this, &CSoundManager::on_playPosWave);
    m_pMidiPlayer = new CAsyncMidiSamplePlayer();
    m_pMidiPlayer->setModificationCallback(this, &CSoundManager::midiCallbackFunc);
    connect(m_pMidiPlayer, &CAsyncMidiSamplePlayer::si_playPos, this, &CSoundManager::on_playPosMidi);
    connect(m_pMidiPlayer, &CAsyncMidiSamplePlayer::si_soundUpdate, this, &CSoundManager::si_midiSoundUpdate);
    connect(m_pMidiPlayer, &CAsyncMidiSamplePlayer::si_outputLost, this, &CSoundManager::on_midiOutputLost,
            Qt::QueuedConnection);
    m_pMetrMap = new CMidiSampleMap();
    if (pSeams) {
        m_seams = *pSeams;
        if (pSeams->inputFactory)
            m_pCapture->setSourceFactory(pSeams->inputFactory);
        if (pSeams->outputFactory)
            m_pOutput->setSinkFactory(pSeams->outputFactory);
        if (pSeams->fnMidiSink)
            m_pMidiPlayer->setOutputSink(pSeams->pMidiSinkUser, pSeams->fnMidiSink);
    }
    for (std::vector<unsigned char>& v : m_vClavKeys)
        v.assign(128, 0);
}

// Switching the sound off may still finish a recording, which calls the host and emits signals, so
// the host must outlive this object. The pitch capture and the synthesizer are deleted before the
// capture and the output they were started on.
CSoundManager::~CSoundManager()
{
    QString sErr;
    setSoundState(SOUND_OFF, sErr);
    m_pCapture->stop();
    m_pMidiPlayer->stopPlayer();
    delete m_pPitchCapture;
    delete m_pSynth;
    delete m_pCapture;
    delete m_pOutput;
    delete m_pMidiPlayer;
    delete m_pMetrMap;
}

bool CSoundManager::startInput(QString& sErr)
{
    const CConfigSound& c = *m_pHost->getConfigSound();
    m_pCapture->setAmplification(c.m_dWaveInAmplif);
    if (m_pCapture->startCapture(c.m_sWaveInDev, false, 22050, c.m_nWaveInBufLatMs / 1000.0, false, 0.05))
        return true;
    sErr = m_pCapture->getLastError();
    return false;
}

// Tries both devices even when the first fails, so a missing microphone does not cost the MIDI
// output. With two failures sErr holds both texts, the input's first, separated by a blank line.
bool CSoundManager::startDevices(QString& sErr)
{
    const CConfigSound& c = *m_pHost->getConfigSound();
    QString sCapErr, sMidiErr;
    startInput(sCapErr);
    m_pMidiPlayer->stopPlayer();
    m_pMidiPlayer->setDeviceName(c.m_sMidiOutDev);
    const bool bMidi = m_pMidiPlayer->startPlayer();
    if (!bMidi)
        sMidiErr = m_pMidiPlayer->getLastError();
    sErr = sCapErr;
    if (!bMidi)
        sErr = sErr.isEmpty() ? sMidiErr : sErr + "\n\n" + sMidiErr;
    return m_pCapture->isCapturing() && bMidi;
}

// ---- Output parameters and starting the outputs ----

void CSoundManager::calcSoundOutputParams(bool bRec, CSoundOutputParams& p) const
{
    // In MODE_FREE only the wave path can sound, and a recording there has no output at all. The
    // other modes use MIDI throughout and add the wave path for playback when the mode's setting
    // asks for it and a take exists.
    const CSongDoc* pDoc = m_pHost->getDoc();
    const CConfigSound& c = *m_pHost->getConfigSound();
    const int m = pDoc->m_nPractMode;
    const CSongRecording* pRec = pDoc->getRec();
    const bool bTake = pRec && pRec->hasTake();
    p = CSoundOutputParams();
    if (m == CSongDoc::MODE_FREE) {
        p.m_bWaveOut = !bRec;
    } else {
        p.m_bWaveOut = !bRec && pDoc->m_soundSett.m_bRecSound[m] && bTake;
        p.m_bMidiOut = p.m_bMidiPosMaster = true;
    }
    const double w = c.m_nWaveOutLatMs / 1000.0, d = c.m_nMidiOutLatMs / 1000.0;
    // Example: with 80 ms of wave latency and 30 ms of MIDI latency, MIDI is held back by 50 ms
    // and m_dOutLat becomes 0.08, so both are heard together.
    if (p.m_bWaveOut && p.m_bMidiOut) {
        // The faster path waits for the slower one.
        if (d >= w)
            p.m_dWaveOutDelay = d - w;
        else
            p.m_dMidiOutDelay = w - d;
        p.m_dOutLat = d > w ? d : w;
    } else if (p.m_bWaveOut) {
        p.m_dOutLat = w;
    } else if (p.m_bMidiOut) {
        p.m_dOutLat = d;
    }
    p.m_dStartTick = getTickSecs();
    p.m_dTempo = pDoc->m_soundSett.m_dTempo[m];
    // A recording never loops, even with m_bLoop set.
    if (!bRec && m_pHost->areaExists() && pDoc->m_soundSett.m_bLoop) {
        p.m_dLoopStart = pDoc->m_dAreaStart[m];
        p.m_dLoopEnd = pDoc->m_dAreaEnd[m];
    }
    p.m_bTake = bTake;
}

// Opens the output first, because the synthesizer needs the client number it hands out; if the
// synthesizer then fails, the output is closed again. With bQuiet a failure of either is passed
// over and the result is true.
bool CSoundManager::startWaveOutput(bool bQuiet, QString& sErr)
{
    const CConfigSound& c = *m_pHost->getConfigSound();
    const CSongDoc* pDoc = m_pHost->getDoc();
    const double b = c.m_nWaveOutBufLatMs / 1000.0;
    m_pOutput->init(c.m_sWaveOutDev, false, 22050, std::max(1.0 + b, 10.0), b);
    if (!m_pOutput->openAndStart() && !bQuiet) {
        sErr = m_pOutput->getLastError();
        return false;
    }
    const int nClient = m_pOutput->addClient();
    const int nLast = pDoc->m_nNumRecordSamples[pDoc->m_nPractMode] - 1;
    if (!m_pSynth->init(m_pOutput, nClient, c.m_dSynthFftWinDur, c.m_dSynthFftWinOffset, c.m_dSynthRate,
                        c.m_nSynthPhaseMode, c.m_nSynthPhaseSmooth, 0, nLast, false, true, false, nullptr, nullptr,
                        &CSoundManager::waveCallbackFunc, this, notifyInterval()) &&
        !bQuiet) {
        sErr = m_pSynth->getLastError();
        m_pOutput->stopAndClose();
        return false;
    }
    return true;
}

// Starts every path that m_params enables from the same position and tick; only their delays
// differ, which keeps wave and MIDI in step. The position and tick are stored even when no path is
// enabled.
void CSoundManager::startAutoPlay(double dPos, double dTick)
{
    m_params.m_dStartPos = dPos;
    m_params.m_dStartTick = dTick;
    const CSoundOutputParams& p = m_params;
    if (p.m_bWaveOut) {
        const bool bLoop = p.hasLoop();
        m_pSynth->playAuto(m_pHost->timeToRecordSampleInd(dPos), p.m_dTempo,
                           bLoop ? m_pHost->timeToRecordSampleInd(p.m_dLoopStart) : 0,
                           bLoop ? m_pHost->timeToRecordSampleInd(p.m_dLoopEnd) : -1, dTick, p.m_dWaveOutDelay,
                           p.m_dOutLat);
    }
    if (p.m_bMidiOut) {
        const CSongDoc* pDoc = m_pHost->getDoc();
        std::vector<int> channels = pDoc->m_vVoiceChannel;
        std::vector<const CMidiSampleMap*> maps;
        for (const CMidiSampleMap& map : pDoc->m_vVoiceMaps)
            maps.push_back(&map);
        maps.resize(channels.size(), m_pMetrMap); // a damaged document never reads past its maps
        // Channel 9, MIDI's percussion channel counted from 0, gets m_pMetrMap unless a voice
        // already occupies it; adding it twice would put two maps on one channel.
        if (std::find(channels.begin(), channels.end(), 9) == channels.end()) {
            channels.push_back(9);
            maps.push_back(m_pMetrMap);
        }
        m_pMidiPlayer->startPlayAuto(dPos, p.m_dTempo, p.m_dLoopStart, p.m_dLoopEnd, &pDoc->m_tempoMap, channels, maps,
                                     dTick, p.m_dMidiOutDelay, p.m_dOutLat, 0, notifyInterval());
    }
}

// Sounds the one moment dTime on the enabled paths. The voice maps are read by rhythm time, hence
// the conversion through the tempo map, and all channels share one due time so that they sound as
// a chord.
void CSoundManager::playSample(double dTime, bool bAgain)
{
    const double dNow = getTickSecs();
    if (m_params.m_bWaveOut)
        m_pSynth->playSample(m_pHost->timeToRecordSampleInd(dTime), dNow + m_params.m_dWaveOutDelay, bAgain);
    if (m_params.m_bMidiOut) {
        const CSongDoc* pDoc = m_pHost->getDoc();
        const double rT = pDoc->m_tempoMap.time2RhythmT(dTime);
        const double dDue = dNow + m_params.m_dMidiOutDelay;
        CMidiSample s;
        bool b9 = false;
        // Only voices that have both a channel and a map are played, should the two lists differ
        // in length.
        const size_t n = std::min(pDoc->m_vVoiceChannel.size(), pDoc->m_vVoiceMaps.size());
        for (size_t i = 0; i < n; ++i) {
            pDoc->m_vVoiceMaps[i].getSample(rT, s);
            m_pMidiPlayer->insertSample(pDoc->m_vVoiceChannel[i], s, dDue, 0, rT);
            b9 = b9 || pDoc->m_vVoiceChannel[i] == 9;
        }
        if (!b9) {
            m_pMetrMap->getSample(rT, s);
            m_pMidiPlayer->insertSample(9, s, dDue, 0, rT);
        }
    }
}

// Channel 9 is silenced whether or not a voice uses it, since startAutoPlay and playSample may
// have put m_pMetrMap there.
void CSoundManager::silenceChannels()
{
    for (int c : m_pHost->getDoc()->m_vVoiceChannel)
        m_pMidiPlayer->insertSilence(c, 0.0, 0, -1.0);
    m_pMidiPlayer->insertSilence(9, 0.0, 0, -1.0);
}

// The order matters: the synthesizer stops before the output it was started on closes, and
// automatic play ends before the silence is inserted, so that it cannot add notes after it.
void CSoundManager::stopOutputs()
{
    m_pSynth->stop();
    m_pOutput->stopAndClose();
    m_pMidiPlayer->stopPlayAuto();
    silenceChannels();
}

// ---- The state machine ----

bool CSoundManager::recordsArea() const
{
    return m_pHost->getDoc()->m_soundSett.m_bPunch && m_pHost->areaExists();
}

// MODE_SPEC measures the lead-in in beats: 3 beats with a denominator of 8 go back 3/8 = 0.375 in
// rhythm time, which the tempo map turns into seconds. Other modes subtract seconds directly.
// Either way the start is held at 0, so an area at 1.5 s with 2 s of lead-in starts at 0.
double CSoundManager::calcLeadInStart(double s) const
{
    const CSongDoc* pDoc = m_pHost->getDoc();
    const CSoundSettings& ss = pDoc->m_soundSett;
    if (pDoc->m_nPractMode == CSongDoc::MODE_SPEC) {
        const int q = std::max(1, pDoc->m_noteSett.m_time.m_nDenom);
        return pDoc->m_tempoMap.rhythmT2Time(
            std::max(0.0, pDoc->m_tempoMap.time2RhythmT(s) - double(ss.m_nPunchPreBeats) / q));
    }
    return std::max(0.0, s - ss.m_dPunchPreS);
}

void CSoundManager::waitForAnalysis()
{
    // The analysis lags the sound by the latencies: let it reach the cursor.
    m_bWaitForAnalysis = true;
    const double t0 = getTickSecs();
    // The flag has to be cleared from elsewhere while waitGUI runs; otherwise the wait gives up
    // after about 1.5 s, and the caller finishes the recording with what has arrived.
    while (m_bWaitForAnalysis && getTickSecs() - t0 < WAIT_FOR_ANALYSIS_SECS)
        waitGUI(0.1, true);
    m_bWaitForAnalysis = false;
}

void CSoundManager::announceState()
{
    // A receiver may change the state while it hears it (a box that the
    // sound disables applies its typed value, and the change stops the
    // sound). The receivers after it then hear the older state last: the
    // newer one is announced to all once more, after the older one.
    for (;;) {
        // Example: with the counter at 5, this round is number 6. A receiver that changes the
        // state causes a nested round 7, so 6 no longer matches and round 8 repeats the current
        // state to all. The loop ends with a round that nothing interrupted.
        const unsigned n = ++m_nAnnouncements;
        emit si_soundStateUpdate(m_nState);
        if (n == m_nAnnouncements)
            return;
    }
}

// Changing from one sound to another passes through SOUND_OFF without announcing it. If the new
// sound cannot start, the result is false with sErr set and the state stays SOUND_OFF: the old
// sound is not resumed.
bool CSoundManager::setSoundState(int nNew, QString& sErr)
{
    const int nOld = m_nState;
    if (nNew == nOld)
        return true;
    CSongDoc* pDoc = m_pHost->getDoc();
    const int m = pDoc->m_nPractMode;
    bool bResult = true, bSettChanged = false, bCurve = false, bRatings = false;

    if (nOld != SOUND_OFF) {
        stopOutputs();
        m_nState = SOUND_OFF;
        if (nOld == SOUND_RECORD) {
            // A lost input brings no more analysis to wait for.
            if ((m_params.m_bWaveOut || m_params.m_bMidiOut) && !m_pCapture->isInputLost())
                waitForAnalysis();
            m_pPitchCapture->stop();
            // Runs only after the pitch capture has stopped; the ratings below follow once the
            // song samples are recalculated.
            m_pHost->calcSongSampleAll();
            bCurve = true;
            if (m == CSongDoc::MODE_SPEC) {
                m_pHost->calcSpToneRating(-1);
                m_pHost->adaptDocRating();
                bRatings = true;
            }
        } else {
            m_pPitchCapture->stop();
        }
    }

    // Starting at the very end would finish at once, so a cursor in the last 0.03 s goes back to
    // the beginning: in a document of 60 s, 59.98 restarts at 0 while 59.96 stays.
    if ((nNew == SOUND_PLAY || nNew == SOUND_RECORD) && m_pHost->getPlayCursor() >= pDoc->m_dDocDur[m] - 0.03)
        m_pHost->setPlayCursor(0.0);

    if (nNew == SOUND_PLAY || nNew == SOUND_MOUSE) {
        // An input that went away is tried anew with the output: its server
        // may be back, and the level shows again.
        QString sInputErr;
        // A failure here does not hinder playback, so its text is dropped.
        if (nNew == SOUND_PLAY && !m_pCapture->isCapturing())
            startInput(sInputErr);
        adaptRealtimeValues(false);
        calcSoundOutputParams(false, m_params);
        const double c = m_pHost->getPlayCursor();
        // A cursor inside the loop, ends included, keeps its place; one outside moves to the
        // loop's start. SOUND_MOUSE plays at the mouse cursor and leaves the play cursor alone.
        if (nNew == SOUND_PLAY && m_params.hasLoop() && (c < m_params.m_dLoopStart || c > m_params.m_dLoopEnd))
            m_pHost->setPlayCursor(m_params.m_dLoopStart);
        if (m_params.m_bWaveOut && !startWaveOutput(false, sErr)) {
            bResult = false;
        } else {
            m_nState = nNew;
            if (nNew == SOUND_PLAY)
                startAutoPlay(m_pHost->getPlayCursor(), getTickSecs());
            else
                playSample(m_pHost->getMouseCursor(), false);
            m_bMuting = false;
            adaptRealtimeValues(false);
        }
    } else if (nNew == SOUND_RECORD) {
        // The reset is done before the input is checked, so the changed setting remains, and is
        // announced below, even when the recording fails to start.
        if (pDoc->m_soundSett.m_dTempo[m] != 1.0) {
            pDoc->m_soundSett.m_dTempo[m] = 1.0; // recordings keep the template's own tempo
            bSettChanged = true;
        }
        // Has to come before the play cursor is read below, since the time anchors and the outputs
        // all start from it.
        if (recordsArea())
            m_pHost->setPlayCursor(calcLeadInStart(pDoc->m_dAreaStart[m]));
        adaptRealtimeValues(true);
        calcSoundOutputParams(true, m_params);
        const CConfigSound& cfg = *m_pHost->getConfigSound();
        // An input that failed or went away is tried anew: its server may be
        // back. Its first block brings the time base.
        QString sInputErr;
        if (!m_pCapture->isCapturing() && startInput(sInputErr)) {
            const double t0 = getTickSecs();
            while (!m_pCapture->hasSampleTimeBase() && getTickSecs() - t0 < FIRST_BLOCK_WAIT_SECS)
                waitGUI(0.01, true);
        }
        // Asks the capture itself instead of relying on startInput's result, because the input may
        // also go away during the wait above.
        if (!m_pCapture->isCapturing()) {
            sErr = tr("Die Aufnahme kann nicht gestartet werden, weil das Sound-Eingabe-Gerät nicht "
                      "ordnungsgemäß funktioniert.");
            bResult = false;
        } else if (!m_pCapture->hasSampleTimeBase()) {
            sErr = tr("Die Aufnahme kann nicht gestartet werden, weil das Sound-Eingabe-Gerät nicht "
                      "ordnungsgemäß funktioniert (keine Zeitbasis).");
            bResult = false;
        } else {
            const double c = m_pHost->getPlayCursor();
            // Sound reaches the program later than it was made, so the input latency is taken off:
            // a base of 100.00 s with 50 ms of latency becomes 99.95 s.
            m_dRecTimeBase = m_pCapture->getSampleTimeBase() - cfg.m_nWaveInLatMs / 1000.0;
            // The same cursor position is kept in both sample countings, song and record.
            // m_nLastWritten begins one before the start, for instance 499 for a start at 500, so
            // that the first song sample does not count as written.
            m_nRecStartSongSample = m_pHost->timeToSongSampleInd(c);
            m_nRecStartAudio = m_pHost->timeToRecordSampleInd(c);
            m_nLastWritten = m_nRecStartSongSample - 1;
            m_bOffsetsSet = false;
            CPitchCaptureConfig pc;
            pc.m_dStdPitchFrq = pDoc->m_dStdPitchFrq;
            pc.m_nLowTone = pDoc->m_recogSett.m_nRecogPitchLow;
            pc.m_nHighTone = pDoc->m_recogSett.m_nRecogPitchHigh;
            pc.m_nOtFrqLimit = 11025;
            pc.m_dAnalyseRate = 100.0;
            if (!m_pPitchCapture->startAnalyse(m_pCapture, pc,
                                               oneCpu() ? QThread::InheritPriority : QThread::HighestPriority)) {
                sErr = tr("Die Aufnahme kann nicht gestartet werden, weil das Sound-Eingabe-Gerät nicht "
                          "ordnungsgemäß funktioniert.");
                bResult = false;
            } else {
                // The outputs start only once the analysis is running, so a failure above leaves
                // nothing sounding.
                m_nState = SOUND_RECORD;
                startAutoPlay(c, getTickSecs());
                m_bMuting = false;
                adaptRealtimeValues(true);
            }
        }
    }

    // SOUND_MOUSE is left out: sounding a single position does not move the remembered start of
    // playback.
    if (m_nState == SOUND_PLAY || m_nState == SOUND_RECORD) {
        pDoc->m_dPlayStart[m] = m_pHost->getPlayCursor();
        emit si_playStartUpdate(pDoc->m_dPlayStart[m]);
    }
    // Listeners are told only here, after the devices and the document have settled. A start that
    // failed from SOUND_OFF changes no state and is not announced, but a sound that was stopped
    // for it is.
    if (m_nState != nOld)
        announceState();
    if (bSettChanged || bCurve || bRatings)
        emit si_docModified();
    if (bCurve)
        emit si_docSongSampleUpdate(0, pDoc->m_nNumSongSamples[m] - 1);
    if (bRatings)
        emit si_spToneRatingUpdate(-1);
    if (bSettChanged)
        emit si_docSoundSettUpdate();
    // Comes last, when the ratings are up to date, and also when the sound that was to follow the
    // recording failed to start.
    if (nOld == SOUND_RECORD)
        m_pHost->testExPassed();
    return bResult;
}

// ---- What the views keep in sight ----

void CSoundManager::getSoundInterestArea(double& dStart, double& dEnd) const
{
    const CSongDoc* pDoc = m_pHost->getDoc();
    const int m = pDoc->m_nPractMode;
    dStart = 0.0;
    dEnd = pDoc->m_dDocDur[m];
    // With punch recording the lead-in belongs to the area, so the views show the approach as
    // well. Loop limits count only during SOUND_PLAY, because m_params keeps its values after the
    // sound has stopped.
    if (m_nState == SOUND_RECORD && recordsArea()) {
        dStart = calcLeadInStart(pDoc->m_dAreaStart[m]);
        dEnd = pDoc->m_dAreaEnd[m];
    } else if (m_nState == SOUND_PLAY && m_params.hasLoop()) {
        dStart = m_params.m_dLoopStart;
        dEnd = m_params.m_dLoopEnd;
    }
}

double CSoundManager::getFuturePlayCursor(double dSecs) const
{
    const CSongDoc* pDoc = m_pHost->getDoc();
    const double dDur = pDoc->m_dDocDur[pDoc->m_nPractMode];
    // Real seconds become document seconds through the tempo: 2 s ahead at tempo 0.5 moves the
    // cursor by 1 s.
    double p = m_pHost->getPlayCursor() + dSecs * m_params.m_dTempo;
    if (p >= dDur)
        p = dDur;
    // Written as a negation so that a NaN also ends up at 0.
    if (!(p > 0.0))
        p = 0.0;
    // Example: in a loop from 10 to 14, a position of 14.5 wraps round to 10.5.
    if (m_params.hasLoop())
        p = m_params.m_dLoopStart + fmodPos(p - m_params.m_dLoopStart, m_params.m_dLoopEnd - m_params.m_dLoopStart);
    return p;
}
