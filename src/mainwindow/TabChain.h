#pragma once
// The main window's tab chain: where Tab and Shift+Tab stop, and the panels
// whose hover strip shows for the keys as the mouse shows it. Such a panel
// implements IStripForKeys (StripForKeys.h). GUI thread only; CFocusHome
// drives it.

class QPoint;
class QWidget;

// A panel that shows a hover strip for the keyboard.
bool hasStrip(const QWidget* pWidget);
// Shows the panel's strip; true when it was hidden.
bool showStrip(QWidget* pPanel);
// The panel with a hover strip that is or holds pWidget; null if none.
QWidget* stripPanelOf(QWidget* pWidget);
// Where Tab stops, as Qt decides it, but for what shows nothing: a control
// squeezed to no size, what lies in a panel behind another's tab, and the
// tabs of panels that share a place.
bool isTabStop(const QWidget* p);
// Whether p lies in a docked panel that another's tab hides (Qt moves it
// out of the window then, still visible).
bool isTabbedAway(const QWidget* p);
// The first (bForward) or last tab stop inside pPanel.
QWidget* tabStopWithin(QWidget* pPanel, bool bForward);
// The next tab stop beyond pPanel and what it holds.
QWidget* tabStopBeyond(QWidget* pPanel, bool bForward);
// The next (bForward) or previous tab stop after pFrom in its own window,
// round the chain. Qt's own step also stops in a floating panel (the
// window's child), whose window is not active: the focus would be lost. A
// panel with a hover strip is a stop only while the strip hides all its
// controls.
QWidget* tabStopAfter(QWidget* pFrom, bool bForward);
// A part of the window's frame or of another control (a panel's title
// buttons, the tabs of panels that share a place, the menu bar, a line's
// clear button), a scroll bar or a tool bar's command: Tab passes it by, as
// Qt has it for most of them. Panels' tabs are the mouse's: a tab bar that
// the panels cover would be a stop that shows nothing.
bool isFramePart(const QWidget* p);
// A tool bar's button for one of the window's commands. Its command has a
// menu entry or a key; Tab passes it by, for a focused Record or Play
// button would take Space or Return as the command away from home. The
// bar's overflow button is a stop.
bool isToolBarCommand(const QWidget* p);
// A press at pos in the window pTop lands on what shows there once Qt has
// told the panel under it that the mouse entered, which comes only with the
// press when the pointer jumped there: the hover strips under it show before
// the press finds its receiver, so that a control of theirs takes it.
void showStripsUnder(QWidget* pTop, const QPoint& pos);
// Scrolls the scroll areas around pWidget until it shows, as Qt's own Tab
// step does: a stop that the keys reach shows that it has the focus.
void revealInScrollAreas(QWidget* pWidget);
