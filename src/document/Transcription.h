#pragma once
// The transcription of template tones into notation: tone times in seconds
// become rhythm times through the tempo map, are quantised onto a raster of
// note values with optional triplets, and are written as chords and rests
// that respect the bar lines, tied where a tone needs several values.
//
// Rhythm time is in whole notes from the template's start. The up-beat
// offset o (0 <= o < bar) is the position of rhythm time 0 within its bar,
// so the bar lines lie at k x bar - o. Tones come in the order of their
// starts. Wrong vector sizes and an offset outside [0, bar) are fatal.

#include "MusicChord.h"
#include "rational.h"

#include <vector>

class CAlteration;
class CMusicKey;
class CMusicTime;
class CQuantSettings;
class CTempoMap;
class CToneScoreSettings;

void convertToneTimesToRhythmT(const std::vector<double>& startSec, const std::vector<double>& endSec,
                               const CTempoMap& map, std::vector<double>& startR, std::vector<double>& endR);

// Quantised starts and ends of the tones. pToneSettings (may be null) holds
// per-tone overrides of the global settings quant.
void quantizeToneRhythmTimes(const std::vector<double>& startSec, const std::vector<double>& endSec,
                             const std::vector<double>& startR, const std::vector<double>& endR,
                             const std::vector<CToneScoreSettings>* pToneSettings, const CMusicTime& time,
                             rational offset, const CQuantSettings& quant, std::vector<rational>& qStart,
                             std::vector<rational>& qEnd);

// Replaces chords with the chords and rests of the quantised tones, spelled
// in the key with the spelling preference; tones that start together form
// one chord. Every note carries the index of its tone.
void createChords(const std::vector<rational>& qStart, const std::vector<rational>& qEnd,
                  const std::vector<int>& midiPitch, const std::vector<CToneScoreSettings>* pToneSettings,
                  const CMusicTime& time, rational offset, const CMusicKey& key, const CAlteration& alteration,
                  std::vector<CMusicChord>& chords);

// Append rests, or pieces of chord, covering [from, to).
void createRestSequence(const CMusicTime& time, rational offset, rational from, rational to,
                        std::vector<CMusicChord>& chords);
void createChordSequence(const CMusicTime& time, rational offset, rational from, rational to, const CMusicChord& chord,
                         std::vector<CMusicChord>& chords);
// Rests for a gap of a score voice, aligned to a 1/32 raster counted from
// rhythm time 0, with explicit durations for the parts off that raster.
void createRestSequenceEx(const CMusicTime& time, rational offset, rational from, rational to,
                          std::vector<CMusicChord>& chords);
