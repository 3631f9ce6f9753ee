#pragma once
// Root writes into every folder, whatever its permissions say, so a test of
// a folder the user cannot write into proves nothing as root. Where the
// tests run as root (CI, containers), the case runs once more as the
// unprivileged user "nobody", in a child process of this binary started
// through setpriv, and there meets the refusal that a user meets. The
// parent leaves those rows to the child:
//
//   for (const Case& c : cases) {
//       if (c.bNeedsOrdinaryUser && runsAsRoot())
//           continue; // the child below tries it
//       ...
//   }
//   if (runsAsRoot()) {
//       const std::string sFail = runThisCaseAsOrdinaryUser();
//       EXPECT_TRUE(sFail.empty()) << sFail;
//   }

#include "TestChild.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <unistd.h>

const uid_t ORDINARY_UID = 65534; // nobody
const gid_t ORDINARY_GID = 65534; // nogroup

inline bool runsAsRoot()
{
    return ::geteuid() == 0;
}

// Whether nobody can start this binary: every folder above it and the file
// itself are open to others (not so in a build below root's home).
inline bool ordinaryUserCanRunThis(QString& sWhy)
{
    QFileInfo info(QCoreApplication::applicationFilePath());
    for (; !info.isRoot(); info = QFileInfo(info.absolutePath())) {
        if (!info.permission(QFile::ExeOther)) {
            sWhy = info.absoluteFilePath() + QStringLiteral(" is closed to other users");
            return false;
        }
    }
    return true;
}

// The current test case in a child as the user nobody, with a home folder
// of its own. Empty when it passed; else what went wrong, with its output.
// Where nobody cannot start this binary, it says so on the output and
// returns empty: the rows stay untried.
inline std::string runThisCaseAsOrdinaryUser(int nTimeoutMs = 120000)
{
    QString sWhy;
    if (!ordinaryUserCanRunThis(sWhy)) {
        std::printf("note: running as root, and the user nobody cannot run the tests (%s): the rows that need an "
                    "ordinary user were not tried\n",
                    qPrintable(sWhy));
        return std::string();
    }
    const ::testing::TestInfo* pInfo = ::testing::UnitTest::GetInstance()->current_test_info();
    const QString sCase = QStringLiteral("%1.%2").arg(pInfo->test_suite_name(), pInfo->name());
    // Beside this process's own temporary folder, which is closed to others.
    QTemporaryDir home(QStringLiteral("/tmp/sorvanta-nobody-XXXXXX"));
    if (!home.isValid() || ::chown(QFile::encodeName(home.path()).constData(), ORDINARY_UID, ORDINARY_GID) != 0)
        return "no home folder for the user nobody";
    CTestChild child;
    child.env().insert(QStringLiteral("HOME"), home.path());
    child.env().insert(QStringLiteral("XDG_CONFIG_HOME"), home.path() + QStringLiteral("/config"));
    child.env().insert(QStringLiteral("XDG_CACHE_HOME"), home.path() + QStringLiteral("/cache"));
    child.env().insert(QStringLiteral("XDG_DATA_HOME"), home.path() + QStringLiteral("/data"));
    child.env().insert(QStringLiteral("TMPDIR"), home.path());
    child.env().remove(QStringLiteral("XDG_RUNTIME_DIR"));
    const CChildResult r =
        child.run(QStringLiteral("setpriv"),
                  {QStringLiteral("--reuid=%1").arg(ORDINARY_UID), QStringLiteral("--regid=%1").arg(ORDINARY_GID),
                   QStringLiteral("--clear-groups"), QStringLiteral("--"), QCoreApplication::applicationFilePath(),
                   QStringLiteral("--gtest_filter=") + sCase},
                  nTimeoutMs);
    return child.failure(r, 1, qPrintable(sCase + QStringLiteral(" as the user nobody")));
}
