// The chosen control: the focus stays where the user put it (a click into an
// edit control or onto a picture, Tab, a mnemonic, Escape). Buttons, check
// boxes, sliders and plain lists take it from the keyboard only. Whatever
// else moves it only interrupts: when it comes back, it goes to the control
// the user chose if that still shows and is enabled, otherwise home.

#include "FocusHome.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QDockWidget>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QMouseEvent>
#include <QTimer>
#include <QWindow>

#include "TabChain.h"

void CFocusHome::setChosen(QWidget* pWidget)
{
    m_pChosen = pWidget;
}

bool CFocusHome::isChosenWithin(const QWidget* pWidget) const
{
    // A hover strip stays while the user's control in it holds the focus
    // or gets it back after an interruption (see isStripInUse).
    return m_pChosen && m_pChosen->isEnabled() && (m_pChosen == pWidget || pWidget->isAncestorOf(m_pChosen));
}

bool CFocusHome::isEditControl(const QObject* pObj)
{
    if (qobject_cast<const QAbstractSpinBox*>(pObj) || qobject_cast<const QLineEdit*>(pObj))
        return true;
    const auto* pCombo = qobject_cast<const QComboBox*>(pObj);
    return pCombo && pCombo->isEditable();
}

bool CFocusHome::takesKeyboardFocusOnly(const QObject* pObj)
{
    if (qobject_cast<const QAbstractButton*>(pObj) || qobject_cast<const QAbstractSlider*>(pObj))
        return true;
    if (const auto* pCombo = qobject_cast<const QComboBox*>(pObj))
        return !pCombo->isEditable();
    const auto* pView = qobject_cast<const QAbstractItemView*>(pObj);
    return pView && pView->editTriggers() == QAbstractItemView::NoEditTriggers;
}

bool CFocusHome::isOurs(const QWidget* pWidget) const
{
    const QWidget* pTop = pWidget->window();
    return pTop == m_pWindow || (qobject_cast<const QDockWidget*>(pTop) && pTop->parentWidget() == m_pWindow);
}

QWidget* CFocusHome::chosen() const
{
    QWidget* p = m_pChosen;
    return p && p->isVisible() && p->isEnabled() && isOurs(p) ? p : nullptr;
}

QWidget* CFocusHome::targetIn(const QWidget* pWidget) const
{
    const QWidget* pTop = pWidget->window();
    if (QWidget* p = chosen(); p && p->window() == pTop)
        return p;
    return pTop == m_pWindow ? m_pHome.data() : nullptr;
}

bool CFocusHome::onFocusIn(QWidget* pWidget, int nReason)
{
    const auto r = static_cast<Qt::FocusReason>(nReason);
    // Alt alone, or Alt and a menu's letter: the menu bar holds the focus
    // for a while and gives it back when it leaves. Escape in a menu that a
    // click opened puts it into that keyboard mode too, which the user did
    // not ask for: it ends at once (as the focus leaves the bar), and the
    // keys go where the user left them, as after any menu or popup.
    if (qobject_cast<QMenuBar*>(pWidget) && r == Qt::MenuBarFocusReason) {
        if (!m_bMenuByClick)
            return true;
        giveKeysBack(pWidget);
        return false;
    }
    // Qt moves the focus on in tab order when its widget hides or is
    // disabled, with the reason of a Tab key: only a real one counts. A
    // click that landed on a button still gives the focus to a scrolling
    // panel around it: that click chose nothing.
    const bool bTab = (r == Qt::TabFocusReason || r == Qt::BacktabFocusReason) && m_bTabKey;
    const bool bClick = r == Qt::MouseFocusReason && !m_pPressedKeyOnly;
    // Tab came to a panel whose hover strip hid its controls, or into a
    // strip that showed in part (the staff head's collapsed rows): the
    // strip shows as the mouse shows it, and the step is taken again from
    // where Tab came, so that it lands on the strip's first control (or
    // Shift+Tab on its last) and, nested strips or not, passes none.
    QWidget* pPanel = bTab ? stripPanelOf(pWidget) : nullptr;
    bool bShown = false; // a strip around it too (a keyboard in a panel)
    for (QWidget* p = pPanel; p; p = stripPanelOf(p->parentWidget()))
        bShown = showStrip(p) || bShown;
    if (pPanel && (bShown || pPanel == pWidget)) {
        const bool bForward = r == Qt::TabFocusReason;
        QWidget* pFrom = m_pTabFrom && m_pTabFrom->window() == pWidget->window() ? m_pTabFrom.data() : nullptr;
        QWidget* pNext = pFrom ? tabStopAfter(pFrom, bForward) : tabStopWithin(pPanel, bForward);
        // Its strip holds no stop (its controls are disabled while sound
        // runs): on beyond it. Taken again from where Tab came, the step
        // would lead back to a panel passed so already, and round between
        // the two.
        if (pNext == pPanel || m_tabPassed.contains(pNext))
            pNext = tabStopBeyond(pPanel, bForward);
        if (pNext && pNext != pWidget && !m_tabPassed.contains(pNext)) {
            const bool bOuter = m_tabPassed.isEmpty();
            m_tabPassed << pPanel;
            pNext->setFocus(r);
            if (bOuter)
                m_tabPassed.clear();
            return false;
        }
    }
    if (bClick && pWidget != m_pHome && !isEditControl(pWidget)) {
        // A click on a picture: the keys are the window's again.
        goHome();
        return pWidget == m_pHome;
    }
    if (bTab || r == Qt::ShortcutFocusReason)
        revealInScrollAreas(pWidget);
    if (bTab || bClick || r == Qt::ShortcutFocusReason) {
        setChosen(pWidget == m_pHome ? nullptr : pWidget);
        return true;
    }
    // Back from an interruption, or handed on by Qt: the focus goes where
    // the user put it, or home when that no longer shows.
    if (m_pChosen && !chosen())
        recheckChosen();
    QWidget* pTarget = targetIn(pWidget);
    if (pTarget == pWidget)
        return true;
    if (pTarget)
        pTarget->setFocus(Qt::OtherFocusReason);
    else
        pWidget->clearFocus();
    return false;
}

void CFocusHome::recheckChosen()
{
    // A panel docked or undocked, the window made full screen or narrowed
    // so that its bars fold, hide a control for a while, and a recording
    // disables one: the focus goes home meanwhile and back once the control
    // shows and is enabled again (see the Show and EnabledChange events),
    // unless the user has used the keys at home since.
    QTimer::singleShot(0, this, [this, pWas = m_pChosen]() {
        if (pWas && pWas == m_pChosen && chosen())
            resumeChosen();
    });
}

void CFocusHome::resumeChosen()
{
    QWidget* pChosen = chosen();
    QWidget* pFocus = QApplication::focusWidget();
    if (pChosen && (!pFocus || pFocus == m_pHome || pFocus->window() != pChosen->window()))
        pChosen->setFocus(Qt::OtherFocusReason);
}

void CFocusHome::resumeDisabledChosen()
{
    // A strip stays while its chosen control is enabled (isChosenWithin);
    // while a recording disables the control, the panel shows what is sung
    // instead, and the choice waits.
    if (!m_pChosen || !m_pChosen->isEnabled() || !isOurs(m_pChosen))
        return;
    for (QWidget* p = stripPanelOf(m_pChosen); p; p = stripPanelOf(p->parentWidget()))
        showStrip(p);
    resumeChosen();
}

void CFocusHome::applyFocusRule(QWidget* pWidget)
{
    // Buttons, check boxes, sliders and plain lists take the focus from
    // the keyboard only: a click on them leaves it where it was.
    if (takesKeyboardFocusOnly(pWidget) && (pWidget->focusPolicy() & Qt::ClickFocus)) {
        pWidget->setFocusPolicy(Qt::TabFocus);
        return;
    }
    // Every control is reached by Tab: so are a folded section's header
    // and the tool bars' overflow button, which Qt leaves out, and a panel
    // with a hover strip, which hands Tab on into its strip (see
    // onFocusIn).
    if (pWidget->focusPolicy() == Qt::NoFocus &&
        ((takesKeyboardFocusOnly(pWidget) && !isFramePart(pWidget)) || hasStrip(pWidget)))
        pWidget->setFocusPolicy(Qt::TabFocus);
}

void CFocusHome::onWindowPress(QObject* pObj, const QMouseEvent* pPress)
{
    auto* pWindow = qobject_cast<QWindow*>(pObj);
    if (!pWindow)
        return;
    restoreClickFocus();
    m_pPressedKeyOnly = nullptr;
    const bool bLeft = pPress->button() == Qt::LeftButton;
    for (QWidget* pTop : QApplication::topLevelWidgets()) {
        if (pTop->windowHandle() != pWindow || !isOurs(pTop))
            continue;
        // A strip that the pointer's arrival has not shown yet takes the
        // press all the same. A control that shows under the press already
        // (the staff head's rows before its strip opens) keeps it: the
        // strip's layout would move another control under the pointer.
        if (!isControlAt(pTop, pPress->pos()))
            showStripsUnder(pTop, pPress->pos());
        for (QWidget* p = pTop->childAt(pPress->pos()); p && p != pTop; p = p->parentWidget()) {
            if (takesKeyboardFocusOnly(p))
                m_pPressedKeyOnly = p;
            // Qt gives the focus on a press of any button; another than the
            // left one scrolls or zooms the view or opens a context menu,
            // which chooses nothing. An edit control takes it all the same.
            if (!bLeft && !isEditControl(p) && (p->focusPolicy() & Qt::ClickFocus)) {
                m_vHeldClickFocus.emplace_back(p, int(p->focusPolicy()));
                p->setFocusPolicy(Qt::FocusPolicy(p->focusPolicy() & ~Qt::ClickFocus));
            }
        }
    }
    if (!m_vHeldClickFocus.empty())
        QTimer::singleShot(0, this, [this]() { restoreClickFocus(); });
}

bool CFocusHome::isControlAt(QWidget* pTop, const QPoint& pos)
{
    for (QWidget* p = pTop->childAt(pos); p && p != pTop; p = p->parentWidget())
        if (isEditControl(p) || takesKeyboardFocusOnly(p))
            return true;
    return false;
}

void CFocusHome::restoreClickFocus()
{
    for (const auto& [pWidget, nPolicy] : m_vHeldClickFocus)
        if (pWidget)
            pWidget->setFocusPolicy(Qt::FocusPolicy(nPolicy));
    m_vHeldClickFocus.clear();
}

void CFocusHome::onShow(QWidget* pWidget)
{
    // A panel polished before it was the window's.
    if (isOurs(pWidget))
        applyFocusRule(pWidget);
    if (m_pChosen && (pWidget == m_pChosen || pWidget->isAncestorOf(m_pChosen)))
        QTimer::singleShot(0, this, [this]() { resumeChosen(); });
}
