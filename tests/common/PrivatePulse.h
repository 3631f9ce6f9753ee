#pragma once
// A PulseAudio server of the test's own, as the test's user in a private
// runtime folder: a null sink "sv_null" as the speakers (its monitor
// "sv_null.monitor" hears what is played), a pipe source "sv_mic" as the
// microphone (16-bit mono at the given rate, fed through fifo()). Both are
// the defaults. Stopped by its process id.
//
// A test can end the server while a client runs, start it again (the same
// socket, pipe and devices), or pause and continue it, as a user's sound
// service is ended, restarted or held up: end(), restart(), pause(),
// resume(). The end-to-end child asks its parent for these through
// e2e::soundServer (tests/e2e/E2eServer.h).
//
// Qt's PulseAudio backend binds to a server once per process: tests run the
// part that uses the server in a child process whose environment names it
// (env()).

#include "HangLimit.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QTemporaryDir>

#include <csignal>
#include <sys/types.h>

class CPrivatePulse
{
public:
    explicit CPrivatePulse(int nMicRate = 22050)
        : m_nMicRate(nMicRate)
    {}

    // False with the reason when no server can start.
    bool start(QString& sWhy)
    {
        if (!m_dir.isValid()) {
            sWhy = "no temporary folder";
            return false;
        }
        const QString d = m_dir.path();
        QDir().mkpath(d + "/rt");
        QFile::setPermissions(d + "/rt", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        m_sSocket = d + "/rt/native";
        m_sFifo = d + "/mic.fifo";
        QFile script(d + "/default.pa");
        script.open(QIODevice::WriteOnly);
        script.write(QString("load-module module-native-protocol-unix socket=%1 auth-anonymous=1\n"
                             "load-module module-null-sink sink_name=sv_null\n"
                             "load-module module-pipe-source source_name=sv_mic file=%2 "
                             "format=s16le rate=%3 channels=1\n"
                             "set-default-source sv_mic\n"
                             "set-default-sink sv_null\n")
                         .arg(m_sSocket, m_sFifo)
                         .arg(m_nMicRate)
                         .toUtf8());
        script.close();

        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("HOME", d);
        env.insert("XDG_RUNTIME_DIR", d + "/rt");
        env.insert("XDG_CONFIG_HOME", d + "/config");
        env.insert("PULSE_RUNTIME_PATH", d + "/rt/pulse");
        env.remove("PULSE_SERVER");
        m_server.setProcessEnvironment(env);
        m_server.setProcessChannelMode(QProcess::MergedChannels);
        // Root needs --system=false; the server must neither exit nor idle out.
        m_server.start("pulseaudio",
                       {"-n", "-F", d + "/default.pa", "--daemonize=no", "--system=false", "--exit-idle-time=-1",
                        "--disallow-exit", "--disable-shm=true", "--use-pid-file=false", "--log-target=stderr"});
        m_started.start();
        if (!m_server.waitForStarted(5000)) {
            sWhy = "pulseaudio does not start: " + m_server.errorString();
            return false;
        }
        QElapsedTimer t;
        t.start();
        while (!(QFile::exists(m_sSocket) && QFile::exists(m_sFifo)) && t.elapsed() < HANG_LIMIT_MS) {
            if (m_server.waitForFinished(50)) {
                sWhy = "pulseaudio ended: " + QString::fromLocal8Bit(m_server.readAll());
                return false;
            }
        }
        if (!QFile::exists(m_sSocket)) {
            sWhy = "pulseaudio opened no socket";
            return false;
        }
        return true;
    }
    ~CPrivatePulse()
    {
        const qint64 nPid = m_server.processId();
        if (nPid > 0 && m_server.state() != QProcess::NotRunning) {
            ::kill(pid_t(nPid), SIGCONT);
            ::kill(pid_t(nPid), SIGTERM);
            if (!m_server.waitForFinished(3000)) {
                ::kill(pid_t(nPid), SIGKILL);
                m_server.waitForFinished(3000);
            }
        }
    }
    // Ends the server as `pulseaudio -k` does (SIGTERM; it removes its
    // socket and pipe); false when it did not end in time.
    bool end()
    {
        const qint64 nPid = m_server.processId();
        if (nPid <= 0 || m_server.state() == QProcess::NotRunning)
            return true;
        resume(); // a paused server cannot end
        ::kill(pid_t(nPid), SIGTERM);
        return m_server.waitForFinished(HANG_LIMIT_MS);
    }
    // Starts the ended server again, with the same socket and devices.
    bool restart(QString& sWhy)
    {
        if (m_server.state() != QProcess::NotRunning) {
            sWhy = "the server still runs";
            return false;
        }
        // What a server that was killed left behind would count as ready.
        QFile::remove(m_sSocket);
        QFile::remove(m_sFifo);
        return start(sWhy);
    }
    // Holds the server up (SIGSTOP) and lets it go on (SIGCONT): clients
    // reach its socket, but nothing answers meanwhile.
    void pause() { signalServer(SIGSTOP); }
    void resume() { signalServer(SIGCONT); }
    bool isRunning() const { return m_server.state() != QProcess::NotRunning; }
    QString socket() const { return m_sSocket; }
    qint64 pid() const { return m_server.processId(); }
    QString fifo() const { return m_sFifo; }
    QString dir() const { return m_dir.path(); }
    QString log() { return QString::fromLocal8Bit(m_server.readAll()); }
    // Whether the server still runs, since when, and whether its socket and
    // pipe are there: what a client that could not reach it met.
    QString state() const
    {
        QString s = m_server.state() == QProcess::Running
                        ? QString("running (pid %1)").arg(m_server.processId())
                        : QString("ended (exit code %1, %2)")
                              .arg(m_server.exitCode())
                              .arg(m_server.exitStatus() == QProcess::NormalExit ? "normal exit" : "crashed");
        return s + QString(", started %1 s ago; socket %2, pipe %3")
                       .arg(m_started.isValid() ? m_started.elapsed() / 1000.0 : -1.0)
                       .arg(QFile::exists(m_sSocket) ? "present" : "missing")
                       .arg(QFile::exists(m_sFifo) ? "present" : "missing");
    }
    // The environment of a process that shall use this server.
    QProcessEnvironment env() const
    {
        QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
        e.insert("PULSE_SERVER", "unix:" + m_sSocket);
        return e;
    }

private:
    void signalServer(int nSignal)
    {
        const qint64 nPid = m_server.processId();
        if (nPid > 0 && m_server.state() != QProcess::NotRunning)
            ::kill(pid_t(nPid), nSignal);
    }

    int m_nMicRate;
    QTemporaryDir m_dir;
    QProcess m_server;
    QString m_sSocket, m_sFifo;
    QElapsedTimer m_started;
};
