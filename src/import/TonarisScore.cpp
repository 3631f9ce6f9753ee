// The notation and the sounding key of a score voice, read from the voice
// streams and sections of the loaded score.

#include "Tonaris.h"

#include "MusicChord.h"
#include "MusicClef.h"
#include "MusicKey.h"
#include "MusicNote.h"
#include "MusicTime.h"
#include "NumTools.h"
#include "TonarisRecord.h"
#include "Transcription.h"

#include <algorithm>

using namespace TonarisRecord;

namespace {

const int TIME_UNITS = 1536; // the library counts in 1/1536 whole notes

// Alteration of an accidental code; 0 for codes outside the table.
int alterOfCode(unsigned nCode)
{
    static const int ALTER[9] = {-2, 0, -1, 0, 0, 0, 1, 0, 2};
    // Shifts the codes 0xE154 to 0xE15C onto the indexes 0 to 8, wrapping at 16 bits: 0xE156
    // becomes 2 and yields -1, 0xE15A becomes 6 and yields 1. Any other code lands above 8.
    const unsigned n = (nCode + 0x1EAC) & 0xFFFF;
    return n <= 8 ? ALTER[n] : 0;
}

// Clef type of the low six bits of a clef code, -1 for none.
int clefTypeOfCode(unsigned nCode)
{
    switch (nCode & 0x3F) {
    case 24:
        return CMusicClef::TREBLE;
    case 17:
        return CMusicClef::ALTO;
    case 9:
        return CMusicClef::TENOR;
    case 10:
        return CMusicClef::BASS;
    default:
        return -1;
    }
}

void resetOutputs(std::vector<CMusicChord>& chords, CMusicClef* pClef, bool* pbClefFound, CMusicKey* pKey,
                  bool* pbKeyFound)
{
    // Runs before any early return of the callers, so a caller finds defaults and cleared flags,
    // never values of an earlier call.
    chords.clear();
    if (pClef)
        *pClef = CMusicClef();
    if (pbClefFound)
        *pbClefFound = false;
    if (pKey)
        *pKey = CMusicKey();
    if (pbKeyFound)
        *pbKeyFound = false;
}

void addNote(const unsigned char* pEntry, CMusicChord& chord)
{
    CMusicNote note;
    // The stored step is a signed distance from 60.
    note.m_nStep = short(CMusicNote::getValidPitch(60 + s8(pEntry, 3)));
    note.m_nAlter = short(alterOfCode(u16(pEntry, 8)));
    chord.m_notes.push_back(note);
    // Ties are kept per chord, not per note: one tied note marks the whole chord.
    const unsigned nTies = u16(pEntry, 4);
    if (nTies & 0x4000)
        chord.m_nFlags |= CMusicChord::FLAG_TIE_NEXT;
    if (nTies & 0x8000)
        chord.m_nFlags |= CMusicChord::FLAG_TIE_PREV;
}

} // namespace

// Finds the voice's stream in the system's chain by staff and voice, then decodes its entries. The
// stream's head and each entry take STREAM_UNIT bytes, and the first byte of an entry tells its
// kind. The only way out of the decoding loop is an entry of kind 0xFF, so the stream has to end
// with one. An invalid system number or a voice without a stream in this system leaves the outputs
// reset.
void CTonaris::buildSystemVoiceScore(int nSystem, int nStaff, int nVoice, std::vector<CMusicChord>& chords,
                                     CMusicClef* pClef, bool* pbClefFound, CMusicKey* pKey, bool* pbKeyFound)
{
    resetOutputs(chords, pClef, pbClefFound, pKey, pbKeyFound);
    if (!testInit() || nSystem < 0 || nSystem >= int(m_vSystems.size()))
        return;
    const unsigned char* pStream = ptr(m_vSystems[size_t(nSystem)], SYSTEM_STREAM);
    while (isRecord(pStream) && !(int(u8(pStream, 0)) == nStaff && int(u8(pStream, 1)) == nVoice))
        pStream = ptr(pStream, STREAM_NEXT);
    if (!isRecord(pStream))
        return;

    int nCurrent = -1; // the chord that further notes join
    bool bKeyTaken = false, bClefTaken = false;
    for (const unsigned char* p = pStream + STREAM_UNIT;; p += STREAM_UNIT) {
        const unsigned nKind = u8(p, 0);
        if (nKind >= 0x10 && nKind <= 0x17) {
            // This kind opens a chord and carries its first note; 384 units make 384/1536, a
            // quarter. With a duration of zero no chord is made and nCurrent stays -1, so the
            // notes that would join it are dropped too.
            const rational dur(int(u16(p, 6)), TIME_UNITS);
            nCurrent = -1;
            if (dur > rational(0, 1)) {
                chords.emplace_back();
                chords.back().setRhythmDur(dur);
                nCurrent = int(chords.size()) - 1;
                addNote(p, chords.back());
            }
        } else if (nKind >= 0x20 && nKind <= 0x27) {
            if (nCurrent >= 0)
                addNote(p, chords[size_t(nCurrent)]);
        } else if (nKind == 0x80) {
            // A rest is a chord without notes. Its duration is a 32-bit field at another offset
            // than that of a note.
            const rational dur(s32(p, 4), TIME_UNITS);
            if (dur > rational(0, 1)) {
                chords.emplace_back();
                chords.back().setRhythmDur(dur);
            }
            nCurrent = -1;
        } else if (nKind == 0x90) {
            const unsigned nKeyCode = u8(p, 1);
            // Codes 0 to 14 stand for -7 to 7 fifths, so 4 gives -3. Until the first chord a later
            // signature replaces an earlier one; after it, one is taken only if none was found
            // before.
            if (nKeyCode <= 14 && (!bKeyTaken || chords.empty())) {
                CMusicKey key(int(nKeyCode) - 7, false);
                key.limitKey();
                if (pKey)
                    *pKey = key;
                if (pbKeyFound)
                    *pbKeyFound = true;
                bKeyTaken = true;
            }
            const unsigned nClefCode = u8(p, 3);
            const int nType = clefTypeOfCode(nClefCode);
            if (nType >= 0 && (!bClefTaken || chords.empty())) {
                // The two top bits of the clef code give the octave: 0, 1 and 2 become 1, 0 and
                // -1, and 3 is held at -1. Code 88, for instance, is 64 + 24: a treble clef with
                // octave 0.
                const int nOct = std::max(-1, 1 - int(nClefCode >> 6));
                if (pClef)
                    *pClef = CMusicClef(nType, nOct);
                if (pbClefFound)
                    *pbClefFound = true;
                bClefTaken = true;
            }
        } else if (nKind == 0xFF) {
            // One note per step: the later entry of a step wins (it carries
            // the alteration the score shows last).
            for (CMusicChord& chord : chords) {
                // The first reversal puts the later entries in front for removeDupl; the second
                // turns the list back.
                std::reverse(chord.m_notes.begin(), chord.m_notes.end());
                chord.removeDupl();
                std::reverse(chord.m_notes.begin(), chord.m_notes.end());
            }
            return;
        }
    }
}

// Works in two passes: first it decodes the voice once for each system, then it walks the sections
// in order and copies the chords that lie wholly inside each one. Systems can thus be played
// repeatedly without being decoded again. Ties and triplet brackets come last, since they depend
// on the finished sequence.
void CTonaris::buildCompleteVoiceScore(int nStaff, int nVoice, const CMusicTime& time, rational offset,
                                       std::vector<CMusicChord>& chords, CMusicClef* pClef, bool* pbClefFound,
                                       CMusicKey* pKey, bool* pbKeyFound)
{
    resetOutputs(chords, pClef, pbClefFound, pKey, pbKeyFound);
    if (!testInit() || m_vSystems.empty() || m_vSections.empty())
        return;
    // Without this test an unknown voice would come back as a whole piece of rests instead of an
    // empty list.
    const bool bVoiceExists = std::any_of(m_vVoices.begin(), m_vVoices.end(), [&](const unsigned char* p) {
        return int(u8(p, VOICE_STAFF)) == nStaff && int(u8(p, VOICE_VOICE)) == nVoice;
    });
    if (!bVoiceExists)
        return;

    // Every system's chords of the voice and the start of each chord in it.
    const size_t nSystems = m_vSystems.size();
    std::vector<std::vector<CMusicChord>> vSysChords(nSystems);
    std::vector<std::vector<rational>> vSysStarts(nSystems);
    bool bClefSet = false, bKeySet = false;
    for (size_t s = 0; s < nSystems; ++s) {
        CMusicClef clef;
        CMusicKey key;
        bool bClef = false, bKey = false;
        // Local outputs are needed because each call resets what it is given; passing the caller's
        // pointers would wipe a clef or key found in an earlier system. The first system that has
        // one decides.
        buildSystemVoiceScore(int(s), nStaff, nVoice, vSysChords[s], &clef, &bClef, &key, &bKey);
        if (bClef && !bClefSet) {
            bClefSet = true;
            if (pClef)
                *pClef = clef;
            if (pbClefFound)
                *pbClefFound = true;
        }
        if (bKey && !bKeySet) {
            bKeySet = true;
            if (pKey)
                *pKey = key;
            if (pbKeyFound)
                *pbKeyFound = true;
        }
        std::vector<rational>& vStart = vSysStarts[s];
        // Holds one element more than there are chords: chord k lasts from vStart[k] to vStart[k +
        // 1], and the last element is the end of the voice in this system.
        vStart.assign(1, rational(0, 1));
        for (const CMusicChord& chord : vSysChords[s])
            vStart.push_back(vStart.back() + chord.getRhythmDur(true));
    }

    const rational zero(0, 1);
    const rational upBeat(int(u16(m_vSystems.front(), SYSTEM_UPBEAT)), TIME_UNITS);
    if (upBeat > zero)
        createRestSequenceEx(time, offset, zero, upBeat, chords);

    for (const unsigned char* pSection : m_vSections) {
        const unsigned char* pSystem = ptr(pSection, SECTION_SYSTEM);
        const auto it = std::find(m_vSystems.begin(), m_vSystems.end(), pSystem);
        // A section pointing to an unlisted system voids the chords gathered so far, while a clef
        // or key already found stays set.
        if (it == m_vSystems.end()) {
            chords.clear();
            return;
        }
        const size_t s = size_t(it - m_vSystems.begin());
        // Section limits count from the start of the piece, vStart from that of the system. With a
        // system start of 6144, a section from 7680 to 9216 becomes a = 1 and b = 2.
        const int nSysStart = s32(pSystem, SYSTEM_START);
        const rational a(s32(pSection, SECTION_START) - nSysStart, TIME_UNITS);
        const rational b(s32(pSection, SECTION_END) - nSysStart, TIME_UNITS);
        if (!(a < b))
            continue;
        const std::vector<CMusicChord>& vSys = vSysChords[s];
        const std::vector<rational>& vStart = vSysStarts[s];
        if (vSys.empty()) {
            createRestSequenceEx(time, offset, a, b, chords);
            continue;
        }
        // i: the first chord starting at or after a; j: one past the last chord ending by b
        size_t i = 0;
        while (i < vSys.size() && vStart[i] < a)
            ++i;
        size_t j = 0;
        for (size_t k = 0; k < vSys.size(); ++k)
            if (vStart[k + 1] <= b)
                j = k + 1;
        // Chords cut by a section border are replaced by rests. With four quarters from 0, a = 1/8
        // and b = 7/8, i is 1 and j is 3: the second and third are copied, with rests from 1/8 to
        // 1/4 and from 3/4 to 7/8. If no chord fits whole, the section becomes rests only.
        if (i < vSys.size() && j > 0 && i < j) {
            createRestSequenceEx(time, offset, a, vStart[i], chords);
            chords.insert(chords.end(), vSys.begin() + long(i), vSys.begin() + long(j));
            createRestSequenceEx(time, offset, vStart[j], b, chords);
        } else {
            createRestSequenceEx(time, offset, a, b, chords);
        }
    }

    // Joining sections and cutting chords can part tied neighbours, so ties are settled only on
    // the complete list.
    CMusicChord::makeConsistTies(chords);

    // Triplet brackets: a triplet chord starting off the triplet grid of the
    // bar begins a group; one ending off it closes the group.
    rational pos(0, 1);
    for (CMusicChord& chord : chords) {
        const bool bTriplet = chord.m_nFlags & CMusicChord::FLAG_TRIPLET;
        // A denominator without the factor 3 marks a place off the triplet grid. With offset 0,
        // three chords of 1/12 start at 0, 1/12 and 1/6 and end at 1/4: only the first start and
        // the last end qualify.
        if (bTriplet && (offset + pos).getQ() % 3 != 0)
            chord.m_nFlags |= CMusicChord::FLAG_TRIPLET_START;
        pos += chord.getRhythmDur(true);
        if (bTriplet && (offset + pos).getQ() % 3 != 0)
            chord.m_nFlags |= CMusicChord::FLAG_TRIPLET_END;
    }
}

void CTonaris::calcSoundingKey(CMusicKey& key)
{
    key = CMusicKey();
    if (!testInit() || m_vVoices.empty())
        return;
    std::vector<int> vStaffs, vVoices, vTransp;
    getVoices(vStaffs, vVoices, &vTransp, nullptr);

    std::vector<int> vKeyOf(m_vVoices.size(), 0);
    std::vector<bool> vHasKey(m_vVoices.size(), false);
    for (size_t v = 0; v < m_vVoices.size(); ++v) {
        std::vector<CMusicChord> chords;
        CMusicKey voiceKey;
        bool bKey = false;
        // Only the key is wanted here; the time signature and offset merely shape the rests, so
        // any values serve.
        buildCompleteVoiceScore(vStaffs[v], vVoices[v], CMusicTime(4, 4), rational(0, 1), chords, nullptr, nullptr,
                                &voiceKey, &bKey);
        vKeyOf[v] = voiceKey.m_nFifths;
        vHasKey[v] = bKey;
    }
    // A voice without a signature must not vote, since its entry in vKeyOf is only the default
    // key. Voices of kind 128 and 129 are left out as well.
    auto counts = [&](size_t v) {
        const unsigned nKind = u8(m_vVoices[v], VOICE_KIND);
        return vHasKey[v] && nKind != 128 && nKind != 129;
    };
    std::vector<int> vCandidates;
    for (size_t v = 0; v < m_vVoices.size(); ++v)
        if (counts(v) && vTransp[v] == 0)
            vCandidates.push_back(vKeyOf[v]);
    // Transposing voices are asked only when no untransposed voice gave a key. Their transposition
    // is written above sounding, so its negative leads back to the sounding key.
    if (vCandidates.empty()) {
        for (size_t v = 0; v < m_vVoices.size(); ++v) {
            if (!counts(v))
                continue;
            CMusicKey sounding(vKeyOf[v], false);
            sounding.transpose(-vTransp[v], 0);
            vCandidates.push_back(sounding.m_nFifths);
        }
    }
    if (vCandidates.empty())
        return;
    std::vector<int> vDistinct, vCounts;
    // The most frequent key wins: candidates 0, 2, 0, -1 give the distinct values -1, 0, 2 with
    // counts 1, 2, 1, so nBest is 1 and the result has 0 fifths.
    getEntryFrqs(vCandidates, vDistinct, vCounts, 0, INT_MAX);
    int nBest = 0;
    getMax(vCounts, &nBest);
    key = CMusicKey(vDistinct[size_t(nBest)], false);
}
