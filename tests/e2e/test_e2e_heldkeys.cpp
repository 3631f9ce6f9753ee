// A key held down acts once: Return and Space held for three seconds at home
// in the running window, while it is stopped, playing and recording, over
// the example project's sung take. X repeats a held key about 25 times a
// second; after each hold the program is in the state that one press gives,
// having passed through no other, and a recording that a held Return started
// runs on without a cut until the user stops it. Return held in a dialog
// accepts it once, and the repeats that reach the window after the dialog
// closed record nothing.
//
// The keys come from the X server as a user's keyboard gives them: xdotool
// (XTEST) holds the key down on Xvfb, whose own auto-repeat repeats it,
// under a window manager (openbox).

#include "E2eChild.h"
#include "E2eDriver.h"
#include "E2eFocus.h"
#include "E2eParent.h"
#include "E2eScript.h"
#include "HangLimit.h"

#include "Kernel.h"
#include "MainWindow.h"
#include "SongDoc.h"
#include "TuningDlg.h"

#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QTimer>

#include <atomic>
#include <memory>
#include <vector>

using namespace e2e;

namespace {

// ---------------------------------------------------------------- child

const int HOLD_SECS = 3;

QString stateName(CKernel::SoundState s)
{
    switch (s) {
    case CKernel::SOUND_OFF:
        return QStringLiteral("stopped");
    case CKernel::SOUND_PLAY:
        return QStringLiteral("playing");
    case CKernel::SOUND_RECORD:
        return QStringLiteral("recording");
    default:
        return QStringLiteral("state %1").arg(int(s));
    }
}

// xdotool with the program's event loop running, as it runs for a user (a
// blocked loop would find every repeat queued at once).
bool xdotool(const QStringList& args)
{
    QProcess p;
    QEventLoop loop;
    QObject::connect(&p, QOverload<int, QProcess::ExitStatus>::of(&QProcess::finished), &loop, &QEventLoop::quit);
    QObject::connect(&p, &QProcess::errorOccurred, &loop, &QEventLoop::quit);
    QTimer::singleShot(HOLD_SECS * 1000 + HANG_LIMIT_MS, &loop, &QEventLoop::quit);
    p.start(QStringLiteral("xdotool"), args);
    loop.exec();
    const bool bOk = p.state() == QProcess::NotRunning && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    if (!bOk) {
        p.kill();
        p.waitForFinished(1000);
    }
    return bOk;
}

// Lets the program's events run for nMs.
void runFor(int nMs)
{
    QEventLoop loop;
    QTimer::singleShot(nMs, &loop, &QEventLoop::quit);
    loop.exec();
}

// One press, then the state that it gives.
bool pressOnce(const char* szKey, CKernel::SoundState want)
{
    xdotool({QStringLiteral("key"), QString::fromLatin1(szKey)});
    return waitFor([want]() { return g_pKernel->getSoundState() == want; }, HANG_LIMIT_MS);
}

// What the program does while it is watched: the states that it passes
// through, and the first step back of its play cursor while it records.
class CWatch
{
public:
    CWatch()
        : m_dCursor(g_pKernel->getPlayCursor())
    {
        m_stateConn = QObject::connect(g_pKernel, &CKernel::si_soundStateUpdate, [this](CKernel::SoundState s) {
            if (m_states.empty() || m_states.back() != s)
                m_states.push_back(s);
        });
        m_cursorConn = QObject::connect(g_pKernel, &CKernel::si_playCursorUpdate, [this](double dPos) {
            if (dPos < m_dCursor && m_dBackTo < 0.0 && g_pKernel->getSoundState() == CKernel::SOUND_RECORD) {
                m_dBackFrom = m_dCursor;
                m_dBackTo = dPos;
            }
            m_dCursor = dPos;
        });
    }
    ~CWatch()
    {
        QObject::disconnect(m_stateConn);
        QObject::disconnect(m_cursorConn);
    }
    CWatch(const CWatch&) = delete;
    CWatch& operator=(const CWatch&) = delete;

    const std::vector<CKernel::SoundState>& states() const { return m_states; }
    bool cursorWentBack() const { return m_dBackTo >= 0.0; }
    QString describeCursor() const
    {
        return cursorWentBack() ? QString("its cursor went back from %1 s to %2 s")
                                      .arg(m_dBackFrom, 0, 'f', 2)
                                      .arg(m_dBackTo, 0, 'f', 2)
                                : QStringLiteral("its cursor never went back");
    }

private:
    QMetaObject::Connection m_stateConn, m_cursorConn;
    std::vector<CKernel::SoundState> m_states;
    double m_dCursor;          // s, the last cursor seen
    double m_dBackFrom = -1.0; // s, the first step back while recording
    double m_dBackTo = -1.0;   // s; -1: none
};

// Holds szKey down, then lets the program take what the last repeats and the
// release set off.
void hold(const char* szKey)
{
    const QString sKey = QString::fromLatin1(szKey);
    check(xdotool({"keydown", sKey, "sleep", QString::number(HOLD_SECS), "keyup", sKey}),
          QString("xdotool holds %1 down").arg(sKey));
    runFor(300);
}

QString describe(const std::vector<CKernel::SoundState>& states)
{
    QStringList l;
    for (CKernel::SoundState s : states)
        l << stateName(s);
    return l.isEmpty() ? QStringLiteral("none") : l.join(QStringLiteral(", "));
}

struct CHold
{
    const char* szKey;
    CKernel::SoundState before, after; // after: what one press gives
};

void heldKeys()
{
    MainWindow* pWin = window();
    CSongDoc& doc = *g_pKernel->getDoc();
    check(waitFor([&doc]() { return !doc.getRec()->m_vSongSamples.empty(); }, HANG_LIMIT_MS),
          "the example's take is open");
    // A window that the window manager has not activated yet the user
    // clicks on its title.
    if (!focus::backByTitle(pWin, "the window"))
        return;
    runFor(300);

    const CHold holds[] = {
        {"Return", CKernel::SOUND_OFF, CKernel::SOUND_RECORD}, {"Space", CKernel::SOUND_OFF, CKernel::SOUND_PLAY},
        {"Space", CKernel::SOUND_PLAY, CKernel::SOUND_OFF},    {"Return", CKernel::SOUND_PLAY, CKernel::SOUND_PLAY},
        {"Return", CKernel::SOUND_RECORD, CKernel::SOUND_OFF}, {"Space", CKernel::SOUND_RECORD, CKernel::SOUND_OFF},
    };
    for (const CHold& h : holds) {
        const QString sRow = QString("%1 held %2 s while %3").arg(h.szKey).arg(HOLD_SECS).arg(stateName(h.before));
        // The state before, by one press of the key that gives it.
        if (g_pKernel->getSoundState() != CKernel::SOUND_OFF)
            pressOnce("Escape", CKernel::SOUND_OFF);
        if (h.before != CKernel::SOUND_OFF)
            pressOnce(h.before == CKernel::SOUND_PLAY ? "space" : "Return", h.before);
        if (g_pKernel->getSoundState() != h.before) {
            check(false, sRow + ": the program is " + stateName(g_pKernel->getSoundState()));
            continue;
        }
        runFor(300);
        const double dFrom = g_pKernel->getPlayCursor();
        const CWatch watch;
        hold(h.szKey == QLatin1String("Space") ? "space" : h.szKey);
        const CKernel::SoundState now = g_pKernel->getSoundState();
        const std::vector<CKernel::SoundState> states = watch.states();
        std::vector<CKernel::SoundState> want;
        if (h.after != h.before)
            want.push_back(h.after);
        check(now == h.after && states == want, QString("%1: %2 as after one press (it is %3, and passed through: %4)")
                                                    .arg(sRow, stateName(h.after), stateName(now), describe(states)));
        if (h.before == CKernel::SOUND_OFF && h.after == CKernel::SOUND_RECORD) {
            // One recording from the press on, uncut, that runs until the
            // user stops it: its cursor runs on, never back, through the
            // whole hold and on past where it stood after the release. The
            // cursor follows the accompaniment as heard, by the player's
            // notices through the GUI thread's loop: on a busy machine it
            // starts late and stands still for a second now and then, so the
            // check waits for it instead of timing it against the hold.
            const double dReleased = g_pKernel->getPlayCursor();
            const auto ranOn = [dFrom, dReleased]() {
                const double d = g_pKernel->getPlayCursor();
                return d >= dFrom + HOLD_SECS && d > dReleased;
            };
            waitFor([&ranOn]() { return g_pKernel->getSoundState() != CKernel::SOUND_RECORD || ranOn(); },
                    HANG_LIMIT_MS);
            const CKernel::SoundState later = g_pKernel->getSoundState();
            check(later == CKernel::SOUND_RECORD && ranOn() && watch.states() == want && !watch.cursorWentBack(),
                  QString("%1: the recording ran the whole hold and on (from %2 s, at the release %3 s, to %4 s; it "
                          "is %5, passed through: %6; %7)")
                      .arg(sRow)
                      .arg(dFrom, 0, 'f', 3)
                      .arg(dReleased, 0, 'f', 3)
                      .arg(g_pKernel->getPlayCursor(), 0, 'f', 3)
                      .arg(stateName(later), describe(watch.states()), watch.describeCursor()));
        }
    }
    if (g_pKernel->getSoundState() != CKernel::SOUND_OFF)
        pressOnce("Escape", CKernel::SOUND_OFF);
}

const bool s_bHeldKeys = addScenario("heldkeys", heldKeys);

// ---------------------------------------------------------------- dialog
// Run as a script (E2eScript.h): the dialog's modal loop turns while
// xdotool holds the key, as it does for a user.

// xdotool from the script's thread; true when it ran through.
bool xdotoolFromScript(const QStringList& args)
{
    QProcess p;
    p.start(QStringLiteral("xdotool"), args);
    const bool bOk = p.waitForFinished(HOLD_SECS * 1000 + HANG_LIMIT_MS) && p.exitStatus() == QProcess::NormalExit &&
                     p.exitCode() == 0;
    if (!bOk)
        p.kill();
    return bOk;
}

// The states that the program passes through while f runs, on the GUI thread.
std::vector<CKernel::SoundState> statesWhile(const std::function<void()>& f)
{
    auto pStates = std::make_shared<std::vector<CKernel::SoundState>>();
    const QMetaObject::Connection conn = onGui([pStates]() {
        return QObject::connect(g_pKernel, &CKernel::si_soundStateUpdate, [pStates](CKernel::SoundState st) {
            if (pStates->empty() || pStates->back() != st)
                pStates->push_back(st);
        });
    });
    f();
    QThread::msleep(300); // what the last repeats and the release set off
    onGui([conn]() { QObject::disconnect(conn); });
    return onGui([pStates]() { return *pStates; });
}

void holdKey(const QString& sKey)
{
    check(xdotoolFromScript({"keydown", sKey, "sleep", QString::number(HOLD_SECS), "keyup", sKey}),
          QString("xdotool holds %1 down").arg(sKey));
}

void heldInDialog()
{
    MainWindow* pWin = window();
    CSongDoc& doc = *g_pKernel->getDoc();
    check(waitFor([&doc]() { return !doc.getRec()->m_vSongSamples.empty(); }, HANG_LIMIT_MS),
          "the example's take is open");
    if (!focus::backByTitle(pWin, "the window"))
        return;
    runScript([pWin]() {
        // Return held in a dialog: it accepts it once, and the repeats that
        // come after the dialog closed record nothing in the window.
        post([pWin]() { pWin->m_pActTuning->trigger(); });
        const QPointer<TuningDlg> pDlg = waitModal<TuningDlg>(HANG_LIMIT_MS);
        check(pDlg, "the tuning dialog opens");
        if (!pDlg)
            return;
        check(waitGui([pDlg]() { return pDlg && QApplication::activeWindow() == pDlg; }, HANG_LIMIT_MS),
              "the tuning dialog is active");
        auto pAccepted = std::make_shared<std::atomic<int>>(0);
        onGui([pDlg, pAccepted]() { QObject::connect(pDlg, &QDialog::accepted, [pAccepted]() { ++*pAccepted; }); });
        const std::vector<CKernel::SoundState> states = statesWhile([]() { holdKey("Return"); });
        const bool bOpen = onGui([pDlg]() { return pDlg && pDlg->isVisible(); });
        const CKernel::SoundState now = onGui([]() { return g_pKernel->getSoundState(); });
        check(!bOpen && *pAccepted == 1 && now == CKernel::SOUND_OFF && states.empty(),
              QString("Return held %1 s in the tuning dialog: accepted %2 times (dialog %3), then %4, passed "
                      "through: %5")
                  .arg(HOLD_SECS)
                  .arg(int(*pAccepted))
                  .arg(bOpen ? "open" : "closed", stateName(now), describe(states)));
    });
    if (g_pKernel->getSoundState() != CKernel::SOUND_OFF)
        pressOnce("Escape", CKernel::SOUND_OFF);
}

const bool s_bHeldInDialog = addScenario("heldkeys_dialog", heldInDialog);

// ---------------------------------------------------------------- parent

TEST_F(CE2eTest, HeldKeysActOnce)
{
    setWindowManager(true);
    const QString sName = QStringLiteral("Stille Nacht (gesungen).sorvt");
    const QString sCopy = workDir() + "/" + sName;
    QFile::remove(sCopy);
    QFile::copy(QStringLiteral(SORVANTA_BUILD_MODULE_DIR "/example/de/") + sName, sCopy);
    QFile::setPermissions(sCopy, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    expectPassed(run(QStringLiteral("heldkeys"), {sCopy}));
}

TEST_F(CE2eTest, HeldKeysInADialogActOnce)
{
    setWindowManager(true);
    const QString sName = QStringLiteral("Stille Nacht (gesungen).sorvt");
    const QString sCopy = workDir() + "/" + sName;
    QFile::remove(sCopy);
    QFile::copy(QStringLiteral(SORVANTA_BUILD_MODULE_DIR "/example/de/") + sName, sCopy);
    QFile::setPermissions(sCopy, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    expectPassed(run(QStringLiteral("heldkeys_dialog"), {sCopy}));
}

} // namespace
