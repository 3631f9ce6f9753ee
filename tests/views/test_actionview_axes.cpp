// The main practice view's axes and frame: conversions, the display range
// taken from a file, the page-turn marks and the rewind fraction, following
// the play cursor by page turns or continuously and following the sung
// pitch, the strips that cursor moves and new samples repaint (gathered per
// screen frame while sound runs), and the target tones' columns that new
// samples colour anew.

#include "ActionViewFixture.h"
#include "HangLimit.h"

#include "GuiTestSeams.h"
#include "SilentSoundLayer.h"

#include <QElapsedTimer>
#include <QSettings>
#include <QTest>

using namespace viewtest;

namespace {

// A page click on the bar beside its window, as the user's own scrolling;
// the window is put back without an animation.
void clickBarPage(ScrollZoomWidget* pBar)
{
    const double x1 = pBar->x1(), x2 = pBar->x2();
    const bool bHorz = pBar->orientation() == Qt::Horizontal;
    if (bHorz)
        pBar->resize(600, pBar->sizeHint().height());
    else
        pBar->resize(pBar->sizeHint().width(), 600);
    const QPoint pos = bHorz ? QPoint(595, pBar->height() - 4) : QPoint(pBar->width() - 4, 595);
    mousePress(pBar, pos);
    mouseRelease(pBar, pos);
    pBar->stopAnim();
    pBar->setScrollZoomArea(x1, x2, false);
}

// Where a running scroll animation ends (it is waited for); -1 without one.
double animTarget(ScrollZoomWidget* pBar)
{
    if (!pBar->isAnimRunning())
        return -1.0;
    (void)QTest::qWaitFor([pBar] { return !pBar->isAnimRunning(); }, HANG_LIMIT_MS);
    return pBar->x1();
}

} // namespace

TEST_F(ActionViewTest, ConversionsBetweenTimeAndXAndPitchAndY)
{
    makeFreeDoc(doc(), 60.0);
    makeView(QSize(1000, 400), 10, 20, 60, 80); // 100 pixels a second, 20 a semitone
    const struct
    {
        double t, x;
    } times[] = {{10, 0}, {12.5, 250}, {20, 1000}, {9, -100}};
    for (const auto& c : times) {
        EXPECT_NEAR(view()->timeToPixX(c.t), c.x, 1e-9) << c.t;
        EXPECT_NEAR(view()->pixXToTime(c.x), c.t, 1e-9) << c.x;
    }
    const struct
    {
        double p, y;
    } pitches[] = {{80, 0}, {70, 200}, {60.5, 390}, {81, -20}};
    for (const auto& c : pitches) {
        EXPECT_NEAR(view()->pitchToPixY(c.p), c.y, 1e-9) << c.p;
        EXPECT_NEAR(view()->pixYToPitch(c.y), c.p, 1e-9) << c.y;
    }
    // Staff positions through the kernel: seven steps span twelve semitones,
    // a notation transposition of one semitone moves the staff by 7/12 of a
    // step (no integer division).
    EXPECT_NEAR(view()->linePosToPixY(-6), (80 - (0.5 * 12 / 7 + 59.5)) * 20, 1e-9);
    doc().m_noteSett.m_nTransp = 1;
    EXPECT_NEAR(view()->linePosToPixY(-6), (80 - ((-7 / 12.0 + 0.5) * 12 / 7 + 59.5)) * 20, 1e-9);
}

TEST_F(ActionViewTest, DisplayRangeFromAFileIsFittedToWhiteKeys)
{
    const struct
    {
        int nLow, nHigh, nMin, nMax;
    } cases[] = {
        {21, 108, 21, 108}, {48, 84, 48, 84}, {22, 108, 21, 108}, {61, 70, 60, 71},
        {0, 200, 21, 108},  {70, 61, 69, 71}, {30, 30, 29, 31},   {-5, -1, 21, 21},
    };
    for (const auto& c : cases) {
        int nMin = 0, nMax = 0;
        ActionWidget::normDisplRange(c.nLow, c.nHigh, nMin, nMax);
        EXPECT_EQ(nMin, c.nMin) << c.nLow << ".." << c.nHigh;
        EXPECT_EQ(nMax, c.nMax) << c.nLow << ".." << c.nHigh;
    }
    // A view over a range from a damaged file starts and paints.
    makeFreeDoc(doc(), 10.0);
    doc().m_recogSett.m_nDisplPitchLow = 61;
    doc().m_recogSett.m_nDisplPitchHigh = 70;
    makeView(QSize(400, 300), 0, 5, 60, 71);
    EXPECT_EQ(view()->getDisplPitchMin(), 60);
    EXPECT_EQ(view()->getDisplPitchMax(), 71);
    renderWidget(view());
    doc().m_recogSett.m_nDisplPitchHigh = 1000;
    view()->on_recogSettUpdate();
    EXPECT_EQ(view()->getDisplPitchMax(), 108);
}

TEST_F(ActionViewTest, PageTurnMarksFromTheStoreAndTheRewindFraction)
{
    makeFreeDoc(doc(), 60.0);
    // Without stored marks: 0.7 in free practice, 0.6 with a template.
    makeView(QSize(400, 300), 0, 5, 60, 72);
    EXPECT_DOUBLE_EQ(view()->getPageTurnF(0), 0.7);
    EXPECT_DOUBLE_EQ(view()->getPageTurnF(1), 0.6);
    EXPECT_DOUBLE_EQ(view()->getRewindCursorF(), 0.1);

    const struct
    {
        QVariant stored;
        double dMark, dRewind;
    } cases[] = {
        {0.5, 0.5, 0.1}, {0.49, 0.49, 0.49}, {0.3, 0.3, 0.3}, {5.0, 1.0, 0.1}, {-1.0, 0.1, 0.1}, {"kaputt", 0.7, 0.1},
    };
    for (const auto& c : cases) {
        m_pView.reset();
        QSettings().setValue("gui/pageTurnF0", c.stored);
        makeView(QSize(400, 300), 0, 5, 60, 72);
        EXPECT_DOUBLE_EQ(view()->getPageTurnF(0), c.dMark) << c.stored.toString().toStdString();
        EXPECT_DOUBLE_EQ(view()->getRewindCursorF(), c.dRewind) << c.stored.toString().toStdString();
    }
    // The destructor stores both marks.
    m_pView.reset();
    EXPECT_DOUBLE_EQ(QSettings().value("gui/pageTurnF0").toDouble(), 0.7);
    EXPECT_DOUBLE_EQ(QSettings().value("gui/pageTurnF1").toDouble(), 0.6);
}

TEST_F(ActionViewTest, PlayCursorTurnsPagesOrScrollsContinuously)
{
    CFakeClock clock(1000);
    makeFreeDoc(doc(), 60.0);
    makeView(QSize(1000, 300), 0, 10, 60, 72); // mark at 700 pixels
    k()->setSoundState(CKernel::SOUND_PLAY);
    k()->setPlayCursor(6.0);
    EXPECT_LT(animTarget(X()), 0); // before the mark: nothing
    k()->setPlayCursor(7.5);
    // The cursor one second ahead goes to 10 % of the width.
    EXPECT_NEAR(animTarget(X()), 8.5 - 1.0, 1e-9);

    // A mark below one half scrolls continuously: the cursor approaches the
    // mark by 5 % of its distance per update.
    m_pView.reset();
    QSettings().setValue("gui/pageTurnF0", 0.3);
    makeView(QSize(1000, 300), 0, 10, 60, 72);
    k()->setSoundState(CKernel::SOUND_PLAY);
    k()->setPlayCursor(5.0); // at pixel 500, mark at 300
    EXPECT_FALSE(X()->isAnimRunning());
    EXPECT_NEAR(X()->x1(), 5.0 - (300 + int(200 * 0.95) + 0.5) / 100, 1e-9);

    // Nothing follows while the sound is off.
    k()->setSoundState(CKernel::SOUND_OFF);
    X()->setScrollZoomArea(0, 10, false);
    k()->setPlayCursor(9.0);
    EXPECT_DOUBLE_EQ(X()->x1(), 0.0);
}

TEST_F(ActionViewTest, NoFollowingWithinTwoSecondsOfTheUsersScrolling)
{
    CFakeClock clock(1000);
    makeFreeDoc(doc(), 60.0);
    QSettings().setValue("gui/pageTurnF0", 0.3);
    makeView(QSize(1000, 300), 0, 10, 60, 72);
    k()->setSoundState(CKernel::SOUND_PLAY);
    clickBarPage(X());
    clock.advance(1.9);
    k()->setPlayCursor(5.0);
    EXPECT_DOUBLE_EQ(X()->x1(), 0.0);
    clock.advance(0.2);
    k()->setPlayCursor(5.05);
    EXPECT_GT(X()->x1(), 0.0);

    // The same for the pitch: a tone far above the window does not move the
    // pitch bar within two seconds of a manual scroll of either bar.
    makeSpecDoc(doc(), {{0.0, 1.0, 76}}, 8.0); // one tone of 8 s
    makeView(QSize(1000, 400), 0, 10, 50, 70);
    k()->setSoundState(CKernel::SOUND_PLAY);
    clickBarPage(Y());
    k()->setPlayCursor(1.0);
    EXPECT_DOUBLE_EQ(Y()->x1(), 70.0);
    clock.advance(2.1);
    k()->setPlayCursor(1.1);
    EXPECT_GT(Y()->x1(), 70.0);
}

TEST_F(ActionViewTest, PitchFollowsTheSungToneOutsideTheMiddleBand)
{
    CFakeClock clock(1000);
    makeSpecDoc(doc(), {{0.0, 0.25, 72}, {0.25, 0.5, 64}, {0.5, 0.75, 51}}, 8.0); // tones of 2 s each
    makeView(QSize(1000, 400), 0, 10, 50, 70); // 20 pixels a semitone, window top at 70
    k()->setSoundState(CKernel::SOUND_PLAY);
    // 72 lies 40 pixels above the top edge: 10 % of the way to the 20 % line
    // of the plane above the rating strip.
    const double h = 400 - 21;
    EXPECT_EQ(view()->getReducedHeight(), h);
    k()->setPlayCursor(1.0);
    EXPECT_NEAR(Y()->x1(), 0.9 * 70 + 0.1 * (72 + 0.2 * h / 20.0), 1e-9);
    // 64 lies inside the middle band (20 % .. 80 %): no move.
    Y()->setScrollZoomArea(70, 50, false);
    k()->setPlayCursor(3.0);
    EXPECT_DOUBLE_EQ(Y()->x1(), 70.0);
    // 51 lies below the 80 % line.
    k()->setPlayCursor(5.0);
    EXPECT_NEAR(Y()->x1(), 0.9 * 70 + 0.1 * (51 + 0.8 * h / 20.0), 1e-9);

    // In free practice the sung pitch is followed (its corrected pitch).
    makeFreeDoc(doc(), 60.0);
    singConst(doc(), 0, 999, 75.0);
    makeView(QSize(1000, 400), 0, 10, 50, 70);
    k()->setSoundState(CKernel::SOUND_PLAY);
    k()->setPlayCursor(2.0);
    EXPECT_NEAR(Y()->x1(), 0.9 * 70 + 0.1 * (75 + 80 / 20.0), 1e-9);
}

TEST_F(ActionViewTest, CursorMovesAndNewSamplesRepaintOnlyTheirStrips)
{
    makeFreeDoc(doc(), 60.0);
    makeView(QSize(1000, 300), 0, 10, 60, 72);
    k()->setPlayCursor(2.0);
    flushPaints();
    CPaintRecorder rec(view());
    k()->setPlayCursor(2.5); // pixel 200 -> 250
    flushPaints();
    EXPECT_EQ(rec.united().boundingRect(), QRect(QPoint(140, 0), QPoint(310, 299)));
    rec.clear();
    k()->setPlayCursor(2.505); // the same pixel
    flushPaints();
    EXPECT_EQ(rec.count(), 0);

    // Samples 300..310 (3.005 .. 3.105 s) with a margin of 31 pixels.
    view()->on_songSampleUpdate(300, 310);
    flushPaints();
    EXPECT_EQ(rec.united().boundingRect(), QRect(QPoint(int(299.5) - 31, 0), QPoint(int(311.5) + 31 - 1, 299)));
    rec.clear();
    view()->on_songSampleUpdate(2000, 2010); // far right of the window
    flushPaints();
    EXPECT_EQ(rec.count(), 0);

    // The mouse cursor likewise.
    k()->setMouseCursor(5.0);
    flushPaints();
    rec.clear();
    k()->setMouseCursor(5.3);
    flushPaints();
    EXPECT_EQ(rec.united().boundingRect(), QRect(QPoint(440, 0), QPoint(590, 299)));
}

namespace {

// A sound layer playing a loop of 20..25 s.
class CLoopSoundLayer : public CSilentSoundLayer
{
public:
    void getSoundInterestArea(double& dStart, double& dEnd) const override
    {
        dStart = 20;
        dEnd = 25;
    }
};

} // namespace

TEST(ActionViewLoop, ALoopThatFitsIsShownOnceAndStays)
{
    CFakeClock clock(1000);
    CViewTestKernel kernel([]() -> CKernelSoundLayer* { return new CLoopSoundLayer; });
    makeFreeDoc(kernel.doc(), 60.0);
    CFakeViewHub hub;
    ActionWidget view(&hub);
    hub.attach(&view);
    ASSERT_TRUE(showWidget(&view, QSize(1000, 300)));
    hub.setWindow(0, 10, 60, 72);
    kernel.k()->setSoundState(CKernel::SOUND_PLAY);
    kernel.k()->setPlayCursor(21.0);
    // The whole loop and 10 pixels on each side: the window ends at 25.1 s.
    EXPECT_NEAR(animTarget(&hub.m_xBar), 25.1 - 10, 1e-9);
    for (double t : {24.9, 20.0, 22.0}) {
        kernel.k()->setPlayCursor(t);
        EXPECT_FALSE(hub.m_xBar.isAnimRunning()) << t;
        EXPECT_NEAR(hub.m_xBar.x1(), 15.1, 1e-9) << t;
    }
}

TEST_F(ActionViewTest, KeyboardBackgroundVeil)
{
    makeFreeDoc(doc(), 60.0);
    CDisplaySettings& sett = doc().m_displaySett[0];
    sett.score = false;
    makeView(QSize(400, 300), 0, 4, 60, 72);
    // A black key's row (C#4) shows the key through a white veil of alpha
    // 255 - RND(intensity / 100 x 220).
    int y0 = 0, y1 = 0;
    renderWidget(view());
    view()->getDiscrPitchPixYArea(61, y0, y1);
    ASSERT_LT(y0, y1);
    const QPoint pos(200, (y0 + y1) / 2);
    auto shade = [&](bool bOn, int nIntens) {
        sett.backgrClav = bOn;
        sett.backgrClavIntens = nIntens;
        return pixelAt(renderWidget(view()), pos.x(), pos.y()).red();
    };
    const int nOff = shade(false, 25);
    EXPECT_EQ(nOff, 255); // plain white
    EXPECT_EQ(shade(true, 0), 255);
    const int n25 = shade(true, 25), n100 = shade(true, 100);
    EXPECT_LT(n25, 255);
    EXPECT_LT(n100, n25);
    // Marked practice pitches still show without the background.
    doc().m_vClavMarkPitches = {61};
    const QColor c = pixelAt(renderWidget(view()), pos.x(), pos.y());
    sett.backgrClav = false;
    const QColor cOff = pixelAt(renderWidget(view()), pos.x(), pos.y());
    EXPECT_LT(c.blue(), 200);
    EXPECT_LT(cOff.blue(), 200);
    EXPECT_GT(cOff.red(), 240);
}

TEST_F(ActionViewTest, BarsTakeTheViewsSizeAndTheListeningCursorHidesWhilePlaying)
{
    CFakeClock clock(1000);
    makeFreeDoc(doc(), 60.0);
    makeView(QSize(900, 350), 0, 9, 60, 72);
    EXPECT_EQ(X()->pixelB(), 900);
    EXPECT_EQ(Y()->pixelB(), 350);
    EXPECT_EQ(X()->funnelPx1() - X()->funnelPx0(), 900);

    // Resting for more than a second while playing hides the listening
    // cursor; a move shows it again; recording does not hide it.
    mouseMove(view(), QPoint(100, 100));
    k()->setSoundState(CKernel::SOUND_PLAY);
    clock.advance(0.5);
    k()->setPlayCursor(1.0);
    EXPECT_FALSE(hub()->m_bMouseCursorSupr);
    clock.advance(0.6);
    k()->setPlayCursor(1.5);
    EXPECT_TRUE(hub()->m_bMouseCursorSupr);
    mouseMove(view(), QPoint(110, 100));
    EXPECT_FALSE(hub()->m_bMouseCursorSupr);
    k()->setSoundState(CKernel::SOUND_RECORD);
    clock.advance(2);
    k()->setPlayCursor(2.0);
    EXPECT_FALSE(hub()->m_bMouseCursorSupr);
    // The view clears the coordinator's pointer to it when it goes.
    ActionWidget* pView = view();
    m_pView.reset();
    ASSERT_FALSE(hub()->m_vDestroyed.empty());
    EXPECT_EQ(hub()->m_vDestroyed.back(), pView);
}

// The view keeps the colours of the target tones' columns between paints;
// the kernel's notice of new samples colours them anew, exactly as a new
// view paints them.
TEST_F(ActionViewTest, NewSamplesRecolourTheTargetToneColumns)
{
    makeSpecDoc(doc(), {{0.0, 1.0, 60}}, 2.0);
    CDisplaySettings& sett = doc().m_displaySett[1];
    sett.score = false;
    sett.discrPitchRating = CDisplaySettings::RATING_TWO_COLORS;
    singConst(doc(), 0, 199, 60.0);
    k()->calcSpToneRating(-1);
    makeView(QSize(400, 300), 0, 4, 50, 70);
    int y0 = 0, y1 = 0;
    view()->getDiscrPitchPixYArea(60, y0, y1);
    ASSERT_LT(y0, y1);
    const QPoint pt(int(view()->timeToPixX(1.0)), (y0 + y1) / 2);
    const QRgb inTune = renderWidget(view()).pixel(pt);

    singConst(doc(), 0, 199, 60.45); // beyond the tolerance
    emit k()->si_docSongSampleUpdate(0, 199);
    const QRgb offKey = renderWidget(view()).pixel(pt);
    EXPECT_NE(offKey, inTune);
    makeView(QSize(400, 300), 0, 4, 50, 70);
    EXPECT_EQ(renderWidget(view()).pixel(pt), offKey);
}

// While sound runs, the cursor and the analysis each ask for a strip many
// times a second: the view gathers them into at most one paint per screen
// frame, and the last one is never lost.
TEST_F(ActionViewTest, RepaintsWhileSoundingAreGatheredPerFrame)
{
    makeFreeDoc(doc(), 60.0);
    makeView(QSize(1000, 300), 0, 10, 60, 72);
    k()->setPlayCursor(2.0);
    k()->setSoundState(CKernel::SOUND_RECORD);
    flushPaints();
    QTest::qWait(40); // a quiet frame
    CPaintRecorder rec(view());
    QElapsedTimer t;
    t.start();
    for (int i = 1; i <= 5; ++i) {
        k()->setPlayCursor(2.0 + 0.1 * i); // 10 pixels a step
        view()->on_songSampleUpdate(200 + 10 * i, 200 + 10 * i);
        flushPaints();
    }
    const bool bOneFrame = t.elapsed() < 10;
    ASSERT_TRUE(QTest::qWaitFor(
        [&]() {
            flushPaints();
            return rec.united().boundingRect().right() >= 250 + 30;
        },
        HANG_LIMIT_MS));
    // The first request after the quiet frame painted at once, the rest at the frame's end.
    if (bOneFrame) {
        EXPECT_EQ(rec.count(), 2);
    }
    EXPECT_LE(rec.united().boundingRect().left(), 200 - 30);
    k()->setSoundState(CKernel::SOUND_OFF);
}
