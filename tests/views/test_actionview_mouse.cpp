// The main practice view's mouse handling: clicks place the play cursor,
// drags mark areas (with Shift and Control), tones are previewed and
// marked, the right button scrolls and zooms, the page-turn mark is
// dragged, the listening mode scrolls at the edges, and nothing is marked
// while recording.

#include "ActionViewFixture.h"

#include "GuiTestSeams.h"
#include "ModalDriver.h"

#include <QAction>
#include <QHelpEvent>
#include <QMenu>
#include <QToolTip>

using namespace viewtest;

namespace {

struct TArea
{
    bool bExists;
    double t0, t1;
};

TArea area(const CSongDoc& doc)
{
    const int m = doc.m_nPractMode;
    return {doc.m_dAreaEnd[m] > doc.m_dAreaStart[m], doc.m_dAreaStart[m], doc.m_dAreaEnd[m]};
}

const int Y_PLANE = 120; // a row of the plane away from everything

} // namespace

class ActionMouseTest : public ActionViewTest
{
protected:
    // Free practice of 60 s; 100 pixels a second from 0, pitches 60..72.
    void makeFree(int nWidth = 1000)
    {
        makeFreeDoc(doc(), 60.0);
        makeView(QSize(nWidth, 300), 0, nWidth / 100.0, 60, 72);
    }
    // C4 0..1 s, D4 1..2 s, E4 2..3 s, F4 3..4 s; 100 pixels a second.
    void makeTones()
    {
        makeSpecDoc(doc(), {{0.0, 0.5, 60}, {0.5, 1.0, 62}, {1.0, 1.5, 64}, {1.5, 2.0, 65}}, 2.0);
        makeView(QSize(1000, 300), 0, 10, 55, 79);
        renderWidget(view()); // builds the background, whose rows the hover tests use
    }
    // The middle of a tone's band.
    QPoint tonePos(int nTone)
    {
        int y0 = 0, y1 = 0;
        view()->getDiscrPitchPixYArea(doc().m_vSpTonePitch[size_t(nTone)], y0, y1);
        EXPECT_LT(y0, y1);
        const double t = (doc().m_vSpToneStart[size_t(nTone)] + doc().m_vSpToneEnd[size_t(nTone)]) / 2;
        return QPoint(int(view()->timeToPixX(t)), (y0 + y1) / 2);
    }
    void click(QPoint pos, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        mousePress(view(), pos, Qt::LeftButton, mods);
        mouseRelease(view(), pos, Qt::LeftButton, mods);
    }
    void drag(const std::vector<int>& xs, Qt::KeyboardModifiers mods = Qt::NoModifier, int y = Y_PLANE)
    {
        mousePress(view(), QPoint(xs.front(), y), Qt::LeftButton, mods);
        for (size_t i = 1; i < xs.size(); ++i)
            mouseMove(view(), QPoint(xs[i], y), Qt::LeftButton, mods);
        mouseRelease(view(), QPoint(xs.back(), y), Qt::LeftButton, mods);
    }
};

TEST_F(ActionMouseTest, ClicksPlaceTheCursorAndDragsMarkAreas)
{
    const struct
    {
        const char* szCase;
        std::vector<int> xs;
        Qt::KeyboardModifiers mods;
        TArea before, after;
        double dCursor; // -1: not placed
    } cases[] = {
        {"click", {300}, Qt::NoModifier, {false, 0, -1}, {false, 0, -1}, 3.005},
        {"4 pixels are still a click", {300, 304}, Qt::NoModifier, {false, 0, -1}, {false, 0, -1}, 3.005},
        {"5 pixels mark", {300, 305}, Qt::NoModifier, {false, 0, -1}, {true, 3.005, 3.055}, -1},
        {"leftwards", {300, 250}, Qt::NoModifier, {false, 0, -1}, {true, 2.505, 3.005}, -1},
        {"back within 4 pixels removes", {300, 306, 302}, Qt::NoModifier, {false, 0, -1}, {false, 0, 0}, -1},
        {"shift moves the nearer end", {550}, Qt::ShiftModifier, {true, 2, 6}, {true, 2, 5.505}, -1},
        {"shift near the start", {250, 240}, Qt::ShiftModifier, {true, 2, 6}, {true, 2.405, 6}, -1},
        {"shift without an area", {300}, Qt::ShiftModifier, {false, 0, -1}, {false, 0, -1}, -1},
        {"control removes the area", {300}, Qt::ControlModifier, {true, 2, 6}, {false, 0, -1}, -1},
    };
    for (const auto& c : cases) {
        makeFree();
        k()->setArea(c.before.t0, c.before.t1);
        drag(c.xs, c.mods);
        const TArea a = area(doc());
        EXPECT_EQ(a.bExists, c.after.bExists) << c.szCase;
        if (a.bExists) {
            EXPECT_NEAR(a.t0, c.after.t0, 1e-9) << c.szCase;
            EXPECT_NEAR(a.t1, c.after.t1, 1e-9) << c.szCase;
        }
        EXPECT_NEAR(k()->getPlayCursor(), c.dCursor < 0 ? 0.0 : c.dCursor, 1e-9) << c.szCase;
        // The listening mode of the drag has ended with it.
        EXPECT_EQ(k()->getSoundState(), CKernel::SOUND_OFF) << c.szCase;
        EXPECT_FALSE(view()->isMouseActionActive()) << c.szCase;
    }
}

TEST_F(ActionMouseTest, NothingIsMarkedOrPlacedWhileRecording)
{
    makeFree();
    k()->setSoundState(CKernel::SOUND_RECORD);
    drag({300});
    drag({300, 400});
    EXPECT_FALSE(area(doc()).bExists);
    EXPECT_DOUBLE_EQ(k()->getPlayCursor(), 0.0);
    // The middle button does not switch the listening mode either.
    mousePress(view(), QPoint(300, Y_PLANE), Qt::MiddleButton);
    mouseRelease(view(), QPoint(300, Y_PLANE), Qt::MiddleButton);
    EXPECT_TRUE(hub()->m_vStateRequests.empty());
    EXPECT_EQ(k()->getSoundState(), CKernel::SOUND_RECORD);
}

TEST_F(ActionMouseTest, MiddleButtonAndDoubleClickAskForSoundStates)
{
    makeFree();
    mousePress(view(), QPoint(300, Y_PLANE), Qt::MiddleButton);
    mouseRelease(view(), QPoint(300, Y_PLANE), Qt::MiddleButton);
    mousePress(view(), QPoint(300, Y_PLANE), Qt::MiddleButton);
    mouseRelease(view(), QPoint(300, Y_PLANE), Qt::MiddleButton);
    EXPECT_EQ(hub()->m_vStateRequests, (std::vector<CKernel::SoundState>{CKernel::SOUND_MOUSE, CKernel::SOUND_OFF}));

    // A double click plays from the clicked place; another one stops.
    hub()->m_vStateRequests.clear();
    for (int i = 0; i < 2; ++i) {
        drag({400});
        QMouseEvent dbl(QEvent::MouseButtonDblClick, QPointF(400, Y_PLANE), Qt::LeftButton, Qt::LeftButton,
                        Qt::NoModifier);
        QCoreApplication::sendEvent(view(), &dbl);
        mouseRelease(view(), QPoint(400, Y_PLANE));
    }
    EXPECT_EQ(hub()->m_vStateRequests, (std::vector<CKernel::SoundState>{CKernel::SOUND_PLAY, CKernel::SOUND_OFF}));
    EXPECT_NEAR(k()->getPlayCursor(), 4.005, 1e-9);
}

TEST_F(ActionMouseTest, RightDragScrollsAndWithModifiersZooms)
{
    CFakeModifiers mods;
    makeFree(); // 100 pixels a second, 25 pixels a semitone
    mousePress(view(), QPoint(500, 150), Qt::RightButton);
    EXPECT_EQ(view()->getDragMode(), 0);
    EXPECT_TRUE(hub()->m_bNoteWidthLocked);
    mouseMove(view(), QPoint(430, 170), Qt::RightButton);
    EXPECT_NEAR(X()->x1(), 0.7, 1e-9); // the plane follows the mouse
    EXPECT_NEAR(Y()->x1(), 72 + 20 / 25.0, 1e-9);
    mouseRelease(view(), QPoint(430, 170), Qt::RightButton);
    EXPECT_EQ(view()->getDragMode(), -1);
    EXPECT_FALSE(hub()->m_bNoteWidthLocked);

    // Control (or Shift) zooms about the point under the mouse: 70 pixels to
    // the right halve the time span, 70 down double the pitch span.
    for (Qt::KeyboardModifier mod : {Qt::ControlModifier, Qt::ShiftModifier}) {
        makeFree();
        mods.set(mod);
        mousePress(view(), QPoint(500, 150), Qt::RightButton);
        EXPECT_EQ(view()->getDragMode(), 1);
        mouseMove(view(), QPoint(570, 150), Qt::RightButton);
        EXPECT_NEAR(X()->x1(), 2.5, 1e-9);
        EXPECT_NEAR(X()->x2(), 7.5, 1e-9);
        // Releasing the modifier switches to scrolling from the current point on.
        mods.set(Qt::NoModifier);
        QMetaObject::invokeMethod(view(), "on_timer");
        EXPECT_EQ(view()->getDragMode(), 0);
        mouseMove(view(), QPoint(520, 150), Qt::RightButton);
        EXPECT_NEAR(X()->x1(), 2.5 + 50 / 200.0, 1e-9);
        mouseRelease(view(), QPoint(520, 150), Qt::RightButton);
    }
    // Zooming in stops at the bar's largest zoom (500 pixels a second).
    makeFree();
    mods.set(Qt::ControlModifier);
    mousePress(view(), QPoint(500, 150), Qt::RightButton);
    mouseMove(view(), QPoint(990, 150), Qt::RightButton);
    EXPECT_NEAR(X()->zoomF(), 500, 1e-6);
    mouseRelease(view(), QPoint(990, 150), Qt::RightButton);
}

TEST_F(ActionMouseTest, ListeningModeScrollsNearTheEdges)
{
    const struct
    {
        int nWidth, x;
        double dShift;
    } cases[] = {
        {500, 490, (20 / 30.0) * (20 / 30.0) * 0.1},
        {500, 499, (29 / 30.0) * (29 / 30.0) * 0.1},
        {500, 0, -0.1},
        {500, 470, 0},
        {500, 30, 0},
        {500, 250, 0},
        {90, 89, 0},
    };
    for (const auto& c : cases) {
        makeFreeDoc(doc(), 60.0);
        makeView(QSize(c.nWidth, 300), 5, 5 + c.nWidth / 100.0, 60, 72);
        k()->setSoundState(CKernel::SOUND_MOUSE);
        mouseMove(view(), QPoint(c.x, Y_PLANE));
        QMetaObject::invokeMethod(view(), "on_timer");
        EXPECT_NEAR(X()->x1(), 5 + c.dShift, 1e-9) << c.nWidth << " " << c.x;
        // Muted (the mouse left the view): no scrolling.
        mouseLeave(view());
        EXPECT_TRUE(k()->isSoundMuting());
        QMetaObject::invokeMethod(view(), "on_timer");
        EXPECT_NEAR(X()->x1(), 5 + c.dShift, 1e-9);
        mouseEnter(view(), QPoint(c.x, Y_PLANE));
        EXPECT_FALSE(k()->isSoundMuting());
        k()->setSoundState(CKernel::SOUND_OFF);
    }
}

TEST_F(ActionMouseTest, AreaDragScrollsBeyondTheSides)
{
    makeFree();
    X()->setScrollZoomArea(5, 15, false);
    mousePress(view(), QPoint(900, Y_PLANE));
    mouseMove(view(), QPoint(1010, Y_PLANE), Qt::LeftButton);
    QMetaObject::invokeMethod(view(), "on_timer");
    EXPECT_NEAR(X()->x1(), 5 + 11 * 0.5 / 100, 1e-9);
    // The area follows to the time under the mouse.
    EXPECT_NEAR(area(doc()).t1, X()->x1() + 1010.5 / 100, 1e-9);
    mouseRelease(view(), QPoint(1010, Y_PLANE));
}

TEST_F(ActionMouseTest, PageTurnMarkIsDraggedBetweenTenAndHundredPercent)
{
    makeFree();
    const int rh = view()->getReducedHeight();
    const QPoint onMark(700 - 10, rh - 10); // mark 0.7 at pixel 700
    mouseMove(view(), onMark);
    EXPECT_EQ(view()->getHoverKind(), ActionWidget::HOVER_PAGE_TURN);
    EXPECT_EQ(view()->cursor().shape(), Qt::SizeHorCursor);
    mousePress(view(), onMark);
    mouseMove(view(), onMark + QPoint(200, 0), Qt::LeftButton);
    EXPECT_NEAR(view()->getPageTurnF(0), 0.9, 1e-9);
    mouseMove(view(), onMark + QPoint(900, 0), Qt::LeftButton);
    EXPECT_NEAR(view()->getPageTurnF(0), 1.0, 1e-9);
    mouseMove(view(), onMark - QPoint(900, 0), Qt::LeftButton);
    EXPECT_NEAR(view()->getPageTurnF(0), 0.1, 1e-9);
    mouseRelease(view(), onMark - QPoint(900, 0));
    // The drag placed no cursor and marked nothing.
    EXPECT_FALSE(area(doc()).bExists);
    EXPECT_DOUBLE_EQ(k()->getPlayCursor(), 0.0);
    EXPECT_DOUBLE_EQ(view()->getRewindCursorF(), 0.1);
}

TEST_F(ActionMouseTest, HoverKindsAndStatusTexts)
{
    makeFree();
    k()->setPlayCursor(3.0);
    mouseMove(view(), QPoint(302, Y_PLANE));
    EXPECT_EQ(view()->getHoverKind(), ActionWidget::HOVER_PLAY_CURSOR);
    EXPECT_TRUE(hub()->m_sStatus.startsWith("Play-Cursor."));
    mouseMove(view(), QPoint(4, Y_PLANE)); // the last play start at 0
    EXPECT_EQ(view()->getHoverKind(), ActionWidget::HOVER_PLAY_START);
    mouseMove(view(), QPoint(500, Y_PLANE));
    EXPECT_EQ(view()->getHoverKind(), ActionWidget::HOVER_NONE);
    EXPECT_TRUE(hub()->m_sStatus.startsWith("Scrollen: R-Maustaste;"));
    // A marked practice pitch, once the background exists.
    doc().m_vClavMarkPitches = {67};
    renderWidget(view());
    int y0 = 0, y1 = 0;
    view()->getDiscrPitchPixYArea(67, y0, y1);
    mouseMove(view(), QPoint(500, (y0 + y1) / 2));
    EXPECT_EQ(view()->getHoverKind(), ActionWidget::HOVER_MARK_PITCH);
    // The listening cursor follows the mouse: the time at the pixel's centre.
    EXPECT_NEAR(k()->getMouseCursor(), 5.005, 1e-9);
}

TEST_F(ActionMouseTest, TonePreviewCommitsTheSettingsAndRestoresThemExactly)
{
    makeTones();
    CSoundSettings sett = doc().m_soundSett;
    sett.m_nSpecVol = 80;
    sett.m_bAccSound = true;
    sett.m_bMetrSound = true;
    sett.m_nAccVol = 33;
    k()->changeDocSoundSett(sett);
    const CSoundSettings before = doc().m_soundSett;

    const QPoint pos = tonePos(1);
    mouseMove(view(), pos);
    EXPECT_EQ(view()->getHoverKind(), ActionWidget::HOVER_SP_TONE);
    EXPECT_EQ(view()->cursor().shape(), Qt::PointingHandCursor);
    mousePress(view(), pos);
    // The tone alone sounds at the mouse: no recording, accompaniment or metronome.
    EXPECT_EQ(k()->getSoundState(), CKernel::SOUND_MOUSE);
    const CSoundSettings& during = doc().m_soundSett;
    EXPECT_FALSE(during.m_bRecSound[CSongDoc::MODE_SPEC]);
    EXPECT_TRUE(during.m_bSpecSound);
    EXPECT_EQ(during.m_nSpecVol, 100);
    EXPECT_FALSE(during.m_bAccSound);
    EXPECT_FALSE(during.m_bMetrSound);
    EXPECT_EQ(during.m_nAccVol, 33);
    // Dragging over the next tones marks them.
    mouseMove(view(), tonePos(3), Qt::LeftButton);
    EXPECT_TRUE(area(doc()).bExists);
    EXPECT_DOUBLE_EQ(area(doc()).t0, doc().m_vSpToneStart[1]);
    EXPECT_DOUBLE_EQ(area(doc()).t1, doc().m_vSpToneEnd[3]);
    mouseRelease(view(), tonePos(3));
    EXPECT_EQ(k()->getSoundState(), CKernel::SOUND_OFF);
    EXPECT_TRUE(doc().m_soundSett == before);

    // A click on a tone that alone is marked unmarks it; a click on another
    // tone marks that one; Control unmarks.
    k()->setArea(doc().m_vSpToneStart[2], doc().m_vSpToneEnd[2]);
    click(tonePos(2));
    EXPECT_FALSE(area(doc()).bExists);
    click(tonePos(0));
    EXPECT_TRUE(area(doc()).bExists);
    EXPECT_DOUBLE_EQ(area(doc()).t1, doc().m_vSpToneEnd[0]);
    click(tonePos(1), Qt::ControlModifier);
    EXPECT_FALSE(area(doc()).bExists);
    EXPECT_TRUE(doc().m_soundSett == before);
}

TEST_F(ActionMouseTest, AccidentalMenuOfATone)
{
    makeTones();
    const QPoint pos = tonePos(2);
    mouseMove(view(), pos);
    bool bGlobalChecked = false;
    CModalDriver drv([&](QWidget* pWidget) {
        QMenu* pMenu = qobject_cast<QMenu*>(pWidget);
        ASSERT_TRUE(pMenu);
        bGlobalChecked = pMenu->actions().first()->isChecked();
        CModalDriver::triggerMenuText("&Erhöhung")(pWidget);
    });
    mousePress(view(), pos, Qt::RightButton);
    EXPECT_TRUE(drv.handled());
    EXPECT_TRUE(bGlobalChecked);
    EXPECT_EQ(doc().m_vSpToneScoreSett[2].m_nSpelling, 1);
    EXPECT_EQ(view()->getDragMode(), -1); // the menu started no drag
}

TEST_F(ActionMouseTest, ToneTooltipHintsOnlyForTheFirstTwoTones)
{
    makeTones();
    auto tip = [&](int nTone) {
        const QPoint pos = tonePos(nTone);
        mouseMove(view(), pos);
        QHelpEvent ev(QEvent::ToolTip, pos, view()->mapToGlobal(pos));
        QCoreApplication::sendEvent(view(), &ev);
        return QToolTip::text();
    };
    const QString sHint = "Klicken und ziehen Sie";
    EXPECT_TRUE(tip(0).contains(sHint));
    EXPECT_TRUE(tip(0).contains("<b>C</b>"));
    EXPECT_TRUE(tip(1).contains(sHint));
    EXPECT_FALSE(tip(2).contains(sHint));
    EXPECT_FALSE(tip(0).contains(sHint)); // a third different tone was shown meanwhile
    QToolTip::hideText();
}
