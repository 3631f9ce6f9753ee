// A held key acts once on a button: its letter (Alt with it) clicks it once
// however long it is held, and a held Space on a focused button clicks it
// once, also when the window system's repeats come unmarked (a release and
// a press of the same time stamp, as X sends them).
#include "GuiTest.h"
#include "HeldKeys.h"

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

// Longer than a button's animated click: a repeat that the button takes
// clicks it again.
const int REPEAT_MS = 150;
const int REPEATS = 5;

struct CWindow
{
    QWidget win;
    QCheckBox* pLoop = new QCheckBox(QStringLiteral("&Loop"));
    QPushButton* pPlay = new QPushButton(QStringLiteral("Play"));
    int nToggles = 0, nClicks = 0;

    CWindow()
    {
        auto* pLayout = new QVBoxLayout(&win);
        pLayout->addWidget(pLoop);
        pLayout->addWidget(pPlay);
        QObject::connect(pLoop, &QCheckBox::toggled, [this]() { ++nToggles; });
        QObject::connect(pPlay, &QPushButton::clicked, [this]() { ++nClicks; });
        win.show();
        QApplication::setActiveWindow(&win);
        EXPECT_TRUE(QTest::qWaitForWindowActive(&win));
    }
};

// A key press as the window system delivers it: shortcuts first, then the
// widget with the focus.
void press(QWidget* pFocus, int nKey, Qt::KeyboardModifiers mods, const QString& sText, bool bRepeat, quint32 nScanCode,
           ulong nTime)
{
    if (qt_sendShortcutOverrideEvent(pFocus, nTime, nKey, mods, sText, bRepeat, 1))
        return;
    QKeyEvent e(QEvent::KeyPress, nKey, mods, nScanCode, 0, 0, sText, bRepeat);
    e.setTimestamp(nTime);
    QApplication::sendEvent(pFocus, &e);
}

void release(QWidget* pFocus, int nKey, Qt::KeyboardModifiers mods, const QString& sText, bool bRepeat,
             quint32 nScanCode, ulong nTime)
{
    QKeyEvent e(QEvent::KeyRelease, nKey, mods, nScanCode, 0, 0, sText, bRepeat);
    e.setTimestamp(nTime);
    QApplication::sendEvent(pFocus, &e);
}

} // namespace

TEST(HeldKeys, AButtonsLetterHeldClicksItOnce)
{
    CHeldKeyRule rule(nullptr);
    CWindow w;
    QWidget* pFocus = &w.win;
    ulong t = 1000;
    press(pFocus, Qt::Key_L, Qt::AltModifier, QStringLiteral("l"), false, 0, t);
    // The repeats that Qt marks as such.
    for (int i = 0; i < REPEATS; ++i) {
        QTest::qWait(REPEAT_MS);
        press(pFocus, Qt::Key_L, Qt::AltModifier, QStringLiteral("l"), true, 0, t += REPEAT_MS);
    }
    QTest::qWait(REPEAT_MS);
    release(pFocus, Qt::Key_L, Qt::AltModifier, QStringLiteral("l"), false, 0, t += REPEAT_MS);
    EXPECT_TRUE(QTest::qWaitFor([&w]() { return w.nToggles > 0; }));
    QTest::qWait(REPEAT_MS); // a click that a late repeat set off
    EXPECT_EQ(1, w.nToggles) << "the loop turned on and off while its letter was held";
    EXPECT_TRUE(w.pLoop->isChecked());
}

TEST(HeldKeys, SpaceHeldOnAFocusedButtonClicksItOnce)
{
    CHeldKeyRule rule(nullptr);
    for (const bool bMarked : {true, false}) {
        SCOPED_TRACE(bMarked ? "repeats marked" : "repeats unmarked (a release and a press of one time stamp)");
        CWindow w;
        w.pPlay->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(w.pPlay->hasFocus());
        const quint32 nScan = 65; // X's Space
        ulong t = 1000;
        press(w.pPlay, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "), false, nScan, t);
        for (int i = 0; i < REPEATS; ++i) {
            t += 40;
            release(w.pPlay, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "), bMarked, nScan, t);
            press(w.pPlay, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "), bMarked, nScan, t);
            QTest::qWait(10);
        }
        release(w.pPlay, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "), false, nScan, t + 40);
        QTest::qWait(REPEAT_MS);
        EXPECT_EQ(1, w.nClicks) << "a held Space clicked the focused button again";
    }
}
