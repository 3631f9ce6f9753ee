// The scroll-and-zoom bar: window restriction and zoom limits on normal and
// reversed ranges, its signals, cursors and mark areas, the mouse (drag,
// edge zoom with and without the modifier, page clicks, funnel strip) and
// what it paints.
#include "GuiTest.h"
#include "GuiTestSeams.h"
#include "HangLimit.h"
#include "ScrollZoomWidget.h"

#include <QPainter>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>

namespace {

// Absolute tolerance for window positions that went through pixel and zoom arithmetic.
constexpr double EPS = 1e-9;

// A horizontal bar 400 pixels long over 0..400 (one pixel per unit along the
// overview), pixelB 100, window 100..200.
struct Bar
{
    ScrollZoomWidget w;
    // Sets only the size and the range. A test that depends on a certain window sets it itself.
    Bar(double x0 = 0, double x3 = 400)
    {
        resizeWidget(&w, QSize(400, 31));
        w.setTotalX(x0, x3, false);
    }
};

// The pixmap is created on the heap and handed over through the reference parameter of
// si_getBackgrPixmap; no test deletes it.
QPixmap* makeOverview(int nLength, int nThick, bool bVertical)
{
    auto* p = new QPixmap(bVertical ? QSize(nThick, nLength) : QSize(nLength, nThick));
    // The painter lives on the stack and ends when the function returns, so the caller gets a
    // pixmap nobody is painting on.
    QPainter painter(p);
    for (int i = 0; i < nLength; ++i) {
        // The hue runs from 0 to just below 300, within the 0..359 that fromHsv accepts, and the
        // two ends of the bar do not share a colour.
        const QColor col = QColor::fromHsv((i * 300) / nLength, 80, 230);
        painter.setPen(col);
        if (bVertical)
            painter.drawLine(0, i, nThick - 1, i);
        else
            painter.drawLine(i, 0, i, nThick - 1);
    }
    return p;
}

} // namespace

TEST(ScrollZoomWidget, StartsOverTheWholeRangeWithItsSizes)
{
    ScrollZoomWidget w;
    EXPECT_EQ(w.x0(), 0.0);
    EXPECT_EQ(w.x3(), 300.0);
    EXPECT_EQ(w.x1(), 0.0);
    EXPECT_EQ(w.x2(), 300.0);
    EXPECT_EQ(w.pixelB(), 100);
    EXPECT_EQ(w.maxZoomF(), 1000.0);
    EXPECT_DOUBLE_EQ(w.scrollPageF(), 0.9);
    EXPECT_TRUE(w.hasMouseTracking());
    // The preferred length along the bar is 0 and only the thickness is fixed; the minimum size is
    // what asks for 100 pixels of length.
    EXPECT_EQ(w.sizeHint(), QSize(0, 31));
    EXPECT_EQ(w.minimumSizeHint(), QSize(100, 31));
    EXPECT_EQ(w.sizePolicy().horizontalPolicy(), QSizePolicy::Expanding);
    // The funnel strip adds 15 pixels across the bar, 31 + 15 = 46, and turning the bar swaps the
    // roles of width and height, including the size policies.
    w.setFunnelMode(true);
    w.setOrientation(Qt::Vertical);
    EXPECT_EQ(w.sizeHint(), QSize(46, 0));
    EXPECT_EQ(w.minimumSizeHint(), QSize(46, 100));
    EXPECT_EQ(w.sizePolicy().verticalPolicy(), QSizePolicy::Expanding);
    EXPECT_EQ(w.sizePolicy().horizontalPolicy(), QSizePolicy::Fixed);
}

// Each case starts from the range (x0, x3) with the window at the whole
// range (setTotalX after construction), runs one call and expects the window
// and whether si_update came.
struct WindowCase
{
    const char* name;
    double x0, x3;
    // Takes the widget by reference, so one case can do several steps, such as narrowing the
    // window before the call under test.
    std::function<void(ScrollZoomWidget&)> call;
    // The expected window in the order of the range: on a reversed bar x1 is the larger value.
    double x1, x2;
    // Whether at least one si_update is expected; the number of signals is not checked.
    bool bSignal;
};

TEST(ScrollZoomWidget, KeepsTheWindowInsideTheRangeAndTheZoomLimit)
{
    // Zoom is pixelB divided by the window's width. With pixelB 100, zoom 4 about 100 gives a
    // width of 25, from 87.5 to 112.5, and the maximum of 1000 gives the narrowest window, 0.1
    // wide. That is why 10..10.01 grows to 9.955..10.055 about its centre, or to 10..10.1 from x1.
    const std::vector<WindowCase> cases = {
        {"zoom 0 about a centre shows all", 0, 300,
         [](ScrollZoomWidget& w) {
             // Narrowed first, because the window already shows all at the start and going back
             // there would otherwise be no change to signal.
             w.setScrollZoomArea(10, 20, false);
             w.setScrollZoom12(50, 0);
         },
         0, 300, true},
        {"setZoomF(0) shows all", 0, 300,
         [](ScrollZoomWidget& w) {
             w.setScrollZoomArea(10, 20, false);
             w.setZoomF(0);
         },
         0, 300, true},
        {"setScrollZoom with zoom 0 runs to x3", 0, 300, [](ScrollZoomWidget& w) { w.setScrollZoom(100, 0); }, 100, 300,
         true},
        {"setScrollZoom start and zoom", 0, 300, [](ScrollZoomWidget& w) { w.setScrollZoom(100, 2); }, 100, 150, true},
        {"setScrollZoom12 about the centre", 0, 300, [](ScrollZoomWidget& w) { w.setScrollZoom12(100, 4); }, 87.5,
         112.5, true},
        {"setZoomF is capped by the maximum", 0, 300, [](ScrollZoomWidget& w) { w.setZoomF(5000); }, 149.95, 150.05,
         true},
        {"narrow window widened about its centre", 0, 300,
         [](ScrollZoomWidget& w) { w.setScrollZoomArea(10, 10.01, true); }, 9.955, 10.055, true},
        {"narrow window widened from x1", 0, 300, [](ScrollZoomWidget& w) { w.setScrollZoomArea(10, 10.01, false); },
         10, 10.1, true},
        {"wider than the range becomes the range", 0, 300,
         [](ScrollZoomWidget& w) { w.setScrollZoomArea(-50, 400, true); }, 0, 300, false},
        {"shifted in from below", 0, 300, [](ScrollZoomWidget& w) { w.setScrollZoomArea(-20, 30, false); }, 0, 50,
         true},
        {"shifted in from above", 0, 300, [](ScrollZoomWidget& w) { w.setScrollZoomArea(280, 330, false); }, 250, 300,
         true},
        {"setX1 keeps the width and stops at the end", 0, 300,
         [](ScrollZoomWidget& w) {
             // The window is 50 wide, so x1 = 290 would end at 340; it stops at 250 with its width
             // kept.
             w.setScrollZoomArea(10, 60, false);
             w.setX1(290);
         },
         250, 300, true},
        {"reversed: a window inside", 100, 0, [](ScrollZoomWidget& w) { w.setScrollZoomArea(60, 40, false); }, 60, 40,
         true},
        {"reversed: a window given low to high is the same window", 100, 0,
         [](ScrollZoomWidget& w) { w.setScrollZoomArea(40, 60, false); }, 60, 40, true},
        {"reversed: shifted in from above x0", 100, 0,
         [](ScrollZoomWidget& w) { w.setScrollZoomArea(120, 100, false); }, 100, 80, true},
        {"reversed: setScrollZoom runs downwards", 100, 0, [](ScrollZoomWidget& w) { w.setScrollZoom(90, 10); }, 90, 80,
         true},
        {"reversed: zoom limit about the centre", 100, 0,
         [](ScrollZoomWidget& w) { w.setScrollZoomArea(50.01, 50, true); }, 50.055, 49.955, true},
        {"setMaxZoomF below the zoom starts at x0", 0, 300,
         [](ScrollZoomWidget& w) {
             // 1 unit wide is zoom 100. A maximum of 50 needs a width of 2, and without keeping
             // the centre the window goes back to the range's start instead of growing from 100.
             w.setScrollZoomArea(100, 101, false);
             w.setMaxZoomF(50, false);
         },
         0, 2, true},
        {"setMaxZoomF below the zoom keeps the centre", 0, 300,
         [](ScrollZoomWidget& w) {
             // The same widening from 1 to 2 units, but about the centre 100.5, hence 99.5..101.5.
             w.setScrollZoomArea(100, 101, false);
             w.setMaxZoomF(50, true);
         },
         99.5, 101.5, true},
        {"setPixelB keeps the zoom from x1", 0, 300,
         [](ScrollZoomWidget& w) {
             // pixelB 100 over 100 units is zoom 1. With 200 pixels the same zoom shows 200 units,
             // and the window grows from x1.
             w.setScrollZoomArea(0, 100, false);
             w.setPixelB(200, false);
         },
         0, 200, true},
        {"setPixelB keeps the zoom about the centre", 0, 300,
         [](ScrollZoomWidget& w) {
             // Zoom 1 again, but 50 pixels show only 50 units, cut evenly on both sides of the
             // centre 150.
             w.setScrollZoomArea(100, 200, false);
             w.setPixelB(50, true);
         },
         125, 175, true},
    };
    for (const WindowCase& c : cases) {
        SCOPED_TRACE(c.name);
        ScrollZoomWidget w;
        resizeWidget(&w, QSize(300, 31));
        w.setTotalX(c.x0, c.x3, false);
        // The window is set explicitly because setTotalX alone keeps one that still fits, and a
        // new widget starts with 0..300.
        w.setScrollZoomArea(c.x0, c.x3, false);
        // Attached only after the set-up, so the signals of the preparation do not count.
        QSignalSpy spy(&w, &ScrollZoomWidget::si_update);
        c.call(w);
        EXPECT_NEAR(w.x1(), c.x1, 1e-6);
        EXPECT_NEAR(w.x2(), c.x2, 1e-6);
        EXPECT_EQ(spy.count() > 0, c.bSignal);
        EXPECT_GT(w.zoomF(), 0);
        // On a reversed range the window must keep the range's direction, and the signed zoom
        // shows it by being negative, while zoomF stays positive.
        if (c.x3 < c.x0) {
            EXPECT_GE(w.x1(), w.x2());
            EXPECT_LT(w.zoomFSigned(), 0);
        }
    }
}

TEST(ScrollZoomWidget, SignalsOnlyRealChangesExceptForRangeAndPixelBase)
{
    Bar b;
    b.w.setScrollZoomArea(100, 200, false);
    QSignalSpy spy(&b.w, &ScrollZoomWidget::si_update);
    b.w.setTotalX(0, 400, true); // same ends
    b.w.setScrollZoomArea(100, 200, false);
    b.w.setX1(100);
    // The window of 100 units at pixelB 100 has zoom 1, so the new maximum of 500 changes the
    // limit but not the window.
    b.w.setMaxZoomF(500, true); // zoom 1 is far below
    EXPECT_EQ(spy.count(), 0);
    EXPECT_EQ(b.w.maxZoomF(), 500.0);
    // The same window now covers another share of the bar, so the owner is told although x1 and x2
    // stay.
    b.w.setTotalX(0, 800, true); // window unchanged, still a signal
    EXPECT_EQ(spy.count(), 1);
    EXPECT_EQ(b.w.x1(), 100.0);
    // At a base of 1 pixel the unchanged zoom 1 means a window 1 unit wide.
    b.w.setPixelB(0, false); // counts as 1, and signals although zoom stays
    EXPECT_EQ(b.w.pixelB(), 1);
    EXPECT_EQ(spy.count(), 2);
    // The page fraction is clamped to 0..1 without an error, unlike the fatal checks on ranges and
    // IDs.
    b.w.setScrollPageF(1.5);
    EXPECT_EQ(b.w.scrollPageF(), 1.0);
    b.w.setScrollPageF(-1);
    EXPECT_EQ(b.w.scrollPageF(), 0.0);
}

// EXPECT_EXIT runs each block in a process of its own, so every widget is created inside its block
// and the exit does not end the test run.
TEST(ScrollZoomWidget, BrokenPreconditionsAreFatal)
{
    EXPECT_EXIT(
        {
            ScrollZoomWidget w;
            w.setTotalX(5, 5, false);
        },
        testing::ExitedWithCode(1), "setTotalX - Invalid range");
    EXPECT_EXIT(
        {
            ScrollZoomWidget w;
            w.setMaxZoomF(0, false);
        },
        testing::ExitedWithCode(1), "setMaxZoomF - Invalid value");
    EXPECT_EXIT(
        {
            ScrollZoomWidget w;
            w.setCursorPos(1, 5);
        },
        testing::ExitedWithCode(1), "ScrollZoomWidget::setCursorPos - Invalid ID");
    // The one mark area added gets ID 1, so 2 names none.
    EXPECT_EXIT(
        {
            ScrollZoomWidget w;
            w.addMarkArea(1, 2, Qt::red);
            w.removeMarkArea(2);
        },
        testing::ExitedWithCode(1), "ScrollZoomWidget::removeMarkArea - Invalid ID");
    // The owner must deliver exactly the length asked for; a picture one pixel too long is already
    // fatal.
    EXPECT_EXIT(
        {
            ScrollZoomWidget w;
            QObject::connect(&w, &ScrollZoomWidget::si_getBackgrPixmap,
                             [](int n, QPixmap*& p) { p = new QPixmap(n + 1, 10); });
            w.forceNewBackground();
        },
        testing::ExitedWithCode(1), "Pixmap has invalid width");
}

TEST(ScrollZoomWidget, TakesTheOverviewPictureOfTheOwner)
{
    ScrollZoomWidget w;
    std::vector<int> asked;
    // The pointer arrives as null and the slot fills it in. It has to be connected before the
    // resize, since that is when the picture is asked for.
    QObject::connect(&w, &ScrollZoomWidget::si_getBackgrPixmap, [&](int n, QPixmap*& p) {
        EXPECT_EQ(p, nullptr);
        asked.push_back(n);
        p = makeOverview(n, 40, false);
    });
    resizeWidget(&w, QSize(250, 46));
    ASSERT_EQ(asked, std::vector<int>{250});
    // 40 pixels of picture and 6 of margin. The bar's thickness follows the picture it got, not
    // the size it was given.
    EXPECT_EQ(w.sizeHint(), QSize(0, 46)); // the picture's thickness
    // Asks again although the length has not changed, so an owner can have a new picture taken
    // after its content changed.
    w.forceNewBackground();
    EXPECT_EQ(asked.size(), 2u);
}

// A bar that takes its picture when it paints: changes only mark it due, the
// thickness is the one given, and the painted bar is the one that took its
// picture at once.
TEST(ScrollZoomWidget, TakesTheOverviewPictureWhenItPaints)
{
    std::vector<int> asked;
    // Both bars share this slot and its list, which is why the list is emptied before each bar's
    // turn.
    auto owner = [&asked](int n, QPixmap*& p) {
        asked.push_back(n);
        p = makeOverview(n, 18, false);
    };
    ScrollZoomWidget eager;
    QObject::connect(&eager, &ScrollZoomWidget::si_getBackgrPixmap, owner);
    ScrollZoomWidget lazy;
    QObject::connect(&lazy, &ScrollZoomWidget::si_getBackgrPixmap, owner);
    // With no picture to measure, the thickness is announced up front: 18 and the margin of 6 make
    // 24.
    lazy.setBackgroundOnPaint(18);
    EXPECT_EQ(lazy.sizeHint(), QSize(0, 24)); // the given thickness, before any picture
    for (ScrollZoomWidget* w : {&eager, &lazy}) {
        asked.clear();
        resizeWidget(w, QSize(250, 24));
        // The range change asks for no picture itself. The eager bar's three requests are the
        // resize and the two forced ones, while the lazy bar only notes that one is due.
        w->setTotalX(0, 120, false);
        w->forceNewBackground();
        w->forceNewBackground();
        if (w == &eager)
            EXPECT_EQ(asked.size(), 3u);
        else
            EXPECT_TRUE(asked.empty());
    }
    asked.clear();
    // The first painting fetches one picture for all the changes that piled up.
    const QImage img = renderWidget(&lazy);
    EXPECT_EQ(asked, std::vector<int>{250});
    // Compares whole images, so fetching the picture late must not alter a single pixel.
    EXPECT_EQ(img, renderWidget(&eager));
    renderWidget(&lazy);
    EXPECT_EQ(asked.size(), 1u); // the picture is kept until the next change
    EXPECT_EQ(lazy.sizeHint(), eager.sizeHint());
}

TEST(ScrollZoomWidget, CursorAndMarkAreaIdsAndRepaints)
{
    Bar b;
    // The widget has to be visible, since a hidden one gets no paint events to count.
    ASSERT_TRUE(showWidget(&b.w, QSize(400, 31)));
    EXPECT_EQ(b.w.addCursor(10, QPen(Qt::red)), 1);
    EXPECT_EQ(b.w.addCursor(20, QPen(Qt::green)), 2);
    EXPECT_EQ(b.w.addCursor(30, QPen(Qt::blue)), 3);
    // A new ID is one above the highest in use. Removing 3 makes 3 free again, but removing 1
    // leaves a gap that is not filled, and the next cursor gets 4.
    b.w.removeCursor(3);
    EXPECT_EQ(b.w.addCursor(40, QPen(Qt::blue)), 3);
    b.w.removeCursor(1);
    EXPECT_EQ(b.w.addCursor(50, QPen(Qt::blue)), 4);
    EXPECT_EQ(b.w.cursorPos(2), 20.0);
    EXPECT_EQ(b.w.addMarkArea(5, 50, Qt::yellow), 1); // numbered apart from cursors
    // Paints still pending from the set-up are done before the recorder starts, or they would be
    // counted as caused by the calls below.
    flushPaints();

    CPaintRecorder rec(&b.w);
    // At one pixel per unit, 20 and 20.2 fall on the same pixel, as do the moved ends of the mark
    // area. With pen and colour also unchanged, nothing visible differs and no repaint is due.
    b.w.setCursorPos(2, 20.2); // the same pixel
    b.w.setCursorPen(2, QPen(Qt::green));
    b.w.setMarkAreaPos(1, 5.1, 50.2);
    b.w.setMarkAreaCol(1, Qt::yellow);
    flushPaints();
    EXPECT_EQ(rec.count(), 0);
    b.w.setCursorPos(2, 25);
    flushPaints();
    EXPECT_EQ(rec.count(), 1);
    rec.clear();
    // One more repaint is needed to wipe the area drawn before. The reversed ends are stored as
    // given, neither swapped nor refused.
    b.w.setMarkAreaPos(1, 50, 40); // empty: not drawn any more
    flushPaints();
    EXPECT_EQ(rec.count(), 1);
    double a, bb;
    b.w.getMarkAreaPos(1, a, bb);
    EXPECT_EQ(a, 50.0);
    EXPECT_EQ(bb, 40.0);
}

TEST(ScrollZoomWidget, HoverFindsTheDragMode)
{
    Bar b;
    b.w.setScrollZoomArea(100, 200, false);
    struct HoverCase
    {
        int x, y;
        Qt::CursorShape shape;
    };
    // The window covers pixels 100 to 200, and an edge can still be grabbed up to 2 pixels
    // outside: 98 and 202 show the sizing cursor, 97 and 203 the arrow.
    const std::vector<HoverCase> cases = {
        {150, 15, Qt::ClosedHandCursor}, {100, 15, Qt::SizeHorCursor}, {98, 15, Qt::SizeHorCursor},
        {97, 15, Qt::ArrowCursor},       {202, 15, Qt::SizeHorCursor}, {203, 15, Qt::ArrowCursor},
        {300, 15, Qt::ArrowCursor},
    };
    for (const HoverCase& c : cases) {
        mouseMove(&b.w, QPoint(c.x, c.y));
        EXPECT_EQ(b.w.cursor().shape(), c.shape) << c.x;
    }
    b.w.setFunnelMode(true);
    // 31 pixels of bar and 15 of funnel strip. The strip takes rows 0 to 14, so row 14 does not
    // grab the window and row 15 does.
    resizeWidget(&b.w, QSize(400, 46));
    mouseMove(&b.w, QPoint(150, 14)); // in the funnel strip
    EXPECT_EQ(b.w.cursor().shape(), Qt::ArrowCursor);
    mouseMove(&b.w, QPoint(150, 15));
    EXPECT_EQ(b.w.cursor().shape(), Qt::ClosedHandCursor);
}

// Goes through a window drag, an edge drag without and with Control, and the right button, and
// sets the window back to 100..200 before each. One pixel along the bar is one unit, so mouse
// distances read directly as values.
TEST(ScrollZoomWidget, DragsTheWindowAndItsEdges)
{
    // Replaces the clock, so that the times of manual control can be compared exactly.
    CFakeClock clock(100.0);
    CFakeModifiers mods;
    Bar b;
    b.w.setScrollZoomArea(100, 200, false);
    QSignalSpy spy(&b.w, &ScrollZoomWidget::si_update);

    // The window itself scrolls, kept inside the range.
    mouseMove(&b.w, QPoint(150, 15));
    mousePress(&b.w, QPoint(150, 15));
    mouseMove(&b.w, QPoint(170, 15), Qt::LeftButton);
    EXPECT_NEAR(b.w.x1(), 120, EPS);
    EXPECT_NEAR(b.w.x2(), 220, EPS);
    clock.set(105.0);
    EXPECT_EQ(b.w.getLastManControlTime(), 105.0); // now, while dragging
    // 350 pixels to the right of the press would end at 550; the window stops at the range's end
    // as 300..400.
    mouseMove(&b.w, QPoint(500, 15), Qt::LeftButton);
    EXPECT_NEAR(b.w.x2(), 400, EPS);
    clock.set(106.0);
    mouseRelease(&b.w, QPoint(500, 15));
    clock.set(110.0);
    // After the release the time no longer follows the clock: it stays at the moment of the
    // release, although the clock now says 110.
    EXPECT_EQ(b.w.getLastManControlTime(), 106.0);
    EXPECT_GE(spy.count(), 2);

    // An edge without the modifier zooms symmetrically about the centre.
    b.w.setScrollZoomArea(100, 200, false);
    mouseMove(&b.w, QPoint(100, 15));
    mousePress(&b.w, QPoint(100, 15));
    // 10 pixels outwards at one edge move the other edge by as much: 90..210 about the centre 150.
    mouseMove(&b.w, QPoint(90, 15), Qt::LeftButton);
    EXPECT_NEAR(b.w.x1(), 90, EPS);
    EXPECT_NEAR(b.w.x2(), 210, EPS);
    // The smallest width is 100 / 1000 = 0.1, so each edge stops 0.05 from the centre and the two
    // never change places.
    mouseMove(&b.w, QPoint(170, 15), Qt::LeftButton); // past the centre: stops at minW
    EXPECT_NEAR(b.w.x1(), 150 - 0.05, EPS);
    EXPECT_NEAR(b.w.x2(), 150 + 0.05, EPS);
    mouseRelease(&b.w, QPoint(170, 15));

    // With Control only the grabbed edge moves, kept inside the range.
    b.w.setScrollZoomArea(100, 200, false);
    // Stays set from here on, so the right-button part runs with Control held too.
    mods.set(Qt::ControlModifier);
    mouseMove(&b.w, QPoint(200, 15));
    mousePress(&b.w, QPoint(200, 15));
    mouseMove(&b.w, QPoint(260, 15), Qt::LeftButton);
    EXPECT_NEAR(b.w.x1(), 100, EPS);
    EXPECT_NEAR(b.w.x2(), 260, EPS);
    mouseMove(&b.w, QPoint(900, 15), Qt::LeftButton);
    EXPECT_NEAR(b.w.x2(), 400, EPS);
    mouseRelease(&b.w, QPoint(900, 15));

    // The right button neither drags nor pages.
    b.w.setScrollZoomArea(100, 200, false);
    spy.clear();
    mouseMove(&b.w, QPoint(150, 15));
    mousePress(&b.w, QPoint(150, 15), Qt::RightButton);
    mouseMove(&b.w, QPoint(180, 15), Qt::RightButton);
    // Pixel 300 lies beside the window, where the left button would scroll by a page.
    mousePress(&b.w, QPoint(300, 15), Qt::RightButton);
    EXPECT_EQ(spy.count(), 0);
}

TEST(ScrollZoomWidget, PageClicksScrollWithAnAnimation)
{
    Bar b;
    b.w.setScrollZoomArea(100, 200, false);
    mouseMove(&b.w, QPoint(300, 15));
    // A page is 0.9 of the window's 100 units, so a press to its right moves x1 from 100 to 190.
    mousePress(&b.w, QPoint(300, 15));
    mouseRelease(&b.w, QPoint(300, 15));
    EXPECT_TRUE(b.w.isAnimRunning());
    // The wait ends as soon as the animation does; the limit only keeps a hanging one from
    // blocking the run.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !b.w.isAnimRunning(); }, HANG_LIMIT_MS));
    EXPECT_NEAR(b.w.x1(), 190, EPS);
    EXPECT_NEAR(b.w.x2(), 290, EPS);

    // A target less than a view pixel away moves at once; beyond the range,
    // to the range's end.
    b.w.setX1Anim(190.5, 0.3);
    EXPECT_FALSE(b.w.isAnimRunning());
    EXPECT_NEAR(b.w.x1(), 190.5, EPS);
    // The target is cut back to 300, the last start at which 100 units still fit into 400.
    b.w.setX1Anim(1000, 0.01);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !b.w.isAnimRunning(); }, HANG_LIMIT_MS));
    EXPECT_NEAR(b.w.x1(), 300, EPS);

    // Page fraction 0 or a press in the funnel strip: no page click.
    b.w.setScrollZoomArea(100, 200, false);
    b.w.setScrollPageF(0);
    mouseMove(&b.w, QPoint(300, 15));
    mousePress(&b.w, QPoint(300, 15));
    EXPECT_FALSE(b.w.isAnimRunning());
    b.w.setScrollPageF(0.5);
    b.w.setFunnelMode(true);
    // Row 5 lies in the strip and row 20 below it. At the same x, outside the window, only the
    // second press may start a scroll.
    mouseMove(&b.w, QPoint(20, 5));
    mousePress(&b.w, QPoint(20, 5));
    EXPECT_FALSE(b.w.isAnimRunning());
    mouseMove(&b.w, QPoint(20, 20));
    mousePress(&b.w, QPoint(20, 20));
    EXPECT_TRUE(b.w.isAnimRunning());
    b.w.stopAnim();
    EXPECT_FALSE(b.w.isAnimRunning());
}

TEST(ScrollZoomWidget, PaintsTheWindowAtLeastFifteenPixelsLong)
{
    Bar b;
    b.w.setScrollZoomArea(300, 300.5, false); // half a pixel
    const QImage img = renderWidget(&b.w);
    // Taken far left of the window as the colour to compare with; row 1 is the row the window is
    // then searched in.
    const QColor bg = pixelAt(img, 5, 1);
    // Window fill spans the margins: row 1 is above the overview strip.
    auto inWindow = [&](int x) { return !sameColor(pixelAt(img, x, 1), bg, 3); };
    int nFirst = -1, nLast = -1;
    for (int x = 0; x < 400; ++x) {
        if (inWindow(x)) {
            if (nFirst < 0)
                nFirst = x;
            nLast = x;
        }
    }
    // Half a unit is half a pixel, yet the painted window must be at least 15 long; up to 17 is
    // accepted.
    EXPECT_GE(nLast - nFirst + 1, 15);
    EXPECT_LE(nLast - nFirst + 1, 17);
    // The enlarged window is centred on the true position near pixel 300, not drawn to one side of
    // it.
    EXPECT_NEAR((nFirst + nLast) / 2.0, 299.5, 2.0);
    // Only the drawing is enlarged: painting must not write the 15 pixels back into x1 and x2.
    EXPECT_NEAR(b.w.x2() - b.w.x1(), 0.5, EPS); // the values stay

    // At the bar's end the 15 pixels are clipped into the bar.
    b.w.setScrollZoomArea(399.9, 400, false);
    const QImage end = renderWidget(&b.w);
    EXPECT_FALSE(sameColor(pixelAt(end, 386, 1), bg, 3));
    EXPECT_TRUE(sameColor(pixelAt(end, 383, 1), bg, 3));
}

TEST(ScrollZoomWidget, Screenshots)
{
    for (Qt::Orientation o : {Qt::Horizontal, Qt::Vertical}) {
        const bool bVert = o == Qt::Vertical;
        ScrollZoomWidget w;
        QObject::connect(&w, &ScrollZoomWidget::si_getBackgrPixmap,
                         [&](int n, QPixmap*& p) { p = makeOverview(n, 30, bVert); });
        // Orientation and funnel mode come first, because both change the sizeHint that the resize
        // below takes its thickness from.
        w.setOrientation(o);
        w.setFunnelMode(true);
        w.setMaxZoomF(500, false);
        resizeWidget(&w, bVert ? QSize(w.sizeHint().width(), 400) : QSize(600, w.sizeHint().height()));
        // The vertical bar runs from 84.5 down to 35.5, so the pictures cover a reversed range as
        // well as a normal one.
        w.setTotalX(bVert ? 84.5 : 0, bVert ? 35.5 : 120, false);
        w.setPixelB(bVert ? 300 : 500, false);
        w.setFunnelArea(bVert ? 60 : 40, bVert ? 360 : 560);
        if (bVert)
            w.setScrollZoomArea(72.5, 55.5, false);
        else {
            w.setScrollZoomArea(30, 60, false);
            w.addCursor(20, QPen(QColor(0, 160, 0), 2));
            w.addCursor(45, QPen(Qt::red, 1));
            w.addMarkArea(35, 55, QColor(255, 200, 0, 120));
        }
        mouseEnter(&w, QPoint(5, 5));
        const QImage img = renderWidget(&w);
        saveScreenshot(img, bVert ? "scrollzoom_vertical" : "scrollzoom_horizontal");
        // The funnel strip is painted between the served view's extent and
        // the window.
        const int nAcross = 7, nAlong = bVert ? 200 : 300;
        const QColor funnel = bVert ? pixelAt(img, nAcross, nAlong) : pixelAt(img, nAlong, nAcross);
        // Checks only that the strip has a bluish tint, which leaves its exact colour free to
        // change.
        EXPECT_GT(funnel.blue(), funnel.red());
    }
}

TEST(ScrollZoomWidget, ANewRangeInTheOtherDirectionTurnsTheWindowRound)
{
    // The pitch bar is set up reversed after construction; a window that
    // fits unchanged must still end up ordered like the range.
    ScrollZoomWidget w;
    resizeWidget(&w, QSize(300, 31));
    // Ordered low to high, matching the 0..300 a new widget starts with.
    w.setScrollZoomArea(30, 40, false);
    // 30..40 fits into 100..0 as it is, so a check of the limits alone would leave it as it was;
    // the ends must be exchanged to follow the range, and exchanged back by the second call.
    w.setTotalX(100, 0, false);
    EXPECT_EQ(w.x1(), 40.0);
    EXPECT_EQ(w.x2(), 30.0);
    EXPECT_LT(w.zoomFSigned(), 0);
    w.setTotalX(0, 100, false);
    EXPECT_EQ(w.x1(), 30.0);
    EXPECT_EQ(w.x2(), 40.0);
}

TEST(ScrollZoomWidget, VerticalBarWorksAlongItsHeight)
{
    // The pitch bar: vertical, reversed (high pitches at the top).
    CFakeModifiers mods;
    // Fakes that no modifier is held, so a key pressed on the machine cannot influence the drag.
    ScrollZoomWidget w;
    w.setOrientation(Qt::Vertical);
    resizeWidget(&w, QSize(31, 401));
    w.setTotalX(100.5, 20.5, false);        // 5 pixels per semitone
    w.setScrollZoomArea(80.5, 60.5, false); // pixels 100..200
    mouseMove(&w, QPoint(15, 150));
    EXPECT_EQ(w.cursor().shape(), Qt::ClosedHandCursor);
    mouseMove(&w, QPoint(15, 100));
    EXPECT_EQ(w.cursor().shape(), Qt::SizeVerCursor);
    mouseMove(&w, QPoint(15, 150));
    mousePress(&w, QPoint(15, 150));
    mouseMove(&w, QPoint(15, 160), Qt::LeftButton); // down: lower pitches
    // The scale is negative on a reversed range, about -5.01 pixels per unit, so 10 pixels down
    // give about -2 and the window's start goes from 80.5 to about 78.5.
    const double dDelta = 10 / (401 / -80.0);       // overview pixels per unit: length / (x3 - x0)
    EXPECT_NEAR(w.x1(), 80.5 + dDelta, EPS);
    EXPECT_NEAR(w.x2(), 60.5 + dDelta, EPS);
    mouseRelease(&w, QPoint(15, 160));
    EXPECT_GE(w.x1(), w.x2());
}

TEST(ScrollZoomWidget, AnOwnerMayRestartTheScrollFromItsUpdateSlot)
{
    Bar b;
    b.w.setScrollZoomArea(0, 100, false);
    // Counts only updates that arrive while an animation runs. The restart is tied to exactly the
    // second one, so the new scroll's own updates do not start it over again.
    int nSteps = 0;
    QObject::connect(&b.w, &ScrollZoomWidget::si_update, [&] {
        if (b.w.isAnimRunning() && ++nSteps == 2)
            b.w.setX1Anim(250, 0.05); // from within a step of the running animation
    });
    // The first scroll is long, so that its second step comes while it still
    // runs however late a loaded machine serves the timer; the restart ends it.
    b.w.setX1Anim(200, 60.0);
    // Needs both conditions: the end of the animation alone would also be met by a scroll that
    // stopped before its second step and was never restarted.
    EXPECT_TRUE(QTest::qWaitFor([&] { return nSteps >= 2 && !b.w.isAnimRunning(); }, HANG_LIMIT_MS));
    // The target of the restart, not the 200 of the first scroll; 250 is a valid start, as 100
    // units fit up to 300.
    EXPECT_NEAR(b.w.x1(), 250, EPS);
}
