#include "WalkServer.h"

#include "E2eChild.h"
#include "E2eScript.h"
#include "E2eServer.h"
#include "WalkDesktop.h"
#include "WalkFocus.h"

#include "Kernel.h"
#include "MainWindow.h"

#include <QElapsedTimer>
#include <QMessageBox>

namespace e2e {

namespace {

const char* const STATES[] = {"idles", "plays", "records"};

} // namespace

// The server ended while the program idles, plays or records, and started
// again after a while; then the program must answer, and Space at home
// must play again (a box that says what happened is closed with Escape).
void actSoundServer(CWalk& w)
{
    const int nState = w.below(3);
    const int nDownMs = 300 + w.below(2700);
    w.say(QString("sound server: ended while the program %1, started again %2 ms later")
              .arg(STATES[nState])
              .arg(nDownMs));
    // The keys at home, nothing sounding.
    if (!bringKeysHome(w))
        return;
    if (soundState() != CKernel::SOUND_OFF)
        input([]() { key(Qt::Key_Escape); });
    if (nState > 0) {
        const int nKey = nState == 1 ? Qt::Key_Space : Qt::Key_Return;
        input([nKey]() { key(nKey); });
        const CKernel::SoundState want = nState == 1 ? CKernel::SOUND_PLAY : CKernel::SOUND_RECORD;
        if (!waitGui([want]() { return g_pKernel->getSoundState() == want; }, 5000))
            w.say(QString("  the program did not start to %1").arg(nState == 1 ? "play" : "record"));
    }
    QString sWhy;
    if (!soundServer(SERVER_END, sWhy))
        w.fail("the sound server does not end: " + sWhy);
    w.say("  the server ended");
    pause(nDownMs);
    // Meanwhile the program lives (the walk's watch ends a hang).
    closeLeftovers(w);
    if (!soundServer(SERVER_START, sWhy))
        w.fail("the sound server does not start again: " + sWhy);
    w.say(QString("  the server started again; the sound state %1").arg(int(soundState())));
    closeLeftovers(w);
    if (soundState() != CKernel::SOUND_OFF) {
        input([]() { key(Qt::Key_Escape); });
        closeLeftovers(w);
        waitGui([]() { return g_pKernel->getSoundState() == CKernel::SOUND_OFF; }, 5000);
    }
    // Plays again: Space at home, once the server is back (a first try may
    // meet the program still reconnecting, and say so in a box).
    QStringList boxes;
    bool bPlays = false;
    QElapsedTimer t;
    t.start();
    while (!bPlays && t.elapsed() < 20000) {
        bringKeysHome(w);
        input([]() { key(Qt::Key_Space); });
        bPlays =
            waitGui(
                []() { return g_pKernel->getSoundState() == CKernel::SOUND_PLAY || QApplication::activeModalWidget(); },
                3000) &&
            soundState() == CKernel::SOUND_PLAY;
        if (const QString sBox = onGui([]() {
                auto* p = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                return p ? p->text().left(160) : QString();
            });
            !sBox.isEmpty())
            boxes << sBox;
        closeLeftovers(w);
        if (!bPlays)
            pause(500);
    }
    if (!bPlays)
        w.fail(QString("after the sound server ended while the program %1 and started again, Space at home does "
                       "not play within 20 s (boxes: %2)")
                   .arg(STATES[nState], boxes.isEmpty() ? QStringLiteral("none") : boxes.join(" | ")));
    w.say("  the program plays again" + (boxes.isEmpty() ? QString() : "; boxes: " + boxes.join(" | ")));
    input([]() { key(Qt::Key_Space); });
    waitGui([]() { return g_pKernel->getSoundState() == CKernel::SOUND_OFF; }, 3000);
}

} // namespace e2e
