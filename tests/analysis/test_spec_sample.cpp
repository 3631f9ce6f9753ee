// Packed spectral lines, frames and the filter mask.
#include "ErrDeath.h"
#include "SpecSample.h"
#include "WaveFilterMask.h"

#include <gtest/gtest.h>

#include <cmath>

// A new line must decode to exactly 0 in all three fields, so zero sits on the middle code of each
// scale: 127 of 0..254 and 32767 of 0..65534. The size check holds the packing to 1 + 1 + 2 bytes
// without padding.
TEST(FrqPhase, NewLineDecodesToZero)
{
    CFrqPhase line;
    EXPECT_EQ(line.m_ampl.m_nCode, 127);
    EXPECT_EQ(line.m_phase.m_nCode, 127);
    EXPECT_EQ(line.m_frqOffset.m_nCode, 32767);
    EXPECT_EQ(line.getAmpl(), 0.0);
    EXPECT_EQ(line.getPhase(), 0.0);
    EXPECT_EQ(line.getFrqOffset(), 0.0);
    EXPECT_EQ(sizeof(CFrqPhase), 4u);
}

TEST(FrqPhase, CodesOfTheTableValues)
{
    // The expected codes follow a cube-root scale around 127: 0.5 has the cube root 0.794, times
    // 127 is 100.8, so the code is 127 + 101 = 228. Small amplitudes thus get finer steps, and
    // values beyond ±1 clamp to 0 or 254.
    const struct
    {
        double dAmpl;
        int nCode;
    } AMPL[] = {{0.5, 228},  {1.0 / std::sqrt(2.0), 240}, {-0.3, 42}, {1.2, 254}, {-1.5, 0}, {0.0, 127},
                {1e-9, 127}, {REALC8_M1P1_P3_EPS, 128}};
    for (const auto& a : AMPL) {
        CFrqPhase line;
        line.setAmpl(a.dAmpl);
        EXPECT_EQ(line.m_ampl.m_nCode, a.nCode) << a.dAmpl;
    }
    CFrqPhase line;
    line.setAmpl(0.5);
    // Decoding cubes the step again: (101 / 127)^3 = 0.50298, so a stored 0.5 doesn't come back
    // exactly.
    EXPECT_NEAR(line.getAmpl(), 0.50298, 1e-5);
    line.setAmpl(1.0 / std::sqrt(2.0));
    EXPECT_NEAR(line.getAmpl(), 0.70441, 1e-5);

    // Phase is linear, 127 steps per half turn, so pi/2 gives 190.5 and rounds up to 191. Exactly
    // pi wraps to -pi and code 0, while a value just below pi still reaches 254.
    const struct
    {
        double dPhase;
        int nCode;
    } PHASE[] = {{0.0, 127}, {M_PI / 2, 191}, {-M_PI / 2, 64}, {M_PI, 0}, {-M_PI, 0}, {M_PI - 1e-9, 254}};
    for (const auto& p : PHASE) {
        line.setPhase(p.dPhase);
        EXPECT_EQ(line.m_phase.m_nCode, p.nCode) << p.dPhase;
    }
    line.m_phase.m_nCode = 254;
    EXPECT_DOUBLE_EQ(line.getPhase(), M_PI);

    // The values fit a linear scale of ±60 Hz over 32767 steps: 10 Hz becomes step 5461, which
    // decodes to 5461 * 60 / 32767 = 9.99969. That is why -75 clamps to code 0.
    line.setFrqOffset(10.0);
    EXPECT_NEAR(line.getFrqOffset(), 9.99969, 1e-5);
    line.setFrqOffset(0.0);
    EXPECT_EQ(line.m_frqOffset.m_nCode, 32767);
    line.setFrqOffset(-75.0);
    EXPECT_EQ(line.m_frqOffset.m_nCode, 0);
    line.setFrqOffset(60.0);
    EXPECT_EQ(line.m_frqOffset.m_nCode, 65534);
}

TEST(FrqPhase, ClearResetsOnlyTheSelectedFields)
{
    CFrqPhase line;
    line.setAmpl(0.5);
    line.setPhase(1.0);
    line.setFrqOffset(5.0);
    // The flags select amplitude, phase and frequency offset, in that order.
    line.clear(false, true, false);
    EXPECT_EQ(line.m_phase.m_nCode, 127);
    EXPECT_EQ(line.m_ampl.m_nCode, 228);
    EXPECT_NE(line.m_frqOffset.m_nCode, 32767);
    line.clear(true, false, true);
    EXPECT_EQ(line, CFrqPhase());
}

TEST(SpecSample, NewFrameAndResizing)
{
    CSpecSample s;
    EXPECT_EQ(s.getSize(), 1);
    EXPECT_EQ(s.getExactTime(), -1.0);
    EXPECT_EQ(s[0], CFrqPhase());
    s[0].setAmpl(0.25);
    s.setSize(3);
    EXPECT_EQ(s.getSize(), 3);
    EXPECT_EQ(s[0].m_ampl.m_nCode, CFrqPhase().m_ampl.encode(0.25)); // kept
    EXPECT_EQ(s[2], CFrqPhase());
}

TEST(SpecSample, AmplitudeScalingClampsAndEncodes)
{
    CSpecSample s;
    s.setSize(3);
    // 1e-9 lies below half a step of the amplitude code, so it is stored as a true zero.
    s.setAmpl({0.6, -0.3, 1e-9});
    EXPECT_EQ(s[1].m_ampl.m_nCode, 42);
    EXPECT_EQ(s[2].m_ampl.m_nCode, 127);
    s.scaleAmpl(2.0);
    EXPECT_EQ(s[0].m_ampl.m_nCode, 254); // 1.2 clamps to 1
}

TEST(SpecSample, NormalizeGivesNormOneAndShapesSilentFrames)
{
    CSpecSample s;
    s.setSize(3);
    s.setAmpl({0.3, 0.4, 0.0});
    s.normalize();
    // The scaled amplitudes 0.6 and 0.8 are stored as 8-bit codes, so the norm is 1 only within
    // the code's rounding.
    EXPECT_NEAR(abs(s), 1.0, 0.02);

    const struct
    {
        int n;
        std::vector<double> vAmpl;
    } SILENT[] = {{1, {1.0}}, {2, {0.0, 1.0}}, {4, {0.0, 0.70441, 0.70441, 0.0}}};
    for (const auto& c : SILENT) {
        CSpecSample z;
        z.setSize(c.n);
        z.normalize();
        for (int i = 0; i < c.n; ++i)
            EXPECT_NEAR(z[i].getAmpl(), c.vAmpl[size_t(i)], 1e-5) << c.n << " " << i;
    }
    CSpecSample empty;
    empty.setSize(0);
    empty.normalize();
    EXPECT_EQ(empty.getSize(), 0);
    EXPECT_EQ(abs(empty), 0.0);
}

TEST(SpecSample, CopiesKeepTheTargetsTimeAndSelectFields)
{
    CSpecSample a, b;
    a.setSize(2);
    b.setSize(2);
    a[1].setAmpl(0.5);
    a[1].setPhase(1.0);
    a[1].setFrqOffset(3.0);
    a.setExactTime(1.5);
    b.setExactTime(0.25);
    b.copyAmplFrom(a);
    EXPECT_EQ(b[1].m_ampl, a[1].m_ampl);
    EXPECT_EQ(b[1].m_phase.m_nCode, 127);
    b.copyFrom(a);
    EXPECT_EQ(b[1], a[1]);
    // The time belongs to the target frame: copying all line fields from a frame at 1.5 leaves
    // 0.25 in place.
    EXPECT_EQ(b.getExactTime(), 0.25);
}

// GoogleTest runs suites whose names end in DeathTest before the others.
TEST(SpecSampleDeathTest, SizeMismatchesAreFatal)
{
    CSpecSample a, b;
    a.setSize(2);
    b.setSize(3);
    EXPECT_ERR_DEATH(a.setAmpl({1.0}), "CSpecSample::setAmpl - Invalid vector size");
    EXPECT_ERR_DEATH(a.copyFrom(b), "CSpecSample::copyFrom - Invalid sizes");
    EXPECT_ERR_DEATH(a.copyAmplFrom(b), "CSpecSample::copyAmplFrom - Invalid sizes");
}

TEST(WaveFilterMask, CompactTrimsZeroRowsAndColumns)
{
    CWaveFilterMask m;
    EXPECT_EQ(m.m_vvMask, (std::vector<std::vector<double>>{{1.0}}));

    m.m_vvMask = {{0, 0, 0}, {0, 1, 0}, {0, 0, 0}};
    m.m_nCenterFrame = 1;
    m.m_nCenterLine = 1;
    m.compact();
    EXPECT_EQ(m.m_vvMask, (std::vector<std::vector<double>>{{1.0}}));
    EXPECT_EQ(m.m_nCenterFrame, 0);
    EXPECT_EQ(m.m_nCenterLine, 0);

    // With nothing but zeros a 1x1 zero mask remains, and the centre ends at -1, outside the mask.
    m.m_vvMask = {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}};
    m.m_nCenterFrame = 1;
    m.m_nCenterLine = 1;
    m.compact();
    EXPECT_EQ(m.m_vvMask, (std::vector<std::vector<double>>{{0.0}}));
    EXPECT_EQ(m.m_nCenterFrame, -1);
    EXPECT_EQ(m.m_nCenterLine, -1);

    // Column 0 is dropped, so the centre line moves from 2 to 1. The zero in the first row stays
    // because its column also holds the 3.
    m.m_vvMask = {{0, 2, 0}, {0, 1, 3}};
    m.m_nCenterFrame = 0;
    m.m_nCenterLine = 2;
    m.compact();
    EXPECT_EQ(m.m_vvMask, (std::vector<std::vector<double>>{{2, 0}, {1, 3}}));
    EXPECT_EQ(m.m_nCenterLine, 1);
}
