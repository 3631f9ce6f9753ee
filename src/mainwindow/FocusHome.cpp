#include "FocusHome.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDockWidget>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QMouseEvent>
#include <QShortcutEvent>
#include <QTimer>
#include <QToolBar>
#include <QWindow>

#include "LetterReach.h"
#include "TabChain.h"
#include "WidgetTools.h"

CFocusHome::CFocusHome(QMainWindow* pWindow, QWidget* pHome)
    : QObject(pWindow)
    , m_pWindow(pWindow)
    , m_pHome(pHome)
{
    qApp->installEventFilter(this);
    goHome();
}

CFocusHome::~CFocusHome()
{
    qApp->removeEventFilter(this);
}

void CFocusHome::setChosen(QWidget* pWidget)
{
    m_pChosen = pWidget;
}

void CFocusHome::goHome()
{
    setChosen(nullptr);
    if (m_pHome)
        m_pHome->setFocus(Qt::OtherFocusReason);
}

bool CFocusHome::isAtHome() const
{
    // Home is the practice view in the window, and a floating panel's picture
    // (where none of its controls has the focus), unless the chosen control
    // lies in that window and is about to take the focus back.
    const QWidget* pFocus = QApplication::focusWidget();
    const QWidget* pTop = pFocus ? pFocus->window() : QApplication::activeWindow();
    if (!m_pHome || !pTop || !isOurs(pTop))
        return false;
    if (const QWidget* pChosen = chosen(); pChosen && pChosen->window() == pTop)
        return false;
    if (pTop == m_pWindow)
        return pFocus == m_pHome;
    return !pFocus || !(isEditControl(pFocus) || takesKeyboardFocusOnly(pFocus));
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

bool CFocusHome::showMnemonicStrip(int nKey)
{
    QWidget* pControl = nextLetterControl(m_pWindow, nKey);
    if (!pControl)
        return false;
    // In a floating panel while the main window is active (or the other way
    // round), the control's window takes the keys, as a click into it would
    // give them: the control is the user's choice when it turns active.
    setChosen(pControl);
    pControl->setFocus(Qt::ShortcutFocusReason);
    if (pControl->window() != QApplication::activeWindow())
        pControl->window()->activateWindow();
    return true;
}

bool CFocusHome::onFocusIn(QWidget* pWidget, int nReason)
{
    const auto r = static_cast<Qt::FocusReason>(nReason);
    // Alt alone: the menu bar holds the focus for a while and gives it back
    // when it leaves.
    if (qobject_cast<QMenuBar*>(pWidget))
        return true;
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
    // so that its bars fold, hide a control for a while: the focus goes
    // home meanwhile and back once the control shows again (see the Show
    // event), unless the user has used the keys at home since. One that is
    // disabled is given up.
    QTimer::singleShot(0, this, [this, pWas = m_pChosen]() {
        if (!pWas || pWas != m_pChosen)
            return;
        if (chosen())
            resumeChosen();
        else if (!pWas->isEnabled())
            setChosen(nullptr);
    });
}

void CFocusHome::resumeChosen()
{
    QWidget* pChosen = chosen();
    QWidget* pFocus = QApplication::focusWidget();
    if (pChosen && (!pFocus || pFocus == m_pHome || pFocus->window() != pChosen->window()))
        pChosen->setFocus(Qt::OtherFocusReason);
}

void CFocusHome::onActivated(QWidget* pWindow, bool bWasActive, const QPointer<QWidget>& pWasActive,
                             const QPointer<QWidget>& pOpener)
{
    if (QApplication::activeModalWidget() || QApplication::activePopupWidget())
        return;
    QWidget* pActive = QApplication::activeWindow();
    // The window of ours that had the activation went away (a dialog closed,
    // a floating panel docked): the user worked in it, and the window that
    // opened the dialog (a floating panel), or else the main window, takes
    // the activation over, also from the main window that the window manager
    // chose in the dialog's place. A window that is still there lost it to
    // another program, which keeps it.
    const bool bGone = bWasActive && (!pWasActive || !pWasActive->isVisible() || !pWasActive->isWindow());
    if (bGone && pWindow == m_pWindow && m_pWindow->isVisible() && (!pActive || pActive == m_pWindow)) {
        QWidget* pTo =
            pOpener && pOpener->isVisible() && pOpener->isWindow() && isOurs(pOpener) ? pOpener.data() : m_pWindow;
        if (pActive != pTo) {
            pTo->activateWindow();
            return; // its activation comes back here
        }
    }
    // Qt gives an active window the focus it had; one that had none (after
    // a dialog whose answer rebuilt the view, a dock docked again) would take
    // no keys at all.
    if (pActive != pWindow || QApplication::focusWidget())
        return;
    if (QWidget* pTarget = targetIn(pWindow))
        pTarget->setFocus(Qt::OtherFocusReason);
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

bool CFocusHome::onTabKey(QWidget* pWidget, const QKeyEvent* pKey)
{
    // Tab and Shift+Tab step through the stops of the window (or floating
    // panel) that has the keys, and never into another one.
    if ((pKey->modifiers() & ~Qt::ShiftModifier) != Qt::NoModifier || !pWidget || !isOurs(pWidget) ||
        QApplication::activePopupWidget() || qobject_cast<QMenuBar*>(pWidget))
        return false;
    QWidget* pFrom = QApplication::focusWidget();
    if (pFrom ? pFrom != pWidget : !pWidget->isWindow())
        return false;
    const bool bForward = pKey->key() == Qt::Key_Tab && pKey->modifiers() == Qt::NoModifier;
    QWidget* pNext = tabStopAfter(pFrom ? pFrom : pWidget, bForward);
    if (!pNext)
        return false;
    m_pTabFrom = pFrom ? pFrom : pWidget;
    pNext->setFocus(bForward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    m_pTabFrom = nullptr;
    return true;
}

bool CFocusHome::onShortcutOverride(QObject* pObj, QKeyEvent* pKey)
{

    m_bSwallowShortcut = false;
    if ((pKey->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
        return false;
    const int nKey = pKey->key();
    const bool bPlayKey = nKey == Qt::Key_Return || nKey == Qt::Key_Enter || nKey == Qt::Key_Space;
    if (!bPlayKey && nKey != Qt::Key_Escape) {
        // The window's other single keys (Home rewinds, ...) too belong to
        // a control that takes keys, when it gets them. Tab steps on along
        // the chain from wherever it stands but home, also in a floating
        // panel that has no focus yet.
        auto* pControl = qobject_cast<QWidget*>(pObj);
        QWidget* pFocus = QApplication::focusWidget();
        if (nKey == Qt::Key_Tab && pControl && pControl != m_pHome && isOurs(pControl) &&
            (pControl == pFocus || (!pFocus && pControl->isWindow() && pControl != m_pWindow))) {
            pKey->accept();
            return true;
        }
        if ((nKey >= Qt::Key_F1 && nKey <= Qt::Key_F35) || !pControl || pControl == m_pHome || !isOurs(pControl) ||
            !(isEditControl(pControl) || takesKeyboardFocusOnly(pControl)))
            return false;
        pKey->accept();
        return true;
    }
    QWidget* pFocus = QApplication::focusWidget();
    // An open popup or the menu bar's keyboard mode takes the key for
    // itself: Escape closes it and nothing else. An open list chooses its
    // item on this very event, in its own filter, which must still see it.
    if (QApplication::activePopupWidget() || qobject_cast<QMenuBar*>(pFocus)) {
        pKey->accept();
        m_bSwallowShortcut = true;
        return false;
    }
    if (bPlayKey) {
        if (isAtHome())
            return false;
        // The control takes the key, or nothing does.
        pKey->accept();
        m_bSwallowShortcut = true;
        return true;
    }
    // Escape leaves a control for home, and goes on to the window's
    // command all the same. An Escape that goes to another window (a
    // dialog, a message box that has not taken the focus yet) is that
    // window's: it closes it, and the control keeps its choice.
    auto* pWidget = qobject_cast<QWidget*>(pObj);
    if (pWidget && pFocus && pFocus != m_pHome && isOurs(pFocus) && pWidget->window() == pFocus->window()) {
        if (pFocus->window() == m_pWindow) {
            goHome();
        } else {
            setChosen(nullptr);
            pFocus->clearFocus();
        }
    }
    return false;
}

bool CFocusHome::onKeyPress(QObject* pObj, const QKeyEvent* pKey)
{
    const int nKey = pKey->key();
    m_bTabKey = nKey == Qt::Key_Tab || nKey == Qt::Key_Backtab;
    auto* pWidget = qobject_cast<QWidget*>(pObj);
    if (m_bTabKey && onTabKey(pWidget, pKey))
        return true;
    // Alt and a letter that no shown label took: a label of a hidden
    // strip shows its strip and hands the focus to its control.
    return pKey->modifiers() == Qt::AltModifier && nKey >= Qt::Key_0 && nKey <= Qt::Key_Z && pWidget &&
           (pWidget == QApplication::focusWidget() || (!QApplication::focusWidget() && pWidget->isWindow())) &&
           isOurs(pWidget) && !QApplication::activePopupWidget() && showMnemonicStrip(nKey);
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

void CFocusHome::onFocusGone(QWidget* pTop)
{
    QWidget* pActive = QApplication::activeWindow();
    lookAgain(pTop, pActive != nullptr, pActive);
}

void CFocusHome::lookAgain(QWidget* pTop, bool bWasActive, QWidget* pWasActive, const QPointer<QWidget>& pOpener)
{
    // Once Qt has done its part, knowing which window of ours had the
    // activation now.
    QTimer::singleShot(
        0, this,
        [this, pTop = QPointer<QWidget>(pTop), bWasActive, pWasActive = QPointer<QWidget>(pWasActive), pOpener]() {
            if (pTop)
                onActivated(pTop, bWasActive, pWasActive, pOpener);
        });
}

void CFocusHome::noteInput(const QWidget* pWidget)
{
    if (!pWidget)
        return;
    m_pInputWindow = pWidget->window();
}

void CFocusHome::onDialogShown(QDialog* pDialog)
{
    if (QWidget* pActive = QApplication::activeWindow(); pActive && pActive != pDialog)
        m_vOpeners.emplace_back(pDialog, pActive);
}

void CFocusHome::onDialogHidden(QDialog* pDialog)
{
    QPointer<QWidget> pOpener;
    for (auto it = m_vOpeners.begin(); it != m_vOpeners.end();) {
        if (it->first == pDialog)
            pOpener = it->second;
        it = !it->first || it->first == pDialog ? m_vOpeners.erase(it) : it + 1;
    }
    // The user's key or click answered the dialog (or a box over it that
    // closed before it): it was the user's window, though on a loaded machine
    // the window manager may not have told Qt yet that it was active. The
    // user goes on in the window beneath it.
    QWidget* pActive = QApplication::activeWindow();
    const bool bAnswered = m_pInputWindow == pDialog;
    if (bAnswered && pDialog->parentWidget())
        m_pInputWindow = pDialog->parentWidget()->window();
    lookAgain(m_pWindow, pActive || bAnswered, pActive ? pActive : pDialog, pOpener);
}

bool CFocusHome::eventFilter(QObject* pObj, QEvent* pEvent)
{
    auto* pWidget = qobject_cast<QWidget*>(pObj);
    bool bTaken = false;
    switch (pEvent->type()) {
    case QEvent::Polish:
        if (pWidget && isOurs(pWidget))
            applyFocusRule(pWidget);
        break;
    case QEvent::ShortcutOverride:
        // Alt and a letter that Qt's shortcuts would not pass on: the key
        // press takes it (showMnemonicStrip).
        if (static_cast<QKeyEvent*>(pEvent)->modifiers() == Qt::AltModifier && !QApplication::activePopupWidget() &&
            isLetterBeyondQt(m_pWindow, static_cast<QKeyEvent*>(pEvent)->key())) {
            pEvent->accept();
            return true;
        }
        // A key used at home while the user's control is hidden: the user
        // works at home now, and the control's showing again takes nothing.
        if (pObj == m_pHome && m_pChosen && !chosen())
            setChosen(nullptr);
        bTaken = onShortcutOverride(pObj, static_cast<QKeyEvent*>(pEvent));
        break;
    case QEvent::Shortcut:
        // What the override gave to a control or a popup never reaches a
        // command.
        bTaken = m_bSwallowShortcut;
        break;
    case QEvent::KeyPress:
        noteInput(pWidget);
        bTaken = onKeyPress(pObj, static_cast<QKeyEvent*>(pEvent));
        break;
    case QEvent::MouseButtonRelease:
        noteInput(pWidget);
        break;
    case QEvent::KeyRelease:
        m_bTabKey = false;
        m_bSwallowShortcut = false;
        break;
    case QEvent::MouseButtonPress:
        m_bTabKey = false;
        if (!pWidget) {
            onWindowPress(pObj, static_cast<QMouseEvent*>(pEvent));
            break;
        }
        noteInput(pWidget);
        restoreClickFocus(); // the press has reached its widget
        // A click at home ends the user's choice, also while home has the
        // focus already (a hidden control gave it back), so no arrival says it.
        if (pObj == m_pHome && static_cast<QMouseEvent*>(pEvent)->button() == Qt::LeftButton &&
            QApplication::focusWidget() == m_pHome)
            setChosen(nullptr);
        break;
    case QEvent::FocusIn:
        // The control never learns of an arrival that is handed on: it would
        // take itself for the focus widget and show a text cursor.
        bTaken = pWidget && isOurs(pWidget) && !onFocusIn(pWidget, static_cast<QFocusEvent*>(pEvent)->reason());
        break;
    case QEvent::FocusOut:
    case QEvent::WindowActivate:
        if (pWidget && isOurs(pWidget))
            onFocusGone(pWidget->window());
        break;
    case QEvent::Show:
        if (auto* pDialog = qobject_cast<QDialog*>(pWidget))
            onDialogShown(pDialog);
        if (pWidget)
            onShow(pWidget);
        break;
    case QEvent::Hide:
        if (auto* pDialog = qobject_cast<QDialog*>(pWidget))
            onDialogHidden(pDialog);
        break;
    default:
        break;
    }
    return bTaken || QObject::eventFilter(pObj, pEvent);
}
