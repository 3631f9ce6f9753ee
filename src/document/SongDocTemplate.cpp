// The parts of the document derived from the template's voices: the target
// tones of the practice voice, their notation and their lyric syllables.

#include "SongDoc.h"

#include "Err.h"
#include "FileTools.h"
#include "MusicClef.h"
#include "NumTools.h"
#include "ScoreVoiceReader.h"
#include "Transcription.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <cmath>

namespace {

const int LOWEST_TONE = 21; // lowest and highest pitch of a target tone (the piano's keys)
const int HIGHEST_TONE = 108;

// The index of the syllable that starts exactly at t, -1 none.
int findSyllableAt(const std::vector<double>& vStart, double t)
{
    // The starts must be in ascending order. Exact equality works because tone and syllable times
    // both come from rhythmT2Time of the same tempo map, so equal rhythm times give equal doubles.
    const auto it = std::lower_bound(vStart.begin(), vStart.end(), t);
    return it != vStart.end() && *it == t ? int(it - vStart.begin()) : -1;
}

// Score files are written to a temporary file under their own suffix; only
// the score library's two suffixes may become part of that name.
bool isScoreSuffix(const QString& sSuffix)
{
    // The comparison is case-sensitive, so a suffix in capitals is refused.
    return sSuffix == QLatin1String("mirx") || sSuffix == QLatin1String("mir");
}

} // namespace

// Turns a chord tone number into an index into notes ordered from high to low. Positive numbers
// count from the top, negative ones from the bottom, and numbers beyond the chord are clamped to
// its ends. With three notes, 1 gives 0, 2 gives 1, -1 gives 2 and 5 gives 2. Zero gives the
// lowest note. For an empty chord the result is still 0, so callers must check for notes first.
int CSongDoc::getChordToneIndex(int nNotes, int nChordTone)
{
    int i = nChordTone >= 1 ? nChordTone - 1 : nChordTone + nNotes;
    i = std::min(i, nNotes - 1);
    return std::max(i, 0);
}

// Reduces a voice that may hold chords to a line of single, non-overlapping tones by walking
// through the map's entries and comparing the note ids with those of the entry before. The links
// to chords and syllables are only reset here; buildSpChords and buildSpLyrics fill them from the
// new tones and so must run afterwards.
void CSongDoc::setSpTonesFromMidiVoice(int nVoice, int nChordTone)
{
    if (nVoice < 0 || nVoice >= int(m_vVoiceMaps.size()))
        ERR("CSongDoc::setSpTonesFromMidiVoice - Invalid voice");
    const CMidiSampleMap& map = m_vVoiceMaps[size_t(nVoice)];
    const double T = m_dDocDur[MODE_SPEC];
    m_vSpToneStart.clear();
    m_vSpToneEnd.clear();
    m_vSpTonePitch.clear();

    // An id of 0 means that the key is silent. Starting from zeros makes every note of the first
    // entry an onset.
    std::vector<int> vPrevId(CMidiSample::NUM_KEYS, 0), vVel, vId, vOnsets;
    int nLast = -1; // pitch of the running tone
    CMidiSample sample;
    for (int e = 0; e < map.getNumEntries(); ++e) {
        map.getEntrySample(e, sample);
        const double t = m_tempoMap.rhythmT2Time(map.getEntryRhythmT(e));
        sample.getComplNoteVec(vVel, vId);
        vOnsets.clear();
        // Going downwards puts the highest onset first, as getChordToneIndex expects. Comparing
        // ids and not just pitches lets a key struck again without a pause count as a new tone.
        for (int p = HIGHEST_TONE; p >= LOWEST_TONE; --p) {
            if (vId[size_t(p)] != 0 && vId[size_t(p)] != vPrevId[size_t(p)])
                vOnsets.push_back(p);
        }
        if (!vOnsets.empty()) {
            const int nPitch = vOnsets[size_t(getChordToneIndex(int(vOnsets.size()), nChordTone))];
            // A tone starting at the document's end would have no length. The tone still running
            // is closed after the loop.
            if (t >= T)
                break;
            // A new onset ends the running tone even if its key is still held, so tones never
            // overlap.
            if (nLast >= 0)
                m_vSpToneEnd.push_back(t);
            m_vSpToneStart.push_back(t);
            m_vSpTonePitch.push_back(nPitch);
            nLast = nPitch;
        } else if (nLast >= 0 && vId[size_t(nLast)] == 0) {
            // Only the release of the running pitch gets here; other chord notes may end
            // unnoticed. A release after T is left to the closing step below, which cuts the tone
            // off at T.
            if (t > T)
                break;
            m_vSpToneEnd.push_back(t);
            nLast = -1;
        }
        vPrevId.swap(vId);
    }
    // This closes a tone that sounds on past the last entry or was running when the loop broke
    // off.
    if (nLast >= 0)
        m_vSpToneEnd.push_back(T);
    if (m_vSpToneStart.size() != m_vSpToneEnd.size())
        ERR("CSongDoc::setSpTonesFromMidiVoice - Internal error");

    // First 0 with last -1 is an empty range, so a loop over a tone's chords does nothing until
    // they are linked.
    const size_t k = m_vSpToneStart.size();
    m_vSpToneChordFirst.assign(k, 0);
    m_vSpToneChordLast.assign(k, -1);
    m_vSpToneSyllable.assign(k, -1);
    m_vSpToneScoreSett.assign(k, CToneScoreSettings());
    updateSongSampleSpToneTable();
}

// The reader loads from a path, so the score bytes kept in the document take a detour through a
// temporary file. With an unknown suffix, no reader or a failed write or load, chords stays empty,
// bClefFound stays false and scoreKey is left as passed in. The practice voice must be a valid
// index.
void CSongDoc::buildSpChordsFromScore(std::vector<CMusicChord>& chords, CMusicClef& scoreClef, bool& bClefFound,
                                      CMusicKey& scoreKey) const
{
    chords.clear();
    bClefFound = false;
    if (!isScoreSuffix(m_sScoreSuffix))
        return;
    const QString sPath =
        buildTempFileName(QDir::temp(), QStringLiteral("mirFile"), QStringLiteral(".") + m_sScoreSuffix);
    CScoreVoiceReader* pReader = m_pScoreVoiceReader;
    if (pReader && writeFileFromBuf(sPath, m_vScoreFile)) {
        pReader->setFlags(m_importFlags);
        if (pReader->loadMirFile(sPath)) {
            const size_t v = size_t(m_nPractVoice);
            pReader->buildCompleteVoiceScore(m_vVoiceStaff[v], m_vVoiceStaffVoice[v], m_noteSett.m_time,
                                             m_noteSett.getUpBeat(), chords, &scoreClef, &bClefFound, &scoreKey,
                                             nullptr);
        }
    }
    // Removal is outside the condition so that a file left by a failed write or load goes too.
    QFile::remove(sPath);
}

// Builds the notation of the practice voice, so the tones must be set before. The steps depend on
// each other: accidentals need the transposed notes and the chord times, and linking needs the
// times as well. A null pClef skips the choice of a clef.
void CSongDoc::buildSpChords(CMusicClef* pClef)
{
    const CMusicTime& time = m_noteSett.m_time;
    const rational up = m_noteSett.getUpBeat();
    CMusicClef scoreClef;
    bool bClefFound = false;
    CMusicKey scoreKey;
    if (m_bScoreFile) {
        buildSpChordsFromScore(m_vSpChords, scoreClef, bClefFound, scoreKey);
        std::vector<CMusicChord> vCountIn;
        // Rests fill the time from 0 to the count-in offset, which moves the score's chords to the
        // rhythm times where the tones lie.
        createRestSequence(time, up, rational(0, 1), m_countInOffset, vCountIn);
        m_vSpChords.insert(m_vSpChords.begin(), vCountIn.begin(), vCountIn.end());
    } else {
        std::vector<double> vStartR, vEndR;
        // Without a score the notation is made from the tones themselves: their times are
        // converted to rhythm time, quantized to fractions and then laid out as chords.
        convertToneTimesToRhythmT(m_vSpToneStart, m_vSpToneEnd, m_tempoMap, vStartR, vEndR);
        std::vector<rational> vQStart, vQEnd;
        quantizeToneRhythmTimes(m_vSpToneStart, m_vSpToneEnd, vStartR, vEndR, &m_vSpToneScoreSett, time, up,
                                m_noteSett.m_quant, vQStart, vQEnd);
        createChords(vQStart, vQEnd, m_vSpTonePitch, &m_vSpToneScoreSett, time, up, m_noteSett.m_key,
                     m_noteSett.m_alter, m_vSpChords);
    }

    // One note per chord: the practice chord tone.
    for (CMusicChord& chord : m_vSpChords) {
        if (chord.m_notes.size() < 2)
            continue;
        CMusicChord::sortNotesMidiPitch(chord.m_notes, true);
        // The note is copied, not referenced, because assign replaces the vector it comes from.
        // The index rule is the one used for the tones, so both follow the same chord tone
        // setting.
        const CMusicNote note = chord.m_notes[size_t(getChordToneIndex(int(chord.m_notes.size()), m_nPractChordTone))];
        chord.m_notes.assign(1, note);
    }

    if (pClef) {
        if (m_bScoreFile && bClefFound)
            *pClef = scoreClef;
        else
            calcOptimalClef(*pClef);
    }

    // Transposition; keyNotation is the key the notation is written in.
    CMusicKey keyNotation;
    if (m_bScoreFile) {
        keyNotation = m_noteSett.m_key;
        keyNotation.transpose(m_noteSett.m_nTransp, 0);
        const size_t v = size_t(m_nPractVoice);
        CMusicKey keyUnused;
        // The transposition recorded for the score is taken out and the voice's own put in. With a
        // setting of 0, a score transposition of 2 and a voice transposition of -12, the notes
        // move by -14. The fifths of keyNotation are passed along so that the notes are spelled
        // for the key chosen in the settings.
        CMusicChord::transpose(scoreKey, m_noteSett.m_nTransp - m_vVoiceScoreTransp[v] + m_vVoiceTransp[v], keyUnused,
                               &m_vSpChords, keyNotation.m_nFifths);
    } else {
        CMusicChord::transpose(m_noteSett.m_key, m_noteSett.m_nTransp, keyNotation, &m_vSpChords, 0);
    }

    // Chord times, summed exactly.
    m_vSpChordStart.resize(m_vSpChords.size());
    // Adding doubles could leave a chord a hair before its bar line, and setChordAccidentals would
    // then count it to the bar before. As fractions, three durations of 1/12 make exactly 1/4.
    rational sum(0, 1);
    for (size_t i = 0; i < m_vSpChords.size(); ++i) {
        m_vSpChordStart[i] = sum.getD();
        sum += m_vSpChords[i].getRhythmDur(true);
    }
    m_dSpChordsDur = sum.getD();

    setChordAccidentals(keyNotation);
    linkChordsToTones(m_bScoreFile);
}

// Keeps the alteration in force for each step and marks a note only where it differs. In a key
// without accidentals, the notes F sharp, F sharp, F within one bar give 1, NO_ACCID and 0, the
// last being a natural. Only the first note of a chord is looked at, as buildSpChords leaves no
// more than one.
void CSongDoc::setChordAccidentals(const CMusicKey& key)
{
    const size_t n = m_vSpChords.size();
    m_vSpChordAccid.assign(n, short(NO_ACCID));
    // High below low stands for no note seen yet. If it stays so, there are only rests and every
    // entry keeps NO_ACCID.
    int nLowStep = 0, nHighStep = -1;
    for (const CMusicChord& chord : m_vSpChords) {
        if (chord.m_notes.empty())
            continue;
        const int nStep = chord.m_notes[0].m_nStep;
        if (nHighStep < nLowStep) {
            nLowStep = nHighStep = nStep;
        } else {
            nLowStep = std::min(nLowStep, nStep);
            nHighStep = std::max(nHighStep, nStep);
        }
    }
    if (nHighStep < nLowStep)
        return;

    std::vector<int> vKeyAlter;
    key.getAlterTab(vKeyAlter);
    std::vector<int> vAlter(size_t(nHighStep - nLowStep + 1), 0);
    // The bar lines lie at whole bars less the up-beat's offset, as the
    // transcription laid them out.
    const double dBarLen = m_noteSett.m_time.getRhythmDur().getD();
    const double dUpBeat = m_noteSett.getUpBeat().getD();
    bool bFirst = true;
    double dPrevBar = 0.0;
    for (size_t i = 0; i < n; ++i) {
        // With a bar length of 1 and an up-beat offset of 0.25, a start of 0.5 falls into bar 0
        // and a start of 0.75 opens bar 1.
        const double dBar = std::floor((m_vSpChordStart[i] + dUpBeat) / dBarLen);
        if (bFirst || dBar != dPrevBar) {
            // The key gives the same alteration in every octave, but each step has its own entry,
            // so an accidental holds only in the octave where it is written.
            for (int s = nLowStep; s <= nHighStep; ++s)
                vAlter[size_t(s - nLowStep)] = vKeyAlter[size_t(CMusicNote::getOctavePitch(s))];
            bFirst = false;
            dPrevBar = dBar;
        }
        const CMusicChord& chord = m_vSpChords[i];
        if (chord.m_notes.empty())
            continue;
        const CMusicNote& note = chord.m_notes[0];
        // This is a reference, so the assignment below changes the table for the rest of the bar.
        int& nTab = vAlter[size_t(note.m_nStep - nLowStep)];
        if (note.m_nAlter != nTab) {
            m_vSpChordAccid[i] = note.m_nAlter;
            nTab = note.m_nAlter;
        }
    }
}

// Links chords and tones in both directions. Chords made from the tones carry the tone's index in
// their note; chords from a score have to be matched by time. Rests and tones without a match keep
// -1 or the empty range.
void CSongDoc::linkChordsToTones(bool bFromScore)
{
    const int nChords = int(m_vSpChords.size());
    const int nTones = int(m_vSpToneStart.size());
    m_vSpChordTone.assign(size_t(nChords), -1);
    m_vSpToneChordFirst.assign(size_t(nTones), 0);
    m_vSpToneChordLast.assign(size_t(nTones), -1);

    if (!bFromScore) {
        for (int i = 0; i < nChords; ++i) {
            const CMusicChord& chord = m_vSpChords[size_t(i)];
            if (chord.m_notes.empty())
                continue;
            const int k = chord.m_notes[0].m_nToneIndex;
            if (k < 0 || k >= nTones)
                continue;
            m_vSpChordTone[size_t(i)] = k;
            // A tone written as several tied chords covers neighbouring entries. If chords 4 to 6
            // carry tone 2, its first is set once to 4 while its last moves on to 6.
            if (i == 0 || m_vSpChordTone[size_t(i - 1)] != k)
                m_vSpToneChordFirst[size_t(k)] = i;
            m_vSpToneChordLast[size_t(k)] = i;
        }
        return;
    }

    for (int k = 0; k < nTones; ++k) {
        // The middle of the tone is looked up, since a small shift at its start could otherwise
        // hit the neighbouring chord.
        const double m = m_tempoMap.time2RhythmT((m_vSpToneStart[size_t(k)] + m_vSpToneEnd[size_t(k)]) / 2.0);
        const auto it = std::upper_bound(m_vSpChordStart.begin(), m_vSpChordStart.end(), m);
        if (it == m_vSpChordStart.begin())
            continue;
        // The entry before the upper bound is the last chord starting at or before m, which relies
        // on ascending starts.
        const int c = int(it - m_vSpChordStart.begin()) - 1;
        const int nPrevLast = k > 0 ? m_vSpToneChordLast[size_t(k - 1)] : -1;
        const CMusicChord& chord = m_vSpChords[size_t(c)];
        // The tone stays unlinked if its middle lies behind the end of the chord, if the previous
        // tone has already claimed the chord, or if there is a rest.
        if (m >= m_vSpChordStart[size_t(c)] + chord.getRhythmDur(true).getD() || c <= nPrevLast ||
            chord.m_notes.empty())
            continue;
        int nFirst = c, nLast = c;
        // The middle may fall on any part of a tied note, so the range grows both ways. A hit on
        // chord 5, tied to 4 and 6, gives 4 to 6.
        while (nFirst > 0 && (m_vSpChords[size_t(nFirst)].m_nFlags & CMusicChord::FLAG_TIE_PREV))
            --nFirst;
        while (nLast < nChords - 1 && (m_vSpChords[size_t(nLast)].m_nFlags & CMusicChord::FLAG_TIE_NEXT))
            ++nLast;
        m_vSpToneChordFirst[size_t(k)] = nFirst;
        m_vSpToneChordLast[size_t(k)] = nLast;
        for (int i = nFirst; i <= nLast; ++i)
            m_vSpChordTone[size_t(i)] = k;
    }
}

// Takes the candidate that puts the average step closest to line position 0. Without any notes the
// default clef remains.
void CSongDoc::calcOptimalClef(CMusicClef& clef) const
{
    clef = CMusicClef();
    double dSum = 0.0;
    int nCount = 0;
    for (const CMusicChord& chord : m_vSpChords) {
        if (chord.m_notes.empty())
            continue;
        dSum += chord.m_notes[0].m_nStep;
        ++nCount;
    }
    if (nCount == 0)
        return;
    const int nStep = RND(dSum / nCount);
    const CMusicClef candidates[3] = {CMusicClef(CMusicClef::TREBLE, 0), CMusicClef(CMusicClef::TREBLE, -1),
                                      CMusicClef(CMusicClef::BASS, 0)};
    int nBest = -1;
    for (const CMusicClef& c : candidates) {
        const int nDist = std::abs(c.getPitchLinePos(nStep));
        // The strict comparison lets the earlier candidate win a tie.
        if (nBest < 0 || nDist < nBest) {
            nBest = nDist;
            clef = c;
        }
    }
}

// Collects the syllables of one voice, fills gaps from the others if set, and links syllables to
// tones that start at the same moment. The tones must be up to date, as their starts drive both
// the filling and the linking.
void CSongDoc::buildSpLyrics()
{
    const double T = m_dDocDur[MODE_SPEC];
    m_vSyllStart.clear();
    m_vSyllEnd.clear();
    m_vSyllText.clear();
    m_vSyllToneFirst.clear();
    m_vSyllToneLast.clear();
    m_vSpToneSyllable.assign(m_vSpToneStart.size(), -1);
    if (!m_bHasLyrics)
        return;

    const int nVoices = int(m_vVoiceLyrics.size());
    auto hasSyllables = [this, nVoices](int v) {
        return v >= 0 && v < nVoices && m_vVoiceLyrics[size_t(v)].getNumEntries() > 0;
    };
    // The voice from the settings comes first, then the practice voice, then the first voice with
    // any syllables. An index out of range counts as a voice without syllables.
    int L = m_displaySett[MODE_SPEC].lyricsVoice;
    if (!hasSyllables(L))
        L = m_nPractVoice;
    if (!hasSyllables(L)) {
        L = 0;
        while (L < nVoices && !hasSyllables(L))
            ++L;
        if (L == nVoices)
            return;
    }

    const CMidiLyricTab& tab = m_vVoiceLyrics[size_t(L)];
    for (int j = 0; j < tab.getNumEntries(); ++j) {
        const double t = m_tempoMap.rhythmT2Time(tab.m_vRhythmT[size_t(j)]);
        if (t >= T)
            break;
        m_vSyllStart.push_back(t);
        m_vSyllText.push_back(tab.m_vSyllables[size_t(j)]);
    }

    if (m_displaySett[MODE_SPEC].lyricsFillGaps) {
        std::vector<std::vector<double>> vvTimes(static_cast<size_t>(nVoices));
        for (int v = 0; v < nVoices; ++v) {
            for (double r : m_vVoiceLyrics[size_t(v)].m_vRhythmT)
                vvTimes[size_t(v)].push_back(m_tempoMap.rhythmT2Time(r));
        }
        // A tone with no syllable at its start takes one from the first other voice that has a
        // syllable at exactly that time.
        for (size_t k = 0; k < m_vSpToneStart.size(); ++k) {
            const double s = m_vSpToneStart[k];
            if (findSyllableAt(m_vSyllStart, s) >= 0)
                continue;
            if (k > 0) {
                const int nPrev = findSyllableAt(m_vSyllStart, m_vSpToneStart[k - 1]);
                // A syllable ending in an underscore also covers the tone right after it, so that
                // tone is not a gap.
                if (nPrev >= 0 && m_vSyllText[size_t(nPrev)].endsWith(QLatin1Char('_')))
                    continue;
            }
            for (int v = 0; v < nVoices; ++v) {
                if (v == L)
                    continue;
                const int j = findSyllableAt(vvTimes[size_t(v)], s);
                if (j < 0)
                    continue;
                const auto it = std::lower_bound(m_vSyllStart.begin(), m_vSyllStart.end(), s);
                // The position is taken before the insertion, which invalidates the iterator.
                // Inserting in order keeps the starts sorted for findSyllableAt and the text at
                // the same index.
                const auto nPos = it - m_vSyllStart.begin();
                m_vSyllStart.insert(it, s);
                m_vSyllText.insert(m_vSyllText.begin() + nPos, m_vVoiceLyrics[size_t(v)].m_vSyllables[size_t(j)]);
                break;
            }
        }
    }

    const size_t n = m_vSyllStart.size();
    m_vSyllEnd.resize(n);
    // Each syllable lasts until the next one starts. Starts of 1.0 and 1.5 with T at 4.0 give ends
    // of 1.5 and 4.0.
    for (size_t j = 0; j < n; ++j)
        m_vSyllEnd[j] = j + 1 < n ? m_vSyllStart[j + 1] : T;
    m_vSyllToneFirst.assign(n, 0);
    m_vSyllToneLast.assign(n, -1);
    for (size_t j = 0; j < n; ++j) {
        const int k = getSpToneFromTime(m_vSyllStart[j]);
        // A syllable that begins inside a tone, or where there is none, keeps its empty range.
        if (k < 0 || m_vSpToneStart[size_t(k)] != m_vSyllStart[j])
            continue;
        m_vSyllToneFirst[j] = m_vSyllToneLast[j] = k;
        m_vSpToneSyllable[size_t(k)] = int(j);
    }
}
