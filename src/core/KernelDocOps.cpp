// Document operations: each stops the sound where the change would disturb
// it, saves the view state, changes the document, rebuilds what depends on
// the change and announces it.

#include "Kernel.h"

#include "KernelSoundLayer.h"
#include "SongDoc.h"
#include "WaveFileIO.h"
#include "WavePool.h"

#include <algorithm>
#include <cmath>

namespace {

// Raw pitches shifted by s semitones.
void shiftRawPitches(CSongRecording& rec, double s)
{
    // Every pitch moves, also one that leaves the recognisable range: the
    // curve leaves it out while it lies there (CSongRecording::isHeard), and
    // the tuning's way back brings it in again.
    for (CSongSample& sam : rec.m_vSongSamples)
        sam.m_fPitch = float(double(sam.m_fPitch) + s);
}

// Index of a time on a grid of nRate a second, limited to 0..n-1.
int limitedIndex(double dTime, double dRate, int n)
{
    // Truncation picks the sample that has begun at this time: 1.259 s at 100 a second gives 125.9
    // and so index 125.
    const double x = std::trunc(dTime * dRate);
    if (!(x > 0.0))
        return 0;
    // The limit is applied while the value is still a double, because converting one beyond the
    // int range is undefined. The caller must pass n of at least 1, or the result would be -1.
    return x >= n - 1 ? n - 1 : int(x);
}

} // namespace

// The order matters: the target tones come from the voice first, and chords and lyrics are then
// built for them. Callers change voice, transposition or tempo beforehand and compute ratings
// afterwards.
void CKernel::rebuildSpTones(bool bNewClef)
{
    CSongDoc& doc = *m_pDoc;
    doc.setSpTonesFromMidiVoice(doc.m_nPractVoice, doc.m_nPractChordTone);
    // With a new clef, buildSpChords gets a local clef by pointer, which then goes into the note
    // settings. With nullptr the assignment is left out and the rest of the note settings stays
    // untouched too.
    if (bNewClef) {
        CMusicClef clef;
        doc.buildSpChords(&clef);
        doc.m_noteSett.m_clef = clef;
    } else {
        doc.buildSpChords(nullptr);
    }
    doc.buildSpLyrics();
}

void CKernel::recalcAllSpecRecs()
{
    for (int j = 0; j < int(m_pDoc->m_vvRecs[CSongDoc::MODE_SPEC].size()); ++j)
        calcSongSampleAll(CSongDoc::MODE_SPEC, j);
}

void CKernel::changeDocPractMode(int nMode)
{
    if (nMode == m_pDoc->m_nPractMode || nMode < 0 || nMode > 1)
        return;
    stopSound();
    // The view state is saved while the old mode is still the current one; the switch comes after
    // it.
    saveGuiValues();
    m_pDoc->m_nPractMode = nMode;
    emit si_docModified();
    emit si_docUpdate();
}

void CKernel::changeFreeModeDocDuration(double dSecs)
{
    CSongDoc& doc = *m_pDoc;
    if (doc.m_nPractMode != CSongDoc::MODE_FREE || dSecs == doc.m_dDocDur[CSongDoc::MODE_FREE])
        return;
    stopSound();
    saveGuiValues();
    const double dOld = doc.m_dDocDur[CSongDoc::MODE_FREE];
    // The sample counts used below are read after this call, and the later comparison uses the
    // stored duration, not dSecs, so that both follow what the document really took over.
    doc.setDocDuration(CSongDoc::MODE_FREE, dSecs);
    // Every recording of the mode, so that none is left of another size.
    for (auto& pRec : doc.m_vvRecs[CSongDoc::MODE_FREE]) {
        pRec->m_vSongSamples.resize(size_t(doc.m_nNumSongSamples[CSongDoc::MODE_FREE]));
        pRec->m_vSongSamples.shrink_to_fit();
        pRec->setAudioLength(doc.m_nNumRecordSamples[CSongDoc::MODE_FREE]);
        pRec->m_pWavePool->m_vValues.shrink_to_fit();
    }
    // Only a shorter document can leave cursors, area or scroll position beyond its end. They are
    // then reset together; after a lengthening they still name valid places and stay.
    if (doc.m_dDocDur[CSongDoc::MODE_FREE] < dOld) {
        doc.m_dPlayCursor[0] = doc.m_dPlayStart[0] = 0.0;
        m_dMouseCursor[0] = 0.0;
        doc.m_dAreaStart[0] = 0.0;
        // An end below the start is the mark for "no area", see areaExists.
        doc.m_dAreaEnd[0] = -1.0;
        doc.m_guiValues.resetXScroll(CSongDoc::MODE_FREE);
    }
    emit si_docModified();
    emit si_docUpdate();
}

void CKernel::changeVoicePract(int nVoice, int nLevel)
{
    CSongDoc& doc = *m_pDoc;
    if (doc.m_nPractMode != CSongDoc::MODE_SPEC || (nVoice == doc.m_nPractVoice && nLevel == doc.m_nPractChordTone))
        return;
    stopSound();
    saveGuiValues();
    doc.m_nPractVoice = nVoice;
    doc.m_nPractChordTone = nLevel;
    // Name, octave shift and automatic flag start afresh with another voice, whereas
    // changeSpecTempo hands the old ones on.
    replaceSpecRecordings(QString(), 0, true);
    if (doc.m_bScoreFile && nVoice >= 0 && nVoice < int(doc.m_vVoiceScoreTransp.size()))
        doc.m_noteSett.m_nTransp = doc.m_vVoiceScoreTransp[size_t(nVoice)];
    doc.m_noteSett.resetQuant();
    // The target tones follow the new voice's own instrument.
    doc.m_soundSett.m_bSpecInstrOwn = false;
    doc.m_soundSett.m_nSpecInstr = 0;
    doc.m_soundSett.initAccVecs(int(doc.m_vVoiceNames.size()));
    // This has to precede rebuildSpTones, which builds the lyrics as its last step.
    doc.m_displaySett[CSongDoc::MODE_SPEC].lyricsVoice = -1;
    rebuildSpTones(true);
    calcSpToneRating(-1);
    adaptDocRating();
    doc.m_guiValues.resetXScroll(CSongDoc::MODE_SPEC);
    emit si_docModified();
    emit si_docUpdate();
}

void CKernel::changeSpToneSett(int nTone, const CToneScoreSettings& s)
{
    CSongDoc& doc = *m_pDoc;
    stopSound();
    saveGuiValues();
    if (nTone >= 0 && nTone < int(doc.m_vSpToneScoreSett.size()))
        doc.m_vSpToneScoreSett[size_t(nTone)] = s;
    // Only the chords are built again. The tones' pitches, the recordings and the ratings don't
    // change with a tone's score settings.
    doc.buildSpChords(nullptr);
    emit si_docModified();
    emit si_docUpdate();
}

void CKernel::transpose(int nSemi, bool bPractVoiceOnly)
{
    CSongDoc& doc = *m_pDoc;
    if (nSemi == 0 || doc.m_nPractMode != CSongDoc::MODE_SPEC)
        return;
    stopSound();
    saveGuiValues();
    for (int v = 0; v < int(doc.m_vVoiceMaps.size()); ++v) {
        // Channel 9, counted from zero, is the percussion channel of General MIDI: its pitches
        // select instruments, so shifting them would change the drums and not the key.
        if (doc.m_vVoiceChannel[size_t(v)] == 9 || (bPractVoiceOnly && v != doc.m_nPractVoice))
            continue;
        doc.m_vVoiceMaps[size_t(v)].transpose(nSemi);
        // The shifts add up per voice so that transposeReset can take them back: 3 and then -1
        // leaves 2, and the reset shifts by -2.
        doc.m_vVoiceTransp[size_t(v)] += nSemi;
    }
    doc.m_noteSett.m_key.transpose(nSemi, 0);
    rebuildSpTones(false);
    // The curve depends on the target tones, because calcSongSampleDiscrPitch takes a tone's pitch
    // over as the current discrete pitch. The recordings are therefore recalculated after the
    // tones and before the ratings.
    recalcAllSpecRecs();
    adaptRatingInAllRecs();
    emit si_docModified();
    emit si_docUpdate();
}

void CKernel::transposeReset()
{
    CSongDoc& doc = *m_pDoc;
    if (doc.m_nPractMode != CSongDoc::MODE_SPEC)
        return;
    stopSound();
    saveGuiValues();
    for (int v = 0; v < int(doc.m_vVoiceMaps.size()); ++v) {
        int& t = doc.m_vVoiceTransp[size_t(v)];
        // Each voice goes back by its own sum, since single voices may have been shifted alone.
        // Voices at zero, percussion among them as far as transpose goes, are not touched.
        if (t != 0) {
            doc.m_vVoiceMaps[size_t(v)].transpose(-t);
            t = 0;
        }
    }
    // The key is copied from the document's own key and not shifted back, so it returns exactly,
    // whatever sequence of shifts came before.
    doc.m_noteSett.m_key = doc.m_key;
    rebuildSpTones(false);
    recalcAllSpecRecs();
    adaptRatingInAllRecs();
    emit si_docModified();
    emit si_docUpdate();
}

void CKernel::changeTuning(double dFrq)
{
    CSongDoc& doc = *m_pDoc;
    // The frequency is held to 220 to 880 Hz. NaN fails the comparison and becomes 220, so the
    // logarithm below gets a positive number.
    dFrq = dFrq >= 220.0 ? std::min(dFrq, 880.0) : 220.0;
    if (dFrq == doc.m_dStdPitchFrq)
        return;
    stopSound();
    m_pSoundManager->clavReset(-1);
    saveGuiValues();
    // The shift needs the old standard frequency, so it is computed before that is overwritten.
    // From 440 to 880 Hz it is 12 semitones.
    const double s = 12.0 * std::log2(dFrq / doc.m_dStdPitchFrq);
    doc.m_dStdPitchFrq = dFrq;
    for (int m = 0; m < 2; ++m) {
        for (int j = 0; j < int(doc.m_vvRecs[size_t(m)].size()); ++j) {
            // The recorded frequencies stay the same, so their pitches move against the tuning:
            // when the standard rises from 440 to 880 Hz, a stored pitch of 69 becomes 57.
            // Everything derived from it is then recalculated, in both modes.
            shiftRawPitches(*doc.m_vvRecs[size_t(m)][size_t(j)], -s);
            calcSongSampleAll(m, j);
        }
    }
    adaptRatingInAllRecs();
    m_pSoundManager->adaptSoundToTuning();
    emit si_docModified();
    emit si_docUpdate();
}

void CKernel::changeSpecTempo(double dTempo)
{
    CSongDoc& doc = *m_pDoc;
    // Zero, negative values, NaN and infinity are refused, because the ratio f divides times and
    // tempos below.
    if (doc.m_nPractMode != CSongDoc::MODE_SPEC || !(dTempo > 0.0) || !std::isfinite(dTempo))
        return;
    stopSound();
    saveGuiValues();
    // From tempo 100 to 125, f is 1.25: a place at 10 s moves to 8 s, and a playing tempo of 1.0
    // becomes 0.8. The product of document tempo and playing tempo stays the same.
    const double f = dTempo / doc.m_dSpecTempo;
    doc.m_dSpecTempo = dTempo;
    doc.m_soundSett.m_dTempo[CSongDoc::MODE_SPEC] /= f;
    doc.m_tempoMap.scaleTempo(1.0 / f);
    // The duration is calculated from the scaled tempo map, and the new recordings and the limits
    // for the cursors depend on it in turn.
    doc.setDocDuration(CSongDoc::MODE_SPEC, doc.calcSpecDocDuration());
    const CSongRecording& old = *doc.m_vvRecs[CSongDoc::MODE_SPEC][size_t(doc.m_nCurrRec[CSongDoc::MODE_SPEC])];
    // The name is copied, because the recording that old refers to is replaced by the next call.
    // After that call old must not be used.
    const QString sName = old.m_sName;
    replaceSpecRecordings(sName, old.getOctShift(), old.m_bOctAuto);
    const double dDur = doc.m_dDocDur[CSongDoc::MODE_SPEC];
    doc.m_dPlayCursor[1] = std::min(doc.m_dPlayCursor[1] / f, dDur);
    doc.m_dPlayStart[1] = std::min(doc.m_dPlayStart[1] / f, dDur);
    m_dMouseCursor[1] = std::min(m_dMouseCursor[1] / f, dDur);
    // Only a real area is scaled. The pair that stands for "no area" stays as it is.
    if (doc.m_dAreaStart[1] < doc.m_dAreaEnd[1]) {
        doc.m_dAreaStart[1] = std::min(doc.m_dAreaStart[1] / f, dDur);
        doc.m_dAreaEnd[1] = std::min(doc.m_dAreaEnd[1] / f, dDur);
    }
    rebuildSpTones(false);
    calcSpToneRating(-1);
    adaptDocRating();
    emit si_docModified();
    emit si_docUpdate();
}

void CKernel::clearRecordArea(double dTime0, double dTime1)
{
    // getCurveRec takes mode and recording by reference and puts the actual ones in place of -1,
    // so nMode can be compared with MODE_SPEC further down.
    int nMode = -1, nRec = -1, n = 0;
    CSongRecording* pRec = getCurveRec(nMode, nRec, n);
    if (!pRec)
        return;
    stopSound();
    // Both ends are included: 1.0 to 2.0 s clears the samples 100 to 200.
    const int i0 = limitedIndex(dTime0, 100.0, n), i1 = limitedIndex(dTime1, 100.0, n);
    for (int i = i0; i <= i1; ++i)
        pRec->m_vSongSamples[size_t(i)] = CSongSample();
    // The whole curve is calculated again, not just the cleared stretch: the windows of the single
    // steps reach over its edges, so neighbours outside it change as well.
    calcSongSampleAll(-1, -1);
    if (nMode == CSongDoc::MODE_SPEC) {
        calcSpToneRating(-1);
        adaptDocRating();
    }
    // The audio beyond its held part is silent already.
    std::vector<float>& vAudio = pRec->m_pWavePool->m_vValues;
    const int m = pRec->getAudioLength();
    if (m > 0) {
        const int a0 = limitedIndex(dTime0, 22050.0, m);
        // The audio length can exceed the values held in memory, so the end is limited to both.
        // With no values held, a1 is -1 and the loop doesn't run.
        const int a1 = std::min(limitedIndex(dTime1, 22050.0, m), int(vAudio.size()) - 1);
        for (int i = a0; i <= a1; ++i)
            vAudio[size_t(i)] = 0.0f;
    }
    emit si_docModified();
    emit si_docSongSampleUpdate(0, n - 1);
    if (nMode == CSongDoc::MODE_SPEC)
        emit si_spToneRatingUpdate(-1);
}

bool CKernel::exportWav(const QString& sPath)
{
    CSongRecording* pRec = m_pDoc->getRec();
    QString sErr;
    // The pool may hold only the first part of the audio, so the file is written from a separate
    // pool that getWholeAudio fills. The recording itself stays unchanged.
    CWavePool whole(0);
    if (pRec)
        pRec->getWholeAudio(whole);
    if (!pRec || !CWaveFileIO::writeWavePoolToWavFile(&whole, nullptr, sPath, true, sErr)) {
        m_sLastError = sErr;
        return false;
    }
    return true;
}

void CKernel::changeDocRecogSett(const CRecogSettings& s)
{
    CSongDoc& doc = *m_pDoc;
    // This is a copy and not a reference, since the flags below compare the old settings with the
    // new ones after the document has been overwritten.
    const CRecogSettings old = doc.m_recogSett;
    if (s == old)
        return;
    stopSound();
    m_pSoundManager->clavReset(-1);
    doc.m_recogSett = s;
    // The steps build on each other, so each flag includes the one before: correction, discrete
    // pitch, smoothing, rating. A new smoothing window alone runs only smoothing and rating; a
    // switched outlier correction runs everything.
    const bool bCorr = s.m_bOutlierCorr != old.m_bOutlierCorr;
    const bool bDiscr = bCorr || s.m_dDiscrPitchWin != old.m_dDiscrPitchWin;
    const bool bSmooth = bDiscr || s.m_dSmoothWin != old.m_dSmoothWin;
    const bool bRate = bSmooth || s.m_bSoftTol != old.m_bSoftTol;
    // Only the steps that depend on what changed, over every recording.
    for (int m = 0; bSmooth && m < 2; ++m) {
        const int n = doc.m_nNumSongSamples[m];
        for (int j = 0; j < int(doc.m_vvRecs[size_t(m)].size()); ++j) {
            // Each step goes over the whole recording before the next one starts, because the
            // later steps read neighbours on both sides and need them finished.
            for (int i = 0; bCorr && i < n; ++i)
                calcSongSampleCorrPitch(i, false, m, j);
            for (int i = 0; bCorr && i < n; ++i)
                calcSongSamplePostprocValid(i, false, m, j);
            for (int i = 0; bDiscr && i < n; ++i)
                calcSongSampleDiscrPitch(i, false, m, j);
            for (int i = 0; i < n; ++i)
                calcSongSampleSmPitch(i, false, m, j);
        }
    }
    if (bRate)
        adaptRatingInAllRecs();
    emit si_docModified();
    emit si_docRecogSettUpdate();
    if (bSmooth)
        emit si_docSongSampleUpdate(0, doc.m_nNumSongSamples[doc.m_nPractMode] - 1);
    if (bRate && doc.m_nPractMode == CSongDoc::MODE_SPEC)
        emit si_spToneRatingUpdate(-1);
}

void CKernel::changeDocRatingSett(const CRatingSettings& s)
{
    CSongDoc& doc = *m_pDoc;
    // The comparison comes before the assignment. Only the second tolerance leads to new ratings;
    // the first is stored and announced without any.
    const bool bSpecChanged = s.m_nTolCent[1] != doc.m_ratingSett.m_nTolCent[1];
    doc.m_ratingSett.m_nTolCent[0] = s.m_nTolCent[0];
    doc.m_ratingSett.m_nTolCent[1] = s.m_nTolCent[1];
    if (bSpecChanged)
        adaptRatingInAllRecs();
    emit si_docModified();
    emit si_docRatingSettUpdate();
    if (bSpecChanged && doc.m_nPractMode == CSongDoc::MODE_SPEC)
        emit si_spToneRatingUpdate(-1);
}

void CKernel::changeDocDisplaySett(const CDisplaySettings& s)
{
    CSongDoc& doc = *m_pDoc;
    saveGuiValues();
    CDisplaySettings& d = doc.m_displaySett[doc.m_nPractMode];
    // d refers to the document's own settings, so the lyrics options have to be compared before d
    // is overwritten.
    const bool bLyrics = s.lyricsVoice != d.lyricsVoice || s.lyricsFillGaps != d.lyricsFillGaps;
    d = s;
    // Changed lyrics options alter what the document contains for display, so the lyrics are
    // rebuilt and the whole document is announced. Otherwise the smaller display signal is enough.
    if (doc.m_nPractMode == CSongDoc::MODE_SPEC && bLyrics) {
        doc.buildSpLyrics();
        emit si_docModified();
        emit si_docUpdate();
    } else {
        emit si_docModified();
        emit si_docDisplaySettUpdate();
    }
}

void CKernel::changeDocSoundSett(const CSoundSettings& s)
{
    CSongDoc& doc = *m_pDoc;
    const CSoundSettings old = doc.m_soundSett;
    doc.m_soundSett = s;
    if (getSoundState() == SOUND_RECORD) {
        // A running recording keeps its tempo and its area.
        CSoundSettings& d = doc.m_soundSett;
        // While recording, the playing tempo is forced to 1.0, so recorded and document time run
        // alike. Loop and punch settings return to their old values; all other settings from s
        // take effect at once.
        d.m_dTempo[doc.m_nPractMode] = 1.0;
        d.m_bLoop = old.m_bLoop;
        d.m_bPunch = old.m_bPunch;
        d.m_dPunchPreS = old.m_dPunchPreS;
        d.m_nPunchPreBeats = old.m_nPunchPreBeats;
    }
    m_pSoundManager->adaptSoundToConfigAndSoundSettAndArea();
    emit si_docModified();
    emit si_docSoundSettUpdate();
}

void CKernel::changeDocNoteSett(const CNoteSettings& s)
{
    CSongDoc& doc = *m_pDoc;
    stopSound();
    saveGuiValues();
    // The time signature is compared before the settings are overwritten, so that a change of
    // other note settings leaves the metronome interval alone.
    const bool bTime = s.m_time != doc.m_noteSett.m_time;
    doc.m_noteSett = s;
    doc.buildSpChords(nullptr);
    if (bTime) {
        // The interval follows the new denominator: 6/8 gives 1/8, and 3/4 gives 1/4.
        doc.m_soundSett.m_nMetrIntervalP = 1;
        doc.m_soundSett.m_nMetrIntervalQ = s.m_time.m_nDenom;
    }
    emit si_docModified();
    emit si_docUpdate();
}

void CKernel::changeDocClavSett(int nClavID, const CClavSettings& s)
{
    // There are settings for two keyboards, 0 and 1. The -1 that clavReset accepts is no valid
    // index here.
    if (nClavID < 0 || nClavID > 1)
        return;
    m_pDoc->m_clavSett[nClavID] = s;
    m_pSoundManager->adaptSoundToClavSett(nClavID);
    emit si_docModified();
    emit si_docClavSettUpdate(nClavID);
}
