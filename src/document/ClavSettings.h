#pragma once
// CClavSettings: one playable keyboard view (index 0 the keyboard strip
// beside the main view, 1 the overtone panel's keyboard ruler). Plain value,
// copied, edited and committed whole through the kernel; GUI thread.

class CArchive;

class CClavSettings
{
public:
    // The General MIDI programs (from 0) that every instrument menu offers
    // first, in this order: the concert grand and the flute.
    static constexpr int NUM_DEF_INSTR = 2;
    static constexpr int DEF_INSTR[NUM_DEF_INSTR] = {0, 73};
    // The index of nProgram in DEF_INSTR, -1 for any other program.
    static int getDefInstrInd(int nProgram);

    bool operator==(const CClavSettings& o) const
    {
        return m_nVolume == o.m_nVolume && m_nInstr == o.m_nInstr && m_nAltInstr == o.m_nAltInstr &&
               m_bCMarker == o.m_bCMarker && m_bOctSep == o.m_bOctSep;
    }
    bool operator!=(const CClavSettings& o) const { return !(*this == o); }

    // Stored form, version 1: int32 version (read and ignored), int32
    // volume, program and alternative program, bool C marker, bool octave
    // separator. After reading, a program that is neither default instrument
    // becomes the alternative program too. Programs outside 0..127 mark the
    // stream corrupt and leave the defaults.
    void serialize(CArchive& ar);

public:
    int m_nVolume = 100;    // volume of the keys played with the mouse
    int m_nInstr = 0;       // General MIDI program
    int m_nAltInstr = 0;    // the last chosen program other than the default instruments
    bool m_bCMarker = true; // C keys marked
    bool m_bOctSep = true;  // octave separators drawn
};
