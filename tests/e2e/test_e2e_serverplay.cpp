// The sound server goes away or is held up while the software synthesizer
// plays a piece long enough to outlast it (the example's carol, imported
// as the template), with another program (xmessage under openbox) active:
//   - ended while the speakers play: the program lives, playing stops, one
//     line in the status bar says that the output went away, Play is ready
//     again, no box comes; once the server is back, Play is heard;
//   - held up (stopped, not ended) for several seconds: nothing counts as
//     lost, no line and no box come, the playing goes on once the server
//     does, and the window's event loop turns meanwhile.

#include "E2eChild.h"
#include "E2eCommands.h"
#include "E2eEar.h"
#include "E2eFocus.h"
#include "E2eParent.h"
#include "E2eServer.h"
#include "E2eSoundBar.h"
#include "HangLimit.h"

#include "Kernel.h"
#include "MainWindow.h"
#include "SongDoc.h"

#include <QApplication>
#include <QMessageBox>
#include <QStatusBar>

#include <algorithm>
#include <cstdio>

using namespace e2e;
using e2e::focus::COtherProgram;

namespace {

// ---------------------------------------------------------------- child

// Some minutes of music: it plays on well past the server's change.
const QString LONG_PIECE = QStringLiteral(SORVANTA_BUILD_MODULE_DIR "/example/de/Stille Nacht.mid");
const int HOLD_MS = 6000; // how long the server is held up
// The child marks the stretch of its log in which the server is away; the
// parent counts the synthesizer's complaints there.
const char* const MARK_GONE = "mark: the server ends while the synthesizer plays";
const char* const MARK_BACK = "mark: the server starts again";

bool prepareLongPiece()
{
    return importThroughMenu(LONG_PIECE) && chooseVoiceThroughMenu(upperVoice(*g_pKernel->getDoc()));
}

// Plays the piece until the speakers sound (the server has the
// synthesizer's stream running).
bool playUntilHeard(COtherProgram& other, const QString& sWhen)
{
    if (!startSound(other, CKernel::SOUND_PLAY, sWhen))
        return false;
    const bool b = waitFor(speakersPlay, HANG_LIMIT_MS);
    check(b, sWhen + ": the speakers play");
    check(g_pKernel->getSoundState() == CKernel::SOUND_PLAY, sWhen + ": the piece still plays");
    return b && g_pKernel->getSoundState() == CKernel::SOUND_PLAY;
}

// A box that the program shows, modal or not.
QString shownBoxes()
{
    QStringList boxes;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* pBox = qobject_cast<QMessageBox*>(w); pBox && pBox->isVisible())
            boxes << pBox->text();
    return boxes.join(" | ");
}

const bool s_bGonePlaying = addScenario("server_gone_playing", []() {
    checkFirstStart();
    if (!prepareLongPiece())
        return;
    COtherProgram other;
    other.click("before playing");
    if (!playUntilHeard(other, "playing"))
        return;
    const CStatusLines told;
    note(MARK_GONE);
    if (!changeServer(SERVER_END, "playing: the sound server ends"))
        return;
    const bool bTold = waitFor([&told]() { return told.anyTells(OUTPUT_LOST); }, HANG_LIMIT_MS);
    check(bTold, "the status bar tells that the output went away: " + told.all());
    // The input goes with the server too, and its line comes in either
    // order: the line that tells the ended playing still shows beside it.
    const bool bBoth = waitFor([&told]() { return told.anyTells(INPUT_LOST); }, HANG_LIMIT_MS);
    const QString sShown = window()->statusBar()->currentMessage();
    check(bBoth && sShown.contains(OUTPUT_LOST),
          "the line of the ended playing still shows after the input's: \"" + sShown + "\"");
    check(waitFor([]() { return g_pKernel->getSoundState() == CKernel::SOUND_OFF; }, HANG_LIMIT_MS),
          "the playing ends");
    check(waitFor([]() { return toolActionReady(QStringLiteral("Vorspielen")); }, HANG_LIMIT_MS),
          "Play is ready again");
    waitFor([]() { return false; }, 1000);
    check(shownBoxes().isEmpty(), "no box comes: " + shownBoxes());
    other.checkStaysActive("the output went away");
    note(MARK_BACK);
    changeServer(SERVER_START, "the sound server starts again");
    checkPlayHeard(other, "the server is back");
});

const bool s_bPausedPlaying = addScenario("server_paused_playing", []() {
    checkFirstStart();
    if (!prepareLongPiece())
        return;
    COtherProgram other;
    other.click("before playing");
    if (!playUntilHeard(other, "playing"))
        return;
    const CStatusLines told;
    if (!changeServer(SERVER_PAUSE, "playing: the sound server is held up"))
        return;
    {
        const CLoopGaps gaps;
        waitFor([]() { return false; }, HOLD_MS);
        note(QString("while the server was held up for %1 ms: the longest pause of the event loop %2 ms (%3 turns)")
                 .arg(HOLD_MS)
                 .arg(gaps.longestMs())
                 .arg(gaps.turns()));
    }
    check(g_pKernel->getSoundState() == CKernel::SOUND_PLAY, "the piece plays on while the server is held up");
    changeServer(SERVER_RESUME, "the sound server goes on");
    // The notes after the hold-up sound: past what the stream held before
    // it, the speakers are loud again.
    CSpeakerEar ear;
    QString sErr;
    check(ear.start(sErr), "the ear hears the speakers " + sErr);
    const double dResumed = g_pKernel->getPlayCursor();
    const bool bOn = waitFor([dResumed]() { return g_pKernel->getPlayCursor() > dResumed + 1.0; }, HANG_LIMIT_MS);
    check(bOn, QString("the play cursor moves on after the hold-up (from %1 to %2)")
                   .arg(dResumed)
                   .arg(g_pKernel->getPlayCursor()));
    ear.takeLoudest(); // what sounded up to now
    int nLoudest = 0;
    const bool bHeard = waitFor(
        [&ear, &nLoudest]() {
            nLoudest = std::max(nLoudest, ear.takeLoudest());
            return nLoudest > 500;
        },
        HANG_LIMIT_MS);
    check(bHeard, QString("the playing is heard after the hold-up (loudest sample %1)").arg(nLoudest));
    ear.stop();
    check(g_pKernel->getSoundState() == CKernel::SOUND_PLAY, "the piece still plays after the hold-up");
    check(!told.anyTells(OUTPUT_LOST) && !told.anyTells(INPUT_LOST), "nothing counts as lost: " + told.all());
    check(shownBoxes().isEmpty(), "no box comes: " + shownBoxes());
    other.checkStaysActive("after the hold-up");
    stopSound();
});

// ---------------------------------------------------------------- parent

TEST_F(CE2eTest, SynthesizerLosesItsServerWhilePlaying)
{
    setWindowManager(true);
    const CChildRun r = run("server_gone_playing");
    expectPassed(r);
    // The synthesizer's complaints of a full event queue while the server
    // is away (a synthesizer that nothing renders any more fills its queue
    // with every message still sent to it).
    const QStringList lines = r.linesBetween(
        MARK_GONE, MARK_BACK, [](const QString& s) { return s.contains("Ringbuffer full", Qt::CaseInsensitive); });
    std::printf("the synthesizer's full queue in the log while the server was away: %d lines\n", int(lines.size()));
    EXPECT_LE(lines.size(), 1) << "the synthesizer's full queue, in the log while its server is away:\n"
                               << lines.mid(0, 10).join('\n').toStdString();
}

TEST_F(CE2eTest, SynthesizerPlaysOnAfterAHeldUpServer)
{
    setWindowManager(true);
    expectPassed(run("server_paused_playing"));
}

} // namespace
