#pragma once
// An openbox of the test's own on an X server: maximised and full screen
// change a window's size, a resize is the window manager's to grant, and
// full screen is left through the normal state, as on a desktop. Stopped
// by its process.

#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QString>
#include <QTest>

class CPrivateWm
{
public:
    ~CPrivateWm()
    {
        if (m_proc.state() != QProcess::NotRunning) {
            m_proc.terminate();
            if (!m_proc.waitForFinished(3000))
                m_proc.kill();
            m_proc.waitForFinished(1000);
        }
    }
    // Running once it has claimed the screen; false with the reason.
    bool start(const QString& sDisplay, QString& sWhy)
    {
        if (QStandardPaths::findExecutable(QStringLiteral("openbox")).isEmpty()) {
            sWhy = QStringLiteral("openbox is not installed (scripts/install-deps.sh)");
            return false;
        }
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), sDisplay);
        m_proc.setProcessEnvironment(env);
        m_proc.setProcessChannelMode(QProcess::MergedChannels);
        m_proc.start(QStringLiteral("openbox"), {QStringLiteral("--sm-disable")});
        if (!m_proc.waitForStarted(5000)) {
            sWhy = QStringLiteral("openbox does not start: ") + m_proc.errorString();
            return false;
        }
        // A window manager names itself on the root window when it manages
        // the screen; a window shown before that is never managed.
        const bool bClaimed = QTest::qWaitFor(
            [&] {
                if (m_proc.state() != QProcess::Running)
                    return true;
                QProcess xprop;
                xprop.setProcessEnvironment(env);
                xprop.start(QStringLiteral("xprop"),
                            {QStringLiteral("-root"), QStringLiteral("_NET_SUPPORTING_WM_CHECK")});
                return xprop.waitForFinished(5000) && xprop.readAllStandardOutput().contains("window id");
            },
            15000);
        if (!bClaimed || m_proc.state() != QProcess::Running) {
            sWhy = QStringLiteral("openbox does not manage the screen: ") + QString::fromLocal8Bit(m_proc.readAll());
            return false;
        }
        return true;
    }

private:
    QProcess m_proc;
};
