// The small shared widgets: the level meter's geometry, clamping, signals
// and threshold drag; the volume wedge; size hints; the combo box's open
// flag, its popup's width and how it cuts long entries; the brush-filled
// widget.
#include "GuiTest.h"
#include "LevelWidget.h"
#include "SmallWidgets.h"
#include "VolumeSlider.h"

#include <QAbstractItemView>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QToolTip>
#include <gtest/gtest.h>

TEST(LevelWidget, ClampsAndSignalsOnlyChanges)
{
    LevelWidget w;
    QSignalSpy spy(&w, &LevelWidget::si_thrChanged);
    w.setThreshold(1.7);
    EXPECT_EQ(w.threshold(), 1.0);
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy.at(0).at(0).toDouble(), 1.0);
    w.setThreshold(1.2);
    EXPECT_EQ(spy.count(), 1);
    w.setLevel(-0.2);
    EXPECT_EQ(w.level(), 0.0);
    w.setLevel(3);
    EXPECT_EQ(w.level(), 1.0);
    EXPECT_EQ(w.sizeHint(), QSize(120, 25));
    EXPECT_EQ(w.minimumSizeHint(), QSize(40, 25));
    EXPECT_EQ(w.sizePolicy().verticalPolicy(), QSizePolicy::Fixed);
}

TEST(LevelWidget, PaintsMeterLevelAndArrowHeads)
{
    // 25 pixels high: c = 5, meter rows 5..19, left 4, right 120 - 2 - 4 = 114.
    LevelWidget w;
    w.setThreshold(0.5);
    w.setLevel(0.0);
    QImage img = renderWidget(&w, QSize(120, 25));
    const QColor bg = pixelAt(img, 1, 1);
    EXPECT_TRUE(sameColor(pixelAt(img, 30, 12), Qt::white, 3));             // empty meter
    EXPECT_TRUE(sameColor(pixelAt(img, 30, 5), QColor(128, 128, 128), 30)); // frame
    EXPECT_TRUE(sameColor(pixelAt(img, 30, 3), bg, 3));                     // above the frame
    // Marker at t = 4 + RND(0.5 * 109) = 59: line and five rows per arrow head.
    const int t = 59;
    EXPECT_TRUE(sameColor(pixelAt(img, t, 12), QColor(128, 128, 128), 10));
    EXPECT_TRUE(sameColor(pixelAt(img, t + 1, 12), QColor(64, 64, 64), 10));
    EXPECT_FALSE(sameColor(pixelAt(img, t, 0), bg, 3)); // widest row above
    EXPECT_FALSE(sameColor(pixelAt(img, t - 4, 0), bg, 3));
    EXPECT_TRUE(sameColor(pixelAt(img, t - 6, 0), bg, 3));
    EXPECT_FALSE(sameColor(pixelAt(img, t - 4, 24), bg, 3)); // widest row below
    EXPECT_TRUE(sameColor(pixelAt(img, t - 1, 20), bg, 3));  // narrowest row below

    w.setLevel(0.8);
    img = renderWidget(&w);
    const QColor lvl = pixelAt(img, 30, 12);
    EXPECT_EQ(lvl.red(), 255);
    EXPECT_LT(lvl.green(), 200);
    EXPECT_TRUE(sameColor(pixelAt(img, 100, 12), Qt::white, 3)); // beyond lx = 4 + 88 = 92

    w.setThresholdVisible(false);
    img = renderWidget(&w);
    EXPECT_TRUE(sameColor(pixelAt(img, t, 0), bg, 3));

    w.setThresholdVisible(true);
    w.setLevel(0.6);
    w.setThreshold(0.3);
    saveScreenshot(renderWidget(&w), "levelwidget");

    // The meter's inside repaints with every level on its own, marked opaque:
    // it covers every pixel of its rectangle, at any level.
    QWidget* pInside = nullptr;
    for (QWidget* p : w.findChildren<QWidget*>())
        if (p->testAttribute(Qt::WA_OpaquePaintEvent))
            pInside = p;
    ASSERT_TRUE(pInside);
    for (double dLevel : {0.0, 0.6, 1.0}) {
        w.setLevel(dLevel);
        EXPECT_EQ(unpaintedPixels(pInside), 0) << dLevel;
    }
}

TEST(LevelWidget, DragsTheThresholdMarker)
{
    LevelWidget w;
    resizeWidget(&w, QSize(120, 25));
    w.setThreshold(0.5); // marker at 59
    QSignalSpy spy(&w, &LevelWidget::si_thrChanged);

    mouseMove(&w, QPoint(63, 12)); // d = 4 inside the meter: not over
    EXPECT_EQ(w.cursor().shape(), Qt::ArrowCursor);
    mouseMove(&w, QPoint(63, 2)); // arrow-head zone: d <= top
    EXPECT_EQ(w.cursor().shape(), Qt::SizeHorCursor);
    mouseMove(&w, QPoint(61, 12));
    EXPECT_EQ(w.cursor().shape(), Qt::SizeHorCursor);
    mousePress(&w, QPoint(61, 12));                // grab offset -2
    mouseMove(&w, QPoint(83, 12), Qt::LeftButton); // marker to 81
    EXPECT_NEAR(w.threshold(), (81 - 4) / 109.0, 1e-12);
    mouseMove(&w, QPoint(500, 12), Qt::LeftButton);
    EXPECT_EQ(w.threshold(), 1.0);
    mouseMove(&w, QPoint(-500, 12), Qt::LeftButton);
    EXPECT_EQ(w.threshold(), 0.0);
    EXPECT_EQ(spy.count(), 3);

    // Hiding ends the drag; a hidden marker is not grabbed.
    w.setThresholdVisible(false);
    mouseMove(&w, QPoint(60, 12), Qt::LeftButton);
    EXPECT_EQ(w.threshold(), 0.0);
    mouseRelease(&w, QPoint(60, 12));
    mouseMove(&w, QPoint(4, 12));
    EXPECT_EQ(w.cursor().shape(), Qt::ArrowCursor);
    mousePress(&w, QPoint(4, 12));
    mouseMove(&w, QPoint(60, 12), Qt::LeftButton);
    EXPECT_EQ(w.threshold(), 0.0);
    EXPECT_EQ(spy.count(), 3);
}

TEST(VolumeSlider, WidthHintsAreasAndWedge)
{
    VolumeSlider s;
    EXPECT_EQ(s.orientation(), Qt::Horizontal);
    EXPECT_EQ(s.sizeHint().width(), 70);
    EXPECT_EQ(s.minimumSizeHint().width(), 50);
    s.enableMinWidth(true);
    EXPECT_TRUE(s.isMinWidth());
    EXPECT_EQ(s.sizeHint().width(), 50);
    s.setRange(0, 200);
    s.setValue(0); // handle at the far left, out of the way
    s.setNumAreas(4);
    EXPECT_EQ(s.numAreas(), 4);

    const QImage img = renderWidget(&s, QSize(100, 24));
    const QColor bg = pixelAt(img, 90, 1);
    // The wedge rises to the right: at x 90 it fills most of the height,
    // at x 20 only the bottom rows.
    EXPECT_FALSE(sameColor(pixelAt(img, 90, 6), bg, 3));
    EXPECT_TRUE(sameColor(pixelAt(img, 20, 6), bg, 3));
    EXPECT_FALSE(sameColor(pixelAt(img, 20, 19), bg, 3));
    // A separator line in the window colour at x = 50 cuts the wedge.
    EXPECT_TRUE(sameColor(pixelAt(img, 50, 18), s.palette().color(QPalette::Window), 12));
    saveScreenshot(img, "volumeslider");

    s.setEnabled(false);
    const QImage off = renderWidget(&s);
    const QColor grey = pixelAt(off, 90, 18);
    EXPECT_LT(std::abs(grey.red() - grey.blue()), 40); // mostly grey
}

TEST(SmallWidgets, SizesOpenFlagAndBackground)
{
    SpacerWidget sp(12, 7);
    EXPECT_EQ(sp.minimumSize(), QSize(12, 7));
    EXPECT_EQ(sp.maximumSize(), QSize(12, 7));
    SizeHintWidget sh(QSize(33, 44));
    EXPECT_EQ(sh.sizeHint(), QSize(33, 44));

    QTreeWidgetX tree;
    const QSize def = QTreeWidget().sizeHint();
    EXPECT_EQ(tree.sizeHint(), def);
    tree.setDesiredSize(QSize(300, -1));
    EXPECT_EQ(tree.sizeHint(), QSize(300, -1));

    QComboBoxX combo;
    combo.addItems({"a", "b"});
    ASSERT_TRUE(showWidget(&combo));
    EXPECT_FALSE(combo.isOpen());
    combo.showPopup();
    EXPECT_TRUE(combo.isOpen());
    combo.hidePopup();
    EXPECT_FALSE(combo.isOpen());

    QWidgetX plain;
    QWidget ref;
    const QImage a = renderWidget(&plain, QSize(20, 20));
    const QImage b = renderWidget(&ref, QSize(20, 20));
    EXPECT_EQ(a, b); // no brush: nothing of its own
    plain.setPaintBackground(QBrush(QColor(10, 200, 30)));
    EXPECT_TRUE(sameColor(pixelAt(renderWidget(&plain), 10, 10), QColor(10, 200, 30)));
}

// Device and voice names come from outside: an entry of any length opens a
// popup that stays within the screen's available width (300 characters
// once gave a popup of 5139 pixels on a screen of 800), while short entries
// still widen it to show them whole.
TEST(SmallWidgets, ComboPopupStaysWithinTheScreen)
{
    for (const int nChars : {300, 2000}) {
        QComboBoxX combo;
        combo.addItems({QStringLiteral("short"), QString(nChars, QLatin1Char('W'))});
        ASSERT_TRUE(showWidget(&combo));
        ASSERT_TRUE(combo.screen());
        const QRect avail = combo.screen()->availableGeometry();
        ASSERT_GT(combo.popupWidthNeeded(), avail.width());
        combo.showPopup();
        const QWidget* pPopup = combo.view()->window();
        ASSERT_NE(pPopup, &combo);
        EXPECT_LE(pPopup->width(), avail.width()) << nChars;
        EXPECT_GE(pPopup->x(), avail.left()) << nChars;
        EXPECT_LE(pPopup->geometry().right(), avail.right()) << nChars;
        combo.hidePopup();
    }
    QComboBoxX combo;
    combo.addItems({QStringLiteral("a"), QString(40, QLatin1Char('W'))});
    ASSERT_TRUE(showWidget(&combo));
    combo.showPopup();
    EXPECT_GE(combo.view()->width(), combo.popupWidthNeeded());
    combo.hidePopup();
}

// Names from files reach lists (a score's part names, a course's users):
// the closed box asks for no more room than about MAX_TEXT_CHARS characters
// whatever its entries, and where it is narrower than its entry it ends it
// in "…" and shows it whole in its tool tip, above its own tip. Short
// entries keep Qt's own size and show whole.
TEST(SmallWidgets, ComboCutsLongEntriesAndShowsThemInItsTip)
{
    const QString sSpaced =
        QStringLiteral("Sopran und Alt im Wechsel mit dem Chor der Gemeinde, ").repeated(4).left(200);
    struct Case
    {
        QString sEntry;
        bool bEditable;
        bool bCut;
    };
    const Case cases[] = {
        {QStringLiteral("Tenor"), false, false},
        {sSpaced, false, true},
        {QString(200, QLatin1Char('W')), false, true},
        {sSpaced, true, false}, // typed into: the line edit shows it
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sEntry.left(20).toStdString() + (c.bEditable ? ", editable" : ""));
        QComboBoxX combo;
        QComboBox plain;
        for (QComboBox* p : {static_cast<QComboBox*>(&combo), &plain}) {
            p->setEditable(c.bEditable);
            p->addItems({QStringLiteral("Bass"), c.sEntry});
            p->setCurrentIndex(1);
            p->setToolTip(QStringLiteral("The voice to practise"));
        }
        const QFontMetrics fm = combo.fontMetrics();
        const int nBound = QComboBoxX::MAX_TEXT_CHARS * fm.averageCharWidth() + fm.horizontalAdvance(QChar(0x2026));
        if (c.bCut) {
            EXPECT_LT(combo.sizeHint().width(), plain.sizeHint().width());
            // Qt measures the entry by its bounding box, a pixel or two off
            // its advance.
            EXPECT_LE(combo.sizeHint().width(),
                      plain.sizeHint().width() - fm.horizontalAdvance(c.sEntry) + nBound + fm.averageCharWidth());
            EXPECT_LE(combo.minimumSizeHint().width(), combo.sizeHint().width());
        } else if (!c.bEditable) {
            EXPECT_EQ(combo.sizeHint(), plain.sizeHint());
        }
        combo.resize(combo.sizeHint());
        ASSERT_TRUE(showWidget(&combo));
        const QString sShown = combo.shownText();
        EXPECT_EQ(c.bCut, sShown != c.sEntry) << sShown.toStdString();
        if (c.bCut) {
            EXPECT_TRUE(sShown.endsWith(QChar(0x2026))) << sShown.toStdString();
            EXPECT_TRUE(c.sEntry.startsWith(sShown.chopped(1).trimmed())) << sShown.toStdString();
        }
        QToolTip::hideText();
        QHelpEvent help(QEvent::ToolTip, QPoint(5, 5), combo.mapToGlobal(QPoint(5, 5)));
        QCoreApplication::sendEvent(&combo, &help);
        const QString sTip = QToolTip::text();
        EXPECT_TRUE(sTip.contains(QStringLiteral("The voice to practise"))) << sTip.toStdString();
        EXPECT_EQ(c.bCut, sTip.contains(c.sEntry.toHtmlEscaped())) << sTip.toStdString();
        QToolTip::hideText();
        const QImage img = renderWidget(&combo);
        if (c.bCut && !c.bEditable && c.sEntry == sSpaced)
            saveScreenshot(img, QStringLiteral("combo_cut_entry"));
    }
}
