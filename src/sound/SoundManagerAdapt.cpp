// CSoundManager: the realtime copy, carrying changes into running sound,
// the keyboards, the MIDI callback and the sound set-up.
#include "SoundManager.h"

#include "AccompShaping.h"
#include "AsyncMidiSamplePlayer.h"
#include "Clock.h"
#include "CourseSpecialBehav.h"
#include "MidiSample.h"
#include "ModuleDir.h"
#include "NumTools.h"
#include "PitchTools.h"
#include "PoolDurSoundSynth.h"
#include "SongDoc.h"
#include "SoundCapture.h"
#include "SoundManagerHost.h"
#include "SoundOutput.h"
#include "SoundWizard.h"

#include <QMutexLocker>

#include <cmath>

// Builds a complete new copy of what the player threads may read, since midiCallbackFunc and
// waveCallbackFunc use m_rt and not the document. A change to tones, voices, volumes or muting
// therefore reaches their shaping only after another call. bRec is passed in by the caller and not
// taken from m_nState.
void CSoundManager::adaptRealtimeValues(bool bRec)
{
    const CSongDoc* pDoc = m_pHost->getDoc();
    // Built outside the lock; the lock is held for the swap only.
    CSoundRealtime rt;
    rt.m_config = *m_pHost->getConfigSound();
    rt.m_dTuningShift = frqFactToPitchShift(pDoc->m_dStdPitchFrq / 440.0);
    rt.m_bRec = bRec;
    rt.m_bMuting = m_bMuting;
    // The smaller size keeps m_nOnlySpecTone a valid index into both vectors: with 5 starts and 4
    // ends, tone 4 sets no single-tone limits.
    const int nTones = int(std::min(pDoc->m_vSpToneStart.size(), pDoc->m_vSpToneEnd.size()));
    if (m_pHost->getCourseBehav().m_bStartToneOnly && !pDoc->m_bExPassed && m_nOnlySpecTone >= 0 &&
        m_nOnlySpecTone < nTones) {
        rt.m_dOneToneStart = pDoc->m_tempoMap.time2RhythmT(pDoc->m_vSpToneStart[size_t(m_nOnlySpecTone)]);
        rt.m_dOneToneEnd = pDoc->m_tempoMap.time2RhythmT(pDoc->m_vSpToneEnd[size_t(m_nOnlySpecTone)]);
    }
    // Tone times are converted to rhythm time because the MIDI callback receives its position as
    // dRhythmT. The loop follows the starts; an end without a start keeps 0.0, and a missing end
    // is skipped.
    rt.m_vToneStart.resize(pDoc->m_vSpToneStart.size(), 0.0);
    rt.m_vToneEnd.resize(pDoc->m_vSpToneEnd.size(), 0.0);
    for (size_t i = 0; i < rt.m_vToneStart.size(); ++i) {
        rt.m_vToneStart[i] = pDoc->m_tempoMap.time2RhythmT(pDoc->m_vSpToneStart[i]);
        if (i < rt.m_vToneEnd.size())
            rt.m_vToneEnd[i] = pDoc->m_tempoMap.time2RhythmT(pDoc->m_vSpToneEnd[i]);
    }
    rt.m_vTonePitch = pDoc->m_vSpTonePitch;
    rt.m_vVoiceChannel = pDoc->m_vVoiceChannel;
    rt.m_vVoiceDepth = pDoc->m_vVoiceChordDepth;
    rt.m_nPracticeVoice = pDoc->m_nPractVoice;
    rt.m_soundSett = pDoc->m_soundSett;
    rt.m_noteSett = pDoc->m_noteSett;
    // This is a pointer to the recording's own audio, not a copy, so the copy must be renewed
    // before that pool goes away. With no recording it is null and waveCallbackFunc returns 0.
    rt.m_pRecAudio = pDoc->getRec() ? pDoc->getRec()->m_pWavePool : nullptr;
    QMutexLocker lock(&m_mutex);
    // The swap leaves the old contents in rt. The lock, declared later, is released first, so the
    // old vectors are freed without holding up the callbacks.
    std::swap(m_rt, rt);
}

void CSoundManager::adaptSoundToTuning()
{
    adaptRealtimeValues(m_nState == SOUND_RECORD);
}

// Reacts only while playing. During a recording without outputs the intake itself moves the cursor
// through the host's setter, and a restart for each batch would be wrong.
// handleWaveMidiPlayPosChange writes the document's cursor directly, so normal progress does not
// go through that setter.
void CSoundManager::adaptSoundToPlayCursor()
{
    if (m_nState == SOUND_PLAY)
        startAutoPlay(m_pHost->getPlayCursor(), getTickSecs());
}

void CSoundManager::adaptSoundToMouseCursor()
{
    if (m_nState == SOUND_MOUSE)
        playSample(m_pHost->getMouseCursor(), false);
}

void CSoundManager::adaptSoundToConfigAndSoundSettAndArea()
{
    adaptRealtimeValues(m_nState == SOUND_RECORD);
    m_pCapture->setAmplification(m_pHost->getConfigSound()->m_dWaveInAmplif);
    if (m_nState != SOUND_OFF) {
        // A copy, because m_params is replaced below while the current position must still be
        // worked out from the old start, tempo and loop.
        const CSoundOutputParams old = m_params;
        CSoundOutputParams p;
        calcSoundOutputParams(m_nState == SOUND_RECORD, p);
        const auto differs = [](double a, double b) { return !(a == b); }; // NaN counts as changed
        const bool bWaveChanged = p.m_bWaveOut != old.m_bWaveOut;
        // Switching an output on or off restarts in every running state, but a new tempo or loop
        // does so only while playing. Without a restart p is dropped and m_params keeps its
        // values.
        const bool bRestart = bWaveChanged || p.m_bMidiOut != old.m_bMidiOut ||
                              (m_nState == SOUND_PLAY &&
                               (differs(p.m_dTempo, old.m_dTempo) || differs(p.m_dLoopStart, old.m_dLoopStart) ||
                                differs(p.m_dLoopEnd, old.m_dLoopEnd)));
        if (bRestart) {
            m_params = p;
            if (bWaveChanged) {
                if (old.m_bWaveOut) {
                    m_pSynth->stop();
                    m_pOutput->stopAndClose();
                }
                if (p.m_bWaveOut) {
                    QString sIgnored;
                    startWaveOutput(true, sIgnored);
                }
            }
            if (old.m_bMidiOut && !p.m_bMidiOut) {
                m_pMidiPlayer->stopPlayAuto();
                silenceChannels();
            }
            if (m_nState == SOUND_PLAY || m_nState == SOUND_RECORD) {
                const double dNow = getTickSecs();
                // The position follows from the time run at the old tempo: started at 10 s with
                // tempo 0.5 and 4 s ago gives 12 s. An old loop from 8 to 11 s folds that back to
                // 9 s.
                double x = old.m_dStartPos + old.m_dTempo * (dNow - old.m_dStartTick);
                if (old.hasLoop())
                    x = old.m_dLoopStart + fmodPos(x - old.m_dLoopStart, old.m_dLoopEnd - old.m_dLoopStart);
                // The position is then limited to the new loop: with 10 to 15 s, 9 becomes 10 and
                // 20 becomes 15.
                if (p.hasLoop()) {
                    if (x >= p.m_dLoopEnd)
                        x = p.m_dLoopEnd;
                    if (x <= p.m_dLoopStart)
                        x = p.m_dLoopStart;
                }
                // The same dNow serves for the position and the new start, so no time is lost
                // between the two.
                startAutoPlay(x, dNow);
            }
        }
        if (m_nState == SOUND_MOUSE)
            playSample(m_pHost->getMouseCursor(), true);
    }
    for (int k = 0; k < 2; ++k)
        if (isAnyClavKeyPressed(k))
            playClavSample(k); // new volumes and instruments take effect
}

// The flag takes effect through the realtime copy: the wave callback reads it at the start of its
// next block, and MIDI states are shaped with it on their way out. Only the sample under the mouse
// has to be played again.
void CSoundManager::setSoundMuting(bool b)
{
    if (b == m_bMuting)
        return;
    m_bMuting = b;
    adaptRealtimeValues(m_nState == SOUND_RECORD);
    if (m_nState == SOUND_MOUSE)
        playSample(m_pHost->getMouseCursor(), true);
}

// ---- MIDI callback and keyboards ----

void CSoundManager::midiCallbackFunc(void* pUser, int nChannel, int nKind, double dRhythmT, CMidiSample& s)
{
    CSoundManager* p = static_cast<CSoundManager*>(pUser);
    // Held for the whole shaping, so that adaptRealtimeValues cannot swap the copy in the middle
    // of a state.
    QMutexLocker lock(&p->m_mutex);
    shapeMidiSample(p->m_rt, nChannel, nKind, dRhythmT, s);
}

void CSoundManager::adaptSoundToMidiChannels()
{
    chooseClavChannels(m_pHost->getDoc()->m_vVoiceChannel, m_nClavChannel);
}

void CSoundManager::clavKeyPressed(int nClav, int nPitch)
{
    if (nPitch < 0 || nPitch > 127 || nClav < 0 || nClav > 1)
        return;
    // The index relies on the 128 entries that clavReset assigns, one for each pitch from 0 to
    // 127.
    m_vClavKeys[nClav][size_t(nPitch)] = 1;
    playClavSample(nClav);
}

void CSoundManager::clavKeyReleased(int nClav, int nPitch)
{
    if (nPitch < 0 || nPitch > 127 || nClav < 0 || nClav > 1)
        return;
    m_vClavKeys[nClav][size_t(nPitch)] = 0;
    // Plays the keys still held; after the last release the sample carries no notes.
    playClavSample(nClav);
}

bool CSoundManager::isClavKeyPressed(int nClav, int nPitch) const
{
    return nPitch >= 0 && nPitch <= 127 && nClav >= 0 && nClav <= 1 && m_vClavKeys[nClav][size_t(nPitch)];
}

bool CSoundManager::isAnyClavKeyPressed(int nClav) const
{
    if (nClav < 0 || nClav > 1)
        return false;
    const std::vector<unsigned char>& v = m_vClavKeys[nClav];
    return std::find(v.begin(), v.end(), 1) != v.end();
}

// Sends the keyboard's whole state, not a single key: all held pitches go into one sample, so
// pressing a second key sends both notes. Callers change m_vClavKeys first.
void CSoundManager::playClavSample(int nClav)
{
    if (nClav < 0 || nClav > 1)
        return;
    const CClavSettings& cs = m_pHost->getDoc()->m_clavSett[nClav];
    const CConfigSound& c = *m_pHost->getConfigSound();
    CMidiSample s;
    s.m_nVolume = 100;
    s.m_nExpr = 127;
    s.m_nProgram = uint8_t(std::clamp(cs.m_nInstr, 0, 127));
    for (int k = 0; k < 128; ++k)
        if (m_vClavKeys[nClav][size_t(k)])
            s.m_notes.push_back(CMidiSampleNote(uint8_t(k), 80, 0));
    // The general MIDI volume and the keyboard's own are turned into factors and multiplied, so
    // either one can turn the keys down.
    s.adaptVolExprVel(midiVolPercentToFactor(c.m_nMidiOutVol) * midiVolPercentToFactor(cs.m_nVolume),
                      c.m_bMidiOutVelAmplif);
    m_pMidiPlayer->insertSample(m_nClavChannel[nClav], s, 0.0, MIDI_KIND_CLAV, -1.0);
}

void CSoundManager::adaptSoundToClavSett(int nClav)
{
    if (isAnyClavKeyPressed(nClav))
        playClavSample(nClav);
}

void CSoundManager::clavReset(int nClav)
{
    if (nClav >= 2)
        return;
    // A negative number selects both keyboards, 0 only the first and 1 only the second. Keys are
    // cleared before anything is played, and the signals come last, so receivers already find the
    // selected keyboards released.
    const bool b0 = nClav <= 0, b1 = nClav < 0 || nClav == 1;
    if (b0)
        m_vClavKeys[0].assign(128, 0);
    if (b1)
        m_vClavKeys[1].assign(128, 0);
    if (b0)
        playClavSample(0);
    if (b1)
        playClavSample(1);
    if (b0)
        emit si_clavReset(0);
    if (b1)
        emit si_clavReset(1);
}

void CSoundManager::getInstrDlgData(CAsyncMidiSamplePlayer*& pPlayer, int& nChannel, int& nKind)
{
    pPlayer = m_pMidiPlayer;
    nChannel = INSTR_TEST_CHANNEL;
    nKind = MIDI_KIND_INSTR_TEST;
}

void CSoundManager::getMetrDlgData(CAsyncMidiSamplePlayer*& pPlayer, int& nChannel, int& nKind)
{
    pPlayer = m_pMidiPlayer;
    nChannel = METR_CHANNEL;
    nKind = MIDI_KIND_METR_TEST;
}

// ---- The sound set-up ----

CSoundWizard* CSoundManager::prepareSoundWizard()
{
    // Sound and keys are ended while the MIDI player still runs; only then are capture and player
    // stopped, leaving the devices to the set-up engine.
    m_pHost->requestSoundState(SOUND_OFF);
    m_pHost->requestClavReset(-1);
    m_pCapture->stop();
    m_pMidiPlayer->stopPlayer();

    const CConfigSound& c = *m_pHost->getConfigSound();
    CSoundWizard* pWizard = new CSoundWizard(&m_seams);
    CSoundWizardConfig w;
    w.m_sMidiOutDev = c.m_sMidiOutDev;
    w.m_nMidiOutVol = c.m_nMidiOutVol;
    // The engine gets the same percent-to-factor functions as the manager, so a volume set there
    // means the same loudness here.
    w.m_pMidiOutVolToF = &midiVolPercentToFactor;
    w.m_bMidiOutVelAmplif = c.m_bMidiOutVelAmplif;
    w.m_nMidiOutLatMs = c.m_nMidiOutLatMs;
    w.m_sWaveOutDev = c.m_sWaveOutDev;
    // Mono and 22050 are fixed here, matching the rate with which the intake converts audio
    // indices. They are not configuration values, and unprepareSoundWizard does not copy them
    // back.
    w.m_bWaveOutStereo = false;
    w.m_nWaveOutRate = 22050;
    w.m_nWaveOutBufLatMs = c.m_nWaveOutBufLatMs;
    w.m_dSynthFftWinDur = c.m_dSynthFftWinDur;
    w.m_dSynthFftWinOffset = c.m_dSynthFftWinOffset;
    w.m_dSynthRate = c.m_dSynthRate;
    w.m_nSynthPhaseMode = c.m_nSynthPhaseMode;
    w.m_nSynthPhaseSmooth = c.m_nSynthPhaseSmooth;
    w.m_nWaveOutVol = c.m_nWaveOutVol;
    w.m_pWaveOutVolToF = &waveVolPercentToFactor;
    w.m_nWaveOutLatMs = c.m_nWaveOutLatMs;
    w.m_sWaveInDev = c.m_sWaveInDev;
    w.m_dWaveInAmplif = c.m_dWaveInAmplif;
    w.m_bWaveInStereo = false;
    w.m_nWaveInRate = 22050;
    w.m_nWaveInBufLatMs = c.m_nWaveInBufLatMs;
    w.m_nWaveInLatMs = c.m_nWaveInLatMs;
    pWizard->setConfig(w);
    if (c.m_bCalibrated)
        pWizard->setCalibrAllTrue();
    pWizard->setWaveOutCalibrPoolFile(getModuleDir(true, 1).filePath(m_pHost->getWizardCalibrFile()));
    return pWizard;
}

// Only an accepted set-up changes the configuration. In either case the engine is deleted and the
// devices are started again, and the result is that of startDevices, not of the set-up.
bool CSoundManager::unprepareSoundWizard(CSoundWizard* pWizard, bool bAccepted, bool bCalibrated, QString& sErr)
{
    if (bAccepted && pWizard) {
        const CSoundWizardConfig w = pWizard->getConfig();
        CConfigSound& c = *m_pHost->getConfigSound();
        c.m_sWaveInDev = w.m_sWaveInDev;
        c.m_dWaveInAmplif = w.m_dWaveInAmplif;
        c.m_nWaveInBufLatMs = w.m_nWaveInBufLatMs;
        c.m_nWaveInLatMs = w.m_nWaveInLatMs;
        c.m_sWaveOutDev = w.m_sWaveOutDev;
        c.m_nWaveOutBufLatMs = w.m_nWaveOutBufLatMs;
        c.m_dSynthFftWinDur = w.m_dSynthFftWinDur;
        c.m_dSynthFftWinOffset = w.m_dSynthFftWinOffset;
        c.m_dSynthRate = w.m_dSynthRate;
        c.m_nSynthPhaseMode = w.m_nSynthPhaseMode;
        c.m_nSynthPhaseSmooth = w.m_nSynthPhaseSmooth;
        c.m_nWaveOutVol = w.m_nWaveOutVol;
        c.m_nWaveOutLatMs = w.m_nWaveOutLatMs;
        c.m_sMidiOutDev = w.m_sMidiOutDev;
        c.m_nMidiOutVol = w.m_nMidiOutVol;
        c.m_nMidiOutLatMs = w.m_nMidiOutLatMs;
        c.m_bMidiOutVelAmplif = w.m_bMidiOutVelAmplif;
        c.m_bCalibrated = bCalibrated;
        // Without a calibration the three latencies return to the defaults of a fresh
        // CConfigSound, while devices, volumes and buffer sizes stay as chosen.
        if (!bCalibrated) {
            const CConfigSound def;
            c.m_nWaveInLatMs = def.m_nWaveInLatMs;
            c.m_nWaveOutLatMs = def.m_nWaveOutLatMs;
            c.m_nMidiOutLatMs = def.m_nMidiOutLatMs;
        }
        c.m_bConfigured = true;
        // Runs after the last change to the configuration, so the realtime copy and the capture's
        // amplification take the final values before receivers of the signal are told.
        adaptSoundToConfigAndSoundSettAndArea();
        emit si_configSoundUpdate();
    }
    // The engine must be gone before startDevices, as both work with the same configured devices.
    // pWizard is invalid for the caller from here on.
    delete pWizard;
    return startDevices(sErr);
}
