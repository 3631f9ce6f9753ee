#pragma once
// The parent half of the end-to-end suite: the GoogleTest that starts a
// private PulseAudio server and runs the program (this binary in its child
// role, see E2eChild.h) on an X server of its own (TestChild.h). A test
// skips only when the server or Xvfb cannot start at all.

#include "E2eSinger.h"
#include "PrivatePulse.h"

#include <QMap>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>

namespace e2e {

struct CChildRun
{
    bool m_bStarted = false; // false: m_sOut says why the program did not start
    bool m_bFinished = false;
    int m_nExit = -1;
    QString m_sOut;               // everything the child printed
    bool m_bConfigStored = false; // "kernel/config" in the settings store after the run
    // The child's check lines ("E2E ...").
    QString checks() const;
    // The lines that isWanted takes of what the child printed between the
    // notes szFrom and szTo; one line that says so where they are missing.
    QStringList linesBetween(const char* szFrom, const char* szTo,
                             const std::function<bool(const QString&)>& isWanted) const;
};

class CE2eTest : public ::testing::Test
{
protected:
    void SetUp() override;

    // Runs the program once with the scenario's child half; args go to its
    // command line, env adds to its environment. All runs of a test share
    // the user's folders and workDir(). The timeout only catches a hang: a
    // scenario of a minute alone takes four beside a busy suite.
    CChildRun run(const QString& sScenario, const QStringList& args = {}, const QMap<QString, QString>& env = {},
                  int nTimeoutMs = 600000);
    // The run ended in time, with exit code 0 and no failed check.
    void expectPassed(const CChildRun& r);
    QString workDir() const { return m_home.path() + "/work"; }
    // The program's X server gets a window manager (openbox) that run()
    // starts before the program; a run without one does not start.
    void setWindowManager(bool bOn) { m_bWindowManager = bOn; }
    // The program's module folder for the next runs (its distribution file
    // chooses the language); the suite's own when empty.
    void setModuleDir(const QString& sDir) { m_sModuleDir = sDir; }
    // A module folder whose distribution file chooses English: links to the
    // suite's own, in the test's home; for setModuleDir.
    QString englishModule();

    CPrivatePulse m_pulse{RATE};
    QTemporaryDir m_home;

private:
    bool m_bWindowManager = false;
    QString m_sModuleDir;
};

} // namespace e2e
