#include "WalkShows.h"

#include "E2eChild.h"
#include "E2eScript.h"
#include "E2eSinger.h"
#include "WalkDesktop.h"
#include "WalkFocus.h"
#include "WalkInterrupt.h"

#include "ConfigSound.h"
#include "Gui.h"
#include "Kernel.h"
#include "MainWindow.h"
#include "OutputParams.h"
#include "SoundBar.h"
#include "SoundManager.h"

#include <QCheckBox>
#include <QDockWidget>
#include <QElapsedTimer>
#include <QMenuBar>
#include <QToolBar>

#include <atomic>
#include <memory>
#include <thread>

namespace e2e {

namespace {

// ------------------------------------------------------------ the singer

const int SUNG_TONES = 16;

// Sings into the microphone, from the moment the program starts recording,
// the template's tones that follow the place where the recording starts,
// nShift semitones away from them. Made and ended on the script thread.
class COffSinger
{
public:
    explicit COffSinger(int nShift)
        : m_pState(std::make_shared<CState>())
    {
        std::weak_ptr<CState> wState = m_pState;
        m_conn = onGui([wState, nShift]() {
            return QObject::connect(g_pKernel, &CKernel::si_soundStateUpdate, [wState, nShift](CKernel::SoundState s) {
                const std::shared_ptr<CState> pState = wState.lock();
                if (!pState || s != CKernel::SOUND_RECORD || pState->m_thread.joinable())
                    return;
                const CSoundOutputParams& p = soundManager()->getOutputParams();
                const CSongDoc& doc = *g_pKernel->getDoc();
                std::vector<CSungTone> tones;
                for (const CSungTone& t : templateTones(doc))
                    if (t.m_dStart >= p.m_dStartPos && tones.size() < size_t(SUNG_TONES)) {
                        CSungTone sung = t;
                        sung.m_nKey += nShift;
                        sung.m_dStart = (t.m_dStart - p.m_dStartPos) / p.m_dTempo;
                        sung.m_dEnd = (t.m_dEnd - p.m_dStartPos) / p.m_dTempo;
                        tones.push_back(sung);
                    }
                pState->m_nTones = int(tones.size());
                if (tones.empty())
                    return;
                const double dDue = p.m_dStartTick + g_pKernel->getConfigSound()->m_nMidiOutLatMs / 1000.0;
                // Rendered beside the GUI thread; a take that comes late
                // enters at once, the tones a little behind.
                pState->m_thread = std::thread([pState, tones, dDue]() {
                    QString sErr;
                    std::vector<qint16> v = renderTake(tones, tones.back().m_dEnd + 0.5, sErr);
                    if (!v.empty())
                        mic().singAt(std::move(v), dDue);
                    pState->m_bSung = !v.empty();
                });
            });
        });
    }
    ~COffSinger()
    {
        const QMetaObject::Connection c = m_conn;
        onGui([c]() { QObject::disconnect(c); });
        if (m_pState->m_thread.joinable())
            m_pState->m_thread.join();
    }
    COffSinger(const COffSinger&) = delete;
    COffSinger& operator=(const COffSinger&) = delete;
    int tones() const { return m_pState->m_nTones; }

private:
    struct CState
    {
        std::thread m_thread;
        std::atomic<int> m_nTones{0};
        std::atomic<bool> m_bSung{false};
    };
    std::shared_ptr<CState> m_pState;
    QMetaObject::Connection m_conn;
};

// Whether the automatic recording octave changed the octave while it
// lives (made on the script thread).
class CAutoOctaveSeen
{
public:
    CAutoOctaveSeen()
    {
        auto pSeen = m_pSeen;
        m_conn = onGui([pSeen]() {
            return QObject::connect(g_pKernel, &CKernel::si_recOctUpdate, [pSeen](int, bool, bool bFromAuto) {
                if (bFromAuto)
                    *pSeen = true;
            });
        });
    }
    ~CAutoOctaveSeen()
    {
        const QMetaObject::Connection c = m_conn;
        onGui([c]() { QObject::disconnect(c); });
    }
    CAutoOctaveSeen(const CAutoOctaveSeen&) = delete;
    CAutoOctaveSeen& operator=(const CAutoOctaveSeen&) = delete;
    bool seen() const { return *m_pSeen; }

private:
    std::shared_ptr<std::atomic<bool>> m_pSeen = std::make_shared<std::atomic<bool>>(false);
    QMetaObject::Connection m_conn;
};

// The tool button of the sound bar's record command, where it shows.
QWidget* recordButton()
{
    QAction* pAct = g_pGui->m_pSoundBar->m_pActRecord;
    for (QToolBar* pBar : window()->findChildren<QToolBar*>())
        if (QWidget* p = pBar->widgetForAction(pAct))
            if (p->isVisible() && p->isEnabled() && !p->visibleRegion().isEmpty())
                return p;
    return nullptr;
}

// The windows of the program that show, but the main window and its
// panels: what it showed by itself.
QString ownWindowsShown()
{
    QStringList l;
    for (QWidget* p : QApplication::topLevelWidgets())
        if (p->isVisible() && p != window() && !qobject_cast<QDockWidget*>(p))
            l << describe(p) + (p->isActiveWindow() ? " (active)" : "");
    return l.isEmpty() ? QStringLiteral("none") : l.join(", ");
}

// Stops what sounds with Escape at home.
void stopSound(CWalk& w)
{
    if (soundState() == CKernel::SOUND_OFF)
        return;
    bringKeysHome(w);
    if (soundState() != CKernel::SOUND_OFF)
        input([]() { key(Qt::Key_Escape); });
    waitGui([]() { return g_pKernel->getSoundState() == CKernel::SOUND_OFF; }, 5000);
}

} // namespace

// The singer sings an octave away from the tones with Auto on, so that
// the program changes the octave and shows its note for a while; with the
// program active, Space stops the recording while the note shows; with
// another program active, the other program keeps the activation all the
// while.
void actOctaveNote(CWalk& w)
{
    const bool bOther = w.chance(0.4);
    const int nShift = w.chance(0.6) ? -12 : 12;
    w.say(QString("octave note: Auto on, recording, the singer an octave %1 the tones%2")
              .arg(nShift < 0 ? "below" : "above", bOther ? ", another program active" : ", then Space"));
    if (!bringKeysHome(w))
        return;
    const QPointer<QCheckBox> pAuto = onGui([]() { return window()->m_pChkOctAuto; });
    if (!onGui([pAuto]() { return pAuto->isChecked(); })) {
        if (!onGui([pAuto]() { return pAuto->isVisible() && pAuto->isEnabled(); })) {
            w.nothing("the box Auto is hidden");
            return;
        }
        w.say("  a click on Auto");
        input([pAuto]() { click(pAuto, at(pAuto, 0.3, 0.5), Qt::LeftButton); });
    }
    const QPointer<QWidget> pRecord = onGui([]() { return recordButton(); });
    if (!pRecord) {
        w.nothing("the record button is hidden or disabled");
        return;
    }
    const COffSinger singer(nShift);
    const CAutoOctaveSeen autoSeen;
    w.say("  a click on the record button");
    input([pRecord]() {
        if (pRecord)
            click(pRecord, at(pRecord, 0.5, 0.5), Qt::LeftButton);
    });
    if (!waitGui([]() { return g_pKernel->getSoundState() == CKernel::SOUND_RECORD; }, 5000)) {
        w.nothing("the program did not record");
        return;
    }
    const bool bAway = bOther && toOtherProgram(w);
    // Auto decides once three tones are rated; while the singer sings, the
    // other program keeps the activation.
    QElapsedTimer t;
    t.start();
    while (!autoSeen.seen() && soundState() == CKernel::SOUND_RECORD && t.elapsed() < 30000) {
        if (bAway)
            otherKeepsActivation(w, 200, "while the program recorded");
        else
            pause(100);
    }
    if (!autoSeen.seen()) {
        w.nothing(QString("Auto kept the octave (%1 tones sung)").arg(singer.tones()));
        if (bAway)
            clickTitle(w, window());
        stopSound(w);
        return;
    }
    w.say(
        QString("  Auto changed the octave after %1 s; shown: %2").arg(t.elapsed() / 1000.0, 0, 'f', 1).arg(onGui([]() {
            return ownWindowsShown();
        })));
    if (bAway) {
        otherKeepsActivation(w, 2000, "while the octave note showed");
        clickTitle(w, window());
    } else {
        // The note shows for a while: Space at home stops the recording
        // meanwhile.
        pause(300);
        const QString sShown = onGui([]() { return ownWindowsShown(); });
        const QString sTo = onGui([]() { return keyTargetName(); });
        w.say("  key Space to " + sTo);
        input([]() { key(Qt::Key_Space); });
        if (!waitGui([]() { return g_pKernel->getSoundState() != CKernel::SOUND_RECORD; }, 2000))
            w.fail(QString("Space at home did not stop the recording while the octave note showed: the key went to "
                           "%1, the active window is %2; shown: %3")
                       .arg(sTo, onGui([]() { return describe(QApplication::activeWindow()); }), sShown));
    }
    stopSound(w);
}

// A menu of the menu bar opened by a click and left with Escape, once or
// twice, sometimes another program's window and the window's title after;
// then Space, Return or a digit, which go where the walk put the focus.
void actMenuEscape(CWalk& w)
{
    const bool bPlace = w.chance(0.7);
    const int nWhere = w.below(N_STRIP_PANELS + 1) - 1;
    const double fPick = w.frac(), fx = w.frac(), fy = w.frac(), fMenu = w.frac();
    const CKeys digits = drawDigits(w);
    const int nEscapes = 1 + w.below(2);
    const bool bOther = w.chance(0.4);
    const int nLastKind = w.below(3);
    const int nLast = nLastKind == 0 ? Qt::Key_Space : nLastKind == 1 ? Qt::Key_Return : Qt::Key_0 + w.below(10);
    w.say(QString("menu Escape: %1a menu clicked, Escape %2 times%3, then %4")
              .arg(bPlace ? "a click into an edit control, " : "")
              .arg(nEscapes)
              .arg(bOther ? ", another program and the window's title" : "")
              .arg(nLastKind == 0   ? "Space"
                   : nLastKind == 1 ? "Return"
                                    : "a digit"));
    if (bPlace)
        placeFocus(w, nWhere, fPick, fx, fy, digits);
    // The menu bar is the main window's: it comes to the front first.
    if (onGui([]() { return QApplication::activeWindow() != window(); }))
        clickTitle(w, window());
    const QString sTitle = w.pick(
        []() {
            QStringList l;
            for (QAction* a : window()->menuBar()->actions())
                if (a->isVisible() && a->isEnabled() && a->menu())
                    l << QString(a->text()).remove('&');
            return l;
        },
        fMenu);
    const QRect rc = onGui([sTitle]() {
        for (QAction* a : window()->menuBar()->actions())
            if (QString(a->text()).remove('&') == sTitle)
                return window()->menuBar()->actionGeometry(a);
        return QRect();
    });
    if (rc.isEmpty()) {
        w.nothing("no menu shows");
        return;
    }
    w.say("  a click on the menu " + sTitle);
    input([rc]() {
        QMenuBar* pBar = window()->menuBar();
        click(pBar, rc.center(), Qt::LeftButton);
    });
    if (!waitGui([]() { return QApplication::activePopupWidget() != nullptr; }, 2000))
        w.nothing("no menu opened");
    for (int i = 0; i < nEscapes; ++i)
        walkKey(w, Qt::Key_Escape);
    closeLeftovers(w);
    if (bOther) {
        toOtherProgram(w);
        clickTitle(w, placedWindow(w));
    }
    waitGui([]() { return QApplication::activeWindow() != nullptr; }, 2000);
    if (nLast == Qt::Key_Space || nLast == Qt::Key_Return)
        walkKey(w, nLast);
    else
        placedKey(w, nLast);
    closeLeftovers(w);
    stopSound(w);
}

// The pitch meter floats, a click into a box of its strip (digits typed);
// then the main window full screen and back by F11, maximised and back by
// its menu command or by a double click on its title (the window manager),
// after either of which the user clicks the panel's title; then Space or
// Return, which go to the box.
void actFloatingBoxState(CWalk& w)
{
    static const char* const hows[] = {"full screen and back by F11", "maximised and back by Zoom Window",
                                       "maximised and back by the window manager"};
    const int nHow = w.below(3);
    const double fPick = w.frac(), fx = w.frac(), fy = w.frac();
    const CKeys digits = drawDigits(w);
    const int nLast = w.chance(0.5) ? Qt::Key_Return : Qt::Key_Space;
    w.say(QString("a floating panel's box: the pitch meter floats, a click into a box of its strip%1, the window %2, "
                  "then %3")
              .arg(digits.m_n ? ", digits " + keysName(digits) : QString(), hows[nHow],
                   nLast == Qt::Key_Return ? "Return" : "Space"));
    if (onGui([]() { return window()->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen); })) {
        w.say("  the window normal first");
        makeNormal(w);
    }
    const QPointer<QDockWidget> pDock = onGui([]() { return g_pGui->m_pDockPitch; });
    if (!onGui([pDock]() { return pDock->isVisible(); }))
        menuCommand(w, onGui([pDock]() { return QPointer<QAction>(panelCommand(pDock)); }));
    if (onGui([pDock]() { return pDock->isVisible() && !pDock->isFloating(); }))
        doubleClickPanelTitle(w, pDock);
    if (!waitGui([pDock]() { return pDock->isFloating() && isOnScreen(pDock); }, 3000)) {
        w.nothing("the pitch meter does not float");
        return;
    }
    placeFocus(w, STRIP_PITCH_METER, fPick, fx, fy, digits);
    const QPointer<QWidget> pBox = w.placed();
    if (!pBox || onGui([pBox, pDock]() { return pBox->window() != pDock.data(); })) {
        w.nothing("no box of the floating panel has the focus");
        return;
    }
    if (nHow == 0 || nHow == 1) {
        const QString sState = nHow == 0 ? "_NET_WM_STATE_FULLSCREEN" : "_NET_WM_STATE_MAXIMIZED_HORZ";
        for (const bool bSet : {true, false}) {
            w.say(nHow == 0 ? "  key F11" : "  Zoom Window");
            if (nHow == 0)
                input([]() { key(Qt::Key_F11); });
            else
                menuCommand(w, onGui([]() { return QPointer<QAction>(window()->m_pActWindMaximize); }));
            if (!waitWmState(sState, bSet))
                w.nothing("the window manager did not change the window's state");
        }
        // The menu's clicks went to the main window: the user clicks the
        // panel's title to type on in its box.
        if (nHow == 1)
            clickTitle(w, pDock);
    } else {
        for (const bool bSet : {true, false}) {
            doubleClickTitle(w);
            if (!waitWmState("_NET_WM_STATE_MAXIMIZED_HORZ", bSet))
                w.nothing("the window manager did not change the window's state");
        }
        clickTitle(w, pDock);
    }
    waitGui([]() { return QApplication::activeWindow() != nullptr; }, 2000);
    walkKey(w, nLast);
    closeLeftovers(w);
    stopSound(w);
}

} // namespace e2e
