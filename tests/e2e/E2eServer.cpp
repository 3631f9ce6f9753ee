/*
 * Lets a test in the child process have its parent change the sound server, with two files in a
 * shared folder as the channel. soundServer clears the old answer, writes the request and waits;
 * answerServerRequest, called in turns by the parent, takes the request, acts on the server and
 * writes "ok" or a reason. One file exists per direction, so only one request can be under way at
 * a time.
 */
#include "E2eServer.h"

#include "E2eDriver.h"

#include <QFile>
#include <QProcess>
#include <QSaveFile>

namespace e2e {

namespace {

// Indexed by EServerAct on both sides, so the order must match the enum: SERVER_PAUSE is 2 and
// gives "pause".
const char* const ACT_NAMES[] = {"end", "start", "pause", "resume"};

QString requestFile(const QString& sDir)
{
    return sDir + "/server-request";
}

QString answerFile(const QString& sDir)
{
    return sDir + "/server-answer";
}

// Written whole or not at all: the other side never reads half of it.
bool writeWhole(const QString& sPath, const QString& sText)
{
    QSaveFile f(sPath);
    return f.open(QIODevice::WriteOnly) && f.write(sText.toUtf8()) >= 0 && f.commit();
}

} // namespace

bool soundServer(EServerAct act, QString& sWhy)
{
    const QString sDir = qEnvironmentVariable(SERVER_ENV);
    if (sDir.isEmpty()) {
        sWhy = "no parent that owns the server";
        return false;
    }
    // An answer left by a request that timed out would otherwise be taken for this one's, so it
    // goes before the request is written.
    QFile::remove(answerFile(sDir));
    if (!writeWhole(requestFile(sDir), QString::fromLatin1(ACT_NAMES[act]))) {
        sWhy = "the request cannot be written";
        return false;
    }
    if (!waitFor([&sDir] { return QFile::exists(answerFile(sDir)); }, HANG_LIMIT_MS)) {
        sWhy = "the parent did not answer";
        return false;
    }
    QFile f(answerFile(sDir));
    f.open(QIODevice::ReadOnly);
    const QString sAnswer = QString::fromUtf8(f.readAll());
    f.close();
    QFile::remove(answerFile(sDir));
    if (sAnswer == "ok")
        return true;
    sWhy = sAnswer;
    return false;
}

bool changeServer(EServerAct act, const QString& sWhat)
{
    QString sWhy;
    const bool b = soundServer(act, sWhy);
    check(b, sWhat + " " + sWhy);
    return b;
}

bool speakersPlay()
{
    QProcess pactl;
    pactl.start(QStringLiteral("pactl"), {"list", "short", "sinks"});
    if (!pactl.waitForFinished(HANG_LIMIT_MS)) {
        pactl.kill();
        // Collects the killed process before pactl is destroyed.
        pactl.waitForFinished(HANG_LIMIT_MS);
        return false;
    }
    // "<index> sv_null module-null-sink.c <format> <channels> <rate> <state>"
    for (const QString& sLine : QString::fromUtf8(pactl.readAllStandardOutput()).split('\n'))
        if (sLine.section('\t', 1, 1) == "sv_null")
            return sLine.section('\t', -1).trimmed() == "RUNNING";
    return false;
}

void answerServerRequest(const QString& sDir, CPrivatePulse& server)
{
    QFile f(requestFile(sDir));
    if (!f.open(QIODevice::ReadOnly))
        return;
    const QString sAct = QString::fromUtf8(f.readAll());
    f.close();
    // Removed before the answer is written: the child may ask again as soon as it sees that, and a
    // later removal could delete its new request.
    QFile::remove(requestFile(sDir));
    QString sWhy;
    bool bOk = true;
    if (sAct == ACT_NAMES[SERVER_END]) {
        bOk = server.end();
        // Set even on success, but sent only when bOk is false.
        sWhy = "the server did not end: " + server.state();
    } else if (sAct == ACT_NAMES[SERVER_START]) {
        bOk = server.restart(sWhy);
    } else if (sAct == ACT_NAMES[SERVER_PAUSE]) {
        server.pause();
    } else if (sAct == ACT_NAMES[SERVER_RESUME]) {
        server.resume();
    } else {
        bOk = false;
        sWhy = "unknown request " + sAct;
    }
    writeWhole(answerFile(sDir), bOk ? QStringLiteral("ok") : sWhy);
}

} // namespace e2e
