// The sound set-up outlives a program that never ends normally: the first
// start passes the wizard, then the program is killed. The next start finds
// the set-up and asks for nothing.

#include "E2eChild.h"
#include "E2eParent.h"

#include <QSettings>

#include <csignal>
#include <unistd.h>

using namespace e2e;

namespace {

const bool s_bKilled = addScenario("killed", []() {
    checkFirstStart();
    note("killed now");
    std::fflush(stdout);
    ::kill(::getpid(), SIGKILL);
});

const bool s_bAfter = addScenario("after_kill", []() { checkLaterStart(); });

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
