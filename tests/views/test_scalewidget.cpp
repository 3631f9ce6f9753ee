// The time ruler: which labels fit, marks in the main view's colours, the
// cached scale picture, and repaints only when a cursor changes its column.

#include "FakeViewHub.h"
#include "GuiTest.h"
#include "GuiTestSeams.h"
#include "ScaleWidget.h"
#include "ViewTestDocs.h"
#include "ViewTestKernel.h"

#include "GlobalConst.h"

#include <gtest/gtest.h>

#include <memory>

using namespace viewtest;

class ScaleWidgetTest : public ::testing::Test
{
protected:
    // A ruler 1001 pixels wide over 0..10 s of a free document of 60 s.
    void SetUp() override
    {
        makeFreeDoc(m_kernel.doc(), 60.0);
        m_pHub.reset(new CFakeViewHub);
        m_pHub->m_xBar.setPixelB(1001, false);
        m_pHub->m_xBar.setScrollZoomArea(0, 10, false);
        m_pRuler.reset(new ScaleWidget(m_pHub.get()));
        m_pHub->attach(m_pRuler.get());
    }
    void TearDown() override
    {
        m_pRuler.reset();
        m_pHub.reset();
    }
    CKernel* k() { return m_kernel.k(); }
    QImage render() { return renderWidget(m_pRuler.get(), QSize(1001, 20)); }
    int column(double t) { return int(m_pRuler->timeToPixX(t)); }

    CViewTestKernel m_kernel;
    std::unique_ptr<CFakeViewHub> m_pHub;
    std::unique_ptr<ScaleWidget> m_pRuler;
};

TEST_F(ScaleWidgetTest, LabelsStayInsideTheRuler)
{
    auto w = [](const QString& s) { return 6 * s.size(); };
    ScaleWidget::CScaleLines lines;
    ScaleWidget::calcScaleLines(1001, 0, 10, 54, w, lines);
    // Main lines every second; the labels at 0 s and 10 s would stick out.
    ASSERT_EQ(lines.vLabel.size(), 9u);
    EXPECT_EQ(lines.vLabel.front(), "00:01");
    EXPECT_EQ(lines.vLabel.back(), "00:09");
    for (size_t i = 0; i < lines.vLabel.size(); ++i) {
        const int nHalf = w(lines.vLabel[i]) / 2;
        EXPECT_GT(lines.vLabelPix[i], nHalf);
        EXPECT_LT(lines.vLabelPix[i], 1000 - nHalf);
    }
    EXPECT_EQ(std::count(lines.vLevel.begin(), lines.vLevel.end(), 0), 11);
    // A window the time grid cannot take (a damaged tempo factor) draws no lines.
    ScaleWidget::calcScaleLines(1001, -1, 10, 54, w, lines);
    EXPECT_TRUE(lines.vPix.empty());
    ScaleWidget::calcScaleLines(1001, 5, 5, 54, w, lines);
    EXPECT_TRUE(lines.vPix.empty());
}

// The ruler is marked opaque (nothing paints under it): its picture covers
// every pixel, also at sizes the picture is not made for.
TEST_F(ScaleWidgetTest, RulerCoversItsWholeRectangle)
{
    EXPECT_TRUE(m_pRuler->testAttribute(Qt::WA_OpaquePaintEvent));
    k()->setArea(2, 4);
    for (QSize size : {QSize(1001, 20), QSize(300, 35), QSize(1, 1)}) {
        resizeWidget(m_pRuler.get(), size);
        EXPECT_EQ(unpaintedPixels(m_pRuler.get()), 0) << size.width() << "x" << size.height();
    }
}

TEST_F(ScaleWidgetTest, MarksLineUpWithTheMainViewWhateverTheTempo)
{
    for (double dTempo : {1.0, 0.5}) {
        // The template's tempo factor applies with a template only.
        m_kernel.doc().m_dSpecTempo = dTempo;
        m_kernel.doc().m_nPractMode = dTempo == 1.0 ? 0 : 1;
        k()->setPlayCursor(5.0);
        k()->setMouseCursor(2.0);
        const QImage img = render();
        EXPECT_TRUE(sameColor(pixelAt(img, column(5.0), 19), QColor(0, 128, 0), 70)) << dTempo;
        EXPECT_TRUE(sameColor(pixelAt(img, column(2.0), 19), QColor(0, 110, 190), 70)) << dTempo;
        m_kernel.doc().m_nPractMode = 0;
    }
    // While recording: the record colour, and no listening cursor.
    k()->setSoundState(CKernel::SOUND_RECORD);
    const QImage img = render();
    EXPECT_TRUE(sameColor(pixelAt(img, column(5.0), 19), QColor(255, 0, 0), 70));
    EXPECT_FALSE(sameColor(pixelAt(img, column(2.0), 19), QColor(0, 110, 190), 70));
    // A ruler of 1 x 1 pixels paints a 2 x 1 picture without failing.
    renderWidget(m_pRuler.get(), QSize(1, 1));
}

TEST_F(ScaleWidgetTest, RepaintsOnlyWhenACursorChangesItsColumn)
{
    ASSERT_TRUE(showWidget(m_pRuler.get(), QSize(1001, 20)));
    flushPaints();
    CPaintRecorder rec(m_pRuler.get());
    k()->setPlayCursor(3.0);
    flushPaints();
    EXPECT_EQ(rec.count(), 1);
    rec.clear();
    k()->setPlayCursor(3.003); // 100 pixels a second: the same column
    flushPaints();
    EXPECT_EQ(rec.count(), 0);
    // Moving the mouse cursor repaints but keeps the scale picture; scrolling
    // draws it anew.
    const qint64 nPicture = m_pRuler->pictureKey();
    ASSERT_NE(nPicture, 0);
    k()->setMouseCursor(7.0);
    flushPaints();
    EXPECT_EQ(rec.count(), 1);
    EXPECT_EQ(m_pRuler->pictureKey(), nPicture);
    m_pHub->m_xBar.setX1(1.0);
    flushPaints();
    EXPECT_NE(m_pRuler->pictureKey(), nPicture);
}
