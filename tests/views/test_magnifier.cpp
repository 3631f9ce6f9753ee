// The magnifier on a real kernel: its geometry, the zooms (clamped when read
// from the document, buttons, wheel steps and modifiers), the pitch centre
// that glides with the updates, the following of the cursors and a look at a
// sung curve.

#include "MagnifierWidget.h"

#include "FakePitchViewHub.h"
#include "GuiTest.h"
#include "GuiTestSeams.h"
#include "ViewTestDocs.h"
#include "ViewTestKernel.h"

#include "NumTools.h"
#include "SongDocGuiValues.h"

#include <QSlider>
#include <QTest>
#include <QToolButton>
#include <QWheelEvent>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

using namespace viewtest;

namespace {

class MagnifierTest : public ::testing::Test
{
protected:
    CSongDoc& doc() { return m_kernel.doc(); }
    MagnifierWidget* make(QSize size = QSize(220, 220))
    {
        m_pView.reset(new MagnifierWidget(&m_hub));
        resizeWidget(m_pView.get(), size);
        return m_pView.get();
    }
    void wheel(int nDelta, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        const QPoint pos(50, 50);
        QWheelEvent ev(pos, m_pView->mapToGlobal(pos), QPoint(), QPoint(0, nDelta), Qt::NoButton, mods,
                       Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(m_pView.get(), &ev);
    }
    CViewTestKernel m_kernel;
    CFakePitchViewHub m_hub;
    std::unique_ptr<MagnifierWidget> m_pView;
};

// A widget twice as wide as tall centres its square; the controls sit along
// the bottom and right edges with the bottom-right corner free.
TEST_F(MagnifierTest, GeometryAt440x220)
{
    MagnifierWidget* w = make(QSize(440, 220));
    EXPECT_EQ(w->getSquare(), QRect(110, 0, 220, 220));
    EXPECT_EQ(w->getCentre(), QPoint(220, 110));
    const int g = w->zoomOutButton(0)->sizeHint().width();
    EXPECT_EQ(w->zoomOutButton(0)->geometry(), QRect(110, 220 - g, g, g));
    EXPECT_EQ(w->zoomSlider(0)->geometry(), QRect(110 + g, 220 - g, 220 - 3 * g, g));
    EXPECT_EQ(w->zoomInButton(0)->geometry(), QRect(330 - 2 * g, 220 - g, g, g));
    EXPECT_EQ(w->zoomInButton(1)->geometry(), QRect(330 - g, 0, g, g));
    EXPECT_EQ(w->zoomSlider(1)->geometry(), QRect(330 - g, g, g, 220 - 3 * g));
    EXPECT_EQ(w->zoomOutButton(1)->geometry(), QRect(330 - g, 220 - 2 * g, g, g));
    // Conversions around the centre: 250 pixels per second, 50 per semitone.
    EXPECT_DOUBLE_EQ(w->timeToPixX(w->getTime0() + 0.1), 220.5 + 25);
    EXPECT_DOUBLE_EQ(w->pitchToPixY(w->getPitch0() + 1), 110.5 - 50);
    EXPECT_DOUBLE_EQ(w->pixXToTime(w->timeToPixX(1.25)), 1.25);
    EXPECT_DOUBLE_EQ(w->pixYToPitch(w->pitchToPixY(63.5)), 63.5);
    // The controls show only while the mouse is over the widget.
    EXPECT_TRUE(w->zoomSlider(0)->isHidden());
    QEvent enter(QEvent::Enter);
    QCoreApplication::sendEvent(w, &enter);
    EXPECT_FALSE(w->zoomSlider(0)->isHidden());
    EXPECT_FALSE(w->zoomOutButton(1)->isHidden());
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(w, &leave);
    EXPECT_TRUE(w->zoomInButton(1)->isHidden());
}

// Zooms read from a document are divisors: they are held to the sliders'
// ranges, and written back as they are shown.
TEST_F(MagnifierTest, StoredZoomsAreClampedToTheSliders)
{
    struct
    {
        double dX;
        int nY;
        double dWantX;
        int nWantY;
    } cases[] = {
        {250.0, 50, 250.0, 50},      {0.0, 0, 40.0, 5},    {-3.0, -7, 40.0, 5},
        {5000.0, 1000, 1000.0, 200}, {NAN, 60, 250.0, 60}, {123.4, 199, 123.4, 199},
    };
    MagnifierWidget* w = make();
    for (const auto& c : cases) {
        doc().m_guiValues.m_dMagnXZoom = c.dX;
        doc().m_guiValues.m_nMagnYZoom = c.nY;
        w->on_update();
        EXPECT_DOUBLE_EQ(w->getZoomX(), c.dWantX) << c.dX;
        EXPECT_EQ(w->getZoomY(), c.nWantY) << c.nY;
        EXPECT_EQ(w->zoomSlider(0)->value(), RND(c.dWantX));
        EXPECT_EQ(w->zoomSlider(1)->value(), c.nWantY);
        CSongDocGuiValues gv;
        w->getDocGuiValues(gv, 0);
        EXPECT_DOUBLE_EQ(gv.m_dMagnXZoom, c.dWantX);
        EXPECT_EQ(gv.m_nMagnYZoom, c.nWantY);
    }
}

TEST_F(MagnifierTest, ButtonsStepBy1Point2WithinTheRange)
{
    MagnifierWidget* w = make();
    w->zoomInButton(0)->click();
    EXPECT_DOUBLE_EQ(w->getZoomX(), 300.0);
    w->zoomOutButton(1)->click();
    EXPECT_EQ(w->getZoomY(), RND(50 / 1.2));
    // At the end of its range a button changes nothing.
    w->zoomSlider(0)->setValue(1000);
    w->zoomInButton(0)->click();
    EXPECT_DOUBLE_EQ(w->getZoomX(), 1000.0);
    w->zoomSlider(1)->setValue(5);
    w->zoomOutButton(1)->click();
    EXPECT_EQ(w->getZoomY(), 5);
}

// Deltas accumulate to a notch of 120; what is left over is dropped.
TEST_F(MagnifierTest, WheelStepsDropTheRemainder)
{
    MagnifierWidget* w = make();
    wheel(60);
    wheel(59);
    EXPECT_DOUBLE_EQ(w->getZoomX(), 250.0);
    wheel(1); // 120: one step
    EXPECT_DOUBLE_EQ(w->getZoomX(), 275.0);
    EXPECT_EQ(w->getZoomY(), 55);
    wheel(200); // one step, 80 dropped
    EXPECT_DOUBLE_EQ(w->getZoomX(), RND(275 * 1.1));
    wheel(80); // would make a step had the 80 been kept
    EXPECT_DOUBLE_EQ(w->getZoomX(), RND(275 * 1.1));
    wheel(-240); // with the 80 kept: -160, one step out, the rest dropped again
    EXPECT_DOUBLE_EQ(w->getZoomX(), RND(RND(275 * 1.1) / 1.1));
    wheel(-240); // two steps out
    EXPECT_DOUBLE_EQ(w->getZoomX(), RND(RND(RND(275 * 1.1) / 1.1) / 1.21));
}

TEST_F(MagnifierTest, ModifiersChooseTheAxis)
{
    struct
    {
        Qt::KeyboardModifiers mods;
        bool bTime, bPitch;
    } cases[] = {
        {Qt::NoModifier, true, true},
        {Qt::ShiftModifier, true, false},
        {Qt::ControlModifier, false, true},
        {Qt::ShiftModifier | Qt::ControlModifier, true, false},
    };
    for (const auto& c : cases) {
        MagnifierWidget* w = make();
        wheel(120, c.mods);
        EXPECT_EQ(w->getZoomX() != 250.0, c.bTime) << int(c.mods);
        EXPECT_EQ(w->getZoomY() != 50, c.bPitch) << int(c.mods);
    }
}

// A far target pulls the centre to within 40 % of the side at once; then
// every update (a cursor move, a zoom, a resize) moves it 5 % of the way to
// the target. When the updates stop, it stays where it is: no timer and no
// painting carries it on.
TEST_F(MagnifierTest, PitchCentreMovesFivePercentPerUpdate)
{
    makeFreeDoc(doc(), 10);
    MagnifierWidget* w = make(); // S 220, 50 pixels per semitone: 1.76 semitones
    EXPECT_DOUBLE_EQ(w->getPitch0(), 60.0);
    singConst(doc(), 0, 999, 72.0);
    w->on_mouseCursorUpdate(1.0);
    double pc = 72.0 - 0.4 * 220 / 50;
    EXPECT_NEAR(w->getPitch0(), pc, 1e-9);
    for (int i = 1; i <= 5; i++) {
        w->on_mouseCursorUpdate(1.0 + i * 0.01);
        pc = 0.05 * 72 + 0.95 * pc;
        EXPECT_NEAR(w->getPitch0(), pc, 1e-9) << "update " << i;
    }
    EXPECT_FALSE(ownTimerRuns(w));
    QTest::qWait(100);
    renderWidget(w);
    renderWidget(w);
    EXPECT_NEAR(w->getPitch0(), pc, 1e-9);
    // A zoom change is an update: a step, then the clamp of the new zoom.
    w->zoomSlider(1)->setValue(25); // 3.52 semitones
    pc = 0.05 * 72 + 0.95 * pc;
    EXPECT_NEAR(w->getPitch0(), pc, 1e-9);
    // An invalid sample leaves the centre where it is.
    doc().getRec()->m_vSongSamples[500].m_bValid = false;
    w->on_mouseCursorUpdate(5.0);
    EXPECT_NEAR(w->getPitch0(), pc, 1e-9);
    // Free practice without the curve glides after the semitone.
    doc().m_displaySett[0].songCurve = false;
    singConst(doc(), 600, 700, 71.7);
    w->on_mouseCursorUpdate(6.5);
    EXPECT_NEAR(w->getPitch0(), 0.05 * 72 + 0.95 * pc, 1e-9);
    pc = w->getPitch0();
    QTest::qWait(100);
    EXPECT_NEAR(w->getPitch0(), pc, 1e-9);
    EXPECT_LT(pc, 72.0 - 0.1);
}

// The semitone rows follow the pitch centre as it moves, whether the lens
// was painted since or not; a painting draws them where they were asked.
TEST_F(MagnifierTest, SemitoneRowsFollowTheCentreWithoutAPainting)
{
    makeFreeDoc(doc(), 10);
    singConst(doc(), 0, 999, 64.3);
    MagnifierWidget* w = make();
    auto checkRows = [w](const char* szWhen) {
        for (int nPitch : {63, 64, 65}) {
            int y0 = 0, y1 = 0, ya = 0, yb = 0;
            w->getDiscrPitchPixYArea(nPitch, y0, y1);
            EXPECT_EQ(y1 - y0, 50) << szWhen << " " << nPitch;
            EXPECT_NEAR((y0 + y1) / 2.0, w->pitchToPixY(nPitch), 1.0) << szWhen << " " << nPitch;
            w->getDiscrPitchPixYArea(nPitch + 1, ya, yb);
            EXPECT_EQ(yb, y0) << szWhen << " " << nPitch; // the row above touches it
        }
    };
    checkRows("before any painting");
    renderWidget(w);
    for (int i = 0; i < 5; i++) {
        w->on_mouseCursorUpdate(1.0 + i * 0.01);
        checkRows("after a step");
    }
    int y0 = 0, y1 = 0;
    w->getDiscrPitchPixYArea(64, y0, y1);
    renderWidget(w);
    int ya = 0, yb = 0;
    w->getDiscrPitchPixYArea(64, ya, yb);
    EXPECT_EQ(ya, y0);
    EXPECT_EQ(yb, y1);
}

TEST_F(MagnifierTest, TemplateCentreFollowsTheTargetToneOnly)
{
    makeSpecDoc(doc(), {{0, 0.5, 67}, {2.0, 2.5, 64}}); // tones at 0..1 s and 4..5 s
    m_kernel.k()->setMouseCursor(2.5);
    MagnifierWidget* w = make();
    EXPECT_DOUBLE_EQ(w->getPitch0(), 60.0);
    w->on_mouseCursorUpdate(0.5);
    const double pc = w->getPitch0();
    EXPECT_NEAR(pc, 67 - 0.4 * 220 / 50, 1e-9);
    w->on_mouseCursorUpdate(2.5); // between the tones
    EXPECT_DOUBLE_EQ(w->getPitch0(), pc);
    w->on_mouseCursorUpdate(4.5);
    EXPECT_NEAR(w->getPitch0(), 0.05 * 64 + 0.95 * pc, 1e-9);
}

// The centre time is the play cursor while playing, the listening cursor
// otherwise; the other cursor's moves are ignored.
TEST_F(MagnifierTest, FollowsTheCursorOfTheSoundState)
{
    makeFreeDoc(doc(), 10);
    MagnifierWidget* w = make();
    w->on_mouseCursorUpdate(2.0);
    w->on_playCursorUpdate(3.0);
    EXPECT_DOUBLE_EQ(w->getTime0(), 2.0);
    m_kernel.k()->setPlayCursor(4.0);
    w->on_soundStateUpdate(CKernel::SOUND_PLAY);
    EXPECT_TRUE(w->isFollowPlay());
    EXPECT_DOUBLE_EQ(w->getTime0(), 4.0);
    w->on_mouseCursorUpdate(1.0);
    EXPECT_DOUBLE_EQ(w->getTime0(), 4.0);
    w->on_playCursorUpdate(4.5);
    EXPECT_DOUBLE_EQ(w->getTime0(), 4.5);
    w->on_soundStateUpdate(CKernel::SOUND_MOUSE);
    EXPECT_FALSE(w->isFollowPlay());
}

// The picture: semitone rows where the painter expects them, the lens rim
// over the corners, the cursor line at the centre; a look at a sung curve.
TEST_F(MagnifierTest, PaintsThePlaneUnderTheLens)
{
    makeFreeDoc(doc(), 10);
    sing(doc(), 100, 400, [](double t) { return 64 + 0.8 * std::sin(6 * t); });
    doc().m_vClavMarkPitches = {62};
    m_kernel.k()->setArea(1.6, 2.4);
    MagnifierWidget* w = make(QSize(440, 220));
    for (int i = 0; i < 60; i++)
        w->on_mouseCursorUpdate(2.0);
    const QImage img = renderWidget(w);
    saveScreenshot(img, "magnifier");
    int y0 = 0, y1 = 0;
    w->getDiscrPitchPixYArea(64, y0, y1);
    EXPECT_EQ(y1 - y0, 50);
    EXPECT_NEAR((y0 + y1) / 2.0, w->pitchToPixY(64), 1.0);
    // The rim colours the square's corners and the strips beside it.
    EXPECT_TRUE(sameColor(pixelAt(img, 112, 2), QColor(200, 200, 255), 3));
    EXPECT_TRUE(sameColor(pixelAt(img, 20, 110), QColor(200, 200, 255), 3));
    // The listening cursor line runs through the centre column.
    const QColor c = pixelAt(img, 220, 5);
    EXPECT_GT(c.blue(), c.red() + 60);
}

TEST_F(MagnifierTest, DestructionTellsTheHub)
{
    MagnifierWidget* w = make();
    m_pView.reset();
    ASSERT_EQ(m_hub.m_vDestroyed.size(), 1u);
    EXPECT_EQ(m_hub.m_vDestroyed[0], w);
}

} // namespace

namespace {

// A look at a template sung a little sharp on the second tone: the target
// bands coloured by the rating, the curve and the cursor circle.
TEST_F(MagnifierTest, ScreenshotOfASungTemplate)
{
    makeSpecDoc(doc(), {{0, 0.25, 64}, {0.25, 0.5, 67}, {0.5, 0.75, 65}});
    sing(doc(), 5, 45, [](double t) { return 64 + 0.1 * std::sin(30 * t); });
    sing(doc(), 52, 95, [](double t) { return 67.35 + 0.1 * std::sin(30 * t); });
    sing(doc(), 102, 140, [](double t) { return 65 - 0.05 + 0.1 * std::sin(30 * t); });
    m_kernel.k()->calcSpToneRating(-1);
    m_kernel.k()->setMouseCursor(0.8);
    MagnifierWidget* w = make();
    for (int i = 0; i < 80; i++)
        w->on_mouseCursorUpdate(0.8 + i * 1e-4);
    const QImage img = renderWidget(w);
    saveScreenshot(img, "magnifier_template");
    // The sung curve crosses the centre column near the centre pitch.
    EXPECT_NEAR(w->getPitch0(), 67, 0.3);
}

} // namespace
