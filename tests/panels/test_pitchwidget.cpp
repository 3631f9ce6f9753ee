// The pitch meter on a real kernel: the dial's half range in both practice
// modes, the needle's glide and its pins in the timer's steps, however often
// it paints, the tolerance strip (standard
// values, a value that is none of them, commits, locks) and its hover.

#include "HangLimit.h"
#include "PitchWidget.h"

#include "../views/FakePitchViewHub.h"
#include "../views/ViewTestDocs.h"
#include "../views/ViewTestKernel.h"
#include "CourseConst.h"
#include "CourseManager.h"
#include "CourseOpenExInfo.h"
#include "GuiTest.h"
#include "GuiTestSeams.h"
#include "NumTools.h"
#include "SmallWidgets.h"
#include "SpecImport.h"

#include <QSignalSpy>
#include <QSlider>
#include <QSpinBox>
#include <QTest>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

using namespace viewtest;

namespace {

class PitchWidgetTest : public ::testing::Test
{
protected:
    CSongDoc& doc() { return m_kernel.doc(); }
    CKernel* k() { return m_kernel.k(); }
    PitchWidget* make(QSize size = QSize(220, 180))
    {
        m_pView.reset(new PitchWidget(&m_hub));
        QObject::connect(k(), &CKernel::si_docRatingSettUpdate, m_pView.get(), &PitchWidget::on_ratingSettUpdate);
        resizeWidget(m_pView.get(), size);
        return m_pView.get();
    }
    void paint() { renderWidget(m_pView.get()); }
    // One step of the meter's timer: it moves the soft-tolerance factor and the needle.
    void step() { ASSERT_TRUE(QMetaObject::invokeMethod(m_pView.get(), "on_timer")); }
    void stepAndPaint()
    {
        step();
        paint();
    }
    void setPitch(int nPitch, int nRating)
    {
        m_hub.m_nPitch = nPitch;
        m_hub.m_nRating = nRating;
    }

    CFakeClock m_clock;
    CViewTestKernel m_kernel;
    CFakePitchViewHub m_hub;
    std::unique_ptr<PitchWidget> m_pView;
};

TEST_F(PitchWidgetTest, LayoutKeepsTheMeterProportions)
{
    PitchWidget* w = make(QSize(300, 400));
    EXPECT_EQ(w->getMeterRect(), QRect(0, 0, 300, 186));
    EXPECT_EQ(w->getControl()->y(), std::min(400 - w->getControl()->sizeHint().height(), 135));
    resizeWidget(w, QSize(400, 124)); // low: the meter keeps its shape, centred
    EXPECT_EQ(w->getMeterRect(), QRect((400 - 200) / 2, 0, 200, 124));
    EXPECT_EQ(w->minimumSizeHint().height(), RND(0.62 * w->minimumSizeHint().width()));
}

// Free practice spans +-50 cents; with a template at 50 cents and factor 1
// the dial spans +-75 cents, so +-50 stand at +-40 degrees.
TEST_F(PitchWidgetTest, DialHalfRange)
{
    makeFreeDoc(doc(), 10);
    PitchWidget* w = make();
    paint();
    EXPECT_DOUBLE_EQ(w->getHalfRange(), 0.5);
    doc().m_ratingSett.m_nTolCent[1] = 50;
    makeSpecDoc(doc(), {{0, 1, 60}});
    doc().m_recogSett.m_bSoftTol = false;
    paint();
    EXPECT_DOUBLE_EQ(w->getHalfRange(), 0.75);
    EXPECT_DOUBLE_EQ(w->getSoftTolF(), 1.0);
    doc().m_ratingSett.m_nTolCent[1] = 20; // 1.5 x 0.2 < 0.5
    paint();
    EXPECT_DOUBLE_EQ(w->getHalfRange(), 0.5);
}

// A short template tone widens the tolerance over one second, and the note
// fades in and out at the same pace, in the meter's timer steps.
TEST_F(PitchWidgetTest, SoftToleranceGrowsOverOneSecond)
{
    makeSpecDoc(doc(), {{0, 0.05, 60}, {0.5, 1.5, 62}}); // 0.1 s, then 2 s
    doc().m_ratingSett.m_nTolCent[1] = 50;
    k()->setMouseCursor(0.05);
    PitchWidget* w = make();
    stepAndPaint(); // first step: dt from 0 is long
    EXPECT_DOUBLE_EQ(w->getSoftTolF(), 2.0);
    k()->setMouseCursor(1.5);
    for (double d : {0.25, 0.25}) {
        m_clock.advance(d);
        stepAndPaint();
    }
    EXPECT_NEAR(w->getSoftTolF(), 1.5, 1e-9);
    EXPECT_NEAR(w->getShortToneOpacity(), 0.5, 1e-9);
    EXPECT_NEAR(w->getHalfRange(), 1.5 * 0.5 * 1.5, 1e-9);
    // Paintings alone leave the factor as it is.
    m_clock.advance(0.25);
    paint();
    EXPECT_NEAR(w->getSoftTolF(), 1.5, 1e-9);
    m_clock.advance(2);
    stepAndPaint();
    EXPECT_DOUBLE_EQ(w->getSoftTolF(), 1.0);
    EXPECT_DOUBLE_EQ(w->getShortToneOpacity(), 0.0);
}

// In the timer's steps the needle covers 40.1 % of a jump in 0.1 s, jumps
// within 0.2 cents and pins at the ends of the dial.
TEST_F(PitchWidgetTest, NeedleGlidesAndPins)
{
    makeFreeDoc(doc(), 10);
    singConst(doc(), 0, 999, 60.0);
    setPitch(60, 0);
    PitchWidget* w = make();
    step();
    EXPECT_EQ(w->getCentDif(60, 0), 0);
    EXPECT_DOUBLE_EQ(w->getNeedle(), 0.0);

    singConst(doc(), 0, 999, 60.3);
    EXPECT_EQ(w->getCentDif(60, 0), 30);
    m_clock.advance(0.1);
    step();
    EXPECT_NEAR(w->getNeedle(), 0.3 * (1 - std::pow(0.95, 10)), 1e-9);
    EXPECT_NEAR(w->getNeedle() / 0.3, 0.401, 0.001);

    // Within 0.2 cents the needle jumps.
    m_clock.advance(10);
    step();
    singConst(doc(), 0, 999, 60.3015);
    m_clock.advance(0.01);
    step();
    EXPECT_NEAR(w->getNeedle(), 0.30, 1e-9);

    // Beyond the dial: pinned at +-R.
    singConst(doc(), 0, 999, 61.2);
    m_clock.advance(5);
    step();
    EXPECT_NEAR(w->getNeedle(), 0.5, 1e-6);
    singConst(doc(), 0, 999, 58.0);
    m_clock.advance(5);
    step();
    EXPECT_NEAR(w->getNeedle(), -0.5, 1e-6);

    // No rating or no pitch: no deviation, the needle stays.
    EXPECT_EQ(w->getCentDif(60, -1), INT_MIN);
    EXPECT_EQ(w->getCentDif(INT_MIN, 0), INT_MIN);
    setPitch(60, -1);
    m_clock.advance(1);
    step();
    EXPECT_NEAR(w->getNeedle(), -0.5, 1e-6);
    // A valid sample without a smoothed pitch shows no deviation.
    for (CSongSample& s : doc().getRec()->m_vSongSamples)
        s.m_fSmPitch = NAN;
    EXPECT_EQ(w->getCentDif(60, 0), INT_MIN);
}

// How the needle moves depends on the clock only: after the same timer steps
// it stands at the same place, and is drawn alike, whether none, one or
// many paintings happened in between. Paintings alone leave it where it is.
TEST_F(PitchWidgetTest, NeedleMovesInTheTimerStepsOnly)
{
    makeFreeDoc(doc(), 10);
    setPitch(60, 0);
    std::vector<double> vNeedle;
    std::vector<QImage> vImg;
    for (int nPaints : {0, 1, 7}) {
        singConst(doc(), 0, 999, 60.0);
        PitchWidget* w = make();
        step(); // at rest on 0
        ASSERT_DOUBLE_EQ(w->getNeedle(), 0.0);
        singConst(doc(), 0, 999, 60.4);
        // Steps 1/64 s apart, the paintings 1/1024 s apart between them
        // (times the clock sums exactly).
        for (int i = 0; i < 6; i++) {
            for (int j = 0; j < nPaints; j++) {
                m_clock.advance(1.0 / 1024);
                paint();
            }
            m_clock.advance(1.0 / 64 - nPaints / 1024.0);
            step();
        }
        const double dNeedle = w->getNeedle();
        m_clock.advance(0.5);
        const QImage img = renderWidget(w);
        EXPECT_EQ(w->getNeedle(), dNeedle) << nPaints << " paintings";
        vNeedle.push_back(dNeedle);
        vImg.push_back(img);
    }
    EXPECT_NEAR(vNeedle[0], 0.4 * (1 - std::pow(0.95, 6 * 1.5625)), 1e-9);
    for (size_t i = 1; i < vNeedle.size(); i++) {
        EXPECT_EQ(vNeedle[i], vNeedle[0]) << i;
        EXPECT_TRUE(vImg[i] == vImg[0]) << i;
    }
    // The needle still on its way is not where it rests: the pictures do show it.
    m_clock.advance(10);
    step();
    EXPECT_NEAR(m_pView->getNeedle(), 0.4, 1e-9);
    EXPECT_FALSE(renderWidget(m_pView.get()) == vImg[0]);
}

// The meter's timer steps only while something moves or the strip shows;
// an update slot wakes it, and a glide that starts after a rest moves as
// the steps of a timer that never stopped would have moved it.
TEST_F(PitchWidgetTest, TimerRestsUntilAnUpdateWakesIt)
{
    makeFreeDoc(doc(), 10);
    singConst(doc(), 0, 999, 60.0);
    setPitch(60, 0);
    PitchWidget* w = make();
    EXPECT_FALSE(ownTimerRuns(w));
    w->on_currDiscretePitchUpdate(60, 0, CMusicNote());
    EXPECT_TRUE(ownTimerRuns(w));
    step(); // the first step ever goes straight to rest
    EXPECT_DOUBLE_EQ(w->getNeedle(), 0.0);
    EXPECT_FALSE(ownTimerRuns(w));

    // Ten seconds later a deviation arrives: 40.1 % of it in the next 0.1 s.
    m_clock.advance(10);
    singConst(doc(), 0, 999, 60.3);
    w->on_songSampleUpdate(0, 999);
    ASSERT_TRUE(ownTimerRuns(w));
    m_clock.advance(0.1);
    step();
    EXPECT_NEAR(w->getNeedle(), 0.3 * (1 - std::pow(0.95, 10)), 1e-9);
    int nSteps = 1;
    while (ownTimerRuns(w) && nSteps < 1000) {
        m_clock.advance(1.0 / 64);
        step();
        ++nSteps;
    }
    EXPECT_FALSE(ownTimerRuns(w));
    EXPECT_LT(nSteps, 100); // within 0.2 cents the needle jumps
    EXPECT_DOUBLE_EQ(w->getNeedle(), 0.3);
    // At rest it shows what a meter that jumped there shows.
    const QImage glided = renderWidget(w);
    PitchWidget fresh(&m_hub);
    resizeWidget(&fresh, w->size());
    ASSERT_TRUE(QMetaObject::invokeMethod(&fresh, "on_timer"));
    EXPECT_DOUBLE_EQ(fresh.getNeedle(), 0.3);
    EXPECT_TRUE(renderWidget(&fresh) == glided);

    // The strip keeps the timer running, for the tick that hides it after
    // a leave missed while its list was open.
    mouseEnter(w, QPoint(10, 10));
    step();
    EXPECT_TRUE(ownTimerRuns(w));
    mouseLeave(w);
    step();
    EXPECT_FALSE(ownTimerRuns(w));
}

TEST_F(PitchWidgetTest, ToleranceStripValues)
{
    makeFreeDoc(doc(), 10);
    PitchWidget* w = make();
    PitchControlWidget* c = w->getControl();
    struct
    {
        int nMode;
        int nTol;
        int nItems;
        int nIndex;
        int nMax;
    } cases[] = {
        {0, 20, 3, 2, 50},  {0, 50, 3, 0, 50},   {0, 42, 3, -1, 50},
        {1, 80, 4, 0, 200}, {1, 42, 4, -1, 200}, {1, 150, 4, -1, 200},
    };
    for (const auto& t : cases) {
        doc().m_nPractMode = t.nMode;
        doc().m_ratingSett.m_nTolCent[t.nMode] = t.nTol;
        w->on_update();
        EXPECT_EQ(c->tolCombo()->count(), t.nItems) << t.nTol;
        EXPECT_EQ(c->tolCombo()->currentIndex(), t.nIndex) << t.nTol;
        EXPECT_EQ(c->tolSpinBox()->value(), t.nTol);
        EXPECT_EQ(c->tolSlider()->value(), t.nTol);
        EXPECT_EQ(c->tolSpinBox()->maximum(), t.nMax);
    }
    // Commits go to the current mode's tolerance only.
    doc().m_nPractMode = 0;
    doc().m_ratingSett.m_nTolCent[0] = 20;
    doc().m_ratingSett.m_nTolCent[1] = 50;
    w->on_update();
    c->tolCombo()->setCurrentIndex(1); // 30
    EXPECT_EQ(doc().m_ratingSett.m_nTolCent[0], 30);
    EXPECT_EQ(c->tolSpinBox()->value(), 30);
    c->tolSpinBox()->setValue(37);
    EXPECT_EQ(doc().m_ratingSett.m_nTolCent[0], 37);
    EXPECT_EQ(c->tolCombo()->currentIndex(), -1);
    EXPECT_EQ(c->tolSlider()->value(), 37);
    EXPECT_EQ(doc().m_ratingSett.m_nTolCent[1], 50);
}

TEST_F(PitchWidgetTest, StripLockedWhileRecording)
{
    makeFreeDoc(doc(), 10);
    PitchWidget* w = make();
    EXPECT_TRUE(w->getControl()->isEnabled());
    ASSERT_TRUE(k()->setSoundState(CKernel::SOUND_RECORD));
    w->on_soundStateUpdate(CKernel::SOUND_RECORD);
    EXPECT_FALSE(w->getControl()->isEnabled());
    EXPECT_TRUE(w->isPlayCursor());
    k()->setSoundState(CKernel::SOUND_OFF);
    w->on_soundStateUpdate(CKernel::SOUND_OFF);
    EXPECT_TRUE(w->getControl()->isEnabled());
}

TEST_F(PitchWidgetTest, StripLockedInACourseExercise)
{
    CSpecImport im(k()->getTonaris());
    ASSERT_TRUE(im.doImport(":/courses/courseVarrel/ex_01_01.mirx", 1, CTonarisFlags()))
        << qPrintable(im.getLastError());
    CCourseOpenExInfo info;
    info.m_sCourse = COURSE_VARREL;
    info.m_sUser = "Standard";
    info.m_sEx = "ex_01_01";
    k()->importSpec(&im, 0, 1, &info);
    ASSERT_TRUE(k()->getCourseBehav().m_bLockTolerance);
    PitchWidget* w = make();
    w->on_update();
    EXPECT_FALSE(w->getControl()->isEnabled());
    k()->changeDocPractMode(0);
    w->on_update();
    EXPECT_TRUE(w->getControl()->isEnabled());
}

TEST_F(PitchWidgetTest, HoverShowsTheStripAndTheSmoothedCurve)
{
    PitchWidget* w = make();
    QSignalSpy spy(w, &PitchWidget::si_showAlwaysSmoothedCurve);
    QEvent enter(QEvent::Enter);
    QCoreApplication::sendEvent(w, &enter);
    EXPECT_FALSE(w->getControl()->isHidden());
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(w, &leave);
    EXPECT_TRUE(w->getControl()->isHidden());
    ASSERT_EQ(spy.count(), 2);
    EXPECT_TRUE(spy[0][0].toBool());
    EXPECT_FALSE(spy[1][0].toBool());
}

// The dock takes the height for its width once and stays resizable.
TEST_F(PitchWidgetTest, AdaptHeightHoldsTheHeightOnce)
{
    PitchWidget* w = make(QSize(300, 150));
    w->adaptHeight();
    const int h = std::max(RND(0.62 * 300), RND(0.45 * 300) + w->getControl()->sizeHint().height());
    EXPECT_EQ(w->minimumHeight(), h);
    EXPECT_EQ(w->maximumHeight(), h);
    EXPECT_TRUE(QTest::qWaitFor([w]() { return w->minimumHeight() == 0; }, HANG_LIMIT_MS));
    EXPECT_EQ(w->maximumHeight(), QWIDGETSIZE_MAX);
}

// The meter repaints with every analysis step. It paints every pixel itself,
// the margins beside and below the dial too, so the dock under it stays
// untouched by those repaints.
TEST_F(PitchWidgetTest, RepaintsLeaveTheParentAlone)
{
    makeSpecDoc(doc(), {{0, 1, 67}});
    setPitch(67, 0);
    for (QSize size : {QSize(220, 180), QSize(420, 120), QSize(120, 400), QSize(1, 1)}) {
        PitchWidget* w = make(size);
        EXPECT_TRUE(w->testAttribute(Qt::WA_OpaquePaintEvent));
        EXPECT_EQ(unpaintedPixels(w), 0) << size.width() << "x" << size.height();
    }

    QWidget parent;
    PitchWidget* w = new PitchWidget(&m_hub, &parent);
    w->setGeometry(10, 10, 300, 200);
    ASSERT_TRUE(showWidget(&parent, QSize(320, 220)));
    flushPaints();
    CPaintRecorder parentPaints(&parent), meterPaints(w);
    for (int i = 0; i < 3; ++i) {
        w->on_currDiscretePitchUpdate(67, 0, CMusicNote());
        w->on_songSampleUpdate(10 * i, 10 * i + 1);
        flushPaints();
        QTest::qWait(40); // more than a frame: the repaints are not gathered
        flushPaints();
    }
    EXPECT_GE(meterPaints.count(), 3);
    EXPECT_EQ(parentPaints.count(), 0);
}

TEST_F(PitchWidgetTest, Screenshots)
{
    makeSpecDoc(doc(), {{0, 1, 67}});
    doc().m_ratingSett.m_nTolCent[1] = 50;
    singConst(doc(), 0, 199, 67.18);
    k()->setMouseCursor(1.0);
    setPitch(67, 0);
    PitchWidget* w = make(QSize(260, 180));
    m_clock.advance(10);
    step(); // the needle at rest
    const QImage img = renderWidget(w);
    saveScreenshot(img, "pitchwidget");
    // The needle's blue crosses the highlighted middle segment right of 0.
    // The strip over the display band while hovering, in free practice.
    makeFreeDoc(doc(), 10);
    singConst(doc(), 0, 999, 63.78);
    setPitch(64, 1);
    QEvent enter(QEvent::Enter);
    QCoreApplication::sendEvent(w, &enter);
    w->on_update();
    m_clock.advance(10);
    step();
    saveScreenshot(renderWidget(w), "pitchwidget_hover");
}

} // namespace
