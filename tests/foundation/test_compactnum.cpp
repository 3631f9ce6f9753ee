// The compact-number tables and their encoders.
#include "CompactNum.h"
#include "CompactNumBuild.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>

// Pins the codes that pack numbers into 16 or 8 bits: value tables decode a code, encoders turn a
// value into its code, and operation tables work on codes without decoding them. The signed linear
// ranges have an even number of steps, 65534 or 254, so that zero falls exactly on the middle
// code, 32767 or 127. The earlier tests check chosen codes, range ends, NaN and round trips; the
// last one builds the tables again and compares them with the carried ones that the encoders read.
TEST(CompactNum, SixteenBitTables)
{
    EXPECT_EQ(REAL16_VALUE[1][32767], 0.0);
    EXPECT_EQ(REAL16_VALUE[1][65534], 60.0);
    EXPECT_EQ(REAL16_VALUE[1][65535], 60.0);
    EXPECT_EQ(REAL16_VALUE[2][0], M_PI);
    EXPECT_EQ(REAL16_VALUE[0][0], -1.0);
    EXPECT_EQ(REAL16_VALUE[3][1], -150.0 + 300.0 / 65534);
    // Codes per unit, which is 65534 steps over the width of each range: -1 to 1 gives 65534 / 2 =
    // 32767, and -60 to 60 gives 65534 / 120.
    const double f[4] = {32767.0, 65534.0 / 120, 65534.0 / (2 * M_PI), 65534.0 / 300};
    for (int k = 0; k < 4; ++k) {
        EXPECT_DOUBLE_EQ(REAL16_F[k], f[k]) << k;
        EXPECT_EQ(REAL16_VALUE[k][32767], 0.0) << k;
    }
    // Values beyond an end take that end's code. 59.999 lies 0.001 * 546.1 = 0.55 of a step below
    // the top, at 65533.45, and so gets 65533.
    const std::pair<double, int> codes[] = {{-61, 0}, {-60, 0}, {60, 65534}, {75, 65534}, {0, 32767}, {59.999, 65533}};
    for (const auto& c : codes)
        EXPECT_EQ(encodeReal16(1, c.first), c.second) << c.first;
    // Every inner code encodes back to itself.
    for (int k = 0; k < 4; ++k) {
        // Code 0 is left out because in table 2 it reads as pi, the value of the upper end, so it
        // need not come back as 0.
        for (int i = 1; i < 65534; i += 97)
            ASSERT_EQ(encodeReal16(k, REAL16_VALUE[k][i]), i) << k << " " << i;
    }
}

// Table 0 runs from 0 to 1, table 1 is a phase with zero at code 127. Both end codes of the phase
// read as pi, since -pi and pi are the same angle.
TEST(CompactNum, EightBitLinearTables)
{
    EXPECT_EQ(REAL8_VALUE[1][127], 0.0);
    EXPECT_EQ(REAL8_VALUE[1][0], M_PI);
    EXPECT_EQ(REAL8_VALUE[1][254], M_PI);
    EXPECT_EQ(REAL8_VALUE[0][254], 1.0);
    EXPECT_EQ(REAL8_VALUE[0][255], 1.0);
    EXPECT_DOUBLE_EQ(REAL8_F[1], 40.42535554534142);
    EXPECT_EQ(REAL8_F[0], 254.0);
    EXPECT_EQ(encodeReal8Phase(0.0), 127);
    EXPECT_EQ(encodeReal8Phase(M_PI), 0);
    EXPECT_EQ(encodeReal8Phase(-M_PI), 0);
    // Pi itself goes to code 0, but 0.001 below it is only 0.04 of a step from the top, so 253.96
    // rounds to 254. Both codes read back as pi.
    EXPECT_EQ(encodeReal8Phase(M_PI - 0.001), 254);
    EXPECT_EQ(encodeReal8Amp(-0.5), 0);
    EXPECT_EQ(encodeReal8Amp(1.5), 254);
    EXPECT_EQ(encodeReal8Amp(0.5), 127);

    // The indices are table, operation, left code and right code. Operation 0 adds, 1 subtracts
    // and 2 gives the mean, as 0 and 1 make 0.5, code 127.
    EXPECT_EQ(REAL8_OP2_VALUE[0][0][254][254], 254); // 1 + 1 clips
    EXPECT_EQ(REAL8_OP2_VALUE[0][1][0][254], 0);     // 0 - 1 clips
    EXPECT_EQ(REAL8_OP2_VALUE[0][2][0][254], 127);
    // Code 244 is 117 steps above zero. Twice that is 234, less a full turn of 254 is -20, and 127
    // - 20 = 107.
    EXPECT_EQ(REAL8_OP2_VALUE[1][0][244][244], 107); // two phases of 117 pi / 127 wrap
    EXPECT_EQ(REAL8_OP1_VALUE[1][0], 0);             // |pi| is pi
    EXPECT_EQ(REAL8_OP1_VALUE[1][100], 154);         // |-27 pi / 127|
}

// Values that are not numbers, as damaged input can bring them, have fixed
// codes like the values beyond the ends of a range.
TEST(CompactNum, NotANumberAndInfinityHaveFixedCodes)
{
    const double nan = std::nan(""), inf = INFINITY;
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(encodeReal16(k, nan), 0) << k;
        EXPECT_EQ(encodeReal16(k, -nan), 0) << k;
        EXPECT_EQ(encodeReal16(k, -inf), 0) << k;
        EXPECT_EQ(encodeReal16(k, inf), 65534) << k;
    }
    EXPECT_EQ(encodeReal8Amp(nan), 0);
    EXPECT_EQ(encodeReal8Amp(inf), 254);
    for (double x : {nan, -nan, inf, -inf})
        EXPECT_EQ(encodeReal8Phase(x), 0) << x;
    // Unlike the linear encoders, which send NaN to 0, the companded one sends it to its top code.
    EXPECT_EQ(encodeRealC8(nan), 254);
    EXPECT_EQ(encodeRealC8(-inf), 0);
}

// The companded scale is the cube of (code - 127) / 127, so its codes lie densest around zero. Its
// 255 distinct codes need 254 separators, one between each pair of neighbours.
TEST(CompactNum, CompandedTables)
{
    ASSERT_EQ(REALC8_VALUE.size(), 1u);
    ASSERT_EQ(REALC8_VALUE[0].size(), 256u);
    ASSERT_EQ(REALC8_SEP_VALUE[0].size(), 254u);
    EXPECT_EQ(REALC8_VALUE[0][127], 0.0);
    EXPECT_EQ(REALC8_VALUE[0][128], std::pow(1.0 / 127, 3));
    EXPECT_EQ(REALC8_VALUE[0][0], -1.0);
    EXPECT_EQ(REALC8_VALUE[0][254], 1.0);
    EXPECT_EQ(REALC8_VALUE[0][1], -REALC8_VALUE[0][253]);
    EXPECT_EQ(encodeRealC8(0.0), 127);
    EXPECT_EQ(encodeRealC8(-2.0), 0);
    EXPECT_EQ(encodeRealC8(2.0), 254);
    EXPECT_EQ(encodeRealC8(REALC8_SEP_VALUE[0][10]), 11); // a separator takes the upper code
    // Ends at 252 because the body also reads separator i + 1. A separator outside the gap between
    // its two codes would make a code's own value encode to a neighbour.
    for (int i = 0; i < 253; ++i) {
        ASSERT_LT(REALC8_SEP_VALUE[0][i], REALC8_SEP_VALUE[0][i + 1]);
        ASSERT_GT(REALC8_SEP_VALUE[0][i], REALC8_VALUE[0][i]);
        ASSERT_LT(REALC8_SEP_VALUE[0][i], REALC8_VALUE[0][i + 1]);
        ASSERT_EQ(encodeRealC8(REALC8_VALUE[0][i]), i);
    }
    EXPECT_EQ(REALC8_OP2_VALUE[0][0][254][254], 254);
    EXPECT_EQ(REALC8_OP2_VALUE[0][1][0][254], 0);
    EXPECT_EQ(REALC8_OP2_VALUE[0][2][0][254], 127);
    // Codes 10 and 244 mirror each other around zero: 127 - 117 and 127 + 117.
    EXPECT_EQ(REALC8_OP1_VALUE[0][0][10], 244);
}

// Code 255 is accepted as an operand but must not come out as a result, so results can be fed back
// into the tables.
TEST(CompactNum, NoOperationTableHoldsCode255)
{
    for (int k = 0; k < 2; ++k) {
        for (int i = 0; i < 256; ++i) {
            ASSERT_NE(REAL8_OP1_VALUE[k][i], 255);
            ASSERT_NE(REALC8_OP1_VALUE[0][0][i], 255);
            for (int op = 0; op < 3; ++op) {
                for (int j = 0; j < 256; ++j) {
                    ASSERT_NE(REAL8_OP2_VALUE[k][op][i][j], 255);
                    ASSERT_NE(REALC8_OP2_VALUE[0][op][i][j], 255);
                }
            }
        }
    }
}

namespace {

// Bitwise, so that -0.0 against 0.0 or a different NaN counts as a change.
template <typename T>
void expectSameBits(const char* szName, const T* pBuilt, const T* pCarried, size_t nCount)
{
    for (size_t i = 0; i < nCount; ++i) {
        if (std::memcmp(&pBuilt[i], &pCarried[i], sizeof(T)) != 0) {
            ADD_FAILURE() << szName << " differs at flat index " << i << ": built " << double(pBuilt[i]) << ", carried "
                          << double(pCarried[i]);
            // Stops at the first difference, so a wrong table gives one message and not one for
            // each entry.
            return;
        }
    }
}

} // namespace

// The program carries the tables as data made at build time; built again
// here from the rules, every entry is the same to the bit, and the encoders
// (which read the carried helper tables) agree with the built ones.
TEST(CompactNum, CarriedTablesEqualTheConstruction)
{
    // Kept on the heap: the 16-bit values alone are 262144 entries, too much to put on a thread's
    // stack lightly.
    std::unique_ptr<CompactNumTables> pT(new CompactNumTables);
    std::memset(pT.get(), 0xA5, sizeof *pT); // nothing left unwritten passes by luck
    buildCompactNumTables(*pT);
    const CompactNumTables& t = *pT;

    expectSameBits("REAL16_MIN", t.real16Min, REAL16_MIN, 4);
    expectSameBits("REAL16_MAX", t.real16Max, REAL16_MAX, 4);
    expectSameBits("REAL16_VALUE", &t.real16Value[0][0], &REAL16_VALUE[0][0], 4 * 65536);
    expectSameBits("REAL16_F", t.real16F, REAL16_F, 4);
    expectSameBits("REAL8_VALUE", &t.real8Value[0][0], &REAL8_VALUE[0][0], 2 * 256);
    expectSameBits("REAL8_F", t.real8F, REAL8_F, 2);
    expectSameBits("REAL8_OP1_VALUE", &t.real8Op1[0][0], &REAL8_OP1_VALUE[0][0], 2 * 256);
    expectSameBits("REAL8_OP2_VALUE", &t.real8Op2[0][0][0][0], &REAL8_OP2_VALUE[0][0][0][0], 2 * 3 * 65536);

    // The sizes are asserted first because the comparison reads through data() and would run past
    // the end of a shorter vector.
    ASSERT_EQ(REALC8_VALUE.size(), 1u);
    ASSERT_EQ(REALC8_VALUE[0].size(), 256u);
    expectSameBits("REALC8_VALUE", t.c8Value, REALC8_VALUE[0].data(), 256);
    ASSERT_EQ(REALC8_SEP_VALUE.size(), 1u);
    ASSERT_EQ(REALC8_SEP_VALUE[0].size(), 254u);
    expectSameBits("REALC8_SEP_VALUE", t.c8Sep, REALC8_SEP_VALUE[0].data(), 254);
    ASSERT_EQ(REALC8_OP1_VALUE.size(), 1u);
    ASSERT_EQ(REALC8_OP1_VALUE[0].size(), 1u);
    ASSERT_EQ(REALC8_OP1_VALUE[0][0].size(), 256u);
    expectSameBits("REALC8_OP1_VALUE", t.c8Op1, REALC8_OP1_VALUE[0][0].data(), 256);
    ASSERT_EQ(REALC8_OP2_VALUE.size(), 1u);
    ASSERT_EQ(REALC8_OP2_VALUE[0].size(), 3u);
    for (int op = 0; op < 3; ++op) {
        ASSERT_EQ(REALC8_OP2_VALUE[0][op].size(), 256u);
        for (int i = 0; i < 256; ++i) {
            ASSERT_EQ(REALC8_OP2_VALUE[0][op][i].size(), 256u);
            // Compared row by row, since each row is a vector with its own storage, unlike the
            // flat 8-bit linear tables above.
            expectSameBits("REALC8_OP2_VALUE", t.c8Op2[op][i], REALC8_OP2_VALUE[0][op][i].data(), 256);
        }
    }

    // The encoder with the carried helper tables against the built ones, on
    // every separator, its neighbours and the codes' values.
    for (int i = 0; i < 254; ++i) {
        // The nearest doubles on both sides of a separator show an error of a single bit in the
        // comparison. This is also the check on the padded separators and start table, which are
        // not compared entry by entry.
        const double s = t.c8Sep[i];
        for (double x : {s, std::nextafter(s, -2.0), std::nextafter(s, 2.0), t.c8Value[i], -t.c8Value[i]})
            ASSERT_EQ(encodeRealC8(x), compactnum::encodeC8(x, t.c8SepPad, t.c8Start)) << x;
    }
}
