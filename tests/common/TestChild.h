#pragma once
// The part of a test that needs a sound server or a window system of its
// own runs in a child process: Qt binds to one PulseAudio server and one
// display per process, and the test's own process stays offscreen. The
// parent starts the private servers (PrivatePulse.h, PrivateXvfb.h), runs
// the child with their environment in a process group of its own
// (GroupProcess.h: a child that hangs is ended with everything it started)
// and reads the verdict:
//
//   TEST(Topic, RealDeviceOnAPrivateServer)
//   {
//       if (qEnvironmentVariableIsSet(CHILD_ENV))
//           GTEST_SKIP() << "the child runs the device's cases only";
//       CTestChild child;
//       QString sWhy;
//       if (!child.startPulse(sWhy, RATE))       // or startX, or both
//           GTEST_SKIP() << sWhy.toStdString();
//       child.env().insert(CHILD_ENV, child.pulse().fifo());
//       const CChildResult r = child.runCases("Topic.DeviceCase", 60000);
//       const std::string sFail = child.failure(r, 1, "the device's process");
//       EXPECT_TRUE(sFail.empty()) << sFail;
//   }
//
// runCases runs this test binary once more with a GoogleTest filter; the
// child half sees CHILD_ENV and runs its cases.

#include "GroupProcess.h"
#include "PrivatePulse.h"
#include "PrivateXvfb.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <string>

// What a child did: whether it started and ended within its time, its exit
// code and everything it printed (standard output and error).
struct CChildResult
{
    bool m_bStarted = false;
    bool m_bFinished = false; // ended by itself in time; otherwise it was ended
    int m_nExit = -1;
    QString m_sOut;

    // The child's GoogleTest passed all of its nCases cases.
    bool passed(int nCases) const
    {
        return m_sOut.contains(QString("[  PASSED  ] %1 test%2.").arg(nCases).arg(nCases == 1 ? "" : "s"));
    }
};

class CTestChild
{
public:
    CTestChild()
        : m_env(QProcessEnvironment::systemEnvironment())
    {}
    ~CTestChild() { m_proc.killGroup(); }
    CTestChild(const CTestChild&) = delete;
    CTestChild& operator=(const CTestChild&) = delete;

    // A PulseAudio server of the test's own (its pipe microphone at
    // nMicRate), named in env(). False with the reason to skip the test.
    bool startPulse(QString& sWhy, int nMicRate = 22050)
    {
        m_pPulse = std::make_unique<CPrivatePulse>(nMicRate);
        QString sErr;
        if (!m_pPulse->start(sErr)) {
            sWhy = "no PulseAudio server could start: " + sErr;
            return false;
        }
        const QProcessEnvironment pulseEnv = m_pPulse->env();
        m_env.insert("PULSE_SERVER", pulseEnv.value("PULSE_SERVER"));
        return true;
    }
    // An X server of the test's own with one screen of sScreen
    // (width x height x depth); env() names it and has Qt use it.
    bool startX(QString& sWhy, const QString& sScreen = QStringLiteral("1024x768x24"))
    {
        m_pX = std::make_unique<PrivateXvfb>();
        if (!m_pX->start(sScreen)) {
            sWhy = "Xvfb cannot start";
            return false;
        }
        m_env.insert("DISPLAY", m_pX->display());
        m_env.insert("QT_QPA_PLATFORM", "xcb");
        return true;
    }
    CPrivatePulse& pulse() { return *m_pPulse; }
    QString display() const { return m_pX ? m_pX->display() : QString(); }

    // The child's environment: this process's with the servers started;
    // the test adds its own.
    QProcessEnvironment& env() { return m_env; }

    // Starts sProgram with args; finish() waits for it. Both together: run.
    bool start(const QString& sProgram, const QStringList& args)
    {
        m_proc.setProcessEnvironment(m_env);
        m_proc.setProcessChannelMode(m_channels);
        m_proc.start(sProgram, args);
        m_bStarted = m_proc.waitForStarted(10000);
        return m_bStarted;
    }
    // Waits up to nTimeoutMs for the child to end, calling onTick about
    // every 50 ms meanwhile when given (to answer what the child asks of
    // the parent); a child still running then is ended with all that it
    // started.
    CChildResult finish(int nTimeoutMs, const std::function<void()>& onTick = {})
    {
        CChildResult r;
        r.m_bStarted = m_bStarted;
        if (!m_bStarted)
            return r;
        if (onTick) {
            QElapsedTimer t;
            t.start();
            while (m_proc.state() != QProcess::NotRunning && !m_proc.waitForFinished(50) && t.elapsed() < nTimeoutMs)
                onTick();
            r.m_bFinished = m_proc.state() == QProcess::NotRunning;
        } else {
            r.m_bFinished = m_proc.waitForFinished(nTimeoutMs);
        }
        if (!r.m_bFinished)
            m_proc.killGroup();
        r.m_nExit = m_proc.exitStatus() == QProcess::NormalExit ? m_proc.exitCode() : -1;
        r.m_sOut = QString::fromLocal8Bit(m_proc.readAll());
        return r;
    }
    CChildResult run(const QString& sProgram, const QStringList& args, int nTimeoutMs)
    {
        if (!start(sProgram, args)) {
            CChildResult r;
            r.m_sOut = sProgram + " does not start: " + m_proc.errorString();
            return r;
        }
        return finish(nTimeoutMs);
    }
    // This test binary's cases that sFilter names, with args before it.
    CChildResult runCases(const QString& sFilter, int nTimeoutMs, const QStringList& args = {})
    {
        return run(QCoreApplication::applicationFilePath(), args + QStringList{"--gtest_filter=" + sFilter},
                   nTimeoutMs);
    }
    // The child's output goes to this process's own instead of into the
    // result (for measurements that print as they go).
    void forwardOutput() { m_channels = QProcess::ForwardedChannels; }
    qint64 pid() const { return m_proc.processId(); }

    // The verdict: empty when szWhat started, ended in time with exit code
    // 0 and its GoogleTest passed nCases cases; else what went wrong, with
    // the child's output and the sound server's log.
    std::string failure(const CChildResult& r, int nCases, const char* szWhat)
    {
        QString sWhy;
        if (!r.m_bStarted)
            sWhy = "does not start";
        else if (!r.m_bFinished)
            sWhy = "hangs";
        else if (r.m_nExit != 0)
            sWhy = QString("ends with exit code %1").arg(r.m_nExit);
        else if (!r.passed(nCases))
            sWhy = QString("did not pass its %1 cases").arg(nCases);
        else
            return std::string();
        QString s = QString("%1 %2:\n%3").arg(szWhat, sWhy, r.m_sOut);
        if (m_pPulse)
            s += "\nserver " + m_pPulse->state() + ":\n" + m_pPulse->log();
        return s.toStdString();
    }

private:
    QProcessEnvironment m_env;
    std::unique_ptr<CPrivatePulse> m_pPulse;
    std::unique_ptr<PrivateXvfb> m_pX;
    CGroupProcess m_proc;
    QProcess::ProcessChannelMode m_channels = QProcess::MergedChannels;
    bool m_bStarted = false;
};
