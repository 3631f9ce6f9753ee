// The transposition and quantisation control groups: clamping, the shown
// semitones, octaves and keys, the key choice, and the smallest-rest rule.
#include "ModalDriver.h"
#include "QuantGuiGroup.h"
#include "TranspGuiGroup.h"

#include <QCheckBox>
#include <QComboBox>
#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {

struct TranspFixture
{
    explicit TranspFixture(int nLabelMode = CTranspGuiGroup::LABEL_INSTR_KEY, CMusicKey key = CMusicKey())
        : group(&smTones, &oct, &key0, &key1, nLabelMode, -4, 4, key, nullptr)
        , spy(&group, SIGNAL(si_transpChanged(int)))
    {}
    int data(QComboBox& c) const { return c.currentData().toInt(); }
    void choose(QComboBox& c, int nData) { c.setCurrentIndex(c.findData(nData)); }

    QComboBox smTones, oct, key0, key1;
    CTranspGuiGroup group;
    QSignalSpy spy;
};

} // namespace

TEST(TranspGuiGroup, SetTranspClampsAndShowsSemitonesOctaveAndKey)
{
    struct Case
    {
        int nIn, nStored, nSemi, nOct, nKey1;
    };
    const Case cases[] = {
        {100, 53, 5, 4, -1},    // 4 octaves + 5: F major
        {-100, -54, -6, -4, 6}, // C transposed by a tritone stays on the sharp side
        {6, 6, -6, 1, 6},       {-7, -7, 5, -1, -1}, {2, 2, 2, 0, 2}, {-12, -12, 0, -1, 0},
    };
    for (const Case& c : cases) {
        TranspFixture f;
        f.group.setTransp(c.nIn);
        EXPECT_EQ(f.group.transp(), c.nStored) << c.nIn;
        EXPECT_EQ(f.data(f.smTones), c.nSemi) << c.nIn;
        EXPECT_EQ(f.data(f.oct), c.nOct) << c.nIn;
        EXPECT_EQ(f.data(f.key1), c.nKey1) << c.nIn;
        EXPECT_EQ(f.data(f.key0), 0);
        EXPECT_FALSE(f.key0.isEnabled());
        ASSERT_EQ(f.spy.count(), 1) << c.nIn;
        EXPECT_EQ(f.spy.at(0).at(0).toInt(), c.nStored);
        f.group.setTransp(c.nIn); // unchanged: no signal
        EXPECT_EQ(f.spy.count(), 1);
    }
}

TEST(TranspGuiGroup, ItemsAndLabels)
{
    TranspFixture instr(CTranspGuiGroup::LABEL_INSTR_KEY);
    // 12 semitone items and two separators around 0; 9 octaves and two separators.
    EXPECT_EQ(instr.smTones.count(), 14);
    EXPECT_EQ(instr.oct.count(), 11);
    EXPECT_EQ(instr.key1.count(), 15);
    EXPECT_EQ(instr.smTones.itemText(instr.smTones.findData(-2)), "2 (in D)");
    EXPECT_EQ(instr.smTones.itemText(instr.smTones.findData(5)), "5 (in G)");
    EXPECT_EQ(instr.smTones.itemText(instr.smTones.findData(2)), "2 (in B)");
    EXPECT_EQ(instr.smTones.itemText(instr.smTones.findData(-3)), "3 (in Es)");
    EXPECT_EQ(instr.smTones.itemText(instr.smTones.findData(0)), "0 (in C)");
    EXPECT_EQ(instr.smTones.itemData(0).toInt(), 5); // highest first
    EXPECT_EQ(instr.oct.itemText(instr.oct.findData(-3)), "3");

    TranspFixture interval(CTranspGuiGroup::LABEL_INTERVAL);
    EXPECT_EQ(interval.smTones.itemText(interval.smTones.findData(-3)), "3 (kleine Terz)");
    EXPECT_EQ(interval.smTones.itemText(interval.smTones.findData(-6)), "6 (Tritonus)");
    EXPECT_EQ(interval.smTones.itemText(interval.smTones.findData(0)), "0");

    TranspFixture minor(CTranspGuiGroup::LABEL_PLAIN, CMusicKey(-2, true));
    EXPECT_EQ(minor.smTones.itemText(minor.smTones.findData(4)), "4");
    EXPECT_EQ(minor.data(minor.key0), -2);
    EXPECT_EQ(minor.key1.itemText(minor.key1.findData(-2)), CMusicKey(-2, true).getName());
}

TEST(TranspGuiGroup, ChoosingSemitonesOrOctavesKeepsTheOtherAndTheKeyFollows)
{
    TranspFixture f;
    f.choose(f.oct, 1);
    EXPECT_EQ(f.group.transp(), 12);
    f.choose(f.smTones, -3);
    EXPECT_EQ(f.group.transp(), 9);
    EXPECT_EQ(f.data(f.oct), 1);
    EXPECT_EQ(f.data(f.key1), 3); // C sounding written 9 semitones up: A major
    EXPECT_EQ(f.spy.count(), 2);
}

TEST(TranspGuiGroup, ChoosingTheNotatedKeyKeepsTheOctave)
{
    TranspFixture f;
    f.choose(f.oct, 2);
    f.spy.clear();
    f.choose(f.key1, 1); // G major for C: +7 = -5 semitones
    EXPECT_EQ(f.data(f.smTones), -5);
    EXPECT_EQ(f.data(f.oct), 2);
    EXPECT_EQ(f.group.transp(), -5 + 24);
    EXPECT_EQ(f.data(f.key1), 1);
    EXPECT_EQ(f.spy.count(), 1);
}

TEST(TranspGuiGroup, ATritoneKeyThatTheTranspositionDoesNotGiveIsNotLeftShown)
{
    // F# major and Gb major are both six semitones from C; the notation
    // (CMusicKey::transpose) writes F# for C. Choosing Gb changes nothing
    // and must not stay on display.
    TranspFixture f;
    f.choose(f.key1, 6);
    EXPECT_EQ(f.group.transp(), -6);
    EXPECT_EQ(f.data(f.key1), 6);
    f.spy.clear();
    f.choose(f.key1, -6);
    EXPECT_EQ(f.group.transp(), -6);
    EXPECT_EQ(f.data(f.key1), 6);
    EXPECT_EQ(f.data(f.smTones), -6);
    EXPECT_EQ(f.spy.count(), 0);
}

TEST(TranspGuiGroupDeath, OctaveAreaWithoutBothSides)
{
    const auto construct = [](int nOctMin, int nOctMax) {
        QComboBox a, b, c, d;
        CTranspGuiGroup g(&a, &b, &c, &d, 0, nOctMin, nOctMax, CMusicKey(), nullptr);
    };
    EXPECT_DEATH(construct(0, 4), "Invalid octave area");
    EXPECT_DEATH(construct(-4, 0), "Invalid octave area");
}

namespace {

struct QuantFixture
{
    QuantFixture()
        : group(&raster, &rest0, &triplet, &parent)
        , spy(&group, SIGNAL(si_quantChanged(CQuantSettings)))
    {}
    int data(QComboBox& c) const { return c.currentData().toInt(); }
    // Chooses an item and answers a box it opens with OK; returns that
    // box's title, empty when none opened.
    QString choose(QComboBox& c, int nData)
    {
        CModalDriver drv(CModalDriver::clickButton(QMessageBox::Ok));
        c.setCurrentIndex(c.findData(nData));
        return drv.handled() ? drv.windowTitle() : QString();
    }

    QWidget parent;
    QComboBox raster, rest0;
    QCheckBox triplet;
    CQuantGuiGroup group;
    QSignalSpy spy;
};

} // namespace

TEST(QuantGuiGroup, FillsTheControlsAndShowsTheDefaults)
{
    QuantFixture f;
    EXPECT_EQ(f.raster.count(), 6);
    EXPECT_EQ(f.rest0.count(), 8); // "Keine Pause", separator, six values
    EXPECT_EQ(f.rest0.itemText(0), "Keine Pause");
    EXPECT_EQ(f.raster.itemText(f.raster.findData(16)), "1/16");
    EXPECT_EQ(f.data(f.raster), 8);
    EXPECT_EQ(f.data(f.rest0), 8);
    EXPECT_TRUE(f.triplet.isChecked());
    EXPECT_EQ(f.group.quant().m_nChordWindowMs, 10000);

    CQuantSettings q;
    q.m_nRaster = 16;
    q.m_nMinRest = 0;
    q.m_nTriplets = 0;
    q.m_nChordWindowMs = 0;
    f.group.setQuant(q);
    EXPECT_EQ(f.data(f.raster), 16);
    EXPECT_EQ(f.data(f.rest0), 0);
    EXPECT_FALSE(f.triplet.isChecked());
    EXPECT_EQ(f.spy.count(), 1);
    f.group.setQuant(q);
    EXPECT_EQ(f.spy.count(), 1);
}

TEST(QuantGuiGroup, SmallestRestNotShorterThanTheRaster)
{
    {
        QuantFixture f; // raster 1/8: a rest of 1/16 goes back to 1/8
        EXPECT_EQ(f.choose(f.rest0, 16), "Kleinste Pause");
        EXPECT_EQ(f.data(f.rest0), 8);
        EXPECT_EQ(f.spy.count(), 0); // the record did not change
    }
    {
        QuantFixture f;
        EXPECT_EQ(f.choose(f.raster, 16), ""); // raster 1/16, rest 1/8: accepted
        EXPECT_EQ(f.choose(f.rest0, 0), "");   // no rest: accepted with any raster
        EXPECT_EQ(f.choose(f.raster, 1), "");
        EXPECT_EQ(f.group.quant().m_nRaster, 1);
        EXPECT_EQ(f.group.quant().m_nMinRest, 0);
    }
    {
        QuantFixture f;
        f.choose(f.raster, 16);
        f.spy.clear();
        EXPECT_EQ(f.choose(f.raster, 4), "Kleinste Pause"); // rest 1/8 corrected to 1/4 first
        EXPECT_EQ(f.data(f.rest0), 4);
        ASSERT_EQ(f.spy.count(), 1);
        const auto q = f.spy.at(0).at(0).value<CQuantSettings>();
        EXPECT_EQ(q.m_nRaster, 4);
        EXPECT_EQ(q.m_nMinRest, 4);
    }
}

TEST(QuantGuiGroup, TripletSwitch)
{
    QuantFixture f;
    f.triplet.setChecked(false);
    ASSERT_EQ(f.spy.count(), 1);
    EXPECT_EQ(f.group.quant().m_nTriplets, 0);
}
