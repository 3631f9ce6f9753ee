// The one main of every test executable: a headless QApplication, then GoogleTest.
#include <QApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char* argv[])
{
    // Tests never need a display; an explicit platform in the environment wins.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Settings stores and user data of a test run live in a folder of its
    // own, never in the user's.
    QTemporaryDir userDirs;
    if (userDirs.isValid()) {
        qputenv("XDG_CONFIG_HOME", (userDirs.path() + "/config").toLocal8Bit());
        qputenv("XDG_DATA_HOME", (userDirs.path() + "/data").toLocal8Bit());
    }
    ::testing::InitGoogleTest(&argc, argv);
    // Death tests fork; the threadsafe style re-runs the binary and so does
    // not inherit the state of a running QApplication.
    ::testing::GTEST_FLAG(death_test_style) = "threadsafe";
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
