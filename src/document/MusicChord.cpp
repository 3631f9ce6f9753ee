/*
 * Translates between exact durations and a notation of note value, dot and triplet flag, and also
 * transposes chords, sorts notes, repairs ties and stores a chord. setRhythmDur picks the nearest
 * notation and keeps the exact duration beside it when the two differ; getRhythmDur can return
 * either. Duration and tie marks share m_nFlags, so setRhythmDur and makeConsistTies change only
 * their own bits.
 */
#include "MusicChord.h"

#include "Archive.h"
#include "MusicKey.h"
#include "MusicReadCheck.h"
#include "NumTools.h"

#include <cmath>
#include <utility>

namespace {

bool isValidValue(int nValue)
{
    // The range test keeps out 0, which would become the denominator of the duration in
    // getRhythmDur.
    return nValue >= 1 && nValue <= 32 && testIntPot(2, nValue);
}

} // namespace

rational CMusicChord::getRhythmDur(bool bUseExplicit) const
{
    if (bUseExplicit && (m_nFlags & FLAG_EXPLICIT))
        return m_explicitDur;
    rational dur(1, m_nValue);
    if (m_nFlags & FLAG_DOT)
        dur *= rational(3, 2);
    if (m_nFlags & FLAG_TRIPLET)
        dur *= rational(2, 3);
    return dur;
}

void CMusicChord::setRhythmDur(rational dur)
{
    m_nFlags &= ~(FLAG_DOT | FLAG_TRIPLET | FLAG_EXPLICIT);
    rational target = dur;
    // A denominator divisible by 3 means a triplet: 1/6 becomes the target 1/4 and is stored as
    // value 4 with the triplet flag.
    if (dur.getQ() % 3 == 0) {
        target = dur * rational(3, 2);
        m_nFlags |= FLAG_TRIPLET;
    }
    const double dTarget = target.getD();
    // Plain values first; a later candidate must be strictly nearer.
    rational best(1, 1);
    int nBestValue = 1;
    bool bBestDotted = false;
    double dBestDist = std::fabs(best.getD() - dTarget);
    auto tryCandidate = [&](rational cand, int nValue, bool bDotted) {
        const double dDist = std::fabs(cand.getD() - dTarget);
        if (dDist < dBestDist) {
            dBestDist = dDist;
            best = cand;
            nBestValue = nValue;
            bBestDotted = bDotted;
        }
    };
    for (int nValue = 2; nValue <= 32; nValue *= 2)
        tryCandidate(rational(1, nValue), nValue, false);
    // A dot on a triplet would cancel it, 3/2 x 2/3 = 1, so only plain values are tried there.
    if (!(m_nFlags & FLAG_TRIPLET))
        for (int nValue = 1; nValue <= 32; nValue *= 2)
            tryCandidate(rational(3, 2 * nValue), nValue, true);
    m_nValue = static_cast<short>(nBestValue);
    if (bBestDotted)
        m_nFlags |= FLAG_DOT;
    // For 5/8, the candidates 1/2 and 3/4 are equally near; 1/2 was tried first and stays, and the
    // exact 5/8 is kept with FLAG_EXPLICIT.
    if (best != target) {
        m_explicitDur = dur;
        m_nFlags |= FLAG_EXPLICIT;
    }
}

void CMusicChord::removeDupl()
{
    std::vector<CMusicNote> kept;
    kept.reserve(m_notes.size());
    for (const CMusicNote& note : m_notes) {
        bool bRepeat = false;
        // Only m_nStep counts: of two notes that differ just in m_nAlter, the first stays.
        for (const CMusicNote& k : kept)
            bRepeat = bRepeat || k.m_nStep == note.m_nStep;
        if (!bRepeat)
            kept.push_back(note);
    }
    m_notes.swap(kept);
}

void CMusicChord::transpose(const CMusicKey& key, int nSemi, CMusicKey& newKey, std::vector<CMusicChord>* pChords,
                            int nDir)
{
    newKey = key;
    newKey.transpose(nSemi, nDir);
    if (!pChords || (nSemi == 0 && newKey.m_nFifths == key.m_nFifths))
        return;
    const int nDeltaFifths = newKey.m_nFifths - key.m_nFifths;
    // Two more fifths with nSemi 2 give nOct = 12 / 12 = 1 and a step shift of 8 - 7 = 1; the same
    // shift applies to every note.
    const int nOct = RND((7 * nDeltaFifths - nSemi) / 12.0);
    const int nStepShift = 4 * nDeltaFifths - 7 * nOct;
    for (CMusicChord& chord : *pChords) {
        for (CMusicNote& note : chord.m_notes) {
            const int nMidi = note.getMidiNr() + nSemi;
            // The unaltered note on the new step serves as the reference: its distance to the
            // wanted pitch becomes the alteration.
            CMusicNote plain(static_cast<short>(note.m_nStep + nStepShift), 0, 0);
            note.m_nStep = plain.m_nStep;
            note.m_nAlter = static_cast<short>(nMidi - plain.getMidiNr());
            note.makeValidAlter();
        }
        chord.removeDupl();
    }
}

void CMusicChord::sortNotesMidiPitch(std::vector<CMusicNote>& notes, bool bDescending)
{
    const size_t n = notes.size();
    for (size_t i = 0; i < n; i++)
        for (size_t j = i + 1; j < n; j++) {
            const int a = notes[i].getMidiNr(), b = notes[j].getMidiNr();
            if (bDescending ? b > a : b <= a)
                std::swap(notes[i], notes[j]);
        }
}

void CMusicChord::makeConsistTies(std::vector<CMusicChord>& chords)
{
    const int n = static_cast<int>(chords.size());
    for (CMusicChord& c : chords)
        if (c.isRest())
            c.m_nFlags &= ~(FLAG_TIE_NEXT | FLAG_TIE_PREV);
    // FLAG_TIE_NEXT decides: it sets the matching mark on the following chord. The last loop then
    // clears marks that lack a partner, such as a tie into a rest.
    for (int i = 0; i + 1 < n; i++)
        if ((chords[i].m_nFlags & FLAG_TIE_NEXT) && !chords[i + 1].isRest())
            chords[i + 1].m_nFlags |= FLAG_TIE_PREV;
    for (int i = 0; i < n; i++) {
        int& nFlags = chords[i].m_nFlags;
        if ((nFlags & FLAG_TIE_NEXT) && (i == n - 1 || !(chords[i + 1].m_nFlags & FLAG_TIE_PREV)))
            nFlags &= ~FLAG_TIE_NEXT;
        if ((nFlags & FLAG_TIE_PREV) && (i == 0 || !(chords[i - 1].m_nFlags & FLAG_TIE_NEXT)))
            nFlags &= ~FLAG_TIE_PREV;
    }
}

void CMusicChord::serialize(CArchive& ar)
{
    if (!ar.isStoring())
        *this = CMusicChord();
    unsigned char nVersion = 1;
    serBYTE(ar, nVersion);
    serShort_as8(ar, m_nValue);
    serInt32(ar, m_nFlags);
    if (m_nFlags & FLAG_EXPLICIT)
        m_explicitDur.serialize(ar);
    short nCount = static_cast<short>(m_notes.size());
    serShort16(ar, nCount);
    if (!ar.isStoring()) {
        // These tests run before the notes are allocated, so a damaged count is not used as a
        // size.
        if (nCount < 0 || !isValidValue(m_nValue) || ((m_nFlags & FLAG_EXPLICIT) && m_explicitDur.getQ() <= 0) ||
            !ar.canLoadCount(nCount, CMusicNote::MIN_STORED_BYTES)) {
            markReadCorrupt(ar);
            *this = CMusicChord();
            return;
        }
        m_notes.assign(static_cast<size_t>(nCount), CMusicNote());
    }
    for (CMusicNote& note : m_notes)
        note.serialize(ar);
}
