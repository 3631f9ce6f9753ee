#pragma once
// Packed spectral lines and frames.
//
// CFrqPhase: one line in 32 bits: a cube-law amplitude code (-1..1, lines
// normally 0..1), a phase code (radians, -pi..pi, a phase delay relative to
// the line's phase-0 shift in its spectrum) and a frequency-offset code
// (Hz, -60..60, added to the line's nominal frequency). Every write clamps
// to the code's range.
//
// CSpecSample: one frame, a vector of lines plus an optional exact time.
// Plain values without locks; whoever shares a frame between threads guards it.

#include "CompactValue.h"

#include <cstddef>
#include <vector>

class CArchive;

struct CFrqPhase
{
    realc8<0> m_ampl;
    real8<1> m_phase;
    real16<1> m_frqOffset;

    double getAmpl() const { return m_ampl.getValue(); }
    void setAmpl(double d) { m_ampl.setValue(d); }
    double getPhase() const { return m_phase.getValue(); } // radians
    void setPhase(double d) { m_phase.setValue(d); }
    double getFrqOffset() const { return m_frqOffset.getValue(); } // Hz
    void setFrqOffset(double d) { m_frqOffset.setValue(d); }

    // Resets the selected fields to the codes of 0.
    void clear(bool bAmpl, bool bPhase, bool bFrqOffset)
    {
        if (bAmpl)
            m_ampl.m_nCode = realc8<0>::ZERO;
        if (bPhase)
            m_phase.m_nCode = real8<1>::ZERO;
        if (bFrqOffset)
            m_frqOffset.m_nCode = real16<1>::ZERO;
    }
    bool operator==(const CFrqPhase& o) const
    {
        return m_ampl == o.m_ampl && m_phase == o.m_phase && m_frqOffset == o.m_frqOffset;
    }
    bool operator!=(const CFrqPhase& o) const { return !(*this == o); }
};
static_assert(sizeof(CFrqPhase) == 4, "a spectral line is packed into 32 bits");

class CSpecSample
{
public:
    CSpecSample()
        : m_vLines(1)
    {} // one zero line, no exact time

    int getSize() const { return int(m_vLines.size()); }
    void setSize(int n) { m_vLines.resize(n > 0 ? size_t(n) : 0); } // new lines zero

    CFrqPhase& operator[](int i) { return m_vLines[size_t(i)]; }
    const CFrqPhase& operator[](int i) const { return m_vLines[size_t(i)]; }
    std::vector<CFrqPhase>& getLines() { return m_vLines; }
    const std::vector<CFrqPhase>& getLines() const { return m_vLines; }

    // Seconds; -1: not set (the frame's time is then index / frame rate).
    void setExactTime(double d) { m_dExactTime = d; }
    double getExactTime() const { return m_dExactTime; }

    void clear(bool bAmpl, bool bPhase, bool bFrqOffset);
    void scaleAmpl(double dFactor);                 // every amplitude times dFactor, clamped
    void setAmpl(const std::vector<double>& vAmpl); // one per line, else fatal
    void normalize();                               // Euclidean norm 1 (silent frames see .cpp)
    void copyFrom(const CSpecSample& other);        // all codes; same size, else fatal; not the time
    void copyAmplFrom(const CSpecSample& other);    // amplitude codes only; same size, else fatal

    // Stored form: int32 line count, per line the selected codes (uint8
    // amplitude, uint8 phase, uint16 offset), then the exact time as double
    // when selected. Reading resizes; new lines get the zero codes.
    void serialize(CArchive& ar, bool bAmpl, bool bPhase, bool bFrqOffset, bool bExactTime);

private:
    std::vector<CFrqPhase> m_vLines;
    double m_dExactTime = -1.0;
};

// Euclidean norm of the decoded amplitudes (0 for an empty frame).
double abs(const CSpecSample& frame);
