#pragma once
// CSoundSettings: what the sound engine plays for the document and how
// loud (volumes in percent as the sound panel's sliders show them). The four
// per-voice vectors always have the document's voice count as length.
// Plain value, copied whole (vectors included), edited and committed through
// the kernel; the sound engine keeps its own copy under its lock.

#include "MidiMetrConfig.h"

#include <vector>

class CArchive;

class CSoundSettings
{
public:
    CSoundSettings();
    CSoundSettings(const CSoundSettings& o) = default;
    CSoundSettings& operator=(const CSoundSettings& o) = default;

    // Resizes the four per-voice vectors to n and sets every entry (old and
    // new) to: voice on, volume 100, own instrument off, instrument 0.
    void initAccVecs(int n);
    int getNumAccVoices() const { return int(m_vAccVoiceOn.size()); }

    bool operator==(const CSoundSettings& o) const;
    bool operator!=(const CSoundSettings& o) const { return !(*this == o); }

    // Stored form, version 4: int32 version; bool recording sound of mode 0
    // and 1; int32 recording volume; bool target tones, int32 their volume,
    // bool own instrument, int32 its program, bool silent while recording;
    // bool accompaniment, int32 its volume; the per-voice switches (packed
    // flags), volumes (ints), own-instrument switches (packed flags) and
    // programs (ints); bool metronome, int32 its volume, bool count-in only,
    // int32 interval numerator and denominator; (v > 3) the metronome sounds,
    // (v <= 3) int32 first-beat and other-beat key; double tempo of mode 0
    // and 1; (v >= 3) bool loop, bool punch-in, double pre-roll seconds,
    // int32 pre-roll beats. Reading starts from a default record. Values
    // that the players cannot use (per-voice vectors of unequal length,
    // programs, keys or velocities outside MIDI, a tempo or an interval that
    // is not positive, an interval beyond what a time signature may hold)
    // mark the stream corrupt and leave the defaults.
    void serialize(CArchive& ar);

public:
    bool m_bRecSound[2]; // the recording is played back, per practice mode
    int m_nRecVol;
    bool m_bSpecSound; // target tones sound
    int m_nSpecVol;
    bool m_bSpecInstrOwn; // target tones use m_nSpecInstr, not the practice voice's program
    int m_nSpecInstr;     // General MIDI program
    bool m_bSpecOffRec;   // target tones always silent while recording
    bool m_bAccSound;     // accompaniment sounds
    int m_nAccVol;
    std::vector<unsigned char> m_vAccVoiceOn;       // per voice: sounds (the practice voice: its other chord tones)
    std::vector<int> m_vAccVoiceVol;                // per voice: volume
    std::vector<unsigned char> m_vAccVoiceInstrOwn; // per voice: use m_vAccVoiceInstr
    std::vector<int> m_vAccVoiceInstr;              // per voice: chosen General MIDI program
    bool m_bMetrSound;                              // metronome on
    int m_nMetrVol;
    bool m_bMetrCountInOnly;      // metronome only during the count-in
    int m_nMetrIntervalP;         // beat interval: numerator of a whole note
    int m_nMetrIntervalQ;         // beat interval: denominator of a whole note
    CMidiMetrConfig m_metrConfig; // the metronome's sounds
    double m_dTempo[2];           // playing tempo factor per practice mode (1.0 = 100 %)
    bool m_bLoop;                 // the marked area loops
    bool m_bPunch;                // recording changes only the marked area, with a pre-roll
    double m_dPunchPreS;          // pre-roll in seconds (free practice)
    int m_nPunchPreBeats;         // pre-roll in beats (practice with a template)
};
