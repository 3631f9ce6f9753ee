#pragma once
// The desktop around the program, as a user meets it: another program's
// window beside it (an xmessage), the window manager (openbox) and the X
// server's own input (xdotool, through XTEST). The walk's way back to a
// window of the program is a user's: a click on the window's title, the
// window manager's key (Alt+Tab), or the other program's window closed;
// the walk itself never activates, raises or focuses a window of the
// program. Nor does it change a window's state itself: a panel floats and
// docks by a double click on its title, shows and hides by its menu
// command, the main window is maximised and made normal by its menu
// command or the window manager, all clicked through the X server. From the
// walk's script thread unless a function says "GUI thread".

#include "WalkInput.h"

#include <QPointer>
#include <QString>
#include <QStringList>

class QAction;
class QDockWidget;
class QWidget;

namespace e2e {

// xdotool with args; its output, empty when it failed. Any thread.
QString runTool(const QStringList& args);
// A click of button at the point pt of the window pTop through the X
// server: the window manager activates the window and passes the click on,
// as on a user's click. GUI thread: returns once the click has arrived.
void xClick(QWidget* pTop, const QPoint& pt, Qt::MouseButton button);

// The other program's window (its X id), started when it is not yet
// there; empty when it cannot start.
QString otherWindow();
// The active window's name as the X server has it, and the program's
// active window, for the walk's output.
QString activeName();
// Whether the other program's window is the active one.
bool otherIsActive();
// A click into the other program's window; then it must keep the
// activation (the walk fails when the program takes it back). False when
// it did not take the activation (the reason is said).
bool toOtherProgram(CWalk& w);
// While nMs pass: the other program, active now, keeps the activation; the
// walk fails when a window of the program takes it, naming what the
// program showed (sWhile: what happened meanwhile).
void otherKeepsActivation(CWalk& w, int nMs, const QString& sWhile);
// Ends the other program: its window closes, as its user closes it.
void endOtherProgram();

// The window pTop brought back as a user does: a click on its title
// (through the window manager's frame, on a point that no floating panel
// covers, or a floating panel's own title where no other window covers
// it); a window without a title that shows (full screen, its title off the
// screen) by the other program's window closed when that is active, else
// by the window manager's key.
void clickTitle(CWalk& w, QWidget* pTop);
// The window that the walk's control lies in (the main window when none).
QWidget* placedWindow(CWalk& w);
// The window that the walk's control lies in, brought back by clickTitle
// when another window is active.
void backToPlacedWindow(CWalk& w);
// The main window's title double-clicked: the window manager maximises it
// or makes it normal again.
void doubleClickTitle(CWalk& w);

// The menu command pAct chosen as a user chooses it: its menu's title in
// the menu bar clicked through the X server (the menu's letter with Alt
// where a floating panel lies over the title), then its entry clicked and
// the menu waited for until it is gone. The main window is the user's
// window then. False (said as nothing) when
// no menu shows it or it did not open.
bool menuCommand(CWalk& w, const QPointer<QAction>& pAct);
// The View menu's command that shows or hides the panel pDock. GUI thread.
QAction* panelCommand(const QDockWidget* pDock);
// The panel's title double-clicked through the X server, where no other
// window lies over it: a docked panel floats, a floating one docks again.
// False (said as nothing) when its title does not show or nothing changed.
bool doubleClickPanelTitle(CWalk& w, const QPointer<QDockWidget>& pDock);
// The main window made normal as a user does: F11 out of full screen, a
// double click on its title out of maximised (the window manager), or the
// Window menu's command where the title does not show.
void makeNormal(CWalk& w);

// The states that the window manager has set on the main window
// (_NET_WM_STATE), and a wait of up to 3 s until sState is set or not.
QString wmStates();
bool waitWmState(const QString& sState, bool bSet);

// The mnemonic letter of a text ("&Datei": D), or none.
QChar mnemonic(const QString& s);

} // namespace e2e
