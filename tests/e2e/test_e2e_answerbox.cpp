// A box that answers the user's own act, here Play with the sound server
// held up: while the program still holds the activation, the box takes it,
// so that the user's Return answers the box and does not reach the practice
// view below, where it would record over the take. (With another program
// active meanwhile, the box leaves it active: test_e2e_server.cpp.)

#include "E2eChild.h"
#include "E2eDriver.h"
#include "E2eFocus.h"
#include "E2eParent.h"
#include "E2eServer.h"
#include "HangLimit.h"

#include "Kernel.h"
#include "MainWindow.h"
#include "SongDoc.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>

using namespace e2e;
using e2e::focus::xdotool;

namespace {

// ---------------------------------------------------------------- child

QMessageBox* soundErrorBox()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* pBox = qobject_cast<QMessageBox*>(w))
            if (pBox->isVisible() && pBox->windowTitle() == QStringLiteral("Fehler bei Sound"))
                return pBox;
    return nullptr;
}

const bool s_bHere = addScenario("answer_box_here", []() {
    checkFirstStart();
    // Free practice: Play opens the wave output, which the held-up server
    // cannot give.
    check(g_pKernel->getDoc()->m_nPractMode == CSongDoc::MODE_FREE, "the program starts in free practice");
    xdotool({"windowactivate", QString::number(window()->winId())});
    check(waitFor([]() { return window()->isActiveWindow(); }, HANG_LIMIT_MS), "the window is active for the click");
    QString sWhy;
    const bool bPaused = soundServer(SERVER_PAUSE, sWhy);
    check(bPaused, "the sound server is held up " + sWhy);
    if (!bPaused)
        return;
    focus::CSoundWatch watch;
    check(clickToolAction(window(), QStringLiteral("Vorspielen")), "the button Vorspielen is there and enabled");
    check(waitFor([]() { return soundErrorBox() != nullptr; }, HANG_LIMIT_MS),
          "a box tells that the sound cannot start");
    // The user waits for the answer, meanwhile the server goes on.
    check(soundServer(SERVER_RESUME, sWhy), "the sound server goes on " + sWhy);
    QPointer<QMessageBox> pBox = soundErrorBox();
    const bool bActive = waitFor([pBox]() { return pBox && QApplication::activeWindow() == pBox; }, HANG_LIMIT_MS);
    check(bActive, "the box that answers the user's Play takes the activation from the program's own window (active: " +
                       focus::nameOf(QApplication::activeWindow()) + ")");
    screenshot(QStringLiteral("answer_box_here"), pBox);
    // Return, as the user presses it to close the box: through the X server
    // to whatever has the keys.
    watch.reset();
    xdotool({"key", "Return"});
    check(waitFor([pBox]() { return !pBox || !pBox->isVisible(); }, HANG_LIMIT_MS), "Return closes the box");
    focus::settle(300);
    check(!watch.m_bRecorded && !watch.m_bPlayed,
          "the Return that closed the box neither records nor plays in the window below");
    check(g_pKernel->getSoundState() == CKernel::SOUND_OFF, "the program is stopped");
});

// ---------------------------------------------------------------- parent

TEST_F(CE2eTest, TheAnswerToTheUsersPlayTakesTheKeysWhileTheProgramIsActive)
{
    setWindowManager(true);
    expectPassed(run("answer_box_here"));
}

} // namespace
