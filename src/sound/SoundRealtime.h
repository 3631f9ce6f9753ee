#pragma once
// The sound manager's realtime copy: everything the player threads need to
// shape the accompaniment and read the recording, copied from the kernel's
// configuration and the document on the GUI thread (adaptRealtimeValues)
// under the manager's lock, and read only under that lock.

#include "ConfigSound.h"
#include "NoteSettings.h"
#include "SoundSettings.h"

#include <vector>

class CWavePool;

struct CSoundRealtime
{
    CConfigSound m_config;
    double m_dTuningShift = 0.0;      // semitones, document tuning against 440 Hz
    bool m_bRec = false;              // recording
    bool m_bMuting = false;           // the view mutes every score state
    double m_dOneToneStart = 0.0;     // rhythm times of the one tone that may
    double m_dOneToneEnd = -1.0;      // sound; none unless end > start
    std::vector<double> m_vToneStart; // template tones: start rhythm times
    std::vector<double> m_vToneEnd;   // end rhythm times
    std::vector<int> m_vTonePitch;    // MIDI pitches
    std::vector<int> m_vVoiceChannel; // per voice: MIDI channel
    std::vector<int> m_vVoiceDepth;   // per voice: chord depth
    int m_nPracticeVoice = -1;        // index of the practised voice
    CSoundSettings m_soundSett;
    CNoteSettings m_noteSett;
    const CWavePool* m_pRecAudio = nullptr; // the current recording's audio (re-synthesis)
};

// Master volumes: percent to amplitude factor (wave (p/100)^2.5, MIDI
// (p/100)^1.5); the ear hears the slider's middle as half as loud.
double waveVolPercentToFactor(int nPercent);
double midiVolPercentToFactor(int nPercent);
