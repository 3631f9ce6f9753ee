#pragma once
// The shaping of every MIDI channel state just before the player sends it:
// the practised voice and the accompaniment with their volumes, switches and
// instruments, a chord voice split into the sung tone and the rest, the one
// tone of a course exercise, tuning, metronome beats, master volume and the
// view's muting. Runs on the MIDI player's thread under the manager's lock;
// pure functions of the realtime copy and the state.

#include <vector>

class CMidiSample;
struct CSoundRealtime;

// Sample kinds of the player's queue.
enum { MIDI_KIND_SCORE = 0, MIDI_KIND_CLAV = 1, MIDI_KIND_INSTR_TEST = 2, MIDI_KIND_METR_TEST = 3 };
const int METR_CHANNEL = 9;

// dRhythmT: whole notes from the template's start, -1 none.
void shapeMidiSample(const CSoundRealtime& rt, int nChannel, int nKind, double dRhythmT, CMidiSample& s);

// Adds the metronome's beat to a state of channel 9 (part of the above).
void addMetronomeBeat(const CSoundRealtime& rt, double dRhythmT, double dMasterF, CMidiSample& s);

// The two keyboards' channels: the lowest channels no voice uses (9 kept
// for percussion); when all are taken, the lowest used by a voice.
void chooseClavChannels(const std::vector<int>& vVoiceChannels, int nChannels[2]);
