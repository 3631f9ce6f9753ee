#pragma once
// Compact value types of the spectrum store: one code that reads its value
// from the compact-number tables and encodes by their rules.
//   real16<k>: 16-bit linear code of kind k (kind 1: a frequency offset, -60..60 Hz)
//   real8<k>:  8-bit linear code (kind 0: amplitude 0..1, kind 1: phase -pi..pi)
//   realc8<0>: 8-bit cube-law code of a value in -1..1 (line amplitudes)
// The tables are built before main; decoding is one look-up.

#include "CompactNum.h"

// (1/127)^3, the smallest non-zero magnitude of the cube-law code: amplitudes
// not above it and norms below it count as zero.
constexpr double REALC8_M1P1_P3_EPS = 1.0 / (127.0 * 127.0 * 127.0);

template <int KIND>
struct real16
{
    static constexpr unsigned short ZERO = 32767;
    unsigned short m_nCode = ZERO;

    static unsigned short encode(double x) { return encodeReal16(KIND, x); }
    static double decode(unsigned short nCode) { return REAL16_VALUE[KIND][nCode]; }
    double getValue() const { return REAL16_VALUE[KIND][m_nCode]; }
    void setValue(double x) { m_nCode = encode(x); }
    bool operator==(const real16& o) const { return m_nCode == o.m_nCode; }
    bool operator!=(const real16& o) const { return m_nCode != o.m_nCode; }
};

template <int KIND>
struct real8
{
    static constexpr unsigned char ZERO = KIND == 0 ? 0 : 127;
    unsigned char m_nCode = ZERO;

    static unsigned char encode(double x) { return KIND == 0 ? encodeReal8Amp(x) : encodeReal8Phase(x); }
    static double decode(unsigned char nCode) { return REAL8_VALUE[KIND][nCode]; }
    double getValue() const { return REAL8_VALUE[KIND][m_nCode]; }
    void setValue(double x) { m_nCode = encode(x); }
    bool operator==(const real8& o) const { return m_nCode == o.m_nCode; }
    bool operator!=(const real8& o) const { return m_nCode != o.m_nCode; }

    // Code arithmetic through the operation tables (phases wrap, amplitudes clip).
    static unsigned char sum(unsigned char a, unsigned char b) { return REAL8_OP2_VALUE[KIND][0][a][b]; }
    static unsigned char diff(unsigned char a, unsigned char b) { return REAL8_OP2_VALUE[KIND][1][a][b]; }
    static unsigned char mean(unsigned char a, unsigned char b) { return REAL8_OP2_VALUE[KIND][2][a][b]; }
};

template <int KIND>
struct realc8
{
    static constexpr unsigned char ZERO = 127;
    unsigned char m_nCode = ZERO;

    static unsigned char encode(double x) { return encodeRealC8(x); }
    static double decode(unsigned char nCode) { return REALC8_VALUE[KIND][nCode]; }
    double getValue() const { return REALC8_VALUE[KIND][m_nCode]; }
    void setValue(double x) { m_nCode = encode(x); }
    bool operator==(const realc8& o) const { return m_nCode == o.m_nCode; }
    bool operator!=(const realc8& o) const { return m_nCode != o.m_nCode; }
};

// Phase codes: sum and difference (first minus second), wrapped.
inline unsigned char phaseCodeSum(unsigned char a, unsigned char b)
{
    return real8<1>::sum(a, b);
}
inline unsigned char phaseCodeDiff(unsigned char a, unsigned char b)
{
    return real8<1>::diff(a, b);
}
