// Where the keyboard focus goes in the running window, in German and
// English, over the example project's sung take. A table crosses every
// interruption a user meets (the menu bar, menus, context menus, a list's
// popup, a dialog, floating panels, another program, a strip the mouse
// leaves, the view scrolled or zoomed by a drag) with the window's edit
// controls, with the pitch meter docked and floating. After each one the typing goes on in the control: a digit and
// Return confirm the value, no recording starts, the take's samples stay,
// and Space neither plays nor records. Then the keys' own paths: a list
// reached by its letter, Escape while a list is open during play, a label
// whose strip is hidden, the window after a dialog's question, and a
// floating panel's picture and the window's title as home. Last, another
// program (xmessage, a client of its own) stays active while the program
// idles, plays and records, with the focus at home and in each control.
//
// Input comes as from the window system: keys through the window that has
// the focus, the pointer warped on the X server, clicks through the window
// under it, and the window manager (openbox) activating windows.
//
// This file runs the table; its rows lie in test_e2e_focus_rows.cpp, the
// checks after them in test_e2e_focus_checks.cpp, the menu bar's keyboard
// mode and the menus a click opens in test_e2e_focus_menus.cpp, the controls
// in E2eFocus.h.

#include "E2eFocus.h"
#include "E2eParent.h"

#include "MainWindow.h"
#include "NoteControlWidget.h"
#include "NoteWidget.h"
#include "PitchWidget.h"
#include "SongDoc.h"
#include "SongRecording.h"

#include <QDir>
#include <QDockWidget>
#include <QFile>

using namespace e2e;
using namespace e2e::focus;

namespace {

void checkBackAfterOtherStarted(MainWindow* pWin)
{
    const QString sId = QString::number(pWin->winId());
    const bool bActive = clickTitle(pWin) && waitFor([&sId]() { return activeXWindow() == sId; }, HANG_LIMIT_MS);
    check(bActive, QString("after another program started, a click on the title activates the window (the active X "
                           "window is %1, the window's %2; %3)")
                       .arg(activeXWindow(), sId, lastTitleClick()));
}

// The table and the checks after it in two halves, each a run of its own:
// side by side they take half the time on a loaded machine. nHalf 0 holds
// the first half of the interruptions; nHalf 1 the second half and the
// checks that follow the table, in the table's order.
void focusScenario(int nHalf)
{
    MainWindow* pWin = window();
    check(waitFor([]() { return !doc().getRec()->m_vSongSamples.empty(); }, HANG_LIMIT_MS),
          "the example's take is open");
    pWin->m_pActShowPitch->setChecked(true);
    pWin->m_pActShowSound->setChecked(true);
    placeDock(g_pGui->m_pDockSound, true);
    settle(300);
    backByTitle(pWin, "the window at the start");
    CSoundWatch watch;
    COtherProgram other;
    CUnaskedWatch unasked;
    // The other program's window took the activation as it showed, and the
    // program may not have learnt it yet: the user clicks the window's title,
    // until the window manager has made the window the active one.
    checkBackAfterOtherStarted(pWin);

    const std::vector<CControl> controls = {
        {"the time signature's numerator", []() { return staffHead()->timeNumSpin(); }, g_pGui->m_pNoteWidget, nullptr,
         false},
        {"the tolerance", []() { return g_pGui->m_pPitchWidget->getControl()->tolSpinBox(); }, g_pGui->m_pPitchWidget,
         g_pGui->m_pDockPitch, false},
        {"the tolerance", []() { return g_pGui->m_pPitchWidget->getControl()->tolSpinBox(); }, g_pGui->m_pPitchWidget,
         g_pGui->m_pDockPitch, true},
    };
    QElapsedTimer t;
    t.start();
    const std::vector<CInterruption> all = interruptions(&other);
    const size_t nSplit = all.size() / 2;
    for (size_t i = nHalf == 0 ? 0 : nSplit; i < (nHalf == 0 ? nSplit : all.size()); ++i)
        for (const CControl& c : controls)
            checkRow(c, all[i], watch, unasked);
    placeDock(g_pGui->m_pDockPitch, false);
    note(QString("the table's half took %1 s").arg(t.elapsed() / 1000.0, 0, 'f', 1));
    if (nHalf == 0) {
        // They record new takes: after the rows that keep the take.
        checkOctaveNote(other, watch, unasked);
        checkMenuKeys(other, controls, watch);
        return;
    }
    checkPaths(watch);
    screenshot("focus_" + g_pKernel->getGuiLanguage());
    checkFloatingHome(watch);
    checkMenuEscapeHome(watch);
    checkOtherProgram(other, controls, unasked);
}

const bool s_bFocus1 = addScenario("focus_1", []() { focusScenario(0); });
const bool s_bFocus2 = addScenario("focus_2", []() { focusScenario(1); });

// ---------------------------------------------------------------- parent

// A run per language and half of the table: "de1", "de2", "en1", "en2".
class Focus : public CE2eTest, public ::testing::WithParamInterface<const char*>
{
protected:
    // A copy of the language's example project with its sung take.
    QString example(const QString& sLang, const QString& sName)
    {
        const QString sCopy = workDir() + "/" + sName;
        QFile::remove(sCopy);
        QFile::copy(QStringLiteral(SORVANTA_BUILD_MODULE_DIR "/example/") + sLang + "/" + sName, sCopy);
        QFile::setPermissions(sCopy, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        return sCopy;
    }
};

TEST_P(Focus, TheFocusStaysWhereTheUserPutIt)
{
    setWindowManager(true);
    const QString sParam = QString::fromLatin1(GetParam());
    const QString sScenario = "focus_" + sParam.right(1);
    // A run takes under two minutes in Release; the limit only catches a
    // hang, also under the sanitizers on a slow machine.
    const int nLimitMs = 1500000;
    if (sParam.startsWith("de")) {
        expectPassed(run(sScenario, {example("de", "Stille Nacht (gesungen).sorvt")}, {}, nLimitMs));
    } else {
        setModuleDir(englishModule());
        expectPassed(run(sScenario, {example("en", "Silent Night (sung).sorvt")}, {}, nLimitMs));
    }
}

INSTANTIATE_TEST_SUITE_P(Table, Focus, ::testing::Values("de1", "de2", "en1", "en2"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

} // namespace
