// The modifier keys asked of the window system outside an input event
// (queryKeyboardModifiersX; widget tests set them through CFakeModifiers):
// on a real X server they are the keys held down there. The tests'
// offscreen platform has no keyboard, so the case runs in a child process
// on an X server of its own, whose keys xdotool presses.
#include "KeyTools.h"
#include "PrivateXvfb.h"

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

// The answer once it equals mods (at most 2 s: the server takes the keys
// asynchronously).
Qt::KeyboardModifiers waitForModifiers(Qt::KeyboardModifiers mods)
{
    QElapsedTimer t;
    t.start();
    Qt::KeyboardModifiers got = queryKeyboardModifiersX();
    while (got != mods && t.elapsed() < 2000) {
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
    PrivateXvfb xvfb;
    if (!xvfb.start())
        GTEST_SKIP() << "Xvfb cannot start";
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(CHILD_ENV, "1");
    env.insert("DISPLAY", xvfb.display());
    env.insert("QT_QPA_PLATFORM", "xcb");
    QProcess child;
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=KeyModifiersOnX.*"});
    ASSERT_TRUE(child.waitForStarted(5000));
    const bool bFinished = child.waitForFinished(60000);
    const QString sOut = QString::fromLocal8Bit(child.readAll());
    if (!bFinished)
        child.kill();
    EXPECT_TRUE(bFinished) << "the child hangs";
    EXPECT_EQ(child.exitCode(), 0) << sOut.toStdString();
    EXPECT_TRUE(sOut.contains("[  PASSED  ] 1 test")) << sOut.toStdString();
}
