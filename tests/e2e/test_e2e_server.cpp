// The sound server goes away under the running program and comes back, as
// a restart of the user's sound service does: ended while the program
// idles, plays and records, then started again. The program lives, a
// recording keeps what was sung and marks the project changed, one line in
// the status bar says what happened while another program (xmessage under
// openbox) stays active, and the program records and plays again without a
// restart. The same with the server missing when the program starts and
// coming later.

#include "E2eChild.h"
#include "E2eCommands.h"
#include "E2eEntry.h"
#include "E2eFocus.h"
#include "E2eParent.h"
#include "E2eServer.h"
#include "E2eSoundBar.h"
#include "HangLimit.h"

#include "Kernel.h"
#include "MainWindow.h"
#include "SongDoc.h"
#include "SongRecording.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QProcess>
#include <QStatusBar>
#include <QTimer>

using namespace e2e;
using e2e::focus::COtherProgram;
using e2e::focus::xdotool;

namespace {

// ---------------------------------------------------------------- child

// Some minutes of music (the example's carol): playing and recording run on
// well past the server's end and return, however slowly a busy machine
// goes. A piece of a few seconds may reach its end first, and a recording
// that ends by itself neither meets the server's end nor takes the singer.
const QString LONG_PIECE = QStringLiteral(SORVANTA_BUILD_MODULE_DIR "/example/de/Stille Nacht.mid");

// The curve as it is now: a sample's pitch, or a mark for an unsung one.
std::vector<float> curve()
{
    std::vector<float> v;
    for (const CSongSample& s : g_pKernel->getDoc()->getRec()->m_vSongSamples)
        v.push_back(s.m_bValid ? s.m_fPitch : -1.0f);
    return v;
}

// Sung samples that the recording wrote since the curve was vBefore.
int newlySung(const std::vector<float>& vBefore)
{
    const std::vector<float> v = curve();
    int n = 0;
    for (size_t i = 0; i < v.size(); ++i)
        n += v[i] >= 0.0f && (i >= vBefore.size() || v[i] != vBefore[i]);
    return n;
}

int validSamples()
{
    int n = 0;
    for (const CSongSample& s : g_pKernel->getDoc()->getRec()->m_vSongSamples)
        n += s.m_bValid;
    return n;
}

// For a check's message: a recording that ended by itself meanwhile.
QString recordingEnded()
{
    return g_pKernel->getSoundState() == CKernel::SOUND_RECORD ? QString()
                                                               : QStringLiteral("; the recording has ended");
}

// The server ends while the program is in state nState: the program lives
// on, the status bar says what happened, no box comes, the other program
// stays active; a recording has ended and kept what was sung.
void endServerWhile(COtherProgram& other, CKernel::SoundState state, const QString& sWhen)
{
    window()->statusBar()->clearMessage();
    const CStatusLines told;
    // The window manager's own moves after the user's last turn (the focus
    // that a closed dialog hands back) come before the server's end, and
    // are not what this checks: told, and the user turns again.
    waitFor([]() { return false; }, 1000);
    if (!other.isActive()) {
        note(sWhen + ": the program's window was active again before the server ended; turned again");
        other.click(sWhen);
    }
    const int nBefore = validSamples();
    check(g_pKernel->getSoundState() == state, sWhen + ": the sound still goes on when the server ends");
    if (!changeServer(SERVER_END, sWhen + ": the sound server ends"))
        return;
    const bool bTold = waitFor([&told]() { return told.anyTells(INPUT_LOST); }, HANG_LIMIT_MS);
    check(bTold, sWhen + ": the status bar tells that the input went away: " + told.all());
    if (state == CKernel::SOUND_RECORD) {
        check(waitFor([]() { return g_pKernel->getSoundState() == CKernel::SOUND_OFF; }, HANG_LIMIT_MS),
              sWhen + ": the recording ends");
        check(told.any([](const QString& s) { return s.contains("Aufgenommene bleibt erhalten"); }),
              sWhen + ": the message says the take is kept: " + told.all());
        const int nAfter = validSamples();
        check(nAfter >= nBefore && nAfter > 0,
              QString("%1: what was sung is kept (%2 samples before the end, %3 after)")
                  .arg(sWhen)
                  .arg(nBefore)
                  .arg(nAfter));
        check(window()->isWindowModified(), sWhen + ": the project shows the take as a change");
    }
    waitFor([]() { return false; }, 1000);
    check(!QApplication::activeModalWidget(), sWhen + ": no box comes: " + describeWindows());
    other.checkStaysActive(sWhen);
}

// The singer sings the whole template from the program's start of
// recording on. On a busy machine the singer learns of the start many
// seconds late and joins where the piece is by then (E2eEntry.h): a voice
// of the first seconds only was past before it entered.
std::unique_ptr<CEntryOnRecord> singOnRecord()
{
    std::vector<CSungTone> tones = templateTones(*g_pKernel->getDoc());
    QString sErr;
    std::vector<qint16> v = renderTake(tones, tones.empty() ? 1.0 : tones.back().m_dEnd + 0.5, sErr);
    check(!v.empty(), "the singer's voice renders " + sErr);
    return std::make_unique<CEntryOnRecord>(std::move(v));
}

// The program records, and what it records lands in the take, and plays.
void checkRecordsAndPlays(COtherProgram& other, const QString& sWhen)
{
    const std::vector<float> vBefore = curve();
    const auto entry = singOnRecord();
    if (startSound(other, CKernel::SOUND_RECORD, sWhen + ", recording")) {
        const bool bTaken = waitFor([&vBefore]() { return newlySung(vBefore) > 50; }, HANG_LIMIT_MS);
        check(bTaken, QString("%1: the recording takes the singing (%2 sung samples written%3)")
                          .arg(sWhen)
                          .arg(newlySung(vBefore))
                          .arg(recordingEnded()));
        note(entry->describe());
        stopSound();
    }
    checkPlayHeard(other, sWhen);
}

bool prepareTemplate()
{
    CSongDoc& doc = *g_pKernel->getDoc();
    return importThroughMenu(LONG_PIECE) && chooseVoiceThroughMenu(upperVoice(doc));
}

const bool s_bGone = addScenario("server_gone", []() {
    checkFirstStart();
    if (!prepareTemplate())
        return;
    COtherProgram other;
    other.click("idle");
    endServerWhile(other, CKernel::SOUND_OFF, "idle");
    changeServer(SERVER_START, "idle: the sound server starts again");

    if (startSound(other, CKernel::SOUND_PLAY, "playing"))
        endServerWhile(other, CKernel::SOUND_PLAY, "playing");
    stopSound();
    changeServer(SERVER_START, "playing: the sound server starts again");

    {
        const std::vector<float> vBefore = curve();
        const auto entry = singOnRecord();
        if (startSound(other, CKernel::SOUND_RECORD, "recording")) {
            check(waitFor([&vBefore]() { return newlySung(vBefore) > 50; }, HANG_LIMIT_MS),
                  "recording: the singing is taken" + recordingEnded());
            note(entry->describe());
            endServerWhile(other, CKernel::SOUND_RECORD, "recording");
        }
        stopSound();
    }
    changeServer(SERVER_START, "recording: the sound server starts again");
    checkRecordsAndPlays(other, "the server is back");
});

const bool s_bLater = addScenario("server_later", []() {
    checkLaterStart();
    if (!prepareTemplate())
        return;
    COtherProgram other;
    other.click("without a server");
    changeServer(SERVER_START, "the sound server starts after the program");
    checkRecordsAndPlays(other, "the server came later");
});

// The box that the program showed by itself (not modal, shown without the
// activation), or null.
QMessageBox* unaskedBox()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* pBox = qobject_cast<QMessageBox*>(w))
            if (pBox->isVisible() && !pBox->isModal() && pBox->testAttribute(Qt::WA_ShowWithoutActivating))
                return pBox;
    return nullptr;
}

// Play pressed while the server is held up (stopped, not ended): the user
// turns to another program while the program waits for the server. The
// window paints on meanwhile, and the error that comes leaves the other
// program active; once the server goes on, Play plays.
const bool s_bPaused = addScenario("server_paused", []() {
    checkFirstStart();
    // Free practice: Play opens the wave output.
    check(g_pKernel->getDoc()->m_nPractMode == CSongDoc::MODE_FREE, "the program starts in free practice");
    COtherProgram other;
    other.click("before the pause");
    if (!changeServer(SERVER_PAUSE, "the sound server is held up"))
        return;
    xdotool({"windowactivate", QString::number(window()->winId())});
    check(waitFor([]() { return window()->isActiveWindow(); }, HANG_LIMIT_MS), "the window is active for the click");
    // The user's turn to the other program, a moment after the click, while
    // the program may still wait.
    QProcess turn;
    turn.start(QStringLiteral("sh"), {"-c", "sleep 0.2; xdotool windowactivate " + other.id() +
                                                "; xdotool mousemove --window " + other.id() + " 30 15 click 1"});
    // Every turn of the event loop while the click is handled.
    int nTurns = 0;
    QTimer turns;
    QObject::connect(&turns, &QTimer::timeout, [&nTurns]() { ++nTurns; });
    turns.start(20);
    QElapsedTimer t;
    t.start();
    check(clickToolAction(window(), QStringLiteral("Vorspielen")), "the button Vorspielen is there and enabled");
    const qint64 nClickMs = t.elapsed();
    turns.stop();
    note(QString("Play with the server held up: handled in %1 ms, %2 turns of the event loop meanwhile")
             .arg(nClickMs)
             .arg(nTurns));
    // A thread that blocked on the server would not turn the loop at all
    // until the click was handled; how often it turns on a busy machine is
    // a measure, not a rule.
    check(nClickMs < 200 || nTurns >= 2,
          QString("the window paints on while the program waits for the server (%1 turns in %2 ms)")
              .arg(nTurns)
              .arg(nClickMs));
    turn.waitForFinished(HANG_LIMIT_MS);
    check(waitFor([&other]() { return other.isActive() && !QApplication::activeWindow(); }, HANG_LIMIT_MS),
          "the user's turn makes the other program active");
    const bool bBox = waitFor([]() { return unaskedBox() != nullptr; }, HANG_LIMIT_MS);
    check(bBox, "a box tells that the sound cannot start: " + describeWindows());
    check(g_pKernel->getSoundState() == CKernel::SOUND_OFF, "the program does not play");
    check(!QApplication::activeModalWidget(), "the box is not modal: " + describeWindows());
    waitFor([]() { return false; }, 1000);
    other.checkStaysActive("the box of a Play that could not start");
    if (QMessageBox* pBox = unaskedBox()) {
        check(pBox->windowTitle() == QStringLiteral("Fehler bei Sound"), "the box's title: " + pBox->windowTitle());
        QPointer<QMessageBox> p(pBox);
        clickButton(pBox->button(QMessageBox::Ok));
        check(waitFor([p]() { return !p || !p->isVisible(); }, HANG_LIMIT_MS), "the box closes on its button");
    }
    changeServer(SERVER_RESUME, "the sound server goes on");
    if (startSound(other, CKernel::SOUND_PLAY, "the server goes on")) {
        const double dStart = g_pKernel->getPlayCursor();
        check(waitFor([dStart]() { return g_pKernel->getPlayCursor() > dStart + 0.5; }, HANG_LIMIT_MS),
              "the server goes on: the play cursor moves");
        stopSound();
    }
});

// ---------------------------------------------------------------- parent

TEST_F(CE2eTest, SoundServerGoesAndComesBack)
{
    setWindowManager(true);
    expectPassed(run("server_gone"));
}

TEST_F(CE2eTest, PlayWhileTheSoundServerIsHeldUp)
{
    setWindowManager(true);
    expectPassed(run("server_paused"));
}

TEST_F(CE2eTest, SoundServerComesAfterTheStart)
{
    setWindowManager(true);
    // A first start sets the sound up; the next one finds no server.
    expectPassed(run("server_gone_setup"));
    ASSERT_TRUE(m_pulse.end());
    expectPassed(run("server_later"));
}

const bool s_bSetup = addScenario("server_gone_setup", []() { checkFirstStart(); });

} // namespace
