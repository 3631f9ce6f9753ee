// The one main of every test executable: a headless QApplication, then GoogleTest.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTranslator>
#include <gtest/gtest.h>

#include "PluginLib.h"
#include "TestModule.h"
#include "WidgetBoxes.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace {
// An entry that runs one shard of the executable's tests (GTEST_TOTAL_SHARDS,
// GTEST_SHARD_INDEX) has chosen them before the program starts; a child that
// a test starts from this binary with a filter of its own must run all of
// those cases, not a shard of them, so the variables go once chosen.
class CShardOnce : public ::testing::EmptyTestEventListener
{
    void OnTestProgramStart(const ::testing::UnitTest&) override
    {
        qunsetenv("GTEST_TOTAL_SHARDS");
        qunsetenv("GTEST_SHARD_INDEX");
    }
};
} // namespace

int main(int argc, char* argv[])
{
    // Line by line into a pipe as well: a test that hangs until it is killed,
    // or a child whose output a parent test reports, still shows its last lines.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    // Tests never need a display; an explicit platform in the environment wins.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // File dialogs are Qt's own widgets, which a test can drive; a platform
    // theme (GTK, portals) would otherwise open native ones outside Qt.
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    if (!prepareTestModuleDir())
        return 1;
    // The plugins lie in the build's module folder, not above the test programs.
    setPluginDirPath(QStringLiteral(SORVANTA_BUILD_MODULE_DIR));
    // Settings stores, user data, caches and the home folder of a test run
    // live in a folder of its own, never in the user's.
    QTemporaryDir userDirs;
    if (userDirs.isValid()) {
        qputenv("XDG_CONFIG_HOME", (userDirs.path() + "/config").toLocal8Bit());
        qputenv("XDG_DATA_HOME", (userDirs.path() + "/data").toLocal8Bit());
        qputenv("XDG_CACHE_HOME", (userDirs.path() + "/cache").toLocal8Bit());
        const QString sHome = userDirs.path() + "/home";
        if (QDir().mkpath(sHome))
            qputenv("HOME", QFile::encodeName(sHome));
        // Temporary files too: tests that look for leftovers in the
        // temporary folder must not see those of a test running beside them.
        const QString sTmp = userDirs.path() + "/tmp";
        if (QDir().mkpath(sTmp))
            qputenv("TMPDIR", QFile::encodeName(sTmp));
    }
    // --screenshots[=FOLDER]: widget tests write PNGs of what they render
    // (tests/common/GuiTest.h reads SORVANTA_SCREENSHOTS).
    int nKept = 1;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--screenshots") == 0)
            qputenv("SORVANTA_SCREENSHOTS", "1");
        else if (std::strncmp(argv[i], "--screenshots=", 14) == 0)
            qputenv("SORVANTA_SCREENSHOTS", argv[i] + 14);
        else
            argv[nKept++] = argv[i];
    }
    argc = nKept;
    bool bStyleGiven = qEnvironmentVariableIsSet("GTEST_DEATH_TEST_STYLE");
    for (int i = 1; i < argc; ++i)
        bStyleGiven = bStyleGiven || std::strncmp(argv[i], "--gtest_death_test_style", 24) == 0;
    ::testing::InitGoogleTest(&argc, argv);
    // Death tests fork; the threadsafe style re-runs the binary and so does
    // not inherit the state of a running QApplication or of other threads.
    // An entry of death tests that start no thread may name the fast style
    // (a plain fork, without the third of a second of processor time that
    // each new start of the binary costs).
    if (!bStyleGiven)
        ::testing::GTEST_FLAG(death_test_style) = "threadsafe";
    QApplication app(argc, argv);
    // The boxes of code without widgets, as the program's application object
    // installs them.
    installWidgetBoxes();
    // SORVANTA_TEST_CATALOGUES: colon-separated .qm files installed before
    // the tests run, for screenshots of another language (scripts/screenshots.sh).
    std::vector<std::unique_ptr<QTranslator>> translators;
    for (const QString& sFile : qEnvironmentVariable("SORVANTA_TEST_CATALOGUES").split(':', Qt::SkipEmptyParts)) {
        translators.emplace_back(new QTranslator);
        if (translators.back()->load(sFile))
            app.installTranslator(translators.back().get());
    }
    ::testing::UnitTest::GetInstance()->listeners().Append(new CShardOnce);
    return RUN_ALL_TESTS();
}
