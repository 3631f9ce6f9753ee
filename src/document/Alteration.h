#pragma once
// How the five black keys are written: true = with a sharp on the step below,
// false = with a flat on the step above. Order: C#/Db, D#/Eb, F#/Gb, G#/Ab,
// A#/Bb. The choices apply relative to the key's tonic (CMusicNote::setFromMidiNr).

#include <QIcon>

#include <vector>

class CArchive;

class CAlteration
{
public:
    enum { NUM_BLACK = 5 };

    CAlteration() { setMajor(); }

    void setMajor(); // C#, Eb, F#, G#, Bb
    void setMinor(); // all sharp
    void setAllSharp();
    void setAllFlat();

    // ":/include/icons/musicAlter{Sharp,Flat}[White].png".
    static QIcon getAlterIcon(bool bSharp, bool bWhite);

    // For each semitone 0..11 above C: the step within the octave (0 = C ..
    // 6 = B) and the alteration it is written with. Both get 12 entries.
    void getNotationTab(std::vector<int>& steps, std::vector<int>& alters) const;

    bool operator==(const CAlteration& o) const;
    bool operator!=(const CAlteration& o) const { return !(*this == o); }

    // int32 version 1, five bool8.
    void serialize(CArchive& ar);

public:
    bool m_bSharp[NUM_BLACK];
};
