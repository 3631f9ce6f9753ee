#pragma once
// A written pitch: the diatonic step (60 = middle C, 7 per octave, valid
// 25..94 = MIDI 0..119) and its alteration (-2 double flat .. +2 double sharp).

#include <vector>

class CArchive;
class CMusicKey;

class CMusicNote
{
public:
    enum { MIN_STEP = 25, MAX_STEP = 94, MAX_ALTER = 2 };

    CMusicNote() = default;
    CMusicNote(short nStep, short nAlter, int /*unused*/)
        : m_nStep(nStep)
        , m_nAlter(nAlter)
    {}

    static int getOctavePitch(int nStep); // (step - 60) mod 7: 0 = C .. 6 = B
    static int getValidPitch(int nStep);  // moved by octaves into 25..94

    // Spells a MIDI number in a key. keyAlterTab is the key's getAlterTab,
    // steps / alters a CAlteration::getNotationTab. pUnfoldedStep, when
    // given, receives the step before it was moved into the valid range.
    void setFromMidiNr(const CMusicKey& key, const std::vector<int>& keyAlterTab, const std::vector<int>& steps,
                       const std::vector<int>& alters, int nMidi, int* pUnfoldedStep);
    int getMidiNr() const;

    // Bring the alteration into -2..+2 (makeAlter1: -1..+1) keeping the sound.
    void makeValidAlter() { limitAlter(2); }
    void makeAlter1() { limitAlter(1); }

    static bool compare(const CMusicNote& a, const CMusicNote& b, bool bWithIndex);

    // uint8 version 1, step and alteration as one signed byte each; the tone
    // index becomes 0. Values outside the valid ranges mark the stream corrupt.
    void serialize(CArchive& ar);
    enum { MIN_STORED_BYTES = 3 };

private:
    void limitAlter(int nLimit);

public:
    short m_nStep = 60;
    short m_nAlter = 0;
    int m_nToneIndex = 0; // the template tone the note stands for; not stored
};
