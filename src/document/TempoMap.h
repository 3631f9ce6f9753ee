#pragma once
// The tempo map between rhythm time (whole notes from the start of the
// template; a quarter is 0.25) and real time in seconds. The tempo is held
// in seconds per whole note (120 quarters a minute = 2.0).
//
// Segments of constant tempo, each with its start in rhythm time and in
// seconds. Invariants: at least one segment, the first at 0 / 0 s, rising
// starts, tempi above 0, no two neighbours with the same tempo, every start
// time following from the segment before.
//
// No lock: the MIDI player thread reads a document's map while the GUI
// thread leaves it unchanged (the kernel stops the sound before changing it).
// The lookups are const, allocate nothing and do one binary search.

#include <vector>

class CArchive;

class CTempoMap
{
public:
    CTempoMap();                       // one segment at 2.0 s per whole note
    explicit CTempoMap(double dTempo); // dTempo <= 0 is fatal

    // Rebuilds the map from segment starts (rhythm time) and their tempi.
    // Empty or unequal vectors, a first start other than 0 and a tempo <= 0
    // are fatal. Entries that do not move forward in time, or repeat the
    // tempo in force, are dropped.
    void setFromRhythmT(const std::vector<double>& rhythmT, const std::vector<double>& tempo);
    // Multiplies every tempo by dFactor (> 1 is slower) and recomputes the
    // start times.
    void scaleTempo(double dFactor);

    double getTempoAtRhythmT(double dRhythmT) const;
    double getTempoAtTime(double dSecs) const;
    double rhythmT2Time(double dRhythmT) const; // negative arguments count as 0
    double time2RhythmT(double dSecs) const;

    int getNumSegments() const { return static_cast<int>(m_tempo.size()); }
    const std::vector<double>& getStartRhythmT() const { return m_startRhythmT; }
    const std::vector<double>& getStartTime() const { return m_startTime; }
    const std::vector<double>& getTempo() const { return m_tempo; }

    bool operator==(const CTempoMap& o) const;
    bool operator!=(const CTempoMap& o) const { return !(*this == o); }

    // int32 version 1, then start rhythm times, start times and tempi as
    // double vectors. A stored map that breaks the invariants (lengths, first
    // start, order, tempi, start times) is a read failure: the stream is
    // marked corrupt and the map becomes the default map.
    void serialize(CArchive& ar);

private:
    bool isValid() const;
    int findSegment(const std::vector<double>& starts, double x) const;

private:
    std::vector<double> m_startRhythmT;
    std::vector<double> m_startTime;
    std::vector<double> m_tempo;
};

// Tempo units and MIDI ticks.
double quPerMin2sPerRhT(double dQuPerMin); // 240 / q
double sPerRhT2quPerMin(double dSPerRhT);  // 240 / s
double quPerMin2usPerQu(double dQuPerMin); // 60,000,000 / q
double usPerQu2quPerMin(double dUsPerQu);  // 60,000,000 / u
double sPerRhT2usPerQu(double dSPerRhT);   // s x 250,000
double usPerQu2sPerRhT(double dUsPerQu);   // u / 250,000 (MIDI tempo)
double tick2RhythmT(int nTicksPerQuarter, int nTick);
int rhythmT2Tick(int nTicksPerQuarter, double dRhythmT); // rounded, halves away from 0
