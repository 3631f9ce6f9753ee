// The controls of the panels' hover strips are in reach as soon as the
// strip shows, by the mouse and by the keys, in German and English: a press
// that lands on a hidden strip (the pointer jumped there, and Qt tells the
// panel of the mouse's entering only with the press) reaches the control
// under it; every label's and button's letter reaches its control while its
// strip hides, a letter that texts share moves on from one to the next, and
// a letter reaches its control in a floating panel, which takes the next
// digit. A click at home ends the user's choice of a control even while
// home has the focus already.

#include "LanguageGuiTest.h"

#include "ActionWidget.h"
#include "GlobalConst.h"
#include "Gui.h"
#include "GuiTest.h"
#include "HangLimit.h"
#include "LetterTexts.h"
#include "NoteControlWidget.h"
#include "NoteWidget.h"
#include "PitchWidget.h"
#include "SongRecording.h"
#include "StripForKeys.h"

#include <QAction>
#include <QApplication>
#include <QDockWidget>
#include <QKeySequence>
#include <QLabel>
#include <QMenuBar>
#include <QSettings>
#include <QSpinBox>
#include <QTest>

#include <map>
#include <vector>

namespace {

class StripReachTest : public MusicFontLanguageTest
{
protected:
    // A template with a take that a recording would overwrite; the pitch
    // meter and the staff head with their strips hidden.
    void showTake(const QSize& size = QSize(1366, 768))
    {
        QSettings().setValue(GLOB_SETT_KEY_DONT_SHOW, QStringList{"SpecImportInfoDlg", "SpecImportSuccessDlg"});
        showWindow(size);
        importTemplate(k(), 1, 1, {0.0, 2.0, 4.0, 6.0});
        doc().getRec()->m_vSongSamples[10].m_bValid = true;
        w()->m_pActShowPitch->setChecked(true);
        settle();
        w()->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w()));
    }
    QWidget* home() const { return m_pGui->m_pActionWidget; }
    static QWidget* focus() { return QApplication::focusWidget(); }
    QSpinBox* tolBox() const { return m_pGui->m_pPitchWidget->getControl()->tolSpinBox(); }
    static QString name(const QWidget* p) { return p ? QString(p->metaObject()->className()) : QStringLiteral("none"); }
    void key(int nKey, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        QTest::keyClick(w()->windowHandle(), Qt::Key(nKey), mods);
        settle();
    }
    // A click through the window where the widget shows.
    void click(QWidget* pWidget)
    {
        settle();
        const QPoint pos = pWidget->mapTo(w(), pWidget->visibleRegion().boundingRect().center());
        QTest::mouseClick(w()->windowHandle(), Qt::LeftButton, Qt::NoModifier, pos);
        settle();
    }
    // Every panel of ours with a hover strip.
    std::vector<QWidget*> stripPanels() const
    {
        std::vector<QWidget*> v;
        for (QWidget* p : w()->findChildren<QWidget*>())
            if (dynamic_cast<IStripForKeys*>(p))
                v.push_back(p);
        return v;
    }
    // The focus home and the mouse gone from every panel: each strip hides.
    void hideStrips()
    {
        click(home());
        for (QWidget* p : stripPanels())
            if (p->isVisible())
                mouseLeave(p);
        settle();
    }
};

} // namespace

// The mouse rests over the box while the strip hides (the panel saw it
// leave, as when a window covered it), and a press comes without a move.
TEST_P(StripReachTest, APressOnAHiddenStripReachesTheControlUnderIt)
{
    showTake();
    ASSERT_FALSE(HasFatalFailure());
    QWidget* pMeter = m_pGui->m_pPitchWidget;
    mouseEnter(pMeter, QPoint(5, 5));
    settle();
    ASSERT_TRUE(tolBox()->isVisible());
    const QPoint pos = tolBox()->mapTo(w(), tolBox()->rect().center());
    QTest::mouseMove(w()->windowHandle(), pos);
    settle();
    const QWidget* pAt = w()->childAt(pos);
    ASSERT_TRUE(pAt == tolBox() || tolBox()->isAncestorOf(pAt)) << "the mouse is not over the box";
    key(Qt::Key_Escape);
    mouseLeave(pMeter);
    settle();
    ASSERT_FALSE(tolBox()->isVisible()) << "the meter's strip stays shown";
    ASSERT_EQ(home(), focus());

    QTest::mousePress(w()->windowHandle(), Qt::LeftButton, Qt::NoModifier, pos);
    settle();
    EXPECT_TRUE(tolBox()->isVisible());
    EXPECT_EQ(tolBox(), focus()) << "the press went to " << name(focus()).toStdString();
    QTest::mouseRelease(w()->windowHandle(), Qt::LeftButton, Qt::NoModifier, pos);
    settle();
    key(Qt::Key_Return);
    EXPECT_EQ(CKernel::SOUND_OFF, k().getSoundState()) << "Return recorded over the take";
    k().setSoundState(CKernel::SOUND_OFF);
}

// Each text of a hidden strip, a button as well as a label: its letter
// shows the strip and reaches the control, the next text first if the
// letter is shared, and never the same text twice in a row.
TEST_P(StripReachTest, EveryLetterOfAHiddenStripReachesItsControl)
{
    showTake();
    ASSERT_FALSE(HasFatalFailure());
    std::map<int, int> shared; // letter -> texts of the window that carry it
    std::vector<QWidget*> texts;
    for (QWidget* p : w()->findChildren<QWidget*>())
        if (const int n = letterOf(p)) {
            ++shared[n];
            for (QWidget* pUp = p->parentWidget(); pUp; pUp = pUp->parentWidget())
                if (dynamic_cast<IStripForKeys*>(pUp) && pUp->isVisible()) {
                    texts.push_back(p);
                    break;
                }
        }
    for (const QAction* pAct : w()->menuBar()->actions())
        shared.erase(QKeySequence::mnemonic(pAct->text())[0] & ~int(Qt::ALT)); // the menu bar's
    int nChecked = 0;
    for (QWidget* pText : texts) {
        const int n = letterOf(pText);
        QWidget* pControl = controlOf(pText);
        if (!shared.count(n) || !pControl->isEnabled())
            continue;
        SCOPED_TRACE(QKeySequence(n).toString().toStdString() + " for " + name(pControl).toStdString());
        hideStrips();
        ++nChecked;
        bool bReached = false;
        for (int i = 0; i < shared[n] && !bReached; ++i) {
            QWidget* pBefore = focus();
            key(n, Qt::AltModifier);
            bReached = focus() == pControl;
            EXPECT_TRUE(shared[n] == 1 || focus() != pBefore) << "the letter stays on " << name(focus()).toStdString();
        }
        EXPECT_TRUE(bReached) << "the focus is on " << name(focus()).toStdString();
        EXPECT_TRUE(pText->isVisible());
    }
    EXPECT_GE(nChecked, 3) << "too few texts in the strips";
    key(Qt::Key_Escape);
}

TEST_P(StripReachTest, ALetterReachesItsControlInAFloatingPanel)
{
    showTake();
    ASSERT_FALSE(HasFatalFailure());
    m_pGui->m_pDockPitch->setFloating(true);
    settle();
    w()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w()));
    hideStrips();
    ASSERT_EQ(home(), focus());
    int nLetter = 0, nShared = 0;
    for (QLabel* p : m_pGui->m_pDockPitch->findChildren<QLabel*>())
        if (p->buddy() && controlOf(p) == tolBox())
            nLetter = letterOf(p);
    ASSERT_NE(0, nLetter);
    for (QWidget* p : w()->findChildren<QWidget*>())
        nShared += letterOf(p) == nLetter;
    for (int i = 0; i < nShared && focus() != tolBox(); ++i) {
        QTest::keyClick(QGuiApplication::focusWindow(), Qt::Key(nLetter), Qt::AltModifier);
        settle();
    }
    ASSERT_TRUE(QTest::qWaitFor([this] { return focus() == tolBox(); }, HANG_LIMIT_MS))
        << "the focus is on " << name(focus()).toStdString();
    ASSERT_TRUE(QTest::qWaitForWindowActive(m_pGui->m_pDockPitch));
    const QString sBefore = tolBox()->text();
    tolBox()->selectAll();
    QTest::keyClick(QGuiApplication::focusWindow(), '7');
    settle();
    EXPECT_NE(sBefore, tolBox()->text()) << "the digit did not reach the box";
    m_pGui->m_pDockPitch->setFloating(false);
    settle();
}

TEST_P(StripReachTest, AClickAtHomeEndsTheChoiceWhileHomeHasTheFocus)
{
    showTake();
    ASSERT_FALSE(HasFatalFailure());
    NoteWidget* pHead = m_pGui->m_pNoteWidget;
    QSpinBox* pNum = pHead->getControl()->timeNumSpin();
    mouseEnter(pHead, QPoint(5, 5));
    settle();
    ASSERT_TRUE(pNum->isVisible());
    click(pNum);
    ASSERT_EQ(pNum, focus());
    key(Qt::Key_G, Qt::ControlModifier); // the staff head hides
    ASSERT_FALSE(pNum->isVisible());
    ASSERT_EQ(home(), focus());
    click(home());
    w()->m_pActShowScoreSign->trigger(); // shown again from the menu: no key at home
    settle();
    mouseEnter(pHead, QPoint(5, 5));
    settle();
    EXPECT_EQ(home(), focus()) << "the focus is on " << name(focus()).toStdString();
    key(Qt::Key_Space);
    EXPECT_EQ(CKernel::SOUND_PLAY, k().getSoundState()) << "Space did not play";
    k().setSoundState(CKernel::SOUND_OFF);
}

INSTANTIATE_TEST_SUITE_P(Languages, StripReachTest, ::testing::Values("de", "en"));
