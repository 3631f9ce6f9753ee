#pragma once
// The voice stream of one voice in one system (layout: TnRecords.h).

#include "TnFrac.h"

#include <array>
#include <cstdint>
#include <vector>

namespace tn {

struct Score;
struct ScoreVoice;

using StreamUnit = std::array<uint8_t, 12>;

// Clef and key in force on a voice's staff.
struct ClefKey
{
    int nSign = 24; // treble
    int nOctave = 0;
    int nFifths = 0;
};

// Appends the header (its next pointer left null), the entries and the end
// of the voice's stream for the measures [nFirst, nEnd). The clef and key in
// force at the system's start are carried in state from system to system.
// Gaps between the voice's notes become rests along the beats of each bar;
// overlapping notes of one voice are cut where the next one starts.
void buildVoiceStream(const Score& score, const ScoreVoice& voice, const std::vector<Frac>& vStarts, int nFirst,
                      int nEnd, ClefKey& state, std::vector<StreamUnit>& vOut);

} // namespace tn
