#pragma once
// The child half of the end-to-end suite: the running program, driven from
// a timer of its own event loop.
//
// How a scenario is added (its own file tests/e2e/test_e2e_<topic>.cpp; the
// CMake glob picks it up):
//
//   // child half: registered by name, run once the start is over (window
//   // shown, first start's questions and wizard answered, the command
//   // line's file open); checks with e2e::check, pictures with
//   // e2e::screenshot. The program ends after it (without a save question)
//   // unless the scenario quits it itself.
//   const bool s_bReg = e2e::addScenario("mytopic", []() {
//       e2e::checkFirstStart();
//       e2e::importThroughMenu(...);          // E2eActions.h
//       e2e::CTakeCheck take = e2e::recordTake("intune");   // E2eTake.h
//       e2e::screenshot("mytopic");
//   });
//
//   // parent half: a GoogleTest that starts the server and the child.
//   TEST_F(CE2eTest, MyTopic)                 // E2eParent.h
//   {
//       expectPassed(run("mytopic", {}));
//   }
//
// Every run of one test shares its user folders (settings store, course
// users) and the work folder (workDir(): files a later run reads), so a
// second run is a later start of the same user's program.

#include "E2eDriver.h"
#include "E2eSinger.h"

#include <QString>
#include <QWidget>

#include <functional>

class CSoundManager;
class MainWindow;
class QMessageBox;
class QWizard;

namespace e2e {

const char* const SCENARIO_ENV = "SORVANTA_E2E_SCENARIO";
const char* const FIFO_ENV = "SORVANTA_E2E_FIFO";
const char* const SHOTS_ENV = "SORVANTA_E2E_SHOTS";
const char* const WORK_ENV = "SORVANTA_E2E_WORK";

// Registers the child half of a scenario; call from a namespace-scope
// initializer. Always true.
bool addScenario(const char* szName, std::function<void()> fn);

// Registers a choice that the first start's wizard makes for the scenario
// szName: fn sees the wizard on each page before the driver presses Next or
// Finish. Call from a namespace-scope initializer. Always true.
bool addWizardChoice(const char* szName, std::function<void(QWizard*)> fn);

// Registers what the scenario szName does with each message box that the
// start shows (its text, a picture) before the driver answers it. Call from
// a namespace-scope initializer. Always true.
bool addStartBoxWatch(const char* szName, std::function<void(QMessageBox*)> fn);

// In the child: the scenario's name, the window, the microphone.
QString scenarioName();
MainWindow* window();
CMicFeeder& mic();
// The program's sound manager (the kernel's own, as in every start); null
// before the kernel made it.
CSoundManager* soundManager();
// A folder that every run of the test shares (for files a later run reads).
QString workDir();

// A point on the middle line of pTop's title bar (the window manager's
// frame), on the screen and covered by no other window of the program (a
// floating panel lies above the window), in screen coordinates; null when
// the frame has no title that shows or no point of it is free.
QPoint uncoveredTitlePoint(const QWidget* pTop);

// Writes the picture of pWin (the main window when null) as e2e_<sName>.png
// into the screenshot folder, when the suite was given one.
void screenshot(const QString& sName, QWidget* pWin = nullptr);

// What the start looked like: the video question, the wizard's steps.
struct CStartLog
{
    bool m_bVideoOffered = false;
    int m_nWizardPages = 0;
    bool m_bWizardFinished = false;
    QStringList m_dialogs; // titles of dialogs answered with Ok during the start
};
const CStartLog& startLog();

// Checks of a first start: video offered, wizard passed with its defaults,
// the sound counts as set up.
void checkFirstStart();
// Checks of a later start: neither the video question nor the wizard came.
void checkLaterStart();

// The child's main: runs the program with the driver.
int runChild(int argc, char** argv);

} // namespace e2e
