/*
 * Turns a parsed score into timed MIDI material: a tempo, time and key list and one track of notes
 * and lyrics per voice. perform first lays the bars out in playing order and gathers the swing
 * marks, then passes both through a shared Context to collectConductor and performVoice. A voice's
 * notes are gathered as RawNote in exact fractions, with swing, grace notes and ornaments applied.
 * joinAndClean then joins ties and rounds to the 1/1536 grid. Joining has to come before rounding,
 * because it compares times for equality.
 */
#include "TnPerformance.h"

#include "TnConfig.h"
#include "TnOptions.h"
#include "TnPlayOrder.h"
#include "TnScore.h"
#include "TnVoices.h"

#include <algorithm>
#include <map>

namespace tn {

namespace {

// Swing as a ratio nFirst : nSecond for a pair of 1/nDen notes; 2 : 1 with nDen 8 gives triplet
// eighths.
struct SwingAt
{
    Frac time;      // played time from which it holds
    int nFirst = 0; // 0: straight
    int nSecond = 0;
    int nDen = 8;
};

// A played note before ties are joined.
struct RawNote
{
    Frac start, end;
    int nKey = 60;
    int nVelocity = 80;
    bool bTieStart = false;
    bool bTieStop = false;
};

// Division that rounds down for a positive b, where C++ rounds toward zero: floorDiv(-1, 7) is
// -((1 + 6) / 7) = -1, not 0. Steps below middle C thus fall into the octave below.
int floorDiv(int a, int b)
{
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}

// MIDI key of an unaltered step counted from middle C (0 is key 60). For -1 the octave is -1 and
// the step 6, so the key is 60 - 12 + 11 = 59.
int naturalKey(int nDiatonic)
{
    static const int SEMI[7] = {0, 2, 4, 5, 7, 9, 11};
    const int nOct = floorDiv(nDiatonic, 7);
    return 60 + 12 * nOct + SEMI[nDiatonic - 7 * nOct];
}

// Alteration that the key signature gives a step (0 = C ... 6 = B).
int keyAlteration(int nFifths, int nStep)
{
    static const int SHARPS[7] = {3, 0, 4, 1, 5, 2, 6}; // F C G D A E B
    static const int FLATS[7] = {6, 2, 5, 1, 4, 0, 3};  // B E A D G C F
    // The first |nFifths| entries are the altered steps: with 2 sharps they are 3 and 0 (F and C),
    // with 1 flat it is 6 (B). Counts above 7 are treated as 7.
    for (int i = 0; i < std::min(7, std::abs(nFifths)); ++i)
        if ((nFifths > 0 ? SHARPS[i] : FLATS[i]) == nStep)
            return nFifths > 0 ? 1 : -1;
    return 0;
}

// Sounding key of the diatonic neighbour of a note (nDir +1 above, -1 below).
int neighbourKey(const Note& note, int nDir)
{
    // Sounding key minus written key is the part's transposition at this note; it is added back
    // below, since the neighbour is worked out in written pitch.
    const int nTransp = note.nSoundKey - (naturalKey(note.nDiatonic) + note.nAlter);
    const int nStep = note.nDiatonic + nDir;
    const int nMark = nDir > 0 ? note.nOrnUpperAlter : note.nOrnLowerAlter;
    // An accidental on the ornament outranks the key signature; 99 means there is none. Above an
    // untransposed E the neighbour is F, key 65, but with one sharp in the signature it is 66.
    const int nAlter = nMark != 99 ? nMark : keyAlteration(note.nKeyFifths, nStep - 7 * floorDiv(nStep, 7));
    return std::max(0, std::min(127, naturalKey(nStep) + nAlter + nTransp));
}

// Each semitone up moves the key by 7 fifths, modulo 12. The result is folded into -5..6: C major
// (0) lowered by 2 semitones gives -14, then 10, then -2, two flats.
int transposeFifths(int nFifths, int nSemitones)
{
    int r = ((nFifths + 7 * nSemitones) % 12 + 12) % 12;
    if (r > 6)
        r -= 12;
    return r;
}

// Position within a bar moved by swing: the second note of each swung pair
// starts later, at first/(first + second) of the pair.
Frac swingPos(const Frac& rel, const SwingAt& sw)
{
    if (sw.nFirst <= 0 || sw.nSecond <= 0)
        return rel;
    const Frac pair(2, sw.nDen);
    const Frac q = rel * Frac(pair.den, pair.num);
    const int64_t nWhole = q.num / q.den;
    const Frac off = rel - pair * Frac(nWhole);
    // Just the exact middle of a pair moves; other positions, such as sixteenths, stay put. With 2
    // : 1 on eighths the pair is 1/4 long, so 1/8 becomes 1/4 * 2/3 = 1/6.
    if (off != pair * Frac(1, 2))
        return rel;
    return pair * Frac(nWhole) + pair * Frac(sw.nFirst, sw.nFirst + sw.nSecond);
}

// The last mark at or before t; v must be sorted by time, because the search stops at the first
// later mark.
SwingAt swingAt(const std::vector<SwingAt>& v, const Frac& t)
{
    SwingAt at; // straight until the first swing mark
    for (const SwingAt& s : v) {
        if (t < s.time)
            break;
        at = s;
    }
    return at;
}

// The lyric of a note for a pass through a repeat: the pass's lyric line
// when the part has that many lines, else the first line.
const Lyric* pickLyric(const Note& note, const Part& part, int nPass)
{
    if (note.vLyrics.empty() || part.vLyricLines.empty())
        return nullptr;
    const QString& sLine =
        size_t(nPass - 1) < part.vLyricLines.size() ? part.vLyricLines[size_t(nPass - 1)] : part.vLyricLines.front();
    // A note without the chosen line gets no lyric at all, rather than a syllable of another
    // verse.
    for (const Lyric& l : note.vLyrics)
        if (l.sNumber == sLine)
            return &l;
    return nullptr;
}

// Ornament notes in place of one note; false when the note is too short.
bool expandOrnament(const Note& note, const Frac& s, const Frac& e, int nVel, const Frac& len,
                    std::vector<RawNote>& vOut)
{
    const int nMain = note.nSoundKey;
    std::vector<int> vKeys;
    switch (note.ornament) {
    case ORN_TRILL: {
        // Whole ornament notes that fit, rounded down: a quarter with 1/32 notes gives 8. They
        // alternate from the main note upwards.
        const int64_t n = ((e - s) * Frac(len.den, len.num)).num / ((e - s) * Frac(len.den, len.num)).den;
        for (int64_t i = 0; i < n && i < 4096; ++i)
            vKeys.push_back(i % 2 ? neighbourKey(note, 1) : nMain);
        break;
    }
    case ORN_MORDENT:
        vKeys = {nMain, neighbourKey(note, -1), nMain};
        break;
    case ORN_INV_MORDENT:
        vKeys = {nMain, neighbourKey(note, 1), nMain};
        break;
    case ORN_TURN:
        vKeys = {neighbourKey(note, 1), nMain, neighbourKey(note, -1), nMain};
        break;
    case ORN_INV_TURN:
        vKeys = {neighbourKey(note, -1), nMain, neighbourKey(note, 1), nMain};
        break;
    default:
        return false;
    }
    // Nothing has been added to vOut yet, so on false the caller can play the plain note. With
    // 1/32 notes a mordent needs 3/32 and a turn 4/32.
    if (vKeys.size() < 2 || e - s < len * Frac(int64_t(vKeys.size())))
        return false;
    for (size_t i = 0; i < vKeys.size(); ++i) {
        RawNote r;
        r.start = s + len * Frac(int64_t(i));
        // The last note lasts to the end of the written note, taking up whatever the equal steps
        // leave over.
        r.end = i + 1 == vKeys.size() ? e : r.start + len;
        r.nKey = vKeys[i];
        r.nVelocity = nVel;
        vOut.push_back(r);
    }
    return true;
}

// Tied notes joined into one; overlapping notes of one key cut.
std::vector<PerfNote> joinAndClean(std::vector<RawNote>& vRaw, int64_t nShift)
{
    // Both passes below need rising start times; the stable sort keeps notes with equal starts in
    // the order they were added.
    std::stable_sort(vRaw.begin(), vRaw.end(), [](const RawNote& a, const RawNote& b) { return a.start < b.start; });
    std::vector<RawNote> vJoined;
    std::map<int, size_t> mapOpen; // key -> joined note waiting for its tied continuation
    for (const RawNote& r : vRaw) {
        auto it = mapOpen.find(r.nKey);
        // A continuation lengthens the held note instead of striking again, provided it starts
        // exactly where that note ends. Across a jump or a gap the times differ and the note is
        // struck anew.
        if (r.bTieStop && it != mapOpen.end() && vJoined[it->second].end == r.start) {
            RawNote& held = vJoined[it->second];
            held.end = r.end;
            // A note that both ends and starts a tie leaves the entry open, so chains over several
            // bars become one note.
            if (!r.bTieStart)
                mapOpen.erase(it);
            continue;
        }
        vJoined.push_back(r);
        if (r.bTieStart)
            mapOpen[r.nKey] = vJoined.size() - 1;
        else if (it != mapOpen.end())
            mapOpen.erase(it);
    }
    std::vector<PerfNote> vNotes;
    std::map<int, size_t> mapLast;
    for (const RawNote& r : vJoined) {
        PerfNote n;
        n.nStart = r.start.toUnits() + nShift;
        n.nEnd = r.end.toUnits() + nShift;
        n.nKey = r.nKey;
        n.nVelocity = r.nVelocity;
        if (n.nEnd <= n.nStart)
            continue;
        auto it = mapLast.find(n.nKey);
        // One key cannot sound twice on a channel, so the earlier note is cut where the later one
        // starts: 0..384 followed by a start at 192 becomes 0..192.
        if (it != mapLast.end() && vNotes[it->second].nEnd > n.nStart)
            vNotes[it->second].nEnd = n.nStart;
        mapLast[n.nKey] = vNotes.size();
        vNotes.push_back(n);
    }
    // Two notes of one key with the same start leave the earlier one with no length; it goes here.
    // Erasing inside the loop would upset the indices in mapLast.
    vNotes.erase(std::remove_if(vNotes.begin(), vNotes.end(), [](const PerfNote& n) { return n.nEnd <= n.nStart; }),
                 vNotes.end());
    return vNotes;
}

// What the passes over the score share. It holds references, so the objects that perform gives it
// must outlive it. vPlayStart runs parallel to vOrder, and nUpBeat, in 1/1536 units, is added to
// rounded times.
struct Context
{
    const Score& score;
    const std::vector<Played>& vOrder;
    const std::vector<Frac>& vPlayStart;
    const std::vector<SwingAt>& vSwing;
    const Config& config;
    unsigned nOptions;
    int64_t nUpBeat;
};

// Walks the bars in playing order, so a repeated bar is performed again each time. The current
// velocity and the waiting grace notes live outside the bar loop and carry over from bar to bar.
PerfTrack performVoice(const Context& c, const ScoreVoice& sv)
{
    const Part& part = c.score.vParts[size_t(sv.nPart)];
    const bool bDynamics = c.nOptions & OPT_DYNAMICS;
    const bool bOrnaments = c.nOptions & OPT_ORNAMENTS;
    const bool bSwing = c.nOptions & OPT_SPECIAL_RHYTHMS;
    PerfTrack track;
    track.sName = part.sName.simplified();
    track.nProgram = part.nProgram >= 0 ? part.nProgram : c.config.m_nDefaultProgram;
    track.nVolume = part.nVolume >= 0 ? part.nVolume : c.config.m_nDefaultVolume;
    track.nPan = part.nPan >= 0 ? part.nPan : c.config.m_nDefaultPan;

    std::vector<RawNote> vRaw;
    std::vector<const Note*> vGraces; // grace notes waiting for their main note
    int nVelocity = c.config.m_nStartVelocity;
    const Frac ornLen(1, c.config.m_nOrnamentValue);
    for (size_t k = 0; k < c.vOrder.size(); ++k) {
        const PartMeasure& pm = part.vMeasures[size_t(c.vOrder[k].nMeasure)];
        const Frac base = c.vPlayStart[k];
        // Looked up at the start of the bar and kept for the whole of it; a swing mark inside a
        // bar takes effect with the next one.
        const SwingAt sw = bSwing ? swingAt(c.vSwing, base) : SwingAt();
        std::vector<const Note*> vNotes;
        for (const Note& note : pm.vNotes)
            if (note.nVoice == sv.nVoice && !note.bCue)
                vNotes.push_back(&note);
        std::stable_sort(vNotes.begin(), vNotes.end(),
                         [](const Note* a, const Note* b) { return a->start < b->start; });
        size_t nEv = 0;
        for (const Note* pNote : vNotes) {
            const Note& note = *pNote;
            // A mark at the same position as the note already counts for it. The cursor moves
            // forward without going back, which relies on events in rising position.
            for (; nEv < pm.vEvents.size() && pm.vEvents[nEv].pos <= note.start; ++nEv) {
                const Event& e = pm.vEvents[nEv];
                if (e.kind == EV_DYNAMICS)
                    nVelocity =
                        e.sMark.isEmpty() ? c.config.velocityOfPercent(e.dValue) : c.config.velocityOfMark(e.sMark);
            }
            // A rest drops the waiting grace notes, as there is no main note for them to lean on.
            if (note.bRest) {
                vGraces.clear();
                continue;
            }
            if (note.bGrace) {
                if (bOrnaments)
                    vGraces.push_back(&note);
                continue;
            }
            // With dynamics on, a percentage on the note itself outranks the running velocity, and
            // leaves it unchanged for the notes after it.
            const int nVel = !bDynamics
                                 ? c.config.m_nPlainVelocity
                                 : (note.nDynamics >= 0 ? c.config.velocityOfPercent(note.nDynamics) : nVelocity);
            Frac s = base + swingPos(note.start, sw);
            // The end goes through swingPos just like a start, so a note still ends exactly where
            // the next one begins and ties can be matched.
            const Frac e = base + swingPos(note.start + note.dur, sw);
            if (e <= s)
                continue;
            if (const Lyric* pLyric = pickLyric(note, part, c.vOrder[k].nPass)) {
                PerfText t;
                t.nTime = s.toUnits() + c.nUpBeat;
                t.sText = pLyric->sText +
                          (pLyric->bHyphen ? QStringLiteral("-") : (pLyric->bExtend ? QStringLiteral("_") : QString()));
                // One syllable per moment, so the notes of a chord do not repeat it. The time was
                // taken before grace notes push the main note back.
                if (track.vLyrics.empty() || track.vLyrics.back().nTime != t.nTime)
                    track.vLyrics.push_back(t);
            }
            if (!vGraces.empty() && !note.bChord) {
                int nGroups = 0;
                // Grace notes that form a chord share one time slot, so just the first of each
                // chord is counted.
                for (const Note* g : vGraces)
                    nGroups += g->bChord ? 0 : 1;
                nGroups = std::max(1, nGroups);
                Frac g(1, c.config.m_nGraceValue);
                // Grace notes take at most half of the main note. Three of 1/32 before an eighth
                // would need 3/32, more than 1/16, so each shrinks to 1/8 * 1/6 = 1/48 and
                // together they fill 1/16.
                if (g * Frac(2 * nGroups) > e - s)
                    g = (e - s) * Frac(1, 2 * nGroups);
                // Starts one slot early, because the first grace note moves gs forward before it
                // is placed.
                Frac gs = s - g;
                for (const Note* pGrace : vGraces) {
                    if (!pGrace->bChord)
                        gs += g;
                    RawNote r;
                    r.start = gs;
                    r.end = gs + g;
                    r.nKey = pGrace->nSoundKey;
                    r.nVelocity = nVel;
                    vRaw.push_back(r);
                }
                // The grace notes sound on the beat and the main note gives up their time; an
                // ornament below then has to fit into what remains.
                s = s + g * Frac(nGroups);
                vGraces.clear();
            }
            if (bOrnaments && note.ornament != ORN_NONE && expandOrnament(note, s, e, nVel, ornLen, vRaw))
                continue;
            RawNote r;
            r.start = s;
            r.end = e;
            r.nKey = note.nSoundKey;
            r.nVelocity = nVel;
            r.bTieStart = note.bTieStart;
            r.bTieStop = note.bTieStop;
            vRaw.push_back(r);
        }
        // Marks after the bar's last note still have to be taken in, since they set the velocity
        // the next bar starts with.
        for (; nEv < pm.vEvents.size(); ++nEv) {
            const Event& e = pm.vEvents[nEv];
            if (e.kind == EV_DYNAMICS)
                nVelocity = e.sMark.isEmpty() ? c.config.velocityOfPercent(e.dValue) : c.config.velocityOfMark(e.sMark);
        }
    }
    track.vNotes = joinAndClean(vRaw, c.nUpBeat);
    return track;
}

void collectConductor(const Context& c, Performance& perf)
{
    // Time zero stays at 0 while later times move by the upbeat, so the opening settings stand at
    // the very start of the file. With an upbeat of 1152, a position of 1/4 lands on 384 + 1152 =
    // 1536.
    auto tick = [&](const Frac& t) { return t.isZero() ? 0 : t.toUnits() + c.nUpBeat; };
    std::vector<PerfTempo> vTempi;
    for (size_t k = 0; k < c.vOrder.size(); ++k) {
        const int m = c.vOrder[k].nMeasure;
        for (const Part& part : c.score.vParts)
            for (const Event& e : part.vMeasures[size_t(m)].vEvents)
                if (e.kind == EV_TEMPO)
                    vTempi.push_back({tick(c.vPlayStart[k] + e.pos), e.dValue});
        const Measure& meas = c.score.vMeasures[size_t(m)];
        // A MIDI file stores the denominator as a power of two and the numerator in one byte. The
        // bit test tells them apart: 8 & 7 is 0, but 6 & 5 is 4. Other signatures are passed over
        // and the previous one stays in force.
        const bool bPow2 = meas.nTimeDen > 0 && meas.nTimeDen <= 64 && (meas.nTimeDen & (meas.nTimeDen - 1)) == 0;
        if (bPow2 && meas.nTimeNum <= 255 &&
            (perf.vTimes.empty() || perf.vTimes.back().nNum != meas.nTimeNum ||
             perf.vTimes.back().nDen != meas.nTimeDen))
            perf.vTimes.push_back({tick(c.vPlayStart[k]), meas.nTimeNum, meas.nTimeDen});
        if (!c.score.vParts.empty()) {
            const Part& first = c.score.vParts.front();
            for (const AttrChange& a : first.vMeasures[size_t(m)].vAttr) {
                if (!a.bKey || a.nStaff > 1)
                    continue;
                // The written key of the first part is brought to sounding pitch, to agree with
                // the sounding keys of the notes.
                const int nFifths = transposeFifths(a.nFifths, first.nTransp);
                const int64_t t = tick(c.vPlayStart[k] + a.pos);
                if (perf.vKeys.empty() || perf.vKeys.back().nFifths != nFifths)
                    perf.vKeys.push_back({t, nFifths, t == 0 && c.score.bFirstMinor});
            }
        }
    }
    // Marks were gathered part by part within each bar and so may be out of order; the stable sort
    // lets the earlier part win at equal times.
    std::stable_sort(vTempi.begin(), vTempi.end(),
                     [](const PerfTempo& a, const PerfTempo& b) { return a.nTime < b.nTime; });
    if (c.nOptions & OPT_NO_TEMPO_CHANGES) {
        if (vTempi.size() > 1)
            vTempi.resize(1);
        if (!vTempi.empty())
            vTempi.front().nTime = 0;
    }
    // Without a tempo at time 0 the default tempo holds until the first mark.
    if (vTempi.empty() || vTempi.front().nTime > 0)
        vTempi.insert(vTempi.begin(), {0, c.config.m_dDefaultTempo});
    // Drops a mark at the same time as the last kept one or with the same tempo: 120 at 0, 120 at
    // 384 and 90 at 768 leave the first and the third.
    for (const PerfTempo& t : vTempi)
        if (perf.vTempi.empty() ||
            (perf.vTempi.back().nTime != t.nTime && perf.vTempi.back().dQuarterPerMin != t.dQuarterPerMin))
            perf.vTempi.push_back(t);
    if (perf.vKeys.empty() || perf.vKeys.front().nTime != 0)
        perf.vKeys.insert(perf.vKeys.begin(), {0, 0, false});
    if (perf.vTimes.empty())
        perf.vTimes.push_back({0, 4, 4});
}

} // namespace

Performance perform(const Score& score, const std::vector<Played>& vOrder, const std::vector<ScoreVoice>& vVoices,
                    int64_t nUpBeat, const Config& config, unsigned nOptions)
{
    Performance perf;
    perf.sTitle = score.sTitle.simplified();
    // Running sum of bar lengths, with one entry more than there are bars for the end of the last:
    // two bars of 4/4 give 0, 1, 2.
    std::vector<Frac> vPlayStart(vOrder.size() + 1);
    for (size_t k = 0; k < vOrder.size(); ++k)
        vPlayStart[k + 1] = vPlayStart[k] + score.vMeasures[size_t(vOrder[k].nMeasure)].len;

    std::vector<SwingAt> vSwing;
    // Marks of every part go into one list, so a swing mark in one part swings all voices.
    for (size_t k = 0; k < vOrder.size(); ++k)
        for (const Part& part : score.vParts)
            for (const Event& e : part.vMeasures[size_t(vOrder[k].nMeasure)].vEvents)
                if (e.kind == EV_SWING)
                    vSwing.push_back({vPlayStart[k] + e.pos, e.nSwingFirst, e.nSwingSecond, e.nSwingDen});
    std::stable_sort(vSwing.begin(), vSwing.end(), [](const SwingAt& a, const SwingAt& b) { return a.time < b.time; });

    const Context c{score, vOrder, vPlayStart, vSwing, config, nOptions, nUpBeat};
    collectConductor(c, perf);
    int nMelodic = 0;
    for (const ScoreVoice& sv : vVoices) {
        // Track number 255 ends the loop: this voice and those after it get no MIDI track.
        if (sv.nTrack == 255)
            break;
        PerfTrack track = performVoice(c, sv);
        if (sv.bPercussion) {
            track.nChannel = 9;
        } else {
            // Channel 9, counted from 0, is the General MIDI percussion channel, so melodic voices
            // step over it: n = 8 gives channel 8, n = 9 gives 10. The sixteenth melodic voice
            // starts again at channel 0 and shares it.
            const int n = nMelodic++ % 15;
            track.nChannel = n < 9 ? n : n + 1;
        }
        perf.vTracks.push_back(std::move(track));
    }
    return perf;
}

} // namespace tn
