// The whole window as the program shows it after a start with a file on
// its command line, for the whole-window test (tests/mainwindow/
// window_xvfb.sh): the window's title, which names the opened file, and a
// picture of the window (e2e_window.png in the screenshot folder). The
// start's dialogs are answered by the child's driver, as in every scenario.

#include "E2eChild.h"
#include "E2eDriver.h"

#include "Kernel.h"
#include "MainWindow.h"
#include "SongDoc.h"

#include <cstdio>

using namespace e2e;

namespace {

void showWindow()
{
    MainWindow* pWin = window();
    check(pWin && pWin->isVisible(), "the window shows");
    if (!pWin)
        return;
    // The driver counts the start as over once a message came (here the
    // missing sound devices' one); the command line's import may still be
    // on its way. Whether it opened is the script's check of the title.
    waitFor([pWin]() { return !g_pKernel->getDoc()->m_vSpTonePitch.empty() || !pWin->m_sCurrFile.isEmpty(); },
            60000);
    printf("window: %s\n", qPrintable(pWin->windowTitle()));
    fflush(stdout);
    screenshot("window");
}

const bool s_bWindow = addScenario("window", showWindow);

} // namespace
