#include "WalkInput.h"

#include "E2eChild.h"
#include "E2eScript.h"
#include "WalkDesktop.h"
#include "WalkWatch.h"

#include "FocusHome.h"
#include "Gui.h"
#include "MainWindow.h"

#include <QDockWidget>
#include <QMainWindow>
#include <QSpontaneKeyEvent>
#include <QWheelEvent>
#include <QWindow>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <memory>
#include <mutex>

namespace e2e {

// ------------------------------------------------------------ the walker

CWalk::CWalk(const CWalkConfig& cfg, CLoopWatch& watch)
    : m_cfg(cfg)
    , m_rng(cfg.m_nSeed)
    , m_watch(watch)
{}

QString CWalk::pick(const std::function<QStringList()>& keysNow, double f)
{
    const int nPick = m_nPicked++;
    auto place = [](const QStringList& keys, const QString& sKey) {
        return QString("%1/%2").arg(keys.indexOf(sKey) + 1).arg(keys.size());
    };
    QString sKey, sPlace;
    const auto itLogged = m_cfg.m_picks.find(m_nAction);
    if (m_cfg.m_sReplay.isEmpty() || itLogged == m_cfg.m_picks.end() || nPick >= itLogged->second.size()) {
        if (!m_cfg.m_sReplay.isEmpty())
            replayDiffers("the log has no such pick: picked by the seed");
        const QStringList keys = onGui(keysNow);
        if (!keys.isEmpty()) {
            sKey = keys.value(std::min(int(f * keys.size()), int(keys.size()) - 1));
            sPlace = place(keys, sKey);
        }
    } else {
        const CLoggedPick logged = parseLoggedPick(itLogged->second.at(nPick));
        if (logged.m_sKey != QLatin1String("none")) {
            QStringList keys;
            if (waitGui(
                    [&]() {
                        keys = keysNow();
                        return keys.contains(logged.m_sKey);
                    },
                    3000)) {
                sKey = logged.m_sKey;
                sPlace = place(keys, sKey);
                // Where among what shows: its place counts, not how many
                // others show beside it.
                if (!logged.m_sPlace.isEmpty() && logged.m_sPlace.section('/', 0, 0) != sPlace.section('/', 0, 0))
                    replayDiffers(QString("the pick shows at %1 of what shows, the log has it at %2: %3")
                                      .arg(sPlace, logged.m_sPlace, sKey));
            } else {
                replayDiffers("the pick does not show: " + logged.m_sKey);
            }
        } else if (const int nNow = onGui(keysNow).size(); nNow > 0) {
            replayDiffers(QString("the log picked none, now %1 show").arg(nNow));
        }
    }
    say("  pick " + (sKey.isEmpty() ? QStringLiteral("none") : sKey + " @" + sPlace));
    return sKey;
}

void CWalk::replayDiffers(const QString& sWhy)
{
    say("  NOT AS LOGGED: " + sWhy);
    m_differed.insert(m_nAction);
}

QString CWalk::replayLine() const
{
    if (m_cfg.m_sReplay.isEmpty())
        return QString();
    if (m_differed.empty())
        return QStringLiteral("WALK replay: every action replayed its log");
    QStringList l;
    for (int n : m_differed)
        l << QString::number(n);
    return QString("WALK replay: %1 actions did not replay their log: %2").arg(m_differed.size()).arg(l.join(", "));
}

void CWalk::say(const QString& s)
{
    walkOut(QString("WALK %1: %2").arg(m_nAction).arg(s));
}

void CWalk::begin(int n, const char* szKind)
{
    m_nAction = n;
    m_watch.setAction(n);
    m_sKind = szKind ? QString::fromLatin1(szKind) : QString();
    m_bNothing = false;
    m_bNotationEdit = false;
    m_nPicked = 0;
    if (szKind)
        ++m_kinds[m_sKind].nRuns;
}

void CWalk::nothing(const QString& sWhy)
{
    if (m_bNothing || m_sKind.isEmpty())
        return;
    m_bNothing = true;
    CKind& kind = m_kinds[m_sKind];
    ++kind.nNothing;
    ++kind.reasons[sWhy];
    say("  did nothing: " + sWhy);
}

QStringList CWalk::nothingReport() const
{
    QStringList l = {QStringLiteral("actions that did nothing, by kind:")};
    for (const auto& [sKind, kind] : m_kinds) {
        QStringList reasons;
        for (const auto& [sWhy, n] : kind.reasons)
            reasons << QString("%1 %2").arg(n).arg(sWhy);
        l << QString("  %1: %2 of %3%4")
                 .arg(sKind)
                 .arg(kind.nNothing)
                 .arg(kind.nRuns)
                 .arg(reasons.isEmpty() ? QString() : " (" + reasons.join("; ") + ")");
    }
    return l;
}

void CWalk::place(QWidget* p, const QString& sHow)
{
    if (p == m_pPlaced)
        return;
    m_pPlaced = p;
    onGui([p]() { noteUserWindow(p); });
    say(QString("  the walk's focus: %1 (%2)").arg(onGui([p]() { return describe(p); }), sHow));
}

void CWalk::unplace(const QString& sWhy)
{
    if (!m_pPlaced)
        return;
    m_pPlaced = nullptr;
    say("  the walk's focus: home (" + sWhy + ")");
}

void CWalk::fail(const QString& sWhat)
{
    const QString s = QString("walk seed %1, action %2: %3").arg(m_cfg.m_nSeed).arg(m_nAction).arg(sWhat);
    walkLog("E2E FAIL: " + s);
    endAtFailedStep(s);
}

namespace {

std::mutex s_logMutex;
FILE* s_pLog = nullptr;

} // namespace

void walkLog(const QString& sLine)
{
    std::lock_guard<std::mutex> lock(s_logMutex);
    if (!s_pLog) {
        const QByteArray sPath = qgetenv(WALK_LOG_ENV);
        if (sPath.isEmpty())
            return;
        s_pLog = std::fopen(sPath.constData(), "w");
        if (!s_pLog)
            return;
    }
    std::fprintf(s_pLog, "%s\n", qPrintable(sLine));
    std::fflush(s_pLog);
}

void walkOut(const QString& sLine)
{
    std::printf("%s\n", qPrintable(sLine));
    std::fflush(stdout);
    walkLog(sLine);
}

// ------------------------------------------------------------ the window

QString className(const QObject* p)
{
    return p ? QString::fromLatin1(p->metaObject()->className()) : QStringLiteral("none");
}

QString widgetPath(const QWidget* p)
{
    QStringList levels;
    for (; p; p = p->parentWidget()) {
        const QString sName = p->objectName();
        auto same = [p, &sName](const QObject* q) {
            return q->isWidgetType() && className(q) == className(p) && q->objectName() == sName;
        };
        int nPlace = 0;
        if (const QWidget* pParent = p->parentWidget()) {
            for (const QObject* q : pParent->children()) {
                if (q == p)
                    break;
                nPlace += same(q) ? 1 : 0;
            }
        }
        levels.prepend(QString("%1%2#%3").arg(className(p), sName.isEmpty() ? QString() : ":" + sName).arg(nPlace));
    }
    return levels.join('/');
}

QPointer<QWidget> pickWidget(CWalk& w, const std::function<QList<QWidget*>()>& listNow, double f)
{
    const QString sPath = w.pick(
        [&listNow]() {
            QStringList l;
            for (const QWidget* p : listNow())
                l << widgetPath(p);
            return l;
        },
        f);
    if (sPath.isEmpty())
        return nullptr;
    return onGui([&]() -> QWidget* {
        for (QWidget* p : listNow())
            if (widgetPath(p) == sPath)
                return p;
        return nullptr;
    });
}

QString describe(const QWidget* p)
{
    if (!p)
        return QStringLiteral("none");
    const QString s = QString("%1 \"%2\"").arg(className(p), p->objectName());
    // Where it sits: the nearest widget around it of the program's own
    // classes, or with a name.
    for (const QWidget* pOuter = p->parentWidget(); pOuter; pOuter = pOuter->parentWidget())
        if (!className(pOuter).startsWith('Q') ||
            (!pOuter->objectName().isEmpty() && !pOuter->objectName().startsWith("qt_")))
            return QString("%1 in %2 \"%3\"").arg(s, className(pOuter), pOuter->objectName());
    return s;
}

QPoint at(const QWidget* p, double fx, double fy)
{
    return QPoint(std::clamp(int(fx * p->width()), 0, std::max(0, p->width() - 1)),
                  std::clamp(int(fy * p->height()), 0, std::max(0, p->height() - 1)));
}

QList<QDockWidget*> docks()
{
    return {g_pGui->m_pDockPitch, g_pGui->m_pDockDisplay, g_pGui->m_pDockSound, g_pGui->m_pDockOvertone,
            g_pGui->m_pDockMagnifier};
}

QList<QWidget*> shownWidgets()
{
    QList<QWidget*> shown;
    QList<QWidget*> tops = {window()};
    for (QDockWidget* d : docks())
        if (d->isFloating())
            tops << d;
    for (QWidget* pTop : tops)
        for (QWidget* c : pTop->findChildren<QWidget*>())
            if (c->isVisible() && !c->isWindow() && c->width() > 1 && c->height() > 1)
                shown << c;
    return shown;
}

bool isEditControl(const QWidget* p)
{
    return CFocusHome::isEditControl(p);
}

bool hasFocusIn(const QWidget* p)
{
    const QWidget* pFocus = QApplication::focusWidget();
    return p && pFocus && (pFocus == p || p->isAncestorOf(pFocus));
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

// ------------------------------------------------------------ input

void moveMouse(QWidget* p, const QPoint& pt)
{
    QTest::mouseMove(p, pt);
    // The pointer moves through the X server: what the window system then
    // says of it (the widgets that it left and entered, and what those
    // show or hide in answer, as the staff head's strip its rows) has
    // arrived before the walk looks at what shows or clicks there.
    QGuiApplication::sync();
}

void key(int nKey, Qt::KeyboardModifiers mods)
{
    QTest::keyClick(keyWindow(), Qt::Key(nKey), mods);
}

namespace {

// Where a key press went while it is alive: a shortcut that took it, and
// the widgets that it reached. A key press goes from the focus widget up to
// its parents while each ignores it; one that reaches the main window or a
// floating dock was taken by none of them (they take no keys themselves).
class CKeyFate : public QObject
{
public:
    CKeyFate() { qApp->installEventFilter(this); }
    ~CKeyFate() override { qApp->removeEventFilter(this); }
    CKeyFate(const CKeyFate&) = delete;
    CKeyFate& operator=(const CKeyFate&) = delete;

    QString whyNothing() const
    {
        if (m_bShortcut)
            return QString();
        if (!m_pFirst)
            return QStringLiteral("no widget got the key");
        if (!m_pLast || !m_pLast->isWindow() ||
            !(qobject_cast<QMainWindow*>(m_pLast) || qobject_cast<QDockWidget*>(m_pLast)))
            return QString();
        return "a key that " + m_sFirst + " ignored";
    }

protected:
    bool eventFilter(QObject* pObj, QEvent* pEvent) override
    {
        if (pEvent->type() == QEvent::Shortcut) {
            m_bShortcut = true;
        } else if (pEvent->type() == QEvent::KeyPress && pObj->isWidgetType()) {
            auto* pWidget = static_cast<QWidget*>(pObj);
            if (!m_pFirst) {
                m_pFirst = pWidget;
                m_sFirst = className(pWidget);
            }
            m_pLast = pWidget;
        }
        return false;
    }

private:
    bool m_bShortcut = false;
    QPointer<QWidget> m_pFirst, m_pLast;
    QString m_sFirst;
};

} // namespace

QString keyFate(int nKey)
{
    CKeyFate fate;
    key(nKey);
    return fate.whyNothing();
}

namespace {
QPointer<QWidget> s_pUserWindow;
}

void noteUserWindow(QWidget* p)
{
    QWidget* pTop = p ? p->window() : nullptr;
    if (qobject_cast<QMainWindow*>(pTop) || qobject_cast<QDockWidget*>(pTop))
        s_pUserWindow = pTop;
}

QWidget* userWindow()
{
    return s_pUserWindow;
}

void click(QWidget* p, const QPoint& pt, Qt::MouseButton button)
{
    QPointer<QWidget> pAlive(p);
    moveMouse(p, pt);
    // Hidden by the pointer's arrival: the click would land on what shows
    // there now.
    if (!pAlive || !p->isVisible())
        return;
    QWidget* pTop = p->window();
    const bool bFree = !QApplication::activePopupWidget() && !QApplication::activeModalWidget();
    if (bFree)
        noteUserWindow(pTop);
    // Into a window that is not active: the X server's click, which the
    // window manager answers by activating the window before it passes
    // the click on.
    if (bFree && QApplication::activeWindow() != pTop) {
        xClick(pTop, p->mapTo(pTop, pt), button);
        return;
    }
    QWindow* pWin = pTop->windowHandle();
    if (!pWin)
        return;
    QTest::mouseClick(pWin, button, {}, pWin->mapFromGlobal(p->mapToGlobal(pt)));
}

// Spontaneous: the application notes its buttons and modifiers.
void sendMouse(QWidget* p, QEvent::Type type, const QPoint& pt, Qt::MouseButton button, Qt::MouseButtons buttons)
{
    QMouseEvent ev(type, pt, p->mapToGlobal(pt), button, buttons, Qt::NoModifier);
    QSpontaneKeyEvent::setSpontaneous(&ev);
    QApplication::instance()->notify(p, &ev);
}

// The pointer there first, the modifiers pressed, the notches, the
// modifiers released. The event goes to the deepest widget under the
// pointer and up to its parents, as from the window system.
bool wheel(QWidget* p, const QPoint& pt, Qt::KeyboardModifiers mods, int nNotches)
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
    bool bTaken = false;
    for (int i = 0; i < std::abs(nNotches); ++i) {
        QPointer<QWidget> pAlive(pTarget);
        if (!pAlive)
            break;
        QWheelEvent ev(QPointF(local), QPointF(pTarget->mapToGlobal(local)), QPoint(), QPoint(0, nStep), Qt::NoButton,
                       mods, Qt::NoScrollPhase, false);
        QSpontaneKeyEvent::setSpontaneous(&ev);
        QApplication::instance()->notify(pTarget, &ev);
        bTaken = bTaken || ev.isAccepted();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    if (mods & Qt::ShiftModifier)
        QTest::keyRelease(keyWindow(), Qt::Key_Shift, mods & ~Qt::ShiftModifier);
    if (mods & Qt::ControlModifier)
        QTest::keyRelease(keyWindow(), Qt::Key_Control, Qt::NoModifier);
    return bTaken;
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

// ------------------------------------------------------------ from the script thread

CKernel::SoundState soundState()
{
    return onGui([]() { return g_pKernel->getSoundState(); });
}

namespace {

// The dialogs and popups open now. GUI thread.
std::vector<QPointer<QWidget>> openModalsAndPopups()
{
    std::vector<QPointer<QWidget>> v;
    for (QWidget* p : QApplication::topLevelWidgets())
        if (p->isVisible() && (p->isModal() || p->windowType() == Qt::Popup))
            v.emplace_back(p);
    return v;
}

} // namespace

void input(std::function<void()> f)
{
    auto pDone = std::make_shared<std::atomic<bool>>(false);
    // Only a dialog or popup that f opened holds f up. One open before
    // does not: f's own event loop (a mouse move) would run the walk's
    // next input before f's click or key.
    const std::vector<QPointer<QWidget>> before = onGui([]() { return openModalsAndPopups(); });
    post([f, pDone]() {
        f();
        *pDone = true;
    });
    waitGui(
        [pDone, before]() {
            if (*pDone)
                return true;
            for (const QPointer<QWidget>& p : openModalsAndPopups())
                if (std::find(before.begin(), before.end(), p) == before.end())
                    return true;
            return false;
        },
        HANG_MS);
}

QString inputFate(std::function<QString()> f)
{
    // Written and read on the GUI thread only.
    auto pWhy = std::make_shared<QString>();
    input([f, pWhy]() { *pWhy = f(); });
    return onGui([pWhy]() { return *pWhy; });
}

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
            w.fail("a dialog stays open after Escape: " + onGui([]() { return describeWindows(); }));
    }
    w.fail("dialogs keep opening: " + onGui([]() { return describeWindows(); }));
}

} // namespace e2e
