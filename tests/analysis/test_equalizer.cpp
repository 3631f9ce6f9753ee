// Spectral equalizer and frame accumulators.
#include "Archive.h"
#include "ErrDeath.h"
#include "SampleAddition.h"
#include "WaveEqualizer.h"
#include "WaveSpectrum.h"

#include <QBuffer>
#include <QDataStream>

#include <gtest/gtest.h>

#include <cmath>

namespace {

// One frame with lines on the MIDI pitches 58 .. 73 (line 0 at 0 Hz).
CWaveSpectrum pitchSpectrum()
{
    CWaveSpectrum spec;
    spec.setSize(1, 17);
    spec.setPitchFrqs(58, 440.0, true);
    for (int j = 0; j < 17; ++j)
        spec.getSample(0)[j].setAmpl(0.5);
    return spec;
}

int lineOfPitch(int nPitch)
{
    return nPitch - 58 + 1;
}

} // namespace

TEST(WaveEqualizer, NewEqualizerIsFlat)
{
    CWaveEqualizer eq;
    int lo = 0, hi = 0;
    eq.getPitchArea(lo, hi);
    EXPECT_EQ(lo, 12);
    EXPECT_EQ(hi, 144);
    EXPECT_EQ(eq.getNullValueDB(), -29.99);
    EXPECT_EQ(eq.getInterpolMode(), 1);
    // 0 and 200 lie outside the pitch area 12 to 144, so the curve must be flat beyond its end
    // nodes too.
    for (double p : {0.0, 12.0, 60.5, 144.0, 200.0})
        EXPECT_NEAR(eq.getValueDB(p), 0.0, 1e-12);
    CWaveSpectrum spec = pitchSpectrum();
    // A copy, not a reference: filterSpec changes the frame in place.
    const CSpecSample before = spec.getSample(0);
    // The two zeros are the first and last frame, both inclusive; the death test below has 0, 1
    // refused for this one-frame spectrum.
    eq.filterSpec(&spec, 0, 0, 440.0);
    for (int j = 0; j < 17; ++j)
        EXPECT_EQ(spec.getSample(0)[j], before[j]) << j;
}

TEST(WaveEqualizer, NodesShapeTheCurve)
{
    CWaveEqualizer eq;
    // The higher pitch is set first, so the sorted list expected from getNodes shows that nodes
    // are kept in pitch order, whatever the order of the calls.
    EXPECT_TRUE(eq.setNode(72, -40.0));
    EXPECT_TRUE(eq.setNode(60, -10.0));
    EXPECT_FALSE(eq.setNode(200, 0.0));
    std::vector<int> vPitches;
    std::vector<double> vValues;
    eq.getNodes(vPitches, vValues);
    // The nodes at 12 and 144 were not set here: they are the ends of the pitch area and exist
    // from the start.
    EXPECT_EQ(vPitches, (std::vector<int>{12, 60, 72, 144}));
    EXPECT_EQ(vValues, (std::vector<double>{0.0, -10.0, -40.0, 0.0}));
    EXPECT_TRUE(eq.testNode(60));
    double d = 0;
    EXPECT_TRUE(eq.getNodeValue(72, d));
    EXPECT_EQ(d, -40.0);
    EXPECT_FALSE(eq.getNodeValue(61, d));
    // The two end nodes cannot be removed, as the curve needs a value at both ends of its area; 61
    // fails because it has no node.
    EXPECT_FALSE(eq.delNode(12));
    EXPECT_FALSE(eq.delNode(144));
    EXPECT_FALSE(eq.delNode(61));

    CWaveSpectrum spec = pitchSpectrum();
    eq.filterSpec(&spec, 0, 0, 440.0);
    const CSpecSample& f = spec.getSample(0);
    EXPECT_EQ(f[lineOfPitch(72)].getAmpl(), 0.0); // below -29.99 dB: muted
    // -10 dB scales the amplitude by 10^(-10/10) = 0.1, not by 10^(-10/20). The tolerance leaves
    // room for the rounding to an amplitude code.
    EXPECT_NEAR(f[lineOfPitch(60)].getAmpl(), 0.1 * 0.5, 0.003);
    EXPECT_NEAR(f[0].getAmpl(), 0.5, 0.003); // 0 Hz takes the lowest pitch: 0 dB

    eq.setInterpolMode(0);
    // Halfway between the nodes (60, -10) and (72, -40): -10 - 30 * 6/12 = -25.
    EXPECT_NEAR(eq.getValueDB(66.0), -25.0, 1e-12);
    EXPECT_TRUE(eq.setNode(66, -5.0)); // an existing pitch changes, a new one is inserted
    EXPECT_NEAR(eq.getValueDB(66.0), -5.0, 1e-12);
    EXPECT_TRUE(eq.delNode(66));
    // With the node gone, the curve again runs from 60 to 72, back at -25.
    EXPECT_NEAR(eq.getValueDB(66.0), -25.0, 1e-12);

    CWaveEqualizer copy(eq);
    EXPECT_NEAR(copy.getValueDB(66.0), -25.0, 1e-12);
    // A new area drops the inner nodes, even 60 and 72, which lie inside 40 to 80; only the two
    // new end nodes remain. The copy is checked before this for that reason.
    eq.setPitchArea(40, 80);
    eq.getNodes(vPitches, vValues);
    EXPECT_EQ(vPitches, (std::vector<int>{40, 80}));
}

TEST(WaveEqualizer, StoredForm)
{
    CWaveEqualizer eq;
    eq.setNode(60, -10.0);
    eq.setNullValueDB(-50.0);
    eq.setInterpolMode(0);
    QByteArray ba;
    {
        QDataStream ds(&ba, QIODevice::WriteOnly);
        CArchive ar(&ds, true, true);
        eq.serialize(ar);
    }
    // Only the head of the stored form is fixed byte by byte; the nodes are covered by loading it
    // again below.
    EXPECT_EQ(ba.left(24), QByteArray::fromHex("01000000"
                                               "0c000000"
                                               "90000000"
                                               "000000000000"
                                               "49c0"
                                               "00000000"));
    // Loads b into out and returns the stream's status, which is how serialize reports bad data. b
    // is taken by value because QBuffer needs an array it may write to.
    auto load = [](QByteArray b, CWaveEqualizer& out) {
        QBuffer buf(&b);
        buf.open(QIODevice::ReadOnly);
        QDataStream ds(&buf);
        CArchive ar(&ds, false, true);
        out.serialize(ar);
        return ds.status();
    };
    // A new equalizer has -29.99 and mode 1, so the -50 and 0 expected below can only come from
    // the stored data.
    CWaveEqualizer back;
    EXPECT_EQ(load(ba, back), QDataStream::Ok);
    EXPECT_EQ(back.getNullValueDB(), -50.0);
    EXPECT_EQ(back.getInterpolMode(), 0);
    // Halfway between the end node (12, 0) and (60, -10), by the linear mode: -10 * 24/48 = -5.
    EXPECT_NEAR(back.getValueDB(36.0), -5.0, 1e-12);

    QByteArray damaged = ba;
    damaged[4] = char(200); // lowest pitch above the first node
    CWaveEqualizer bad;
    // A node set before the failed load shows that the old curve is not kept: the object falls
    // back to the defaults.
    bad.setNode(60, -3.0);
    EXPECT_NE(load(damaged, bad), QDataStream::Ok);
    EXPECT_FALSE(bad.testNode(60)); // the defaults
    EXPECT_NEAR(bad.getValueDB(60.0), 0.0, 1e-12);
}

TEST(WaveEqualizerDeathTest, BrokenPreconditionsAreFatal)
{
    CWaveEqualizer eq;
    CWaveSpectrum spec = pitchSpectrum();
    // An area with equal ends is refused: the lowest pitch must lie below the highest.
    EXPECT_ERR_DEATH(eq.setPitchArea(60, 60), "CWaveEqualizer::setPitchArea - Invalid pitch area");
    EXPECT_ERR_DEATH(eq.setInterpolMode(2), "CWaveEqualizer::setInterpolMode - Invalid mode");
    EXPECT_ERR_DEATH(eq.filterSpec(nullptr, 0, 0, 440.0), "CWaveEqualizer::filterSpec - No spectrum specified");
    EXPECT_ERR_DEATH(eq.filterSpec(&spec, 0, 1, 440.0), "CWaveEqualizer::filterSpec - Invalid sample area");
    EXPECT_ERR_DEATH(eq.filterSpec(&spec, 0, 0, 0.0), "CWaveEqualizer::filterSpec - Invalid std-pitch-frq");
}

// ---- Frame accumulators ----

namespace {

// Builds a frame from one value per line. The three vectors must be equally long, since the length
// of vAmpl drives the loop. The setters round to codes, so the tests compare with values read back
// from the frame, not with the literals.
CSpecSample frameOf(const std::vector<double>& vAmpl, const std::vector<double>& vPhase,
                    const std::vector<double>& vOffset)
{
    CSpecSample f;
    f.setSize(int(vAmpl.size()));
    for (size_t j = 0; j < vAmpl.size(); ++j) {
        f[int(j)].setAmpl(vAmpl[j]);
        f[int(j)].setPhase(vPhase[j]);
        f[int(j)].setFrqOffset(vOffset[j]);
    }
    return f;
}

} // namespace

TEST(SampleAddition, SameFrameTwiceAtHalfWeightGivesItBack)
{
    const CSpecSample f = frameOf({-0.2, 0.5, 0.0, 0.3}, {1.0, 1.5, 2.0, -1.0}, {4.0, 7.0, 9.0, -3.0});
    CSampleAddition add(4, true);
    add.add(f, 0.5);
    add.add(f, 0.5);
    add.add(f, 0.0); // nothing
    CSpecSample out;
    add.getResult(out);
    ASSERT_EQ(out.getSize(), 4);
    EXPECT_EQ(out[0].m_ampl, f[0].m_ampl);
    EXPECT_EQ(out[0].m_phase.m_nCode, 127);
    EXPECT_EQ(out[0].m_frqOffset.m_nCode, 32767);
    for (int j : {1, 3}) {
        EXPECT_EQ(out[j].m_ampl, f[j].m_ampl) << j;
        EXPECT_EQ(out[j].m_phase, f[j].m_phase) << j;
        // The offset is a mean weighted by amplitude and is encoded anew, hence a tolerance where
        // amplitude and phase must match exactly.
        EXPECT_NEAR(out[j].getFrqOffset(), f[j].getFrqOffset(), 0.002) << j;
    }
    EXPECT_EQ(out[2], CFrqPhase()); // no amplitude: offset 0 Hz, phase 0
}

TEST(SampleAddition, WeightedSumsAndTheStrongestPhase)
{
    CSampleAddition add(2, false);
    const CSpecSample a = frameOf({0.2, 0.1}, {1.0, 1.0}, {10.0, 0.0});
    const CSpecSample b = frameOf({0.4, 0.1}, {-1.0, -1.0}, {-5.0, 0.0});
    add.add(a, 1.0);
    add.add(b, 1.0);
    CSpecSample out;
    add.getResult(out);
    const double A = a[0].getAmpl(), B = b[0].getAmpl();
    EXPECT_NEAR(out[0].getAmpl(), A + B, 0.01);
    // With the nominal values: (0.2 * 10 + 0.4 * -5) / 0.6 = 0 Hz.
    EXPECT_NEAR(out[0].getFrqOffset(), (A * a[0].getFrqOffset() + B * b[0].getFrqOffset()) / (A + B), 0.01);
    EXPECT_EQ(out[0].m_phase, b[0].m_phase); // the stronger contribution
    EXPECT_EQ(out[1].m_phase, a[1].m_phase); // a tie keeps the earlier phase
    std::vector<double> v;
    add.getResultAmpl(v);
    // getResultAmpl returns the sums as doubles, without the rounding to codes that getResult
    // brings, so the tolerance can be far tighter.
    EXPECT_NEAR(v[0], A + B, 1e-12);
    add.clearArea(0, 0);
    add.getResult(out);
    EXPECT_EQ(out[0], CFrqPhase());
    EXPECT_NEAR(out[1].getAmpl(), 2 * a[1].getAmpl(), 0.01);
}

TEST(SampleAddition, StereoChoosesPhasesByBothChannels)
{
    CSampleAdditionStereo add(2, true);
    const CSpecSample l1 = frameOf({0.1, 0.5}, {0, 1.0}, {0, 2.0}), r1 = frameOf({0.1, 0.1}, {0, 1.5}, {0, 4.0});
    const CSpecSample l2 = frameOf({0.1, 0.1}, {0, -1.0}, {0, 0.0}), r2 = frameOf({0.1, 0.4}, {0, -1.5}, {0, 0.0});
    add.add(l1, r1, 1.0); // strength 0.3
    add.add(l2, r2, 1.0); // strength 0.25
    CSpecSample lo, ro;
    add.getResult(lo, ro);
    EXPECT_EQ(lo[1].m_phase, l1[1].m_phase);
    // The right channel alone would choose r2, as 0.4 is above 0.1. The choice is made once for
    // both channels, by their mean amplitude: (0.5 + 0.1) / 2 beats (0.1 + 0.4) / 2, so both
    // phases come from the first pair.
    EXPECT_EQ(ro[1].m_phase, r1[1].m_phase);
    EXPECT_NEAR(ro[1].getAmpl(), r1[1].getAmpl() + r2[1].getAmpl(), 0.01);
    EXPECT_NEAR(lo[0].getAmpl(), 2 * l1[0].getAmpl(), 0.01);
    std::vector<double> vl, vr;
    add.getResultAmpl(vl, vr);
    EXPECT_NEAR(vl[1], l1[1].getAmpl() + l2[1].getAmpl(), 1e-12);
    add.clearArea(1, 1);
    add.getResult(lo, ro);
    EXPECT_EQ(lo[1], CFrqPhase());
}

TEST(SampleAdditionDeathTest, StereoFramesMustMatch)
{
    CSampleAdditionStereo add(2, false);
    CSpecSample a, b;
    // Only b is given two lines, so the frames of the pair differ in size.
    b.setSize(2);
    EXPECT_ERR_DEATH(add.add(a, b, 1.0), "CSampleAdditionStereo::add - Sample sizes must be equal");
}
