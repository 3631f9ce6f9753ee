/*
 * Runs the program as a child process and turns what it printed into something a test can judge.
 * SetUp starts the sound server, which then outlives the single runs. Each run builds an
 * environment on top of the server's, starts the child in it, answers the child's server requests
 * while waiting, and copies the outcome into a CChildRun. That result goes to expectPassed or is
 * searched by linesBetween. The settings and work folders stay in m_home, so a later run sees what
 * an earlier one stored.
 */
#include "E2eParent.h"

#include "E2eChild.h"
#include "E2eServer.h"
#include "PrivateWm.h"
#include "TestChild.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QStandardPaths>

#include <cstdio>

namespace e2e {

QString CChildRun::checks() const
{
    QStringList lines;
    for (const QString& sLine : m_sOut.split('\n'))
        if (sLine.startsWith("E2E "))
            lines << sLine;
    return lines.join('\n');
}

// The first piece handed to isWanted begins with szFrom itself, and the last is whatever precedes
// szTo on its line. With marks "a" and "b", the output "note a\nx\nnote b" gives "a", "x" and
// "note ".
QStringList CChildRun::linesBetween(const char* szFrom, const char* szTo,
                                    const std::function<bool(const QString&)>& isWanted) const
{
    // Both searches take the first match in the whole output, so a szTo that first appears before
    // szFrom counts as missing even if another follows.
    const int nFrom = m_sOut.indexOf(szFrom), nTo = m_sOut.indexOf(szTo);
    if (nFrom < 0 || nTo < nFrom)
        return {QStringLiteral("(the marks are missing)")};
    QStringList lines;
    for (const QString& s : m_sOut.mid(nFrom, nTo - nFrom).split('\n'))
        if (isWanted(s))
            lines << s;
    return lines;
}

void CE2eTest::SetUp()
{
    // A skip or a fatal failure in SetUp also keeps the test body from running.
    if (QStandardPaths::findExecutable("Xvfb").isEmpty())
        GTEST_SKIP() << "Xvfb is not installed (scripts/install-deps.sh installs it)";
    ASSERT_TRUE(m_home.isValid());
    QString sWhy;
    if (!m_pulse.start(sWhy))
        GTEST_SKIP() << "no PulseAudio server could start: " << sWhy.toStdString();
    QDir().mkpath(workDir());
}

CChildRun CE2eTest::run(const QString& sScenario, const QStringList& args, const QMap<QString, QString>& extra,
                        int nTimeoutMs)
{
    CChildRun r;
    const QString sHome = m_home.path();
    // Every start of the program gets an X server of its own, as from a
    // new login; the sound server and the user's folders stay.
    CTestChild child;
    // Replaces the whole environment, so it has to come before the inserts below.
    child.env() = m_pulse.env();
    QString sWhy;
    if (!child.startX(sWhy, "1280x800x24")) {
        r.m_sOut = sWhy;
        return r;
    }
    // Declared after child and therefore destroyed before it. An early return leaves m_bFinished
    // false, which expectPassed reports together with sWhy.
    CPrivateWm wm;
    if (m_bWindowManager && !wm.start(child.display(), sWhy)) {
        r.m_sOut = sWhy;
        return r;
    }
    QProcessEnvironment& env = child.env();
    env.insert(SCENARIO_ENV, sScenario);
    env.insert(FIFO_ENV, m_pulse.fifo());
    env.insert(SHOTS_ENV, QStringLiteral(SORVANTA_BINARY_DIR "/screenshots"));
    env.insert(WORK_ENV, workDir());
    // Qt's own file dialogs, whatever the desktop around the test.
    env.insert("QT_QPA_PLATFORMTHEME", "");
    env.insert("HOME", sHome);
    env.insert("XDG_CONFIG_HOME", sHome + "/config");
    env.insert("XDG_DATA_HOME", sHome + "/data");
    // Temporary files of the program and Qt's runtime folder lie in the
    // test's own folder too: a child ended after a hang leaves nothing
    // behind in the machine's temporary folder.
    QDir().mkpath(sHome + "/tmp");
    QDir().mkpath(sHome + "/run");
    // The XDG rules want the runtime folder open to its owner alone (0700), and Qt checks this.
    QFile::setPermissions(sHome + "/run", QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    env.insert("TMPDIR", sHome + "/tmp");
    env.insert("XDG_RUNTIME_DIR", sHome + "/run");
    // The child asks for changes of the sound server through this folder (E2eServer.h).
    const QString sServerDir = sHome + "/server";
    QDir().mkpath(sServerDir);
    env.insert(SERVER_ENV, sServerDir);
    // Inserted last, so a test can override any variable set above.
    for (auto it = extra.begin(); it != extra.end(); ++it)
        env.insert(it.key(), it.value());
    CChildResult res;
    if (!child.start(
            QCoreApplication::applicationFilePath(),
            QStringList{"-moduleDir=" + (m_sModuleDir.isEmpty() ? QStringLiteral(SORVANTA_MODULE_DIR) : m_sModuleDir),
                        "-noSplashWait"} +
                args))
        res.m_sOut = "the program does not start";
    else
        res = child.finish(nTimeoutMs, [this, &sServerDir] { answerServerRequest(sServerDir, m_pulse); });
    // A server that the child paused or ended serves the next run again.
    m_pulse.resume();
    QString sRestart;
    if (!m_pulse.isRunning() && !m_pulse.restart(sRestart))
        res.m_sOut += "\nthe sound server does not start again: " + sRestart;
    r.m_bStarted = res.m_bStarted;
    r.m_bFinished = res.m_bFinished;
    r.m_nExit = res.m_nExit;
    r.m_sOut = res.m_sOut;
    // Lies under the XDG_CONFIG_HOME given to the child, and is read only after the run.
    QSettings store(sHome + "/config/miradon-software/sorvanta.1.conf", QSettings::IniFormat);
    r.m_bConfigStored = store.contains("kernel/config");
    std::printf("%s\n", qPrintable(r.checks()));
    std::fflush(stdout);
    return r;
}

QString CE2eTest::englishModule()
{
    const QDir src(QStringLiteral(SORVANTA_MODULE_DIR));
    const QString sDir = m_home.path() + "/module_en";
    QDir().mkpath(sDir + "/language");
    // Linking the language folder whole would send the distrib.ini written below through the link
    // into the suite's own folder.
    for (const QString& s : src.entryList(QDir::AllEntries | QDir::NoDotAndDotDot))
        if (s != QLatin1String("language"))
            QFile::link(src.filePath(s), sDir + "/" + s);
    for (const char* sz : {"de", "en"})
        QFile::link(src.filePath(QStringLiteral("language/") + sz), sDir + "/language/" + sz);
    QFile f(sDir + "/language/distrib.ini");
    f.open(QIODevice::WriteOnly);
    f.write("language=gb\n");
    return sDir;
}

void CE2eTest::expectPassed(const CChildRun& r)
{
    // Leaves only this function; the calling test goes on.
    ASSERT_TRUE(r.m_bFinished) << "the program hangs\n" << r.m_sOut.toStdString();
    EXPECT_EQ(r.m_nExit, 0) << r.m_sOut.toStdString() << "\nserver:\n" << m_pulse.log().toStdString();
    EXPECT_FALSE(r.m_sOut.contains("E2E FAIL"));
    // The closing line proves that the child reached its end: an early exit with code 0 would pass
    // the two checks above.
    EXPECT_TRUE(r.m_sOut.contains("E2E program exit 0, 0 failures")) << r.m_sOut.toStdString();
}

} // namespace e2e
