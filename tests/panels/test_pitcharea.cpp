// The recognition range strip and dialog: the restriction rule, dragging
// an end (also across the fixed end, onto black keys and into the label
// band), the range text and what the dialog leaves in the caller's ints.
#include "GuiTest.h"
#include "ModalDriver.h"
#include "PitchAreaWidget.h"
#include "RecogPitchAreaDlg.h"

#include "Claviature.h"
#include "PitchTools.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {

// The centre of a key in strip coordinates (front part for white keys).
QPoint keyCentre(PitchAreaWidget& w, int nPitch)
{
    const QRectF r = w.clav()->getKeyRect(nPitch, !isToneBlackKey(nPitch));
    return r.center().toPoint();
}

} // namespace

TEST(PitchArea, RestrictionRule)
{
    struct Case
    {
        int c0, c1, a, b, lo, hi;
    };
    const Case cases[] = {
        {21, 108, 21, 108, 21, 108}, {21, 108, 48, 84, 48, 84}, {21, 108, 0, 200, 21, 108}, // beyond both ends
        {21, 108, 49, 85, 48, 86},  // black ends widened outward
        {21, 108, 84, 48, 84, 84},  // reversed: one key at a
        {21, 108, 85, 48, 84, 86},  // reversed on a black key
        {48, 72, 21, 40, 48, 48},   // below the keyboard
        {48, 72, 100, 110, 72, 72}, // above the keyboard
    };
    for (const Case& c : cases) {
        PitchAreaWidget w;
        w.setClavArea(c.c0, c.c1);
        w.setMarkArea(c.a, c.b);
        EXPECT_EQ(w.markPitch0(), c.lo) << c.a << ".." << c.b;
        EXPECT_EQ(w.markPitch1(), c.hi) << c.a << ".." << c.b;
    }
    // A narrower keyboard fits the marking in and announces both.
    PitchAreaWidget w;
    w.setMarkArea(36, 96);
    QSignalSpy clav(&w, &PitchAreaWidget::si_clavAreaChanged), mark(&w, &PitchAreaWidget::si_markAreaChanged);
    w.setClavArea(21, 108); // the same range: nothing
    EXPECT_EQ(clav.count() + mark.count(), 0);
    w.setClavArea(48, 84);
    ASSERT_EQ(clav.count(), 1);
    ASSERT_EQ(mark.count(), 1);
    EXPECT_EQ(mark[0][0].toInt(), 48);
    EXPECT_EQ(mark[0][1].toInt(), 84);
}

TEST(PitchArea, SizeAndColours)
{
    PitchAreaWidget w;
    EXPECT_EQ(w.sizeHint(), QSize(528, 53));
    EXPECT_EQ(w.minimumSizeHint(), QSize(352, 35));
    w.setMarkArea(48, 84);
    EXPECT_EQ(w.clav()->keyColor(60), QColor(0, 0, 255, 90));
    EXPECT_EQ(w.clav()->keyColor(61).alpha(), 0); // black keys stay unmarked
    EXPECT_EQ(w.clav()->keyColor(86).alpha(), 0);
    const QImage img = renderWidget(&w, w.sizeHint());
    EXPECT_EQ(img.size(), QSize(528, 53));
    // The strip does not paint under its keyboard, which covers its own part.
    EXPECT_TRUE(w.clav()->testAttribute(Qt::WA_OpaquePaintEvent));
    EXPECT_EQ(unpaintedPixels(w.clav()), 0);
}

TEST(PitchArea, DraggingAnEnd)
{
    PitchAreaWidget w;
    w.setMarkArea(48, 84);
    renderWidget(&w, w.sizeHint()); // lays the keyboard out
    QSignalSpy mark(&w, &PitchAreaWidget::si_markAreaChanged);

    // Away from both ends no drag starts, and the cursor stays the arrow.
    mouseMove(&w, keyCentre(w, 60));
    EXPECT_EQ(w.cursor().shape(), Qt::ArrowCursor);
    mousePress(&w, keyCentre(w, 60));
    EXPECT_FALSE(w.isDragging());
    mouseRelease(&w, keyCentre(w, 60));

    // The upper end down past the lower one: the fixed 48 becomes the top.
    mouseMove(&w, keyCentre(w, 84));
    EXPECT_EQ(w.cursor().shape(), Qt::SizeHorCursor);
    mousePress(&w, keyCentre(w, 84));
    EXPECT_TRUE(w.isDragging());
    mouseMove(&w, keyCentre(w, 40), Qt::LeftButton);
    EXPECT_EQ(w.markPitch0(), 40);
    EXPECT_EQ(w.markPitch1(), 48);
    // A black key widens outward; the label band leaves the marking.
    mouseMove(&w, keyCentre(w, 39), Qt::LeftButton);
    EXPECT_EQ(w.markPitch0(), 38);
    mouseMove(&w, QPoint(keyCentre(w, 60).x(), w.height() - 2), Qt::LeftButton);
    EXPECT_EQ(w.markPitch0(), 38);
    EXPECT_EQ(w.markPitch1(), 48);
    mouseMove(&w, keyCentre(w, 61), Qt::LeftButton);
    EXPECT_EQ(w.markPitch0(), 48);
    EXPECT_EQ(w.markPitch1(), 62);
    mouseRelease(&w, keyCentre(w, 61));
    EXPECT_FALSE(w.isDragging());
    ASSERT_GE(mark.count(), 3);
    EXPECT_EQ(mark.last()[1].toInt(), 62);
}

TEST(PitchArea, RangeText)
{
    EXPECT_EQ(RecogPitchAreaDlg::formatPitchArea(21, 108), "A0 - C8");
    EXPECT_EQ(RecogPitchAreaDlg::formatPitchArea(48, 84), "C3 - C6");
    EXPECT_EQ(RecogPitchAreaDlg::formatPitchArea(59, 71), "H3 - H4"); // German names without a kernel
}

TEST(PitchArea, DialogWritesThroughAndTheCallerDecides)
{
    for (bool bAccept : {false, true}) {
        int nLow = 48, nHigh = 84;
        RecogPitchAreaDlg dlg(nullptr, &nLow, &nHigh);
        EXPECT_EQ(dlg.objectName(), "RecogPitchAreaDlg");
        auto* pLabel = dlg.findChild<QLabel*>("lbPitchArea");
        EXPECT_EQ(pLabel->text(), "C3 - C6");
        CModalDriver drv([&](QWidget* w) {
            auto* pStrip = w->findChild<PitchAreaWidget*>("wiPitchArea");
            pStrip->setMarkArea(36, 72);
            w->findChild<QDialogButtonBox*>("buBox")
                ->button(bAccept ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel)
                ->click();
        });
        EXPECT_EQ(dlg.exec(), bAccept ? QDialog::Accepted : QDialog::Rejected);
        // Both leave the dragged range in the ints; only the result differs.
        EXPECT_EQ(nLow, 36);
        EXPECT_EQ(nHigh, 72);
        EXPECT_EQ(pLabel->text(), "C2 - C5");
    }
}
