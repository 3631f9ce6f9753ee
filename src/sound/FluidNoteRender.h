#pragma once
// Offline rendering of a list of notes through the software synthesizer into
// a mono buffer, for the program's generated sounds, the latency measurements
// and the end-to-end tests. Not used while the program runs.

#include <QString>

#include <vector>

class CWavePool;

struct CRenderNote
{
    int m_nKey = 60;       // MIDI key
    double m_dStart = 0.0; // s
    double m_dDur = 0.5;   // s until the note-off
    int m_nVel = 90;
};

// Renders the notes with General MIDI program nProgram on channel 0 at nRate
// Hz for dTotalSecs (the mean of FluidSynth's two channels). False with
// sErr when the synthesizer cannot open.
bool renderNotes(const std::vector<CRenderNote>& vNotes, int nProgram, int nRate, double dTotalSecs, CWavePool& out,
                 QString& sErr);
