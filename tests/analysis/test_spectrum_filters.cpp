// Filters over frame ranges, mask filters, morphology and the stored form.
#include "Archive.h"
#include "BackgrWorkProt.h"
#include "ErrDeath.h"
#include "WaveSpectrum.h"

#include <QBuffer>
#include <QDataStream>

#include <gtest/gtest.h>

#include <cmath>

namespace {

// nFrames frames of lines 0, 100, ... Hz, 100 frames per second.
CWaveSpectrum makeSpectrum(int nFrames, int nLines)
{
    CWaveSpectrum spec;
    spec.setSize(nFrames, nLines);
    // The first argument divided by the second gives the 100 Hz spacing: three lines need 400 and
    // 4. nLines must be at least 2, as one line would make both arguments 0.
    spec.setFFTFrqs(100 * 2 * (nLines - 1), 2 * (nLines - 1));
    spec.setFFTMode(true);
    spec.setSampleRate(100.0);
    return spec;
}

// Overwrites the leading lines of the frame and leaves phases, offsets and lines beyond v alone. v
// must not be longer than the frame.
void setAmpls(CWaveSpectrum& spec, int nFrame, const std::vector<double>& v)
{
    for (size_t j = 0; j < v.size(); ++j)
        spec.getSample(nFrame)[int(j)].setAmpl(v[j]);
}

// Returns decoded amplitudes, so exact comparisons need expected values that went through q().
std::vector<double> ampls(const CWaveSpectrum& spec, int nFrame)
{
    std::vector<double> v;
    for (int j = 0; j < spec.getNumFrqs(); ++j)
        v.push_back(spec.getSample(nFrame)[j].getAmpl());
    return v;
}

// Sends a value through the same 8-bit code as a stored amplitude, which lets tests compare with
// EXPECT_EQ instead of a tolerance.
double q(double a)
{
    return realc8<0>::decode(realc8<0>::encode(a));
} // quantised

} // namespace

TEST(SpectrumFilters, ConsistentTrueFrequencies)
{
    CWaveSpectrum spec = makeSpectrum(6, 3);
    const double OFFSET2[] = {5, 5, 20, 5, 5, 5}; // line 2 jumps in frame 2
    for (int k = 0; k < 6; ++k) {
        setAmpls(spec, k, {0.3, 0.5, 0.5});
        spec.getSample(k)[1].setFrqOffset(3.0);
        spec.getSample(k)[2].setFrqOffset(OFFSET2[k]);
    }
    // The window is one frame before, the frame itself and one after, with a tolerance of 1 Hz.
    // Frames 0 and 5 lose their lines because the window doesn't fit into the range there.
    spec.filterConsistRealFrqs(0, 5, 1, 1, 1.0);
    for (int k = 0; k < 6; ++k) {
        EXPECT_EQ(spec.getSample(k)[0].getAmpl(), q(0.3)) << "0 Hz untouched";
        const bool bInner = k >= 1 && k <= 4;
        EXPECT_EQ(spec.getSample(k)[1].getAmpl(), bInner ? q(0.5) : 0.0) << k;
        EXPECT_EQ(spec.getSample(k)[2].getAmpl(), bInner && (k < 1 || k > 3) ? q(0.5) : 0.0) << k;
    }
    CWaveSpectrum shortRange = makeSpectrum(6, 3);
    setAmpls(shortRange, 2, {0.3, 0.5, 0.5});
    // A window of 2 + 1 + 1 = 4 frames can't fit into the three frames 1..3, so frame 2 is cleared
    // however wide the tolerance of 100 is.
    shortRange.filterConsistRealFrqs(1, 3, 2, 1, 100.0);
    EXPECT_EQ(ampls(shortRange, 2), (std::vector<double>{q(0.3), 0.0, 0.0}));
}

TEST(SpectrumFilters, ConsistentTruePitches)
{
    CWaveSpectrum spec = makeSpectrum(5, 4);
    for (int k = 0; k < 5; ++k) {
        setAmpls(spec, k, {0.0, 0.5, 0.5, 0.5});
        spec.getSample(k)[2].setFrqOffset(2.0 + 0.1 * k);             // steady
        spec.getSample(k)[3].setFrqOffset(k % 2 == 0 ? 20.0 : -20.0); // wobbles by a semitone
    }
    // Unlike the frequency filter above, this one keeps the frames at the ends of the range too,
    // because a frame passes as a member of a steady three-frame window.
    spec.filterConsistRealPitches(0, 4, 3, 0.5, 0.2, true, false);
    for (int k = 0; k < 5; ++k) {
        EXPECT_EQ(spec.getSample(k)[2].getAmpl(), q(0.5)) << k;
        EXPECT_EQ(spec.getSample(k)[3].getAmpl(), 0.0) << k;
        EXPECT_EQ(spec.getSample(k)[1].getAmpl(), q(0.5)) << k; // no deviation at all
    }
    // With the mean frequency set, the last window's frames share one offset.
    EXPECT_NEAR(spec.getSample(3)[2].getFrqOffset(), spec.getSample(4)[2].getFrqOffset(), 0.01);
    // The last window covers frames 2..4 with offsets 2.2, 2.3 and 2.4 Hz; frame 4 therefore takes
    // their mean, 2.3, in place of its own 2.4.
    EXPECT_NEAR(spec.getSample(4)[2].getFrqOffset(), 2.3, 0.05);
}

TEST(SpectrumFilters, Backgrounds)
{
    CWaveSpectrum spec = makeSpectrum(5, 2);
    const double A[] = {0.2, 0.2, 0.7, 0.2, 0.3};
    for (int k = 0; k < 5; ++k)
        setAmpls(spec, k, {0.9, A[k]});
    CWaveSpectrum minSpec = spec;
    // The background is the minimum over one frame to either side, cut off at the ends of the
    // range. Frame 2 has min(0.2, 0.7, 0.2) = 0.2 and keeps 0.5; frame 4 sees frames 3 and 4 and
    // keeps 0.1.
    minSpec.filterBackgroundMin(0, 4, 1, true);
    EXPECT_NEAR(minSpec.getSample(2)[1].getAmpl(), q(0.7) - q(0.2), 0.01);
    EXPECT_EQ(minSpec.getSample(0)[1].getAmpl(), 0.0);
    EXPECT_NEAR(minSpec.getSample(4)[1].getAmpl(), q(0.3) - q(0.2), 0.01);
    EXPECT_EQ(minSpec.getSample(2)[0].getAmpl(), q(0.9)); // 0 Hz untouched
    minSpec = spec;
    // With the last flag false the background itself replaces the amplitude instead of being
    // subtracted.
    minSpec.filterBackgroundMin(0, 4, 1, false);
    EXPECT_EQ(minSpec.getSample(2)[1].getAmpl(), q(0.2));

    // A constant line equals its own weighted mean, also at the ends where the window is cut off.
    // Subtracting must leave 0 in all five frames; a missing renormalisation of the weights would
    // show up in frames 0 and 4.
    CWaveSpectrum flat = makeSpectrum(5, 2);
    for (int k = 0; k < 5; ++k)
        setAmpls(flat, k, {0.0, 0.4});
    CWaveSpectrum smooth = flat;
    smooth.filterBackgroundSmooth(0, 4, 2, 1, 2.0, true);
    for (int k = 0; k < 5; ++k)
        EXPECT_EQ(smooth.getSample(k)[1].getAmpl(), 0.0) << k;
    smooth = flat;
    smooth.filterBackgroundSmooth(0, 4, 2, 1, 2.0, false);
    for (int k = 0; k < 5; ++k)
        EXPECT_NEAR(smooth.getSample(k)[1].getAmpl(), q(0.4), 0.01) << k;
    CSpecSample out;
    spec.getBackgroundSmoothSample(0, 4, 2, 1, 0, 0.0, true, out); // rectangle over frames 1..3
    // The mean of 0.2, 0.7 and 0.2 is about 0.367, which leaves about 0.333 of the 0.7.
    EXPECT_NEAR(out[1].getAmpl(), q(0.7) - (2 * q(0.2) + q(0.7)) / 3, 0.01);
    EXPECT_EQ(spec.getSample(2)[1].getAmpl(), q(0.7)); // the spectrum stays

    // Backward background: the mean of the frames before, unfiltered.
    CWaveSpectrum back = spec;
    // The background must come from the original amplitudes. Frame 1 becomes 0.2 - 0.2 = 0 in the
    // result; if frame 2 used that, its background would be 0.1 instead of 0.2 and 0.6 would
    // remain instead of 0.5.
    back.filterBackgroundSmooth2(0, 4, 2, true);
    EXPECT_EQ(back.getSample(0)[1].getAmpl(), q(0.2)); // no frames before: background 0
    EXPECT_NEAR(back.getSample(2)[1].getAmpl(), q(0.7) - q(0.2), 0.01);
    EXPECT_EQ(back.getSample(3)[1].getAmpl(), 0.0); // 0.2 - mean(0.2, 0.7) < 0
    EXPECT_EQ(back.getSample(4)[1].getAmpl(), 0.0); // 0.3 - mean(0.7, 0.2) clipped at 0
    // Here the second argument is the frame and the third the number of frames before it: the
    // background of frame 2 is the mean of frames 0 and 1.
    spec.getBackgroundSmooth2Sample(0, 2, 2, false, out);
    EXPECT_NEAR(out[1].getAmpl(), q(0.2), 0.01);
}

TEST(SpectrumFilters, ThresholdAndPitchSmoothing)
{
    CWaveSpectrum spec = makeSpectrum(2, 5);
    setAmpls(spec, 0, {0.05, 0.05, 0.5, 0.1, 0.0});
    spec.filterThreshold(0, 0, 0.08);
    EXPECT_EQ(ampls(spec, 0), (std::vector<double>{q(0.05), 0.0, q(0.5), q(0.1), 0.0}));

    setAmpls(spec, 1, {0.05, 0.0, 0.6, 0.0, 0.0});
    std::vector<double> vExpect;
    // The expected values have to be fetched before the filter runs, since the filter overwrites
    // the frame they are computed from. They are plain doubles, so the comparison below quantises
    // them.
    spec.getSmoothedPitchAmpl(1, 12.0, 0, 0.0, vExpect);
    spec.filterPitchSmooth(1, 1, 12.0, 0, 0.0);
    for (int j = 0; j < 5; ++j)
        EXPECT_EQ(spec.getSample(1)[j].getAmpl(), q(vExpect[size_t(j)])) << j;
}

TEST(SpectrumFilters, HarmonicAndNoiseParts)
{
    CWaveSpectrum spec = makeSpectrum(1, 12);
    setAmpls(spec, 0, {0.0, 0.05, 0.06, 0.05, 0.8, 0.05, 0.04, 0.05, 0.06, 0.05, 0.04, 0.05});
    CWaveSpectrum harm = spec;
    // The peak of 0.8 stands far above its surroundings of about 0.05 and is kept with its exact
    // code; the other lines above 0 Hz are cleared, not merely lowered.
    harm.filterHarmonicNoise(0, 0, 0.0, 0, 0.0, 2.0, true, false);
    for (int j = 1; j < 12; ++j)
        EXPECT_EQ(harm.getSample(0)[j].getAmpl(), j == 4 ? q(0.8) : 0.0) << j;

    CWaveSpectrum noise = spec;
    noise.filterHarmonicNoise(0, 0, 0.0, 0, 0.0, 2.0, false, true);
    EXPECT_LT(noise.getSample(0)[4].getAmpl(), 0.1); // the peak gives way to the floor
    for (int j = 1; j < 12; ++j)
        EXPECT_GE(noise.getSample(0)[j].getFrqOffset(), 0.0);

    // A peak on line 4 and a straight ramp on lines 8..15: only the peak
    // correlates with the Gauss shape.
    CWaveSpectrum ramp = makeSpectrum(1, 16);
    setAmpls(ramp, 0, {0, 0.02, 0.02, 0.1, 0.8, 0.1, 0.02, 0.02, 0.02, 0.03, 0.04, 0.05, 0.06, 0.07, 0.08, 0.09});
    CWaveSpectrum harm2 = ramp;
    harm2.filterHarmonicNoise2(0, 0, 0.0, 0.5, true);
    EXPECT_EQ(harm2.getSample(0)[4].getAmpl(), q(0.8));
    EXPECT_EQ(harm2.getSample(0)[11].getAmpl(), 0.0);
    CWaveSpectrum noise2 = ramp;
    // The flag selects the opposite part: of the two lines checked, the one kept before is cleared
    // now, and the other returns with its original amplitude.
    noise2.filterHarmonicNoise2(0, 0, 0.0, 0.5, false);
    EXPECT_EQ(noise2.getSample(0)[4].getAmpl(), 0.0);
    EXPECT_EQ(noise2.getSample(0)[11].getAmpl(), q(0.05));
}

TEST(SpectrumFilters, MaskFilters)
{
    CWaveSpectrum spec = makeSpectrum(3, 4);
    setAmpls(spec, 0, {0.9, 0.3, 0.0, 0.0});
    setAmpls(spec, 1, {0.9, 0.6, 0.0, 0.0});
    setAmpls(spec, 2, {0.9, 0.0, 0.0, 0.0});
    CWaveFilterMask mask; // mean over the frame and its neighbours
    mask.m_vvMask = {{1.0}, {1.0}, {1.0}};
    mask.m_nCenterFrame = 1;
    mask.m_dDivisor = 3.0;
    // The neighbours contribute 0.3, 0.6 and 0, divided by 3. The result is a plain double
    // computed from the coded amplitudes, which allows the tolerance of 1e-12.
    EXPECT_NEAR(spec.getFilterMaskValue(0, 2, 1, 1, mask), (q(0.3) + q(0.6)) / 3, 1e-12);
    EXPECT_EQ(spec.getFilterMaskValue(0, 2, 1, 0, mask), q(0.9)); // 0 Hz: its own amplitude

    CSpecSample out;
    // The mask value is about 0.3 and the line's own amplitude 0.6, so the larger one leaves the
    // line unchanged.
    spec.getFilterMaskSample(0, 2, 1, mask, 1, nullptr, out); // mode 1: the larger
    EXPECT_EQ(out[1].getAmpl(), q(0.6));
    CWaveSpectrum f = spec;
    f.filterMask(0, 2, mask, 0, nullptr);
    EXPECT_NEAR(f.getSample(1)[1].getAmpl(), (q(0.3) + q(0.6)) / 3, 0.01);
    // The missing neighbour counts as 0 and the divisor stays 3, so the value is 0.6 / 3 = 0.2. It
    // also shows that the filter reads unfiltered frames: with the already filtered 0.3 of frame 1
    // it would be 0.1.
    EXPECT_NEAR(f.getSample(2)[1].getAmpl(), q(0.6) / 3, 0.01); // frame 3 does not exist
    EXPECT_EQ(f.getSample(1)[0].getAmpl(), q(0.9));
    f = spec;
    f.filterMask(0, 2, mask, 2, nullptr); // mode 2: the smaller
    EXPECT_NEAR(f.getSample(1)[1].getAmpl(), (q(0.3) + q(0.6)) / 3, 0.01);
    // Frame 2 has no amplitude on this line, so the smaller of 0 and 0.2 keeps it at 0: this mode
    // can't fill gaps.
    EXPECT_EQ(f.getSample(2)[1].getAmpl(), 0.0);
    f = spec;
    // The table needs one weight per line. At 0.5 the result lies halfway between the original 0.6
    // and the mask value 0.3, about 0.45.
    const std::vector<double> vW{0.0, 0.5, 0.5, 0.5};
    f.filterMask(0, 2, mask, 0, &vW);
    EXPECT_NEAR(f.getSample(1)[1].getAmpl(), 0.5 * q(0.6) + 0.5 * q((q(0.3) + q(0.6)) / 3), 0.01);
}

TEST(SpectrumFiltersDeathTest, MaskChecks)
{
    CWaveSpectrum spec = makeSpectrum(3, 4);
    CWaveFilterMask mask;
    CSpecSample out;
    // One weight for a spectrum of four lines. A null pointer, as in the mode checks, stands for
    // no weighting and is accepted.
    const std::vector<double> vShort{1.0};
    EXPECT_ERR_DEATH(spec.filterMask(0, 2, mask, 3, nullptr), "CWaveSpectrum::filterMask - Invalid mode");
    EXPECT_ERR_DEATH(spec.filterMask(0, 2, mask, 0, &vShort), "CWaveSpectrum::filterMask - Invalid weight tab size");
    EXPECT_ERR_DEATH(spec.getFilterMaskSample(0, 2, 0, mask, -1, nullptr, out),
                     "CWaveSpectrum::getFilterMaskSample - Invalid mode");
    EXPECT_ERR_DEATH(spec.getFilterMaskSample(0, 2, 0, mask, 0, &vShort, out),
                     "CWaveSpectrum::getFilterMaskSample - Invalid weight tab size");
}

TEST(SpectrumFilters, Morphology)
{
    CWaveSpectrum spec = makeSpectrum(1, 9);
    setAmpls(spec, 0, {0.5, 0.0, 0.6, 0.0, 0.0, 0.4, 0.4, 0.4, 0.0});
    // A distinctive offset on the loudest line makes it visible whether dilation moves the offset
    // along with the amplitude.
    spec.getSample(0)[2].setFrqOffset(7.0);
    CWaveFilterMask mask; // three neighbouring lines
    mask.m_vvMask = {{1.0, 1.0, 1.0}};
    mask.m_nCenterLine = 1;

    CWaveSpectrum d = spec;
    d.doDilation(0, 0, 1, 8, mask);
    EXPECT_EQ(d.getSample(0)[1].getAmpl(), q(0.6));
    EXPECT_NEAR(d.getSample(0)[1].getFrqOffset(), 7.0, 0.01); // taken from the line that won
    EXPECT_EQ(d.getSample(0)[4].getAmpl(), q(0.4));
    EXPECT_EQ(d.getSample(0)[0].getAmpl(), q(0.5)); // 0 Hz untouched

    CWaveSpectrum e = spec;
    e.doErosion(0, 0, 1, 8, mask);
    EXPECT_EQ(e.getSample(0)[2].getAmpl(), 0.0);    // a single line goes
    EXPECT_EQ(e.getSample(0)[6].getAmpl(), q(0.4)); // the middle of a plateau stays

    CWaveSpectrum o = spec;
    o.doOpening(0, 0, 1, 8, mask, 1);
    EXPECT_EQ(ampls(o, 0), (std::vector<double>{q(0.5), 0, 0, 0, 0, q(0.4), q(0.4), q(0.4), 0}));
    CWaveSpectrum none = spec;
    // The last argument is the number of passes. Zero or a negative number leaves the spectrum as
    // it is.
    none.doOpening(0, 0, 1, 8, mask, 0);
    none.doClosing(0, 0, 1, 8, mask, -1);
    EXPECT_EQ(ampls(none, 0), ampls(spec, 0));
    CWaveSpectrum c = spec;
    c.doClosing(0, 0, 1, 8, mask, 1); // a plateau survives dilation and erosion
    EXPECT_EQ(c.getSample(0)[6].getAmpl(), q(0.4));
    EXPECT_EQ(c.getSample(0)[2].getAmpl(), q(0.6));
}

// ---- Stored form ----

namespace {

// The spectrum can't be const because serialize works in both directions, chosen by the archive's
// store flag.
QByteArray storeSpectrum(CWaveSpectrum& spec, bool bOffsets)
{
    QByteArray ba;
    QDataStream ds(&ba, QIODevice::WriteOnly);
    CArchive ar(&ds, true, true);
    EXPECT_TRUE(spec.serialize(ar, bOffsets));
    return ba;
}

// ba is taken by value because QBuffer needs a modifiable array that outlives it. The stream
// status is read after serialize, so a caller can tell damaged data from a cancelled read, which
// both return false.
bool loadSpectrum(QByteArray ba, CWaveSpectrum& spec, bool bOffsets, QDataStream::Status* pStatus = nullptr,
                  CBackgrWorkProt* pProt = nullptr)
{
    QBuffer buf(&ba);
    buf.open(QIODevice::ReadOnly);
    QDataStream ds(&buf);
    CArchive ar(&ds, false, true);
    const bool b = spec.serialize(ar, bOffsets, pProt);
    if (pStatus)
        *pStatus = ds.status();
    return b;
}

struct CCancelAfter : CBackgrWorkProt
{
    int m_nLeft;
    explicit CCancelAfter(int n)
        : m_nLeft(n)
    {}
    // The n-th call is the first to return false: with n = 2 the first call leaves 1 and goes on,
    // the second leaves 0 and stops.
    bool exchange(double) override { return --m_nLeft > 0; }
};

} // namespace

TEST(SpectrumStore, FrameBytes)
{
    CSpecSample frame;
    frame.setSize(2);
    frame[1].m_ampl.m_nCode = 200;
    frame[1].m_phase.m_nCode = 3;
    // Two different bytes make the byte order visible in the expected data.
    frame[1].m_frqOffset.m_nCode = 0x1234;
    frame.setExactTime(0.5);
    QByteArray ba;
    {
        QDataStream ds(&ba, QIODevice::WriteOnly);
        CArchive ar(&ds, true, true);
        // Phase is switched off, so the code 3 set above must not appear in the bytes.
        frame.serialize(ar, true, false, true, true);
    }
    // A 32-bit line count comes first, then amplitude and offset line by line (7f with ff7f, then
    // c8 = 200 with 3412), and last the time 0.5 as an 8-byte double. Numbers are little-endian;
    // any change here breaks data already stored.
    EXPECT_EQ(ba, QByteArray::fromHex("02000000"
                                      "7f"
                                      "ff7f"
                                      "c8"
                                      "3412"
                                      "000000000000e03f"));
}

TEST(SpectrumStore, RoundTripWithAndWithoutOffsets)
{
    CWaveSpectrum spec = makeSpectrum(3, 5);
    spec.setWindowType(1, 2.0);
    spec.setPhasePoint(0.01);
    spec.setWaveRate(22050);
    spec.setEffFrqLineMults({1, 2, 3, 1, 1});
    // The values stay within the ranges of the codes, with amplitudes up to 0.6, phases from -2 to
    // 1.2 and offsets from -4 to 4, so clamping can't hide a mix-up of frames or lines.
    for (int k = 0; k < 3; ++k)
        for (int j = 0; j < 5; ++j) {
            spec.getSample(k)[j].setAmpl(0.1 * (j + k));
            spec.getSample(k)[j].setPhase(0.3 * j - k);
            spec.getSample(k)[j].setFrqOffset(j - 2.0 * k);
        }
    spec.getSample(1).setExactTime(0.0125);

    CWaveSpectrum back;
    ASSERT_TRUE(loadSpectrum(storeSpectrum(spec, true), back, true));
    EXPECT_EQ(back.getNumSamples(), 3);
    EXPECT_EQ(back.getNumFrqs(), 5);
    EXPECT_EQ(back.getFrqs(), spec.getFrqs());
    EXPECT_EQ(back.getEffFrqLineMults(), spec.getEffFrqLineMults());
    EXPECT_EQ(back.getSampleRate(), 100.0);
    EXPECT_EQ(back.getWaveRate(), 22050);
    EXPECT_TRUE(back.isFFTMode());
    EXPECT_EQ(back.getPhasePoint(), 0.01);
    EXPECT_EQ(back.getSample(1).getExactTime(), 0.0125);
    // Lines are stored as their codes, so they must return bit for bit, without a tolerance.
    for (int k = 0; k < 3; ++k)
        for (int j = 0; j < 5; ++j)
            EXPECT_EQ(back.getSample(k)[j], spec.getSample(k)[j]) << k << " " << j;
    EXPECT_EQ(back.getPhase0(back.getSample(0), 3), spec.getPhase0(spec.getSample(0), 3)); // shifts recomputed

    // The target starts as a full copy with real offsets. A reader that merely skipped the missing
    // field would leave them standing, which an empty target couldn't reveal.
    CWaveSpectrum noOffsets = spec; // its own offsets must not survive the read
    ASSERT_TRUE(loadSpectrum(storeSpectrum(spec, false), noOffsets, false));
    for (int k = 0; k < 3; ++k)
        for (int j = 0; j < 5; ++j) {
            EXPECT_EQ(noOffsets.getSample(k)[j].m_frqOffset.m_nCode, real16<1>::ZERO);
            EXPECT_EQ(noOffsets.getSample(k)[j].m_ampl, spec.getSample(k)[j].m_ampl);
        }

    // The second progress call stops the read, which then reports failure even though the data is
    // intact.
    CCancelAfter cancel(2);
    CWaveSpectrum cancelled;
    EXPECT_FALSE(loadSpectrum(storeSpectrum(spec, true), cancelled, true, nullptr, &cancel));
}

TEST(SpectrumStore, DamagedRecordsAreReadFailures)
{
    CWaveSpectrum spec = makeSpectrum(2, 3);
    const QByteArray good = storeSpectrum(spec, true);
    struct
    {
        const char* pName;
        QByteArray ba;
    } CASES[] = {
        {"frame count beyond the data", QByteArray::fromHex("ffffff7f03000000") + good.mid(8)},
        {"negative line count", QByteArray::fromHex("02000000ffffffff") + good.mid(8)},
        {"line count beyond the data", QByteArray::fromHex("02000000ffffff0f") + good.mid(8)},
        {"frame of another line count",
         [&] {
             QByteArray b = good;
             // Byte 52 is the low byte of the first frame's own line count. Changing 3 to 2 makes
             // it disagree with the line count at the start of the record.
             b[8 + 8 + 3 * 12] = 2; // first frame's line count
             return b;
         }()},
        {"truncated", good.left(good.size() - 3)},
    };
    for (auto& c : CASES) {
        CWaveSpectrum back;
        QDataStream::Status status = QDataStream::Ok;
        // A damaged record has to fail in three ways at once: a false result, a stream status
        // other than Ok and a spectrum without frames, so that no half-read data remains.
        EXPECT_FALSE(loadSpectrum(c.ba, back, true, &status)) << c.pName;
        EXPECT_NE(status, QDataStream::Ok) << c.pName;
        EXPECT_EQ(back.getNumSamples(), 0) << c.pName;
    }
}
