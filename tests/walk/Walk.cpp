#include "Walk.h"

#include "E2eChild.h"
#include "E2eScript.h"

#include "ActionWidget.h"
#include "ClavWidget.h"
#include "Gui.h"
#include "Kernel.h"
#include "MainWindow.h"
#include "NoteControlWidget.h"
#include "NoteWidget.h"
#include "OvertoneWidget.h"
#include "ScaleWidget.h"
#include "ScrollZoomWidget.h"

#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QDockWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSpontaneKeyEvent>
#include <QTimer>
#include <QWheelEvent>
#include <QWindow>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <deque>
#include <functional>
#include <memory>
#include <random>
#include <thread>
#include <unistd.h>

namespace e2e {

namespace {

const int HANG_MS = 10000;  // the event loop silent this long: a hang
const int LAST_SHOWN = 30;  // actions named in a failure's report
const int STUCK_MS = 90000; // an action that has not ended by then: the walk is stuck

// ------------------------------------------------------------ the loop's watch

// A timer of the GUI thread notes every turn of its event loops (a modal
// dialog's too); a thread of its own ends the program when the loop has
// been silent for HANG_MS. Its report goes with the actions printed so far.
class CLoopWatch
{
public:
    CLoopWatch()
    {
        beat();
        QObject::connect(&m_timer, &QTimer::timeout, [this]() { beat(); });
        m_timer.start(100);
        m_thread = std::thread([this]() { watch(); });
    }
    ~CLoopWatch()
    {
        m_bStop = true;
        m_thread.join();
    }
    CLoopWatch(const CLoopWatch&) = delete;
    CLoopWatch& operator=(const CLoopWatch&) = delete;
    void setAction(int n)
    {
        m_nActionStart = nowMs();
        m_nAction = n;
    }

private:
    static qint64 nowMs()
    {
        return std::chrono::duration_cast<std::chrono::milliseconds>(
                   std::chrono::steady_clock::now().time_since_epoch())
            .count();
    }
    void beat() { m_nBeat = nowMs(); }
    void watch()
    {
        while (!m_bStop) {
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            const qint64 nSilent = nowMs() - m_nBeat;
            if (nSilent > HANG_MS) {
                std::printf("WALK FAIL: a hang: the event loop has been silent for %lld ms during action %d\n",
                            static_cast<long long>(nSilent), m_nAction.load());
                std::fflush(stdout);
                ::_exit(3);
            }
            // The walk itself waits on something that never comes.
            const qint64 nAction = nowMs() - m_nActionStart;
            if (m_nAction >= 0 && nAction > STUCK_MS) {
                std::printf("WALK FAIL: action %d has not ended after %lld ms\n", m_nAction.load(),
                            static_cast<long long>(nAction));
                std::fflush(stdout);
                ::_exit(4);
            }
        }
    }

    QTimer m_timer;
    std::atomic<qint64> m_nBeat{0};
    std::atomic<int> m_nAction{-1};
    std::atomic<qint64> m_nActionStart{0};
    std::atomic<bool> m_bStop{false};
    std::thread m_thread;
};

// ------------------------------------------------------------ the walker

class CWalk
{
public:
    CWalk(const CWalkConfig& cfg, CLoopWatch& watch)
        : m_cfg(cfg)
        , m_rng(cfg.m_nSeed)
        , m_watch(watch)
    {}

    // Draws: a fraction in [0, 1), an index below n, a choice with chance p.
    double frac() { return std::uniform_real_distribution<double>(0.0, 1.0)(m_rng); }
    int below(int n) { return n <= 1 ? 0 : std::uniform_int_distribution<int>(0, n - 1)(m_rng); }
    bool chance(double p) { return frac() < p; }
    template <class T, size_t N>
    const T& pickOf(const T (&a)[N])
    {
        return a[size_t(below(int(N)))];
    }

    // Names the action before it runs (the parent reads these lines).
    void say(const QString& s)
    {
        std::printf("WALK %d: %s\n", m_nAction, qPrintable(s));
        std::fflush(stdout);
    }
    void setAction(int n)
    {
        m_nAction = n;
        m_watch.setAction(n);
    }
    int action() const { return m_nAction; }
    const CWalkConfig& config() const { return m_cfg; }

private:
    CWalkConfig m_cfg;
    std::mt19937 m_rng;
    CLoopWatch& m_watch;
    int m_nAction = -1;
};

// ------------------------------------------------------------ input, as from the window system

QString className(const QObject* p)
{
    return p ? QString::fromLatin1(p->metaObject()->className()) : QStringLiteral("none");
}

// A point at the fractions fx, fy of the widget.
QPoint at(const QWidget* p, double fx, double fy)
{
    return QPoint(std::clamp(int(fx * p->width()), 0, std::max(0, p->width() - 1)),
                  std::clamp(int(fy * p->height()), 0, std::max(0, p->height() - 1)));
}

// The mouse pointer moved there for real: the X server reports the move,
// and the widgets get their enter, leave and move events as a user's mouse
// gives them.
void moveMouse(QWidget* p, const QPoint& pt)
{
    QTest::mouseMove(p, pt);
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

// The window that gets keys, as the window system gives them: the one with
// the focus, else the main window. The keys go through the application's
// own path from there: shortcuts first, then the focus widget.
QWindow* keyWindow()
{
    if (QWindow* p = QGuiApplication::focusWindow())
        return p;
    window()->winId();
    return window()->windowHandle();
}

QString keyTargetName()
{
    QWidget* p = QApplication::focusWidget();
    return p ? className(p) : QString("no focus widget, window ") + className(keyWindow());
}

void key(int nKey, Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    QTest::keyClick(keyWindow(), Qt::Key(nKey), mods);
}

// A mouse event as the window system sends it to the widget under the
// pointer (spontaneous: the application notes its buttons and modifiers).
void sendMouse(QWidget* p, QEvent::Type type, const QPoint& pt, Qt::MouseButton button, Qt::MouseButtons buttons)
{
    QMouseEvent ev(type, pt, p->mapToGlobal(pt), button, buttons, Qt::NoModifier);
    QSpontaneKeyEvent::setSpontaneous(&ev);
    QApplication::instance()->notify(p, &ev);
}

// The wheel as a user turns it: the pointer there first, the modifiers
// pressed, nNotches turns of the wheel, the modifiers released. The event
// goes to the deepest widget under the pointer and up to its parents, as
// from the window system.
void wheel(QWidget* p, const QPoint& pt, Qt::KeyboardModifiers mods, int nNotches)
{
    moveMouse(p, pt);
    QWidget* pTarget = p->childAt(pt) ? p->childAt(pt) : p;
    const QPoint local = pTarget->mapFrom(p, pt);
    // The modifiers held down: the application knows them from the keys.
    if (mods & Qt::ControlModifier)
        QTest::keyPress(keyWindow(), Qt::Key_Control, Qt::ControlModifier);
    if (mods & Qt::ShiftModifier)
        QTest::keyPress(keyWindow(), Qt::Key_Shift, mods);
    const int nStep = nNotches > 0 ? 120 : -120;
    for (int i = 0; i < std::abs(nNotches); ++i) {
        QPointer<QWidget> pAlive(pTarget);
        if (!pAlive)
            break;
        QWheelEvent ev(QPointF(local), QPointF(pTarget->mapToGlobal(local)), QPoint(), QPoint(0, nStep), Qt::NoButton,
                       mods, Qt::NoScrollPhase, false);
        QSpontaneKeyEvent::setSpontaneous(&ev);
        QApplication::instance()->notify(pTarget, &ev);
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    if (mods & Qt::ShiftModifier)
        QTest::keyRelease(keyWindow(), Qt::Key_Shift, mods & ~Qt::ShiftModifier);
    if (mods & Qt::ControlModifier)
        QTest::keyRelease(keyWindow(), Qt::Key_Control, Qt::NoModifier);
}

QString modsName(Qt::KeyboardModifiers mods)
{
    QStringList l;
    if (mods & Qt::ControlModifier)
        l << "Ctrl";
    if (mods & Qt::ShiftModifier)
        l << "Shift";
    return l.isEmpty() ? QStringLiteral("plain") : l.join('+');
}

QList<QDockWidget*> docks()
{
    return {g_pGui->m_pDockPitch, g_pGui->m_pDockDisplay, g_pGui->m_pDockSound, g_pGui->m_pDockOvertone,
            g_pGui->m_pDockMagnifier};
}

CKernel::SoundState soundState()
{
    return onGui([]() { return g_pKernel->getSoundState(); });
}

// Delivers a user's input on the GUI thread, queued as the window system
// queues it: a key or a click may open a dialog or a menu, whose loop then
// runs inside it. Returns when the input is handled, or once a dialog or a
// popup is open (closeLeftovers closes it, and the input's handling ends).
void input(std::function<void()> f)
{
    auto pDone = std::make_shared<std::atomic<bool>>(false);
    post([f, pDone]() {
        f();
        *pDone = true;
    });
    waitGui([pDone]() { return *pDone || QApplication::activeModalWidget() || QApplication::activePopupWidget(); },
            HANG_MS);
}

// ------------------------------------------------------------ dialogs left open

// Closes what the action left open (a modal dialog, a message box, a popup)
// with Escape, as a user would; one that stays open ends the walk.
void closeLeftovers(CWalk& w)
{
    for (int nRound = 0; nRound < 6; ++nRound) {
        const QPointer<QWidget> p = onGui([]() -> QWidget* {
            if (QWidget* pPopup = QApplication::activePopupWidget())
                return pPopup;
            return QApplication::activeModalWidget();
        });
        if (!p)
            return;
        const QString sWhat = onGui([p]() { return p ? describeWindows() : QString(); });
        w.say("  Escape on what is open: " + sWhat);
        // A dialog may still be on its way to the screen.
        waitGui([p]() { return !p || isOnScreen(p); }, 3000);
        post([p]() {
            if (p)
                QTest::keyClick(p, Qt::Key_Escape);
        });
        if (!waitClosed(p, 5000))
            endAtFailedStep(QString("walk seed %1, action %2: a dialog stays open after Escape: %3")
                                .arg(w.config().m_nSeed)
                                .arg(w.action())
                                .arg(onGui([]() { return describeWindows(); })));
    }
    endAtFailedStep(QString("walk seed %1, action %2: dialogs keep opening: %3")
                        .arg(w.config().m_nSeed)
                        .arg(w.action())
                        .arg(onGui([]() { return describeWindows(); })));
}

// ------------------------------------------------------------ the actions

// The wheel over the view, the keyboard strip, the staff head, the time
// ruler or the overtone panel, with and without Ctrl and Shift.
void actWheel(CWalk& w)
{
    static const char* const names[] = {"the view", "the keyboard strip", "the staff head", "the time ruler",
                                        "the overtone panel"};
    static const Qt::KeyboardModifiers mods[] = {Qt::NoModifier, Qt::ControlModifier, Qt::ShiftModifier,
                                                 Qt::ControlModifier | Qt::ShiftModifier};
    const int nTarget = w.below(5);
    const Qt::KeyboardModifiers m = w.pickOf(mods);
    const double fx = w.frac(), fy = w.frac();
    const int nNotches = (w.chance(0.5) ? 1 : -1) * (1 + w.below(4));
    w.say(QString("wheel %1 over %2 at %3,%4, %5 notches")
              .arg(modsName(m), names[nTarget])
              .arg(fx, 0, 'f', 2)
              .arg(fy, 0, 'f', 2)
              .arg(nNotches));
    input([=]() {
        QWidget* targets[] = {g_pGui->m_pActionWidget, g_pGui->m_pClavWidget, g_pGui->m_pNoteWidget,
                              g_pGui->m_pScaleWidget, g_pGui->m_pOvertoneWidget};
        QWidget* p = targets[nTarget];
        if (p && p->isVisible() && p->width() > 0 && p->height() > 0)
            wheel(p, at(p, fx, fy), m, nNotches);
    });
}

// A click or a drag in the time bar's or the pitch bar's overview.
void actBar(CWalk& w)
{
    const bool bTime = w.chance(0.6), bDrag = w.chance(0.4);
    const double fx0 = w.frac(), fy0 = w.frac(), fx1 = w.frac(), fy1 = w.frac();
    w.say(QString("%1 in the %2 bar at %3,%4%5")
              .arg(bDrag ? "drag" : "click", bTime ? "time" : "pitch")
              .arg(fx0, 0, 'f', 2)
              .arg(fy0, 0, 'f', 2)
              .arg(bDrag ? QString(" to %1,%2").arg(fx1, 0, 'f', 2).arg(fy1, 0, 'f', 2) : QString()));
    input([=]() {
        QWidget* pBar = bTime ? static_cast<QWidget*>(g_pGui->m_pXScrZ) : g_pGui->m_pYScrZ;
        if (!pBar || !pBar->isVisible() || pBar->width() < 2 || pBar->height() < 2)
            return;
        const QPoint a = at(pBar, fx0, fy0), b = at(pBar, fx1, fy1);
        moveMouse(pBar, a);
        QWidget* p = pBar->childAt(a) ? pBar->childAt(a) : pBar;
        const QPoint la = p->mapFrom(pBar, a), lb = p->mapFrom(pBar, b);
        QPointer<QWidget> pAlive(p);
        sendMouse(p, QEvent::MouseButtonPress, la, Qt::LeftButton, Qt::LeftButton);
        if (bDrag) {
            for (int i = 1; i <= 6 && pAlive; ++i) {
                sendMouse(p, QEvent::MouseMove, la + (lb - la) * i / 6, Qt::NoButton, Qt::LeftButton);
                QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            }
        }
        if (pAlive)
            sendMouse(p, QEvent::MouseButtonRelease, bDrag ? lb : la, Qt::LeftButton, Qt::NoButton);
    });
}

// Home, End or Escape, to whatever has the keyboard.
void actKey(CWalk& w)
{
    static const int keys[] = {Qt::Key_Home, Qt::Key_End, Qt::Key_Escape};
    static const char* const names[] = {"Home", "End", "Escape"};
    const int i = w.below(3);
    w.say(QString("key %1 to %2").arg(names[i], onGui([]() { return keyTargetName(); })));
    input([i]() { key(keys[i]); });
}

// Space: plays a moment, then Space stops it.
void actPlay(CWalk& w)
{
    const int nMs = 200 + w.below(800);
    w.say(QString("Space, %1 ms of play, Space").arg(nMs));
    input([]() { key(Qt::Key_Space); });
    pause(nMs);
    input([]() { key(Qt::Key_Space); });
}

// Return: records a second or two, then Return stops it.
void actRecord(CWalk& w)
{
    const int nMs = 1000 + w.below(1000);
    w.say(QString("Return, %1 ms of recording, Return").arg(nMs));
    input([]() { key(Qt::Key_Return); });
    pause(nMs);
    if (soundState() == CKernel::SOUND_RECORD)
        input([]() { key(Qt::Key_Return); });
}

// A panel shown, hidden, floated or docked again.
void actPanel(CWalk& w)
{
    const int nDock = w.below(5);
    const bool bFloat = w.chance(0.4);
    const QString sTitle = onGui([nDock]() { return docks().value(nDock)->windowTitle(); });
    w.say(QString("panel \"%1\": %2").arg(sTitle, bFloat ? "floated or docked" : "shown or hidden"));
    input([=]() {
        QDockWidget* p = docks().value(nDock);
        if (bFloat && p->isVisible())
            p->setFloating(!p->isFloating()); // as a double-click on its title does
        else
            p->toggleViewAction()->trigger();
    });
}

// The window maximised, normal, full screen and back.
void actWindowState(CWalk& w)
{
    static const char* const names[] = {"maximise (Zoom Window)", "normal", "full screen (F11)"};
    const int i = w.below(3);
    w.say(QString("window: %1").arg(names[i]));
    input([i]() {
        MainWindow* p = window();
        if (i == 0)
            p->m_pActWindMaximize->trigger();
        else if (i == 1)
            p->showNormal();
        else
            key(Qt::Key_F11);
    });
    pause(100);
}

// One of the staff head's controls (clef, octave, metre, key, major or
// minor, the real-time note): a list opened and an entry chosen with the
// keys or the list closed, a number stepped, a box ticked.
void actStaffHead(CWalk& w)
{
    const double fPick = w.frac();
    const int nSteps = 1 + w.below(3);
    const bool bUp = w.chance(0.5), bChoose = w.chance(0.6);
    QPointer<QWidget> pCtl = onGui([fPick]() -> QWidget* {
        NoteWidget* pHead = g_pGui->m_pNoteWidget;
        if (!pHead || !pHead->isVisible())
            return nullptr;
        moveMouse(pHead, at(pHead, 0.5, 0.9)); // the strip expands under the mouse
        QList<QWidget*> ctls;
        for (QWidget* p : pHead->findChildren<QWidget*>())
            if ((qobject_cast<QComboBox*>(p) || qobject_cast<QAbstractSpinBox*>(p) || qobject_cast<QCheckBox*>(p)) &&
                p->isVisible() && p->isEnabled())
                ctls << p;
        return ctls.isEmpty() ? nullptr : ctls.value(std::min(int(fPick * ctls.size()), ctls.size() - 1));
    });
    w.say(QString("staff head: %1 \"%2\", %3 %4, %5")
              .arg(onGui([pCtl]() { return pCtl ? className(pCtl) : QStringLiteral("no control shown"); }),
                   onGui([pCtl]() { return pCtl ? pCtl->objectName() : QString(); }))
              .arg(nSteps)
              .arg(bUp ? "up" : "down", bChoose ? "Return" : "Escape"));
    if (!pCtl)
        return;
    if (onGui([pCtl]() { return qobject_cast<QComboBox*>(pCtl) != nullptr; })) {
        input([pCtl]() {
            if (pCtl)
                QTest::mouseClick(pCtl, Qt::LeftButton, {}, at(pCtl, 0.5, 0.5));
        });
        input([=]() {
            if (QWidget* pPopup = QApplication::activePopupWidget()) {
                QWidget* pList = pPopup->focusWidget() ? pPopup->focusWidget() : pPopup;
                for (int i = 0; i < nSteps; ++i)
                    QTest::keyClick(pList, bUp ? Qt::Key_Up : Qt::Key_Down);
                QTest::keyClick(pList, bChoose ? Qt::Key_Return : Qt::Key_Escape);
            }
        });
    } else {
        input([=]() {
            if (!pCtl)
                return;
            QTest::mouseClick(pCtl, Qt::LeftButton, {}, at(pCtl, 0.3, 0.5));
            if (pCtl && qobject_cast<QAbstractSpinBox*>(pCtl)) {
                for (int i = 0; i < nSteps && pCtl; ++i)
                    QTest::keyClick(pCtl, bUp ? Qt::Key_Up : Qt::Key_Down);
                if (pCtl)
                    QTest::keyClick(pCtl, bChoose ? Qt::Key_Return : Qt::Key_Escape);
            }
        });
    }
}

// The staff head's notation dialog ("More..."), opened and cancelled.
void actNotationDialog(CWalk& w)
{
    w.say("staff head: the notation dialog, opened and closed with Escape");
    QPointer<QPushButton> pMore = onGui([]() -> QPushButton* {
        NoteWidget* pHead = g_pGui->m_pNoteWidget;
        if (!pHead || !pHead->isVisible())
            return nullptr;
        moveMouse(pHead, at(pHead, 0.5, 0.9));
        NoteControlWidget* pStrip = pHead->findChild<NoteControlWidget*>();
        QPushButton* p = pStrip ? pStrip->moreButton() : nullptr;
        return p && p->isVisible() && p->isEnabled() ? p : nullptr;
    });
    if (!pMore)
        return;
    input([pMore]() {
        if (pMore)
            QTest::mouseClick(pMore, Qt::LeftButton);
    });
}

// A menu command that opens a dialog ("..."), closed with Escape. Not the
// sound set-up (its Escape asks to end the program at the first start),
// nor help, videos or the end.
void actDialog(CWalk& w)
{
    const double fPick = w.frac();
    QPointer<QAction> pAct = onGui([fPick]() -> QAction* {
        MainWindow* p = window();
        const QList<QAction*> skip = {p->m_pActSoundWizard, p->m_pActExit,         p->m_pActHelpContents,
                                      p->m_pActHelpIndex,   p->m_pActHelpPdf,      p->m_pActHelpVideo,
                                      p->m_pActLanguage,    p->m_pActHelpAboutPrg, p->m_pActAboutQt};
        QList<QAction*> acts;
        for (QAction* pTitle : p->menuBar()->actions())
            if (QMenu* pMenu = pTitle->menu())
                for (QAction* a : pMenu->actions())
                    if (!a->isSeparator() && !a->menu() && a->isEnabled() && a->text().endsWith("...") &&
                        !skip.contains(a))
                        acts << a;
        return acts.isEmpty() ? nullptr : acts.value(std::min(int(fPick * acts.size()), acts.size() - 1));
    });
    w.say(QString("menu command \"%1\", then Escape").arg(onGui([pAct]() {
        return pAct ? QString(pAct->text()).remove('&') : QStringLiteral("none");
    })));
    if (!pAct)
        return;
    input([pAct]() {
        if (pAct)
            pAct->trigger();
    });
}

// The mouse across a widget of the window, picked among all that show.
void actMouse(CWalk& w)
{
    const double fPick = w.frac();
    const int nPoints = 1 + w.below(4);
    double fx[4], fy[4];
    for (int i = 0; i < 4; ++i) {
        fx[i] = w.frac();
        fy[i] = w.frac();
    }
    QPointer<QWidget> p = onGui([fPick]() -> QWidget* {
        QList<QWidget*> shown;
        QList<QWidget*> tops = {window()};
        for (QDockWidget* d : docks())
            if (d->isFloating())
                tops << d;
        for (QWidget* pTop : tops)
            for (QWidget* c : pTop->findChildren<QWidget*>())
                if (c->isVisible() && !c->isWindow() && c->width() > 1 && c->height() > 1)
                    shown << c;
        return shown.isEmpty() ? nullptr : shown.value(std::min(int(fPick * shown.size()), shown.size() - 1));
    });
    w.say(QString("mouse over %1 \"%2\", %3 points")
              .arg(onGui([p]() { return className(p); }), onGui([p]() { return p ? p->objectName() : QString(); }))
              .arg(nPoints));
    for (int i = 0; i < nPoints; ++i)
        input([=]() {
            if (p && p->isVisible())
                moveMouse(p, at(p, fx[i], fy[i]));
        });
}

struct CWalkAction
{
    const char* szName;
    int nWeight;
    void (*fn)(CWalk&);
};

// The table of what the walk does, and how often: a new action is one line.
const CWalkAction ACTIONS[] = {
    {"wheel", 34, actWheel},
    {"bar", 14, actBar},
    {"key", 10, actKey},
    {"play", 3, actPlay},
    {"record", 2, actRecord},
    {"panel", 4, actPanel},
    {"window", 2, actWindowState},
    {"staff head", 5, actStaffHead},
    {"notation dialog", 1, actNotationDialog},
    {"dialog", 2, actDialog},
    {"mouse", 23, actMouse},
};

const CWalkAction& drawAction(CWalk& w)
{
    int nTotal = 0;
    for (const CWalkAction& a : ACTIONS)
        nTotal += a.nWeight;
    int n = w.below(nTotal);
    for (const CWalkAction& a : ACTIONS) {
        if (n < a.nWeight)
            return a;
        n -= a.nWeight;
    }
    return ACTIONS[0];
}

// Where the view stands, for the reader of the walk's output.
QString viewState()
{
    const ScrollZoomWidget* x = g_pGui->m_pXScrZ;
    const ScrollZoomWidget* y = g_pGui->m_pYScrZ;
    return QString("time %1..%2 s, pitch %3..%4, sound state %5, window state %6, focus %7")
        .arg(x->x1(), 0, 'f', 2)
        .arg(x->x2(), 0, 'f', 2)
        .arg(y->x1(), 0, 'f', 1)
        .arg(y->x2(), 0, 'f', 1)
        .arg(int(g_pKernel->getSoundState()))
        .arg(int(window()->windowState()))
        .arg(keyTargetName());
}

// Opens a project as the open command does, its unsaved changes discarded.
void openProject(CWalk& w, const QString& sPath)
{
    w.say("open the project " + sPath);
    post([sPath]() {
        window()->setWindowModified(false);
        window()->openFile(sPath);
    });
    // The open is over when its loop returns: then nothing modal is open.
    pause(200);
    waitGui([]() { return !QApplication::activeModalWidget(); }, 5000);
    closeLeftovers(w);
    require(onGui([sPath]() { return window()->m_sCurrFile == sPath; }), "the walk's project is open: " + sPath);
}

} // namespace

CWalkConfig walkConfigFromEnv()
{
    CWalkConfig cfg;
    bool bOk = false;
    const quint32 nSeed = qEnvironmentVariable(WALK_SEED_ENV).toUInt(&bOk);
    if (bOk)
        cfg.m_nSeed = nSeed;
    const int nActions = qEnvironmentVariable(WALK_ACTIONS_ENV).toInt(&bOk);
    if (bOk && nActions > 0)
        cfg.m_nActions = nActions;
    return cfg;
}

void runWalk(const CWalkConfig& cfg, const QStringList& projects)
{
    CLoopWatch watch;
    CWalk w(cfg, watch);
    std::printf("WALK seed %u, %d actions\n", cfg.m_nSeed, cfg.m_nActions);
    std::fflush(stdout);
    window()->activateWindow();
    runScript([&]() {
        const int nProjects = std::max(1, int(projects.size()));
        for (int i = 0; i < cfg.m_nActions; ++i) {
            w.setAction(i);
            if (!projects.isEmpty() && i % ((cfg.m_nActions + nProjects - 1) / nProjects) == 0)
                openProject(w, projects.value(i * nProjects / cfg.m_nActions));
            if (i % 50 == 0)
                note("walk state: " + onGui([]() { return viewState(); }));
            const CWalkAction& a = drawAction(w);
            a.fn(w);
            // A quick user's pace; what the action opened is closed.
            pause(20);
            closeLeftovers(w);
        }
        w.setAction(cfg.m_nActions);
        // The end: nothing sounds, nothing is left open.
        input([]() { key(Qt::Key_Escape); });
        closeLeftovers(w);
        post([]() {
            if (g_pKernel->getSoundState() != CKernel::SOUND_OFF)
                g_pKernel->setSoundState(CKernel::SOUND_OFF);
        });
        w.say("the walk is over");
    });
}

bool isWalkActionLine(const QString& sLine)
{
    return sLine.size() > 5 && sLine.startsWith("WALK ") && sLine.at(5).isDigit();
}

QString walkFailureReport(const QString& sOut, const CWalkConfig& cfg)
{
    std::deque<QString> last;
    QString sRunning = QStringLiteral("none (the walk had not begun)");
    for (const QString& sLine : sOut.split('\n')) {
        if (!isWalkActionLine(sLine))
            continue;
        sRunning = sLine.mid(5).section(':', 0, 0);
        last.push_back(sLine);
        if (int(last.size()) > LAST_SHOWN)
            last.pop_front();
    }
    QStringList l;
    for (const QString& s : last)
        l << "  " + s;
    return QString("the walk of seed %1 failed at action %2 of %3 (replay: SORVANTA_WALK_SEED=%1 "
                   "SORVANTA_WALK_ACTIONS=%3 scripts/walk.sh); its last %4 actions:\n%5")
        .arg(cfg.m_nSeed)
        .arg(sRunning)
        .arg(cfg.m_nActions)
        .arg(last.size())
        .arg(l.join('\n'));
}

} // namespace e2e
