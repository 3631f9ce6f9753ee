// The zoom handle and the practice-area bar of the main practice view.

#include "ActionViewFixture.h"
#include "HangLimit.h"

#include "ActionAreaWidget.h"
#include "ActionZoomWidget.h"
#include "GuiTestSeams.h"
#include "ModalDriver.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QMenu>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>

#include <cmath>

using namespace viewtest;

TEST_F(ActionViewTest, ZoomHandleGeometryAndButtons)
{
    makeFreeDoc(doc(), 60.0);
    makeView(QSize(800, 400), 0, 8, 60, 76); // 100 pixels a second, 25 a semitone
    ActionZoomWidget* pZoom = view()->getZoomWidget();
    EXPECT_EQ(pZoom->pos(), QPoint(3, 3));
    EXPECT_EQ(pZoom->size(), QSize(38, 38));
    const QSize but = pZoom->getButton(0)->size();
    EXPECT_EQ(pZoom->getExpandSize(1), QSize(2 * but.width() + 71, 2 * but.height() + 71));
    for (double f : {0.0, 0.5, 0.99}) {
        pZoom->setExpandFactor(f);
        EXPECT_TRUE(pZoom->getButton(0)->isHidden()) << f;
    }
    pZoom->setExpandFactor(1.0);
    EXPECT_FALSE(pZoom->getButton(0)->isHidden());
    EXPECT_EQ(pZoom->size(), pZoom->getExpandSize(1));

    // Time zoom in and out by 10 %; pitch zoom in.
    pZoom->getButton(2)->click();
    EXPECT_NEAR(X()->zoomF(), 110, 1e-9);
    pZoom->getButton(0)->click();
    EXPECT_NEAR(X()->zoomF(), 100, 1e-9);
    pZoom->getButton(3)->click();
    EXPECT_NEAR(Y()->zoomF(), 27.5, 1e-9);
    // At the largest zoom a zoom-in click keeps it.
    X()->setZoomF(500);
    pZoom->getButton(2)->click();
    EXPECT_NEAR(X()->zoomF(), 500, 1e-9);
}

TEST_F(ActionViewTest, ZoomHandleExpandsWhileTheMouseIsOverIt)
{
    makeFreeDoc(doc(), 60.0);
    makeView(QSize(800, 400), 0, 8, 60, 76);
    ActionZoomWidget* pZoom = view()->getZoomWidget();
    mouseEnter(pZoom, QPoint(10, 10));
    EXPECT_TRUE(hub()->m_bNoteWidthLocked);
    (void)QTest::qWaitFor([pZoom] { return pZoom->expandFactor() != 0.0; }, HANG_LIMIT_MS);
    const double f = pZoom->expandFactor();
    EXPECT_GT(f, 0.0);
    EXPECT_EQ(pZoom->getButton(0)->isHidden(), f < 1.0);
    // Leaving early collapses from the factor reached.
    mouseLeave(pZoom);
    EXPECT_FALSE(hub()->m_bNoteWidthLocked);
    QTest::qWait(5);
    EXPECT_LE(pZoom->expandFactor(), f);
    (void)QTest::qWaitFor([pZoom] { return pZoom->expandFactor() <= 0; }, HANG_LIMIT_MS);
    EXPECT_EQ(pZoom->expandFactor(), 0.0);
    EXPECT_TRUE(pZoom->getButton(0)->isHidden());
    // Hidden by the view menu's switch.
    view()->on_showZoomWidget(false);
    EXPECT_TRUE(pZoom->isHidden());
}

TEST_F(ActionViewTest, AreaBarFollowsTheDocument)
{
    makeFreeDoc(doc(), 60.0);
    makeView(QSize(800, 400), 0, 8, 60, 76);
    ActionAreaWidget* pBar = view()->getAreaWidget();
    EXPECT_TRUE(pBar->isHidden());
    k()->setArea(2, 4);
    EXPECT_FALSE(pBar->isHidden());
    EXPECT_TRUE(pBar->isEnabled());
    EXPECT_EQ(view()->getReducedHeight(), 400 - pBar->height());
    // Edits commit the document's sound settings.
    pBar->preRollSecsSlider()->setValue(25);
    EXPECT_DOUBLE_EQ(doc().m_soundSett.m_dPunchPreS, 2.5);
    EXPECT_DOUBLE_EQ(pBar->preRollSecsBox()->value(), 2.5); // brought into line
    pBar->preRollSecsBox()->setValue(2.55);                 // one decimal only
    const double v = doc().m_soundSett.m_dPunchPreS;
    EXPECT_NEAR(v * 10, std::round(v * 10), 1e-9);
    pBar->preRollBeatsSlider()->setValue(7);
    EXPECT_EQ(doc().m_soundSett.m_nPunchPreBeats, 7);
    EXPECT_EQ(pBar->preRollBeatsBox()->value(), 7);
    pBar->loopBox()->click();
    EXPECT_FALSE(doc().m_soundSett.m_bLoop);
    pBar->punchBox()->click();
    EXPECT_FALSE(doc().m_soundSett.m_bPunch);
    EXPECT_FALSE(pBar->preRollButton()->isEnabled());
    pBar->punchBox()->click();
    EXPECT_TRUE(pBar->preRollButton()->isEnabled());

    // The pre-roll button opens the seconds pop-up in free practice.
    {
        CFakeClock clock(1000);
        QMenu* pOpened = nullptr;
        CModalDriver drv([&](QWidget* pWidget) {
            pOpened = qobject_cast<QMenu*>(pWidget);
            pWidget->close();
        });
        pBar->preRollButton()->click();
        EXPECT_TRUE(drv.handled());
        EXPECT_EQ(pOpened, pBar->preRollMenu(false));
    }
    // While recording the bar is disabled.
    k()->setSoundState(CKernel::SOUND_RECORD);
    EXPECT_FALSE(pBar->isEnabled());
    k()->setSoundState(CKernel::SOUND_OFF);
    // Removing the marking hides the bar.
    pBar->removeButton()->click();
    EXPECT_FALSE(k()->areaExists());
    EXPECT_TRUE(pBar->isHidden());
}

TEST_F(ActionViewTest, AreaBarOfADocumentWithAnAreaIsPartOfTheView)
{
    makeFreeDoc(doc(), 60.0);
    k()->setArea(1, 3);
    makeView(QSize(800, 400), 0, 8, 60, 76);
    ActionAreaWidget* pBar = view()->getAreaWidget();
    EXPECT_FALSE(pBar->isWindow());
    EXPECT_TRUE(pBar->isVisible());
    EXPECT_EQ(pBar->geometry().bottom(), 399);
    EXPECT_EQ(pBar->width(), 800);
    // The view does not paint under the bar: the bar covers its rectangle.
    EXPECT_TRUE(pBar->testAttribute(Qt::WA_OpaquePaintEvent));
    EXPECT_EQ(unpaintedPixels(pBar), 0);
}
