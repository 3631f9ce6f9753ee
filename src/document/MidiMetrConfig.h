#pragma once
// The metronome's sounds: per row (0 the first beat of a bar, 1 every other
// beat) two General MIDI percussion keys that sound together (-1 none) and
// their velocities. Kept in the document's sound settings.

class CArchive;

class CMidiMetrConfig
{
public:
    CMidiMetrConfig(); // first beat 37 + 81, other beats 37; velocity 80

    bool operator==(const CMidiMetrConfig& o) const;
    bool operator!=(const CMidiMetrConfig& o) const { return !(*this == o); }

    // int32 version 1, then key and velocity (int32 each) of first beat
    // sound 1, first beat sound 2, other beats sound 1, other beats sound 2.
    // Reading sets no defaults (the owner starts from a default record).
    void serialize(CArchive& ar);

public:
    int m_nKey[2][2];
    int m_nVel[2][2];
};
