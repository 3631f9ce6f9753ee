// The sound set-up (Extras -> Sound-Einrichtung) while the sound server
// goes and comes, driven by clicks as a user does:
//   - on the input page, the level bar follows the microphone; the server
//     ends: the page says that there is no input, the bar falls, the log
//     names the loss once; Back and Next change nothing of it; the server
//     starts again: the bar moves again without leaving the wizard;
//   - the program started without a server: the page says so, and follows
//     once the server comes;
//   - the server held up (stopped, not ended) for some seconds on the input
//     page: the window's event loop turns meanwhile (its longest pause is
//     noted), and once the server goes on, the bar follows the microphone
//     again;
//   - in each, finishing the set-up brings no error, and Record then takes
//     what is sung.

#include "E2eChild.h"
#include "E2eCommands.h"
#include "E2eDialogs.h"
#include "E2eEntry.h"
#include "E2eParent.h"
#include "E2eServer.h"
#include "E2eSoundBar.h"
#include "HangLimit.h"

#include "Kernel.h"
#include "LevelWidget.h"
#include "MainWindow.h"
#include "SongDoc.h"
#include "SongRecording.h"

#include <QApplication>
#include <QLabel>
#include <QTimer>
#include <QWizard>

#include <algorithm>
#include <cmath>
#include <cstdio>

using namespace e2e;

namespace {

// ---------------------------------------------------------------- child

const QString TWO_VOICES = QStringLiteral(SORVANTA_TESTDATA_DIR "/midi/test-2-tracks-type-1.mid");
// The child marks the stretch of its log in which the server is away while
// the wizard shows the level; the parent counts the lines about the input there.
const char* const MARK_GONE = "mark: the server ends under the wizard";
const char* const MARK_BACK = "mark: the server is back under the wizard";

// A tone into the microphone, half a second on and half a second off, for
// as long as the scenario needs: a bar that follows it goes up and down.
void singATone()
{
    std::vector<qint16> v(size_t(RATE * 600));
    for (size_t i = 0; i < v.size(); ++i)
        if ((i / (RATE / 2)) % 2 == 0)
            v[i] = qint16(std::lround(8000.0 * std::sin(2.0 * M_PI * 440.0 * double(i) / RATE)));
    mic().sing(std::move(v));
}

QWizard* shownWizard()
{
    QWizard* p = qobject_cast<QWizard*>(QApplication::activeModalWidget());
    return p && isOnScreen(p) ? p : nullptr;
}

QString pageName(QWizard* pWiz)
{
    return pWiz->currentPage() ? pWiz->currentPage()->objectName() : QString();
}

// The input page as the user sees it: the note that the input is missing,
// and the level bar.
bool inputNoteShows(QWizard* pWiz)
{
    const QLabel* p = pWiz->findChild<QLabel*>(QStringLiteral("lbWaveIn0Down"));
    return p && p->isVisible() && !p->text().isEmpty();
}

double inputLevel(QWizard* pWiz)
{
    const LevelWidget* p = pWiz->findChild<LevelWidget*>(QStringLiteral("levWaveIn0Level"));
    return p ? p->level() : -1.0;
}

bool clickWizardButton(QWizard* pWiz, QWizard::WizardButton b, const QString& sWhen)
{
    QAbstractButton* pButton = pWiz->button(b);
    const bool bCan = pButton && pButton->isVisible() && pButton->isEnabled();
    check(bCan, QString("%1: the wizard's button %2 can be clicked on %3")
                    .arg(sWhen)
                    .arg(pButton ? QString(pButton->text()).remove('&') : QString::number(int(b)))
                    .arg(pageName(pWiz)));
    if (!bCan)
        return false;
    const QString sBefore = pageName(pWiz);
    clickButton(pButton);
    return waitFor([&]() { return !pWiz->isVisible() || pageName(pWiz) != sBefore; }, HANG_LIMIT_MS);
}

// The level bar follows the tone up and down, and the note is away.
void checkLevelMoves(QWizard* pWiz, const QString& sWhen)
{
    double dLow = 1.0, dHigh = 0.0;
    const bool bMoves = waitFor(
        [&]() {
            const double d = inputLevel(pWiz);
            if (!inputNoteShows(pWiz)) {
                dLow = std::min(dLow, d);
                dHigh = std::max(dHigh, d);
            }
            return dHigh > 0.1 && dLow < 0.05 && !inputNoteShows(pWiz);
        },
        HANG_LIMIT_MS);
    check(bMoves, QString("%1: the level bar follows the microphone (between %2 and %3, note %4)")
                      .arg(sWhen)
                      .arg(dLow)
                      .arg(dHigh)
                      .arg(inputNoteShows(pWiz) ? "shown" : "hidden"));
}

// The page says that the input is missing, and the bar lies at nothing.
void checkInputMissing(QWizard* pWiz, const QString& sWhen, const QString& sShot)
{
    const bool bTold = waitFor([pWiz]() { return inputNoteShows(pWiz) && inputLevel(pWiz) < 0.01; }, HANG_LIMIT_MS);
    check(bTold, QString("%1: the input page says that the input is missing (level %2, note %3)")
                     .arg(sWhen)
                     .arg(inputLevel(pWiz))
                     .arg(inputNoteShows(pWiz) ? "shown" : "hidden"));
    screenshot(sShot, pWiz);
}

// Opens the sound set-up from the menu and runs fnOnInputPage on its input
// page, then goes on to its end and finishes it. A box that comes after it
// (an error of the devices) is answered and counted as a failure.
void setUpThroughMenu(const QString& sWhen, const std::function<void(QWizard*)>& fnOnInputPage)
{
    bool bFinished = false, bOpened = false;
    // Runs once the wizard shows, from its own modal loop.
    QTimer drive;
    QObject::connect(&drive, &QTimer::timeout, [&]() {
        QWizard* pWiz = shownWizard();
        if (!pWiz)
            return;
        drive.stop();
        bOpened = true;
        for (int i = 0; i < 8 && pageName(pWiz) != "pageWaveIn0"; ++i)
            if (!clickWizardButton(pWiz, QWizard::NextButton, sWhen))
                break;
        check(pageName(pWiz) == "pageWaveIn0", sWhen + ": Next leads to the input page");
        fnOnInputPage(pWiz);
        for (int i = 0; i < 12 && pWiz->button(QWizard::NextButton)->isVisible(); ++i)
            if (!clickWizardButton(pWiz, QWizard::NextButton, sWhen))
                break;
        bFinished = clickWizardButton(pWiz, QWizard::FinishButton, sWhen) && !pWiz->isVisible();
    });
    drive.start(100);
    // The box that a failed start of the devices shows after the wizard.
    QStringList boxes;
    QTimer boxWatch;
    QObject::connect(&boxWatch, &QTimer::timeout, [&boxes]() {
        if (QMessageBox* pBox = activeMessageBox(); pBox && !shownWizard() && isOnScreen(pBox)) {
            boxes << QString(pBox->text()).remove(QRegExp("<[^>]*>"));
            clickButton(pBox->button(QMessageBox::Ok) ? pBox->button(QMessageBox::Ok) : pBox->buttons().value(0));
        }
    });
    boxWatch.start(100);
    check(triggerMenu(window(), "Extras", "Sound-Einrichtung..."), sWhen + ": the menu entry is there");
    // A box comes right after the wizard closed, if at all.
    waitFor([&boxes]() { return !boxes.isEmpty(); }, 2000);
    boxWatch.stop();
    drive.stop();
    check(bOpened, sWhen + ": the sound set-up opens");
    check(bFinished, sWhen + ": the set-up finishes");
    check(boxes.isEmpty(), sWhen + ": no error comes after the set-up: " + boxes.join(" | "));
}

// Record takes what is sung: the take gets pitches.
void checkRecords(const QString& sWhen)
{
    int nBefore = 0;
    for (const CSongSample& s : g_pKernel->getDoc()->getRec()->m_vSongSamples)
        nBefore += s.m_bValid;
    check(clickToolAction(window(), QStringLiteral("Zurück")), sWhen + ": the rewind button is there and enabled");
    check(clickToolAction(window(), QStringLiteral("Aufnahme")), sWhen + ": the record button is there and enabled");
    const bool bRec = waitFor([]() { return g_pKernel->getSoundState() == CKernel::SOUND_RECORD; }, HANG_LIMIT_MS);
    check(bRec, sWhen + ": the program records; open: " + describeWindows());
    if (!bRec) {
        answerMessageBox(QMessageBox::Ok, 100);
        return;
    }
    auto sung = []() {
        int n = 0;
        for (const CSongSample& s : g_pKernel->getDoc()->getRec()->m_vSongSamples)
            n += s.m_bValid;
        return n;
    };
    const bool bTaken = waitFor([&]() { return sung() > nBefore + 50; }, HANG_LIMIT_MS);
    check(bTaken,
          QString("%1: the recording takes the tone (%2 sung samples, %3 before)").arg(sWhen).arg(sung()).arg(nBefore));
    g_pKernel->setSoundState(CKernel::SOUND_OFF);
}

bool prepareTemplate()
{
    CSongDoc& doc = *g_pKernel->getDoc();
    return importThroughMenu(TWO_VOICES) && chooseVoiceThroughMenu(upperVoice(doc));
}

const bool s_bGone = addScenario("wizard_server_gone", []() {
    checkFirstStart();
    if (!prepareTemplate())
        return;
    singATone();
    setUpThroughMenu("the server goes and comes", [](QWizard* pWiz) {
        checkLevelMoves(pWiz, "the server runs");
        note(MARK_GONE);
        if (!changeServer(SERVER_END, "the sound server ends"))
            return;
        checkInputMissing(pWiz, "the server ended", "wizard_input_missing");
        // Back and Next while the server is away: the page says the same.
        clickWizardButton(pWiz, QWizard::BackButton, "Back");
        clickWizardButton(pWiz, QWizard::NextButton, "Next");
        checkInputMissing(pWiz, "Back and Next without a server", "wizard_input_missing_again");
        // Long enough for several tries to open the input again.
        waitFor([]() { return false; }, 3000);
        note(MARK_BACK);
        if (!changeServer(SERVER_START, "the sound server starts again"))
            return;
        checkLevelMoves(pWiz, "the server is back");
        screenshot("wizard_input_back", pWiz);
    });
    checkRecords("after the set-up");
});

const bool s_bPaused = addScenario("wizard_server_paused", []() {
    checkFirstStart();
    if (!prepareTemplate())
        return;
    singATone();
    setUpThroughMenu("the server is held up", [](QWizard* pWiz) {
        checkLevelMoves(pWiz, "the server runs");
        if (!changeServer(SERVER_PAUSE, "the sound server is held up"))
            return;
        {
            const int nHoldMs = 6000;
            const CLoopGaps gaps;
            waitFor([]() { return false; }, nHoldMs / 2);
            // Back and Next while it is held up, as a user tries.
            clickWizardButton(pWiz, QWizard::BackButton, "Back while held up");
            clickWizardButton(pWiz, QWizard::NextButton, "Next while held up");
            waitFor([]() { return false; }, nHoldMs / 2);
            note(QString("the wizard while the server was held up for %1 ms: the longest pause of the event loop %2 "
                         "ms (%3 turns)")
                     .arg(nHoldMs)
                     .arg(gaps.longestMs())
                     .arg(gaps.turns()));
        }
        screenshot("wizard_input_held_up", pWiz);
        if (!changeServer(SERVER_RESUME, "the sound server goes on"))
            return;
        checkLevelMoves(pWiz, "the server goes on");
    });
    checkRecords("after the set-up");
});

const bool s_bSetup = addScenario("wizard_server_setup", []() { checkFirstStart(); });

const bool s_bLater = addScenario("wizard_server_later", []() {
    checkLaterStart();
    if (!prepareTemplate())
        return;
    singATone();
    setUpThroughMenu("the server comes during the set-up", [](QWizard* pWiz) {
        checkInputMissing(pWiz, "without a server", "wizard_input_missing_at_start");
        if (!changeServer(SERVER_START, "the sound server starts"))
            return;
        checkLevelMoves(pWiz, "the server came");
    });
    checkRecords("after the set-up");
});

// ---------------------------------------------------------------- parent

TEST_F(CE2eTest, SoundSetUpFollowsTheServer)
{
    setWindowManager(true);
    const CChildRun r = run("wizard_server_gone");
    expectPassed(r);
    // The log's lines on the input (or on the reads that failed).
    const QStringList lines = r.linesBetween(MARK_GONE, MARK_BACK, [](const QString& s) {
        return !s.startsWith("E2E ") && (s.contains("input", Qt::CaseInsensitive) || s.contains("pa_stream"));
    });
    std::printf("the log on the input while the server was away:\n  %s\n", qPrintable(lines.join("\n  ")));
    EXPECT_LE(lines.size(), 1) << "the loss of the input, once in the log:\n" << lines.join('\n').toStdString();
}

TEST_F(CE2eTest, SoundSetUpOutlastsAHeldUpServer)
{
    setWindowManager(true);
    expectPassed(run("wizard_server_paused"));
}

TEST_F(CE2eTest, SoundSetUpAfterAStartWithoutServer)
{
    setWindowManager(true);
    // A first start sets the sound up; the next one finds no server.
    expectPassed(run("wizard_server_setup"));
    ASSERT_TRUE(m_pulse.end());
    expectPassed(run("wizard_server_later"));
}

} // namespace
