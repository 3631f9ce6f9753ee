#pragma once
// The voices of a score as the library hands them out, and measure times.

#include "TnFrac.h"

#include <vector>

namespace tn {

struct Score;

// One voice of a part that holds played notes, with the numbers the voice
// records carry: staffs are counted through the whole score from 1, voices
// within their staff from 1; each voice has its own track in the MIDI file.
struct ScoreVoice
{
    int nPart = 0;
    int nVoice = 0; // index into the part's voices
    int nStaff = 1;
    int nStaffVoice = 1;
    int nTrack = 255; // track of the MIDI file; 255 when there is none
    int nTransp = 0;  // sounding minus written, semitones
    bool bPercussion = false;
};

// Parts in score order, their staffs in order, the voices of a staff by their
// MusicXML voice number. Only voices that sound count: one that holds nothing
// but rests (hidden or not), cue or grace notes is no voice to sing.
std::vector<ScoreVoice> collectVoices(const Score& score);

// Start of every measure in the written score, plus the end as last entry.
std::vector<Frac> calcMeasureStarts(const Score& score);

// Length of the rests before the first measure's notes when that measure is
// shorter than its bar (an up-beat); 0 without one. In 1/1536 whole notes.
int64_t calcUpBeatUnits(const Score& score);

} // namespace tn
