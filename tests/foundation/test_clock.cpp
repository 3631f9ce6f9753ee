// The program clock, waiting, the fatal error and the module folder.
#include "Clock.h"
#include "Err.h"
#include "ModuleDir.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <thread>

TEST(Clock, RunsFromStartUpAndSurvivesASecondInit)
{
    const double t0 = getTickSecs();
    EXPECT_GT(t0, 0.0);
    EXPECT_LT(t0, 3600.0);
    initTools(); // must not restart the clock
    EXPECT_GE(getTickSecs(), t0);
}

TEST(Clock, MillisecondModeIsCoarseButMonotonic)
{
    setTickSecsMode(1);
    const double a = getTickSecs();
    msleep(3);
    const double b = getTickSecs();
    setTickSecsMode(0);
    const double c = getTickSecs();
    EXPECT_NEAR(a * 1000, std::round(a * 1000), 1e-6);
    EXPECT_GE(b - a, 0.002);
    EXPECT_GE(c, b);
    EXPECT_LT(c - b, 0.5);
}

TEST(Clock, ReadingsOnTwoThreadsNeverDecrease)
{
    std::atomic<bool> bBad{false};
    auto reader = [&] {
        double dLast = getTickSecs();
        for (int i = 0; i < 200000; ++i) {
            const double d = getTickSecs();
            if (d < dLast)
                bBad = true;
            dLast = d;
        }
    };
    std::thread t1(reader), t2(reader);
    t1.join();
    t2.join();
    EXPECT_FALSE(bBad);
}

TEST(Clock, SleepAndWait)
{
    // A wait of zero or less returns at once. The quickest of a few tries is
    // measured: a loaded machine may take the thread away for longer than
    // the bound at any moment, but not on every try.
    double dQuickest = 1.0;
    for (int i = 0; i < 10; ++i) {
        const double t0 = getTickSecs();
        msleep(0);
        msleep(-5);
        dQuickest = std::min(dQuickest, getTickSecs() - t0);
    }
    EXPECT_LT(dQuickest, 0.005);

    // A wait of zero or less returns before processing any event.
    bool bFired = false;
    QTimer::singleShot(0, [&] { bFired = true; });
    waitGUI(0, true);
    waitGUI(-1, true);
    EXPECT_FALSE(bFired);

    double t = getTickSecs();
    waitGUI(0.05, true);
    EXPECT_GE(getTickSecs() - t, 0.05);
    EXPECT_LT(getTickSecs() - t, 1.0);
    EXPECT_TRUE(bFired); // queued work of the GUI thread ran meanwhile
}

TEST(ErrDeathTest, EndsWithStatusOneAndTheMessageOnItsErrorOutput)
{
    EXPECT_EXIT(ERR("CThing::doIt - Broken invariant"), ::testing::ExitedWithCode(1),
                "CThing::doIt - Broken invariant");
}

TEST(ErrDeathTest, EndsTheProcessFromAWorkerThread)
{
    EXPECT_EXIT(
        {
            std::thread t([] { ERR("worker - Broken invariant"); });
            t.join();
        },
        ::testing::ExitedWithCode(1), "worker - Broken invariant");
}

TEST(ModuleDir, ArgumentCases)
{
    QTemporaryDir tmp;
    ASSERT_TRUE(QDir(tmp.path()).mkpath("module/bin"));
    const QString sBin = tmp.path() + "/module/bin";
    const QString sModule = QDir(tmp.path() + "/module").path();

    struct Case
    {
        QStringList args;
        bool bUseArg;
        int nLevelsUp;
        QString sExpected;
    };
    const Case cases[] = {
        {{"prog", "-moduledir=/x", "-moduleDir=/a", "-moduleDir=/b"}, true, 1, "/a"},
        {{"prog", "-moduleDir="}, true, 1, ""},
        {{"prog", "-moduleDir=rel/dir"}, true, 5, "rel/dir"},
        {{"prog", "-moduleDir=/a"}, false, 1, sModule},
        {{"prog"}, true, 1, sModule},
        {{"prog"}, true, 0, sBin},
        {{"prog"}, true, -2, sBin},
        {{"prog"}, false, 2, QDir(tmp.path()).path()},
        {{"prog", "x-moduleDir=/a"}, true, 1, sModule},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(calcModuleDirPath(c.args, sBin, c.bUseArg, c.nLevelsUp), c.sExpected)
            << c.args.join(' ').toStdString() << " " << c.nLevelsUp;
    }
    // Going up past the root stays at the root.
    EXPECT_EQ(calcModuleDirPath({"prog"}, "/", false, 3), "/");
}

TEST(ModuleDir, DefaultIsTheParentOfTheExecutablesFolder)
{
    const QString sExe = QCoreApplication::applicationDirPath();
    QDir parent(sExe);
    parent.cdUp();
    EXPECT_EQ(getModuleDirPath(false, 0), sExe);
    EXPECT_EQ(getModuleDirPath(false, 1), parent.path());
    EXPECT_EQ(getModuleDir(false, 1), parent);
}

// Run only as the child of the test below: reports what it was given.
TEST(ModuleDir, DISABLED_PrintModuleFolder)
{
    std::printf("module folder <%s>\n", qPrintable(getModuleDirPath(true, 1)));
}

// A test executable started with "-moduleDir=" sees that folder.
TEST(ModuleDir, TestExecutablesAcceptTheArgument)
{
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(),
                {"--gtest_also_run_disabled_tests", "--gtest_filter=ModuleDir.DISABLED_PrintModuleFolder",
                 "-moduleDir=" SORVANTA_MODULE_DIR});
    ASSERT_TRUE(child.waitForFinished(30000));
    EXPECT_EQ(child.exitCode(), 0);
    EXPECT_TRUE(child.readAllStandardOutput().contains("module folder <" SORVANTA_MODULE_DIR ">"));
}
