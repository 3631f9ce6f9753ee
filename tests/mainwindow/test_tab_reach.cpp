// Tab and Shift+Tab reach every control of the window and of its shown
// panels, in German and English, in the default window and on a laptop's
// 1366 x 768 screen (where the tool bars fold: their overflow's button is
// the stop then). The controls are what the mouse can use: each one that
// shows anywhere the mouse goes, also in a strip that shows only while the
// mouse is over its panel. A folded section is reached through its header.
// While the keys walk the chains, Return and Space on a stop never record
// or play, and every stop shows that it has the focus.

#include "LanguageGuiTest.h"

#include "ActionWidget.h"
#include "FocusHome.h"
#include "GlobalConst.h"
#include "Gui.h"
#include "GuiTest.h"
#include "NoteControlWidget.h"
#include "NoteWidget.h"
#include "TabChain.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDockWidget>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QSettings>
#include <QTabBar>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include <map>
#include <set>
#include <vector>

namespace {

// What the mouse uses: edit controls, lists, buttons, check boxes, sliders.
// A part of another control (a spin box's line, a list's scroll bar) and
// the window's furniture (a panel's title buttons, its tabs, the menu bar)
// are no controls of their own.
bool isControl(const QWidget* p)
{
    const bool bKind = qobject_cast<const QAbstractSpinBox*>(p) || qobject_cast<const QLineEdit*>(p) ||
                       qobject_cast<const QComboBox*>(p) || qobject_cast<const QAbstractButton*>(p) ||
                       (qobject_cast<const QAbstractSlider*>(p) && !qobject_cast<const QScrollBar*>(p)) ||
                       qobject_cast<const QAbstractItemView*>(p);
    if (!bKind)
        return false;
    for (const QWidget* pUp = p->parentWidget(); pUp && !pUp->isWindow(); pUp = pUp->parentWidget())
        if (qobject_cast<const QAbstractSpinBox*>(pUp) || qobject_cast<const QComboBox*>(pUp) ||
            qobject_cast<const QAbstractItemView*>(pUp) || qobject_cast<const QTabBar*>(pUp) ||
            qobject_cast<const QMenuBar*>(pUp))
            return false;
    if (qobject_cast<const QDockWidget*>(p->parentWidget()))
        return false;
    // A tool bar's command button: its command has a menu entry or a key,
    // and a focused Record or Play button would take Space or Return.
    const auto* pTool = qobject_cast<const QToolButton*>(p);
    return !(pTool && pTool->defaultAction() && qobject_cast<const QToolBar*>(p->parentWidget()));
}

// The control's name for a failure: its class, object name and text, or
// the text of the label that names it.
std::string describe(const QWidget* p)
{
    QString s = QString::fromLatin1(p->metaObject()->className());
    if (!p->objectName().isEmpty())
        s += " \"" + p->objectName() + "\"";
    QString sText;
    if (const auto* pButton = qobject_cast<const QAbstractButton*>(p))
        sText = pButton->text();
    for (const QLabel* pLabel : p->window()->findChildren<QLabel*>())
        if (sText.isEmpty() && pLabel->buddy() == p)
            sText = pLabel->text();
    if (sText.isEmpty())
        sText = p->toolTip().section('\n', 0, 0);
    s += " [" + sText + "] in ";
    const QWidget* pPanel = p->parentWidget();
    while (pPanel && !qobject_cast<const QDockWidget*>(pPanel) && !pPanel->isWindow())
        pPanel = pPanel->parentWidget();
    s += pPanel ? (pPanel->objectName().isEmpty() ? pPanel->metaObject()->className() : pPanel->objectName())
                : QStringLiteral("?");
    // The named part of it that holds the control (the staff head, ...).
    for (const QWidget* pUp = p->parentWidget(); pUp && pUp != pPanel; pUp = pUp->parentWidget())
        if (!pUp->objectName().isEmpty() && !pUp->objectName().startsWith(QLatin1String("qt_"))) {
            s += " / " + pUp->objectName();
            break;
        }
    return s.toStdString();
}

class TabReachTest : public MusicFontLanguageTest
{
protected:
    QWidget* home() const { return m_pGui->m_pActionWidget; }
    QWidget* focus() const { return QApplication::focusWidget(); }

    // The window and its floating panels, where the mouse goes.
    std::vector<QWidget*> tops() const
    {
        std::vector<QWidget*> v{w()};
        for (QDockWidget* pDock : w()->findChildren<QDockWidget*>())
            if (pDock->isVisible() && pDock->isFloating())
                v.push_back(pDock);
        return v;
    }
    // The mouse over every shown part of every window of ours: each strip
    // that the mouse shows over its panel shows once. Every control that
    // shows then, enabled, counts.
    std::set<QWidget*> controlsTheMouseReaches()
    {
        // A hover may delete a widget (a tip, a rebuilt item): guarded.
        std::vector<QPointer<QWidget>> candidates;
        for (QWidget* pTop : tops())
            for (QWidget* p : pTop->findChildren<QWidget*>())
                if (isControl(p) && p->window() == pTop)
                    candidates.emplace_back(p);
        std::set<QWidget*> controls;
        const auto collectShown = [&] {
            for (const QPointer<QWidget>& p : candidates)
                if (p && p->isVisible() && p->isEnabled() && !p->rect().isEmpty() && !isTabbedAway(p))
                    controls.insert(p);
        };
        collectShown();
        for (QWidget* pTop : tops()) {
            std::vector<QPointer<QWidget>> shown;
            for (QWidget* p : pTop->findChildren<QWidget*>())
                if (p->isVisible() && !p->isWindow() && p->window() == pTop)
                    shown.emplace_back(p);
            for (const QPointer<QWidget>& p : shown)
                if (p && p->isVisible()) {
                    QTest::mouseMove(pTop->windowHandle(), p->mapTo(pTop, p->rect().center()));
                    collectShown();
                }
        }
        std::set<QWidget*> live;
        for (const QPointer<QWidget>& p : candidates)
            if (p && controls.count(p))
                live.insert(p);
        return live;
    }
    // A step of every panel's timer, which hides a strip that the mouse
    // left. The real timers run too, whenever the machine lets them: a
    // loaded one stretches the walk over many of their steps.
    void stepPanelTimers()
    {
        for (QWidget* pTop : tops())
            for (QWidget* p : pTop->findChildren<QWidget*>())
                if (p->metaObject()->indexOfSlot("on_timer()") >= 0)
                    QMetaObject::invokeMethod(p, "on_timer");
    }
    // The mouse over the practice view, the strips hidden as their panels'
    // timers hide them, the focus home.
    void restAtHome()
    {
        settle(); // a floating panel's activation still on its way
        w()->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w()));
        const QPoint mid(home()->width() / 2, home()->height() / 2);
        QTest::mouseMove(w()->windowHandle(), home()->mapTo(w(), mid));
        QTest::mouseClick(w()->windowHandle(), Qt::LeftButton, Qt::NoModifier, home()->mapTo(w(), mid));
        settle();
        stepPanelTimers();
        settle();
        ASSERT_TRUE(w()->isActiveWindow());
        ASSERT_EQ(home(), focus());
    }
    // Return and Space on the stop belong to it: a box confirms, a check
    // box toggles (twice: it stays), a list opens (Escape closes it). A
    // button is left alone: its command opens a dialog or a panel.
    void pressKeysOn(QWidget* pStop)
    {
        if (pStop == home() || (qobject_cast<const QAbstractButton*>(pStop) && !qobject_cast<const QCheckBox*>(pStop)))
            return;
        for (Qt::Key nKey : {Qt::Key_Return, Qt::Key_Space, Qt::Key_Space}) {
            QTest::keyClick(pStop->window()->windowHandle(), nKey);
            if (QApplication::activePopupWidget())
                QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Escape);
            EXPECT_EQ(CKernel::SOUND_OFF, k().getSoundState()) << "key " << nKey << " on " << describe(pStop);
            k().setSoundState(CKernel::SOUND_OFF);
            if (focus() != pStop)
                pStop->setFocus(Qt::TabFocusReason); // as the walk left it
        }
    }
    // With --screenshots, the window as Tab shows the staff head's strip
    // with its first control and the tool bars' overflow button focused.
    void shoot(QWidget* pStop, bool bForward)
    {
        const bool bStaffHead = pStop == m_pGui->m_pNoteWidget->getControl()->moreButton();
        if (!screenshotsEnabled() || !bForward || pStop->window() != w() ||
            !(bStaffHead || pStop->objectName() == QLatin1String("qt_toolbar_ext_button")))
            return;
        settle();
        saveScreenshot(w()->grab().toImage(), QStringLiteral("tab_reach_%1_%2x%3_%4")
                                                  .arg(bStaffHead ? "staffhead" : "overflow")
                                                  .arg(w()->width())
                                                  .arg(w()->height())
                                                  .arg(GetParam()));
    }
    // The focus widgets that Tab (or Shift+Tab) passes in the window or
    // panel pTop: from home, or in a floating panel from none, until the
    // focus is back where it started or goes round.
    std::vector<QWidget*> walk(QWidget* pTop, bool bForward)
    {
        if (pTop != w()) {
            settle();
            pTop->activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(pTop));
            settle();
            if (QWidget* p = pTop->focusWidget())
                p->clearFocus();
        }
        std::vector<QWidget*> seen;
        // Tab at home is the mouse mode's key: the walk steps back into
        // the chain first, then goes round it.
        if (bForward && pTop == w())
            QTest::keyClick(pTop->windowHandle(), Qt::Key_Backtab, Qt::ShiftModifier);
        if (bForward && pTop == w() && focus() != home())
            seen.push_back(focus());
        QPointer<QWidget> pLast; // the stop before, and how it looked then
        QImage lastLook;
        for (int i = 0; i < 400; ++i) {
            QTest::keyClick(pTop->windowHandle(), bForward ? Qt::Key_Tab : Qt::Key_Backtab,
                            bForward ? Qt::NoModifier : Qt::ShiftModifier);
            if (pLast && focus() != pLast) {
                EXPECT_NE(lastLook, renderWidget(pLast)) << "shows no focus: " << describe(pLast);
            }
            QWidget* p = focus();
            if (!p || p == home() || p->window() != pTop || std::find(seen.begin(), seen.end(), p) != seen.end())
                break;
            seen.push_back(p);
            // A strip stays while its control has the focus, however long
            // the user (or the machine) takes.
            stepPanelTimers();
            if (focus() != p) {
                ADD_FAILURE() << "a panel's timer took the focus from " << describe(p);
                break;
            }
            shoot(p, bForward);
            pressKeysOn(p);
            EXPECT_FALSE(p->visibleRegion().isEmpty()) << "a stop that shows nothing: " << describe(p);
            pLast = p;
            lastLook = renderWidget(p);
        }
        return seen;
    }
    // The window at both sizes (its bars fold at the smaller), then each
    // floating panel on its own: Tab stays within the window that has the
    // keys.
    void expectEveryControlReached()
    {
        std::map<QWidget*, std::set<QWidget*>> floating;
        for (const QSize size : {QSize(1060, 600), QSize(1366, 768)}) {
            SCOPED_TRACE(QStringLiteral("%1 x %2").arg(size.width()).arg(size.height()).toStdString());
            w()->resize(size);
            settle();
            std::set<QWidget*> controls;
            for (QWidget* p : controlsTheMouseReaches()) {
                (p->window() == w() ? controls : floating[p->window()]).insert(p);
                // Buttons, check boxes, sliders and plain lists: a click
                // leaves the focus where the singer put it.
                if (CFocusHome::takesKeyboardFocusOnly(p)) {
                    EXPECT_FALSE(p->focusPolicy() & Qt::ClickFocus) << "a click focuses " << describe(p);
                }
            }
            EXPECT_GE(controls.size(), 20u);
            for (const bool bForward : {false, true}) {
                SCOPED_TRACE(bForward ? "Tab" : "Shift+Tab");
                restAtHome();
                for (QWidget* p : missed(controls, walk(w(), bForward)))
                    ADD_FAILURE() << "not reached: " << describe(p);
            }
        }
        for (const auto& [pTop, controls] : floating)
            for (const bool bForward : {false, true}) {
                SCOPED_TRACE(bForward ? "Tab" : "Shift+Tab");
                for (QWidget* p : missed(controls, walk(pTop, bForward)))
                    ADD_FAILURE() << "not reached: " << describe(p);
            }
    }
    // The controls that none of the stops is or holds.
    static std::vector<QWidget*> missed(const std::set<QWidget*>& controls, const std::vector<QWidget*>& stops)
    {
        std::vector<QWidget*> v;
        for (QWidget* p : controls) {
            QWidget* pTarget = p;
            while (pTarget->focusProxy())
                pTarget = pTarget->focusProxy();
            const bool bReached = std::any_of(
                stops.begin(), stops.end(), [&](QWidget* pStop) { return pStop == pTarget || p->isAncestorOf(pStop); });
            if (!bReached)
                v.push_back(p);
        }
        return v;
    }
};

} // namespace

TEST_P(TabReachTest, TabAndShiftTabReachEveryControl)
{
    QSettings().setValue(GLOB_SETT_KEY_DONT_SHOW, QStringList{"SpecImportInfoDlg", "SpecImportSuccessDlg"});
    bool bRecorded = false, bPlayed = false;
    const auto con = QObject::connect(&k(), &CKernel::si_soundStateUpdate, [&](CKernel::SoundState s) {
        bRecorded = bRecorded || s == CKernel::SOUND_RECORD;
        bPlayed = bPlayed || s == CKernel::SOUND_PLAY;
    });
    // A box with the focus shows its text cursor all the time.
    const int nFlash = QApplication::cursorFlashTime();
    QApplication::setCursorFlashTime(0);
    showEveryPanel(QSize(1060, 600));
    // The panels as they come, then each one docked that floated and
    // floating that was docked.
    for (const bool bSwapped : {false, true}) {
        SCOPED_TRACE(bSwapped ? "the panels swapped: floating and docked" : "the panels as they come");
        if (bSwapped) {
            for (QDockWidget* pDock : w()->findChildren<QDockWidget*>())
                if (pDock->isVisible())
                    pDock->setFloating(!pDock->isFloating());
            settle();
        }
        expectEveryControlReached();
    }
    EXPECT_FALSE(bRecorded);
    EXPECT_FALSE(bPlayed);
    QObject::disconnect(con);
    QApplication::setCursorFlashTime(nFlash);
}

INSTANTIATE_TEST_SUITE_P(Languages, TabReachTest, ::testing::Values("de", "en"));
