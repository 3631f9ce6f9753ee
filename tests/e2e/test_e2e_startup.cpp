// The window comes before the synthesizer's sounds: with the soundfont held
// back by a slow loader, the main window paints, answers and shows in its
// sound bar that the sounds are coming; once the font is let through, the
// note disappears. At a first start the set-up stops the player while the
// sounds are still coming; when they come during the set-up, the restarted
// player finds them there, and the note must not stay.

#include "E2eChild.h"
#include "E2eFirstPaint.h"
#include "E2eParent.h"
#include "HangLimit.h"

#include "FluidSoundFont.h"
#include "FluidSynthOut.h"
#include "Kernel.h"
#include "MainWindow.h"
#include "SoundBar.h"

#include <QAction>
#include <QCoreApplication>
#include <QEvent>
#include <QWidget>
#include <QWizard>

#include <condition_variable>
#include <mutex>
#include <vector>

using namespace e2e;

namespace {

const char* const SLOW_SCENARIO = "slow_font";
const char* const SETUP_SCENARIO = "slow_font_during_setup";

// The slow disk: the loading thread waits here until the scenario lets it go.
std::mutex g_mutex;
std::condition_variable g_cond;
bool g_bRelease = false;
bool g_bHeld = false;

void releaseFont()
{
    std::lock_guard<std::mutex> lock(g_mutex);
    g_bRelease = true;
    g_cond.notify_all();
}

bool fontHeld()
{
    std::lock_guard<std::mutex> lock(g_mutex);
    return g_bHeld;
}

// The main window's first paint, and whether the font was there by then.
bool g_bPainted = false;
bool g_bFontAtPaint = true;
// What the kernel told of the sounds since that paint, in order (coming or not).
std::vector<bool> g_vComing;

// Before the program's kernel starts the font's load.
void holdFont()
{
    const QString sScenario = qEnvironmentVariable(SCENARIO_ENV);
    if (sScenario != QLatin1String(SLOW_SCENARIO) && sScenario != QLatin1String(SETUP_SCENARIO))
        return;
    auto* pWatch = new CFirstPaintWatch([] {
        g_bPainted = true;
        g_bFontAtPaint = soundFontLoaded();
        // The sound devices start after this paint.
        QObject::connect(g_pKernel, &CKernel::si_midiSoundUpdate,
                         [](bool bComing, const QString&) { g_vComing.push_back(bComing); });
    });
    pWatch->setParent(qApp); // goes with the application
    qApp->installEventFilter(pWatch);
    // Held until the scenario lets go, however slow the machine; a scenario
    // that failed before letting go must not hang the program's end, so the
    // end of the event loop lets go as well.
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, releaseFont);
    CFluidSoundFont::setLoadHook([](const QString&) {
        std::unique_lock<std::mutex> lock(g_mutex);
        g_bHeld = true;
        g_cond.wait(lock, [] { return g_bRelease; });
    });
}

const bool s_bHook = (qAddPreRoutine(holdFont), true);

bool comingShown(SoundBar* pBar)
{
    return pBar && pBar->m_pActMidiComing->isVisible();
}

const bool s_bSetup = addScenario("slow_font_setup", []() { checkFirstStart(); });

const bool s_bSlow = addScenario(SLOW_SCENARIO, []() {
    checkLaterStart();
    SoundBar* pBar = window()->findChild<SoundBar*>();
    check(pBar != nullptr, "the sound bar is there");
    check(fontHeld(), "the soundfont's load waits in the slow loader");
    check(g_bPainted && !g_bFontAtPaint, "the main window painted before the soundfont had loaded");
    check(!soundFontLoaded(), "the soundfont is still loading while the window is in use");
    check(g_pKernel->isMidiSoundComing(), "the kernel hears that the sounds are coming");
    check(waitFor([pBar]() { return comingShown(pBar); }, HANG_LIMIT_MS), "the sound bar says the sounds are coming");
    screenshot("slow_font_coming");
    // A key of the keyboard strip while the sounds are coming: silent, no harm.
    g_pKernel->clavKeyPressed(0, 60);
    waitFor([]() { return false; }, 300);
    g_pKernel->clavKeyReleased(0, 60);
    releaseFont();
    check(waitFor(soundFontLoaded, 60000), "the soundfont loads once let through");
    check(waitFor([]() { return !g_pKernel->isMidiSoundComing(); }, HANG_LIMIT_MS),
          "the kernel hears that the sounds came");
    check(!comingShown(pBar), "the sound bar's note goes when the sounds came");
    g_pKernel->clavKeyPressed(0, 64);
    waitFor([]() { return false; }, 300);
    g_pKernel->clavKeyReleased(0, 64);
    screenshot("slow_font_after");
});

// The set-up's first page: the player that started with the window has
// been stopped while its sounds were coming; they come now.
const bool s_bSetupChoice = addWizardChoice(SETUP_SCENARIO, [](QWizard*) {
    static bool s_bReleased = false;
    if (s_bReleased)
        return;
    s_bReleased = true;
    check(fontHeld() && !soundFontLoaded(), "the set-up opens while the soundfont is still loading");
    releaseFont();
    check(waitFor(soundFontLoaded, 60000), "the soundfont loads during the set-up");
});

const bool s_bDuringSetup = addScenario(SETUP_SCENARIO, []() {
    checkFirstStart();
    SoundBar* pBar = window()->findChild<SoundBar*>();
    check(pBar != nullptr, "the sound bar is there");
    check(!g_vComing.empty() && g_vComing.front(), "the sounds were coming when the devices first started");
    check(!g_pKernel->isMidiSoundComing(), "the kernel hears that the sounds came");
    check(!g_vComing.empty() && !g_vComing.back(), "the last word on the sounds is that they came");
    check(!comingShown(pBar), "the sound bar does not say that the sounds are still coming");
    screenshot("slow_font_during_setup");
});

} // namespace

TEST_F(CE2eTest, WindowPaintsBeforeTheSoundfontLoads)
{
    expectPassed(run("slow_font_setup", {}, {}, 600000)); // the wizard takes long on a busy machine
    expectPassed(run(SLOW_SCENARIO));
}

TEST_F(CE2eTest, SoundsThatComeDuringTheFirstSetUpAreNotShownAsComing)
{
    expectPassed(run(SETUP_SCENARIO, {}, {}, 600000));
}
