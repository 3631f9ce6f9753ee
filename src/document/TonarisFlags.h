#pragma once
// The six switches of a score import: what the score library takes over
// when it turns a score into MIDI. All on by default.

class CArchive;

class CTonarisFlags
{
public:
    CTonarisFlags() = default;

    bool operator==(const CTonarisFlags& o) const;
    bool operator!=(const CTonarisFlags& o) const { return !(*this == o); }

    // int32 version 1 (read and not examined), then the six switches in the
    // order below, one byte each (any non-zero byte reads as true).
    void serialize(CArchive& ar);

public:
    bool m_bTempoChanges = true;
    bool m_bRepeats = true;
    bool m_bJumps = true; // da capo, dal segno, fine, coda
    bool m_bDynamics = true;
    bool m_bSpecialRhythms = true; // swing and the like
    bool m_bOrnaments = true;      // trills and ornaments
};
