#pragma once
// The MIDI channel-state model: all MIDI that the program makes is described
// as complete channel states rather than as event streams.
//   CMidiSampleNote  one sounding note of a state
//   CMidiSample      the whole state of one channel at one moment
//   CMidiSampleMap   one voice as a step function from rhythm time (whole
//                    notes from the voice's start) to channel states
// Plain values without locks; copies are deep. The document stores maps in
// project files, so this header depends on the foundation only.

#include <cstddef>
#include <cstdint>
#include <vector>

class CArchive;
class CMidiMetrConfig;

class CMidiSampleNote
{
public:
    CMidiSampleNote() = default;
    CMidiSampleNote(uint8_t nKey, uint8_t nVel, int nId)
        : m_nKey(nKey)
        , m_nVel(nVel)
        , m_nId(nId)
    {}

    bool operator==(const CMidiSampleNote& o) const
    {
        return m_nKey == o.m_nKey && m_nVel == o.m_nVel && m_nId == o.m_nId;
    }
    bool operator!=(const CMidiSampleNote& o) const { return !(*this == o); }

    // uint8 version 1, uint8 key, uint8 velocity, int32 id. A key above 127
    // marks the stream corrupt.
    void serialize(CArchive& ar);
    enum { MIN_STORED_BYTES = 7 };

public:
    uint8_t m_nKey = 60; // MIDI key 0..127
    uint8_t m_nVel = 80; // 1..127 sounding, 0 a silent entry
    int m_nId = 0;       // the stroke that started the note; a new id on a held key strikes it anew
};

class CMidiSample
{
public:
    enum { NUM_KEYS = 128 };

    CMidiSample() = default; // the silent default state

    // Two 128-entry vectors by key: velocity (0 = not sounding) and id.
    void getComplNoteVec(std::vector<int>& vels, std::vector<int>& ids) const;
    // The notes from such vectors: ascending keys, one per key with velocity > 0.
    void setComplNoteVec(const std::vector<int>& vels, const std::vector<int>& ids);
    void getNoteVec(std::vector<int>& keys) const;
    // The notes of metronome row nRow (0 first beat, 1 other beats), ascending.
    void setNoteFromMetrConf(const CMidiMetrConfig& config, int nRow, int nId);

    double getVolumeF() const { return m_nVolume / 127.0; }
    double getExprF() const { return m_nExpr / 127.0; }
    double getVolExprF() const { return getExprF() * getVolumeF(); }

    // Folds dFactor and the expression into the volume (expression 127);
    // with bToVel, loudness beyond the volume's reach goes into velocities.
    void adaptVolExprVel(double dFactor, bool bToVel);
    // Scales velocities; with bRemove0 notes that reach 0 are removed.
    void adaptVel(double dFactor, bool bRemove0);
    void removeVel0();
    // Moves every note; keys leaving 0..127 move back by whole octaves.
    void transpose(int nSemi);

    // Equal when all fields and the note lists (in order) are; a NaN tuning
    // never equals.
    bool operator==(const CMidiSample& o) const;
    bool operator!=(const CMidiSample& o) const { return !(*this == o); }

    // uint16 version 1, volume, expression, pan (uint8), tuning (float),
    // bend range (uint8), bend (uint16), program (uint8), the notes. A program
    // or bend range beyond MIDI's marks the stream corrupt.
    void serialize(CArchive& ar);
    enum { MIN_STORED_BYTES = 17 }; // without notes

public:
    uint8_t m_nVolume = 80;   // controller 7
    uint8_t m_nExpr = 127;    // controller 11
    uint8_t m_nPan = 64;      // controller 10, 64 the centre
    float m_fTuning = 0.0f;   // fine tuning in semitones
    uint8_t m_nBendRange = 2; // semitones
    uint16_t m_nBend = 8192;  // 0..16383, 8192 no bend
    uint8_t m_nProgram = 0;   // General MIDI program 0..127
    std::vector<CMidiSampleNote> m_notes;
};

class CMidiSampleMap
{
public:
    CMidiSampleMap(); // one entry: time 0 with the silent default state

    void clear();
    // Appends the state from rhythm time dRhythmT on: ignored before the last
    // entry's time or when equal to its state; at that time it replaces the
    // last state (dropping the entry when it then repeats the one before).
    void addSample(double dRhythmT, const CMidiSample& sample);
    // The state in force at dRhythmT (entry 0 for negative times).
    void getSample(double dRhythmT, CMidiSample& sample) const;
    void transpose(int nSemi);

    double getRhythmDur() const { return m_rhythmT.back(); } // time of the last entry
    int getMostUsedInstr() const; // the program that sounds longest (lowest on ties; 0 silent)
    int getChordDepth() const;    // the most notes of any state

    int getNumEntries() const { return static_cast<int>(m_rhythmT.size()); }
    double getEntryRhythmT(int i) const { return m_rhythmT[static_cast<size_t>(i)]; }
    void getEntrySample(int i, CMidiSample& sample) const { sample = m_samples[static_cast<size_t>(i)]; }
    const CMidiSample& getEntrySample(int i) const { return m_samples[static_cast<size_t>(i)]; }

    // int32 version 1, the rhythm times as a double vector, the states as a
    // record vector. A map that breaks its invariants (unequal or empty
    // vectors, first time not 0, times not rising) marks the stream corrupt
    // and is cleared.
    void serialize(CArchive& ar);
    enum { MIN_STORED_BYTES = 37 }; // one entry, a state without notes

private:
    std::vector<double> m_rhythmT;      // rising, the first 0.0
    std::vector<CMidiSample> m_samples; // one per entry
};
