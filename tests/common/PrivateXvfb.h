#pragma once
// An X server of the test's own on a display that Xvfb picks itself and
// reports (-displayfd), so tests running side by side never share one;
// stopped by its process.

#include "HangLimit.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QString>

class PrivateXvfb
{
public:
    ~PrivateXvfb()
    {
        if (m_proc.state() != QProcess::NotRunning) {
            m_proc.terminate();
            if (!m_proc.waitForFinished(3000))
                m_proc.kill();
            m_proc.waitForFinished(1000);
        }
    }
    // One screen of sScreen (width x height x depth).
    bool start(const QString& sScreen = QStringLiteral("1024x768x24"))
    {
        if (QStandardPaths::findExecutable("Xvfb").isEmpty())
            return false;
        // -noreset: an X server resets when its last client leaves, and a
        // client that connects meanwhile is refused. A test that polls the
        // display with short-lived tools while a program starts would make
        // that program's connection fail now and then (Qt then aborts).
        m_proc.start("Xvfb", {"-displayfd", "1", "-screen", "0", sScreen, "-nolisten", "tcp", "-noreset"});
        if (!m_proc.waitForStarted(5000))
            return false;
        QByteArray out;
        QElapsedTimer t;
        t.start();
        while (!out.contains('\n') && t.elapsed() < HANG_LIMIT_MS && m_proc.state() == QProcess::Running) {
            if (m_proc.waitForReadyRead(100))
                out += m_proc.readAllStandardOutput();
        }
        bool bOk = false;
        const int n = out.trimmed().toInt(&bOk);
        if (!bOk)
            return false;
        m_sDisplay = ":" + QString::number(n);
        return true;
    }
    QString display() const { return m_sDisplay; }

private:
    QProcess m_proc;
    QString m_sDisplay;
};
