#pragma once
// CSoundOutputParams: which outputs take part in one playing or recording,
// how they are lined up on the program clock, and where it started. The
// playing position at clock time t is m_dStartPos + m_dTempo x (t -
// m_dStartTick), folded into the loop when there is one. Plain value.

struct CSoundOutputParams
{
    bool m_bWaveOut = false;       // the re-synthesised recording plays
    bool m_bMidiOut = false;       // the template voices and the metronome play
    bool m_bMidiPosMaster = false; // the cursor follows the MIDI player (else the wave)
    double m_dWaveOutDelay = 0.0;  // s, extra delay of the wave output
    double m_dMidiOutDelay = 0.0;  // s, extra delay of the MIDI output
    double m_dOutLat = 0.0;        // s from sending to hearing (the larger latency)
    double m_dStartPos = 0.0;      // document time where playing started
    double m_dStartTick = 0.0;     // program clock belonging to m_dStartPos
    double m_dTempo = 1.0;         // document seconds per clock second
    double m_dLoopStart = 0.0;     // repeated area; none unless the end is
    double m_dLoopEnd = -1.0;      // above the start
    bool m_bTake = false;          // the current recording holds a take (CSongRecording::hasTake)

    bool hasLoop() const { return m_dLoopEnd > m_dLoopStart; }
};
