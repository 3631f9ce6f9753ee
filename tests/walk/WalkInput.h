#pragma once
// The walker (its generator, its output, the count of what its actions did)
// and the input it gives, as from the window system: keys through the
// window that has the focus, where shortcuts come first; the mouse pointer
// warped on the X server; clicks through the window under the pointer,
// which gives the focus and opens context menus as a user's click does;
// every input queued on the GUI thread, so that the menu or dialog it
// opens runs its loop inside it. Used from the walk's script thread unless
// a function says "GUI thread".

#include "Walk.h"

#include "Kernel.h"

#include <QEvent>
#include <QList>
#include <QPoint>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>
#include <map>
#include <random>
#include <set>

class QDockWidget;
class QObject;
class QWidget;
class QWindow;

namespace e2e {

class CLoopWatch;

class CWalk
{
public:
    CWalk(const CWalkConfig& cfg, CLoopWatch& watch);

    // Draws: a fraction in [0, 1), an index below n, a choice with chance p.
    // An action draws all it needs before it looks at the window, so that
    // the same seed draws the same actions whatever the window does.
    double frac() { return std::uniform_real_distribution<double>(0.0, 1.0)(m_rng); }
    int below(int n) { return n <= 1 ? 0 : std::uniform_int_distribution<int>(0, n - 1)(m_rng); }
    bool chance(double p) { return frac() < p; }
    template <class T, size_t N>
    const T& pickOf(const T (&a)[N])
    {
        return a[size_t(below(int(N)))];
    }
    // A pick among what the window offers now (keysNow names each entry,
    // on the GUI thread), by the fraction f drawn before; printed as
    // "pick KEY" ("pick none": nothing to pick). What shows depends on the
    // machine's speed (a strip still fading in, a window manager still
    // placing a window); a replay therefore takes the log's pick for the
    // same action, once it shows (up to 3 s). Empty: none.
    QString pick(const std::function<QStringList()>& keysNow, double f);

    // Names the action, or a step of it, before it runs (the parent reads
    // these lines).
    void say(const QString& s);
    // Replaying: the running action did not do what the log did (its pick
    // missing from the log, not showing, or showing elsewhere among what
    // shows); said at the action and counted.
    void replayDiffers(const QString& sWhy);
    // Replaying: which actions did not replay their log ("WALK replay:
    // ..."); empty when not replaying.
    QString replayLine() const;
    // Action n of the kind szKind begins (szKind null: the walk's own steps).
    void begin(int n, const char* szKind);
    int action() const { return m_nAction; }
    const CWalkConfig& config() const { return m_cfg; }

    // The running action did nothing, for the reason sWhy: counted by its
    // kind and reason once (the first reason counts).
    void nothing(const QString& sWhy);
    // Each kind's actions, how many of them did nothing and why: a line
    // each.
    QStringList nothingReport() const;
    // Ends the walk at a failure of its own, with the seed and the action.
    void fail(const QString& sWhat);

    // The control that the walk put the keyboard focus on, by a click into
    // it, Tab or its mnemonic, and that keeps it, as far as the walk knows,
    // until the walk moves it itself (a click elsewhere, Tab, Escape in the
    // control), the control hides or is disabled, or a file opens. Null:
    // the focus is home.
    QPointer<QWidget> placed() const { return m_pPlaced; }
    void place(QWidget* p, const QString& sHow);
    void unplace(const QString& sWhy);

    // Return and Space checked with the focus away from home.
    enum CheckedKey { CHECKED_RETURN, CHECKED_SPACE, N_CHECKED };
    void countChecked(CheckedKey k) { ++m_nChecked[k]; }
    int checkedCount(CheckedKey k) const { return m_nChecked[k]; }

    // The running action may change the notation: the keys or the wheel
    // went to a control of the staff head or a dialog that had the focus.
    void mayEditNotation() { m_bNotationEdit = true; }
    bool editsNotation() const { return m_bNotationEdit; }

private:
    struct CKind
    {
        int nRuns = 0;
        int nNothing = 0;
        std::map<QString, int> reasons;
    };

    CWalkConfig m_cfg;
    std::mt19937 m_rng;
    int m_nPicked = 0; // picks made in the running action
    CLoopWatch& m_watch;
    int m_nAction = -1;
    QString m_sKind;
    bool m_bNothing = false;
    bool m_bNotationEdit = false;
    std::map<QString, CKind> m_kinds;
    QPointer<QWidget> m_pPlaced;
    int m_nChecked[N_CHECKED] = {};
    std::set<int> m_differed; // actions that did not replay their log
};

// The walk's output: a line on the standard output (the parent keeps it
// whole when the walk ends) and in the walk's own log (WALK_LOG_ENV),
// flushed at once, so that a walk that hangs or is killed leaves its log
// up to its last action. walkLog writes the log only. Any thread.
void walkOut(const QString& sLine);
void walkLog(const QString& sLine);

// ---- the window (GUI thread)

QString className(const QObject* p);
// Where the widget sits in the application's widget tree, the same in
// every run: each level's class, name and place among its siblings of
// both.
QString widgetPath(const QWidget* p);
// Its class and object name, and where it sits, for the walk's output.
QString describe(const QWidget* p);
// A point at the fractions fx, fy of the widget.
QPoint at(const QWidget* p, double fx, double fy);
QList<QDockWidget*> docks();
// The widgets that show in the window and its floating docks.
QList<QWidget*> shownWidgets();
// Controls that edit a value as text: a spin box, a line edit, an editable
// list. Return confirms what they hold. The window's own answer.
bool isEditControl(const QWidget* p);
// p or a widget inside it has the keyboard focus.
bool hasFocusIn(const QWidget* p);
// The window that gets keys, and the widget they reach there.
QWindow* keyWindow();
QString keyTargetName();

// One of the widgets that listNow gives (GUI thread), picked by w.pick;
// null when none.
QPointer<QWidget> pickWidget(CWalk& w, const std::function<QList<QWidget*>()>& listNow, double f);

// ---- input (GUI thread)

// The pointer moved there on the X server: the widgets get their enter,
// leave and move events as from a user's mouse, and have them when it
// returns.
void moveMouse(QWidget* p, const QPoint& pt);
// A key pressed and released, through the window that has the focus.
void key(int nKey, Qt::KeyboardModifiers mods = Qt::NoModifier);
// As key(); empty when the key did something (a shortcut took it, or a
// widget accepted it), else why it did nothing.
QString keyFate(int nKey);
// A click of button at pt of p: the pointer moved there, p's window
// activated as the window manager does on a click, the press and release
// through that window; none when p hid as the pointer came.
void click(QWidget* p, const QPoint& pt, Qt::MouseButton button);
// The window of ours (the main window or a floating panel) that the user
// last brought to the front, by a click into it or on its title, or by
// putting the focus in one of its controls. Another window of ours than
// the one that holds the walk's control gives its keys home.
void noteUserWindow(QWidget* p);
QWidget* userWindow();
// A mouse event sent to p as the window system sends it to the widget
// under the pointer.
void sendMouse(QWidget* p, QEvent::Type type, const QPoint& pt, Qt::MouseButton button, Qt::MouseButtons buttons);
// The wheel turned nNotches at pt of p with mods held; false when no widget
// took a notch.
bool wheel(QWidget* p, const QPoint& pt, Qt::KeyboardModifiers mods, int nNotches);
QString modsName(Qt::KeyboardModifiers mods);

// ---- from the script thread

CKernel::SoundState soundState();
// Delivers the input f on the GUI thread, queued as the window system
// queues it. Returns when f is done, or once a dialog or a popup that f
// opened is open (closeLeftovers closes it, and f's handling ends).
void input(std::function<void()> f);
// As input(); f's answer (empty: it did something, else why nothing), or
// empty when f opened a dialog or popup before it ended.
QString inputFate(std::function<QString()> f);
// Closes what the action left open (a modal dialog, a message box, a
// popup) with Escape, as a user would; one that stays open ends the walk.
void closeLeftovers(CWalk& w);

} // namespace e2e
