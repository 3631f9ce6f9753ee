/*
 * Works the program's sound bar as a user would and gathers what can be seen and heard of it.
 * startSound rewinds, clicks play or record, waits for the kernel's state and then turns to the
 * other program; checkPlayHeard puts a listening ear around that and ends with stopSound. The
 * status lines and loop gaps are collected through Qt signals while the event loop runs.
 */
#include "E2eSoundBar.h"

#include "E2eChild.h"
#include "E2eEar.h"
#include "E2eFocus.h"

#include "MainWindow.h"

#include <QAction>
#include <QApplication>
#include <QStatusBar>
#include <QToolBar>

#include <algorithm>
#include <atomic>

namespace e2e {

CStatusLines::CStatusLines()
{
    m_conn = QObject::connect(window()->statusBar(), &QStatusBar::messageChanged, [this](const QString& s) {
        if (!s.isEmpty())
            m_lines << s;
    });
}

CStatusLines::~CStatusLines()
{
    // The lambda holds this and the status bar can outlive the object, so a later message would
    // reach a destroyed list.
    QObject::disconnect(m_conn);
}

bool CStatusLines::any(const std::function<bool(const QString&)>& fn) const
{
    return std::any_of(m_lines.begin(), m_lines.end(), fn);
}

CLoopGaps::CLoopGaps()
{
    QObject::connect(&m_timer, &QTimer::timeout, [this]() {
        // restart() gives the time since the last turn and begins the next: a loop blocked for 300
        // ms shows about 300 instead of 10. A block counts only once the timer fires again.
        m_nLongestMs = std::max(m_nLongestMs, m_since.restart());
        ++m_nTurns;
    });
    m_since.start();
    m_timer.start(10);
}

bool toolActionReady(const QString& sText)
{
    for (QToolBar* pBar : window()->findChildren<QToolBar*>())
        for (QAction* pAct : pBar->actions())
            if (QString(pAct->text()).remove('&') == sText) {
                // The first action with this text decides; later tool bars are not searched.
                const QWidget* pW = pBar->widgetForAction(pAct);
                return pW && pW->isVisible() && pAct->isEnabled() && !pAct->isChecked();
            }
    return false;
}

bool startSound(focus::COtherProgram& other, CKernel::SoundState state, const QString& sWhen)
{
    const QString sAction = state == CKernel::SOUND_RECORD ? QStringLiteral("Aufnahme") : QStringLiteral("Vorspielen");
    focus::xdotool({"windowactivate", QString::number(window()->winId())});
    waitFor([]() { return window()->isActiveWindow(); }, HANG_LIMIT_MS);
    // From the start of the piece, as a singer rewinds before each try.
    check(clickToolAction(window(), QStringLiteral("Zurück")), sWhen + ": the rewind button is there and enabled");
    check(clickToolAction(window(), sAction), sWhen + ": the button " + sAction + " is there and enabled");
    const bool b = waitFor([state]() { return g_pKernel->getSoundState() == state; }, HANG_LIMIT_MS);
    check(b, sWhen + ": the program " + (state == CKernel::SOUND_RECORD ? "records" : "plays") +
                 "; open: " + describeWindows());
    if (!b) {
        answerMessageBox(QMessageBox::Ok, 100);
        return false;
    }
    other.click(sWhen);
    return true;
}

void stopSound()
{
    // The sound may have ended by itself, then nothing is set.
    if (g_pKernel->getSoundState() != CKernel::SOUND_OFF)
        g_pKernel->setSoundState(CKernel::SOUND_OFF);
}

void checkPlayHeard(focus::COtherProgram& other, const QString& sWhen)
{
    // The speakers sound: the synthesizer's stream is opened anew.
    CSpeakerEar ear;
    QString sErr;
    const bool bEar = ear.start(sErr);
    check(bEar, sWhen + ": the ear hears the speakers " + sErr);
    std::atomic<bool> bHeard{false};
    if (bEar) {
        check(waitFor([&ear]() { return ear.hears(); }, HANG_LIMIT_MS), sWhen + ": parec delivers the speakers");
        // Armed before play is clicked, so that the first sound is not missed.
        ear.arm(
            500, [&bHeard](double) { bHeard = true; }, getTickSecs());
    }
    if (startSound(other, CKernel::SOUND_PLAY, sWhen + ", playing")) {
        const double dStart = g_pKernel->getPlayCursor();
        // Half a second of progress is asked for: from 2.0 the cursor must pass 2.5.
        check(waitFor([dStart]() { return g_pKernel->getPlayCursor() > dStart + 0.5; }, HANG_LIMIT_MS),
              sWhen + ": the play cursor moves");
        check(waitFor([&bHeard]() { return bHeard.load(); }, HANG_LIMIT_MS), sWhen + ": the playing is heard");
        stopSound();
    }
    // The callback refers to bHeard, which is destroyed before ear, so it is taken away first.
    ear.arm(500, nullptr);
    ear.stop();
    check(!QApplication::activeModalWidget(), sWhen + ": no box came: " + describeWindows());
}

} // namespace e2e
