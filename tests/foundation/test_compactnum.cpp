// The compact-number tables and their encoders.
#include "CompactNum.h"

#include <gtest/gtest.h>

#include <cmath>

TEST(CompactNum, SixteenBitTables)
{
    EXPECT_EQ(REAL16_VALUE[1][32767], 0.0);
    EXPECT_EQ(REAL16_VALUE[1][65534], 60.0);
    EXPECT_EQ(REAL16_VALUE[1][65535], 60.0);
    EXPECT_EQ(REAL16_VALUE[2][0], M_PI);
    EXPECT_EQ(REAL16_VALUE[0][0], -1.0);
    EXPECT_EQ(REAL16_VALUE[3][1], -150.0 + 300.0 / 65534);
    const double f[4] = {32767.0, 65534.0 / 120, 65534.0 / (2 * M_PI), 65534.0 / 300};
    for (int k = 0; k < 4; ++k) {
        EXPECT_DOUBLE_EQ(REAL16_F[k], f[k]) << k;
        EXPECT_EQ(REAL16_VALUE[k][32767], 0.0) << k;
    }
    const std::pair<double, int> codes[] = {{-61, 0}, {-60, 0}, {60, 65534}, {75, 65534}, {0, 32767},
                                            {59.999, 65533}};
    for (const auto& c : codes)
        EXPECT_EQ(encodeReal16(1, c.first), c.second) << c.first;
    // Every inner code encodes back to itself.
    for (int k = 0; k < 4; ++k) {
        for (int i = 1; i < 65534; i += 97)
            ASSERT_EQ(encodeReal16(k, REAL16_VALUE[k][i]), i) << k << " " << i;
    }
}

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
    EXPECT_EQ(encodeReal8Phase(M_PI - 0.001), 254);
    EXPECT_EQ(encodeReal8Amp(-0.5), 0);
    EXPECT_EQ(encodeReal8Amp(1.5), 254);
    EXPECT_EQ(encodeReal8Amp(0.5), 127);

    EXPECT_EQ(REAL8_OP2_VALUE[0][0][254][254], 254); // 1 + 1 clips
    EXPECT_EQ(REAL8_OP2_VALUE[0][1][0][254], 0);     // 0 - 1 clips
    EXPECT_EQ(REAL8_OP2_VALUE[0][2][0][254], 127);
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
    EXPECT_EQ(encodeRealC8(nan), 254);
    EXPECT_EQ(encodeRealC8(-inf), 0);
}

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
    for (int i = 0; i < 253; ++i) {
        ASSERT_LT(REALC8_SEP_VALUE[0][i], REALC8_SEP_VALUE[0][i + 1]);
        ASSERT_GT(REALC8_SEP_VALUE[0][i], REALC8_VALUE[0][i]);
        ASSERT_LT(REALC8_SEP_VALUE[0][i], REALC8_VALUE[0][i + 1]);
        ASSERT_EQ(encodeRealC8(REALC8_VALUE[0][i]), i);
    }
    EXPECT_EQ(REALC8_OP2_VALUE[0][0][254][254], 254);
    EXPECT_EQ(REALC8_OP2_VALUE[0][1][0][254], 0);
    EXPECT_EQ(REALC8_OP2_VALUE[0][2][0][254], 127);
    EXPECT_EQ(REALC8_OP1_VALUE[0][0][10], 244);
}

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
