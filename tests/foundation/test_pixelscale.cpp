// Value-to-pixel scales and the grid lines of number and time axes.
#include "ErrDeath.h"
#include "PixelScale.h"
#include "QStringPrint.h"

#include <QLocale>

#include <gtest/gtest.h>

// Checks the linear map on a rising range, a falling one and the double-only CUniScale. EXPECT_EQ
// on doubles demands the exact bits, so both ends of a range must return the given bounds, while
// inner points only need to agree within a few units in the last place.
TEST(PixelScale, MapsBothWays)
{
    CPixelScale s;
    EXPECT_EQ(s.dToPix(0.5), 1); // defaults 0..1 onto 0..1
    // 100 pixels cover 0.6 units, so 0.4 lies half way at 10 + 0.3 / 0.006 = 60, and -0.5 lands at
    // 10 - 0.6 / 0.006 = -90, outside the pixel range.
    s.init(10, 110, 0.1, 0.7);
    EXPECT_EQ(s.pixToD(10), 0.1);
    EXPECT_EQ(s.pixToD(110), 0.7); // exact at the end, whatever the formula gives
    EXPECT_DOUBLE_EQ(s.pixToD(60), 0.4);
    EXPECT_EQ(s.dToPix(0.4), 60);
    EXPECT_EQ(s.dToPix(-0.5), -90); // not clamped
    EXPECT_DOUBLE_EQ(s.dToPixD(0.403), 60.5);
    EXPECT_EQ(s.dToPix(0.403), 61); // halves away from zero

    CPixelScale f;
    // Values fall by 0.1 per pixel, so 2.5 is 7.5 below the start and lies at pixel 75.
    f.init(0, 100, 10, 0); // falling
    EXPECT_EQ(f.dToPix(10), 0);
    EXPECT_EQ(f.dToPix(2.5), 75);

    CUniScale u;
    EXPECT_DOUBLE_EQ(u.xToY(0.25), 0.25);
    // The slope is -5 per x unit: x = 2 gives 100 - 10 = 90, and x = 20, twice the range, is
    // extrapolated to 0 instead of stopping at 50.
    u.init(0, 10, 100, 50);
    EXPECT_DOUBLE_EQ(u.xToY(2), 90);
    EXPECT_DOUBLE_EQ(u.xToY(20), 0);
    EXPECT_DOUBLE_EQ(u.yToX(75), 5);
}

TEST(PixelScaleDeathTest, InvalidRangesEndTheProgram)
{
    // Keeps its default ranges until the later init, which is enough for the calls that must fail
    // on their other arguments.
    CPixelScale s;
    EXPECT_ERR_EXIT(s.init(5, 5, 0, 1), ::testing::ExitedWithCode(1), "CPixelScale::init - Invalid pixel range");
    EXPECT_ERR_EXIT(s.init(0, 5, 1, 1), ::testing::ExitedWithCode(1), "CPixelScale::init - Invalid scale range");
    std::vector<int> pix, lev;
    std::vector<double> val;
    std::vector<QString> lab;
    int nDec = 0, nMan = 0;
    // Equal exponents are refused, so the lower one has to be really below the upper one.
    EXPECT_ERR_EXIT(s.calcScaleLines(true, true, true, 2, 1, 5, 5, pix, lev, val, nDec, nMan),
                    ::testing::ExitedWithCode(1), "CPixelScale::calcScaleLines - Invalid exp range");
    // The exponents 0 and 5 are valid here, which leaves the help distance of 0 as the cause of
    // the exit.
    EXPECT_ERR_EXIT(s.calcScaleLines(true, true, true, 0, 1, 0, 5, pix, lev, val, nDec, nMan),
                    ::testing::ExitedWithCode(1), "calcScaleLines - Invalid min help-pixel distance");
    EXPECT_ERR_EXIT(s.calcTimeScaleLines(5, 0, pix, lev, lab), ::testing::ExitedWithCode(1),
                    "calcTimeScaleLines - Invalid min main-pixel distance");
    // A falling range is fine for init and for number axes, but the time axis accepts only times
    // that rise along the pixels.
    s.init(0, 100, 2, 1);
    EXPECT_ERR_EXIT(s.calcTimeScaleLines(5, 5, pix, lev, lab), ::testing::ExitedWithCode(1),
                    "CPixelScale::calcTimeScaleLines - Invalid time range");
    CUniScale u;
    EXPECT_ERR_EXIT(u.init(1, 1, 0, 1), ::testing::ExitedWithCode(1), "CUniScale::init - Invalid x range");
    EXPECT_ERR_EXIT(u.init(0, 1, 3, 3), ::testing::ExitedWithCode(1), "CUniScale::init - Invalid y range");
}

TEST(PixelScale, NumberAxisWithDecimalSteps)
{
    CPixelScale s;
    s.init(0, 1000, 0, 1); // 1000 px per unit
    // The stale 9 in pix must be gone after the call: the results replace what the vectors held.
    std::vector<int> pix{9}, lev;
    std::vector<double> val, exact;
    int nDec = -1, nMan = -1;
    // Steps of 0.01 would be 10 px main: too narrow; 0.1 main with 0.01 help fits.
    s.calcScaleLines(true, false, false, -3, 3, 8, 50, pix, lev, val, nDec, nMan, &exact);
    EXPECT_EQ(nDec, 1);
    EXPECT_EQ(nMan, 1);
    // From 0 to 1 in steps of 0.01 there are 100 intervals, and with both ends listed 101 lines.
    ASSERT_EQ(pix.size(), 101u);
    EXPECT_EQ(pix.front(), 0);
    EXPECT_EQ(pix.back(), 1000); // the line on the last pixel is listed
    EXPECT_EQ(pix[1], 10);
    // Main every 10 help lines, the middle one level 1, the rest level 2.
    const std::vector<int> first11{0, 2, 2, 2, 2, 1, 2, 2, 2, 2, 0};
    EXPECT_EQ(std::vector<int>(lev.begin(), lev.begin() + 11), first11);
    EXPECT_NEAR(val[37], 0.37, 1e-12);
    // The optional last output holds the positions before rounding to whole pixels, here 0.37 *
    // 1000.
    EXPECT_NEAR(exact[37], 370, 1e-9);

    // With the mantissa 2 every non-main line is level 1.
    s.calcScaleLines(false, true, false, -3, 3, 8, 50, pix, lev, val, nDec, nMan);
    EXPECT_EQ(nMan, 2);
    EXPECT_EQ(nDec, 1);
    EXPECT_EQ(std::vector<int>(lev.begin(), lev.begin() + 5), (std::vector<int>{0, 1, 0, 1, 0}));

    // Nothing allowed, or nothing fits: empty.
    s.calcScaleLines(false, false, false, -3, 3, 8, 50, pix, lev, val, nDec, nMan);
    EXPECT_TRUE(pix.empty());
    // Even the largest steps in this exponent range stay far below 5000 px, and the lines left
    // from the earlier calls must not survive.
    s.calcScaleLines(true, true, true, -3, -2, 800, 5000, pix, lev, val, nDec, nMan);
    EXPECT_TRUE(pix.empty() && lev.empty() && val.empty());
}

TEST(PixelScale, NumberAxisDecimalsAndMantissa)
{
    struct Case
    {
        double d1;
        int nMinMain;
        int nDec, nMan;
    };
    // 100 px over the range: main step = first of 1, 2, 5 x 10^e with >= nMinMain px.
    const Case cases[] = {{1, 2, 2, 2}, {1, 15, 1, 2}, {1000, 15, 0, 2}, {1000, 30, 0, 5}};
    CPixelScale s;
    // At 100 px per unit, 0.02 gives 2 px and 0.2 gives 20 px. At 0.1 px per unit, a minimum of 15
    // px needs a step of 150 and gets 200, and 30 px needs 300 and gets 500. Two decimals are
    // needed for 0.02, none for 200.
    for (const Case& c : cases) {
        s.init(0, 100, 0, c.d1);
        std::vector<int> pix, lev;
        std::vector<double> val;
        int nDec = -1, nMan = -1;
        // Mantissa 1 is switched off, which changes no result: 0.01, 0.1 and 100 would all be too
        // narrow for their cases.
        s.calcScaleLines(false, true, true, -4, 4, 1, c.nMinMain, pix, lev, val, nDec, nMan);
        EXPECT_EQ(nDec, c.nDec) << c.d1 << " " << c.nMinMain;
        EXPECT_EQ(nMan, c.nMan) << c.d1 << " " << c.nMinMain;
    }
}

TEST(PixelScale, FallingNumberAxis)
{
    CPixelScale s;
    // 10 px per unit: the main step 5 takes exactly the 50 px asked for and the help step 1
    // exactly 10 px, so a step that just meets its minimum is accepted. Pixels still rise while
    // the values run from 10 down to 0.
    s.init(0, 100, 10, 0);
    std::vector<int> pix, lev;
    std::vector<double> val;
    int nDec = 0, nMan = 0;
    s.calcScaleLines(false, false, true, 0, 2, 10, 50, pix, lev, val, nDec, nMan);
    EXPECT_EQ(nMan, 5);
    EXPECT_EQ(pix, (std::vector<int>{0, 10, 20, 30, 40, 50, 60, 70, 80, 90, 100}));
    EXPECT_EQ(val.front(), 10);
    EXPECT_EQ(val.back(), 0);
    EXPECT_EQ(lev[0], 0);
    EXPECT_EQ(lev[5], 0);
    EXPECT_EQ(lev[1], 1);
}

// The fraction of a second after the GUI language's decimal separator, here
// German's comma.
TEST(PixelScale, TimeAxisLabels)
{
    // The default locale is shared by the whole process, so it is put back at the end for the
    // tests that follow.
    const QLocale oldLocale;
    QLocale::setDefault(QLocale(QStringLiteral("de")));
    struct Case
    {
        double d0, d1;
        int nPix1, nMinHelp, nMinMain;
        std::vector<QString> firstMainLabels;
    };
    // Several rows meet the main distance exactly: 1 ms of 0.1 s on 1000 px is 10 px, and 1 h of
    // 100000 s is 36 px. From 75 to 80 s there are 200 px per second, so 500 ms takes 100 px and
    // satisfies the 60.
    const Case cases[] = {
        {0, 0.1, 1000, 1, 10, {"00:00,000", "00:00,001"}},   // 1 ms
        {0, 1, 1000, 1, 10, {"00:00,00", "00:00,01"}},       // 10 ms
        {0, 10, 1000, 1, 10, {"00:00,0", "00:00,1"}},        // 100 ms
        {0, 100, 1000, 1, 10, {"00:00", "00:01"}},           // 1 s
        {0, 6000, 1000, 1, 10, {"00:00", "01:00"}},          // 1 min
        {0, 100000, 1000, 1, 36, {"00:00:00", "01:00:00"}},  // 1 h
        {75, 80, 1000, 2, 60, {"01:15,0", "01:15,5"}},       // 500 ms
        {3600, 7200, 1000, 2, 16, {"01:00:00", "01:01:00"}}, // 1 min past an hour
        {60, 240, 180, 5, 30, {"01:00", "01:30", "02:00"}},  // 30 s, n = 3
    };
    for (const Case& c : cases) {
        CPixelScale s;
        s.init(0, c.nPix1, c.d0, c.d1);
        std::vector<int> pix, lev;
        std::vector<QString> lab;
        s.calcTimeScaleLines(c.nMinHelp, c.nMinMain, pix, lev, lab);
        std::vector<QString> mains;
        // Collects main labels only until there are as many as the case names; help lines passed
        // on the way must carry an empty label.
        for (size_t i = 0; i < lab.size() && mains.size() < c.firstMainLabels.size(); ++i) {
            if (lev[i] == 0)
                mains.push_back(lab[i]);
            else
                EXPECT_TRUE(lab[i].isEmpty());
        }
        EXPECT_EQ(mains, c.firstMainLabels) << c.d0 << ".." << c.d1;
        ASSERT_FALSE(pix.empty());
        EXPECT_LE(pix.back(), c.nPix1);
    }
    QLocale::setDefault(oldLocale);
}

TEST(PixelScale, TimeAxisLevelsAndEmptyResult)
{
    CPixelScale s;
    // At 300 px for 90 s, 30 s takes 100 px and satisfies the 90 px minimum; a third of it, 10 s,
    // lies at 33.33 px and 20 s at 66.67, hence the rounded 33 and 67.
    s.init(0, 300, 0, 90); // 30 s main with 3 help intervals of 10 px each
    std::vector<int> pix, lev;
    std::vector<QString> lab;
    std::vector<double> exact;
    s.calcTimeScaleLines(10, 90, pix, lev, lab, &exact);
    EXPECT_EQ(pix, (std::vector<int>{0, 33, 67, 100, 133, 167, 200, 233, 267, 300}));
    EXPECT_EQ(lev, (std::vector<int>{0, 1, 1, 0, 1, 1, 0, 1, 1, 0}));
    EXPECT_NEAR(exact[1], 100.0 / 3, 1e-9);
    // Index 9 is the last line, at pixel 300, which is 90 s.
    EXPECT_EQ(lab[9], "01:30");

    // One pixel stands for 1e6 s here, so 5 px would need a main step of 5e6 s. The vectors are
    // still filled from the call above and have to come back empty.
    s.init(0, 10, 0, 1e7); // no step wide enough
    s.calcTimeScaleLines(1, 5, pix, lev, lab);
    EXPECT_TRUE(pix.empty() && lev.empty() && lab.empty());
}
