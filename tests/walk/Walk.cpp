#include "Walk.h"

#include "E2eChild.h"
#include "E2eScript.h"
#include "WalkDesktop.h"
#include "WalkFocus.h"
#include "WalkGuard.h"
#include "WalkInput.h"
#include "WalkInterrupt.h"
#include "WalkKeys.h"
#include "WalkServer.h"
#include "WalkShows.h"
#include "WalkUnasked.h"
#include "WalkWatch.h"

#include "ActionWidget.h"
#include "ActionWidgetGlyphStamp.h"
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
#include <QElapsedTimer>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <deque>
#include <memory>

namespace e2e {

namespace {

const int LAST_SHOWN = 30; // actions named in a failure's report

// The sound states the kernel went into while it lives (from the script
// thread).
class CStatesSeen
{
public:
    CStatesSeen()
    {
        auto pMask = m_pMask;
        m_conn = onGui([pMask]() {
            return QObject::connect(g_pKernel, &CKernel::si_soundStateUpdate,
                                    [pMask](CKernel::SoundState s) { *pMask |= 1 << int(s); });
        });
    }
    ~CStatesSeen()
    {
        const QMetaObject::Connection c = m_conn;
        onGui([c]() { QObject::disconnect(c); });
    }
    CStatesSeen(const CStatesSeen&) = delete;
    CStatesSeen& operator=(const CStatesSeen&) = delete;
    bool any() const { return *m_pMask != 0; }

private:
    std::shared_ptr<std::atomic<int>> m_pMask = std::make_shared<std::atomic<int>>(0);
    QMetaObject::Connection m_conn;
};

// The view's time and pitch ranges, to tell whether an action moved them.
QString viewRanges()
{
    const ScrollZoomWidget* x = g_pGui->m_pXScrZ;
    const ScrollZoomWidget* y = g_pGui->m_pYScrZ;
    return QString("time %1..%2 s, pitch %3..%4")
        .arg(x->x1(), 0, 'f', 2)
        .arg(x->x2(), 0, 'f', 2)
        .arg(y->x1(), 0, 'f', 1)
        .arg(y->x2(), 0, 'f', 1);
}

// The window's place, size and state.
QString windowShape()
{
    const QRect rc = window()->geometry();
    return QString("%1x%2 at %3,%4, state %5")
        .arg(rc.width())
        .arg(rc.height())
        .arg(rc.x())
        .arg(rc.y())
        .arg(int(window()->windowState()));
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
    // A box of the staff head that has the focus edits with the wheel.
    if (onGui([]() { return focusEditsNotation(); }))
        w.mayEditNotation();
    const QString sWhy = inputFate([=]() {
        QWidget* targets[] = {g_pGui->m_pActionWidget, g_pGui->m_pClavWidget, g_pGui->m_pNoteWidget,
                              g_pGui->m_pScaleWidget, g_pGui->m_pOvertoneWidget};
        QWidget* p = targets[nTarget];
        if (!p || !p->isVisible() || p->width() == 0 || p->height() == 0)
            return QStringLiteral("its target is hidden");
        return wheel(p, at(p, fx, fy), m, nNotches) ? QString() : QStringLiteral("no widget took it");
    });
    if (!sWhy.isEmpty())
        w.nothing(sWhy);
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
    const QString sBefore = onGui([]() { return viewRanges(); });
    const QString sWhy = inputFate([=]() {
        QWidget* pBar = bTime ? static_cast<QWidget*>(g_pGui->m_pXScrZ) : g_pGui->m_pYScrZ;
        if (!pBar || !pBar->isVisible() || pBar->width() < 2 || pBar->height() < 2)
            return QStringLiteral("the bar is hidden");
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
        return QString();
    });
    if (sWhy.isEmpty())
        w.unplace("a click in a bar");
    if (!sWhy.isEmpty())
        w.nothing(sWhy);
    else if (onGui([]() { return viewRanges(); }) == sBefore)
        w.nothing("the view stayed");
}

// Home, End, Escape, Tab or Shift+Tab, to whatever has the keyboard.
void actKey(CWalk& w)
{
    static const int keys[] = {Qt::Key_Home, Qt::Key_End, Qt::Key_Escape, Qt::Key_Escape, Qt::Key_Tab, Qt::Key_Backtab};
    static const char* const names[] = {"Home", "End", "Escape", "Escape", "Tab", "Shift+Tab"};
    const int i = w.below(6);
    w.say(QString("key %1 to %2").arg(names[i], onGui([]() { return keyTargetName(); })));
    if (keys[i] == Qt::Key_Escape || keys[i] == Qt::Key_Tab || keys[i] == Qt::Key_Backtab) {
        walkKey(w, keys[i]);
        return;
    }
    if (onGui([]() { return focusEditsNotation(); }))
        w.mayEditNotation();
    const QString sWhy = inputFate([i]() { return keyFate(keys[i]); });
    if (!sWhy.isEmpty())
        w.nothing(sWhy);
}

// Space: plays a moment, then Space stops it.
void actPlay(CWalk& w)
{
    const int nMs = 200 + w.below(800);
    w.say(QString("Space, %1 ms of play, Space").arg(nMs));
    const CStatesSeen seen;
    checkedKey(w, Qt::Key_Space);
    pause(nMs);
    checkedKey(w, Qt::Key_Space);
    if (!seen.any())
        w.nothing("the sound stayed as it was (the keys went to " + onGui([]() { return keyTargetName(); }) + ")");
}

// Return: records a second or two, then Return stops it.
void actRecord(CWalk& w)
{
    const int nMs = 1000 + w.below(1000);
    w.say(QString("Return, %1 ms of recording, Return").arg(nMs));
    const CStatesSeen seen;
    checkedKey(w, Qt::Key_Return);
    pause(nMs);
    if (soundState() == CKernel::SOUND_RECORD)
        input([]() { key(Qt::Key_Return); });
    if (!seen.any())
        w.nothing("the sound stayed as it was (the keys went to " + onGui([]() { return keyTargetName(); }) + ")");
}

// A panel shown, hidden, floated or docked again.
void actPanel(CWalk& w)
{
    const int nDock = w.below(5);
    const bool bFloat = w.chance(0.4);
    const QString sTitle = onGui([nDock]() { return docks().value(nDock)->windowTitle(); });
    w.say(QString("panel \"%1\": %2").arg(sTitle, bFloat ? "floated or docked" : "shown or hidden"));
    auto shape = [nDock]() {
        const QDockWidget* p = docks().value(nDock);
        return QString("%1 %2").arg(p->isVisible()).arg(p->isFloating());
    };
    const QString sBefore = onGui(shape);
    const QPointer<QDockWidget> pDock = onGui([nDock]() { return QPointer<QDockWidget>(docks().value(nDock)); });
    if (bFloat && onGui([pDock]() { return pDock->isVisible(); })) {
        if (!doubleClickPanelTitle(w, pDock))
            return;
    } else if (!menuCommand(w, onGui([pDock]() { return QPointer<QAction>(panelCommand(pDock)); }))) {
        return;
    }
    if (!waitGui([shape, sBefore]() { return shape() != sBefore; }, 1500))
        w.nothing("the panel stayed as it was");
}

// The window's shape changed through the window manager: the action's
// steps, then the shape when it came, or after a while when it stays.
bool windowShapeChanges(const QString& sBefore)
{
    return waitGui([sBefore]() { return windowShape() != sBefore; }, 1500);
}

// The window maximised, normal, full screen and back.
void actWindowState(CWalk& w)
{
    static const char* const names[] = {"maximise (Zoom Window)", "normal", "full screen (F11)"};
    const int i = w.below(3);
    w.say(QString("window: %1").arg(names[i]));
    const QString sBefore = onGui([]() { return windowShape(); });
    if (i == 0)
        menuCommand(w, onGui([]() { return QPointer<QAction>(window()->m_pActWindMaximize); }));
    else if (i == 1)
        makeNormal(w);
    else
        input([]() { key(Qt::Key_F11); });
    if (!windowShapeChanges(sBefore))
        w.nothing("the window's size and state stayed");
}

// The window resized at its border, down to its minimum width, where the
// tool bars overflow. A maximised or full-screen window is made normal
// first, as a user does before he can take its border.
void actResize(CWalk& w)
{
    const bool bMinWidth = w.chance(0.3), bMinHeight = w.chance(0.15);
    const double fw = w.frac(), fh = w.frac();
    const QSize size = onGui([=]() {
        MainWindow* p = window();
        const QSize min = p->minimumSize().expandedTo(p->minimumSizeHint());
        const QRect avail = p->screen()->availableGeometry();
        const QSize frame = p->frameGeometry().size() - p->geometry().size();
        const QSize max = (avail.size() - frame).expandedTo(min);
        return QSize(bMinWidth ? min.width() : min.width() + int(fw * (max.width() - min.width())),
                     bMinHeight ? min.height() : min.height() + int(fh * (max.height() - min.height())));
    });
    w.say(QString("window resized to %1x%2%3")
              .arg(size.width())
              .arg(size.height())
              .arg(bMinWidth ? " (its smallest width)" : ""));
    const QString sBefore = onGui([]() { return windowShape(); });
    if (onGui([]() { return window()->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen); })) {
        w.say("  normal first");
        makeNormal(w);
        windowShapeChanges(sBefore);
    }
    const QString sNormal = onGui([]() { return windowShape(); });
    input([size]() { window()->resize(size); });
    if (!windowShapeChanges(sNormal) && sNormal == sBefore)
        w.nothing("the window's size stayed");
}

// One of the staff head's controls (clef, octave, metre, key, major or
// minor, the real-time note): a list opened and an entry chosen with the
// keys or the list closed, a number stepped, a box ticked.
void actStaffHead(CWalk& w)
{
    const double fPick = w.frac();
    const int nSteps = 1 + w.below(3);
    const bool bUp = w.chance(0.5), bChoose = w.chance(0.6);
    // The strip expands under the mouse.
    QString sWhy;
    const QList<QPointer<QWidget>> shown = hoverStrip(w, STRIP_STAFF_HEAD, 0.5, 0.9, sWhy);
    QPointer<QWidget> pCtl = pickWidget(
        w,
        [&]() {
            QList<QWidget*> ctls;
            for (QWidget* p : shown)
                if (p &&
                    (qobject_cast<QComboBox*>(p) || qobject_cast<QAbstractSpinBox*>(p) ||
                     qobject_cast<QCheckBox*>(p)) &&
                    p->isVisible() && p->isEnabled())
                    ctls << p;
            return ctls;
        },
        fPick);
    w.say(QString("staff head: %1, %2 %3, %4")
              .arg(onGui([pCtl]() { return pCtl ? describe(pCtl) : QStringLiteral("no control shown"); }))
              .arg(nSteps)
              .arg(bUp ? "up" : "down", bChoose ? "Return" : "Escape"));
    if (!pCtl) {
        w.nothing(sWhy.isEmpty() ? QStringLiteral("no control shows") : sWhy);
        return;
    }
    const QString sBefore = onGui([pCtl]() { return valueOf(pCtl); });
    const int nStep = bUp ? Qt::Key_Up : Qt::Key_Down;
    w.mayEditNotation();
    input([pCtl]() {
        if (pCtl)
            click(pCtl, at(pCtl, qobject_cast<QComboBox*>(pCtl) ? 0.5 : 0.3, 0.5), Qt::LeftButton);
    });
    // A list that opened, or a spin box that has the focus now, takes the
    // keys through the window.
    const bool bList = onGui([]() { return QApplication::activePopupWidget() != nullptr; });
    noteClick(w, pCtl, Qt::LeftButton);
    const bool bSpin = onGui([pCtl]() { return qobject_cast<QAbstractSpinBox*>(pCtl) && hasFocusIn(pCtl); });
    if (bList || bSpin) {
        w.say(QString("  key %1 %2 times to %3").arg(bUp ? "Up" : "Down").arg(nSteps).arg(onGui([]() {
            return keyTargetName();
        })));
        for (int i = 0; i < nSteps; ++i)
            input([nStep]() { key(nStep); });
        if (bList)
            input([bChoose]() { key(bChoose ? Qt::Key_Return : Qt::Key_Escape); });
        else
            walkKey(w, bChoose ? Qt::Key_Return : Qt::Key_Escape);
    }
    if (onGui([pCtl]() { return valueOf(pCtl); }) == sBefore)
        w.nothing("the control's value stayed");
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
    QPointer<QWidget> p = pickWidget(
        w, []() { return shownWidgets(); }, fPick);
    w.say(QString("mouse over %1, %2 points").arg(onGui([p]() { return describe(p); })).arg(nPoints));
    int nMoved = 0;
    for (int i = 0; i < nPoints; ++i)
        if (onGui([p]() { return p && p->isVisible(); })) {
            input([=]() {
                if (p && p->isVisible())
                    moveMouse(p, at(p, fx[i], fy[i]));
            });
            ++nMoved;
        }
    if (nMoved == 0)
        w.nothing("the widget is hidden");
}

struct CWalkAction
{
    const char* szName;
    int nWeight;
    void (*fn)(CWalk&);
};

// The table of what the walk does, and how often: a new action is one line.
const CWalkAction ACTIONS[] = {
    {"wheel", 30, actWheel},
    {"bar", 12, actBar},
    {"key", 10, actKey},
    {"play", 4, actPlay},
    {"record", 4, actRecord},
    {"panel", 4, actPanel},
    {"window", 2, actWindowState},
    {"resize", 3, actResize},
    {"staff head", 5, actStaffHead},
    {"notation dialog", 1, actNotationDialog},
    {"dialog", 2, actDialog},
    {"context menu", 4, actContextMenu},
    {"strip", 4, actStripLeave},
    {"interruption", 8, actInterruption},
    {"octave", 2, actOctave},
    {"box wheel", 3, actBoxWheel},
    {"mouse", 20, actMouse},
    {"octave note", 1, actOctaveNote},
    {"held key", 2, actHeldKey},
    {"box escape", 2, actBoxEscape},
    {"menu escape", 2, actMenuEscape},
    {"floating box", 2, actFloatingBoxState},
    {"refused number", 3, actRefusedNumber},
    {"sound server", 1, actSoundServer},
};

int weightOf(const CWalkConfig& cfg, const CWalkAction& a)
{
    const auto it = cfg.m_weights.find(QString::fromLatin1(a.szName));
    return it == cfg.m_weights.end() ? a.nWeight : it->second;
}

const CWalkAction& drawAction(CWalk& w)
{
    int nTotal = 0;
    for (const CWalkAction& a : ACTIONS)
        nTotal += weightOf(w.config(), a);
    int n = w.below(nTotal);
    for (const CWalkAction& a : ACTIONS) {
        if (n < weightOf(w.config(), a))
            return a;
        n -= weightOf(w.config(), a);
    }
    return ACTIONS[0];
}

// "name=weight,..." (WALK_WEIGHTS_ENV); names that the table does not have
// are kept, and the walk says so at its start.
std::map<QString, int> parseWeights(const QString& s)
{
    std::map<QString, int> weights;
    for (const QString& sPair : s.split(',', Qt::SkipEmptyParts)) {
        bool bOk = false;
        const int n = sPair.section('=', 1).trimmed().toInt(&bOk);
        if (bOk && n >= 0)
            weights[sPair.section('=', 0, 0).trimmed()] = n;
    }
    return weights;
}

QString weightsText(const std::map<QString, int>& weights)
{
    QStringList l;
    for (const auto& [sName, n] : weights)
        l << QString("%1=%2").arg(sName).arg(n);
    return l.join(',');
}

// Where the view stands, for the reader of the walk's output.
QString viewState()
{
    return QString("%1, sound state %2, window %3, focus %4")
        .arg(viewRanges())
        .arg(int(g_pKernel->getSoundState()))
        .arg(windowShape(), keyTargetName());
}

// Opens a project as the open command does, its unsaved changes discarded.
void openProject(CWalk& w, const QString& sPath)
{
    w.say("open the project " + sPath);
    // An opened file sends the focus home.
    w.unplace("a file opens");
    // Whether the open has returned, and what it answered (GUI thread).
    auto pDone = std::make_shared<int>(-1);
    post([sPath, pDone]() {
        window()->setWindowModified(false);
        *pDone = window()->openFile(sPath) ? 1 : 0;
    });
    // The open is over when its call returns. It may turn the event loop
    // meanwhile (a sound device that waits for its server), and it may ask
    // or tell something in a dialog, which the walk closes.
    for (int nRound = 0; nRound < 3; ++nRound) {
        waitGui([pDone]() { return *pDone >= 0 || QApplication::activeModalWidget(); }, HANG_LIMIT_MS);
        closeLeftovers(w);
    }
    const int nDone = onGui([pDone]() { return *pDone; });
    require(nDone == 1 && onGui([sPath]() { return window()->m_sCurrFile == sPath; }),
            QString("the walk's project is open: %1 (the open %2; the window's file %3)")
                .arg(sPath,
                     nDone < 0 ? QStringLiteral("has not returned")
                     : nDone   ? "succeeded"
                               : "failed",
                     onGui([]() { return window()->m_sCurrFile; })));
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
    cfg.m_weights = parseWeights(qEnvironmentVariable(WALK_WEIGHTS_ENV));
    const QString sReplay = qEnvironmentVariable(WALK_REPLAY_ENV);
    if (sReplay.isEmpty())
        return cfg;
    QFile log(sReplay);
    if (!log.open(QIODevice::ReadOnly | QIODevice::Text))
        return cfg;
    // "WALK seed 4711, 1800 actions", and "WALK 17:   pick KEY".
    const QRegularExpression head(QStringLiteral("^WALK seed (\\d+), (\\d+) actions$"));
    const QRegularExpression pick(QStringLiteral("^WALK (\\d+):   pick (.*)$"));
    const QRegularExpression weights(QStringLiteral("^WALK weights: (.*)$"));
    bool bHead = false;
    cfg.m_weights.clear();
    while (!log.atEnd()) {
        const QString sLine = QString::fromUtf8(log.readLine()).trimmed();
        if (const QRegularExpressionMatch m = head.match(sLine); m.hasMatch() && !bHead) {
            cfg.m_nSeed = m.captured(1).toUInt();
            cfg.m_nActions = m.captured(2).toInt();
            bHead = true;
        } else if (const QRegularExpressionMatch mWeights = weights.match(sLine); mWeights.hasMatch()) {
            cfg.m_weights = parseWeights(mWeights.captured(1));
        } else if (const QRegularExpressionMatch mPick = pick.match(sLine); mPick.hasMatch()) {
            cfg.m_picks[mPick.captured(1).toInt()] << mPick.captured(2);
        }
    }
    if (bHead)
        cfg.m_sReplay = sReplay;
    return cfg;
}

void runWalk(const CWalkConfig& cfg, const QStringList& projects)
{
    CLoopWatch watch;
    CWalk w(cfg, watch);
    walkOut(QString("WALK seed %1, %2 actions").arg(cfg.m_nSeed).arg(cfg.m_nActions));
    if (!cfg.m_weights.empty()) {
        walkOut("WALK weights: " + weightsText(cfg.m_weights));
        for (const auto& weight : cfg.m_weights) {
            const auto& sName = weight.first;
            if (std::none_of(std::begin(ACTIONS), std::end(ACTIONS),
                             [&sName](const CWalkAction& a) { return sName == QLatin1String(a.szName); }))
                walkOut("WALK no such kind of action: " + sName);
        }
    }
    if (!cfg.m_sReplay.isEmpty())
        walkOut(QString("WALK replays %1 (%2 actions with picks)").arg(cfg.m_sReplay).arg(cfg.m_picks.size()));
    noteUserWindow(window());
    const long nStampedBefore = CGlyphStamp::stampedGlyphs();
    runScript([&]() {
        // The window manager activates the new window; where it did not,
        // the user clicks its title.
        if (!waitGui([]() { return QApplication::activeWindow() == window(); }, 3000))
            clickTitle(w, window());
        const int nProjects = std::max(1, int(projects.size()));
        for (int i = 0; i < cfg.m_nActions; ++i) {
            w.begin(i, nullptr);
            if (!projects.isEmpty() && i % ((cfg.m_nActions + nProjects - 1) / nProjects) == 0)
                openProject(w, projects.value(i * nProjects / cfg.m_nActions));
            if (i % 50 == 0)
                note("walk state: " + onGui([]() { return viewState(); }));
            const CWalkAction& a = drawAction(w);
            w.begin(i, a.szName);
            // A number typed into a box of the staff head applies when the
            // focus leaves the box, which this action may do.
            if (onGui([]() { return typedNumberWaits(); })) {
                w.say("  a number typed into the staff head waits to apply");
                w.mayEditNotation();
            }
            bool bRecorded = false;
            {
                CActionGuard guard;
                a.fn(w);
                // A quick user's pace; what the action opened is closed.
                pause(20);
                closeLeftovers(w);
                guard.check(w);
                bRecorded = guard.recorded();
            }
            checkPartsFollowTheSound(w);
            placedHolds(w);
            if (bRecorded)
                settleTake(w);
        }
        w.begin(cfg.m_nActions, nullptr);
        // The end: nothing sounds, nothing is left open.
        input([]() { key(Qt::Key_Escape); });
        closeLeftovers(w);
        post([]() {
            if (g_pKernel->getSoundState() != CKernel::SOUND_OFF)
                g_pKernel->setSoundState(CKernel::SOUND_OFF);
        });
        endOtherProgram();
        w.say("the walk is over");
    });
    for (const QString& sLine : w.nothingReport())
        note(sLine);
    if (!w.replayLine().isEmpty())
        walkOut(w.replayLine());
    // A walk with weights of its own aims at a few kinds of action: what it
    // did not reach says nothing.
    if (!cfg.m_weights.empty()) {
        note("a walk with weights of its own: the keys checked and the squeezed glyphs are not asked for");
        return;
    }
    // Without them the walk proved nothing of the focus.
    const int nReturns = w.checkedCount(CWalk::CHECKED_RETURN), nSpaces = w.checkedCount(CWalk::CHECKED_SPACE);
    note(QString("keys checked with the focus away from home: %1 Return, %2 Space").arg(nReturns).arg(nSpaces));
    check(nReturns > 0, "the walk checked Return with the focus away from home");
    check(nSpaces > 0, "the walk checked Space with the focus away from home");
    // The whole take in view squeezes its notes' glyphs: a walk that never
    // got there missed the stamp's drawing.
    const long nStamped = CGlyphStamp::stampedGlyphs() - nStampedBefore;
    note(QString("squeezed glyphs stamped during the walk: %1").arg(nStamped));
    check(nStamped > 0, "the walk drew squeezed glyphs");
}

CLoggedPick parseLoggedPick(const QString& sLogged)
{
    static const QRegularExpression place(QStringLiteral("^(.*) @(\\d+/\\d+)$"));
    const QRegularExpressionMatch m = place.match(sLogged);
    if (!m.hasMatch())
        return {sLogged, QString()};
    return {m.captured(1), m.captured(2)};
}

QString replayReport(const QString& sOut)
{
    QStringList l;
    for (const QString& sLine : sOut.split('\n'))
        if (sLine.startsWith("WALK replay: ") || sLine.contains("NOT AS LOGGED"))
            l << sLine;
    return l.join('\n');
}

bool isWalkActionLine(const QString& sLine)
{
    return sLine.size() > 5 && sLine.startsWith("WALK ") && sLine.at(5).isDigit();
}

QString walkFailureReport(const QString& sOut, const CWalkConfig& cfg)
{
    // The lines of the last LAST_SHOWN actions, each with its steps.
    std::deque<std::pair<QString, QString>> last; // the action's number, the line
    int nActions = 0;
    QString sRunning = QStringLiteral("none (the walk had not begun)");
    for (const QString& sLine : sOut.split('\n')) {
        if (!isWalkActionLine(sLine))
            continue;
        sRunning = sLine.mid(5).section(':', 0, 0);
        if (last.empty() || last.back().first != sRunning)
            ++nActions;
        last.emplace_back(sRunning, sLine);
        while (nActions > LAST_SHOWN) {
            const QString sFirst = last.front().first;
            last.pop_front();
            if (last.front().first != sFirst)
                --nActions;
        }
    }
    QStringList l;
    for (const auto& line : last)
        l << "  " + line.second;
    return QString("the walk of seed %1 failed at action %2 of %3 (the same draws: SORVANTA_WALK_SEED=%1 "
                   "SORVANTA_WALK_ACTIONS=%3 scripts/walk.sh; the same picks too: SORVANTA_WALK_REPLAY=<its log> "
                   "scripts/walk.sh); its last %4 actions:\n%5")
        .arg(cfg.m_nSeed)
        .arg(sRunning)
        .arg(cfg.m_nActions)
        .arg(nActions)
        .arg(l.join('\n'));
}

} // namespace e2e
