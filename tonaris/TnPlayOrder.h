#pragma once
// The order in which the measures of a score are played: repeats (with
// their endings) and jumps (da capo, dal segno, fine, to coda) unrolled.

#include <vector>

namespace tn {

struct Measure;

// Longest playing time, in whole notes (some 90 hours at 120 quarters a
// minute), so that every time of the MIDI file fits its 32-bit ticks.
constexpr double MAX_PLAYED_WHOLES = 170000.0;

struct Played
{
    int nMeasure = 0; // index into the score's measures
    int nPass = 1;    // pass through the repeat it lies in (1 = first); picks the lyric line
};

// A repeat is played as often as its backward sign says (twice by default),
// and with endings at least until its highest ending has come; repeats may
// nest, also inside an ending. With bRepeats off every repeat is played
// once, taking the last ending;
// with bJumps off the score is played as written, ignoring jump marks.
// After a jump, repeats are not taken again. Always ends: each jump mark is
// taken at most once, and the order is capped at a generous length.
std::vector<Played> calcPlayOrder(const std::vector<Measure>& vMeasures, bool bRepeats, bool bJumps);

} // namespace tn
