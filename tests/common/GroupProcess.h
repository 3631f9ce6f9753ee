#pragma once
// A child process in a process group of its own, ended with everything it
// started. xvfb-run, killed alone, leaves its Xvfb and the program it ran
// behind (its clean-up runs only when it ends by itself); a test that gives
// up on a hanging child ends the whole group instead.

#include <QProcess>

#include <csignal>
#include <sys/types.h>
#include <unistd.h>

class CGroupProcess : public QProcess
{
public:
    using QProcess::QProcess;
    ~CGroupProcess() override { killGroup(); }

    // Ends the child and everything in its group: politely first, then for
    // sure; returns once the child itself is gone.
    void killGroup()
    {
        const qint64 nPid = processId();
        if (nPid <= 0 || state() == QProcess::NotRunning)
            return;
        ::kill(-pid_t(nPid), SIGTERM);
        if (!waitForFinished(3000)) {
            ::kill(-pid_t(nPid), SIGKILL);
            waitForFinished(3000);
        }
        // The child may have ended on SIGTERM before the rest of its group.
        ::kill(-pid_t(nPid), SIGKILL);
    }

protected:
    void setupChildProcess() override { ::setpgid(0, 0); }
};
