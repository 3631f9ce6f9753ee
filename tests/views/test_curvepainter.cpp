// The curve painter against a stub host with plain linear axes: the colours
// of rated target-tone columns, the highlight around the cursor, a pitch
// jump inside one pixel column, the rating bar with its arrows, and the
// semitone bands of both practice modes.

#include "SongCurvePainter.h"
#include "ViewTestDocs.h"
#include "ViewTestKernel.h"

#include "Graphics.h"
#include "NumTools.h"

#include <QImage>
#include <QPainter>
#include <QWidget>
#include <gtest/gtest.h>

using namespace viewtest;

namespace {

// 100 pixels per second from time 0; 10 pixels per semitone with 72.5 at the
// top edge; semitone rows shown for 48..72.
class CStubHost : public QWidget
{
public:
    CStubHost() { resize(300, 200); }
    double timeToPixX(double t) const { return (t - m_dT0) * m_dZoomX; }
    double pixXToTime(double x) const { return x / m_dZoomX + m_dT0; }
    double pitchToPixY(double p) const { return (72.5 - p) * 10; }
    void getDiscrPitchPixYArea(int nPitch, int& y0, int& y1) const
    {
        y0 = y1 = 0;
        if (nPitch < 48 || nPitch > 72)
            return;
        y0 = RND(pitchToPixY(nPitch + 0.5));
        y1 = RND(pitchToPixY(nPitch - 0.5));
    }

    double m_dT0 = 0.0;
    double m_dZoomX = 100.0;
};

using CPainter = CSongCurvePainter<CStubHost>;

// What the painter draws: the kernel's document and ratings on the stub's axes.
CSongCurveScene scene(const CStubHost& host, CViewTestKernel& hub)
{
    CSongCurveScene sc;
    sc.pDoc = &hub.doc();
    sc.pRatings = &hub.k()->getSpToneRatings();
    sc.pSett = &hub.doc().m_displaySett[hub.doc().m_nPractMode];
    sc.x = CPixAxis{host.m_dT0, host.m_dZoomX, 0.0};
    sc.y = CPixAxis{72.5, -10.0, 0.0};
    return sc;
}

QImage whiteImage()
{
    QImage img(300, 200, QImage::Format_ARGB32);
    img.fill(Qt::white);
    return img;
}

// col with alpha a over white, channel by channel.
QColor overWhite(QRgb col, int a)
{
    auto ch = [a](int c) { return RND(c * a / 255.0 + 255 * (1 - a / 255.0)); };
    return QColor(ch(qRed(col)), ch(qGreen(col)), ch(qBlue(col)));
}

void expectNear(const QColor& got, const QColor& want, const char* szWhat)
{
    EXPECT_NEAR(got.red(), want.red(), 2) << szWhat;
    EXPECT_NEAR(got.green(), want.green(), 2) << szWhat;
    EXPECT_NEAR(got.blue(), want.blue(), 2) << szWhat;
}

bool isWhite(const QImage& img, int x, int y)
{
    return img.pixel(x, y) == qRgb(255, 255, 255);
}

bool isDark(const QImage& img, int x, int y)
{
    const QColor c = img.pixelColor(x, y);
    return c.red() < 120 && c.green() < 120;
}

// Template: C4 0..1 s, D4 1..2 s, E4 2..2.1 s (a short one), at 2 s per whole note.
void makeThreeTones(CViewTestKernel& hub)
{
    makeSpecDoc(hub.doc(), {{0.0, 0.5, 60}, {0.5, 1.0, 62}, {1.0, 1.05, 64}});
    ASSERT_EQ(hub.doc().m_vSpTonePitch, (std::vector<int>{60, 62, 64}));
}

} // namespace

TEST(CurvePainter, RatingColourTable)
{
    CStubHost host;
    CPainter painter(&host);
    const QRgb ok = COL_RATING_OK.rgb(), nok = COL_RATING_NOK.rgb(), discr = COL_DISCR_PITCH.rgb();
    const struct
    {
        double dRating;
        int nMode;
        QRgb want;
    } cases[] = {
        {0.0, 2, ok},
        {1.0, 2, nok},
        {-1.0, 2, discr},
        {-1.0, 1, discr},
        {0.5, 1, ok},
        {0.5001, 1, nok},
        {0.0, 0, discr},
        {1.0, 0, discr},
        {0.5, 2, getMixRGBColor(128 / 255.0, COL_RATING_OK, COL_RATING_NOK, 255).rgb()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(painter.getRatingColor(c.dRating, c.nMode), c.want) << c.dRating << " mode " << c.nMode;
}

TEST(CurvePainter, HighlightAlphaPeaksAtTheCursor)
{
    const struct
    {
        int nBase, x, nCursorX, nW, want;
    } cases[] = {
        {126, 50, 50, 30, 253}, {126, 35, 50, 30, 190}, {126, 65, 50, 30, 190}, {126, 80, 50, 30, 126},
        {126, 20, 50, 30, 126}, {126, 50, 50, 0, 126},  {210, 50, 50, 30, 255},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CPainter::getHighlightAlpha(c.nBase, c.x, c.nCursorX, c.nW), c.want) << c.x;
}

TEST(CurvePainter, TargetToneColumnsTakeTheRatingOfTheSungPitch)
{
    CViewTestKernel hub;
    makeThreeTones(hub);
    CSongDoc& doc = hub.doc();
    doc.m_ratingSett.m_nTolCent[1] = 30;
    CDisplaySettings& sett = doc.m_displaySett[1];
    sett.discrPitchIntens = 100; // base alpha 210
    // C4: exact, within the tolerance, beyond it, on the wrong semitone.
    singConst(doc, 0, 24, 60.0);
    singConst(doc, 25, 49, 60.2);
    singConst(doc, 50, 74, 60.4);
    singConst(doc, 75, 99, 61.0);
    CStubHost host;
    CPainter painter(&host);
    const double r20 = 0.5 * 0.2 / 0.3, r40 = 0.5 + 0.5 * (0.4 - 0.3) / 0.15;
    const struct
    {
        int nMode;
        QRgb cols[4];
    } cases[] = {
        {2,
         {COL_RATING_OK.rgb(), painter.getRatingColor(r20, 2), painter.getRatingColor(r40, 2), COL_DISCR_PITCH.rgb()}},
        {1, {COL_RATING_OK.rgb(), COL_RATING_OK.rgb(), COL_RATING_NOK.rgb(), COL_DISCR_PITCH.rgb()}},
        {0, {COL_DISCR_PITCH.rgb(), COL_DISCR_PITCH.rgb(), COL_DISCR_PITCH.rgb(), COL_DISCR_PITCH.rgb()}},
    };
    for (const auto& c : cases) {
        sett.discrPitchRating = c.nMode;
        QImage img = whiteImage();
        {
            QPainter p(&img);
            painter.paintSpecTones(&p, scene(host, hub), 0, 299, 5.0, 500, 0);
        }
        const int xs[4] = {12, 37, 62, 87};
        for (int j = 0; j < 4; ++j)
            expectNear(img.pixelColor(xs[j], 125), overWhite(c.cols[j], 210), "column");
        // The frame is black of the band's alpha, half outside the band.
        expectNear(img.pixelColor(50, 119), overWhite(qRgb(0, 0, 0), 210), "frame");
        EXPECT_TRUE(isWhite(img, 50, 117));
        // D4 has no sung pitch: the band colour.
        expectNear(img.pixelColor(150, 105), overWhite(COL_DISCR_PITCH.rgb(), 210), "unsung tone");
    }
    // Two colours: a rating of exactly 0.5 is still good.
    singConst(doc, 0, 99, 60.3);
    sett.discrPitchRating = 1;
    QImage img = whiteImage();
    {
        QPainter p(&img);
        painter.paintSpecTones(&p, scene(host, hub), 0, 299, 5.0, 500, 0);
    }
    expectNear(img.pixelColor(50, 125), overWhite(COL_RATING_OK.rgb(), 210), "at the tolerance");
}

TEST(CurvePainter, HighlightBrightensOnlyTheToneUnderTheCursor)
{
    CViewTestKernel hub;
    makeThreeTones(hub);
    hub.doc().m_displaySett[1].discrPitchIntens = 60; // base alpha 126
    CStubHost host;
    CPainter painter(&host);
    QImage img = whiteImage();
    {
        QPainter p(&img);
        painter.paintSpecTones(&p, scene(host, hub), 0, 299, 0.5, 50, 30); // cursor in C4 at x 50
    }
    const QRgb band = COL_DISCR_PITCH.rgb();
    expectNear(img.pixelColor(50, 125), overWhite(band, 253), "at the cursor");
    expectNear(img.pixelColor(65, 125), overWhite(band, 190), "half way");
    expectNear(img.pixelColor(85, 125), overWhite(band, 126), "beyond the width");
    // D4 starts 50 pixels away, past the highlight, and is not the cursor's tone.
    expectNear(img.pixelColor(101, 105), overWhite(band, 126), "next tone");
}

TEST(CurvePainter, ToneOutsideTheShownRowsDrawsNothing)
{
    CViewTestKernel hub;
    makeSpecDoc(hub.doc(), {{0.0, 0.5, 74}});
    CStubHost host;
    CPainter painter(&host);
    QImage img = whiteImage();
    {
        QPainter p(&img);
        painter.paintSpecTones(&p, scene(host, hub), 0, 299, 0.5, 50, 30);
        painter.paintSpecToneRatings(&p, scene(host, hub), 0, 299, true, 0.5, 180, 196);
    }
    for (int y = 0; y < 175; ++y)
        ASSERT_TRUE(isWhite(img, 50, y)) << y;
    // The rating bar (its frame here) does not depend on the semitone rows.
    EXPECT_FALSE(isWhite(img, 50, 179));
}

TEST(CurvePainter, JumpInsideOneColumnSpansItsWholeHeight)
{
    CViewTestKernel hub;
    makeFreeDoc(hub.doc(), 10.0);
    CSongDoc& doc = hub.doc();
    doc.m_displaySett[0].discrPitch = false;
    // 20 pixels per second: five samples per column; samples 100..102 (all in
    // column 20) jump up by four semitones and back.
    singConst(doc, 0, 299, 60.0);
    singConst(doc, 100, 102, 64.0);
    CStubHost host;
    host.m_dZoomX = 20.0;
    CPainter painter(&host);
    QImage img = whiteImage();
    {
        QPainter p(&img);
        painter.paintSongCurve(&p, scene(host, hub), 0, 299, 10.0, false, true, 0.0, 0, 0);
    }
    for (int y : {86, 95, 105, 115, 124})
        EXPECT_TRUE(isDark(img, 20, y)) << y;
    EXPECT_TRUE(isDark(img, 40, 125));
    EXPECT_TRUE(isWhite(img, 40, 100));
    EXPECT_TRUE(isWhite(img, 23, 100));
    EXPECT_TRUE(isWhite(img, 20, 75));

    // A run of a single sample still draws a short segment.
    makeFreeDoc(hub.doc(), 10.0);
    hub.doc().m_displaySett[0].discrPitch = false;
    singConst(hub.doc(), 200, 200, 66.0);
    CStubHost host2;
    host2.m_dZoomX = 20.0;
    CPainter painter2(&host2);
    QImage img2 = whiteImage();
    {
        QPainter p(&img2);
        painter2.paintSongCurve(&p, scene(host2, hub), 0, 299, 10.0, false, true, 0.0, 0, 0);
    }
    EXPECT_FALSE(isWhite(img2, 40, 65));
}

TEST(CurvePainter, SmoothedCurveFollowsTheSwitchAndTheHostFlag)
{
    CViewTestKernel hub;
    makeFreeDoc(hub.doc(), 10.0);
    CSongDoc& doc = hub.doc();
    doc.m_displaySett[0].discrPitch = false;
    singConst(doc, 0, 299, 60.0);
    for (CSongSample& s : doc.getRec()->m_vSongSamples)
        s.m_fSmPitch = 64.0f; // the smoothed curve four semitones above
    CStubHost host;
    CPainter painter(&host);
    auto paint = [&](int nSmooth, bool bAlways) {
        doc.m_displaySett[0].songCurveSmooth = nSmooth;
        QImage img = whiteImage();
        QPainter p(&img);
        painter.paintSongCurve(&p, scene(host, hub), 0, 299, 10.0, bAlways, true, 0.0, 0, 0);
        return img;
    };
    EXPECT_TRUE(isWhite(paint(0, false), 150, 85));
    EXPECT_FALSE(isWhite(paint(0, true), 150, 85));
    EXPECT_FALSE(isWhite(paint(1, false), 150, 85));
    EXPECT_FALSE(isWhite(paint(2, false), 150, 125));
    // Switched off, or at intensity 0: no curve and no cursor circle.
    doc.m_displaySett[0].songCurveSmooth = 0;
    for (int nCase = 0; nCase < 2; ++nCase) {
        doc.m_displaySett[0].songCurve = nCase == 1;
        doc.m_displaySett[0].songCurveIntens = nCase == 1 ? 0 : 100;
        QImage img = whiteImage();
        {
            QPainter p(&img);
            painter.paintSongCurve(&p, scene(host, hub), 0, 299, 10.0, false, true, 1.5, 150, 30);
            painter.paintCursorCircle(&p, scene(host, hub), 1.5, 150, 6);
        }
        EXPECT_EQ(img, whiteImage()) << nCase;
    }
}

TEST(CurvePainter, SemitoneBandsFilledInFreePracticeOnlyCentreLinesWithATemplate)
{
    // Free practice: the sung semitone is a framed band coloured by its rating.
    CViewTestKernel hub;
    makeFreeDoc(hub.doc(), 10.0);
    hub.doc().m_displaySett[0].songCurve = false;
    singConst(hub.doc(), 0, 199, 60.0);
    CStubHost host;
    CPainter painter(&host);
    QImage img = whiteImage();
    {
        QPainter p(&img);
        painter.paintSongCurve(&p, scene(host, hub), 0, 299, 10.0, false, true, 5.0, 500, 30);
    }
    expectNear(img.pixelColor(100, 122), overWhite(COL_RATING_OK.rgb(), 126), "free band");
    EXPECT_TRUE(isWhite(img, 250, 122)); // nothing sung there

    // With a template only the dashed centre line of the sung semitone shows.
    makeThreeTones(hub);
    hub.doc().m_displaySett[1].songCurve = false;
    singConst(hub.doc(), 0, 199, 67.0); // far from every target tone
    CStubHost host2;
    CPainter painter2(&host2);
    QImage img2 = whiteImage();
    {
        QPainter p(&img2);
        painter2.paintSongCurve(&p, scene(host2, hub), 0, 299, 10.0, false, true, 5.0, 500, 30);
    }
    EXPECT_TRUE(isWhite(img2, 100, 52));
    int nDashed = 0;
    for (int x = 10; x < 190; ++x)
        nDashed += isWhite(img2, x, 55) ? 0 : 1;
    EXPECT_GT(nDashed, 100); // four of six pixels
    EXPECT_LT(nDashed, 150);
}

TEST(CurvePainter, RatingBarArrowsPointTheWayToTheTone)
{
    CViewTestKernel hub;
    makeThreeTones(hub);
    CSongDoc& doc = hub.doc();
    doc.m_ratingSett.m_nTolCent[1] = 30;
    CStubHost host;
    CPainter painter(&host);
    const int y0 = 180, y1 = 196; // inset 2: the arrow runs from row 182 to row 193
    const struct
    {
        double dSung; // C4 and E4 sung at this pitch; 0: not sung
        bool bRated, bBad, bArrow, bDown;
    } cases[] = {
        {60.4, true, true, true, true},    // too high: the head points down
        {59.6, true, true, true, false},   // too low: up
        {60.3, true, false, false, false}, // at the tolerance (rating 0.5): no arrow
        {0.0, false, false, false, false},
    };
    for (const auto& c : cases) {
        renewRecording(doc, CSongDoc::MODE_SPEC);
        if (c.dSung > 0) {
            singConst(doc, 0, 99, c.dSung);
            singConst(doc, 200, 209, c.dSung + 4); // E4 is 10 pixels wide: never an arrow
        }
        hub.k()->calcSpToneRating(-1);
        QImage img = whiteImage();
        {
            QPainter p(&img);
            painter.paintSpecToneRatings(&p, scene(host, hub), 0, 299, false, 5.0, y0, y1);
        }
        EXPECT_EQ(isDark(img, 50, 187), c.bArrow) << c.dSung;
        EXPECT_EQ(isDark(img, 47, 190), c.bArrow && c.bDown) << c.dSung;
        EXPECT_EQ(isDark(img, 47, 185), c.bArrow && !c.bDown) << c.dSung;
        EXPECT_FALSE(isDark(img, 205, 187));
        // The box: white when not rated, else the rating's colour, alpha 80.
        const QRgb box = !c.bRated ? qRgb(255, 255, 255) : (c.bBad ? COL_RATING_NOK : COL_RATING_OK).rgb();
        expectNear(img.pixelColor(20, 187), overWhite(box, 80), "box");
    }
    // The tone under the cursor is marked with alpha 160.
    singConst(doc, 0, 99, 60.0);
    hub.k()->calcSpToneRating(-1);
    QImage img = whiteImage();
    {
        QPainter p(&img);
        painter.paintSpecToneRatings(&p, scene(host, hub), 0, 299, true, 0.5, y0, y1);
    }
    expectNear(img.pixelColor(20, 187), overWhite(COL_RATING_OK.rgb(), 160), "marked");
}

// The painter draws the document its scene names, not the kernel's, and
// keeps the columns' rating colours while the scene's generation stays: a
// new generation (new samples) colours them anew.
TEST(CurvePainter, DrawsTheScenesDocumentAndKeepsColumnsPerGeneration)
{
    CViewTestKernel hub;
    makeThreeTones(hub);
    singConst(hub.doc(), 0, 99, 60.0); // the kernel's document: in tune
    CSongDoc other;
    makeSpecDoc(other, {{0.0, 0.5, 60}, {0.5, 1.0, 62}, {1.0, 1.05, 64}});
    other.m_ratingSett.m_nTolCent[1] = 30;
    other.m_displaySett[1].discrPitchIntens = 100; // base alpha 210
    other.m_displaySett[1].discrPitchRating = CDisplaySettings::RATING_TWO_COLORS;
    singConst(other, 0, 99, 61.0); // a semitone off
    CStubHost host;
    CPainter painter(&host);
    CSongCurveScene sc = scene(host, hub);
    sc.pDoc = &other;
    sc.pSett = &other.m_displaySett[1];
    sc.nGeneration = 7;
    auto column = [&]() {
        QImage img = whiteImage();
        {
            QPainter p(&img);
            painter.paintSpecTones(&p, sc, 0, 299, 5.0, 500, 0);
        }
        return img.pixelColor(50, 125);
    };
    expectNear(column(), overWhite(COL_DISCR_PITCH.rgb(), 210), "the scene's document, a semitone off");
    singConst(other, 0, 99, 60.0);
    expectNear(column(), overWhite(COL_DISCR_PITCH.rgb(), 210), "kept for the same generation");
    sc.nGeneration = 8;
    expectNear(column(), overWhite(COL_RATING_OK.rgb(), 210), "coloured anew");
    // The tolerance is part of what the colours hold for.
    other.m_ratingSett.m_nTolCent[1] = 10;
    singConst(other, 0, 99, 60.2);
    sc.nGeneration = 9;
    expectNear(column(), overWhite(COL_RATING_NOK.rgb(), 210), "beyond the narrower tolerance");
    other.m_ratingSett.m_nTolCent[1] = 30;
    expectNear(column(), overWhite(COL_RATING_OK.rgb(), 210), "a changed tolerance colours anew");
}
