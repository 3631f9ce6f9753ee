// Overtone structures, pitch grids and the tone-profile operations that need
// no spectrum.
#include "Archive.h"
#include "ErrDeath.h"
#include "NumTools.h"
#include "OTProfileFormat.h"
#include "OTStruct.h"

#include <QBuffer>
#include <gtest/gtest.h>

#include <cmath>

namespace {

// These tests cover the 16-value overtone structure, where index 0 is the fundamental, and the
// pitch grid that maps pitches to cell indices and harmonics to index shifts. makeOt() clears a
// structure and fills it from index 0, so harmonics not listed stay 0; the list must not hold more
// than 16 values. The first tests check arithmetic, norms, plausibility, smoothing and storage on
// such small structures. The later ones set up a grid with an init call and then query it, since
// indices and shifts depend on the step chosen there.
COTStruct makeOt(std::initializer_list<double> values)
{
    COTStruct ot;
    ot.clear();
    int k = 0;
    for (double v : values)
        ot[k++] = v;
    return ot;
}

} // namespace

TEST(OTStruct, ShapeMeasuresAndNormalisation)
{
    COTStruct def;
    EXPECT_EQ(def[0], 1.0);
    EXPECT_EQ(getSum(def), 1.0);

    COTStruct neg;
    neg.setAllOt(-2.0);
    neg[5] = -3.0;
    EXPECT_EQ(getMax(neg), 0.0); // never below 0
    EXPECT_EQ(getMin(neg), -3.0);

    COTStruct zero;
    zero.clear();
    // An all-zero structure has no sum or length to divide by, so both normalisations fall back to
    // a lone fundamental of 1.
    for (const COTStruct& n : {normSum(zero), norm(zero)}) {
        EXPECT_EQ(n[0], 1.0);
        EXPECT_EQ(getSum(n), 1.0);
    }
    // The homogeneity of the all-zero structure is 1/16, while equal values in all 16 harmonics
    // give 1.
    EXPECT_DOUBLE_EQ(getHomogeneity(zero), 0.0625);
    COTStruct flat;
    flat.setAllOt(3.0);
    EXPECT_DOUBLE_EQ(getHomogeneity(flat), 1.0);
    EXPECT_DOUBLE_EQ(getMean(flat), 3.0);
    EXPECT_DOUBLE_EQ(abs(flat), 12.0); // sqrt(16 * 9)
    EXPECT_DOUBLE_EQ(getNeighborhood(flat), 1.0);

    COTStruct nat;
    nat.setNat();
    EXPECT_DOUBLE_EQ(nat[3], 0.25);
    const COTStruct a = makeOt({1, 2, 3});
    const COTStruct b = makeOt({4, 0, 1});
    // The product of two structures is a scalar: 1 * 4 + 2 * 0 + 3 * 1 = 7.
    EXPECT_DOUBLE_EQ(a * b, 7.0);
    EXPECT_DOUBLE_EQ((a + b)[0], 5.0);
    EXPECT_DOUBLE_EQ((a - b)[2], 2.0);
    EXPECT_DOUBLE_EQ((2.0 * a)[1], 4.0);
    EXPECT_DOUBLE_EQ((a / 2.0)[2], 1.5);
    EXPECT_DOUBLE_EQ(getSum(normSum(a)), 1.0);
    // norm() scales to Euclidean length 1, whereas normSum() scales to a sum of 1.
    EXPECT_DOUBLE_EQ(abs(norm(a)), 1.0);
}

TEST(OTStruct, TonePlausibility)
{
    const COTStruct a = makeOt({0.5, 2.0, 1.0});
    EXPECT_DOUBLE_EQ(getTonePlausibility(a, 0), 3.5);
    // Type 1 is the Euclidean length: 0.25 + 4 + 1 = 5.25 under the root.
    EXPECT_DOUBLE_EQ(getTonePlausibility(a, 1), std::sqrt(5.25));
    // Type 2 multiplies the sum 3.5 by the fundamental, 0.5 here, which is larger than a tenth of
    // harmonic 2 (0.2).
    EXPECT_DOUBLE_EQ(getTonePlausibility(a, 2), 3.5 * 0.5);
    // Type 3 divides each harmonic by its number, 0.5/1 + 2/2 + 1/3, and type 4 multiplies that by
    // the homogeneity.
    EXPECT_DOUBLE_EQ(getTonePlausibility(a, 3), 0.5 + 1.0 + 1.0 / 3);
    EXPECT_DOUBLE_EQ(getTonePlausibility(a, 4), getHomogeneity(a) * (0.5 + 1.0 + 1.0 / 3));
    EXPECT_EQ(getTonePlausibility(a, 5), 0.0);
    // Type 2 takes a tenth of harmonic 2 when the fundamental is weak.
    EXPECT_DOUBLE_EQ(getTonePlausibility(makeOt({0.0, 2.0}), 2), 2.0 * 0.2);
}

TEST(OTStruct, SmoothRenormalisesAtTheEnds)
{
    COTStruct a;
    a.clear();
    a[0] = 3.0;
    a[2] = 6.0;
    // Smoothing works in place, so each variant below starts again from a fresh copy of a.
    COTStruct s = a;
    s.smooth(1, 0, 0.0, false);  // rectangle of 3
    EXPECT_DOUBLE_EQ(s[0], 1.5); // (3 + 0) / 2 at the edge
    EXPECT_DOUBLE_EQ(s[1], 3.0);
    EXPECT_DOUBLE_EQ(s[3], 2.0);
    s = a;
    s.smooth(1, 0, 0.0, true); // without centre
    EXPECT_DOUBLE_EQ(s[0], 0.0);
    // Without the centre only the two neighbours count, (3 + 6) / 2 = 4.5. At index 0 the only
    // neighbour is 0.
    EXPECT_DOUBLE_EQ(s[1], 4.5);
    s = a;
    s.smoothMin(1, 0, 0.0, false);
    // smoothMin() keeps the smaller of old and smoothed value: min(3, 1.5) here and min(0, 3) at
    // index 1.
    EXPECT_DOUBLE_EQ(s[0], 1.5);
    EXPECT_DOUBLE_EQ(s[1], 0.0); // the old value was smaller
}

TEST(OTStruct, SerializeRoundTrip)
{
    COTStruct a;
    a.setNat();
    QByteArray ba;
    {
        // The inner block ends the writing stream and archive before the bytes are measured and
        // read back.
        QDataStream st(&ba, QIODevice::WriteOnly);
        CArchive ar(&st, true, true);
        a.serialize(ar);
    }
    // The stored form is 8 bytes per harmonic and nothing else, so an added header or count would
    // change the format and fail here.
    EXPECT_EQ(ba.size(), 16 * 8);
    COTStruct b;
    QDataStream st(ba);
    CArchive ar(&st, false, true);
    b.serialize(ar);
    for (int k = 0; k < OT_COUNT; ++k)
        EXPECT_EQ(b[k], a[k]);
}

TEST(OTProfileFormat, CoarseGridOfTheRecogniser)
{
    // Harmonic 16 lies 48 semitones above its fundamental, so tone 108 reaches 156, and the limit
    // leaves two semitones beyond that.
    EXPECT_EQ(calcMaxExtOTPitch(108), 158);
    COTProfileFormat f;
    // The base tones 9 to 96 are 88 tones with 3 cells each, so 264 cells; the extended range up
    // to 146 has 138 * 3 = 414. The grid starts half a semitone below tone 9, which puts the
    // middle of cell 1 exactly on 9.0.
    f.initExtToneScala(21 - 12, 108 - 12, calcMaxExtOTPitch(108) - 12, 3, 440.0);
    EXPECT_DOUBLE_EQ(f.getBasePitch(), 8.5);
    EXPECT_EQ(f.getNumBase(), 264);
    EXPECT_EQ(f.getNumExt(), 414);
    EXPECT_EQ(f.getMidPitch(1), 9.0);
    EXPECT_EQ(f.getBasePitchInd(9.0, true), 1);
    // Each shift is 36 * log2(k) rounded to whole cells, for example 57.06 to 57 for harmonic 3
    // and 83.59 to 84 for harmonic 5.
    const int shifts[OT_COUNT] = {0, 36, 57, 72, 84, 93, 101, 108, 114, 120, 125, 129, 133, 137, 141, 144};
    for (int k = 1; k <= OT_COUNT; ++k)
        EXPECT_EQ(f.getOtShift(k), shifts[k - 1]) << "harmonic " << k;
    // The fine shift counts 1001 sub-steps per cell: 36 * 1001 = 36036.
    EXPECT_EQ(f.getOtShiftFine(2), 36036);

    // Range checks: below the grid, at its end, and the extended points.
    const double dEnd = f.getBasePitch() + f.getNumBase() * f.getStep();
    EXPECT_EQ(f.getBasePitchInd(8.4, true), -1);
    EXPECT_EQ(f.getBasePitchInd(dEnd, true), -1);
    EXPECT_EQ(f.getBasePitchInd(dEnd - 0.01, true), 263);
    EXPECT_EQ(f.getExtPitchInd(dEnd, true), 264);
    EXPECT_EQ(f.getExtPitchInd(f.getBasePitch() + 414 * f.getStep(), true), -1);
    // (8.0 - 8.5) * 3 = -1.5 is rounded down to -2. Truncating toward zero would give -1 instead.
    EXPECT_EQ(f.getBasePitchInd(8.0, false), -2); // unchecked: may lie outside

    // Lines at or below 0 Hz have the pitch NaN or -infinity: outside too.
    const double nan = std::nan(""), inf = INFINITY;
    for (double dPitch : {nan, -inf, inf, -1e300, 1e300}) {
        EXPECT_EQ(f.getBasePitchInd(dPitch, true), -1) << dPitch;
        EXPECT_EQ(f.getExtPitchInd(dPitch, true), -1) << dPitch;
        // Even the unchecked index must land outside the grid for these values, so that a caller's
        // own bounds test rejects them.
        const int i = f.getExtPitchInd(dPitch, false);
        EXPECT_TRUE(i < 0 || i >= f.getNumExt()) << dPitch;
    }
}

TEST(OTProfileFormat, InitDirectRecomputesShiftsOnlyForANewStep)
{
    COTProfileFormat f;
    EXPECT_EQ(f.getOtShift(2), 12);
    f.initDirect(30.0, 1.0 / 50, 70, 70, 440.0);
    EXPECT_EQ(f.getOtShift(2), 600);
    EXPECT_EQ(f.getOtShift(3), 951); // 50 x 19.0196
    EXPECT_NEAR(f.getMidPitch(35), 30.71, 1e-12);
    // The shifts depend on the step alone, so moving the base pitch from 30 to 40 must leave them
    // as they were.
    f.initDirect(40.0, 1.0 / 50, 70, 70, 440.0); // re-centred, same step
    EXPECT_EQ(f.getOtShift(2), 600);
    EXPECT_EQ(f.getBasePitchInd(40.71, true), 35);
    // 0.71 * 50 = 35.5 puts the pitch in the middle of cell 35, and half of 1001 sub-steps is 500
    // when rounded down.
    EXPECT_EQ(f.getPitchSubInd(40.71), 35 * 1001 + 500);
}

TEST(OTProfileFormatDeathTest, BrokenArgumentsAreFatal)
{
    COTProfileFormat f;
    const struct
    {
        // Wrapping each call in a function delays it until EXPECT_ERR_DEATH runs it. Each row
        // breaks one argument, so the message shows which check fired.
        std::function<void()> fn;
        const char* msg;
    } cases[] = {
        {[&] { f.initDirect(0, 0.0, 1, 1, 440); }, "initDirect - Invalid pitch step"},
        {[&] { f.initDirect(0, 1.0, 0, 1, 440); }, "initDirect - Invalid number base pitches"},
        {[&] { f.initDirect(0, 1.0, 2, 1, 440); }, "initDirect - Invalid number ext pitches"},
        {[&] { f.initDirect(0, 1.0, 1, 1, 0); }, "initDirect - Invalid std-pitch-frequency"},
        {[&] { f.initToneScala(60, 59, 3, 440); }, "initToneScala - Invalid pitch area"},
        {[&] { f.initToneScala(60, 61, 0, 440); }, "initToneScala - Invalid pitches-per-tone-value"},
        {[&] { f.initExtToneScala(60, 61, 60, 3, 440); }, "initExtToneScala - Invalid pitch area"},
        {[&] { f.initExtToneScala(60, 61, 62, 0, 440); }, "initExtToneScala - Invalid pitches-per-tone-value"},
        {[&] { f.initExtToneScala(60, 61, 62, 3, -1); }, "initExtToneScala - Invalid std-pitch-frequency"},
    };
    for (const auto& c : cases)
        EXPECT_ERR_DEATH(c.fn(), c.msg);
}
