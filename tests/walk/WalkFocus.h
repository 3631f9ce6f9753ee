#pragma once
// The walk's actions on the controls of the window and its panels: a
// right-click (the control's context menu, closed with Escape), and the
// mouse leaving a panel while a control of its hover strip has the focus;
// each followed by keys (digits, Return, Space, Escape).
//
// The walk's own check rides along: once the walk has put the focus into
// an edit control (a click, a right-click) and done nothing since that a
// user would expect to take it away (its menu closed with Escape, the
// mouse moved away, digits typed), a Return there confirms the control's
// value. It must never reach the Record key, and the take must stay as it
// was; otherwise the walk fails at that action. An Escape in the control
// ends the check: the focus may go home then.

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

// Types the keys through the window. pPlaced: the edit control that the
// walk put the focus in (null: none); each Return is checked while the
// walk still counts the focus there.
void typeKeys(CWalk& w, const CKeys& keys, QPointer<QWidget> pPlaced);
// Return through the window, checked: pPlaced has the focus as far as the
// walk knows, so Return must neither record nor change the take.
void checkedReturn(CWalk& w, const QPointer<QWidget>& pPlaced);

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

void actContextMenu(CWalk& w);
void actStripLeave(CWalk& w);

} // namespace e2e
