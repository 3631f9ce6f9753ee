// The octave list folded into the tool bars' overflow of a narrow window,
// in German and English: its label's letter opens the closed overflow and
// puts the focus on the list, the overflow stays open while the list has
// the focus (the bar's other timers still run), and Down and Return stay
// there (nothing records); the list shows again in the bar when the window
// is widened while the overflow is still folding back; and Tab and
// Shift+Tab from the overflow's button go on along the chain while the
// mouse plays.

#include "LanguageGuiTest.h"

#include "ActionWidget.h"
#include "GlobalConst.h"
#include "Gui.h"
#include "GuiFixture.h"
#include "GuiTest.h"
#include "HangLimit.h"
#include "SongRecording.h"

#include <QApplication>
#include <QComboBox>
#include <QKeySequence>
#include <QLabel>
#include <QPropertyAnimation>
#include <QSettings>
#include <QTest>
#include <QTimerEvent>
#include <QToolBar>
#include <QToolButton>

#include <vector>

namespace {

class OverflowKeysTest : public MusicFontLanguageTest
{
protected:
    // A template with a take that a recording would overwrite, in a window
    // so narrow that the octave list lies in the closed overflow.
    void showNarrow()
    {
        QSettings().setValue(GLOB_SETT_KEY_DONT_SHOW, QStringList{"SpecImportInfoDlg", "SpecImportSuccessDlg"});
        showWindow(QSize(1366, 768));
        importTemplate(k(), 1, 1, {0.0, 2.0, 4.0, 6.0});
        doc().getRec()->m_vSongSamples[10].m_bValid = true;
        m_wide = w()->size();
        w()->resize(w()->minimumSizeHint().width(), m_wide.height());
        settle();
        w()->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w()));
        ASSERT_FALSE(w()->m_pCbOct->isVisible()) << "the octave list is folded away";
        ASSERT_TRUE(ext() && ext()->isVisible());
        ASSERT_FALSE(ext()->isChecked());
    }
    QToolButton* ext() const
    {
        return w()->m_pTbOct->findChild<QToolButton*>(QStringLiteral("qt_toolbar_ext_button"),
                                                      Qt::FindDirectChildrenOnly);
    }
    void key(int nKey, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        QTest::keyClick(w()->windowHandle(), Qt::Key(nKey), mods);
    }
    static QString name(const QWidget* p) { return p ? QString(p->metaObject()->className()) : QStringLiteral("none"); }

    QSize m_wide;
};

} // namespace

TEST_P(OverflowKeysTest, TheLabelsLetterReachesTheListInTheClosedOverflow)
{
    showNarrow();
    ASSERT_FALSE(HasFatalFailure());
    QComboBox* pOct = w()->m_pCbOct;
    const QLabel* pLabel = nullptr;
    for (const QLabel* p : w()->m_pTbOct->findChildren<QLabel*>())
        if (p->buddy() == pOct)
            pLabel = p;
    ASSERT_TRUE(pLabel);
    const int nLetter = QKeySequence::mnemonic(pLabel->text())[0] & ~int(Qt::ALT);
    const int nIndex = pOct->currentIndex();
    m_pGui->m_pActionWidget->setFocus(Qt::MouseFocusReason);

    key(nLetter, Qt::AltModifier);
    settle();
    EXPECT_TRUE(pOct->isVisible()) << "the overflow opened";
    ASSERT_EQ(pOct, QApplication::focusWidget())
        << "the focus is on " << name(QApplication::focusWidget()).toStdString();
    if (screenshotsEnabled())
        saveScreenshot(w()->grab().toImage(), QStringLiteral("overflow_by_letter_%1").arg(GetParam()));
    // The mouse, which never was over the bar, leaves it as Qt sees it.
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(w()->m_pTbOct, &leave);
    settle();
    EXPECT_TRUE(pOct->isVisible()) << "the overflow stays open while its list has the focus";
    // The hold keeps the bar's own wait for its popups from folding the
    // rows, and no other timer of the bar from running.
    struct CTimerSeen : QObject
    {
        int nId = 0;
        bool bSeen = false;
        bool eventFilter(QObject*, QEvent* pEvent) override
        {
            bSeen = bSeen || (pEvent->type() == QEvent::Timer && static_cast<QTimerEvent*>(pEvent)->timerId() == nId);
            return false;
        }
    } seen;
    w()->m_pTbOct->installEventFilter(&seen);
    seen.nId = w()->m_pTbOct->startTimer(1);
    EXPECT_TRUE(QTest::qWaitFor([&seen]() { return seen.bSeen; }, HANG_LIMIT_MS))
        << "a timer of the bar never ran while the overflow was held open";
    w()->m_pTbOct->killTimer(seen.nId);
    w()->m_pTbOct->removeEventFilter(&seen);
    EXPECT_TRUE(pOct->isVisible()) << "the overflow stays open while its list has the focus";
    key(Qt::Key_Down);
    settle();
    EXPECT_NE(nIndex, pOct->currentIndex()) << "Down chose the next octave";
    key(Qt::Key_Return);
    settle();
    EXPECT_EQ(CKernel::SOUND_OFF, k().getSoundState()) << "Return recorded or played";
    EXPECT_TRUE(pOct->isVisible()) << "the overflow stays open while its list has the focus";
    EXPECT_EQ(pOct, QApplication::focusWidget())
        << "the focus is on " << name(QApplication::focusWidget()).toStdString();
    k().setSoundState(CKernel::SOUND_OFF);
}

TEST_P(OverflowKeysTest, TheListShowsWhenTheWindowWidensAsTheOverflowFolds)
{
    showNarrow();
    ASSERT_FALSE(HasFatalFailure());
    QComboBox* pOct = w()->m_pCbOct;
    ext()->click();
    ASSERT_TRUE(QTest::qWaitFor([pOct]() { return pOct->isVisible(); }, HANG_LIMIT_MS));
    // The rows fold back as the window's animation runs; the window widens
    // before it ends.
    ext()->click();
    w()->resize(m_wide);
    QToolBar* pBar = w()->m_pTbOct;
    ASSERT_TRUE(
        QTest::qWaitFor([pBar]() { return pBar->findChildren<QPropertyAnimation*>().isEmpty(); }, HANG_LIMIT_MS));
    settle();
    EXPECT_TRUE(pOct->isVisible()) << "the octave list stays hidden in the widened window";
    EXPECT_FALSE(ext()->isVisible()) << "the widened bar still folds something";
}

// The window narrowed until its bars fold and widened to a width where
// some still fold; Tab reaches a bar's overflow button; the mouse plays (the
// strips' controls are disabled then, so a panel with a strip is a stop of
// its own); Return there, then Tab and Shift+Tab: the focus moves on along
// the chain, past the panels whose strips hold no stop.
TEST_P(OverflowKeysTest, TabFromTheOverflowButtonWhileTheMousePlays)
{
    showNarrow();
    ASSERT_FALSE(HasFatalFailure());
    w()->resize(w()->minimumSizeHint().width() + 232, m_wide.height());
    settle();
    std::vector<QToolButton*> exts;
    for (QToolBar* pBar : w()->findChildren<QToolBar*>())
        if (QToolButton* p =
                pBar->findChild<QToolButton*>(QStringLiteral("qt_toolbar_ext_button"), Qt::FindDirectChildrenOnly);
            p && p->isVisible())
            exts.push_back(p);
    ASSERT_FALSE(exts.empty()) << "a bar still folds at " << w()->width();
    for (QToolButton* pExt : exts) {
        SCOPED_TRACE(qPrintable(pExt->parentWidget()->objectName()));
        // Tab at home is the mouse mode's key: Shift+Tab steps into the
        // chain first.
        m_pGui->m_pActionWidget->setFocus(Qt::MouseFocusReason);
        key(Qt::Key_Backtab, Qt::ShiftModifier);
        for (int i = 0; i < 200 && QApplication::focusWidget() != pExt; ++i) {
            key(Qt::Key_Tab);
            settle();
        }
        ASSERT_EQ(pExt, QApplication::focusWidget()) << "Tab does not reach the overflow button; the focus is on "
                                                     << name(QApplication::focusWidget()).toStdString();
        k().setSoundState(CKernel::SOUND_MOUSE);
        w()->resize(w()->minimumSizeHint().width(), m_wide.height());
        settle();
        w()->resize(w()->minimumSizeHint().width() + 232, m_wide.height());
        settle();
        key(Qt::Key_Return);
        settle();
        QWidget* pWas = pExt;
        for (const int nKey : {int(Qt::Key_Tab), int(Qt::Key_Backtab)}) {
            key(nKey, nKey == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);
            settle();
            EXPECT_NE(pWas, QApplication::focusWidget())
                << (nKey == Qt::Key_Tab ? "Tab" : "Shift+Tab") << " stayed on " << name(pWas).toStdString();
            pWas = QApplication::focusWidget();
        }
        EXPECT_EQ(CKernel::SOUND_MOUSE, k().getSoundState()) << "Return or Tab on a control ended the mouse's play";
        k().setSoundState(CKernel::SOUND_OFF);
        settle();
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, OverflowKeysTest, ::testing::Values("de", "en"));
