// The overview pictures of the time bar, as the coordinator paints them for
// the real window's bar: the sung semitones of free practice in each
// colouring, the template's tone boxes in their rating colours, and the time
// scale's labels that would not fit whole.

#include "GuiFixture.h"

#include "DisplaySettings.h"
#include "GuiTest.h"
#include "NumTools.h"
#include "PixelScale.h"
#include "ScrollZoomWidget.h"
#include "SongRecording.h"
#include "SongSample.h"

#include <QImage>
#include <QPixmap>

#include <functional>
#include <memory>

namespace {

const QRgb GREY_FILL = qRgb(210, 210, 210);
const QRgb GREY_BOX = qRgb(128, 128, 128);

// Sung samples i0..i1 of the current recording at dPitch, on the semitone
// nSemitone.
void sing(CSongDoc& doc, int i0, int i1, int nSemitone, double dPitch)
{
    std::vector<CSongSample>& v = doc.getRec()->m_vSongSamples;
    for (int i = std::max(0, i0); i <= i1 && i < int(v.size()); ++i) {
        CSongSample& s = v[size_t(i)];
        s.m_bValid = true;
        s.m_fPitch = s.m_fCorrPitch = s.m_fSmPitch = float(dPitch);
        s.m_nDiscrPitch = s.m_nCurrDiscrPitch = short(nSemitone);
        s.m_fLevel = 0.3f;
        s.m_fStrength = 0.8f;
        s.m_bAboveThr = true;
    }
}

class OverviewTest : public GuiTest
{
protected:
    QImage picture(int b)
    {
        QPixmap* pm = nullptr;
        m_pGui->on_getXScrZBackgrPixmap(b, pm);
        std::unique_ptr<QPixmap> owner(pm);
        return pm ? pm->toImage().convertToFormat(QImage::Format_ARGB32) : QImage();
    }
    double rating(double t) const
    {
        CSongSample s;
        k().getInterpolSongSample(t, s, false, -1, -1);
        return doc().m_ratingSett.getSamRatingForModeFree(s);
    }
};

} // namespace

TEST_F(OverviewTest, FreePracticeShowsTheSungSemitonesInTheirColouring)
{
    build();
    ASSERT_EQ(0, doc().m_nPractMode);
    const double dDur = doc().m_dDocDur[0];
    ASSERT_GT(dDur, 3.0);
    // The first third sung in tune on 60, the second a wide 62, the rest silent.
    const int n3 = k().timeToSongSampleInd(dDur / 3);
    sing(doc(), 0, n3, 60, 60.0);
    sing(doc(), n3 + 1, 2 * n3, 62, 62.45);
    const int b = 300;
    CPixelScale xs;
    xs.init(0, b - 1, 0, dDur);
    const int xOk = 50, xWrong = 150, xSilent = 260;
    ASSERT_LE(rating(xs.pixToD(xOk)), 0.5);
    ASSERT_GT(rating(xs.pixToD(xWrong)), 0.5);
    // 62 is the highest semitone (pixel 1), 60 the lowest (pixel 19): the
    // box fills the eight rows below its pitch pixel.
    const int yOk = 19, yWrong = 1;

    const QRgb ok = m_pGui->paleOkColor().rgb(), nok = m_pGui->paleNokColor().rgb();
    struct CCase
    {
        const char* szWhat;
        bool bBoxes;
        int nColouring;
        QRgb okFill, wrongFill;
    };
    const CCase cases[] = {
        {"two colours", true, 1, ok, nok},
        {"boxes off", false, 0, ok, nok},
        {"one colour", true, 0, m_pGui->paleDiscrPitchColor().rgb(), m_pGui->paleDiscrPitchColor().rgb()},
        {"graded", true, 2, m_pGui->ratingColor(RND(rating(xs.pixToD(xOk)) * 255)),
         m_pGui->ratingColor(RND(rating(xs.pixToD(xWrong)) * 255))},
    };
    for (const CCase& c : cases) {
        doc().m_displaySett[0].discrPitch = c.bBoxes;
        doc().m_displaySett[0].discrPitchRating = c.nColouring;
        const QImage img = picture(b);
        ASSERT_EQ(QSize(b, 30), img.size());
        for (int row = yOk + 1; row <= yOk + 8; ++row)
            EXPECT_EQ(c.okFill, img.pixel(xOk, row)) << c.szWhat << " row " << row;
        for (int row = yWrong + 1; row <= yWrong + 8; ++row)
            EXPECT_EQ(c.wrongFill, img.pixel(xWrong, row)) << c.szWhat << " row " << row;
        // Runs of one semitone are boxes: edges above and below, open
        // elsewhere; silence shows the plain ground.
        EXPECT_EQ(GREY_BOX, img.pixel(xOk, yOk));
        EXPECT_EQ(GREY_BOX, img.pixel(xOk, yOk + 9));
        EXPECT_EQ(GREY_FILL, img.pixel(xOk, yWrong + 5));
        EXPECT_EQ(GREY_FILL, img.pixel(xWrong, yOk + 5));
        for (int row = 1; row < 29; ++row)
            EXPECT_EQ(GREY_FILL, img.pixel(xSilent, row)) << c.szWhat << " row " << row;
    }
    // Where the semitone changes, both boxes end in the outline grey.
    const QImage img = picture(b);
    int xChange = -1;
    for (int x = xOk; x < xWrong && xChange < 0; ++x)
        if (img.pixel(x, yWrong + 4) != GREY_FILL)
            xChange = x;
    ASSERT_GT(xChange, xOk);
    for (int row = 1; row <= 8; ++row) {
        EXPECT_EQ(GREY_BOX, img.pixel(xChange, yOk + row)) << row;
        EXPECT_EQ(GREY_BOX, img.pixel(xChange, yWrong + row)) << row;
    }
    saveScreenshot(img, "overview_free");
}

TEST_F(OverviewTest, TemplateToneBoxesShowTheirRatingInPaleColours)
{
    build();
    // Tones 60, 62 and 64, two seconds each: the first sung in tune, the
    // second a semitone flat, the third not at all.
    importTemplate(k(), 1, 1, {0.0, 2.0, 4.0});
    ASSERT_EQ(1, doc().m_nPractMode);
    ASSERT_EQ(3u, doc().m_vSpTonePitch.size());
    for (size_t t = 0; t < 2; ++t) {
        const int i0 = k().timeToSongSampleInd(doc().m_vSpToneStart[t]) + 3;
        const int i1 = k().timeToSongSampleInd(doc().m_vSpToneEnd[t]) - 3;
        const int nSung = doc().m_vSpTonePitch[t] - int(t);
        sing(doc(), i0, i1, nSung, nSung);
    }
    k().calcSongSampleAll(-1, -1);
    k().calcSpToneRating(-1);
    k().adaptDocRating();
    CSpToneRating r0, r1, r2;
    k().getSpToneRating(0, r0);
    k().getSpToneRating(1, r1);
    k().getSpToneRating(2, r2);
    ASSERT_TRUE(r0.m_bRated && r0.m_dRating <= 0.5);
    ASSERT_TRUE(r1.m_bRated && r1.m_dRating > 0.5);
    ASSERT_FALSE(r2.m_bRated);

    const int b = 400;
    const QImage img = picture(b);
    ASSERT_EQ(QSize(b, 30), img.size());
    CPixelScale xs;
    xs.init(0, b - 1, 0, doc().m_dDocDur[1]);
    const QRgb fills[] = {m_pGui->paleOkColor().rgb(), m_pGui->paleNokColor().rgb(), qRgb(255, 255, 255)};
    for (size_t t = 0; t < 3; ++t) {
        const int x0 = xs.dToPix(doc().m_vSpToneStart[t]), x1 = xs.dToPix(doc().m_vSpToneEnd[t]);
        const int y = 19 - 9 * int(t); // 64 at pixel 1, 62 at 10, 60 at 19
        const int xm = (x0 + x1) / 2;
        for (int row = y + 2; row <= y + 8; ++row)
            EXPECT_EQ(fills[t], img.pixel(xm, row)) << "tone " << t << " row " << row;
        EXPECT_EQ(GREY_BOX, img.pixel(xm, y)) << "top edge of tone " << t;
        EXPECT_EQ(GREY_BOX, img.pixel(xm, y + 9)) << "bottom edge of tone " << t;
        EXPECT_EQ(GREY_BOX, img.pixel(x0, y + 4)) << "left edge of tone " << t;
        if (x0 > 1) { // the first tone's corner lies on the picture's end line
            EXPECT_TRUE(sameColor(QColor(GREY_FILL), pixelAt(img, x0, y), 3)) << "open corner of tone " << t;
        }
    }
    saveScreenshot(img, "overview_template");
}

TEST_F(OverviewTest, TimeScaleLeavesOutLabelsThatWouldNotFitWhole)
{
    build();
    importTemplate(k(), 1, 1, {0.0, 20.0, 40.0});
    m_pGui->setXScrZShowState(CGui::XSCRZ_TIME);
    const int b = 500;
    const QImage img = picture(b);
    ASSERT_EQ(QSize(b, 20), img.size());
    auto inkIn = [&img](int xFrom, int xTo, int yFrom, int yTo) {
        for (int x = xFrom; x <= xTo; ++x)
            for (int y = yFrom; y <= yTo; ++y)
                if (qAlpha(img.pixel(x, y)) != 0)
                    return true;
        return false;
    };
    // Labels stand above the main lines' ticks (rows 14 to 19) inside...
    EXPECT_TRUE(inkIn(30, b - 31, 0, 12));
    // ...but not at time 0, whose label would reach over the left edge; its
    // tick and the end line are there.
    EXPECT_FALSE(inkIn(1, 6, 0, 12));
    EXPECT_TRUE(inkIn(0, 0, 14, 19));
    EXPECT_TRUE(inkIn(0, b - 1, 19, 19)) << "the base line";
    saveScreenshot(img, "overview_time");
}
