#pragma once
// The controls of the focus table (test_e2e_focus*.cpp): input as from the
// window system (keys through the window that has the focus, the pointer
// warped on the X server, clicks through the window under it), another
// program beside the program, the window manager's states and sizes, and the
// table's edit controls. In the e2e child, GUI thread.

#include "E2eChild.h"
#include "E2eDriver.h"
#include "HangLimit.h"

#include "Gui.h"
#include "Kernel.h"

#include <QPoint>
#include <QProcess>
#include <QSize>
#include <QSpinBox>
#include <QString>
#include <QStringList>

#include <QPointer>

#include <functional>
#include <memory>
#include <vector>

class CSongDoc;
class NoteControlWidget;
class QAction;
class QDockWidget;
class QKeySequence;
class QLabel;
class QObject;

namespace e2e::focus {

// ------------------------------------------------------------ input

// The user's input under way (a key, a click, a drag, a command, and what
// the program does at once in answer): a window that shows meanwhile is the
// user's asking. The input helpers below hold one.
class CUserActs
{
public:
    CUserActs();
    ~CUserActs();
    CUserActs(const CUserActs&) = delete;
    CUserActs& operator=(const CUserActs&) = delete;
    static bool now();
};

// Every top-level window that the program shows while no user input is
// under way (a note, a message after a timer, a device's or a thread's
// event), and whether one of them takes the activation, which such a window
// never does, from another program or from the program's own window. Once
// the user clicks into one or types into it, it is the user's.
class CUnaskedWatch : public QObject
{
public:
    CUnaskedWatch();
    ~CUnaskedWatch() override;
    CUnaskedWatch(const CUnaskedWatch&) = delete;
    CUnaskedWatch& operator=(const CUnaskedWatch&) = delete;
    // Checks that none took the activation since the last look (sWhat names
    // the stretch), and forgets those that are gone.
    void checkNoneActive(const QString& sWhat);
    // Those that showed since the watch began, for the run's log.
    QStringList shown() const { return m_shown; }
    // True while one that shows by itself is on the screen.
    bool oneShows() const;

protected:
    bool eventFilter(QObject* pObj, QEvent* pEvent) override;

private:
    void onFocusWindow(QWindow* pWin);

    std::vector<QPointer<QWidget>> m_unasked;
    QStringList m_shown, m_taken;
    QMetaObject::Connection m_conn;
};

// The class of p, or "none", for a failure's message.
QString nameOf(const QObject* p);
// The event loop runs for nMs and at least a few turns.
void settle(int nMs = 60);
// A key typed into the window that has the focus.
void key(int nKey, Qt::KeyboardModifiers mods = Qt::NoModifier);
// The pointer warped there on the X server.
void moveMouse(QWidget* p, const QPoint& pt);
// A click at pt in p (its middle by default), through its window; where
// the window is not active, the user clicks its title first.
void click(QWidget* p, Qt::MouseButton button = Qt::LeftButton, QPoint pt = QPoint(-1, -1));
// A drag with the button held from pt in p by delta.
void drag(QWidget* p, QPoint pt, Qt::MouseButton button, Qt::KeyboardModifiers mods, QPoint delta);
// Escape, once a popup or a dialog is open: armed before the input that
// opens one. The flag tells whether one opened.
std::shared_ptr<bool> escapeWhenOpen();
// A popup or dialog that escapeWhenOpen armed for opened and was closed.
void checkOpened(const std::shared_ptr<bool>& pOpened, const QString& sWhat);
// Alt and the letter of sText, as typed; the letter's key sequence.
QKeySequence mnemonicOf(const QString& s);
void altLetter(const QString& sText);
// Escape until no menu is open and the menu bar lets the keys go.
void escapeMenus();
// A menu title whose letter no shown label or button of the window shares.
QString freeMenuTitle();
// The label whose buddy is pBuddy; null if none.
QLabel* labelOf(QWidget* pBuddy);

// ------------------------------------------------------ another program

// xdotool's output, trimmed; empty when it hung.
QString xdotool(const QStringList& args);
// The window that the window manager has made active, as X knows it.
QString activeXWindow();

// Another X client beside the program: xmessage (x11-utils) in the lower
// right corner of the screen. Clicked through xdotool (XTEST), as a user's
// mouse does.
class COtherProgram
{
public:
    COtherProgram()
    {
        m_proc.start(QStringLiteral("xmessage"),
                     {QStringLiteral("-name"), QStringLiteral("sorvanta-focus-other"), QStringLiteral("-geometry"),
                      QStringLiteral("260x90-0-0"), QStringLiteral("another program")});
        if (m_proc.waitForStarted(HANG_LIMIT_MS))
            waitFor(
                [this]() {
                    m_sId =
                        xdotool({"search", "--onlyvisible", "--classname", "sorvanta-focus-other"}).section('\n', 0, 0);
                    return !m_sId.isEmpty();
                },
                HANG_LIMIT_MS);
        check(!m_sId.isEmpty(), "another program (xmessage) shows its window");
    }
    ~COtherProgram()
    {
        m_proc.kill();
        m_proc.waitForFinished(HANG_LIMIT_MS);
    }
    COtherProgram(const COtherProgram&) = delete;
    COtherProgram& operator=(const COtherProgram&) = delete;

    // Its X window; empty when it did not show.
    QString id() const { return m_sId; }
    // The window manager has made it the active window.
    bool isActive() const { return !m_sId.isEmpty() && activeXWindow() == m_sId; }
    // A click into it, until the window manager has made it active and the
    // program has learnt that it no longer is.
    bool click(const QString& sWhat)
    {
        if (m_sId.isEmpty())
            return false;
        // The window manager brings it to the front as on Alt+Tab, and the
        // mouse clicks into it.
        {
            const CUserActs acts;
            xdotool({"windowactivate", m_sId});
            xdotool({"mousemove", "--window", m_sId, "30", "15", "click", "1"});
        }
        // No window of the program answers a click into another program: one
        // that shows while the program turns inactive shows by itself.
        const bool bActive = waitFor(
            [this]() { return QApplication::activeWindow() == nullptr && activeXWindow() == m_sId; }, HANG_LIMIT_MS);
        check(bActive, sWhat + ": a click makes the other program active (the program's active window is " +
                           nameOf(QApplication::activeWindow()) + ")");
        return bActive;
    }
    // The other program stays active while the program goes on: every look
    // at the window manager's choice within the interval finds it, and the
    // program's event loop ran many turns meanwhile (time enough for the
    // window manager to grant any request of the program's, which it does
    // within milliseconds).
    void checkStaysActive(const QString& sWhat)
    {
        QElapsedTimer t;
        t.start();
        QString sActive = activeXWindow();
        int nTurns = 0;
        for (; sActive == m_sId && (t.elapsed() < 600 || nTurns < 30); ++nTurns) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            sActive = activeXWindow();
        }
        check(sActive == m_sId && !QApplication::activeWindow(),
              QString("%1: the other program stays active (after %2 turns of the program's events the active X window "
                      "is %3, the program's active window %4)")
                  .arg(sWhat)
                  .arg(nTurns)
                  .arg(sActive == m_sId ? QStringLiteral("the other program") : sActive)
                  .arg(nameOf(QApplication::activeWindow())));
    }

private:
    QProcess m_proc;
    QString m_sId;
};

// A floating panel that lies under another window at pt is raised, as a
// user brings it to the front to reach it (sWhat names it).
void raiseIfUnder(QWidget* pPanel, const QPoint& pt, const QString& sWhat);
// A click on the title of pTop through the X server; waits until the window
// is active. lastTitleClick: what the last one met, for a failure's message.
bool clickTitle(QWidget* pTop);
QString& lastTitleClick();
// The user's way to pTop from elsewhere (another window of the program,
// another program): a click on its title, where it is not active, until the
// window manager has activated it; checks that it did (sWhat names the
// stretch).
bool backByTitle(QWidget* pTop, const QString& sWhat);

// ------------------------------------------------------ the window's sizes

// The window's frame as "WxH+X+Y", and the window manager's states on it.
QString geometryOf(const QWidget* p);
QString wmStates();
// Waits for the window manager's answer; checks that it came.
bool waitForGeometry(const QString& sWhat, const std::function<bool()>& granted);
// Maximised or full screen by the window's command, then back by it; with
// no command, full screen by F11 typed twice.
void toggleWindowState(QAction* pAct, Qt::WindowState state);
// Minimised by its key, then back by the window manager's list of windows,
// as a task bar brings it back.
void minimiseAndBack();
// The window narrowed until the octave list lies in the tool bars' overflow;
// returns the size to widen it to again.
QSize narrowUntilTheBarsFold();
// The window narrowed until the octave's tool bar shows its overflow button
// (its list may still show beside it); the size before.
QSize narrowUntilTheOctaveBarOverflows();
void widen(const QSize& size);

// ------------------------------------------------------ the program

CSongDoc& doc();
QWidget* home();
NoteControlWidget* staffHead();

// Notes every sound state that the kernel enters.
class CSoundWatch
{
public:
    CSoundWatch()
    {
        m_con = QObject::connect(g_pKernel, &CKernel::si_soundStateUpdate, [this](CKernel::SoundState s) {
            if (s == CKernel::SOUND_RECORD)
                m_bRecorded = true;
            if (s == CKernel::SOUND_PLAY)
                m_bPlayed = true;
        });
    }
    ~CSoundWatch() { QObject::disconnect(m_con); }
    CSoundWatch(const CSoundWatch&) = delete;
    CSoundWatch& operator=(const CSoundWatch&) = delete;
    void reset() { m_bRecorded = m_bPlayed = false; }
    bool m_bRecorded = false;
    bool m_bPlayed = false;

private:
    QMetaObject::Connection m_con;
};

// An edit control of the table: its panel's picture (hovered so that its
// strip shows), and whether its dock floats.
struct CControl
{
    QString sName;
    std::function<QSpinBox*()> box;
    QWidget* pPanel;
    QDockWidget* pDock; // null: in the main window
    bool bFloating;
};

// An interruption: what the user does between two digits.
struct CInterruption
{
    const char* szName;
    std::function<void(const CControl&)> fn;
};

// "interruption | control (docked or floating)", a row's name.
QString label(const CControl& c, const CInterruption& in);
// Docks or floats pDock and waits until it shows.
void placeDock(QDockWidget* pDock, bool bFloating);
// Puts the focus into the control by a click and types the first digit;
// false when the control could not be reached.
bool startTyping(const CControl& c);

// ------------------------------------------------------ the table's parts

// The user's way back to the control's window after an action in another
// one of the program: a click on its title, where it is not active.
void backByTitle(const CControl& c);
// A click on the title of the menu bar's nMenu-th menu, through the window.
void clickMenuTitle(int nMenu);
// nKey, pressed after sAfter, plays or records as the window's command (szWhat
// says which); then the sound is off again.
void expectCommand(CSoundWatch& watch, int nKey, const char* szWhat, const QString& sAfter);

// The rows (test_e2e_focus_rows.cpp): what the user does between two digits,
// and a row's check.
std::vector<CInterruption> interruptions(COtherProgram* pOther);
void checkRow(const CControl& c, const CInterruption& in, CSoundWatch& watch, CUnaskedWatch& unasked);
// The checks after the table (test_e2e_focus_checks.cpp).
void checkPaths(CSoundWatch& watch);
void checkFloatingHome(CSoundWatch& watch);
void checkMenuEscapeHome(CSoundWatch& watch);
// The menu bar's keyboard mode (Alt alone) and the menus a click opens,
// ended by Escape, a click elsewhere or another program, from home and from
// a docked and a floating panel's box (test_e2e_focus_menus.cpp).
void checkMenuKeys(COtherProgram& other, const std::vector<CControl>& controls, CSoundWatch& watch);
void checkOtherProgram(COtherProgram& other, const std::vector<CControl>& controls, CUnaskedWatch& unasked);
// The octave note that a recording shows by itself: another program keeps
// the activation and its keys, and in the program Space stops the recording
// while the note shows.
void checkOctaveNote(COtherProgram& other, CSoundWatch& watch, CUnaskedWatch& unasked);

} // namespace e2e::focus
