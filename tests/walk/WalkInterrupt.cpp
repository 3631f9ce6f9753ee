/*
 * Disturbs the keyboard focus of the running program as a user or the desktop does, then types
 * Return or Space to see where the key goes. actInterruption draws its random choices, may have
 * placeFocus click into an edit control, runs one function of the INTERRUPTIONS table, closes what
 * is left open and sends the last key. The functions run on the script thread: they read widgets
 * through onGui and waitGui, and act through input, which can return while a menu or dialog is
 * still open. They share the walk's record of its own focus, w.placed(), so each step that can
 * move or hide that control has to keep the record right. A step that had no effect is reported
 * with w.nothing, where the first reason counts.
 */
#include "WalkInterrupt.h"

#include "E2eChild.h"
#include "E2eScript.h"
#include "WalkDesktop.h"
#include "WalkFocus.h"

#include "ActionWidget.h"
#include "Gui.h"
#include "MainWindow.h"
#include "NoteControlWidget.h"
#include "NoteWidget.h"
#include "ToolBarOverflow.h"

#include <QComboBox>
#include <QDockWidget>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QToolBar>
#include <QToolButton>
#include <QWindow>

#include <algorithm>
#include <vector>

namespace e2e {

namespace {

// ------------------------------------------------------------ the interruptions

struct CInterruption
{
    const char* szName;
    // fArg is a fraction in [0, 1) drawn before the function runs. Each function spends it in its
    // own way, as a pick among widgets or as a choice between two variants; those that need none
    // leave it unnamed.
    void (*fn)(CWalk&, double fArg);
};

// GUI thread. Either sign is enough: the bar can have a highlighted title without being the focus
// widget.
bool menuBarHasKeys()
{
    QMenuBar* pBar = window()->menuBar();
    return QApplication::focusWidget() == pBar || pBar->activeAction() != nullptr;
}

// Alt is pressed and released with no other key between, since another key would make it a
// modifier and not a call to the menu bar. Escape follows whether or not the bar took the keys.
void altAlone(CWalk& w, double)
{
    input([]() {
        QTest::keyPress(keyWindow(), Qt::Key_Alt, Qt::AltModifier);
        QTest::keyRelease(keyWindow(), Qt::Key_Alt, Qt::NoModifier);
    });
    if (!onGui([]() { return menuBarHasKeys(); }))
        w.nothing("the menu bar did not take the keys");
    walkKey(w, Qt::Key_Escape);
}

// Opens a menu by its mnemonic. The letters are gathered at the moment of the pick from the titles
// that are visible and enabled, so a replay can wait for the logged letter to appear.
void altLetter(CWalk& w, double fArg)
{
    const QString sLetter = w.pick(
        []() {
            QStringList letters;
            for (QAction* a : window()->menuBar()->actions())
                if (a->isVisible() && a->isEnabled() && !mnemonic(a->text()).isNull())
                    letters << mnemonic(a->text());
            return letters;
        },
        fArg);
    // An empty pick has no first character to read, so it becomes a null QChar, which the next
    // test turns into "nothing" together with letters beyond ASCII.
    const QChar c = sLetter.isEmpty() ? QChar() : sLetter.at(0);
    if (c.isNull() || c.unicode() > 0x7f) {
        w.nothing("no menu has a letter");
        return;
    }
    w.say(QString("  Alt+%1").arg(c));
    // The key code is counted from 'A', which has the same value as Qt::Key_A: 'F' is 70, 70 - 65
    // = 5, and Key_A + 5 is Key_F. This needs a capital letter.
    input([c]() { key(Qt::Key_A + (c.unicode() - 'A'), Qt::AltModifier); });
    // A control's label may share the letter (German letters do): the
    // mnemonic then moves the focus there.
    followFocus(w, "a mnemonic");
    if (!onGui([]() { return QApplication::activePopupWidget() != nullptr; }))
        w.nothing("no menu opened");
    // The first Escape closes the menu, but the menu bar can still hold the keys with its title
    // highlighted; the second gives them back.
    walkKey(w, Qt::Key_Escape);
    walkKey(w, Qt::Key_Escape);
}

void menuKey(CWalk& w, double)
{
    // The menu runs its loop inside this input, which returns as soon as the popup shows. The
    // check below therefore sees the menu still open.
    input([]() { key(Qt::Key_Menu); });
    if (!onGui([]() { return QApplication::activePopupWidget() != nullptr; }))
        w.nothing("no context menu");
    escapePopup(w);
}

// A floating panel's title clicked (a panel floated first when none
// floats), then the window back that the walk's control lies in.
void floatingPanel(CWalk& w, double fArg)
{
    QPointer<QDockWidget> pDock = qobject_cast<QDockWidget*>(pickWidget(
                                                                 w,
                                                                 []() {
                                                                     QList<QWidget*> floating, shown;
                                                                     for (QDockWidget* p : docks())
                                                                         if (p->isVisible()) {
                                                                             shown << p;
                                                                             if (p->isFloating())
                                                                                 floating << p;
                                                                         }
                                                                     // Panels that float already are preferred; the
                                                                     // docked ones are offered only when the floating
                                                                     // list is empty, and the one picked is then floated
                                                                     // below.
                                                                     return floating.isEmpty() ? shown : floating;
                                                                 },
                                                                 fArg)
                                                                 .data());
    if (!pDock) {
        w.nothing("no panel shows");
        return;
    }
    if (!onGui([pDock]() { return pDock->isFloating(); })) {
        w.say("  floats " + onGui([pDock]() { return pDock->windowTitle(); }));
        if (!doubleClickPanelTitle(w, pDock))
            return;
    }
    // Floating the panel lets other events run, in which it can hide or be deleted, so both the
    // pointer and the visibility are tested again before its title is read.
    if (!onGui([pDock]() { return pDock && pDock->isVisible(); })) {
        w.nothing("the panel hid");
        return;
    }
    w.say("  a click on the title of the floating " + onGui([pDock]() { return pDock->windowTitle(); }));
    // The point is in the panel's own coordinates: the middle of its width, 5 pixels below its top
    // edge. click also notes the panel as the window the user last brought to the front.
    input([pDock]() {
        if (pDock)
            click(pDock, QPoint(pDock->width() / 2, 5), Qt::LeftButton);
    });
    clickTitle(w, placedWindow(w));
}

// A panel docked when it floats, else floated, by a double click on its
// title.
void dockPanel(CWalk& w, double fArg)
{
    QPointer<QDockWidget> pDock = qobject_cast<QDockWidget*>(pickWidget(
                                                                 w,
                                                                 []() {
                                                                     QList<QWidget*> shown;
                                                                     for (QDockWidget* p : docks())
                                                                         if (p->isVisible())
                                                                             shown << p;
                                                                     return shown;
                                                                 },
                                                                 fArg)
                                                                 .data());
    if (!pDock) {
        w.nothing("no panel shows");
        return;
    }
    // Read before the double click, because the double click flips it and the line printed next
    // names the change about to happen.
    const bool bFloating = onGui([pDock]() { return pDock->isFloating(); });
    w.say(QString("  %1 %2").arg(bFloating ? "docks" : "floats", onGui([pDock]() { return pDock->windowTitle(); })));
    doubleClickPanelTitle(w, pDock);
}

// The staff head's notation dialog, or a menu command's; then the window
// that holds the walk's control, which the menu's click left.
void dialog(CWalk& w, double fArg)
{
    // The lower half of the range takes the staff head's dialog, the upper half a menu command.
    // Both return with the dialog still open.
    if (fArg < 0.5)
        actNotationDialog(w);
    else
        actDialog(w);
    // The dialog has to go first: while a modal dialog is open, the window behind it takes no
    // input, and bringing it back would have no effect.
    closeLeftovers(w);
    backToPlacedWindow(w);
}

void messageBox(CWalk& w, double)
{
    // The same action is on the skip list of dialogCommands, so the random choice among dialogs
    // does not open this box as well.
    if (!menuCommand(w, onGui([]() { return QPointer<QAction>(window()->m_pActAboutQt); })))
        return;
    if (!onGui([]() { return QApplication::activeModalWidget() != nullptr; }))
        w.nothing("no message box opened");
    closeLeftovers(w);
    backToPlacedWindow(w);
}

// The tool bars' overflow opened by its button (the window narrowed first
// when nothing overflows), then left with the mouse, which closes it.
void overflow(CWalk& w, double fArg)
{
    // Qt gives this object name to the button that a tool bar shows when its contents do not fit,
    // so a visible one means that something is folded. The lambda touches widgets and must run on
    // the GUI thread.
    auto extButtons = []() {
        QList<QToolButton*> l;
        for (QToolBar* pBar : window()->findChildren<QToolBar*>())
            for (QToolButton* p : pBar->findChildren<QToolButton*>(QStringLiteral("qt_toolbar_ext_button")))
                if (p->isVisible() && p->isEnabled())
                    l << p;
        return l;
    };
    if (onGui([&]() { return extButtons().isEmpty(); })) {
        w.say("  the window narrowed to its smallest width");
        // Back to the normal state first, since the window manager decides the size of a maximised
        // or full screen window and the resize would not hold.
        makeNormal(w);
        input([]() { window()->resize(window()->minimumSizeHint().width(), window()->height()); });
        // The result is not tested here: if no button appears in 3 s, the pick below finds an
        // empty list and reports that nothing overflows.
        waitGui([&]() { return !extButtons().isEmpty(); }, 3000);
        // A control that the narrow window hid sent the focus home, even
        // when the open overflow shows it again.
        placedHolds(w);
    }
    QPointer<QToolButton> pExt = qobject_cast<QToolButton*>(pickWidget(
                                                                w,
                                                                [&]() {
                                                                    QList<QWidget*> l;
                                                                    for (QToolButton* p : extButtons())
                                                                        l << p;
                                                                    return l;
                                                                },
                                                                fArg)
                                                                .data());
    if (!pExt) {
        w.nothing("nothing overflows");
        return;
    }
    input([pExt]() {
        if (pExt)
            click(pExt, at(pExt, 0.5, 0.5), Qt::LeftButton);
    });
    // No overflow object at all counts as closed, so the same test serves before and after the
    // mouse leaves.
    auto isOpen = []() {
        const CToolBarOverflow* p = window()->findChild<CToolBarOverflow*>();
        return p && p->isOpen();
    };
    if (!onGui(isOpen))
        w.nothing("the overflow did not open");
    closeLeftovers(w); // a folded bar outside the window opens a menu
    // Moving the pointer onto the middle of the view is what leaves the overflow; no click is
    // made, so the move itself chooses no new focus.
    input([]() {
        QWidget* pView = g_pGui->m_pActionWidget;
        moveMouse(pView, at(pView, 0.5, 0.5));
    });
    // Also true at once when the overflow never opened, in which case no Escape is sent. Escape is
    // only for one still open after 3 s, which would otherwise be there for the last key.
    if (waitGui([&]() { return !isOpen(); }, 3000))
        return;
    w.say("  the overflow stays open after the mouse left: Escape");
    input([]() { key(Qt::Key_Escape); });
}

// The window maximised (Zoom Window, clicked in its menu) or made full
// screen (F11), and back by the same command, while a control has the
// focus; then the window that holds the control, as a user brings it back.
void windowState(CWalk& w, double fArg)
{
    const bool bFull = fArg < 0.5;
    // Both commands toggle. From a window already in such a state the first one could leave it,
    // and the waits below would look for the changes in the wrong order.
    if (onGui([]() { return window()->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen); })) {
        w.nothing("the window is maximised or full screen already");
        return;
    }
    // These are the state names that window managers publish on X11. Maximised is two states
    // there, horizontal and vertical; the horizontal one stands for both here.
    const QString sState = bFull ? "_NET_WM_STATE_FULLSCREEN" : "_NET_WM_STATE_MAXIMIZED_HORZ";
    auto toggle = [&w, bFull]() {
        if (bFull)
            input([]() { key(Qt::Key_F11); });
        else
            menuCommand(w, onGui([]() { return QPointer<QAction>(window()->m_pActWindMaximize); }));
    };
    w.say(bFull ? "  full screen (F11)" : "  maximised (Zoom Window)");
    toggle();
    if (!waitWmState(sState, true))
        w.nothing("the window manager did not grant the state");
    w.say("  and back");
    // Sent even when the first wait failed, so that the command is given an even number of times.
    toggle();
    if (!waitWmState(sState, false))
        w.nothing("the window manager did not take the state back");
    backToPlacedWindow(w);
}

// The window narrowed until its tool bars fold, then widened again: what the
// narrow window hid shows again.
void narrowAndWiden(CWalk& w, double)
{
    if (onGui([]() { return window()->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen); })) {
        w.nothing("the window is maximised or full screen");
        return;
    }
    // Taken before anything is resized: it is both the height kept while narrow and the size to
    // return to. A window of 1200 by 800 with a smallest width of 700 goes to 700 by 800 and back
    // to 1200 by 800.
    const QSize normal = onGui([]() { return window()->size(); });
    const int nWidth = onGui([]() { return window()->minimumSizeHint().width(); });
    w.say(QString("  narrowed to %1, widened to %2").arg(nWidth).arg(normal.width()));
    input([nWidth, normal]() { window()->resize(nWidth, normal.height()); });
    // Waits for the exact width, because the window manager applies a resize later and may refuse
    // it. The widening follows either way.
    if (!waitGui([nWidth]() { return window()->width() == nWidth; }, 3000))
        w.nothing("the window manager did not narrow the window");
    input([normal]() { window()->resize(normal); });
    if (!waitGui([normal]() { return window()->size() == normal; }, 3000))
        w.nothing("the window manager did not widen the window");
}

// The octave list reached by its letter while it lies in the tool bars'
// overflow (the window narrowed first, the overflow opened by its button),
// then Down, or F4, Down and Return: the walk's Return or Space that follows
// goes to the list.
void octaveInOverflow(CWalk& w, double fArg)
{
    const QPointer<QComboBox> pCb = onGui([]() { return window()->m_pCbOct; });
    // Visible at this point means that the list still lies in its tool bar, so the bar has to be
    // folded first. If it is hidden already, the narrowing is skipped.
    if (onGui([pCb]() { return pCb->isVisible(); })) {
        if (onGui([]() { return window()->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen); })) {
            w.nothing("the octave list shows in a maximised window");
            return;
        }
        w.say("  the window narrowed to its smallest width");
        input([]() { window()->resize(window()->minimumSizeHint().width(), window()->height()); });
        if (!waitGui([pCb]() { return !pCb->isVisible(); }, 3000)) {
            w.nothing("the octave list does not fold");
            return;
        }
        placedHolds(w); // a control that the narrow window hid
    }
    // The overflow opened by its button: the list and its label show there.
    QPointer<QToolButton> pExt =
        onGui([]() { return window()->m_pTbOct->findChild<QToolButton*>(QStringLiteral("qt_toolbar_ext_button")); });
    w.say("  the overflow opened by its button");
    // With no button, or a hidden one, no click is made; the wait that follows then runs out and
    // reports it.
    input([pExt]() {
        if (pExt && pExt->isVisible())
            click(pExt, at(pExt, 0.5, 0.5), Qt::LeftButton);
    });
    // The same test now means the opposite of the one above: the list was folded away, so it can
    // be visible again only by showing in the overflow.
    if (!waitGui([pCb]() { return pCb->isVisible(); }, 3000)) {
        w.nothing("the overflow does not show the octave list");
        closeLeftovers(w);
        return;
    }
    // The letter belongs to the label, not to the list: Qt passes a label's mnemonic on to its
    // buddy. Without such a label the answer is a null QChar.
    const QChar c = onGui([pCb]() {
        for (QLabel* pLabel : window()->findChildren<QLabel*>())
            if (pLabel->buddy() == pCb)
                return mnemonic(pLabel->text());
        return QChar();
    });
    if (c.isNull() || c.unicode() < 'A' || c.unicode() > 'Z') {
        w.nothing("the octave list has no letter");
        return;
    }
    const bool bPopup = fArg < 0.5;
    w.say(QString("  Alt+%1, %2").arg(c).arg(bPopup ? "F4, Down, Return" : "Down"));
    input([c]() { key(Qt::Key_A + (c.unicode() - 'A'), Qt::AltModifier); });
    followFocus(w, "a mnemonic");
    // The letter may have led elsewhere, as to a menu or another control that shares it. Stopping
    // here keeps the keys below from changing that one instead.
    if (!onGui([pCb]() { return pCb->hasFocus() && pCb->isVisible(); })) {
        w.nothing("its letter did not reach the list in the overflow");
        return;
    }
    const int nStart = onGui([pCb]() { return pCb->currentIndex(); });
    // Each key is queued as an input of its own: F4 opens the list's popup, at which input may
    // already return, and Down and Return then find the popup open.
    for (int nKey :
         bPopup ? std::vector<int>{Qt::Key_F4, Qt::Key_Down, Qt::Key_Return} : std::vector<int>{Qt::Key_Down})
        input([nKey]() { key(nKey); });
    // Setting the index in code puts the value back without moving the focus, so the key that
    // follows still meets the list.
    input([pCb, nStart]() {
        if (pCb)
            pCb->setCurrentIndex(nStart); // the take's octave as it was
    });
}

// Another program's window clicked, then the walk's window by its title.
void otherProgram(CWalk& w, double)
{
    toOtherProgram(w);
    clickTitle(w, placedWindow(w));
}

// The view scrolled by a drag with the right button (the way to scroll
// that the status bar names), as the window system delivers it: the press,
// the moves with the button held, the release. Scrolling is no choice of
// focus: the walk's focus stays where it was.
void rightDrag(CWalk& w, double fArg)
{
    // The start lies between 0.3 and 0.7 of the view both ways, x rising with fArg while y falls.
    // With fArg 0.2, x is 0.3 + 0.08 = 0.38 and y is 0.3 + 0.32 = 0.62.
    const double fx0 = 0.3 + 0.4 * fArg, fy0 = 0.3 + 0.4 * (1.0 - fArg);
    // The signs keep the end inside the view: x stays within 0.25 to 0.75 and y within 0.1 to 0.8.
    // With fArg 0.2 the drag ends at 0.38 + 0.25 = 0.63 and 0.62 - 0.2 = 0.42.
    const double fx1 = fArg < 0.5 ? fx0 + 0.25 : fx0 - 0.25, fy1 = fArg < 0.25 || fArg > 0.75 ? fy0 - 0.2 : fy0 + 0.2;
    w.say(QString("  the view dragged with the right button from %1,%2 to %3,%4")
              .arg(fx0, 0, 'f', 2)
              .arg(fy0, 0, 'f', 2)
              .arg(fx1, 0, 'f', 2)
              .arg(fy1, 0, 'f', 2));
    // The window that shows the view comes to the front first, as a user
    // brings it.
    if (onGui([]() { return QApplication::activeWindow() != g_pGui->m_pActionWidget->window(); }))
        clickTitle(w, onGui([]() { return g_pGui->m_pActionWidget->window(); }));
    // The whole drag is one input, so that none of the walk's other inputs can come between the
    // press and the release. The text returned is the reason for doing nothing, empty if the drag
    // was made.
    const QString sWhy = inputFate([=]() {
        QWidget* pView = g_pGui->m_pActionWidget;
        // A view can count as visible and still have no area on show, when its parents clip it
        // away; a press there would reach something else.
        if (!pView || !pView->isVisible() || pView->visibleRegion().isEmpty())
            return QStringLiteral("the view is hidden");
        moveMouse(pView, at(pView, fx0, fy0));
        QWidget* pTop = pView->window();
        // Done by hand because this press does not go through click, which would note the window
        // itself.
        noteUserWindow(pTop);
        QWindow* pWin = pTop->windowHandle();
        QPointer<QWidget> pAlive(pView);
        // The events are given to the window and not to the view, so Qt finds the widget under the
        // pointer itself; hence the way from view to screen to window coordinates.
        auto winPos = [pWin, pView](double fx, double fy) {
            return pWin->mapFromGlobal(pView->mapToGlobal(at(pView, fx, fy)));
        };
        QTest::mousePress(pWin, Qt::RightButton, {}, winPos(fx0, fy0));
        // A press on a note opens its menu instead; the walk closes it.
        if (QApplication::activePopupWidget())
            return QString();
        // Six even steps, the last one at the end point: from 0.38 to 0.63, step 3 is at 0.38 +
        // 0.25 * 3 / 6 = 0.505. Events run after each step and could delete the view, so the loop
        // and the release both check that it is alive.
        for (int i = 1; i <= 6 && pAlive; ++i) {
            QTest::mouseMove(pWin, winPos(fx0 + (fx1 - fx0) * i / 6, fy0 + (fy1 - fy0) * i / 6));
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        }
        if (pAlive)
            QTest::mouseRelease(pWin, Qt::RightButton, {}, winPos(fx1, fy1));
        return QString();
    });
    if (!sWhy.isEmpty())
        w.nothing(sWhy);
}

// actInterruption draws an index into this table from its size, so adding, removing or moving an
// entry changes which interruption a given seed runs. The names go into the walk's output.
const CInterruption INTERRUPTIONS[] = {
    {"Alt alone, Escape", altAlone},
    {"Alt with a menu's letter, Escape twice", altLetter},
    {"the Menu key, Escape", menuKey},
    {"a floating panel clicked, the window's title", floatingPanel},
    {"a panel docked or undocked", dockPanel},
    {"a dialog, Escape", dialog},
    {"a message box, Escape", messageBox},
    {"the tool bars' overflow", overflow},
    {"the window maximised or full screen, and back", windowState},
    {"the window narrowed until its bars fold, and widened again", narrowAndWiden},
    {"the octave list in the opened overflow by its letter, Down or F4", octaveInOverflow},
    {"another program's window clicked, the window's title", otherProgram},
    {"the view dragged with the right button", rightDrag},
};

} // namespace

// nWhere is the index of a strip panel, or below 0 for any edit control that shows. True only if
// the walk's record says that the clicked control now holds the focus.
bool placeFocus(CWalk& w, int nWhere, double fPick, double fx, double fy, const CKeys& digits)
{
    QList<QPointer<QWidget>> candidates;
    QString sWhy;
    if (nWhere >= 0)
        candidates = hoverStrip(w, nWhere, 0.5, 0.5, sWhy);
    else
        candidates = onGui([]() {
            QList<QPointer<QWidget>> l;
            for (QWidget* p : shownWidgets())
                if (isClickable(p) && isEditControl(p))
                    l << p;
            return l;
        });
    const QPointer<QWidget> pCtl = pickControl(w, candidates, fPick, true);
    // The strip's candidates are not limited to edit controls, and the picked one may be gone by
    // now, so it is checked again whichever way it was found.
    if (!pCtl || !onGui([pCtl]() { return pCtl && isEditControl(pCtl); })) {
        w.say("  no edit control to click into" + (sWhy.isEmpty() ? QString() : ": " + sWhy));
        return false;
    }
    w.say("  a click into " + onGui([pCtl]() { return describe(pCtl); }));
    input([=]() {
        if (pCtl && pCtl->isVisible())
            click(pCtl, shownPoint(pCtl, fx, fy), Qt::LeftButton);
    });
    // Whatever the click opened is closed before the click is noted, so that the record is made
    // with no dialog or popup in the way.
    closeLeftovers(w);
    noteClick(w, pCtl, Qt::LeftButton);
    // Read before the digits are typed, since keys may move the focus; the answer is about the
    // click alone.
    const bool bPlaced = pCtl && w.placed() == pCtl;
    typeKeys(w, digits);
    return bPlaced;
}

// Returns with the dialog still open inside the click's handling, so the caller has to call
// closeLeftovers.
void actNotationDialog(CWalk& w)
{
    w.say("staff head: the notation dialog, opened and closed with Escape");
    QString sWhy;
    // The pointer is brought there first because the button is usable only while it shows; sWhy is
    // the reason given if it does not.
    hoverStrip(w, STRIP_STAFF_HEAD, 0.5, 0.9, sWhy);
    QPointer<QPushButton> pMore = onGui([]() -> QPushButton* {
        QPushButton* p = g_pGui->m_pNoteWidget->getControl()->moreButton();
        return p && p->isVisible() && p->isEnabled() ? p : nullptr;
    });
    if (!pMore) {
        w.nothing(sWhy.isEmpty() ? QStringLiteral("its button is hidden or disabled") : sWhy);
        return;
    }
    input([pMore]() {
        if (pMore)
            click(pMore, at(pMore, 0.5, 0.5), Qt::LeftButton);
    });
    if (!onGui([]() { return QApplication::activeModalWidget() != nullptr; }))
        w.nothing("no dialog opened");
}

// GUI thread. Looks only at the direct entries of each menu and takes the enabled ones whose text
// ends in three dots, the usual sign of a command that opens a dialog. Submenus are not entered.
QList<QAction*> dialogCommands()
{
    MainWindow* p = window();
    const QList<QAction*> skip = {p->m_pActSoundWizard, p->m_pActExit,         p->m_pActHelpContents,
                                  p->m_pActHelpIndex,   p->m_pActHelpPdf,      p->m_pActHelpVideo,
                                  p->m_pActLanguage,    p->m_pActHelpAboutPrg, p->m_pActAboutQt};
    QList<QAction*> acts;
    for (QAction* pTitle : p->menuBar()->actions())
        if (QMenu* pMenu = pTitle->menu())
            for (QAction* a : pMenu->actions())
                if (!a->isSeparator() && !a->menu() && a->isEnabled() && a->text().endsWith("...") && !skip.contains(a))
                    acts << a;
    return acts;
}

void actDialog(CWalk& w)
{
    // When dialog calls this, the draw comes on top of those made by actInterruption. Whether it
    // happens hangs on fArg and not on the window, so a seed still repeats.
    const double fPick = w.frac();
    auto commands = []() { return dialogCommands(); };
    const QString sCommand = w.pick(
        [&]() {
            QStringList l;
            for (QAction* a : commands())
                l << a->objectName() + " " + QString(a->text()).remove('&');
            return l;
        },
        fPick);
    // Found again by building the same text as in the pick: object name, a space, and the label
    // without its ampersands. The two expressions must stay alike, or no command would match. An
    // empty pick finds none.
    QPointer<QAction> pAct = onGui([&]() -> QAction* {
        for (QAction* a : commands())
            if (a->objectName() + " " + QString(a->text()).remove('&') == sCommand)
                return a;
        return nullptr;
    });
    w.say(QString("menu command \"%1\", then Escape").arg(onGui([pAct]() {
        return pAct ? QString(pAct->text()).remove('&') : QStringLiteral("none");
    })));
    if (!pAct) {
        w.nothing("no such command is enabled");
        return;
    }
    if (!menuCommand(w, pAct))
        return;
    if (!onGui([]() { return QApplication::activeModalWidget() != nullptr; }))
        w.nothing("no dialog opened");
}

void actInterruption(CWalk& w)
{
    // Everything is drawn up front in a fixed order, including values that go unused when no
    // control is to be clicked, so that the draws after this action do not shift with bPlace.
    const int nKind = w.below(int(std::size(INTERRUPTIONS)));
    const bool bPlace = w.chance(0.6);
    // Shifts the range down by one: with 3 panels, below(4) gives 0 to 3 and nWhere is -1 to 2.
    const int nWhere = w.below(N_STRIP_PANELS + 1) - 1; // below 0: anywhere
    const double fPick = w.frac(), fx = w.frac(), fy = w.frac(), fArg = w.frac();
    const CKeys digits = drawDigits(w);
    const int nLast = w.chance(0.6) ? Qt::Key_Return : Qt::Key_Space;
    const CInterruption& what = INTERRUPTIONS[nKind];
    w.say(QString("interruption: %1%2, then %3")
              .arg(bPlace ? QString("a click into an edit control") +
                                (nWhere >= 0 ? QString(" of ") + stripPanelName(nWhere) : QString()) +
                                (digits.m_n ? ", digits " + keysName(digits) : QString()) + ", "
                          : QString(),
                   what.szName, nLast == Qt::Key_Return ? "Return" : "Space"));
    // The answer is not used: the interruption runs even when no control could take the focus, and
    // the last key is then typed with the focus wherever it was.
    if (bPlace)
        placeFocus(w, nWhere, fPick, fx, fy, digits);
    what.fn(w, fArg);
    closeLeftovers(w);
    // As a user, the walk types on once a window is active again.
    waitGui([]() { return QApplication::activeWindow() != nullptr; }, 2000);
    walkKey(w, nLast);
    // Play goes on when the walk's focus was home.
    if (nLast == Qt::Key_Space && soundState() == CKernel::SOUND_PLAY)
        input([]() { key(Qt::Key_Space); });
    // Return started a recording, which would run on into the walk's next action. It gets 300 ms
    // before the second Return, which is sent only in this state because elsewhere it would be one
    // more key with an effect of its own.
    if (nLast == Qt::Key_Return && soundState() == CKernel::SOUND_RECORD) {
        pause(300);
        input([]() { key(Qt::Key_Return); });
    }
}

} // namespace e2e
