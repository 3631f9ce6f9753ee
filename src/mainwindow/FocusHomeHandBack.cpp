// The hand-back of the activation: the desktop is the user's, so the
// activation is never taken from another program. Only when the window of
// ours that had it goes away (a dialog closes, a floating panel docks) does
// the window that opened the dialog, or else the main window, take it over;
// a window of ours that turns active without a focus widget gives the keys
// to the chosen control or home.

#include "FocusHome.h"

#include "UnaskedWindow.h"

#include <QApplication>
#include <QDialog>
#include <QMainWindow>
#include <QTimer>

void CFocusHome::onActivated(QWidget* pWindow, bool bWasActive, const QPointer<QWidget>& pWasActive,
                             const QPointer<QWidget>& pOpener)
{
    if (QApplication::activeModalWidget() || QApplication::activePopupWidget())
        return;
    QWidget* pActive = QApplication::activeWindow();
    // The window of ours that had the activation went away (a dialog closed,
    // a floating panel docked): the user worked in it, and the window that
    // opened the dialog (a floating panel, the video window), or else the
    // main window, takes the activation over, also from the main window that
    // the window manager chose in the dialog's place. A window that is still
    // there lost it to another program, which keeps it.
    const bool bGone = bWasActive && (!pWasActive || !pWasActive->isVisible() || !pWasActive->isWindow());
    if (bGone && pWindow == m_pWindow && m_pWindow->isVisible() && (!pActive || pActive == m_pWindow)) {
        QWidget* pTo = pOpener && pOpener->isVisible() && pOpener->isWindow() ? pOpener.data() : m_pWindow;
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
    // The user works in the main window now: no activation of it is the
    // window manager's answer any more.
    if (m_pInputWindow == m_pWindow)
        m_pStateHandBack = nullptr;
}

void CFocusHome::onStateChange(Qt::WindowStates oldState)
{
    // A change of the main window's state only interrupts the user's work in
    // a floating panel. Where the window manager activated the main window
    // before the change (the click that began a double click on its title),
    // the panel takes the activation back at once. Where the window manager
    // activates it with its answer (a window that goes full screen, or comes
    // back from being minimised), that activation, whenever it comes, goes
    // back to the panel. No other change activates the main window.
    QWidget* pWorked = m_pInputWindow ? m_pInputWindow.data() : m_pStateHandBack.data();
    if (QApplication::activeWindow() == m_pWindow) {
        m_pStateHandBack = nullptr;
        handBack(pWorked);
        return;
    }
    const Qt::WindowStates newState = m_pWindow->windowState();
    const bool bActivates =
        (newState & ~oldState & Qt::WindowFullScreen) || ((newState ^ oldState) & Qt::WindowMinimized);
    if (bActivates && pWorked)
        m_pStateHandBack = pWorked;
}

bool CFocusHome::handBackAfterStateChange()
{
    QWidget* pWorked = m_pStateHandBack;
    m_pStateHandBack = nullptr;
    return handBack(pWorked);
}

bool CFocusHome::handBack(QWidget* pWorked)
{
    if (!pWorked || pWorked == m_pWindow || !pWorked->isVisible() || !isOurs(pWorked))
        return false;
    QTimer::singleShot(0, this, [pWorked = QPointer<QWidget>(pWorked)]() {
        if (pWorked && pWorked->isVisible() && QApplication::activeWindow() != pWorked)
            pWorked->activateWindow();
    });
    return true;
}

void CFocusHome::on_dockPlaced()
{
    // Qt deactivates a floating panel as it docks, before the window manager
    // says anything, and the window manager then activates the window that
    // had the activation before the panel (maybe another program) or none; a
    // panel that floats takes none. Only a key or a click in the program
    // since it was last active places a panel as the user's action; the
    // program's own placing at its start takes nothing.
    if (!m_pInputWindow)
        return;
    // Once Qt has shown the panel in its new place.
    QTimer::singleShot(0, this, [this, pWorked = m_pInputWindow]() {
        QWidget* pTo = chosen() ? chosen()->window() : nullptr;
        if (!pTo)
            pTo = pWorked && pWorked->isVisible() && pWorked->isWindow() ? pWorked.data() : m_pWindow;
        if (pTo->isVisible() && QApplication::activeWindow() != pTo)
            pTo->activateWindow();
    });
}

void CFocusHome::onDialogShown(QDialog* pDialog)
{
    // A box that the program showed by itself took no activation: it belongs
    // to the window it stands over, which the user goes back to after it.
    QWidget* pOpener = QApplication::activeWindow();
    if (isUnasked(pDialog) && pDialog->parentWidget())
        pOpener = pDialog->parentWidget()->window();
    if (pOpener && pOpener != pDialog)
        m_vOpeners.emplace_back(pDialog, pOpener);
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
