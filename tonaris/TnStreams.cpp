/*
 * Writes one voice's share of one system as a run of units, from header and opening signature to
 * end mark. The notes are first reduced to a line of chords and rests, which is then merged by
 * time with the clef and key changes, while gaps before either are filled with rests. Inner times
 * count in units from the start of the system. The clef and key state is passed in and left
 * updated, so the systems of a voice must be built in order.
 */
#include "TnStreams.h"

#include "TnRecords.h"
#include "TnScore.h"
#include "TnVoices.h"

#include <algorithm>
#include <cstring>

namespace tn {

namespace {

struct Item
{
    int64_t nStart = 0;
    int64_t nEnd = 0;
    bool bRest = true;
    std::vector<const Note*> vNotes;
};

struct AttrItem
{
    int64_t nStart = 0;
    ClefKey state;
};

StreamUnit makeUnit(uint8_t nKind)
{
    StreamUnit u{};
    u[0] = nKind;
    return u;
}

void put16(StreamUnit& u, int nOff, uint16_t n)
{
    std::memcpy(u.data() + nOff, &n, 2);
}
void put32(StreamUnit& u, int nOff, int32_t n)
{
    std::memcpy(u.data() + nOff, &n, 4);
}

StreamUnit clefKeyUnit(const ClefKey& s)
{
    StreamUnit u = makeUnit(0x90);
    // Shifted to 0..14 so that the byte is unsigned: three flats, -3, become 4.
    u[1] = uint8_t(std::max(-7, std::min(7, s.nFifths)) + 7);
    u[3] = Records::clefCode(s.nSign, s.nOctave);
    return u;
}

void applyAttr(const AttrChange& a, ClefKey& s)
{
    if (a.bClef) {
        s.nSign = a.nClefSign;
        s.nOctave = a.nClefOctave;
    }
    if (a.bKey)
        s.nFifths = a.nFifths;
}

// Rests from a to b (system units) along the bars and their beats: each rest
// is the largest power-of-two value that starts on a multiple of itself
// within its bar and fits.
void appendRests(int64_t a, int64_t b, const std::vector<int64_t>& vBars, std::vector<StreamUnit>& vOut)
{
    // With bars at 0 and 1536, a gap from 384 to 2304 becomes 384, 768 and, in the next bar, 768.
    static const int64_t VALUES[] = {1536, 768, 384, 192, 96, 48, 24, 12, 6, 3};
    while (a < b) {
        auto it = std::upper_bound(vBars.begin(), vBars.end(), a);
        const int64_t nBarStart = it == vBars.begin() ? 0 : *(it - 1);
        const int64_t nPieceEnd = it == vBars.end() ? b : std::min(b, *it);
        // Stays in use when no listed value fits, for instance off the grid of 3 units: one rest
        // then takes the whole piece. The piece is never empty, so the loop moves on.
        int64_t nLen = nPieceEnd - a;
        for (int64_t v : VALUES) {
            if ((a - nBarStart) % v == 0 && v <= nPieceEnd - a) {
                nLen = v;
                break;
            }
        }
        StreamUnit u = makeUnit(0x80);
        put32(u, 4, int32_t(nLen));
        vOut.push_back(u);
        a += nLen;
    }
}

// Notes and rests of the voice, in time order, without overlaps.
std::vector<Item> collectItems(const Part& part, const ScoreVoice& voice, const std::vector<Frac>& vStarts, int nFirst,
                               int nEnd, int64_t nSysStart, int64_t nSysLen)
{
    std::vector<Item> vItems;
    for (int m = nFirst; m < nEnd; ++m) {
        for (const Note& note : part.vMeasures[size_t(m)].vNotes) {
            if (note.nVoice != voice.nVoice || note.bGrace || note.bCue)
                continue;
            const Frac start = vStarts[size_t(m)] + note.start;
            const int64_t s = start.toUnits() - nSysStart;
            // A note running past the system's end is cut there, and whatever has no length left
            // is dropped below.
            const int64_t e = std::min((start + note.dur).toUnits() - nSysStart, nSysLen);
            if (e <= s)
                continue;
            // Notes starting together form one chord, which keeps the end of its first note even
            // if others are longer or shorter.
            if (!note.bRest && !vItems.empty() && !vItems.back().bRest && vItems.back().nStart == s) {
                vItems.back().vNotes.push_back(&note);
                continue;
            }
            Item it;
            it.nStart = s;
            it.nEnd = e;
            it.bRest = note.bRest;
            if (!note.bRest)
                it.vNotes.push_back(&note);
            vItems.push_back(std::move(it));
        }
    }
    // Document order need not be time order; the stable sort keeps items of equal start in
    // document order.
    std::stable_sort(vItems.begin(), vItems.end(), [](const Item& a, const Item& b) { return a.nStart < b.nStart; });

    std::vector<Item> vLin;
    for (Item& it : vItems) {
        if (vLin.empty() || it.nStart >= vLin.back().nEnd) {
            vLin.push_back(std::move(it));
            continue;
        }
        Item& prev = vLin.back();
        if (it.nStart == prev.nStart && !it.bRest && !prev.bRest) {
            prev.vNotes.insert(prev.vNotes.end(), it.vNotes.begin(), it.vNotes.end());
        } else if (it.bRest) {
            // A chord from 0 to 384 and a rest from 192 to 768 leave a rest from 384 to 768; a
            // rest ending no later than prev is dropped.
            if (it.nEnd > prev.nEnd) { // only the part after the sounding chord stays
                it.nStart = prev.nEnd;
                vLin.push_back(std::move(it));
            }
        } else if (prev.nStart < it.nStart) {
            // The earlier item gives way to the later chord: one from 0 to 768 followed by a chord
            // at 384 is cut to end at 384.
            prev.nEnd = it.nStart;
            vLin.push_back(std::move(it));
        } else {
            prev = std::move(it); // a chord replaces a rest that starts with it
        }
    }
    return vLin;
}

void appendChord(const Item& it, std::vector<StreamUnit>& vOut)
{
    // All notes share the chord's length, capped to fit 16 bits.
    const uint16_t nDur = uint16_t(std::min<int64_t>(it.nEnd - it.nStart, 65535));
    bool bFirst = true;
    for (const Note* pNote : it.vNotes) {
        StreamUnit u = makeUnit(bFirst ? 0x10 : 0x20);
        u[3] = uint8_t(int8_t(std::max(-128, std::min(127, pNote->nDiatonic))));
        put16(u, 4, uint16_t((pNote->bTieStart ? 0x4000 : 0) | (pNote->bTieStop ? 0x8000 : 0)));
        put16(u, 6, nDur);
        put16(u, 8, Records::accidentalCode(pNote->nAlter));
        vOut.push_back(u);
        bFirst = false;
    }
}

} // namespace

void buildVoiceStream(const Score& score, const ScoreVoice& voice, const std::vector<Frac>& vStarts, int nFirst,
                      int nEnd, ClefKey& state, std::vector<StreamUnit>& vOut)
{
    const Part& part = score.vParts[size_t(voice.nPart)];
    const int nHome = part.vVoices[size_t(voice.nVoice)].nHomeStaff;
    const int64_t nSysStart = vStarts[size_t(nFirst)].toUnits();
    const int64_t nSysLen = vStarts[size_t(nEnd)].toUnits() - nSysStart;

    // Clef and key changes of the voice's staff: those at the very start of
    // the system make its opening signature, later ones go in between.
    auto concerns = [nHome](const AttrChange& a) { return a.nStaff == 0 || a.nStaff == nHome; };
    for (const AttrChange& a : part.vMeasures[size_t(nFirst)].vAttr)
        if (concerns(a) && a.pos.isZero())
            applyAttr(a, state);
    const ClefKey opening = state;
    std::vector<AttrItem> vAttrs;
    std::vector<int64_t> vBars;
    for (int m = nFirst; m < nEnd; ++m) {
        vBars.push_back(vStarts[size_t(m)].toUnits() - nSysStart);
        for (const AttrChange& a : part.vMeasures[size_t(m)].vAttr) {
            if (!concerns(a) || (m == nFirst && a.pos.isZero()))
                continue;
            applyAttr(a, state);
            AttrItem ai;
            ai.nStart = (vStarts[size_t(m)] + a.pos).toUnits() - nSysStart;
            ai.state = state;
            vAttrs.push_back(ai);
        }
    }

    // Byte 0 holds the staff here, not a kind, so a header is known by its place. The bytes from 4
    // on stay zero until Records::build links it to the next voice's header.
    StreamUnit header = makeUnit(uint8_t(std::min(voice.nStaff, 255)));
    header[1] = uint8_t(std::min(voice.nStaffVoice, 255));
    vOut.push_back(header);
    vOut.push_back(clefKeyUnit(opening));

    const std::vector<Item> vItems = collectItems(part, voice, vStarts, nFirst, nEnd, nSysStart, nSysLen);
    int64_t nCursor = 0;
    size_t nAttr = 0;
    for (const Item& it : vItems) {
        // A change due before or at the item's start precedes it, and a gap is split at the
        // change. One that falls within the previous chord comes right after that chord, as
        // nCursor is already past it.
        while (nAttr < vAttrs.size() && vAttrs[nAttr].nStart <= it.nStart) {
            if (vAttrs[nAttr].nStart > nCursor) {
                appendRests(nCursor, vAttrs[nAttr].nStart, vBars, vOut);
                nCursor = vAttrs[nAttr].nStart;
            }
            vOut.push_back(clefKeyUnit(vAttrs[nAttr++].state));
        }
        if (it.nStart > nCursor)
            appendRests(nCursor, it.nStart, vBars, vOut);
        if (it.bRest) {
            StreamUnit u = makeUnit(0x80);
            put32(u, 4, int32_t(it.nEnd - it.nStart));
            vOut.push_back(u);
        } else {
            appendChord(it, vOut);
        }
        nCursor = it.nEnd;
    }
    // No rests are added after the last item, so a voice without items here has just its header,
    // signatures and end mark.
    for (; nAttr < vAttrs.size(); ++nAttr)
        vOut.push_back(clefKeyUnit(vAttrs[nAttr].state));
    vOut.push_back(makeUnit(0xFF));
}

} // namespace tn
