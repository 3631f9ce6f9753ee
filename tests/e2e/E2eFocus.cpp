#include "E2eFocus.h"

#include "ActionWidget.h"
#include "E2eReleaseWatch.h"
#include "MainWindow.h"
#include "NoteControlWidget.h"
#include "NoteWidget.h"
#include "SongDoc.h"

#include <QDockWidget>
#include <QKeySequence>
#include <QLabel>
#include <QMenuBar>
#include <QStatusBar>
#include <QTimer>
#include <QToolButton>

#include <algorithm>

namespace e2e::focus {

namespace {

int s_nUserActs = 0;

QWindow* keyWindow()
{
    if (QWindow* p = QGuiApplication::focusWindow())
        return p;
    return window()->windowHandle();
}

} // namespace

QString nameOf(const QObject* p)
{
    return p ? QString::fromLatin1(p->metaObject()->className()) : QStringLiteral("none");
}

// The event loop runs for nMs and at least a few turns, so that what the
// program posts for later (a zero timer after a zero timer) is done even
// when a busy machine lets the time pass in one turn.
void settle(int nMs)
{
    QElapsedTimer t;
    t.start();
    for (int nTurns = 0; t.elapsed() < nMs || nTurns < 8; ++nTurns)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

void key(int nKey, Qt::KeyboardModifiers mods)
{
    const CUserActs acts;
    QTest::keyClick(keyWindow(), Qt::Key(nKey), mods);
    settle();
}

// The pointer warped there on the X server.
void moveMouse(QWidget* p, const QPoint& pt)
{
    QTest::mouseMove(p, pt);
    settle();
}

// A click at pt in p (its middle by default), through its window. A window
// that is not active the user first brings back by its title, before the
// pointer goes to pt (a strip that shows under the pointer stays shown).
void click(QWidget* p, Qt::MouseButton button, QPoint pt)
{
    const CUserActs acts;
    if (pt.x() < 0)
        pt = p->rect().center();
    QWidget* pTop = p->window();
    if (!QApplication::activePopupWidget())
        backByTitle(pTop, "a click into " + nameOf(p));
    moveMouse(p, pt);
    QWindow* pWin = pTop->windowHandle();
    QTest::mouseClick(pWin, button, {}, pWin->mapFromGlobal(p->mapToGlobal(pt)));
    settle();
}

// A drag with the button held from pt in p by delta, through its window, in
// steps as a hand moves.
void drag(QWidget* p, QPoint pt, Qt::MouseButton button, Qt::KeyboardModifiers mods, QPoint delta)
{
    const CUserActs acts;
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
        bool bReady = pOpen && isOnScreen(pOpen);
        // A box is answered, as a user answers it, once it shows with the
        // keys: the window manager has activated it.
        if (!pOpen) {
            pOpen = QApplication::activeModalWidget();
            bReady = pOpen && isOnScreen(pOpen) && QApplication::activeWindow() == pOpen;
        }
        if (bReady || ++*pCount > HANG_LIMIT_MS / 25) {
            *pOpened = pOpen != nullptr;
            pTimer->stop();
            pTimer->deleteLater();
            delete pCount;
            // A context menu that deletes itself on close is gone by the
            // key's release.
            const QPointer<QWindow> pWin = pOpen ? pOpen->windowHandle() : nullptr;
            const CUserActs acts;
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
    const CUserActs acts;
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
    // A click into a window of the program (a floating panel's own title,
    // the status bar) reaches the program too, and on a loaded machine
    // after the activation: it must land before what follows, not after it.
    const bool bIntoProgram = QApplication::topLevelAt(pt) != nullptr;
    const CReleaseWatch releases;
    xdotool({"mousemove", QString::number(pt.x()), QString::number(pt.y()), "click", "1"});
    const bool bActive = waitFor(
        [pTop, bIntoProgram, &releases]() {
            return QApplication::activeWindow() == pTop && (!bIntoProgram || releases.onWindows() > 0);
        },
        HANG_LIMIT_MS);
    QObject::disconnect(conn);
    lastTitleClick() = seen.join(' ');
    return bActive;
}

bool backByTitle(QWidget* pTop, const QString& sWhat)
{
    if (QApplication::activeWindow() == pTop)
        return true;
    const bool bActive = clickTitle(pTop);
    check(bActive, QString("%1: a click on the title activates its window again (active %2; %3)")
                       .arg(sWhat, nameOf(QApplication::activeWindow()), lastTitleClick()));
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

QString label(const CControl& c, const CInterruption& in)
{
    return QString("%1 | %2 (%3)").arg(in.szName, c.sName, QString(c.bFloating ? "floating" : "docked"));
}

void placeDock(QDockWidget* pDock, bool bFloating)
{
    const CUserActs acts;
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
    // The box's window: the main window, or the floating panel's own.
    if (!backByTitle(c.box()->window(), c.sName))
        return false;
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
    const CUserActs acts;
    MainWindow* pWin = window();
    const bool bFull = state == Qt::WindowFullScreen;
    const QString sState = bFull ? "_NET_WM_STATE_FULLSCREEN" : "_NET_WM_STATE_MAXIMIZED_HORZ";
    // No command: its key, F11 for full screen, typed.
    const auto toggle = [pAct, bFull]() {
        if (pAct)
            pAct->trigger();
        else
            key(bFull ? Qt::Key_F11 : Qt::Key_F10);
    };
    toggle();
    waitForGeometry(bFull ? "full screen" : "maximised",
                    [pWin, sState]() { return pWin->windowHandle()->isExposed() && wmStates().contains(sState); });
    toggle();
    waitForGeometry("its normal state back",
                    [pWin, sState]() { return pWin->windowHandle()->isExposed() && !wmStates().contains(sState); });
}

void minimiseAndBack()
{
    const CUserActs acts;
    MainWindow* pWin = window();
    const QKeySequence seq = pWin->m_pActWindMinimize->shortcut();
    check(!seq.isEmpty(), "minimising the window has a key");
    if (seq.isEmpty())
        return;
    key(seq[0] & ~Qt::KeyboardModifierMask, Qt::KeyboardModifiers(seq[0] & Qt::KeyboardModifierMask));
    const QString sHidden = QStringLiteral("_NET_WM_STATE_HIDDEN");
    if (!waitForGeometry("minimised", [sHidden]() { return wmStates().contains(sHidden); }))
        return;
    xdotool({"windowactivate", QString::number(pWin->winId())});
    waitForGeometry("back from being minimised",
                    [pWin, sHidden]() { return pWin->windowHandle()->isExposed() && !wmStates().contains(sHidden); });
}

namespace {

// The window resized to its narrowest, waiting until the window manager
// granted it and isFolded holds there. Returns the size before.
QSize narrowest(const QString& sWhat, const std::function<bool(MainWindow*)>& isFolded)
{
    const CUserActs acts;
    MainWindow* pWin = window();
    const QSize normal = pWin->size();
    const int nWidth = pWin->minimumSizeHint().width();
    pWin->resize(nWidth, normal.height());
    waitForGeometry(QString("narrowed to %1%2").arg(nWidth).arg(sWhat), [pWin, nWidth, isFolded]() {
        return pWin->width() == nWidth && isFolded(pWin) && pWin->windowHandle()->isExposed();
    });
    return normal;
}

} // namespace

QSize narrowUntilTheBarsFold()
{
    return narrowest(QString(), [](MainWindow* pWin) { return !pWin->m_pCbOct->isVisible(); });
}

QSize narrowUntilTheOctaveBarOverflows()
{
    // With wide docks (English texts) the narrowest window may still show
    // the octave list itself, beside the overflow's button.
    return narrowest(QStringLiteral(" with the octave bar's overflow"), [](MainWindow* pWin) {
        const auto* pExt = pWin->m_pTbOct->findChild<QToolButton*>(QStringLiteral("qt_toolbar_ext_button"));
        return pExt && pExt->isVisible();
    });
}

void widen(const QSize& size)
{
    const CUserActs acts;
    MainWindow* pWin = window();
    pWin->resize(size);
    waitForGeometry(QString("widened to %1").arg(size.width()), [pWin, size]() {
        return pWin->size() == size && pWin->m_pCbOct->isVisible() && pWin->windowHandle()->isExposed();
    });
}
// ------------------------------------------------------ unasked windows

CUserActs::CUserActs()
{
    ++s_nUserActs;
}

CUserActs::~CUserActs()
{
    --s_nUserActs;
}

bool CUserActs::now()
{
    return s_nUserActs > 0;
}

CUnaskedWatch::CUnaskedWatch()
{
    qApp->installEventFilter(this);
    m_conn = QObject::connect(qApp, &QGuiApplication::focusWindowChanged, [this](QWindow* p) { onFocusWindow(p); });
}

CUnaskedWatch::~CUnaskedWatch()
{
    QObject::disconnect(m_conn);
    qApp->removeEventFilter(this);
}

bool CUnaskedWatch::eventFilter(QObject* pObj, QEvent* pEvent)
{
    auto* pWidget = qobject_cast<QWidget*>(pObj);
    if (!pWidget)
        return false;
    switch (pEvent->type()) {
    case QEvent::Show:
        // Qt's own tool tips and the popups that the user opens are no
        // windows of the window manager's.
        if (pWidget->isWindow() && !CUserActs::now() && pWidget->windowType() != Qt::Popup &&
            pWidget->windowType() != Qt::ToolTip) {
            m_unasked.emplace_back(pWidget);
            const QString s = QString("%1 \"%2\"").arg(nameOf(pWidget), pWidget->objectName());
            m_shown << s;
            note("shown by itself: " + s);
        }
        break;
    case QEvent::MouseButtonPress:
    case QEvent::KeyPress:
        // The user reached it: it may take the activation now.
        for (QPointer<QWidget>& p : m_unasked)
            if (p == pWidget->window())
                p = nullptr;
        break;
    default:
        break;
    }
    return false;
}

void CUnaskedWatch::onFocusWindow(QWindow* pWin)
{
    for (const QPointer<QWidget>& p : m_unasked)
        if (p && pWin && p->windowHandle() == pWin)
            m_taken << QString("%1 \"%2\"").arg(nameOf(p), p->objectName());
}

bool CUnaskedWatch::oneShows() const
{
    return std::any_of(m_unasked.begin(), m_unasked.end(),
                       [](const QPointer<QWidget>& p) { return p && p->isVisible(); });
}

void CUnaskedWatch::checkNoneActive(const QString& sWhat)
{
    e2e::check(m_taken.isEmpty(), sWhat + ": no window that the program showed by itself took the activation (" +
                                      (m_taken.isEmpty() ? QStringLiteral("none did") : m_taken.join(", ") + " did") +
                                      ")");
    m_taken.clear();
    m_unasked.erase(std::remove_if(m_unasked.begin(), m_unasked.end(), [](const QPointer<QWidget>& p) { return !p; }),
                    m_unasked.end());
}

} // namespace e2e::focus
