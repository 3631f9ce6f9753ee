// The modifier keys asked of the window system outside an input event
// (queryKeyboardModifiersX; widget tests set them through CFakeModifiers):
// on a real X server they are the keys held down there. The tests'
// offscreen platform has no keyboard, so the case runs in a child process
// on an X server of its own, whose keys xdotool presses.
#include "HangLimit.h"
#include "KeyTools.h"
#include "TestChild.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QTest>
#include <gtest/gtest.h>

#include <vector>

namespace {

const char* const CHILD_ENV = "SORVANTA_MODIFIERS_X_CHILD";

bool xdotool(const QStringList& args)
{
    QProcess p;
    p.start("xdotool", args);
    return p.waitForFinished(5000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

// The answer once it equals mods (the server takes the keys asynchronously;
// only a hang gives up).
Qt::KeyboardModifiers waitForModifiers(Qt::KeyboardModifiers mods)
{
    QElapsedTimer t;
    t.start();
    Qt::KeyboardModifiers got = queryKeyboardModifiersX();
    while (got != mods && t.elapsed() < HANG_LIMIT_MS) {
        QTest::qWait(20);
        got = queryKeyboardModifiersX();
    }
    return got;
}

} // namespace

TEST(KeyModifiersOnX, HeldKeysAreTheServersKeys)
{
    if (!qEnvironmentVariableIsSet(CHILD_ENV))
        GTEST_SKIP() << "runs as the child of KeyModifiers.RealKeyboardOnAnXServer";
    struct Case
    {
        const char* szKeys;
        Qt::KeyboardModifiers mods;
    };
    const std::vector<Case> cases = {{"ctrl", Qt::ControlModifier},
                                     {"shift", Qt::ShiftModifier},
                                     {"alt", Qt::AltModifier},
                                     {"ctrl+shift", Qt::ControlModifier | Qt::ShiftModifier}};
    ASSERT_EQ(waitForModifiers(Qt::NoModifier), Qt::NoModifier);
    for (const Case& c : cases) {
        ASSERT_TRUE(xdotool({"keydown", c.szKeys})) << c.szKeys;
        EXPECT_EQ(waitForModifiers(c.mods), c.mods) << c.szKeys;
        ASSERT_TRUE(xdotool({"keyup", c.szKeys})) << c.szKeys;
        EXPECT_EQ(waitForModifiers(Qt::NoModifier), Qt::NoModifier) << c.szKeys;
    }
}

TEST(KeyModifiers, RealKeyboardOnAnXServer)
{
    if (qEnvironmentVariableIsSet(CHILD_ENV))
        GTEST_SKIP() << "the child runs the keyboard's case only";
    ASSERT_FALSE(QStandardPaths::findExecutable("xdotool").isEmpty())
        << "xdotool is missing (scripts/install-deps.sh installs it)";
    CTestChild child;
    QString sWhy;
    if (!child.startX(sWhy))
        GTEST_SKIP() << sWhy.toStdString();
    child.env().insert(CHILD_ENV, "1");
    const std::string sFail = child.failure(child.runCases("KeyModifiersOnX.*", 60000), 1, "the child");
    EXPECT_TRUE(sFail.empty()) << sFail;
}
