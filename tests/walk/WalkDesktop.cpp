#include "WalkDesktop.h"

#include "WalkFocus.h"

#include "E2eChild.h"
#include "E2eReleaseWatch.h"
#include "E2eScript.h"

#include "Gui.h"
#include "MainWindow.h"

#include <QDockWidget>
#include <QElapsedTimer>
#include <QEvent>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QScreen>
#include <QWindow>

#include <atomic>
#include <memory>

namespace e2e {

namespace {

// A small window of another X client on the walk's screen (xmessage, from
// x11-utils), started once. Lives on the script thread.
std::unique_ptr<QProcess> s_pOther;
QString s_sOtherId; // its X window

int buttonNumber(Qt::MouseButton button)
{
    return button == Qt::RightButton ? 3 : button == Qt::MiddleButton ? 2 : 1;
}

// Alt held while Tab is pressed n times: openbox goes n windows down its
// list of the windows used last. After each try the list begins with the
// window reached, so tries of 1, 2, 3, ... steps reach the windows of the
// first list one after the other.
QStringList altTab(int n)
{
    QStringList l = {"keydown", "alt", "key"};
    for (int i = 0; i < n; ++i)
        l << "Tab";
    return l << "keyup"
             << "alt";
}

const int MAX_ALT_TABS = 8; // more than the program's windows and the other program

} // namespace

QString runTool(const QStringList& args)
{
    QProcess p;
    p.start(QStringLiteral("xdotool"), args);
    if (!p.waitForFinished(10000)) {
        p.kill();
        p.waitForFinished(1000);
        return QString();
    }
    return QString::fromLocal8Bit(p.readAllStandardOutput()).trimmed();
}

void xClick(QWidget* pTop, const QPoint& pt, Qt::MouseButton button)
{
    const CReleaseWatch release;
    // At the point of the X window itself: where the window manager has
    // just placed a window, Qt may not know its place yet.
    runTool({"mousemove", "--window", QString::number(pTop->winId()), QString::number(pt.x()), QString::number(pt.y()),
             "click", QString::number(buttonNumber(button))});
    // A menu that the press opened runs its loop inside this wait.
    waitFor([&release]() { return release.onWidgets() > 0 || QApplication::activePopupWidget(); }, 2000);
}

QString otherWindow()
{
    if (s_pOther && s_pOther->state() == QProcess::Running && !s_sOtherId.isEmpty())
        return s_sOtherId;
    s_pOther = std::make_unique<QProcess>();
    s_pOther->start(QStringLiteral("xmessage"),
                    {QStringLiteral("-name"), QStringLiteral("sorvanta-walk-other"), QStringLiteral("-geometry"),
                     QStringLiteral("220x70-0-0"), QStringLiteral("another program")});
    if (!s_pOther->waitForStarted(5000))
        return QString();
    s_sOtherId.clear();
    for (int i = 0; i < 50 && s_sOtherId.isEmpty(); ++i) {
        pause(100);
        s_sOtherId = runTool({"search", "--classname", "sorvanta-walk-other"}).section('\n', 0, 0);
    }
    return s_sOtherId;
}

QString activeName()
{
    return runTool({"getactivewindow", "getwindowname"}) +
           " (ours: " + onGui([]() { return describe(QApplication::activeWindow()); }) + ")";
}

bool otherIsActive()
{
    return !s_sOtherId.isEmpty() && s_pOther && s_pOther->state() == QProcess::Running &&
           runTool({"getactivewindow"}) == s_sOtherId;
}

void otherKeepsActivation(CWalk& w, int nMs, const QString& sWhile)
{
    QElapsedTimer t;
    t.start();
    bool bOthers = true;
    while (bOthers && t.elapsed() < nMs) {
        pause(100);
        bOthers = onGui([]() { return QApplication::activeWindow() == nullptr; });
    }
    if (bOthers)
        return;
    w.fail(QString("the program took the activation from another program %1: %2 s after the other program's "
                   "window %3 was clicked and active, the active window is %4 (the program's: %5); shown: %6")
               .arg(sWhile)
               .arg(t.elapsed() / 1000.0, 0, 'f', 1)
               .arg(s_sOtherId, runTool({"getactivewindow"}),
                    onGui([]() { return describe(QApplication::activeWindow()); }),
                    onGui([]() { return describeWindows(); })));
}

bool toOtherProgram(CWalk& w)
{
    const QString sId = otherWindow();
    if (sId.isEmpty()) {
        w.nothing("the other program does not start (xmessage, xdotool)");
        return false;
    }
    // Whether the application lost the activation, however briefly: the
    // window manager has done its part then, whatever the program does
    // after.
    auto pLost = std::make_shared<std::atomic<bool>>(false);
    const QMetaObject::Connection conn = onGui([pLost]() {
        return QObject::connect(qApp, &QGuiApplication::focusWindowChanged, [pLost](QWindow* p) {
            if (!p)
                *pLost = true;
        });
    });
    w.say("  a click into the other program's window " + sId);
    // The other program comes to the front first: the program's window
    // may cover it.
    runTool({"windowactivate", sId});
    runTool({"mousemove", "--window", sId, "40", "12", "click", "1"});
    const bool bLost = waitGui([pLost]() { return *pLost || !QGuiApplication::focusWindow(); }, 3000);
    onGui([conn]() { QObject::disconnect(conn); });
    if (!bLost) {
        w.nothing("the other window did not take the activation");
        return false;
    }
    // The program answers the loss on its event loop (turned here until
    // what the loss queued has run), and the window manager acts on what it
    // asked within a moment: a second later, none of the program's windows
    // may be active again.
    for (int i = 0; i < 3; ++i)
        onGui([]() { QCoreApplication::processEvents(QEventLoop::AllEvents, 50); });
    otherKeepsActivation(w, 1000, "after its window was clicked");
    return true;
}

void endOtherProgram()
{
    if (!s_pOther)
        return;
    s_pOther->kill();
    s_pOther->waitForFinished(3000);
    s_pOther.reset();
    s_sOtherId.clear();
}

namespace {

// A point of a floating panel's own title (in the panel) where the panel
// is the top window on the X server; else the title's middle, as before
// (Qt may know the panel's place late, so no such point is no proof that
// the title is covered). GUI thread.
QPoint panelTitlePoint(const QWidget* pTop)
{
    for (int i = 4; i < 12; ++i) {
        const QPoint pt(pTop->width() * (i % 8 + 1) / 9, 4);
        const QPoint global = pTop->mapToGlobal(pt);
        if (pTop->screen() && pTop->screen()->geometry().contains(global) && QApplication::topLevelAt(global) == pTop)
            return pt;
    }
    return QPoint(pTop->width() / 2, 4);
}

} // namespace

void clickTitle(CWalk& w, QWidget* pTop)
{
    const bool bMain = onGui([pTop]() { return pTop == window(); });
    const QPoint pt = onGui([pTop, bMain]() {
        const int nTitle = pTop->geometry().top() - pTop->frameGeometry().top();
        return bMain && nTitle >= 8 ? uncoveredTitlePoint(pTop) : QPoint();
    });
    // A floating panel's title is clicked where no other window lies over
    // it: that window would take the click.
    const QPoint ptPanel = bMain ? QPoint(-1, -1) : onGui([pTop]() { return panelTitlePoint(pTop); });
    if (!pt.isNull()) {
        w.say(QString("  a click on the window's title at %1,%2").arg(pt.x()).arg(pt.y()));
        runTool({"mousemove", QString::number(pt.x()), QString::number(pt.y()), "click", "1"});
    } else if (ptPanel.x() >= 0) {
        w.say(QString("  a click on the title of %1 at %2")
                  .arg(onGui([pTop]() { return describe(pTop); }))
                  .arg(ptPanel.x()));
        input([pTop, ptPanel]() { click(pTop, ptPanel, Qt::LeftButton); });
    } else if (bMain && otherIsActive()) {
        // Full screen, or a title off the screen.
        w.say("  the other program's window closed");
        endOtherProgram();
    } else {
        for (int n = 1; n <= MAX_ALT_TABS; ++n) {
            const QStringList l = altTab(n);
            w.say("  the window manager's key: " + l.join(' '));
            runTool(l);
            if (waitGui([pTop]() { return QApplication::activeWindow() == pTop; }, 1500))
                break;
            w.say("  active now: " + activeName());
        }
    }
    onGui([pTop]() { noteUserWindow(pTop); });
    if (!waitGui([pTop]() { return QApplication::activeWindow() == pTop; }, 3000))
        w.say("  the window did not come back; active: " + activeName());
}

QWidget* placedWindow(CWalk& w)
{
    const QPointer<QWidget> p = w.placed();
    return onGui([p]() -> QWidget* { return p ? p->window() : window(); });
}

void backToPlacedWindow(CWalk& w)
{
    QWidget* pTop = placedWindow(w);
    if (onGui([pTop]() { return QApplication::activeWindow() != pTop; }))
        clickTitle(w, pTop);
}

void doubleClickTitle(CWalk& w)
{
    const QPoint pt = onGui([]() {
        const int nTitle = window()->geometry().top() - window()->frameGeometry().top();
        return nTitle >= 8 ? uncoveredTitlePoint(window()) : QPoint();
    });
    if (pt.isNull()) {
        w.nothing("the window's title does not show");
        return;
    }
    w.say(QString("  a double click on the window's title at %1,%2").arg(pt.x()).arg(pt.y()));
    runTool({"mousemove", QString::number(pt.x()), QString::number(pt.y()), "click", "--repeat", "2", "--delay", "80",
             "1"});
    onGui([]() { noteUserWindow(window()); });
}

namespace {

// Where the other program's window lies on the screen; empty when it does
// not run. Any thread.
QRect otherRect()
{
    if (s_sOtherId.isEmpty() || !s_pOther || s_pOther->state() != QProcess::Running)
        return QRect();
    // "X=...", "Y=...", "WIDTH=...", "HEIGHT=..." a line each.
    const QStringList lines = runTool({"getwindowgeometry", "--shell", s_sOtherId}).split('\n');
    auto value = [&lines](const QString& sName) {
        for (const QString& sLine : lines)
            if (sLine.startsWith(sName + "="))
                return sLine.section('=', 1).toInt();
        return 0;
    };
    return QRect(value("X"), value("Y"), value("WIDTH"), value("HEIGHT"));
}

// Whether a click at the global point would miss pTop: off the screen, or
// another window may lie over it there (the other program's, or another of
// ours: a floating panel lies over the main window, another floating panel
// or a dialog may lie over a floating panel). GUI thread.
bool coveredAt(const QWidget* pTop, const QPoint& global, const QRect& other)
{
    if (!pTop->screen() || !pTop->screen()->geometry().contains(global) || other.contains(global))
        return true;
    for (const QWidget* p : QApplication::topLevelWidgets())
        if (p != pTop && p->isVisible() && p->frameGeometry().contains(global) && (pTop == window() || p != window()))
            return true;
    return false;
}

} // namespace

bool menuCommand(CWalk& w, const QPointer<QAction>& pAct)
{
    struct CTitle
    {
        QPointer<QMenu> pMenu;
        QString sTitle;
        QChar cLetter;
        QPoint pt; // in the main window; null where the title does not show
    };
    const QRect other = otherRect();
    const CTitle title = onGui([pAct, other]() {
        CTitle t;
        QMenuBar* pBar = window()->menuBar();
        for (QAction* pTitle : pBar->actions()) {
            QMenu* pMenu = pTitle->menu();
            if (!pAct || !pMenu || !pMenu->actions().contains(pAct.data()))
                continue;
            t.pMenu = pMenu;
            t.sTitle = QString(pTitle->text()).remove('&');
            t.cLetter = mnemonic(pTitle->text());
            const QRect rc = pBar->actionGeometry(pTitle);
            if (pBar->isVisible() && !rc.isEmpty() && pBar->rect().contains(rc.center()) &&
                !coveredAt(window(), pBar->mapToGlobal(rc.center()), other))
                t.pt = pBar->mapTo(window(), rc.center());
            break;
        }
        return t;
    });
    const QString sCommand = onGui([pAct]() { return pAct ? QString(pAct->text()).remove('&') : QString(); });
    if (!title.pMenu || !onGui([pAct]() { return pAct && pAct->isVisible() && pAct->isEnabled(); })) {
        w.nothing("the menu command " + sCommand + " is not there or disabled");
        return false;
    }
    const QChar c = title.cLetter;
    if (!title.pt.isNull()) {
        w.say(QString("  a click on the menu %1 at %2,%3").arg(title.sTitle).arg(title.pt.x()).arg(title.pt.y()));
        const QPoint pt = title.pt;
        input([pt]() { xClick(window(), pt, Qt::LeftButton); });
    } else if (c.unicode() >= 'A' && c.unicode() <= 'Z') {
        // Under a floating panel, or folded away: the menu's letter.
        if (onGui([]() { return QApplication::activeWindow() != window(); }))
            clickTitle(w, window());
        w.say(QString("  Alt+%1 opens the menu %2 (its title does not show)").arg(c).arg(title.sTitle));
        input([c]() { key(Qt::Key_A + (c.unicode() - 'A'), Qt::AltModifier); });
        // A control's label may share the letter (German letters do): the
        // mnemonic then moves the focus there.
        followFocus(w, "a mnemonic");
    }
    onGui([]() { noteUserWindow(window()); });
    const QPointer<QMenu> pMenu = title.pMenu;
    if (!waitGui([pMenu]() { return pMenu && QApplication::activePopupWidget() == pMenu; }, 2000)) {
        w.nothing("the menu " + title.sTitle + " did not open");
        return false;
    }
    w.say("  a click on its entry " + sCommand);
    input([pMenu, pAct]() {
        if (pMenu && pAct)
            xClick(pMenu, pMenu->actionGeometry(pAct).center(), Qt::LeftButton);
    });
    // The click reaches the program through the window system, late on a
    // busy machine: the command has run (its dialog shows) once the menu
    // is gone.
    if (!waitGui([pMenu]() { return !pMenu || !pMenu->isVisible(); }, HANG_LIMIT_MS))
        w.say("  the menu stays open after the click on its entry");
    return true;
}

QAction* panelCommand(const QDockWidget* pDock)
{
    const MainWindow* p = window();
    const std::pair<QAction*, const QDockWidget*> pairs[] = {{p->m_pActShowPitch, g_pGui->m_pDockPitch},
                                                             {p->m_pActShowDisplay, g_pGui->m_pDockDisplay},
                                                             {p->m_pActShowSound, g_pGui->m_pDockSound},
                                                             {p->m_pActShowMagnifier, g_pGui->m_pDockMagnifier},
                                                             {p->m_pActShowOvertone, g_pGui->m_pDockOvertone}};
    for (const auto& pair : pairs)
        if (pair.second == pDock)
            return pair.first;
    return nullptr;
}

bool doubleClickPanelTitle(CWalk& w, const QPointer<QDockWidget>& pDock)
{
    const QRect other = otherRect();
    const bool bFloating = onGui([pDock]() { return pDock && pDock->isFloating(); });
    // Left of its buttons, at their height, where no other window lies over
    // it; in the coordinates of its window's X window.
    const QPoint pt = onGui([pDock, other]() {
        if (!pDock || !pDock->isVisible())
            return QPoint(-1, -1);
        const QWidget* pButton =
            pDock->findChild<QWidget*>(QStringLiteral("qt_dockwidget_floatbutton"), Qt::FindDirectChildrenOnly);
        const bool bButton = pButton && pButton->isVisible();
        const int y = bButton ? pButton->geometry().center().y() : 6;
        const int nEnd = bButton ? pButton->x() : pDock->width();
        const QWidget* pTop = pDock->window();
        for (int i = 1; i < 8; ++i) {
            const QPoint ptIn(nEnd * i / 8, y);
            if (!coveredAt(pTop, pDock->mapToGlobal(ptIn), other))
                return pDock->mapTo(pTop, ptIn);
        }
        return QPoint(-1, -1);
    });
    if (pt.x() < 0) {
        w.nothing("the panel's title does not show");
        return false;
    }
    const QString sId = onGui([pDock]() { return QString::number(pDock->window()->winId()); });
    w.say(QString("  a double click on the title of %1 at %2,%3 of its window")
              .arg(onGui([pDock]() { return describe(pDock); }))
              .arg(pt.x())
              .arg(pt.y()));
    runTool({"mousemove", "--window", sId, QString::number(pt.x()), QString::number(pt.y()), "click", "--repeat", "2",
             "--delay", "80", "1"});
    const bool bChanged = waitGui(
        [pDock, bFloating]() { return !pDock || (pDock->isFloating() != bFloating && isOnScreen(pDock)); }, 3000);
    // The click went into the main window, or into the panel that is part
    // of it now.
    onGui([]() { noteUserWindow(window()); });
    if (!bChanged)
        w.nothing("the double click left the panel as it was");
    return bChanged;
}

void makeNormal(CWalk& w)
{
    if (onGui([]() { return bool(window()->windowState() & Qt::WindowFullScreen); })) {
        w.say("  key F11: out of full screen");
        input([]() { key(Qt::Key_F11); });
        if (!waitWmState("_NET_WM_STATE_FULLSCREEN", false) &&
            menuCommand(w, onGui([]() { return QPointer<QAction>(window()->m_pActWindFullScreen); })))
            waitWmState("_NET_WM_STATE_FULLSCREEN", false);
    }
    if (onGui([]() { return bool(window()->windowState() & Qt::WindowMaximized); })) {
        doubleClickTitle(w);
        if (!waitWmState("_NET_WM_STATE_MAXIMIZED_HORZ", false) &&
            menuCommand(w, onGui([]() { return QPointer<QAction>(window()->m_pActWindMaximize); })))
            waitWmState("_NET_WM_STATE_MAXIMIZED_HORZ", false);
    }
}

QString wmStates()
{
    const QString sId = onGui([]() { return QString::number(window()->windowHandle()->winId()); });
    QProcess p;
    p.start(QStringLiteral("xprop"), {QStringLiteral("-id"), sId, QStringLiteral("_NET_WM_STATE")});
    if (!p.waitForFinished(10000)) {
        p.kill();
        p.waitForFinished(1000);
        return QString();
    }
    return QString::fromLatin1(p.readAllStandardOutput());
}

bool waitWmState(const QString& sState, bool bSet)
{
    QElapsedTimer t;
    t.start();
    while (wmStates().contains(sState) != bSet) {
        if (t.elapsed() > 3000)
            return false;
        pause(50);
    }
    return true;
}

QChar mnemonic(const QString& s)
{
    const int i = s.indexOf('&');
    return i >= 0 && i + 1 < s.size() ? s.at(i + 1).toUpper() : QChar();
}

} // namespace e2e
