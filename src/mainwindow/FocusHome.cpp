// The keys at home: Return records and Space plays only while the focus
// rests home; anywhere else a key belongs to the control that has the focus
// or does nothing. Escape goes home, Tab steps along the chain of the window
// that has the keys, and Alt with a letter reaches a control in a hidden
// strip. Also the application's event filter, which hands each event to the
// rule that keeps it: the chosen control (FocusHomeChoice.cpp) and the
// hand-back of the activation (FocusHomeHandBack.cpp).

#include "FocusHome.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QDialog>
#include <QDockWidget>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMenuBar>
#include <QMouseEvent>
#include <QTimer>
#include <QToolBar>

#include <algorithm>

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
    // A number box whose window is not active yet gets the focus with its
    // activation, where Qt selects nothing: its number is selected, as Tab
    // selects it, for the digits to replace it.
    if (auto* pBox = qobject_cast<QAbstractSpinBox*>(pControl))
        pBox->selectAll();
    if (pControl->window() != QApplication::activeWindow())
        pControl->window()->activateWindow();
    return true;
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
    // The tool bars' open overflow is such a popup for Escape, which closes
    // it (CToolBarOverflow): the control keeps the user's choice.
    if (QApplication::activePopupWidget() || qobject_cast<QMenuBar*>(pFocus) ||
        (nKey == Qt::Key_Escape && isOverflowOpen())) {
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

bool CFocusHome::isOverflowOpen() const
{
    const QList<QToolBar*> bars = m_pWindow->findChildren<QToolBar*>();
    return std::any_of(bars.begin(), bars.end(), [](QToolBar* pBar) { return isToolBarOverflowOpen(pBar); });
}

QMenuBar* CFocusHome::menuBarWithKeys() const
{
    auto* pBar = qobject_cast<QMenuBar*>(QApplication::focusWidget());
    return pBar && pBar->window() == m_pWindow && !QApplication::activePopupWidget() ? pBar : nullptr;
}

void CFocusHome::giveKeysBack(QWidget* pBar)
{
    // The bar's keyboard mode ends as its focus leaves.
    if (QWidget* pTarget = targetIn(pBar))
        pTarget->setFocus(Qt::OtherFocusReason);
    else
        pBar->clearFocus();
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

bool CFocusHome::eventFilter(QObject* pObj, QEvent* pEvent)
{
    auto* pWidget = qobject_cast<QWidget*>(pObj);
    bool bTaken = false;
    switch (pEvent->type()) {
    case QEvent::Polish:
        if (pWidget && isOurs(pWidget)) {
            applyFocusRule(pWidget);
            if (auto* pDock = qobject_cast<QDockWidget*>(pWidget))
                connect(pDock, &QDockWidget::topLevelChanged, this, &CFocusHome::on_dockPlaced, Qt::UniqueConnection);
        }
        break;
    case QEvent::ShortcutOverride:
        // A key that a command takes (F11, Ctrl+M) never arrives as a key
        // press: the window where it was typed is where the user works.
        noteInput(pWidget);
        // Alt and a letter that Qt's shortcuts would not pass on: the key
        // press takes it (showMnemonicStrip).
        if (static_cast<QKeyEvent*>(pEvent)->modifiers() == Qt::AltModifier && !QApplication::activePopupWidget() &&
            isLetterBeyondQt(m_pWindow, static_cast<QKeyEvent*>(pEvent)->key())) {
            pEvent->accept();
            return true;
        }
        // A key used at home while the user's control in the window is
        // hidden or disabled: the user works at home now, and the control's
        // coming back takes nothing. One in a floating panel keeps its
        // choice, as it does while it shows: it never takes the window's keys.
        if (pObj == m_pHome && m_pChosen && !chosen() && m_pChosen->window() == m_pWindow)
            setChosen(nullptr);
        bTaken = onShortcutOverride(pObj, static_cast<QKeyEvent*>(pEvent));
        break;
    case QEvent::Shortcut:
        // What the override gave to a control or a popup never reaches a
        // command.
        bTaken = m_bSwallowShortcut;
        break;
    case QEvent::KeyPress: {
        noteInput(pWidget);
        const auto* pKey = static_cast<QKeyEvent*>(pEvent);
        if (pKey->key() == Qt::Key_Alt || (pKey->modifiers() & Qt::AltModifier))
            m_bMenuByClick = false;
        // The menu bar's keyboard mode is a menu: Escape ends it before
        // anything it lies over (the tool bars' overflow, whose filter sees
        // keys after this one), and the keys go back.
        if (pKey->key() == Qt::Key_Escape && pKey->modifiers() == Qt::NoModifier) {
            if (QMenuBar* pBar = menuBarWithKeys()) {
                giveKeysBack(pBar);
                return true;
            }
        }
        bTaken = onKeyPress(pObj, pKey);
        break;
    }
    case QEvent::MouseButtonRelease:
        noteInput(pWidget);
        break;
    case QEvent::ApplicationStateChange:
        // The user went to another program: a window of ours that closes
        // meanwhile was not where the user worked last. A minimised window
        // took the activation along; its way back is still to come.
        if (static_cast<QApplicationStateChangeEvent*>(pEvent)->applicationState() != Qt::ApplicationActive) {
            m_pInputWindow = nullptr;
            if (!(m_pWindow->windowState() & Qt::WindowMinimized))
                m_pStateHandBack = nullptr;
        }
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
        if (qobject_cast<QMenuBar*>(pWidget)) {
            m_bMenuByClick = true;
        } else if (QMenuBar* pBar = menuBarWithKeys()) {
            // A click elsewhere ends the menu bar's keyboard mode, as it
            // closes a menu, also where it lands on a control that takes no
            // click focus (which would leave the keys with the bar).
            giveKeysBack(pBar);
        }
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
    case QEvent::WindowStateChange:
        if (pObj == m_pWindow)
            onStateChange(static_cast<QWindowStateChangeEvent*>(pEvent)->oldState());
        break;
    case QEvent::WindowActivate:
        if (pObj == m_pWindow && handBackAfterStateChange())
            break;
        if (pObj == m_pStateHandBack)
            m_pStateHandBack = nullptr; // it has the activation back
        if (pWidget && isOurs(pWidget))
            onFocusGone(pWidget->window());
        break;
    case QEvent::FocusOut:
        if (pWidget && isOurs(pWidget))
            onFocusGone(pWidget->window());
        break;
    case QEvent::EnabledChange:
        if (pWidget && pWidget == m_pChosen && pWidget->isEnabled())
            QTimer::singleShot(0, this, [this]() { resumeDisabledChosen(); });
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
