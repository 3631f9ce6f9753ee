// Where the keyboard focus goes in the running window, in German and
// English, over the example project's sung take. A table crosses every
// interruption a user meets (the menu bar, menus, context menus, a list's
// popup, a dialog, floating panels, another program, a strip the mouse
// leaves, the view scrolled or zoomed by a drag) with the window's edit
// controls, with the pitch meter docked and floating. After each one the typing goes on in the control: a digit and
// Return confirm the value, no recording starts, the take's samples stay,
// and Space neither plays nor records. Then the keys' own paths: a list
// reached by its letter, Escape while a list is open during play, a label
// whose strip is hidden, the window after a dialog's question, and a
// floating panel's picture and the window's title as home. Last, another
// program (xmessage, a client of its own) stays active while the program
// idles, plays and records, with the focus at home and in each control.
//
// Input comes as from the window system: keys through the window that has
// the focus, the pointer warped on the X server, clicks through the window
// under it, and the window manager (openbox) activating windows.

#include "E2eChild.h"
#include "E2eDriver.h"
#include "E2eParent.h"
#include "HangLimit.h"

#include "ActionWidget.h"
#include "Gui.h"
#include "Kernel.h"
#include "MainWindow.h"
#include "NoteControlWidget.h"
#include "NoteWidget.h"
#include "PitchWidget.h"
#include "SongDoc.h"
#include "SongRecording.h"

#include <QComboBox>
#include <QDockWidget>
#include <QKeySequence>
#include <QLabel>
#include <QMenuBar>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include <functional>
#include <memory>
#include <vector>

using namespace e2e;

namespace {

// ---------------------------------------------------------------- child

QString nameOf(const QObject* p)
{
    return p ? QString::fromLatin1(p->metaObject()->className()) : QStringLiteral("none");
}

// The event loop runs for nMs and at least a few turns, so that what the
// program posts for later (a zero timer after a zero timer) is done even
// when a busy machine lets the time pass in one turn.
void settle(int nMs = 60)
{
    QElapsedTimer t;
    t.start();
    for (int nTurns = 0; t.elapsed() < nMs || nTurns < 8; ++nTurns)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

QWindow* keyWindow()
{
    if (QWindow* p = QGuiApplication::focusWindow())
        return p;
    return window()->windowHandle();
}

void key(int nKey, Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    QTest::keyClick(keyWindow(), Qt::Key(nKey), mods);
    settle();
}

// The pointer warped there on the X server.
void moveMouse(QWidget* p, const QPoint& pt)
{
    QTest::mouseMove(p, pt);
    settle();
}

// Activates pTop as the window manager does on a click into it.
bool activate(QWidget* pTop)
{
    pTop->activateWindow();
    return waitFor([pTop]() { return QApplication::activeWindow() == pTop; }, HANG_LIMIT_MS);
}

// A click at pt in p (its middle by default), through its window.
void click(QWidget* p, Qt::MouseButton button = Qt::LeftButton, QPoint pt = QPoint(-1, -1))
{
    if (pt.x() < 0)
        pt = p->rect().center();
    moveMouse(p, pt);
    QWidget* pTop = p->window();
    if (QApplication::activeWindow() != pTop && !QApplication::activePopupWidget())
        activate(pTop);
    QWindow* pWin = pTop->windowHandle();
    QTest::mouseClick(pWin, button, {}, pWin->mapFromGlobal(p->mapToGlobal(pt)));
    settle();
}

// A drag with the button held from pt in p by delta, through its window, in
// steps as a hand moves.
void drag(QWidget* p, QPoint pt, Qt::MouseButton button, Qt::KeyboardModifiers mods, QPoint delta)
{
    moveMouse(p, pt);
    QWindow* pWin = p->window()->windowHandle();
    const QPoint at = pWin->mapFromGlobal(p->mapToGlobal(pt));
    QTest::mousePress(pWin, button, mods, at);
    for (int i = 1; i <= 8; ++i) {
        QTest::mouseMove(pWin, at + delta * i / 8);
        QCoreApplication::processEvents();
    }
    QTest::mouseRelease(pWin, button, mods, at + delta);
    settle();
}

// Escape, once a popup or a dialog is open: armed before the input that
// opens one and runs its loop inside. The flag tells whether one opened.
std::shared_ptr<bool> escapeWhenOpen()
{
    auto pOpened = std::make_shared<bool>(false);
    auto* pTimer = new QTimer;
    auto* pCount = new int(0);
    QObject::connect(pTimer, &QTimer::timeout, [pTimer, pCount, pOpened]() {
        QWidget* pOpen = QApplication::activePopupWidget();
        if (!pOpen)
            pOpen = QApplication::activeModalWidget();
        if ((pOpen && isOnScreen(pOpen)) || ++*pCount > HANG_LIMIT_MS / 25) {
            *pOpened = pOpen != nullptr;
            pTimer->stop();
            pTimer->deleteLater();
            delete pCount;
            // A context menu that deletes itself on close is gone by the
            // key's release.
            const QPointer<QWindow> pWin = pOpen ? pOpen->windowHandle() : nullptr;
            if (pWin)
                QTest::keyPress(pWin, Qt::Key_Escape);
            if (pWin)
                QTest::keyRelease(pWin, Qt::Key_Escape);
        }
    });
    pTimer->start(25);
    return pOpened;
}

// A popup or dialog that escapeWhenOpen armed for opened and was closed.
void checkOpened(const std::shared_ptr<bool>& pOpened, const QString& sWhat)
{
    waitFor([&pOpened]() { return *pOpened; }, HANG_LIMIT_MS);
    check(*pOpened, sWhat);
    settle();
}

// ------------------------------------------------------ another program

QString xdotool(const QStringList& args)
{
    QProcess p;
    p.start(QStringLiteral("xdotool"), args);
    if (!p.waitForFinished(HANG_LIMIT_MS)) {
        p.kill();
        p.waitForFinished(1000);
        return QString();
    }
    return QString::fromLocal8Bit(p.readAllStandardOutput()).trimmed();
}

// The window that the window manager has made active, as X knows it.
QString activeXWindow()
{
    return xdotool({QStringLiteral("getactivewindow")});
}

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

    // A click into it, until the window manager has made it active and the
    // program has learnt that it no longer is.
    bool click(const QString& sWhat)
    {
        if (m_sId.isEmpty())
            return false;
        // The window manager brings it to the front as on Alt+Tab, and the
        // mouse clicks into it.
        xdotool({"windowactivate", m_sId});
        xdotool({"mousemove", "--window", m_sId, "30", "15", "click", "1"});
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

// A floating panel that lies under another window at pt (its place as Qt
// knows it now) is raised, as a user brings it to the front to reach it
// (sWhat names it). The point is mapped anew at every look: on a loaded
// machine the window manager tells a panel's place after it floated late,
// and a point mapped before lay elsewhere.
void raiseIfUnder(QWidget* pPanel, const QPoint& pt, const QString& sWhat)
{
    QWidget* pTop = pPanel->window();
    const auto onTop = [pPanel, pTop, pt]() { return QApplication::topLevelAt(pPanel->mapToGlobal(pt)) == pTop; };
    if (pTop == window() || onTop())
        return;
    note(sWhat + ": the floating panel lay under the window; raised");
    pTop->raise();
    waitFor(onTop, HANG_LIMIT_MS);
}

QString& lastTitleClick()
{
    static QString s;
    return s;
}

// A click on the title of pTop through the X server: the main window's
// frame that the window manager draws, or a floating panel's own title. A
// window whose title lies above the screen is clicked on its status bar's
// message. Waits until the window is active.
bool clickTitle(QWidget* pTop)
{
    raiseIfUnder(pTop, QPoint(pTop->width() / 2, 5), pTop->windowTitle());
    QPoint pt = pTop->mapToGlobal(QPoint(pTop->width() / 2, 5));
    if (pTop == window()) {
        pt = uncoveredTitlePoint(pTop);
        // Off the screen, covered, or a frame whose title the window manager
        // has not told yet (a loaded machine): the status bar is no control
        // either.
        if (pt.isNull()) {
            QWidget* pBar = window()->statusBar();
            pt = pBar->mapToGlobal(QPoint(40, pBar->height() / 2));
        }
    }
    // What the click met and the activations that followed it, for a
    // failure's message.
    QStringList seen{QString("the click at %1,%2 met %3, then active:")
                         .arg(pt.x())
                         .arg(pt.y())
                         .arg(nameOf(QApplication::topLevelAt(pt)))};
    const QMetaObject::Connection conn = QObject::connect(qApp, &QGuiApplication::focusWindowChanged,
                                                          [&seen]() { seen << nameOf(QApplication::activeWindow()); });
    xdotool({"mousemove", QString::number(pt.x()), QString::number(pt.y()), "click", "1"});
    const bool bActive = waitFor([pTop]() { return QApplication::activeWindow() == pTop; }, HANG_LIMIT_MS);
    QObject::disconnect(conn);
    lastTitleClick() = seen.join(' ');
    return bActive;
}

CSongDoc& doc()
{
    return *g_pKernel->getDoc();
}

QWidget* home()
{
    return g_pGui->m_pActionWidget;
}

NoteControlWidget* staffHead()
{
    return g_pGui->m_pNoteWidget->getControl();
}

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

QString label(const CControl& c, const CInterruption& in)
{
    return QString("%1 | %2 (%3)").arg(in.szName, c.sName, QString(c.bFloating ? "floating" : "docked"));
}

void placeDock(QDockWidget* pDock, bool bFloating)
{
    if (pDock->isFloating() != bFloating) {
        pDock->setFloating(bFloating);
        waitFor([pDock]() { return isOnScreen(pDock); }, HANG_LIMIT_MS);
        settle(200);
    }
}

// Puts the focus into the control by a click and types the first digit;
// false when the control could not be reached.
bool startTyping(const CControl& c)
{
    if (c.pDock)
        placeDock(c.pDock, c.bFloating);
    activate(window());
    const QPoint pt(c.pPanel->width() / 2, 5);
    if (c.bFloating)
        raiseIfUnder(c.pPanel, pt, c.sName);
    moveMouse(c.pPanel, pt);
    QSpinBox* pBox = c.box();
    if (!waitFor([pBox]() { return pBox->isVisible(); }, HANG_LIMIT_MS))
        return false;
    click(pBox);
    if (QApplication::focusWidget() != pBox)
        return false;
    key(Qt::Key_A, Qt::ControlModifier);
    key(Qt::Key_1);
    return true;
}

void checkRow(const CControl& c, const CInterruption& in, CSoundWatch& watch)
{
    const QString sRow = label(c, in);
    const std::vector<CSongSample> take = doc().getRec()->m_vSongSamples;
    watch.reset();
    if (!startTyping(c)) {
        check(false,
              sRow + ": the control takes the focus by a click (focus on " + nameOf(QApplication::focusWidget()) + ")");
        return;
    }
    QSpinBox* pBox = c.box();
    in.fn(c);
    // The window manager grants the activation in its own time.
    waitFor([pBox]() { return QApplication::focusWidget() == pBox; }, HANG_LIMIT_MS);
    QWidget* pFocus = QApplication::focusWidget();
    check(pFocus == pBox, sRow + ": the focus is back in the control (it is on " + nameOf(pFocus) + ")");
    key(Qt::Key_2);
    key(Qt::Key_Return);
    check(!watch.m_bRecorded && g_pKernel->getSoundState() == CKernel::SOUND_OFF, sRow + ": Return records nothing");
    check(pBox->value() == 12,
          sRow + QString(": the digits and Return confirm 12 (the box holds %1)").arg(pBox->text()));
    key(Qt::Key_Space);
    check(!watch.m_bRecorded && !watch.m_bPlayed, sRow + ": Space neither plays nor records");
    g_pKernel->setSoundState(CKernel::SOUND_OFF);
    check(doc().getRec()->m_vSongSamples == take, sRow + ": the take's samples are unchanged");
    key(Qt::Key_Escape); // home again
}

QKeySequence mnemonicOf(const QString& s)
{
    return QKeySequence::mnemonic(s);
}

// Escape until no menu is open and the menu bar lets the keys go: in the
// window the menu bar keeps them after its menu closed, in a floating panel
// it does not.
void escapeMenus()
{
    for (int i = 0;
         i < 3 && (QApplication::activePopupWidget() || qobject_cast<QMenuBar*>(QApplication::focusWidget())); ++i)
        key(Qt::Key_Escape);
}

// Alt and the letter of sText, as typed.
void altLetter(const QString& sText)
{
    const QKeySequence seq = mnemonicOf(sText);
    if (seq.isEmpty())
        return;
    key(seq[0] & ~Qt::KeyboardModifierMask, Qt::AltModifier);
}

// A menu title whose letter no shown label or button of the window shares
// (in German, Qt cycles through a title and a label of the same letter).
QString freeMenuTitle()
{
    for (QAction* pMenu : window()->menuBar()->actions()) {
        const QKeySequence seq = mnemonicOf(pMenu->text());
        bool bFree = !seq.isEmpty();
        for (QWidget* p : window()->findChildren<QWidget*>()) {
            QString sText;
            if (auto* pLabel = qobject_cast<QLabel*>(p))
                sText = pLabel->text();
            else if (auto* pButton = qobject_cast<QAbstractButton*>(p))
                sText = pButton->text();
            bFree = bFree && !(p->isVisible() && mnemonicOf(sText) == seq);
        }
        if (bFree)
            return pMenu->text();
    }
    return QString();
}

QLabel* labelOf(QWidget* pBuddy)
{
    for (QLabel* p : window()->findChildren<QLabel*>())
        if (p->buddy() == pBuddy)
            return p;
    return nullptr;
}

// ------------------------------------------------------ the window's sizes

// A new size of the window is the window manager's to grant: openbox
// answers a request some time later. The window's own size may fill the
// screen already: full screen then keeps the window's place and size on
// the X server and only takes the frame away, and Qt learns of no new
// geometry at all (its frame stays the one it knew). So the table waits for
// the window manager's own answer, the states it sets on the window, and
// for sizes only where a size was asked for.
QString geometryOf(const QWidget* p)
{
    const QRect r = p->frameGeometry();
    return QString("%1x%2+%3+%4").arg(r.width()).arg(r.height()).arg(r.x()).arg(r.y());
}

// The states that the window manager has set on the window
// (_NET_WM_STATE), as xprop reads them.
QString wmStates()
{
    QProcess p;
    p.start(QStringLiteral("xprop"), {QStringLiteral("-id"), QString::number(window()->windowHandle()->winId()),
                                      QStringLiteral("_NET_WM_STATE")});
    if (!p.waitForFinished(HANG_LIMIT_MS))
        return QString();
    return QString::fromLatin1(p.readAllStandardOutput()).simplified();
}

bool waitForGeometry(const QString& sWhat, const std::function<bool()>& granted)
{
    const bool bGranted = waitFor(granted, HANG_LIMIT_MS);
    check(bGranted, QString("the window manager grants the window %1 (its frame is %2, its states %3)")
                        .arg(sWhat, geometryOf(window()), wmStates()));
    settle(100);
    return bGranted;
}

// Maximised or full screen by the window's command, then back by it.
void toggleWindowState(QAction* pAct, Qt::WindowState state)
{
    MainWindow* pWin = window();
    const bool bFull = state == Qt::WindowFullScreen;
    const QString sState = bFull ? "_NET_WM_STATE_FULLSCREEN" : "_NET_WM_STATE_MAXIMIZED_HORZ";
    pAct->trigger();
    waitForGeometry(bFull ? "full screen" : "maximised",
                    [pWin, sState]() { return pWin->windowHandle()->isExposed() && wmStates().contains(sState); });
    pAct->trigger();
    waitForGeometry("its normal state back",
                    [pWin, sState]() { return pWin->windowHandle()->isExposed() && !wmStates().contains(sState); });
}

// The window narrowed until the octave list lies in the tool bars' overflow.
// Returns the size to widen it to again.
QSize narrowUntilTheBarsFold()
{
    MainWindow* pWin = window();
    const QSize normal = pWin->size();
    const int nWidth = pWin->minimumSizeHint().width();
    pWin->resize(nWidth, normal.height());
    waitForGeometry(QString("narrowed to %1").arg(nWidth), [pWin, nWidth]() {
        return pWin->width() == nWidth && !pWin->m_pCbOct->isVisible() && pWin->windowHandle()->isExposed();
    });
    return normal;
}

void widen(const QSize& size)
{
    MainWindow* pWin = window();
    pWin->resize(size);
    waitForGeometry(QString("widened to %1").arg(size.width()), [pWin, size]() {
        return pWin->size() == size && pWin->m_pCbOct->isVisible() && pWin->windowHandle()->isExposed();
    });
}

std::vector<CInterruption> interruptions(COtherProgram* pOther)
{
    return {
        {"the octave list opened by a click, Escape",
         [](const CControl& c) {
             click(window()->m_pCbOct);
             check(QApplication::activePopupWidget() != nullptr, "a click opens the octave list");
             key(Qt::Key_Escape);
             activate(c.box()->window());
         }},
        {"Alt alone, then Escape",
         [](const CControl&) {
             key(Qt::Key_Alt);
             escapeMenus();
         }},
        {"Alt and a menu's letter, Escape twice",
         [](const CControl&) {
             const QString sTitle = freeMenuTitle();
             check(!sTitle.isEmpty(), "a menu's letter is free of the window's labels and buttons");
             altLetter(sTitle);
             check(QApplication::activePopupWidget() != nullptr, "Alt and the letter open the menu " + sTitle);
             escapeMenus();
         }},
        {"the Menu key's context menu, Escape",
         [](const CControl&) {
             // Through the X server: the window system's plugin makes the
             // key's context menu event.
             const auto pOpened = escapeWhenOpen();
             xdotool({"key", "Menu"});
             checkOpened(pOpened, "the Menu key opens the control's context menu");
         }},
        {"a right click's context menu, Escape",
         [](const CControl& c) {
             const auto pOpened = escapeWhenOpen();
             click(c.box(), Qt::RightButton);
             checkOpened(pOpened, "a right click opens the control's context menu");
         }},
        {"the notation dialog (More...), Escape",
         [](const CControl& c) {
             moveMouse(g_pGui->m_pNoteWidget, QPoint(g_pGui->m_pNoteWidget->width() / 2, 5));
             QPushButton* pMore = staffHead()->moreButton();
             const bool bShows = waitFor([pMore]() { return pMore->isVisible(); }, HANG_LIMIT_MS);
             check(bShows, "the staff head's strip shows More... under the mouse");
             if (!bShows)
                 return;
             const auto pOpened = escapeWhenOpen();
             click(pMore);
             checkOpened(pOpened, "More... opens the notation dialog");
             activate(c.box()->window());
         }},
        // Opened while the control's window is active: when the
        // box closes, the window manager activates the main window, and the
        // window that opened it takes the activation back.
        {"the save question answered with Escape",
         [](const CControl&) {
             window()->setWindowModified(true); // a project to save: its question opens
             const auto pOpened = escapeWhenOpen();
             window()->m_pActOpenExample->trigger();
             checkOpened(pOpened, "the save question opens");
         }},
        // From the empty lines above the staff, where the right button
        // opens no note's menu.
        {"a right-button drag in the view (it scrolls)",
         [](const CControl&) {
             drag(home(), QPoint(home()->width() / 3, 45), Qt::RightButton, Qt::NoModifier, QPoint(-120, 60));
         }},
        {"a right-button drag with Ctrl in the view (it zooms)",
         [](const CControl&) {
             drag(home(), QPoint(home()->width() / 3, 45), Qt::RightButton, Qt::ControlModifier, QPoint(-120, 60));
         }},
        {"the floating sound panel clicked, then the window",
         [](const CControl& c) {
             activate(g_pGui->m_pDockSound);
             settle(100);
             activate(c.box()->window());
         }},
        {"the pitch meter's panel undocked and docked again, then the window",
         [](const CControl& c) {
             QDockWidget* pDock = g_pGui->m_pDockPitch;
             const bool bFloating = pDock->isFloating();
             placeDock(pDock, !bFloating);
             placeDock(pDock, bFloating);
             activate(c.box()->window());
         }},
        {"another program clicked, then the window's title",
         [pOther](const CControl& c) {
             // The mouse goes over to it and stays away while the strips'
             // time passes, then comes back to the window's title.
             if (!pOther->click(c.sName))
                 return;
             pOther->checkStaysActive(c.sName);
             settle(1500);
             check(clickTitle(c.box()->window()), c.sName + ": a click on the title activates the window again");
         }},
        {"the mouse leaves the panel and its strip's time passes",
         [](const CControl&) {
             moveMouse(home(), home()->rect().center());
             settle(1500);
         }},
        {"the window maximised and back",
         [](const CControl& c) {
             toggleWindowState(window()->m_pActWindMaximize, Qt::WindowMaximized);
             activate(c.box()->window());
         }},
        {"the window full screen and back",
         [](const CControl& c) {
             toggleWindowState(window()->m_pActWindFullScreen, Qt::WindowFullScreen);
             activate(c.box()->window());
         }},
        {"the window narrowed until its bars fold, and widened again",
         [](const CControl& c) {
             widen(narrowUntilTheBarsFold());
             activate(c.box()->window());
         }},
    };
}

// The octave list reached by its letter, then Down, or F4, Down and
// Return, then Return and Space: the list keeps the focus and its choice,
// and nothing records or plays. sWhere says where the list lies; open does
// what the user does before the letter (opens the overflow, or nothing).
void checkOctaveList(CSoundWatch& watch, const QString& sWhere, const std::function<void()>& open)
{
    QComboBox* pOct = window()->m_pCbOct;
    const QLabel* pOctLabel = labelOf(pOct);
    check(pOctLabel != nullptr, "the octave list has a label");
    if (!pOctLabel)
        return;
    const int nOct = pOct->currentIndex();
    const std::pair<const char*, std::vector<int>> lists[] = {
        {"Down", {Qt::Key_Down}},
        {"F4, Down, Return", {Qt::Key_F4, Qt::Key_Down, Qt::Key_Return}},
    };
    for (const auto& [szKeys, keys] : lists) {
        const QString sRow = QString("the octave list %1 by its letter, %2, Return").arg(sWhere, szKeys);
        const std::vector<CSongSample> take = doc().getRec()->m_vSongSamples;
        activate(window());
        click(home());
        watch.reset();
        open();
        altLetter(pOctLabel->text());
        check(QApplication::focusWidget() == pOct,
              QString("%1: %2 puts the focus on the octave list (it is on %3)")
                  .arg(sRow, mnemonicOf(pOctLabel->text()).toString(), nameOf(QApplication::focusWidget())));
        for (int n : keys)
            key(n);
        key(Qt::Key_Return);
        if (QApplication::activePopupWidget())
            key(Qt::Key_Escape);
        check(QApplication::focusWidget() == pOct && pOct->isVisible(),
              QString("%1: the focus stays on the shown octave list (it is on %2)")
                  .arg(sRow, nameOf(QApplication::focusWidget())));
        key(Qt::Key_Space);
        if (QApplication::activePopupWidget())
            key(Qt::Key_Escape);
        check(!watch.m_bRecorded && !watch.m_bPlayed, sRow + ", Space: nothing records or plays");
        g_pKernel->setSoundState(CKernel::SOUND_OFF);
        // The octave chosen shifts the take's pitches; back at the old one,
        // they are the take's again.
        pOct->setCurrentIndex(nOct);
        check(doc().getRec()->m_vSongSamples == take, sRow + ", Space: the take's samples are unchanged");
        key(Qt::Key_Escape);
        key(Qt::Key_Escape); // the overflow, if it is open
    }
}

// The keys' own paths, each from home.
void checkPaths(CSoundWatch& watch)
{
    QComboBox* pOct = window()->m_pCbOct;
    const QLabel* pOctLabel = labelOf(pOct);
    if (!pOctLabel)
        return;
    checkOctaveList(watch, "in its tool bar", []() {});
    // In a narrow window the list lies in the tool bars' overflow, opened by
    // its button.
    const QSize normal = narrowUntilTheBarsFold();
    checkOctaveList(watch, "in the opened overflow", []() {
        QToolButton* pExt = window()->m_pTbOct->findChild<QToolButton*>(QStringLiteral("qt_toolbar_ext_button"));
        check(pExt && pExt->isVisible(), "the octave's tool bar has an overflow button");
        if (!pExt || !pExt->isVisible())
            return;
        click(pExt);
        waitFor([]() { return window()->m_pCbOct->isVisible(); }, HANG_LIMIT_MS);
    });
    // Its letter opens the closed overflow itself.
    checkOctaveList(watch, "in the closed overflow",
                    []() { check(!window()->m_pCbOct->isVisible(), "the octave list lies in the closed overflow"); });
    // Widened straight after Escape closed the overflow, as its rows still
    // fold back.
    widen(normal);

    // Escape with the list open during play closes only the list.
    activate(window());
    click(home());
    g_pKernel->setSoundState(CKernel::SOUND_PLAY);
    const bool bPlays = waitFor([]() { return g_pKernel->getSoundState() == CKernel::SOUND_PLAY; }, HANG_LIMIT_MS);
    check(bPlays, "the example plays");
    if (bPlays) {
        altLetter(pOctLabel->text());
        key(Qt::Key_F4);
        check(QApplication::activePopupWidget() != nullptr, "F4 opens the octave list");
        key(Qt::Key_Escape);
        check(!QApplication::activePopupWidget() && g_pKernel->getSoundState() == CKernel::SOUND_PLAY,
              "Escape in the open octave list closes it, and play goes on");
        key(Qt::Key_Escape);
        check(g_pKernel->getSoundState() == CKernel::SOUND_OFF, "the next Escape stops play");
    }
    g_pKernel->setSoundState(CKernel::SOUND_OFF);

    // A label whose strip is hidden: its letter shows the strip and puts
    // the focus in its control.
    activate(window());
    moveMouse(home(), home()->rect().center());
    click(home());
    QLabel* pTimeKey = staffHead()->timeKeyLabel();
    waitFor([pTimeKey]() { return !pTimeKey->isVisible(); }, HANG_LIMIT_MS);
    check(!pTimeKey->isVisible(), "the staff head's strip hides once the mouse left it");
    watch.reset();
    // Where labels of the window share the letter (the German letters are
    // given), each further press moves on to the next of them, as Qt does.
    const QKeySequence seq = mnemonicOf(pTimeKey->text());
    int nSharing = 0;
    for (QLabel* p : window()->findChildren<QLabel*>())
        nSharing += p->buddy() && p->buddy()->window() == window() && mnemonicOf(p->text()) == seq ? 1 : 0;
    bool bReached = false;
    for (int i = 0; i < nSharing && !bReached; ++i) {
        altLetter(pTimeKey->text());
        bReached = pTimeKey->isVisible() && QApplication::focusWidget() == staffHead()->timeNumSpin();
    }
    check(bReached, QString("%1 (\"%2\", shared by %3 labels) shows its strip and puts the focus in the numerator "
                            "(it is on %4)")
                        .arg(seq.toString(), pTimeKey->text())
                        .arg(nSharing)
                        .arg(nameOf(QApplication::focusWidget())));
    key(Qt::Key_Return);
    check(!watch.m_bRecorded, "Return after the hidden label's letter records nothing");
    g_pKernel->setSoundState(CKernel::SOUND_OFF);
    key(Qt::Key_Escape);

    // The transposition undone through its dialog and its question: the
    // window takes the keys again.
    g_pKernel->transpose(2, false);
    settle(200);
    // The dialog's "Original pitch", then OK on its question: each answered
    // by a timer of its own, since the second opens inside the first's click.
    auto* pBoxTimer = new QTimer;
    QObject::connect(pBoxTimer, &QTimer::timeout, [pBoxTimer]() {
        QMessageBox* pBox = activeMessageBox();
        if (!pBox || !isOnScreen(pBox))
            return;
        pBoxTimer->stop();
        pBoxTimer->deleteLater();
        clickButton(pBox->button(QMessageBox::Ok));
    });
    auto* pDlgTimer = new QTimer;
    QObject::connect(pDlgTimer, &QTimer::timeout, [pDlgTimer, pBoxTimer]() {
        QWidget* pModal = QApplication::activeModalWidget();
        auto* pReset = pModal ? pModal->findChild<QPushButton*>(QStringLiteral("buReset")) : nullptr;
        if (!pReset || !isOnScreen(pModal) || !pReset->isEnabled())
            return;
        pDlgTimer->stop();
        pDlgTimer->deleteLater();
        pBoxTimer->start(50);
        clickButton(pReset);
    });
    pDlgTimer->start(50);
    window()->m_pActTranspose->trigger();
    // The window manager activates the window again in its own time.
    waitFor([]() { return QApplication::activeWindow() == window() && QApplication::focusWidget() == home(); },
            HANG_LIMIT_MS);
    check(QApplication::activeWindow() == window() && QApplication::focusWidget() == home(),
          QString("after \"Original pitch\" and OK the window has the focus at home (active %1, focus on %2)")
              .arg(nameOf(QApplication::activeWindow()), nameOf(QApplication::focusWidget())));
    watch.reset();
    key(Qt::Key_Space);
    check(watch.m_bPlayed, "after the transposition's question Space plays");
    g_pKernel->setSoundState(CKernel::SOUND_OFF);
}

// nKey, pressed after sAfter, plays or records as the window's command (szWhat
// says which); then the sound is off again.
void expectCommand(CSoundWatch& watch, int nKey, const char* szWhat, const QString& sAfter)
{
    watch.reset();
    key(nKey);
    const bool bDone = waitFor([&watch, nKey]() { return nKey == Qt::Key_Space ? watch.m_bPlayed : watch.m_bRecorded; },
                               HANG_LIMIT_MS);
    check(bDone, QString("%1, %2 %3").arg(sAfter, QKeySequence(nKey).toString(), szWhat));
    g_pKernel->setSoundState(CKernel::SOUND_OFF);
    waitFor([]() { return g_pKernel->getSoundState() == CKernel::SOUND_OFF; }, HANG_LIMIT_MS);
}

// A floating panel belongs to the window: its picture is home, and the
// window's title after a control of a floating panel gives the keys home
// too. Both record, so they come after the checks that keep the take.
void checkFloatingHome(CSoundWatch& watch)
{
    QDockWidget* pDock = g_pGui->m_pDockPitch;
    placeDock(pDock, true);
    PitchWidget* pPitch = g_pGui->m_pPitchWidget;
    const std::pair<int, const char*> keys[] = {{Qt::Key_Space, "plays"}, {Qt::Key_Return, "records"}};
    for (const auto& [nKey, szWhat] : keys) {
        activate(window());
        click(home());
        // The meter's dial at its top: its strip lies below.
        click(pPitch, Qt::LeftButton, QPoint(pPitch->width() / 2, 30));
        QWidget* pFocus = QApplication::focusWidget();
        check(QApplication::activeWindow() == pDock && (!pFocus || pFocus->window() == pDock) &&
                  !qobject_cast<QSpinBox*>(pFocus),
              QString("a click on the floating pitch meter's picture activates its panel with no control focused "
                      "(active %1, focus on %2)")
                  .arg(nameOf(QApplication::activeWindow()), nameOf(pFocus)));
        expectCommand(watch, nKey, szWhat, "after a click on the floating pitch meter's picture");
    }
    // The floating tolerance box chosen, then the window's title.
    QSpinBox* pTol = pPitch->getControl()->tolSpinBox();
    for (const auto& [nKey, szWhat] : keys) {
        moveMouse(pPitch, QPoint(pPitch->width() / 2, 5));
        waitFor([pTol]() { return pTol->isVisible(); }, HANG_LIMIT_MS);
        click(pTol);
        check(QApplication::focusWidget() == pTol, "a click into the floating tolerance box focuses it");
        check(clickTitle(window()), "a click on the window's title activates it");
        waitFor([]() { return QApplication::focusWidget() == home(); }, HANG_LIMIT_MS);
        check(QApplication::focusWidget() == home(),
              QString("after the floating tolerance box, the window's title gives the keys home (focus on %1, "
                      "active %2, popup %3, the window's frame %4)")
                  .arg(nameOf(QApplication::focusWidget()), nameOf(QApplication::activeWindow()),
                       nameOf(QApplication::activePopupWidget()), geometryOf(window())));
        expectCommand(watch, nKey, szWhat, "after the floating tolerance box and the window's title");
        // Back in the panel, the box has the keys again (unless the recording
        // disabled it, which gives the choice up).
        if (nKey == Qt::Key_Space) {
            const bool bActive = clickTitle(pDock);
            waitFor([pTol]() { return QApplication::focusWidget() == pTol; }, HANG_LIMIT_MS);
            check(bActive && QApplication::focusWidget() == pTol,
                  QString("the floating panel's title gives the keys back to the box (focus on %1, active %2, the "
                          "panel's frame %3, the window's %4, the window at the title's point %5; %6)")
                      .arg(nameOf(QApplication::focusWidget()), nameOf(QApplication::activeWindow()), geometryOf(pDock),
                           geometryOf(window()),
                           nameOf(QApplication::topLevelAt(pDock->mapToGlobal(QPoint(pDock->width() / 2, 5)))),
                           lastTitleClick()));
        }
        key(Qt::Key_Escape);
    }
    placeDock(pDock, false);
}

// Another program stays active while the program idles, plays and records,
// with the focus at home or in each control, docked and floating; a click on
// the title brings the window back with the focus where it was.
void checkOtherProgram(COtherProgram& other, const std::vector<CControl>& controls)
{
    const std::pair<CKernel::SoundState, const char*> states[] = {
        {CKernel::SOUND_OFF, "idles"}, {CKernel::SOUND_PLAY, "plays"}, {CKernel::SOUND_RECORD, "records"}};
    for (int i = -1; i < int(controls.size()); ++i) {
        const CControl* pC = i < 0 ? nullptr : &controls[size_t(i)];
        QString sWhere = QStringLiteral("the focus at home");
        if (pC) {
            sWhere = QString("the focus in %1 (%2)").arg(pC->sName, pC->bFloating ? "floating" : "docked");
            if (!startTyping(*pC)) {
                check(false, sWhere + ": the control takes the focus by a click");
                continue;
            }
        } else {
            activate(window());
            click(home());
        }
        QWidget* pFocus = QApplication::focusWidget();
        QWidget* pTop = pFocus ? pFocus->window() : window();
        if (!other.click(sWhere))
            continue;
        // A control that the recording disables may be given up: the keys
        // are home's then.
        bool bDisabled = false;
        for (const auto& [state, szWhat] : states) {
            g_pKernel->setSoundState(state);
            const bool bState =
                waitFor([state = state]() { return g_pKernel->getSoundState() == state; }, HANG_LIMIT_MS);
            check(bState, QString("%1: the program %2").arg(sWhere, szWhat));
            bDisabled = bDisabled || (pFocus && !pFocus->isEnabled());
            other.checkStaysActive(QString("%1, while the program %2").arg(sWhere, szWhat));
            g_pKernel->setSoundState(CKernel::SOUND_OFF);
            waitFor([]() { return g_pKernel->getSoundState() == CKernel::SOUND_OFF; }, HANG_LIMIT_MS);
        }
        other.checkStaysActive(sWhere + ", after the program stopped");
        check(clickTitle(pTop), sWhere + ": a click on the title activates the window again");
        settle(100);
        if (bDisabled && QApplication::focusWidget() != pFocus && pTop != window())
            clickTitle(window());
        check(QApplication::focusWidget() == pFocus || (bDisabled && QApplication::focusWidget() == home()),
              QString("%1: the focus is back after the title's click (on %2)")
                  .arg(sWhere, nameOf(QApplication::focusWidget())));
        key(Qt::Key_Escape);
    }
    if (!controls.empty() && controls.back().pDock)
        placeDock(controls.back().pDock, false);
}

// The table and the checks after it in two halves, each a run of its own:
// side by side they take half the time on a loaded machine. nHalf 0 holds
// the first half of the interruptions; nHalf 1 the second half and the
// checks that follow the table, in the table's order.
void focusScenario(int nHalf)
{
    MainWindow* pWin = window();
    check(waitFor([]() { return !doc().getRec()->m_vSongSamples.empty(); }, HANG_LIMIT_MS),
          "the example's take is open");
    pWin->m_pActShowPitch->setChecked(true);
    pWin->m_pActShowSound->setChecked(true);
    placeDock(g_pGui->m_pDockSound, true);
    settle(300);
    activate(pWin);
    CSoundWatch watch;
    COtherProgram other;
    activate(pWin);

    const std::vector<CControl> controls = {
        {"the time signature's numerator", []() { return staffHead()->timeNumSpin(); }, g_pGui->m_pNoteWidget, nullptr,
         false},
        {"the tolerance", []() { return g_pGui->m_pPitchWidget->getControl()->tolSpinBox(); }, g_pGui->m_pPitchWidget,
         g_pGui->m_pDockPitch, false},
        {"the tolerance", []() { return g_pGui->m_pPitchWidget->getControl()->tolSpinBox(); }, g_pGui->m_pPitchWidget,
         g_pGui->m_pDockPitch, true},
    };
    QElapsedTimer t;
    t.start();
    const std::vector<CInterruption> all = interruptions(&other);
    const size_t nSplit = all.size() / 2;
    for (size_t i = nHalf == 0 ? 0 : nSplit; i < (nHalf == 0 ? nSplit : all.size()); ++i)
        for (const CControl& c : controls)
            checkRow(c, all[i], watch);
    placeDock(g_pGui->m_pDockPitch, false);
    note(QString("the table's half took %1 s").arg(t.elapsed() / 1000.0, 0, 'f', 1));
    if (nHalf == 0)
        return;
    checkPaths(watch);
    screenshot("focus_" + g_pKernel->getGuiLanguage());
    checkFloatingHome(watch);
    checkOtherProgram(other, controls);
}

const bool s_bFocus1 = addScenario("focus_1", []() { focusScenario(0); });
const bool s_bFocus2 = addScenario("focus_2", []() { focusScenario(1); });

// ---------------------------------------------------------------- parent

// A run per language and half of the table: "de1", "de2", "en1", "en2".
class Focus : public CE2eTest, public ::testing::WithParamInterface<const char*>
{
protected:
    // A copy of the language's example project with its sung take.
    QString example(const QString& sLang, const QString& sName)
    {
        const QString sCopy = workDir() + "/" + sName;
        QFile::remove(sCopy);
        QFile::copy(QStringLiteral(SORVANTA_BUILD_MODULE_DIR "/example/") + sLang + "/" + sName, sCopy);
        QFile::setPermissions(sCopy, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        return sCopy;
    }
    // A module folder whose distribution file chooses English.
    QString englishModule()
    {
        const QDir src(QStringLiteral(SORVANTA_MODULE_DIR));
        const QString sDir = m_home.path() + "/module_en";
        QDir().mkpath(sDir + "/language");
        for (const QString& s : src.entryList(QDir::AllEntries | QDir::NoDotAndDotDot))
            if (s != QLatin1String("language"))
                QFile::link(src.filePath(s), sDir + "/" + s);
        for (const char* sz : {"de", "en"})
            QFile::link(src.filePath(QStringLiteral("language/") + sz), sDir + "/language/" + sz);
        QFile f(sDir + "/language/distrib.ini");
        f.open(QIODevice::WriteOnly);
        f.write("language=gb\n");
        return sDir;
    }
};

TEST_P(Focus, TheFocusStaysWhereTheUserPutIt)
{
    setWindowManager(true);
    const QString sParam = QString::fromLatin1(GetParam());
    const QString sScenario = "focus_" + sParam.right(1);
    // A run takes under two minutes in Release; the limit only catches a
    // hang, also under the sanitizers on a slow machine.
    const int nLimitMs = 1500000;
    if (sParam.startsWith("de")) {
        expectPassed(run(sScenario, {example("de", "Stille Nacht (gesungen).sorvt")}, {}, nLimitMs));
    } else {
        setModuleDir(englishModule());
        expectPassed(run(sScenario, {example("en", "Silent Night (sung).sorvt")}, {}, nLimitMs));
    }
}

INSTANTIATE_TEST_SUITE_P(Table, Focus, ::testing::Values("de1", "de2", "en1", "en2"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

} // namespace
