// The invariants of the document that a body read from a file must meet
// before it replaces the document: every count, index and link that other
// parts of the program use without a check of their own.

#include "SongDoc.h"

#include "NumTools.h"
#include "WavePool.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace {

bool isMidi(int n)
{
    return n >= 0 && n <= 127;
}

bool isIndexOrNone(int n, size_t nCount)
{
    // The value -1 passes even when there are no entries at all.
    return n == -1 || (n >= 0 && size_t(n) < nCount);
}

// A link to a range first..last of nCount entries; last < first is none.
bool isRangeLink(int nFirst, int nLast, size_t nCount)
{
    // Testing the two outer ends is enough, since first <= last holds by then. With 10 entries
    // 8..9 passes and 8..10 fails; 0 and -1 pass as no link even when nCount is 0.
    return nLast < nFirst || (nFirst >= 0 && size_t(nLast) < nCount);
}

// Run this before isRising: a NaN compares false with everything, so the order test would mean
// nothing.
bool allFinite(const std::vector<double>& v)
{
    return std::all_of(v.begin(), v.end(), [](double d) { return std::isfinite(d); });
}

bool isRising(const std::vector<double>& v)
{
    // Equal neighbours pass, so entries may share a start. The binary search in findTone depends
    // on this order.
    return std::is_sorted(v.begin(), v.end());
}

template <class T>
bool sizeIs(const std::vector<T>& v, size_t n)
{
    return v.size() == n;
}

} // namespace

bool CSongDoc::hasConsistentDurations() const
{
    for (int m = 0; m < 2; ++m) {
        const double d = m_dDocDur[m];
        // The limit comes before the rounding below so that the counts fit an int. At 22050
        // samples per second it lies near 97391 s, about 27 hours; the lower pitch-sample rate is
        // covered by it too.
        if (!std::isfinite(d) || d < 0.0 || d * CSongRecording::SAMPLE_RATE >= double(INT_MAX))
            return false;
        // Uses the formulas of setDocDuration, so a stored count must match its duration exactly:
        // 2.5 s needs 250 pitch and 55125 audio samples.
        if (m_nNumSongSamples[m] != std::max(1, RND(d * CSongRecording::SONG_SAMPLES_PER_SEC)) ||
            m_nNumRecordSamples[m] != std::max(1, RND(d * CSongRecording::SAMPLE_RATE)))
            return false;
    }
    return true;
}

bool CSongDoc::isConsistent() const
{
    // The durations are checked first, so the counts compared below are known to be at least 1 and
    // convert to size_t unchanged. The size test guards the indexing by mode.
    if (!hasConsistentDurations() || m_vvRecs.size() != 2)
        return false;

    // Recordings: never an empty list, each of its mode's size (the audio's
    // held part no longer).
    for (int m = 0; m < 2; ++m) {
        const std::vector<std::unique_ptr<CSongRecording>>& vRecs = m_vvRecs[size_t(m)];
        // getRec indexes the list with this value and makes no check of its own.
        if (vRecs.empty() || m_nCurrRec[m] < 0 || size_t(m_nCurrRec[m]) >= vRecs.size())
            return false;
        for (const std::unique_ptr<CSongRecording>& pRec : vRecs) {
            if (!sizeIs(pRec->m_vSongSamples, size_t(m_nNumSongSamples[m])) ||
                pRec->getAudioLength() != m_nNumRecordSamples[m] ||
                pRec->m_pWavePool->getSize() > m_nNumRecordSamples[m])
                return false;
        }
    }
    // The mode indexes the two-element members, so any other value would read outside them.
    if (m_nPractMode != MODE_FREE && m_nPractMode != MODE_SPEC)
        return false;

    // Template values that are divided by or stepped through.
    if (!std::isfinite(m_dStdPitchFrq) || m_dStdPitchFrq <= 0.0 || !std::isfinite(m_dSpecTempo) ||
        m_dSpecTempo <= 0.0 || m_countInOffset < rational(0, 1))
        return false;
    // Starts at one whole note like calcSpecDocDuration, so even an empty voice leaves room for a
    // count-in of that length. With a longest voice of 8 an offset of 2 passes and one of 9 fails.
    double dLongestVoice = 1.0;
    for (const CMidiSampleMap& map : m_vVoiceMaps)
        dLongestVoice = std::max(dLongestVoice, map.getRhythmDur());
    if (m_countInOffset.getD() > dLongestVoice) // the count-in bars lie inside the voices
        return false;

    // Voices: parallel, at least one, values that index MIDI tables.
    const size_t nVoices = m_vVoiceNames.size();
    // Equal lengths are established before the loop below, which uses one index for several of the
    // lists. At least one voice is needed even without a template, and newDoc provides it.
    if (nVoices < 1 || !sizeIs(m_vVoiceChannel, nVoices) || !sizeIs(m_vVoiceMaps, nVoices) ||
        !sizeIs(m_vVoiceLyrics, nVoices) || !sizeIs(m_vVoiceChordDepth, nVoices) || !sizeIs(m_vVoiceInstr, nVoices) ||
        !sizeIs(m_vVoiceStaff, nVoices) || !sizeIs(m_vVoiceStaffVoice, nVoices) ||
        !sizeIs(m_vVoiceScoreTransp, nVoices) || !sizeIs(m_vVoiceTransp, nVoices) ||
        m_soundSett.getNumAccVoices() != int(nVoices))
        return false;
    for (size_t v = 0; v < nVoices; ++v) {
        if (m_vVoiceChannel[v] < 0 || m_vVoiceChannel[v] > 15 || m_vVoiceChordDepth[v] < 1 ||
            !isMidi(m_vVoiceInstr[v]) || m_vVoiceStaff[v] < 0 || m_vVoiceStaffVoice[v] < 0)
            return false;
    }
    if (m_nPractVoice < 0 || size_t(m_nPractVoice) >= nVoices)
        return false;

    // Target tones, notation and syllables with their links.
    const size_t nTones = m_vSpToneStart.size();
    // All three counts are taken up front because tones, chords and syllables refer to each other,
    // and each link is checked against the size of the list it points into.
    const size_t nChords = m_vSpChords.size();
    const size_t nSylls = m_vSyllStart.size();
    if (!sizeIs(m_vSpToneEnd, nTones) || !sizeIs(m_vSpTonePitch, nTones) || !sizeIs(m_vSpToneChordFirst, nTones) ||
        !sizeIs(m_vSpToneChordLast, nTones) || !sizeIs(m_vSpToneSyllable, nTones) ||
        !sizeIs(m_vSpToneScoreSett, nTones) || !allFinite(m_vSpToneStart) || !allFinite(m_vSpToneEnd) ||
        !isRising(m_vSpToneStart))
        return false;
    for (size_t k = 0; k < nTones; ++k) {
        // A tone may end where it starts. findTone does not return such a tone, because no t is
        // both at or after the start and before the end.
        if (m_vSpToneEnd[k] < m_vSpToneStart[k] || !isMidi(m_vSpTonePitch[k]) ||
            !isRangeLink(m_vSpToneChordFirst[k], m_vSpToneChordLast[k], nChords) ||
            !isIndexOrNone(m_vSpToneSyllable[k], nSylls))
            return false;
    }
    if (!sizeIs(m_vSpChordAccid, nChords) || !sizeIs(m_vSpChordTone, nChords) || !sizeIs(m_vSpChordStart, nChords) ||
        !allFinite(m_vSpChordStart) || !std::isfinite(m_dSpChordsDur))
        return false;
    for (size_t i = 0; i < nChords; ++i) {
        const short nAccid = m_vSpChordAccid[i];
        // NO_ACCID lies far outside -2..2 and is therefore let through separately. The tone link
        // is tested for range only; the tone need not link back to this chord.
        if ((nAccid != NO_ACCID && (nAccid < -2 || nAccid > 2)) || !isIndexOrNone(m_vSpChordTone[i], nTones))
            return false;
    }
    if (!sizeIs(m_vSyllEnd, nSylls) || !sizeIs(m_vSyllText, nSylls) || !sizeIs(m_vSyllToneFirst, nSylls) ||
        !sizeIs(m_vSyllToneLast, nSylls) || !allFinite(m_vSyllStart) || !allFinite(m_vSyllEnd) ||
        !isRising(m_vSyllStart))
        return false;
    for (size_t j = 0; j < nSylls; ++j) {
        // The reverse direction of the tones' syllable links, so the limit here is the number of
        // tones.
        if (!isRangeLink(m_vSyllToneFirst[j], m_vSyllToneLast[j], nTones))
            return false;
    }

    // Current state.
    for (int m = 0; m < 2; ++m) {
        // Only finiteness is required. An end before the start must pass, since the default area
        // of 0 to -1 means that none is marked.
        if (!std::isfinite(m_dPlayCursor[m]) || !std::isfinite(m_dPlayStart[m]) || !std::isfinite(m_dAreaStart[m]) ||
            !std::isfinite(m_dAreaEnd[m]))
            return false;
    }
    // An empty list passes, so a document without marked keys is valid.
    return std::all_of(m_vClavMarkPitches.begin(), m_vClavMarkPitches.end(), isMidi);
}
