#pragma once
// The encoding rules of the compact numbers, shared by the program's
// encoders (CompactNum.cpp) and the construction of the tables
// (CompactNumBuild.cpp), so that the tables hold exactly what the encoders
// give. Any thread.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace compactnum {

// Amplitude: 0 at or below 0 and for NaN, 254 at or above 1, else rounded x * 254.
inline unsigned char encodeAmp(double x)
{
    if (!(x > 0.0)) // NaN too
        return 0;
    if (x >= 1.0)
        return 254;
    return static_cast<unsigned char>(x * 254.0 + 0.5);
}

// Phase: wrapped around the circle; 0 gives 127, +-pi give 0.
inline unsigned char encodePhase(double x)
{
    if (!std::isfinite(x)) // an angle without a place on the circle
        return 0;
    double r = std::fmod(x + M_PI, 2.0 * M_PI);
    if (r < 0.0)
        r += 2.0 * M_PI;
    const int n = static_cast<int>(r * (254.0 / (2.0 * M_PI)) + 0.5);
    // r just below 2 pi would round to 254, which reads as pi like code 0.
    return static_cast<unsigned char>(std::min(n, 254));
}

// Start codes of the companded encoder, keyed by the exponent and the top
// five mantissa bits of |x| for 2^-25 <= |x| < 1: the code of the bucket's
// lower edge. No bucket holds more than two separators, so a step or two
// from the start code finds the answer.
constexpr int C8_KEY_SHIFT = 47;               // keeps sign, exponent, 5 mantissa bits
constexpr int C8_KEY_FIRST = (1023 - 25) << 5; // key of 2^-25
constexpr int C8_KEY_COUNT = 25 << 5;          // up to 1.0 (exclusive)

inline int c8Key(double dAbs)
{
    std::uint64_t nBits;
    std::memcpy(&nBits, &dAbs, sizeof nBits);
    return int(nBits >> C8_KEY_SHIFT) - C8_KEY_FIRST;
}

// The lower edge of bucket k.
inline double c8KeyEdge(int k)
{
    const std::uint64_t nBits = std::uint64_t(k + C8_KEY_FIRST) << C8_KEY_SHIFT;
    double dEdge;
    std::memcpy(&dEdge, &nBits, sizeof dEdge);
    return dEdge;
}

// The number of separators <= x: the upper bound of x among them. pSepPad
// holds the 254 separators followed by +infinity, so that a step from code
// 254 never reads past them; pStart the C8_KEY_COUNT start codes. Values
// below 2^-25 in magnitude lie between the two separators around 0
// (+-6.1e-8) and from 1 up beyond the last one; in between a start code from
// the bucket table is corrected by walking to the neighbouring separators,
// which gives exactly the upper bound whatever the start.
inline unsigned char encodeC8(double x, const double* pSepPad, const unsigned char* pStart)
{
    const double dAbs = std::fabs(x);
    if (!(dAbs < 1.0))
        return x <= -1.0 ? 0 : 254; // NaN has no separator above it: 254
    if (dAbs < 0x1p-25)
        return 127;
    const int nStart = pStart[c8Key(dAbs)];
    int c;
    if (x > 0.0) {
        // The start is the code of the bucket's lower edge, at most two
        // separators below the answer: two steps without branches, and the
        // loop for safety.
        c = nStart;
        c += pSepPad[c] <= x;
        c += pSepPad[c] <= x;
        while (pSepPad[c] <= x)
            ++c;
        return static_cast<unsigned char>(c);
    }
    c = 254 - nStart;
    while (c < 254 && pSepPad[c] <= x)
        ++c;
    while (c > 0 && x < pSepPad[c - 1])
        --c;
    return static_cast<unsigned char>(c);
}

} // namespace compactnum
