#pragma once
// The growth of the process's peak resident memory over a stretch of code,
// through Linux's resettable high-water mark (/proc/self/clear_refs, 5).

#include <QByteArray>
#include <QFile>

class CPeakMemory
{
public:
    // Resets the high-water mark; false where the system does not allow it.
    bool start()
    {
        QFile f(QStringLiteral("/proc/self/clear_refs"));
        if (!f.open(QIODevice::WriteOnly) || f.write("5") != 1)
            return false;
        f.close();
        m_nStartKb = statusKb("VmRSS:");
        return m_nStartKb >= 0;
    }
    // The peak since start() above the resident size at start(), in KiB.
    qint64 growthKb() const { return statusKb("VmHWM:") - m_nStartKb; }

private:
    static qint64 statusKb(const char* szField)
    {
        QFile f(QStringLiteral("/proc/self/status"));
        if (!f.open(QIODevice::ReadOnly))
            return -1;
        for (const QByteArray& line : f.readAll().split('\n')) {
            if (line.startsWith(szField))
                return line.mid(int(qstrlen(szField))).trimmed().split(' ').value(0).toLongLong();
        }
        return -1;
    }
    qint64 m_nStartKb = 0;
};
