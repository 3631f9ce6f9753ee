/*
 * Runs the sound set-up's tests and latency calibrations, one action at a time, while the sound
 * input is kept open beside them. Each start method stops the running action, opens what it needs,
 * starts playing and calls begin last; stop closes the outputs and reports the end. The
 * calibrations loop a phrase, two of them against a wave sound, and shift one path by the
 * configured latencies; setConfig replays a running one from its present place when those change.
 * startWaveInCalibrSync needs a full take from startWaveInCalibrRec. m_mutex guards the factors,
 * the fade start and the pools that the callbacks read.
 */
#include "SoundWizard.h"

#include "Archive.h"
#include "AsyncMidiSamplePlayer.h"
#include "Clock.h"
#include "NumTools.h"
#include "PoolDurSoundSynth.h"
#include "SoundCapture.h"
#include "SoundOutput.h"
#include "WavePool.h"

#include <QDataStream>
#include <QFile>
#include <QMutexLocker>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <vector>

namespace {

const double LOOP_BEATS = 4.0;
// Looping beats 4.5 to 8.5 keeps the jump half a beat away from the key starts and holds four of
// them, at beats 5 to 8.
const double SYNC_START_BEATS = 4.5; // the middle of the recording phrase
const int VEL = 80;

CMidiSample chordState(std::initializer_list<int> keys)
{
    CMidiSample s;
    for (int k : keys)
        s.m_notes.push_back(CMidiSampleNote(uint8_t(k), uint8_t(VEL), 0));
    return s;
}

// One key after another, a state each from dStart every dStep whole notes,
// then silence.
void buildLine(CMidiSampleMap& map, std::initializer_list<int> keys, double dStart, double dStep)
{
    // Keys 60, 62, 64, 62 from 0.0 in steps of 0.25 give states at 0, 0.25, 0.5 and 0.75 and the
    // silence at 1.0.
    map.clear();
    double t = dStart;
    for (int k : keys) {
        map.addSample(t, chordState({k}));
        t += dStep;
    }
    map.addSample(t, CMidiSample());
}

} // namespace

CSoundWizard::CSoundWizard(const CSoundDeviceSeams* pSeams)
    : m_pRecPool(new CWavePool(0))
{
    buildPhrases();
    adaptRealtime();

    m_pMidiPlayer = new CAsyncMidiSamplePlayer();
    m_pMidiPlayer->setModificationCallback(this, &CSoundWizard::midiCallbackFunc);
    connect(m_pMidiPlayer, &CAsyncMidiSamplePlayer::si_playPos, this, &CSoundWizard::on_midiOutPlayPos);
    connect(m_pMidiPlayer, &CAsyncMidiSamplePlayer::si_finished, this, &CSoundWizard::on_midiWaveOutFnished);
    connect(m_pMidiPlayer, &CAsyncMidiSamplePlayer::si_soundUpdate, this, &CSoundWizard::on_midiSoundUpdate);
    m_pOutput = new CSoundOutput();
    m_pSynth = new CPoolDurSoundSynth();
    connect(m_pSynth, &CPoolDurSoundSynth::si_finished, this, &CSoundWizard::on_midiWaveOutFnished);
    m_pCapture = new CSoundCapture();
    connect(m_pCapture, &CSoundCapture::si_newData, this, &CSoundWizard::on_waveInNewData);
    // Queued: a source may tell the loss from this thread (tests).
    connect(m_pCapture, &CSoundCapture::si_inputLost, this, &CSoundWizard::on_waveInLost, Qt::QueuedConnection);
    m_pWaveInRetry = new QTimer(this);
    m_pWaveInRetry->setInterval(WAVE_IN_RETRY_MS);
    connect(m_pWaveInRetry, &QTimer::timeout, this, &CSoundWizard::retryWaveIn);
    // The seams have to be in place before restartWaveIn opens the input; one that is not set
    // leaves the default.
    if (pSeams) {
        if (pSeams->fnMidiSink)
            m_pMidiPlayer->setOutputSink(pSeams->pMidiSinkUser, pSeams->fnMidiSink);
        if (pSeams->outputFactory)
            m_pOutput->setSinkFactory(pSeams->outputFactory);
        if (pSeams->inputFactory)
            m_pCapture->setSourceFactory(pSeams->inputFactory);
    }
    m_pCapture->setAmplification(m_config.m_dWaveInAmplif);
    restartWaveIn();
}

CSoundWizard::~CSoundWizard()
{
    stop();
    m_pCapture->stop();
    // The player and the synth call back into this object, so they go before its mutex and pools
    // do; the synth also goes before the output it was initialised with.
    delete m_pMidiPlayer;
    delete m_pSynth;
    delete m_pOutput;
    delete m_pCapture;
}

void CSoundWizard::buildPhrases()
{
    // Test phrase: a C major scale in eighths, then the chord, at 200 quarters a minute.
    buildLine(m_testPhrase, {60, 62, 64, 65, 67, 69, 71}, 0.0, 0.125);
    // The seven eighths end at 7 * 0.125 = 0.875, the time of buildLine's closing silence; the
    // chord is set at this same time and lasts until 1.375, which at 1.2 s a whole note is 1.65 s.
    m_testPhrase.addSample(0.875, chordState({60, 64, 67, 72}));
    m_testPhrase.addSample(1.375, CMidiSample());
    m_testTempo = CTempoMap(quPerMin2sPerRhT(200.0));

    // Calibration phrases: one note a beat (a quarter note of BEAT_SECS).
    const CTempoMap calibrTempo(4.0 * BEAT_SECS);
    // The silence falls on 1.0, four beats on, which is where the loop of LOOP_BEATS jumps back:
    // the line repeats without a gap.
    buildLine(m_midiCalibrPhrase, {60, 62, 64, 62}, 0.0, 0.25);
    m_midiCalibrTempo = calibrTempo;
    m_waveCalibrPhrase = m_midiCalibrPhrase;
    m_waveCalibrTempo = calibrTempo;
    // Begins with one beat of rest, which on_midiOutPlayPos takes off again for its display.
    buildLine(m_recPhrase, {60, 62, 64, 62, 60, 62, 64, 62, 60}, 0.25, 0.25);
    m_recTempo = calibrTempo;
    // A third above the recording phrase, note for note.
    buildLine(m_inCalibrPhrase, {64, 65, 67, 65, 64, 65, 67, 65, 64}, 0.25, 0.25);
    m_inCalibrTempo = calibrTempo;
}

// ---- Realtime values and callbacks ----

void CSoundWizard::adaptRealtime()
{
    // The callbacks read these copies under the lock, never m_config. Without a volume function
    // the percentage counts linearly: 50 gives 0.5.
    QMutexLocker lock(&m_mutex);
    m_dMidiFactor =
        m_config.m_pMidiOutVolToF ? m_config.m_pMidiOutVolToF(m_config.m_nMidiOutVol) : m_config.m_nMidiOutVol / 100.0;
    m_bVelAmplif = m_config.m_bMidiOutVelAmplif;
    m_dWaveFactor =
        m_config.m_pWaveOutVolToF ? m_config.m_pWaveOutVolToF(m_config.m_nWaveOutVol) : m_config.m_nWaveOutVol / 100.0;
}

void CSoundWizard::setFadeStart(double dTick)
{
    QMutexLocker lock(&m_mutex);
    m_dFadeStart = dTick;
}

// A fade-in over one second, half a second after the fade start: the two
// paths of a calibration begin together instead of with a jolt.
double CSoundWizard::fadeFactor() const
{
    // Called with m_mutex held. A fade started at tick 10.0 gives 0 until 10.5, 0.5 at 11.0 and 1
    // from 11.5 on; a negative start means no fade.
    if (m_dFadeStart < 0.0)
        return 1.0;
    return std::clamp(getTickSecs() - 0.5 - m_dFadeStart, 0.0, 1.0);
}

void CSoundWizard::midiCallbackFunc(void* pUser, int, int, double, CMidiSample& s)
{
    CSoundWizard* p = static_cast<CSoundWizard*>(pUser);
    QMutexLocker lock(&p->m_mutex);
    // The volume comes first, and the fade then scales the expression it leaves: 100 at a fade of
    // 0.5 becomes 50.
    s.adaptVolExprVel(p->m_dMidiFactor, p->m_bVelAmplif);
    if (p->m_dFadeStart >= 0.0)
        s.m_nExpr = uint8_t(std::clamp(RND(p->fadeFactor() * s.m_nExpr), 0, 127));
}

float CSoundWizard::waveCallbackFunc(void* pUser, int nAction, int nChannel, int nInd)
{
    CSoundWizard* p = static_cast<CSoundWizard*>(pUser);
    // The lock is held from WAVE_BLOCK_BEGIN to WAVE_BLOCK_END, so factor and pools stay the same
    // within a block. Each begin needs its end on the same thread, or whoever next sets a factor
    // or pool waits for good.
    if (nAction == CPoolDurSoundSynth::WAVE_BLOCK_BEGIN) {
        p->m_mutex.lock();
        p->m_dBlockFactor = p->m_dWaveFactor * p->fadeFactor();
        return 0.0f;
    }
    if (nAction == CPoolDurSoundSynth::WAVE_BLOCK_END) {
        p->m_mutex.unlock();
        return 0.0f;
    }
    const CWavePool* pPool = p->m_pPlayPool[nChannel == 1 ? 1 : 0];
    // Places outside the pool sound as silence, so the two pools may differ in length.
    if (!pPool || nInd < 0 || nInd >= pPool->getSize())
        return 0.0f;
    return float(pPool->m_vValues[size_t(nInd)] * p->m_dBlockFactor);
}

// ---- Configuration ----

void CSoundWizard::setConfig(const CSoundWizardConfig& c)
{
    // A reference to m_config, not a copy: the comparisons have to be done before m_config is
    // overwritten below.
    const CSoundWizardConfig& o = m_config;
    const bool bMidiDev = c.m_sMidiOutDev != o.m_sMidiOutDev;
    // The synth's settings count as part of the wave output, so a change of them voids its
    // calibration as well.
    const bool bWaveOut = c.m_sWaveOutDev != o.m_sWaveOutDev || c.m_bWaveOutStereo != o.m_bWaveOutStereo ||
                          c.m_nWaveOutRate != o.m_nWaveOutRate || c.m_nWaveOutBufLatMs != o.m_nWaveOutBufLatMs ||
                          c.m_dSynthFftWinDur != o.m_dSynthFftWinDur ||
                          c.m_dSynthFftWinOffset != o.m_dSynthFftWinOffset || c.m_dSynthRate != o.m_dSynthRate ||
                          c.m_nSynthPhaseMode != o.m_nSynthPhaseMode || c.m_nSynthPhaseSmooth != o.m_nSynthPhaseSmooth;
    const bool bWaveIn = c.m_sWaveInDev != o.m_sWaveInDev || c.m_bWaveInStereo != o.m_bWaveInStereo ||
                         c.m_nWaveInRate != o.m_nWaveInRate || c.m_nWaveInBufLatMs != o.m_nWaveInBufLatMs;
    const bool bMidiLat = c.m_nMidiOutLatMs != o.m_nMidiOutLatMs;
    const bool bWaveLat = c.m_nWaveOutLatMs != o.m_nWaveOutLatMs;
    const bool bInLat = c.m_nWaveInLatMs != o.m_nWaveInLatMs;

    const CSoundWizardCalibr old = m_calibr;
    // A calibration holds for the device it was made with. The take was played by MIDI, recorded
    // from the input and is matched through the wave output, so a change of any of the three voids
    // it.
    if (bMidiDev)
        m_calibr.m_bMidiOutCalibr = m_calibr.m_bWaveInCalibrRec = false;
    if (bWaveOut)
        m_calibr.m_bWaveOutCalibr = m_calibr.m_bWaveInCalibrRec = false;
    if (bWaveIn)
        m_calibr.m_bWaveInCalibr = m_calibr.m_bWaveInCalibrRec = false;
    const bool bCalibrChanged =
        old.m_bMidiOutCalibr != m_calibr.m_bMidiOutCalibr || old.m_bWaveOutCalibr != m_calibr.m_bWaveOutCalibr ||
        old.m_bWaveInCalibr != m_calibr.m_bWaveInCalibr || old.m_bWaveInCalibrRec != m_calibr.m_bWaveInCalibrRec;

    m_config = c;
    adaptRealtime();
    m_pCapture->setAmplification(m_config.m_dWaveInAmplif);
    // The input runs on its own and is reopened here at once; output devices are opened by the
    // start methods, so a changed one is used from the next start.
    if (bWaveIn)
        restartWaveIn();

    // A running calibration goes on at the same place with the new latency.
    // The wave calibration's delay rests on both output latencies, the input
    // calibration's on the input and the wave-output latency.
    if (m_nAction == ACT_MIDI_OUT_CALIBR && bMidiLat)
        playMidiOutCalibr(true);
    else if (m_nAction == ACT_WAVE_OUT_CALIBR && (bWaveLat || bMidiLat))
        playWaveOutCalibr(true);
    else if (m_nAction == ACT_WAVE_IN_CALIBR_SYNC && (bInLat || bWaveLat))
        playWaveInCalibrSync(true);

    emit si_configChanged();
    if (bCalibrChanged)
        emit si_calibrChanged();
}

void CSoundWizard::setCalibrAllTrue()
{
    m_calibr.setAllTrue();
}

void CSoundWizard::setWaveOutCalibrPoolFile(const QString& sFile)
{
    m_sCalibrFile = sFile;
}

void CSoundWizard::restartWaveIn()
{
    // Returns nothing: a failure shows in m_sLastWaveInError, a level of 0 and, through
    // setWaveInDown, the retry timer. Latencies are kept in ms and handed over in seconds.
    if (!m_pCapture->startCapture(m_config.m_sWaveInDev, m_config.m_bWaveInStereo, m_config.m_nWaveInRate,
                                  m_config.m_nWaveInBufLatMs / 1000.0, false, 0.05)) {
        m_sLastWaveInError = m_pCapture->getLastError();
        emit si_waveInLevel(0.0, 0.0);
        setWaveInDown(true);
    } else {
        m_sLastWaveInError.clear();
        setWaveInDown(false);
    }
}

void CSoundWizard::retryWaveIn()
{
    if (!m_bWaveInDown)
        return;
    // The next try counts from the end of this one: a server that is slow
    // to refuse leaves the window its time in between.
    m_pWaveInRetry->stop();
    restartWaveIn();
}

void CSoundWizard::setWaveInDown(bool bDown)
{
    if (bDown && !m_pWaveInRetry->isActive())
        m_pWaveInRetry->start();
    else if (!bDown)
        m_pWaveInRetry->stop();
    // Said when it changes only: each failed try would repeat it.
    if (bDown == m_bWaveInDown)
        return;
    m_bWaveInDown = bDown;
    emit si_waveInDownChanged(bDown);
}

// The input went away: the level falls to nothing, a calibration recording
// cannot go on, and the input is tried again until a device is back.
void CSoundWizard::on_waveInLost()
{
    if (!m_pCapture->isInputLost()) // an earlier start's notice
        return;
    qWarning("Sound set-up: the sound input went away: %s", qPrintable(m_pCapture->getLastError()));
    m_sLastWaveInError = tr("Fehler: Die Sound-Eingabe ist ausgefallen.");
    m_pCapture->stop();
    // Only the recording depends on the input; the other actions go on.
    if (m_nAction == ACT_WAVE_IN_CALIBR_REC)
        stop();
    emit si_waveInLevel(0.0, 0.0);
    setWaveInDown(true);
}

// ---- Devices ----

bool CSoundWizard::fail(const QString& sErr)
{
    m_sLastError = sErr;
    return false;
}

bool CSoundWizard::startMidiPlayer(bool bWaitForSound)
{
    m_pMidiPlayer->setDeviceName(m_config.m_sMidiOutDev);
    // The calibrations time what they hear: the sound must be there.
    const bool bOpen = m_pMidiPlayer->startPlayer(bWaitForSound);
    // The player's notice of a coming sound may still be on its way.
    const bool bComing = bOpen && m_pMidiPlayer->isSoundComing();
    if (bComing != m_bMidiSoundComing) {
        m_bMidiSoundComing = bComing;
        emit si_midiSoundUpdate(bComing, QString());
    }
    if (!bOpen) {
        m_sLastError = m_pMidiPlayer->getLastError();
        m_pMidiPlayer->stopPlayer();
        return false;
    }
    return true;
}

void CSoundWizard::on_midiSoundUpdate(bool bComing, const QString& sErr)
{
    // A notice of a player that has been stopped or restarted since is out
    // of date: what counts is the player as it is now.
    const bool bNow = m_pMidiPlayer->isRunning() && m_pMidiPlayer->isSoundComing();
    if (bComing && !bNow)
        return;
    const bool bChanged = bNow != m_bMidiSoundComing;
    m_bMidiSoundComing = bNow;
    if (bNow)
        return;
    // The test waited for its sound: an error ends it, otherwise its phrase starts now. The mark
    // is cleared first, so a further notice cannot start the phrase again.
    const bool bWaited = m_bMidiTestWaits && m_nAction == ACT_MIDI_OUT_TEST;
    m_bMidiTestWaits = false;
    if (!sErr.isEmpty()) {
        m_sLastError = sErr;
        if (bWaited)
            stop();
    } else if (bWaited) {
        playMidiOutTest(); // the sounds are there: the phrase from its start
    }
    if (bChanged || !sErr.isEmpty())
        emit si_midiSoundUpdate(false, sErr);
}

bool CSoundWizard::startWaveOut(bool bStereo, CWavePool* pLeft, CWavePool* pRight)
{
    {
        // The callback reads both pointers under this lock. The pools stay the caller's and must
        // live until the synth has stopped.
        QMutexLocker lock(&m_mutex);
        m_pPlayPool[0] = pLeft;
        m_pPlayPool[1] = pRight;
    }
    const double b = m_config.m_nWaveOutBufLatMs / 1000.0;
    // The ring is at least a second longer than the buffer: 200 ms give max(1.2, 10) = 10 s, and a
    // buffer over 9 s lengthens it.
    m_pOutput->init(m_config.m_sWaveOutDev, m_config.m_bWaveOutStereo, m_config.m_nWaveOutRate, std::max(1.0 + b, 10.0),
                    b);
    if (!m_pOutput->openAndStart()) {
        m_sLastError = m_pOutput->getLastError();
        m_pOutput->stopAndClose();
        return false;
    }
    // Comes after init, which removes every client. The left pool gives the range, or the right
    // one without it: 48000 samples give 0 to 47999, no pool 0 to -1.
    const int nClient = m_pOutput->addClient();
    const CWavePool* pFirst = pLeft ? pLeft : pRight;
    const int nLast = pFirst ? pFirst->getSize() - 1 : -1;
    if (!m_pSynth->init(m_pOutput, nClient, m_config.m_dSynthFftWinDur, m_config.m_dSynthFftWinOffset,
                        m_config.m_dSynthRate, m_config.m_nSynthPhaseMode, m_config.m_nSynthPhaseSmooth, 0, nLast,
                        bStereo, pLeft != nullptr, pRight != nullptr, nullptr, nullptr, &CSoundWizard::waveCallbackFunc,
                        this, 0.0)) {
        m_sLastError = m_pSynth->getLastError();
        m_pOutput->stopAndClose();
        return false;
    }
    return true;
}

bool CSoundWizard::loadWaveOutCalibrPool()
{
    if (m_pCalibrPool && m_sCalibrPoolFile == m_sCalibrFile)
        return true;
    // Nothing may be playing here: m_pPlayPool can still point to the pool that is dropped.
    // startWaveOutCalibr calls stop first.
    m_pCalibrPool.reset();
    QFile file(m_sCalibrFile);
    if (!file.open(QIODevice::ReadOnly))
        return fail(tr("Fehler: Kann Sound-Datei '%1' nicht laden.").arg(m_sCalibrFile));
    // The stored record bounds its sample count by the bytes left; a short or
    // damaged file, or one too short for the calibration loop, is refused.
    std::unique_ptr<CWavePool> pPool(new CWavePool(0));
    QDataStream stream(&file);
    CArchive ar(&stream, false, true);
    pPool->serialize(ar);
    const int nLoopLen = RND(LOOP_BEATS * BEAT_SECS * std::max(1, pPool->getRate()));
    if (stream.status() != QDataStream::Ok || pPool->getRate() <= 0 || pPool->getSize() < nLoopLen)
        return fail(tr("Fehler: Kann Sound-Datei '%1' nicht laden.").arg(m_sCalibrFile));
    m_pCalibrPool = std::move(pPool);
    m_sCalibrPoolFile = m_sCalibrFile;
    return true;
}

void CSoundWizard::playPhrase(const CMidiSampleMap& map, const CTempoMap& tempo, double dPos, double dLoopStart,
                              double dLoopEnd, double dTick, double dDelay, double dLatency)
{
    // Positions and loop ends are seconds. The test and the recording pass a loop end before its
    // start: they play through once instead of looping.
    const std::vector<int> channels{CALIBR_CHANNEL};
    const std::vector<const CMidiSampleMap*> maps{&map};
    m_pMidiPlayer->startPlayAuto(dPos, 1.0, dLoopStart, dLoopEnd, &tempo, channels, maps, dTick, dDelay, dLatency, 0,
                                 0.0);
}

void CSoundWizard::begin(int nAction)
{
    // Called after everything has started. A start method that fails earlier leaves m_nAction at
    // ACT_NONE, where stop would do nothing, and so has to close by itself what it has opened.
    m_nAction = nAction;
    emit si_actionStarted(nAction);
}

void CSoundWizard::setCalibrFlag(bool& bFlag, bool bValue)
{
    if (bFlag == bValue)
        return;
    bFlag = bValue;
    emit si_calibrChanged();
}

void CSoundWizard::stop()
{
    if (m_nAction == ACT_NONE)
        return;
    m_pMidiPlayer->stopPlayer();
    m_bMidiTestWaits = false;
    if (m_bMidiSoundComing) {
        m_bMidiSoundComing = false;
        emit si_midiSoundUpdate(false, QString());
    }
    m_pSynth->stop();
    m_pOutput->stopAndClose();
    const int nOld = m_nAction;
    if (nOld == ACT_WAVE_IN_CALIBR_REC)
        emit si_waveInCalibrRecNote(-1.0);
    else if (nOld == ACT_MIDI_OUT_CALIBR)
        emit si_midiOutCalibrNote(-1.0);
    m_nAction = ACT_NONE;
    emit si_actionStopped(nOld);
}

// ---- Actions ----

bool CSoundWizard::startMidiOutTest()
{
    stop();
    setFadeStart(-1.0);
    if (!startMidiPlayer(false))
        return false;
    // While the sounds are still coming the action counts as started, but the phrase waits for
    // on_midiSoundUpdate.
    m_bMidiTestWaits = m_bMidiSoundComing;
    if (!m_bMidiTestWaits)
        playMidiOutTest();
    begin(ACT_MIDI_OUT_TEST);
    return true;
}

void CSoundWizard::playMidiOutTest()
{
    playPhrase(m_testPhrase, m_testTempo, 0.0, 0.0, -1.0, getTickSecs(), 0.0, 0.0);
}

bool CSoundWizard::startWaveOutTest(bool bStereo, CWavePool* pLeft, CWavePool* pRight)
{
    stop();
    setFadeStart(-1.0);
    if (!startWaveOut(bStereo, pLeft, pRight))
        return false;
    m_pSynth->playAuto(0, 1.0, 0, -1, getTickSecs(), 0.0, 0.0);
    begin(ACT_WAVE_OUT_TEST);
    return true;
}

bool CSoundWizard::startMidiOutCalibr()
{
    stop();
    setFadeStart(-1.0);
    if (!startMidiPlayer())
        return false;
    playMidiOutCalibr(false);
    // The flag says that the calibration has been run with this device; nothing is measured here.
    setCalibrFlag(m_calibr.m_bMidiOutCalibr, true);
    begin(ACT_MIDI_OUT_CALIBR);
    return true;
}

double CSoundWizard::calibrPosition(bool bGoOn, double dNow, double dLoopStart, double dLoopLen) const
{
    if (!bGoOn)
        return dLoopStart;
    // At 1.5 s in a loop of 2 s from 0, a further 1.2 s lead to 2.7, which wraps to 0.7. The loop
    // start is taken off before the wrap and added after it.
    return dLoopStart + fmodPos(m_dCalibrPos + (dNow - m_dCalibrStartTick) - dLoopStart, dLoopLen);
}

void CSoundWizard::playMidiOutCalibr(bool bGoOn)
{
    const double L = LOOP_BEATS * BEAT_SECS, dNow = getTickSecs();
    // Worked out from the old start tick, which is replaced only after it.
    m_dCalibrPos = calibrPosition(bGoOn, dNow, 0.0, L);
    m_dCalibrStartTick = dNow;
    playPhrase(m_midiCalibrPhrase, m_midiCalibrTempo, m_dCalibrPos, 0.0, L, dNow, 0.0,
               m_config.m_nMidiOutLatMs / 1000.0);
}

bool CSoundWizard::startWaveOutCalibr()
{
    stop();
    if (m_sCalibrFile.isEmpty())
        return fail(tr("Fehler: Es wurde keine Sound-Datei angegeben."));
    if (!loadWaveOutCalibrPool())
        return false;
    // Positions are turned into samples by the output's rate, so a pool of another rate would run
    // out of step with the phrase.
    if (m_pCalibrPool->getRate() != m_config.m_nWaveOutRate)
        return fail(tr("Fehler: Die Sound-Datei '%1' besitzt eine falsche Sample-Rate.").arg(m_sCalibrFile));
    setFadeStart(getTickSecs());
    if (!startMidiPlayer())
        return false;
    if (!startWaveOut(false, m_pCalibrPool.get(), nullptr)) {
        m_pMidiPlayer->stopPlayer();
        return false;
    }
    playWaveOutCalibr(false);
    setCalibrFlag(m_calibr.m_bWaveOutCalibr, true);
    begin(ACT_WAVE_OUT_CALIBR);
    return true;
}

void CSoundWizard::playWaveOutCalibr(bool bGoOn)
{
    const double L = LOOP_BEATS * BEAT_SECS, dNow = getTickSecs();
    const int nRate = m_config.m_nWaveOutRate;
    m_dCalibrPos = calibrPosition(bGoOn, dNow, 0.0, L);
    m_dCalibrStartTick = dNow;
    // Only the difference counts, and the faster path waits: 120 ms for wave and 50 ms for MIDI
    // delay the phrase by 70 ms, 30 and 50 delay the synth by 20 ms.
    const double d = (m_config.m_nWaveOutLatMs - m_config.m_nMidiOutLatMs) / 1000.0;
    playPhrase(m_waveCalibrPhrase, m_waveCalibrTempo, m_dCalibrPos, 0.0, L, dNow, std::max(d, 0.0), 0.0);
    m_pSynth->playAuto(RND(nRate * m_dCalibrPos), 1.0, 0, RND(L * nRate), dNow, std::max(-d, 0.0), 0.0);
}

bool CSoundWizard::startWaveInCalibrRec()
{
    stop();
    // The old recording goes before anything can fail, and with it the flag
    // that calls it complete: a failed start must not leave a stale take to
    // calibrate against.
    m_pRecPool->resetValues();
    m_nRecWritten = 0;
    m_nRecProgress = 0;
    setCalibrFlag(m_calibr.m_bWaveInCalibrRec, false);
    if (m_config.m_nWaveInRate != m_config.m_nWaveOutRate)
        return fail(tr("Fehler: Sample-Rate von Wave-Eingabe und Wave-Ausgabe sind unterschiedlich."));
    setFadeStart(-1.0);
    if (!m_pCapture->isCapturing())
        return fail(m_sLastWaveInError.isEmpty() ? m_pCapture->getLastError() : m_sLastWaveInError);
    if (!m_pCapture->hasSampleTimeBase())
        return fail(tr("Fehler: Sound-Eingabe läuft noch nicht lange genug."));
    const int nRate = m_config.m_nWaveInRate;
    m_pRecPool->setRate(nRate);
    // The full length is set now; on_waveInNewData fills it in place and takes a full pool as the
    // end.
    m_pRecPool->setSize(int(nRate * REC_SECS));
    m_pRecPool->resetValues();
    if (!startMidiPlayer())
        return false;
    // The recording's first sample is dated at the phrase's start, after the
    // player has started: that may take a while (a soundfont still loading, a
    // busy machine), and whatever it took would otherwise count as input
    // latency.
    const double dStart = getTickSecs();
    // With sample 0 at tick 100.0 and the start at 102.5, 44100 Hz give 2.5 * 44100 = 110250. A
    // negative place would lie before the first sample captured.
    m_nRecFirstSample = int64_t(nRate * (dStart - m_pCapture->getSampleTimeBase()));
    if (m_nRecFirstSample < 0) {
        m_pMidiPlayer->stopPlayer();
        return fail(tr("Fehler: Sound-Eingabe läuft noch nicht lange genug."));
    }
    playPhrase(m_recPhrase, m_recTempo, 0.0, 0.0, -1.0, dStart, 0.0, m_config.m_nMidiOutLatMs / 1000.0);
    begin(ACT_WAVE_IN_CALIBR_REC);
    emit si_waveInCalibrRecProgr(0);
    return true;
}

bool CSoundWizard::startWaveInCalibrSync()
{
    stop();
    if (!m_calibr.m_bWaveInCalibrRec)
        return fail(tr("Fehler: Es muss zunächst eine Aufnahme angefertigt werden."));
    // A recording of nothing (a muted or dead microphone) gives no chords to
    // match; calibrating against it would only mark a latency as measured.
    if (isRecordingSilent())
        return fail(tr("Fehler: Die Aufnahme ist stumm, das Mikrofon hat nichts gehört. Prüfen Sie Mikrofon und "
                       "Eingangslautstärke, und wiederholen Sie die Aufnahme."));
    setFadeStart(getTickSecs());
    if (!startMidiPlayer())
        return false;
    if (!startWaveOut(false, m_pRecPool.get(), nullptr)) {
        m_pMidiPlayer->stopPlayer();
        return false;
    }
    playWaveInCalibrSync(false);
    setCalibrFlag(m_calibr.m_bWaveInCalibr, true);
    begin(ACT_WAVE_IN_CALIBR_SYNC);
    return true;
}

bool CSoundWizard::isRecordingSilent() const
{
    // Below two steps of 16-bit input: digital silence and its rounding noise.
    const float fQuiet = 2.0f / 32768.0f;
    // One sample at or above 2 / 32768, about 0.00006, makes the take audible; an empty pool
    // counts as silent.
    return std::all_of(m_pRecPool->m_vValues.begin(), m_pRecPool->m_vValues.end(),
                       [&](float f) { return std::fabs(f) < fQuiet; });
}

void CSoundWizard::playWaveInCalibrSync(bool bGoOn)
{
    const double L = LOOP_BEATS * BEAT_SECS, S = SYNC_START_BEATS * BEAT_SECS;
    const double dNow = getTickSecs();
    const int nRate = m_config.m_nWaveOutRate;
    m_dCalibrPos = calibrPosition(bGoOn, dNow, S, L);
    m_dCalibrStartTick = dNow;
    // The take was recorded late by the input latency and is heard late by the output's, so the
    // phrase waits for both: 30 and 120 ms make 150. A negative sum delays the synth instead.
    const double d = (m_config.m_nWaveInLatMs + m_config.m_nWaveOutLatMs) / 1000.0;
    playPhrase(m_inCalibrPhrase, m_inCalibrTempo, m_dCalibrPos, S, S + L, dNow, std::max(d, 0.0), 0.0);
    m_pSynth->playAuto(RND(nRate * m_dCalibrPos), 1.0, RND(S * nRate), RND((S + L) * nRate), dNow, std::max(-d, 0.0),
                       0.0);
}

// ---- Slots ----

void CSoundWizard::on_midiOutPlayPos(double dTime)
{
    if (m_nAction == ACT_MIDI_OUT_CALIBR) {
        // A whole note has four beats. The end of the loop, 4, is shown as beat 0.
        double dBeats = 4.0 * m_midiCalibrTempo.time2RhythmT(dTime);
        if (dBeats >= LOOP_BEATS)
            dBeats = 0.0;
        emit si_midiOutCalibrNote(dBeats);
    } else if (m_nAction == ACT_WAVE_IN_CALIBR_REC) {
        // Moves by whole beats. If BEAT_SECS were 0.5 and REC_SECS 5, 1.7 s would be 3 full beats
        // and 3 * 100 * 0.5 / 5 = 30 percent.
        const int nProgr = std::min(100, RND(std::trunc(dTime / BEAT_SECS) * 100.0 * BEAT_SECS / REC_SECS));
        if (nProgr != m_nRecProgress) {
            m_nRecProgress = nProgr;
            emit si_waveInCalibrRecProgr(nProgr);
        }
        // The beat of rest is taken off: beat 1 shows as 0, beat 5 as 0 again, and the rest
        // itself, -1, as 3.
        emit si_waveInCalibrRecNote(fmodPos(4.0 * m_recTempo.time2RhythmT(dTime) - 1.0, LOOP_BEATS));
    }
}

void CSoundWizard::on_midiWaveOutFnished()
{
    // Calibrations loop until stopped, and a recording ends when its pool is full, not with its
    // phrase.
    if (m_nAction == ACT_MIDI_OUT_TEST || m_nAction == ACT_WAVE_OUT_TEST)
        stop();
}

void CSoundWizard::on_waveInNewData(double dVolRMS0, double dVolRMS1)
{
    emit si_waveInLevel(dVolRMS0, dVolRMS1);
    if (m_nAction != ACT_WAVE_IN_CALIBR_REC)
        return;
    const int nSize = m_pRecPool->getSize();
    // Counted from the take's first sample: with 110250 as the first, 2000 written and 115000
    // read, 2750 are due from place 112250. Just after the start this can be negative, and nothing
    // is copied.
    const int64_t nAvail = m_pCapture->getNumReadSamples() - m_nRecFirstSample - m_nRecWritten;
    const int n = int(std::min<int64_t>(nSize - m_nRecWritten, nAvail));
    if (n > 0) {
        const bool bStereo = m_pCapture->isStereo();
        CWavePool pool0(0), pool1(0);
        qint64 nPos = m_nRecFirstSample + m_nRecWritten;
        if (m_pCapture->getCurrSamples(n, &pool0, bStereo ? &pool1 : nullptr, nPos)) {
            for (int j = 0; j < n; ++j) {
                const float f = bStereo ? 0.5f * (pool0.m_vValues[size_t(j)] + pool1.m_vValues[size_t(j)])
                                        : pool0.m_vValues[size_t(j)];
                m_pRecPool->m_vValues[size_t(m_nRecWritten + j)] = f;
            }
            m_nRecWritten += n;
        }
    }
    if (m_nRecWritten >= nSize) {
        // The flag follows only on a full take; stopped earlier, it stays false and
        // startWaveInCalibrSync refuses. It is set after stop, so that its listeners find the
        // recording ended.
        stop();
        setCalibrFlag(m_calibr.m_bWaveInCalibrRec, true);
    }
}
