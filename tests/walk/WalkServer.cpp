#include "WalkServer.h"

#include "E2eChild.h"
#include "E2eScript.h"
#include "WalkDesktop.h"
#include "WalkFocus.h"

#include "Kernel.h"
#include "MainWindow.h"

#include <QElapsedTimer>
#include <QFile>
#include <QMessageBox>
#include <QProcess>
#include <QThread>

#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace e2e {

namespace {

// The server that runs now: the harness's, or the walk's own after a
// restart (detached: the parent ends it). Lives on the script thread.
qint64 s_nPid = -1;

QString serverDir()
{
    return qEnvironmentVariable(WALK_PULSE_DIR_ENV);
}

qint64 serverPid()
{
    if (s_nPid < 0) {
        bool bOk = false;
        const qint64 n = qEnvironmentVariable(WALK_PULSE_PID_ENV).toLongLong(&bOk);
        s_nPid = bOk && n > 0 ? n : 0;
    }
    return s_nPid;
}

bool alive(qint64 nPid)
{
    return nPid > 0 && ::kill(pid_t(nPid), 0) == 0;
}

// Ends the server by its id; false when it still runs after 5 s.
bool stopServer()
{
    const qint64 nPid = serverPid();
    if (nPid <= 0)
        return false;
    mic().stop(); // its pipe closes with the server
    ::kill(pid_t(nPid), SIGTERM);
    QElapsedTimer t;
    t.start();
    const QString sSocket = serverDir() + "/rt/native";
    while ((alive(nPid) || QFile::exists(sSocket)) && t.elapsed() < 5000)
        pause(50);
    return !QFile::exists(sSocket);
}

// Starts the server again as the harness started it; the microphone
// feeds its new pipe. Empty when it runs, else why not.
QString startServer()
{
    const QString d = serverDir();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("HOME", d);
    env.insert("XDG_RUNTIME_DIR", d + "/rt");
    env.insert("XDG_CONFIG_HOME", d + "/config");
    env.insert("PULSE_RUNTIME_PATH", d + "/rt/pulse");
    env.remove("PULSE_SERVER");
    QProcess server;
    server.setProcessEnvironment(env);
    server.setStandardOutputFile(d + "/walk-server.log", QIODevice::Append);
    server.setStandardErrorFile(d + "/walk-server.log", QIODevice::Append);
    server.setProgram("pulseaudio");
    server.setArguments({"-n", "-F", d + "/default.pa", "--daemonize=no", "--system=false", "--exit-idle-time=-1",
                         "--disallow-exit", "--disable-shm=true", "--use-pid-file=false", "--log-target=stderr"});
    qint64 nPid = 0;
    if (!server.startDetached(&nPid) || nPid <= 0)
        return "pulseaudio does not start: " + server.errorString();
    s_nPid = nPid;
    QFile pidFile(d + "/" + WALK_PULSE_PID_FILE);
    if (pidFile.open(QIODevice::WriteOnly | QIODevice::Truncate))
        pidFile.write(QByteArray::number(s_nPid));
    pidFile.close();
    // The pipe takes a writer once the server holds it open.
    const QString sFifo = qEnvironmentVariable(FIFO_ENV);
    QElapsedTimer t;
    t.start();
    int fd = -1;
    while (fd < 0 && t.elapsed() < 10000) {
        if (QFile::exists(d + "/rt/native"))
            fd = ::open(QFile::encodeName(sFifo).constData(), O_WRONLY | O_NONBLOCK);
        if (fd < 0 && !alive(s_nPid))
            return "pulseaudio ended at once";
        if (fd < 0)
            pause(50);
    }
    if (fd < 0)
        return "pulseaudio opened no socket or pipe within 10 s";
    ::close(fd);
    mic().start(sFifo);
    return QString();
}

const char* const STATES[] = {"idles", "plays", "records"};

} // namespace

// The server ended while the program idles, plays or records, and started
// again after a while; then the program must answer, and Space at home
// must play again (a box that says what happened is closed with Escape).
void actSoundServer(CWalk& w)
{
    const int nState = w.below(3);
    const int nDownMs = 300 + w.below(2700);
    w.say(QString("sound server: ended while the program %1, started again %2 ms later")
              .arg(STATES[nState])
              .arg(nDownMs));
    if (serverDir().isEmpty() || serverPid() <= 0) {
        w.nothing("the walk does not know the sound server");
        return;
    }
    // The keys at home, nothing sounding.
    if (!bringKeysHome(w))
        return;
    if (soundState() != CKernel::SOUND_OFF)
        input([]() { key(Qt::Key_Escape); });
    if (nState > 0) {
        const int nKey = nState == 1 ? Qt::Key_Space : Qt::Key_Return;
        input([nKey]() { key(nKey); });
        const CKernel::SoundState want = nState == 1 ? CKernel::SOUND_PLAY : CKernel::SOUND_RECORD;
        if (!waitGui([want]() { return g_pKernel->getSoundState() == want; }, 5000))
            w.say(QString("  the program did not start to %1").arg(nState == 1 ? "play" : "record"));
    }
    w.say(QString("  the server (pid %1) ended").arg(serverPid()));
    if (!stopServer())
        w.fail("the sound server does not end");
    pause(nDownMs);
    // Meanwhile the program lives (the walk's watch ends a hang).
    closeLeftovers(w);
    const QString sWhy = startServer();
    if (!sWhy.isEmpty())
        w.fail("the sound server does not start again: " + sWhy);
    w.say(QString("  the server started again (pid %1); the sound state %2").arg(serverPid()).arg(int(soundState())));
    closeLeftovers(w);
    if (soundState() != CKernel::SOUND_OFF) {
        input([]() { key(Qt::Key_Escape); });
        closeLeftovers(w);
        waitGui([]() { return g_pKernel->getSoundState() == CKernel::SOUND_OFF; }, 5000);
    }
    // Plays again: Space at home, once the server is back (a first try may
    // meet the program still reconnecting, and say so in a box).
    QStringList boxes;
    bool bPlays = false;
    QElapsedTimer t;
    t.start();
    while (!bPlays && t.elapsed() < 20000) {
        bringKeysHome(w);
        input([]() { key(Qt::Key_Space); });
        bPlays =
            waitGui(
                []() { return g_pKernel->getSoundState() == CKernel::SOUND_PLAY || QApplication::activeModalWidget(); },
                3000) &&
            soundState() == CKernel::SOUND_PLAY;
        if (const QString sBox = onGui([]() {
                auto* p = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                return p ? p->text().left(160) : QString();
            });
            !sBox.isEmpty())
            boxes << sBox;
        closeLeftovers(w);
        if (!bPlays)
            pause(500);
    }
    if (!bPlays)
        w.fail(QString("after the sound server ended while the program %1 and started again, Space at home does "
                       "not play within 20 s (boxes: %2)")
                   .arg(STATES[nState], boxes.isEmpty() ? QStringLiteral("none") : boxes.join(" | ")));
    w.say("  the program plays again" + (boxes.isEmpty() ? QString() : "; boxes: " + boxes.join(" | ")));
    input([]() { key(Qt::Key_Space); });
    waitGui([]() { return g_pKernel->getSoundState() == CKernel::SOUND_OFF; }, 3000);
}

void endWalkServer(const QString& sDir)
{
    QFile pidFile(sDir + "/" + WALK_PULSE_PID_FILE);
    if (!pidFile.open(QIODevice::ReadOnly))
        return;
    const qint64 nPid = pidFile.readAll().trimmed().toLongLong();
    if (!alive(nPid))
        return;
    ::kill(pid_t(nPid), SIGTERM);
    QElapsedTimer t;
    t.start();
    while (alive(nPid) && t.elapsed() < 3000)
        QThread::msleep(50);
    if (alive(nPid))
        ::kill(pid_t(nPid), SIGKILL);
}

} // namespace e2e
