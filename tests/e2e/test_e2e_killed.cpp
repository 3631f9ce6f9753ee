// The sound set-up outlives a program that never ends normally: the first
// start passes the wizard, with an input threshold of its own choosing, then
// the program is killed. The next start finds the set-up, the threshold
// included, and asks for nothing.

#include "E2eChild.h"
#include "E2eParent.h"

#include "ConfigSound.h"
#include "Kernel.h"
#include "LevelWidget.h"
#include "SoundWizardDlg.h"
#include "SoundWizardForm.h"

#include <QSettings>

#include <csignal>
#include <unistd.h>

using namespace e2e;

namespace {

// Not the default, and exact in the stored double.
const double CHOSEN_THRESHOLD = 0.375;

void checkThreshold(const char* szWhen)
{
    const double d = g_pKernel->getConfigSound()->m_dWaveInThreshold;
    check(
        d == CHOSEN_THRESHOLD,
        QString("%1: the input threshold is the wizard's choice %2 (is %3)").arg(szWhen).arg(CHOSEN_THRESHOLD).arg(d));
}

const bool s_bChoice = addWizardChoice("killed", [](QWizard* pWiz) {
    SoundWizardDlg* pDlg = qobject_cast<SoundWizardDlg*>(pWiz);
    if (pDlg && pDlg->currentPage() == pDlg->form()->pageWaveIn1)
        pDlg->form()->levWaveIn1Level->setThreshold(CHOSEN_THRESHOLD);
});

const bool s_bKilled = addScenario("killed", []() {
    checkFirstStart();
    checkThreshold("before the kill");
    note("killed now");
    std::fflush(stdout);
    ::kill(::getpid(), SIGKILL);
});

const bool s_bAfter = addScenario("after_kill", []() {
    checkLaterStart();
    checkThreshold("after the kill");
});

} // namespace

TEST_F(CE2eTest, SetUpSurvivesAKill)
{
    const CChildRun killed = run("killed");
    ASSERT_TRUE(killed.m_bFinished) << "the program hangs\n" << killed.m_sOut.toStdString();
    ASSERT_TRUE(killed.m_sOut.contains("E2E killed now")) << killed.m_sOut.toStdString();
    EXPECT_FALSE(killed.m_sOut.contains("E2E FAIL")) << killed.m_sOut.toStdString();
    EXPECT_FALSE(killed.m_sOut.contains("E2E program exit")) << "the program ended normally";
    EXPECT_TRUE(killed.m_bConfigStored) << "\"kernel/config\" is not in the settings store after the kill";
    expectPassed(run("after_kill"));
}
