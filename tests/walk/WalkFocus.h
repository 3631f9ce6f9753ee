#pragma once
// The walk's keys and clicks on the controls of the window and its panels,
// and the walk's own check of where Return and Space go.
//
// The walk remembers the control it put the focus on (CWalk::placed): an
// edit control it clicked into, a control it reached by Tab or by its
// mnemonic. It forgets it only when it moves the focus itself (a click
// elsewhere, Tab, Escape in the control), when the control hides (but for
// the hover strip around it, which only interrupts) or is disabled, or when
// a file opens. A click on a button, a check box, a slider or a plain list
// leaves it: those take the focus by Tab or their mnemonic only. Whatever else comes between (the menu bar, a menu, a
// popup, a dialog, a floating panel, another program, the tool bars'
// overflow, a strip that hides), Return there confirms or does nothing and
// Space goes to the control: neither may record or play, nor change the
// take; otherwise the walk fails at that action.
//
// Its actions here: a right-click (the control's context menu, closed with
// Escape), and the mouse leaving a panel while a control of its hover strip
// has the focus, also for the Record button, which records a moment; each
// followed by keys (digits, Return, Space, Escape).

#include "WalkInput.h"

#include <QPointer>

namespace e2e {

// Keys to type after a control got the focus, drawn before the action
// looks at the window.
struct CKeys
{
    int m_n = 0;
    int m_keys[4] = {};
};
CKeys drawKeys(CWalk& w);
// None to two digits.
CKeys drawDigits(CWalk& w);
QString keysName(const CKeys& keys);

// A key through the window, as the walk's user types it: Return and Space
// checked while the walk's focus is on a control (checkedKey), Escape in
// that control sends it home, Tab moves it.
void walkKey(CWalk& w, int nKey, Qt::KeyboardModifiers mods = Qt::NoModifier);
// After a key that may move the focus (Tab, a mnemonic): the walk's focus
// follows it, unless a menu or a dialog holds the keys.
void followFocus(CWalk& w, const QString& sHow);
// Types the keys with walkKey, closing what each opened.
void typeKeys(CWalk& w, const CKeys& keys);
// Return or Space through the window. While the walk's focus is on a
// control and nothing is open or sounding, the key must neither record nor
// play, nor change the take; each such key is counted.
void checkedKey(CWalk& w, int nKey);
// A key that must reach the walk's control when it has one (a digit
// after an interruption): typed once the control has the keys again, or a
// failure when they do not come back within 60 s.
void placedKey(CWalk& w, int nKey);
// The keys home, as a user brings them there before he records or plays:
// Escape in the walk's control, the main window's title clicked when
// another window is active, Escape where the focus rests on another
// control. False (said as nothing) when they do not get there.
bool bringKeysHome(CWalk& w);
// Whether the keys rest home: the main window active, the focus on none of
// its controls. GUI thread.
bool keysAreHome();
// Whether the walk's focus is still on its control: it forgets one that
// hid or was disabled (the focus went home then, rightly).
bool placedHolds(CWalk& w);
// After the walk's click with button on p: the walk's focus follows it
// (into an edit control, home from a picture, unchanged on a button); a
// click on a control of the staff head may have edited the notation.
void noteClick(CWalk& w, const QPointer<QWidget>& p, Qt::MouseButton button);

// Whether the walk may click p (it takes the focus on a click, it shows),
// and a point of it at fx, fy of its middle, where it shows. GUI thread.
bool isClickable(const QWidget* p);
QPoint shownPoint(const QWidget* p, double fx, double fy);
// One of the candidates that still show, an edit control when bEdit and
// one shows (CWalk::pick). From the script thread.
QPointer<QWidget> pickControl(CWalk& w, const QList<QPointer<QWidget>>& candidates, double fPick, bool bEdit);
// Closes an open popup with Escape through the window.
void escapePopup(CWalk& w);

// A value a control shows (its text, its entry, its tick), to tell whether
// an action changed it. GUI thread.
QString valueOf(const QWidget* p);

// The panels with a strip of controls that shows while the mouse is over
// them.
enum { STRIP_STAFF_HEAD, STRIP_PITCH_METER, STRIP_OVERTONES, N_STRIP_PANELS };
const char* stripPanelName(int nPanel);
// The mouse over panel nPanel at fx, fy of it, its dock shown first when
// it is hidden (as a user shows a panel); the strip's controls that a click
// reaches, once they show. Empty, with sWhy, when the panel is hidden or
// the strip does not show.
QList<QPointer<QWidget>> hoverStrip(CWalk& w, int nPanel, double fx, double fy, QString& sWhy);
// The staff head's strip (its controls edit the notation). GUI thread.
QWidget* staffHeadStrip();
// Whether keys that reach the focus widget now may edit the notation: it
// lies in the staff head's strip or in a dialog. GUI thread.
bool focusEditsNotation();
// Whether a number box of the staff head holds a number typed but not yet
// applied: it applies when the focus leaves the box. GUI thread.
bool typedNumberWaits();

void actContextMenu(CWalk& w);
void actStripLeave(CWalk& w);

} // namespace e2e
