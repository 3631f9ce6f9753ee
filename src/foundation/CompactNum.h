#pragma once
// Compact-number tables of the spectrum store: the real value of every
// 16-bit and 8-bit code and, for the 8-bit kinds, the code of the result of
// the common operations on two codes. Constant data made at build time
// (CompactNumBuild.h): nothing to build at start, and no page is touched
// before it is read. Read by every thread without a lock.

#include <array>

// 16-bit linear codes: kind 0 is -1..1, 1 is -60..60, 2 is -pi..pi, 3 is
// -150..150, each in 65534 equal steps. Code 32767 is exactly 0, code 65534
// (and the unused 65535) the maximum; kind 2's code 0 reads as +pi.
extern const double REAL16_MIN[4];
extern const double REAL16_MAX[4];
extern const double REAL16_VALUE[4][65536];
extern const double REAL16_F[4]; // codes per unit: 65534 / (max - min)

// 8-bit linear codes: kind 0 an amplitude 0..1, kind 1 a phase -pi..pi, in
// 254 steps; code 255 reads as the top of the range.
extern const double REAL8_VALUE[2][256];
extern const double REAL8_F[2];                             // codes per unit
extern const unsigned char REAL8_OP1_VALUE[2][256];         // code of |value|
extern const unsigned char REAL8_OP2_VALUE[2][3][256][256]; // op 0 sum, 1 difference, 2 mean

// 8-bit companded codes (one kind): a value in -1..1 on a cubic scale, fine
// near 0. The separators lie between neighbouring codes, ascending.
extern const std::array<std::array<double, 256>, 1> REALC8_VALUE;
extern const std::array<std::array<double, 254>, 1> REALC8_SEP_VALUE;
extern const std::array<std::array<std::array<unsigned char, 256>, 1>, 1> REALC8_OP1_VALUE; // code of |value|
// op 0 sum, 1 difference (first minus second), 2 mean
extern const std::array<std::array<std::array<std::array<unsigned char, 256>, 256>, 3>, 1> REALC8_OP2_VALUE;

// Encoders, the rules the tables are built by.
// 16-bit kind k: 0 at or below min and for NaN, 65534 at or above max, else
// rounded.
unsigned short encodeReal16(int nKind, double x);
// Amplitude: 0 at or below 0 and for NaN, 254 at or above 1, else rounded
// x * 254.
unsigned char encodeReal8Amp(double x);
// Phase: wrapped around the circle; 0 gives 127, +-pi give 0, and so do NaN
// and +-infinity.
unsigned char encodeReal8Phase(double x);
// Companded: the number of separators <= x (0 .. 254); 0 gives 127, NaN 254.
unsigned char encodeRealC8(double x);
