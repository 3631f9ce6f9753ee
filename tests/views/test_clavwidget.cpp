// The keyboard strip on a real kernel: its width per pitch zoom, the key
// colour of the current pitch by rating, the recognition-range tint (also
// with a recognised end outside the keyboard), the menus' commits including
// "Weitere...", playing through the coordinator, and hiding.

#include "ClavWidget.h"

#include "ClavMenus.h"
#include "Claviature.h"
#include "FakePitchViewHub.h"
#include "GlobalConst.h"
#include "GuiTest.h"
#include "GuiTestSeams.h"
#include "MidiInstr.h"
#include "ModalDriver.h"
#include "NumTools.h"
#include "PitchTools.h"
#include "ScrollZoomWidget.h"
#include "ViewTestDocs.h"
#include "ViewTestKernel.h"
#include "VolumeSlider.h"

#include <QAction>
#include <QDialogButtonBox>
#include <QHelpEvent>
#include <QPushButton>
#include <QSpinBox>
#include <QToolTip>
#include <gtest/gtest.h>

#include <memory>

using namespace viewtest;

namespace {

// A handler for the instrument dialog: notes the program it opened on,
// types nProgram into its number field and closes it with OK or Cancel.
CModalDriver::Handler chooseInstr(int nProgram, bool bOk, int* pnOffered = nullptr)
{
    return [=](QWidget* pDlg) {
        QSpinBox* pNumber = pDlg->findChild<QSpinBox*>("spInstr");
        QDialogButtonBox* pButtons = pDlg->findChild<QDialogButtonBox*>("buttonBox");
        if (!pNumber || !pButtons)
            return;
        if (pnOffered)
            *pnOffered = pNumber->value();
        pNumber->setValue(nProgram);
        pButtons->button(bOk ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel)->click();
    };
}

class ClavWidgetTest : public ::testing::Test
{
protected:
    CSongDoc& doc() { return m_kernel.doc(); }
    ClavWidget* make()
    {
        m_pView.reset(new ClavWidget(&m_hub));
        ClavWidget* w = m_pView.get();
        // The coordinator's relays.
        QObject::connect(m_kernel.k(), &CKernel::si_docClavSettUpdate, w, &ClavWidget::on_clavSettUpdate);
        QObject::connect(m_kernel.k(), &CKernel::si_clavReset, w, &ClavWidget::on_clavReset);
        QObject::connect(&m_hub.m_yBar, &ScrollZoomWidget::si_update, w, &ClavWidget::on_scrollZoomUpdate);
        return w;
    }
    // z pixels per semitone over a view 80 pixels high, top edge at dTop.
    void setPitchWindow(double z, double dTop)
    {
        m_hub.m_yBar.setPixelB(80, false);
        m_hub.m_yBar.setScrollZoom(dTop, z);
    }

    CViewTestKernel m_kernel;
    CFakePitchViewHub m_hub;
    std::unique_ptr<ClavWidget> m_pView;
};

TEST_F(ClavWidgetTest, WidthFollowsThePitchZoom)
{
    ClavWidget* w = make();
    const int nButtons = std::max(w->topButtonRow()->sizeHint().width(), w->bottomButtonRow()->sizeHint().width());
    struct
    {
        double z;
        int nCentral;
        int nWant;
    } cases[] = {
        {10, 1000, 68},  // 6.8 per semitone
        {20, 1000, 110}, // limited to 11 % of the central widget
        {12.5, 2000, 85},
        {1, 1000, nButtons}, // never below the button rows
    };
    for (const auto& c : cases) {
        m_hub.m_nCentralWidth = c.nCentral;
        setPitchWindow(c.z, 90);
        w->on_scrollZoomUpdate();
        ASSERT_NEAR(m_hub.m_yBar.zoomF(), c.z, 1e-9);
        EXPECT_EQ(w->sizeHint().width(), std::max(c.nWant, nButtons)) << c.z;
        EXPECT_EQ(w->getClaviature()->width(), w->sizeHint().width());
        EXPECT_EQ(w->getClaviature()->height(), RND(88 * c.z));
    }
    // Scrolling moves the keyboard, not the width: key 61 stays on its row.
    setPitchWindow(10, 90);
    const int nW = w->sizeHint().width();
    for (double dTop : {90.0, 75.5, 100.0}) {
        m_hub.m_yBar.setX1(dTop);
        EXPECT_EQ(w->sizeHint().width(), nW);
        const double dTopNow = m_hub.m_yBar.x1();
        EXPECT_EQ(w->getClaviature()->y(), RND((dTopNow - 108.5) * 10));
        renderWidget(w->getClaviature()); // the keyboard takes its size
        const QRectF r = w->getClaviature()->getKeyRect(61, false).translated(0, w->getClaviature()->y());
        EXPECT_NEAR(r.center().y(), (dTopNow - 61) * 10, 1.0);
    }
}

TEST_F(ClavWidgetTest, CurrentPitchKeyColourByRating)
{
    ClavWidget* w = make();
    CDisplaySettings& sett = doc().m_displaySett[doc().m_nPractMode];
    struct
    {
        bool bDiscr;
        int nRatingMode;
        int nRating;
        QColor want;
    } cases[] = {
        {true, CDisplaySettings::RATING_NONE, 0, COL_DISCR_PITCH},
        {true, CDisplaySettings::RATING_NONE, 1, COL_DISCR_PITCH},
        {true, CDisplaySettings::RATING_TWO_COLORS, 0, COL_RATING_OK},
        {true, CDisplaySettings::RATING_TWO_COLORS, 1, COL_RATING_NOK},
        {true, CDisplaySettings::RATING_GRADIENT, 1, COL_RATING_NOK},
        {true, CDisplaySettings::RATING_TWO_COLORS, -1, COL_DISCR_PITCH},
        {false, CDisplaySettings::RATING_NONE, 0, COL_RATING_OK},
    };
    for (const auto& c : cases) {
        sett.discrPitch = c.bDiscr;
        sett.discrPitchRating = c.nRatingMode;
        for (int nPitch : {64, 61}) {
            m_hub.m_nPitch = nPitch;
            m_hub.m_nRating = c.nRating;
            w->on_currDiscretePitchUpdate(nPitch, c.nRating, CMusicNote());
            const QColor got = w->getClaviature()->keyColor(nPitch);
            const bool bBlack = isToneBlackKey(nPitch);
            EXPECT_EQ(got.rgba(), ClavWidget::getKeyColor(c.want, bBlack).rgba()) << c.nRating << " " << nPitch;
            EXPECT_EQ(got.alpha(), bBlack ? 200 : 100);
            EXPECT_EQ(w->getClaviature()->keyColor(nPitch == 64 ? 61 : 64), QColor(Qt::transparent));
        }
    }
    EXPECT_EQ(ClavWidget::getKeyColor(QColor(0, 255, 0), true).rgba(), qRgba(128, 255, 128, 200));
    m_hub.m_nPitch = INT_MIN;
    w->on_currDiscretePitchUpdate(INT_MIN, -1, CMusicNote());
    EXPECT_EQ(w->getClaviature()->keyColor(61), QColor(Qt::transparent));
}

// The front fifth of the keys outside the recognised range is tinted red;
// a recognised end outside the keyboard draws no mark (and no fatal error).
TEST_F(ClavWidgetTest, RecognitionRangeTint)
{
    ClavWidget* w = make();
    setPitchWindow(10, 108.5);
    m_hub.m_yBar.setPixelB(880, false);
    m_hub.m_yBar.setScrollZoom(108.5, 10);
    w->on_scrollZoomUpdate();
    Claviature* c = w->getClaviature();
    const double W = c->width();
    struct
    {
        int r0, r1;
        bool bLow, bHigh;
    } cases[] = {
        {40, 84, true, true},    {21, 108, false, false},  {40, 108, true, false},
        {10, 120, false, false}, {110, 120, false, false}, {0, 15, false, false},
    };
    for (const auto& k : cases) {
        doc().m_recogSett.m_nRecogPitchLow = k.r0;
        doc().m_recogSett.m_nRecogPitchHigh = k.r1;
        w->on_recogSettUpdate();
        const QImage img = renderWidget(c);
        // The view does not paint under the keyboard: the tints included, it covers every pixel.
        EXPECT_TRUE(c->testAttribute(Qt::WA_OpaquePaintEvent));
        EXPECT_EQ(unpaintedPixels(c), 0) << k.r0 << ".." << k.r1;
        QRectF rLow, rHigh;
        w->getNoRecogRects(rLow, rHigh);
        EXPECT_EQ(!rLow.isEmpty(), k.bLow) << k.r0;
        EXPECT_EQ(!rHigh.isEmpty(), k.bHigh) << k.r1;
        if (k.bLow) {
            EXPECT_DOUBLE_EQ(rLow.left(), RND(0.8 * W));
            EXPECT_DOUBLE_EQ(rLow.top(), c->getKeyRect(k.r0, false).bottom());
            EXPECT_DOUBLE_EQ(rLow.bottom(), c->getKeyRect(21, false).bottom());
            // Key 30 is tinted at its front, key 60 is not.
            const int y30 = int(c->getKeyRect(30, false).center().y());
            const QColor tinted = pixelAt(img, int(W) - 3, y30);
            EXPECT_GT(tinted.red() - tinted.green(), 15);
        }
        if (k.bHigh) {
            EXPECT_DOUBLE_EQ(rHigh.top(), c->getKeyRect(108, false).top());
            EXPECT_DOUBLE_EQ(rHigh.bottom(), c->getKeyRect(k.r1, false).top());
        }
        const int y60 = int(c->getKeyRect(60, false).center().y());
        const QColor plain = pixelAt(img, int(W) - 3, y60);
        EXPECT_LT(std::abs(plain.red() - plain.green()), 6);
    }
    // The displayed range narrower than the recognised one on both sides.
    doc().m_recogSett.m_nDisplPitchLow = 48;
    doc().m_recogSett.m_nDisplPitchHigh = 72;
    doc().m_recogSett.m_nRecogPitchLow = 80;
    doc().m_recogSett.m_nRecogPitchHigh = 100;
    w->on_recogSettUpdate();
    EXPECT_EQ(c->minPitch(), 48);
    EXPECT_EQ(c->maxPitch(), 72);
    renderWidget(c);
}

// Each choice commits the keyboard's settings; the kernel's notification
// brings the menus back in line.
TEST_F(ClavWidgetTest, InstrumentAndViewMenus)
{
    ClavWidget* w = make();
    CClavMenus* m = w->getMenus();
    const CClavSettings& s = doc().m_clavSett[0];
    EXPECT_TRUE(m->defInstrAction(0)->isChecked());
    EXPECT_FALSE(m->altInstrAction()->isVisible());

    m->defInstrAction(1)->trigger();
    EXPECT_EQ(s.m_nInstr, 73);
    EXPECT_TRUE(m->defInstrAction(1)->isChecked());
    EXPECT_FALSE(m->defInstrAction(0)->isChecked());

    // "Weitere...": program 40 becomes the instrument and the alternative.
    int nOffered = -1;
    {
        CModalDriver drv(chooseInstr(40, true, &nOffered));
        m->moreInstrAction()->trigger();
        EXPECT_TRUE(drv.handled() && !drv.failed());
        EXPECT_EQ(drv.className(), QStringLiteral("MidiInstrDlg"));
    }
    EXPECT_EQ(nOffered, 73);
    EXPECT_EQ(s.m_nInstr, 40);
    EXPECT_EQ(s.m_nAltInstr, 40);
    EXPECT_TRUE(m->altInstrAction()->isVisible());
    EXPECT_TRUE(m->altInstrAction()->isChecked());
    EXPECT_EQ(m->altInstrAction()->text(), CMidiInstr::getInstrName(40));
    EXPECT_FALSE(m->defInstrAction(1)->isChecked());

    // Program 73 there sets only the instrument.
    {
        CModalDriver drv(chooseInstr(73, true));
        m->moreInstrAction()->trigger();
        EXPECT_TRUE(drv.handled() && !drv.failed());
    }
    EXPECT_EQ(s.m_nInstr, 73);
    EXPECT_EQ(s.m_nAltInstr, 40);
    EXPECT_TRUE(m->defInstrAction(1)->isChecked());
    EXPECT_FALSE(m->altInstrAction()->isChecked());
    EXPECT_TRUE(m->altInstrAction()->isVisible());

    // Cancelled: nothing changes.
    {
        CModalDriver drv(chooseInstr(5, false));
        m->moreInstrAction()->trigger();
        EXPECT_TRUE(drv.handled() && !drv.failed());
    }
    EXPECT_EQ(s.m_nInstr, 73);
    EXPECT_EQ(s.m_nAltInstr, 40);

    m->altInstrAction()->trigger();
    EXPECT_EQ(s.m_nInstr, 40);

    m->volSlider()->setValue(150);
    EXPECT_EQ(s.m_nVolume, 150);

    m->cMarkerAction()->trigger();
    EXPECT_FALSE(s.m_bCMarker);
    EXPECT_FALSE(w->getClaviature()->isCMarkerEnabled());
    m->octSepAction()->trigger();
    EXPECT_FALSE(s.m_bOctSep);
    EXPECT_EQ(w->getClaviature()->octavSepColor(), QColor(Qt::transparent));
    m->octSepAction()->trigger();
    EXPECT_EQ(w->getClaviature()->octavSepColor(), COL_CLAV_OCT_SEP);
    // The overtone ruler's keyboard is another one.
    EXPECT_EQ(doc().m_clavSett[1].m_nVolume, 100);
}

// A pressed key becomes the current pitch until it is released; hiding the
// strip releases the latched keys through the kernel.
TEST_F(ClavWidgetTest, PlayingAndHiding)
{
    makeFreeDoc(doc(), 10);
    ClavWidget* w = make();
    setPitchWindow(10, 90);
    w->on_scrollZoomUpdate();
    Claviature* c = w->getClaviature();
    ASSERT_TRUE(showWidget(w, QSize(80, 400)));
    const QPoint p60 = c->getKeyRect(60, true).center().toPoint();
    mousePress(c, p60);
    EXPECT_EQ(m_hub.m_nOverride, 60);
    EXPECT_EQ(doc().m_vClavMarkPitches, std::vector<int>{60});
    mouseRelease(c, p60);
    EXPECT_EQ(m_hub.m_nOverride, INT_MIN);

    // Three keys latched with the hold pedal, then the strip is hidden.
    CFakeModifiers mods(Qt::ControlModifier);
    QMetaObject::invokeMethod(c, "on_updatePedal");
    for (int nPitch : {60, 64, 67}) {
        const QPoint pos = c->getKeyRect(nPitch, true).center().toPoint();
        mousePress(c, pos);
        mouseRelease(c, pos);
    }
    EXPECT_TRUE(c->isKeyPressed(64));
    w->hide();
    EXPECT_FALSE(c->isKeyPressed(60));
    EXPECT_FALSE(c->isKeyPressed(64));
    EXPECT_FALSE(c->isKeyPressed(67));
}

TEST_F(ClavWidgetTest, HoverButtons)
{
    CFakeClock clock;
    ClavWidget* w = make();
    EXPECT_FALSE(w->areButtonsShown());
    EXPECT_EQ(runningTimers(w), QStringList()); // at rest the strip wakes no one
    QEvent enter(QEvent::Enter);
    QCoreApplication::sendEvent(w, &enter);
    EXPECT_TRUE(w->areButtonsShown());
    EXPECT_FALSE(w->topButtonRow()->isHidden());
    EXPECT_EQ(runningTimers(w), QStringList{"ClavWidget"}); // its tick catches a missed leave
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(w, &leave);
    EXPECT_FALSE(w->areButtonsShown());
    EXPECT_TRUE(w->bottomButtonRow()->isHidden());
    EXPECT_EQ(runningTimers(w), QStringList());
}

TEST_F(ClavWidgetTest, Screenshot)
{
    makeFreeDoc(doc(), 10);
    doc().m_recogSett.m_nRecogPitchLow = 48;
    doc().m_recogSett.m_nRecogPitchHigh = 79;
    ClavWidget* w = make();
    setPitchWindow(12, 84.5);
    w->on_update();
    m_hub.m_nPitch = 66;
    m_hub.m_nRating = 0;
    w->on_currDiscretePitchUpdate(66, 0, CMusicNote());
    QEvent enter(QEvent::Enter);
    QCoreApplication::sendEvent(w, &enter);
    const QImage img = renderWidget(w, QSize(w->sizeHint().width(), 400));
    saveScreenshot(img, "clavwidget");
    EXPECT_EQ(img.width(), 82);
}

} // namespace

namespace {

// Five seconds after the first entry, keys outside the recognised range
// explain themselves; before that the strip's own tip is left to Qt.
TEST_F(ClavWidgetTest, ToolTipOverUnrecognisedKeys)
{
    CFakeClock clock(1000);
    doc().m_recogSett.m_nRecogPitchLow = 40;
    doc().m_recogSett.m_nRecogPitchHigh = 84;
    ClavWidget* w = make();
    m_hub.m_yBar.setPixelB(880, false);
    m_hub.m_yBar.setScrollZoom(108.5, 10);
    w->on_scrollZoomUpdate();
    ASSERT_TRUE(showWidget(w, QSize(w->sizeHint().width(), 880)));
    Claviature* c = w->getClaviature();
    auto tipAt = [&](int nPitch) {
        const QPoint pos = c->mapTo(w, c->getKeyRect(nPitch, true).center().toPoint());
        QHelpEvent ev(QEvent::ToolTip, pos, w->mapToGlobal(pos));
        QCoreApplication::sendEvent(w, &ev);
        return ev.isAccepted();
    };
    QEvent enter(QEvent::Enter);
    QCoreApplication::sendEvent(w, &enter);
    clock.advance(6);
    EXPECT_TRUE(tipAt(30));
    EXPECT_TRUE(QToolTip::text().startsWith(QStringLiteral("Tonhöhe außerhalb des Erkennungsbereichs.")));
    EXPECT_FALSE(tipAt(60));
    EXPECT_TRUE(tipAt(100));
}

} // namespace
