// Writing quantised tones as chords and rests along the bar lines.
#include "Transcription.h"

#include "Alteration.h"
#include "Err.h"
#include "MusicKey.h"
#include "MusicTime.h"
#include "QuantSettings.h"
#include "TranscriptionTools.h"

#include <algorithm>

using namespace transcr;

namespace {

// Also serves as the "nothing fits" mark in createChordSequence, which works because no candidate
// length is zero.
const rational ZERO(0, 1);
const rational HALF(1, 2);
const rational SHORTEST(1, 32); // the shortest value the music font writes

// The note value of a duration 1/2^k (1..32), else 0.
int binaryValue(rational d)
{
    // Relies on the fraction being reduced: 2/8 arrives as 1/4 and gives 4, while 3/8 has
    // numerator 3 and gives 0.
    if (d.getP() != 1 || d.getQ() > 32 || !testIntPot(2, d.getQ()))
        return 0;
    return d.getQ();
}

// A chord or rest whose duration cannot be written as value, dot and triplet
// keeps it as explicit duration, so the sequence still adds up.
CMusicChord makePiece(const std::vector<CMusicNote>& notes, rational d)
{
    // An empty note list makes the piece a rest, which is how the rest functions use it.
    CMusicChord piece;
    piece.m_notes = notes;
    piece.setRhythmDur(d);
    return piece;
}

} // namespace

// Greedy split: each step takes the longest plain value that ends within the gap and the bar and
// starts on a multiple of itself counted from the bar line. In a 4/4 bar without up-beat, the gap
// 1/8 to 1 becomes 1/8, 1/4, 1/2, so the rests grow with the beat. An empty or reversed gap writes
// nothing, which createChords relies on when one tone follows another directly.
void createRestSequence(const CMusicTime& time, rational offset, rational from, rational to,
                        std::vector<CMusicChord>& chords)
{
    const rational bar = time.getRhythmDur();
    while (from < to) {
        const rational barStart = barStartAt(from, offset, bar);
        const rational barEnd = barStart + bar;
        rational d(1, 1);
        // Testing the end from + d for being a multiple of d is the same as testing the start,
        // since the two differ by exactly d.
        while (d >= SHORTEST && (from + d > to || from + d > barEnd || !isWholeMultiple(from + d - barStart, d)))
            d *= HALF;
        if (d < SHORTEST) {
            // Off the binary raster of the bar: a rest up to the next 1/32 of
            // the bar (or to the end), with its duration kept exactly.
            const rational pos = from - barStart;
            // The + 1 applies even when pos already lies on the raster, so d stays positive and
            // the loop advances. From pos 1/12, which is 2.67 thirty-seconds, next is 3/32 and d
            // is 1/96; after that the plain values fit again.
            rational next = rational(static_cast<int>((pos / SHORTEST).getD()) + 1, 1) * SHORTEST;
            d = std::min(std::min(next - pos, to - from), barEnd - from);
            chords.push_back(makePiece({}, d));
        } else {
            CMusicChord rest;
            // Here d is 1/2^k, so its denominator is the note value: 1/8 gives 8.
            rest.m_nValue = static_cast<short>(d.getQ());
            chords.push_back(rest);
        }
        from += d;
    }
}

// Writes one sounding duration as one or more pieces carrying the same notes. Triplet lengths
// become a single piece; other lengths are cut at bar lines and into writable values, with ties
// between the pieces. In 4/4 without up-beat, 3/4 to 5/4 becomes two tied quarters, one on each
// side of the bar line.
void createChordSequence(const CMusicTime& time, rational offset, rational from, rational to, const CMusicChord& chord,
                         std::vector<CMusicChord>& chords)
{
    if (to <= from)
        return;
    const rational dur = to - from;
    if (isTripletPos(dur)) {
        // A triplet note lasts 2/3 of its written value, so 3/2 recovers that value: 1/12 becomes
        // 1/8 and is written as 8. A length such as 5/12 becomes 5/8, which is no single value,
        // and keeps its exact duration instead.
        const int nValue = binaryValue(dur * rational(3, 2));
        CMusicChord piece;
        piece.m_notes = chord.m_notes;
        if (nValue > 0) {
            piece.m_nValue = static_cast<short>(nValue);
            piece.m_nFlags = CMusicChord::FLAG_TRIPLET;
        } else {
            piece = makePiece(chord.m_notes, dur);
        }
        chords.push_back(piece);
        return;
    }
    // Candidates from the dotted whole down to the thirty-second.
    static const rational CANDIDATES[] = {rational(3, 2),  rational(1, 1),  rational(3, 4),  rational(1, 2),
                                          rational(3, 8),  rational(1, 4),  rational(3, 16), rational(1, 8),
                                          rational(3, 32), rational(1, 16), rational(1, 32)};
    const rational bar = time.getRhythmDur();
    // The vector may already hold earlier tones. This index keeps the first piece of this call
    // from being tied to them.
    const size_t nFirst = chords.size();
    while (from < to) {
        const rational barEnd = barStartAt(from, offset, bar) + bar;
        const rational limit = std::min(to, barEnd);
        CMusicChord piece;
        piece.m_notes = chord.m_notes;
        rational d = ZERO;
        // The table descends, so the first candidate that fits is the longest. A length of 5/8
        // inside one bar gives 1/2, then 1/8.
        for (const rational& cand : CANDIDATES) {
            if (from + cand <= limit) {
                d = cand;
                break;
            }
        }
        if (d == ZERO) {
            // Shorter than a thirty-second: one piece with its exact duration.
            d = limit - from;
            piece = makePiece(chord.m_notes, d);
        } else {
            // Only the dotted candidates have numerator 3; 3/8 gives 8 / 2 = 4, a dotted quarter.
            const bool bDotted = d.getP() == 3;
            piece.m_nValue = static_cast<short>(bDotted ? d.getQ() / 2 : d.getQ()); // 3/(2v) is v dotted
            piece.m_nFlags = bDotted ? CMusicChord::FLAG_DOT : 0;
        }
        // Done after the piece is complete, so a piece with an exact duration is tied too. Both
        // ends of the tie must be flagged.
        if (chords.size() > nFirst) {
            piece.m_nFlags |= CMusicChord::FLAG_TIE_PREV;
            chords.back().m_nFlags |= CMusicChord::FLAG_TIE_NEXT;
        }
        chords.push_back(piece);
        from += d;
    }
}

void createRestSequenceEx(const CMusicTime& time, rational offset, rational from, rational to,
                          std::vector<CMusicChord>& chords)
{
    if (from >= to)
        return;
    // Rounds the start up and the end down to the 1/32 raster. From 1/24 to 1/4, a is 1/16: an
    // exact piece of 1/48 leads, and plain rests cover the remainder.
    const rational a = rational(static_cast<int>(std::ceil((from / SHORTEST).getD())), 1) * SHORTEST;
    const rational b = rational(static_cast<int>(std::floor((to / SHORTEST).getD())), 1) * SHORTEST;
    // Happens when the whole gap lies between two neighbouring raster points, such as 1/96 to
    // 1/48. With a equal to b, the code below writes just the two edge pieces.
    if (a > b) {
        chords.push_back(makePiece({}, to - from));
        return;
    }
    if (from < a)
        chords.push_back(makePiece({}, a - from));
    createRestSequence(time, offset, a, b, chords);
    if (b < to)
        chords.push_back(makePiece({}, to - b));
}

void createChords(const std::vector<rational>& qStart, const std::vector<rational>& qEnd,
                  const std::vector<int>& midiPitch, const std::vector<CToneScoreSettings>* pToneSettings,
                  const CMusicTime& time, rational offset, const CMusicKey& key, const CAlteration& alteration,
                  std::vector<CMusicChord>& chords)
{
    const size_t n = qStart.size();
    if (qEnd.size() != n || midiPitch.size() != n || (pToneSettings && pToneSettings->size() != n))
        ERR("createChords - Invalid vector sizes");
    const rational bar = time.getRhythmDur();
    if (offset < ZERO || offset >= bar)
        ERR("createChords - Invalid time upbeat");

    std::vector<int> keyAlter;
    key.getAlterTab(keyAlter);
    // Notation tables by spelling -1 (flats), 0 (the preference), +1 (sharps).
    CAlteration flats, sharps;
    // Built once for all tones, as the spelling of a tone merely selects one of the three tables.
    flats.setAllFlat();
    sharps.setAllSharp();
    std::vector<int> steps[3], alters[3];
    flats.getNotationTab(steps[0], alters[0]);
    alteration.getNotationTab(steps[1], alters[1]);
    sharps.getNotationTab(steps[2], alters[2]);

    chords.clear();
    rational p = ZERO;
    size_t i = 0;
    while (i < n) {
        // Fills the gap since the previous chord's end; p starts at rhythm time 0, so the chord
        // list covers the time from there without holes.
        createRestSequence(time, offset, p, qStart[i], chords);
        CMusicChord chord;
        size_t j = i;
        for (; j < n && qStart[j] == qStart[i]; j++) {
            // Clamped to -1..1 so that the table index t stays within 0..2 whatever the setting
            // holds.
            const int nSpelling = pToneSettings ? std::max(-1, std::min(1, int((*pToneSettings)[j].m_nSpelling))) : 0;
            const size_t t = static_cast<size_t>(nSpelling + 1);
            CMusicNote note;
            note.setFromMidiNr(key, keyAlter, steps[t], alters[t], midiPitch[j], nullptr);
            note.m_nToneIndex = static_cast<int>(j);
            chord.m_notes.push_back(note);
        }
        chord.removeDupl();
        // The group takes the end of its first tone; differing ends within one group would be
        // ignored.
        createChordSequence(time, offset, qStart[i], qEnd[i], chord, chords);
        p = qEnd[i];
        i = j;
    }
    // Completes the last bar. Without tones, an up-beat offset of 1/4 in a 4/4 bar still gives
    // rests up to 3/4.
    createRestSequence(time, offset, p, nextBarLine(p, offset, bar), chords);

    // Triplet brackets open where a triplet starts on a plain position and
    // close where one ends on a plain position.
    rational pos = ZERO;
    // Positions are rebuilt by summing durations, so this depends on the sequence being gapless
    // from 0. Three triplet eighths from a bar line lie at 0, 1/12 and 1/6 and end at 1/4: the
    // first opens the bracket and the third closes it. The offset is added because the test
    // applies to the position in the bar.
    for (CMusicChord& c : chords) {
        const rational end = pos + c.getRhythmDur(true);
        if (c.m_nFlags & CMusicChord::FLAG_TRIPLET) {
            if (!isTripletPos(offset + pos))
                c.m_nFlags |= CMusicChord::FLAG_TRIPLET_START;
            if (!isTripletPos(offset + end))
                c.m_nFlags |= CMusicChord::FLAG_TRIPLET_END;
        }
        pos = end;
    }
}
