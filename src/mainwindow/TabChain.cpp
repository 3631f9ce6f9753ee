/*
 * Finds tab stops by walking Qt's focus chain, a ring through the widgets of a window, and shows
 * the hover strips that hide some of them. The searches share isTabStop as their test and end when
 * the ring is back at its start or, inside a panel, at the first widget the panel does not hold.
 * They only return a widget or null; setting the focus is left to the caller.
 */
#include "TabChain.h"

#include "StripForKeys.h"

#include <QApplication>
#include <QDockWidget>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QPoint>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabBar>
#include <QToolBar>
#include <QToolButton>
#include <QWidget>

namespace {

// Whether pPanel's strip shows a tab stop, not counting those of a strip
// nested in it.
bool showsOwnTabStop(QWidget* pPanel)
{
    // Relies on the panel's descendants following it in the chain without a gap: the first
    // outsider ends the search.
    for (QWidget* p = pPanel->nextInFocusChain(); p != pPanel && pPanel->isAncestorOf(p); p = p->nextInFocusChain())
        if (isTabStop(p) && stripPanelOf(p) == pPanel)
            return true;
    return false;
}

} // namespace

bool hasStrip(const QWidget* pWidget)
{
    return dynamic_cast<const IStripForKeys*>(pWidget);
}

bool showStrip(QWidget* pPanel)
{
    auto* pStrip = dynamic_cast<IStripForKeys*>(pPanel);
    return pStrip && pStrip->showStripForKeys();
}

bool isTabbedAway(const QWidget* p)
{
    // The nearest docked panel decides. Qt parks a hidden one at negative coordinates: x = -500
    // with width 200 gives right() = -301. A floating panel is a window and ends the climb.
    for (; p && !p->isWindow(); p = p->parentWidget())
        if (const auto* pDock = qobject_cast<const QDockWidget*>(p); pDock && !pDock->isFloating())
            return pDock->geometry().right() < 0 || pDock->geometry().bottom() < 0;
    return false;
}

bool isTabStop(const QWidget* p)
{
    // A stop shows: not squeezed to nothing by its panel's layout, nor in a
    // panel behind another's tab. The tabs of panels that share a place are
    // the mouse's (see isFramePart).
    return p->isVisible() && p->isEnabled() && (p->focusPolicy() & Qt::TabFocus) && !p->focusProxy() &&
           !p->rect().isEmpty() && !isTabbedAway(p) &&
           !(qobject_cast<const QTabBar*>(p) && qobject_cast<const QMainWindow*>(p->parentWidget()));
}

QWidget* tabStopWithin(QWidget* pPanel, bool bForward)
{
    QWidget* pFound = nullptr;
    for (QWidget* p = pPanel->nextInFocusChain(); p != pPanel && pPanel->isAncestorOf(p); p = p->nextInFocusChain())
        if (isTabStop(p)) {
            // Forward, the first hit is the answer; backward, the walk goes on and the last hit
            // remains.
            pFound = p;
            if (bForward)
                break;
        }
    return pFound;
}

QWidget* tabStopBeyond(QWidget* pPanel, bool bForward)
{
    // Going forward the chain first passes through the panel's own content, hence the ancestor
    // test; the window test leaves out floating panels.
    for (QWidget* p = bForward ? pPanel->nextInFocusChain() : pPanel->previousInFocusChain(); p != pPanel;
         p = bForward ? p->nextInFocusChain() : p->previousInFocusChain())
        if (!pPanel->isAncestorOf(p) && p->window() == pPanel->window() && isTabStop(p))
            return p;
    return nullptr;
}

QWidget* stripPanelOf(QWidget* pWidget)
{
    for (QWidget* p = pWidget; p && !p->isWindow(); p = p->parentWidget())
        if (hasStrip(p))
            return p;
    return nullptr;
}

QWidget* tabStopAfter(QWidget* pFrom, bool bForward)
{
    const QWidget* pTop = pFrom->window();
    // Null when the ring holds no other stop; pFrom itself is never returned.
    for (QWidget* p = bForward ? pFrom->nextInFocusChain() : pFrom->previousInFocusChain(); p && p != pFrom;
         p = bForward ? p->nextInFocusChain() : p->previousInFocusChain())
        if (p->window() == pTop && isTabStop(p) && !(hasStrip(p) && showsOwnTabStop(p)))
            return p;
    return nullptr;
}

bool isFramePart(const QWidget* p)
{
    // Only the direct parent counts, so a control deeper inside a docked panel is not part of the
    // frame.
    const QWidget* pParent = p->parentWidget();
    return qobject_cast<const QScrollBar*>(p) || qobject_cast<const QDockWidget*>(pParent) ||
           qobject_cast<const QTabBar*>(pParent) ||
           (qobject_cast<const QTabBar*>(p) && qobject_cast<const QMainWindow*>(pParent)) ||
           qobject_cast<const QMenuBar*>(pParent) || qobject_cast<const QLineEdit*>(pParent) || isToolBarCommand(p);
}

bool isToolBarCommand(const QWidget* p)
{
    const auto* pButton = qobject_cast<const QToolButton*>(p);
    return pButton && pButton->defaultAction() && qobject_cast<const QToolBar*>(p->parentWidget());
}

void showStripsUnder(QWidget* pTop, const QPoint& pos)
{
    // A strip that shows may hold a panel with a strip of its own.
    for (bool bShown = true; bShown;) {
        // Each pass looks up the widget at pos anew, since a strip just shown may now lie there.
        // The loop ends because showStrip returns false for a strip that already shows. It stands
        // before the || so that it runs for every panel on the way up.
        bShown = false;
        for (QWidget* p = pTop->childAt(pos); p && p != pTop; p = p->parentWidget())
            bShown = showStrip(p) || bShown;
        if (bShown) // the strip's controls placed where they show
            QApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    }
}

void revealInScrollAreas(QWidget* pWidget)
{
    QWidget* pInner = pWidget;
    for (QWidget* p = pWidget->parentWidget(); p && !p->isWindow(); p = p->parentWidget())
        if (auto* pArea = qobject_cast<QScrollArea*>(p)) {
            // From the inside out: once the inner area shows the widget, the next area has to show
            // that inner area.
            pArea->ensureWidgetVisible(pInner);
            pInner = pArea;
        }
}
